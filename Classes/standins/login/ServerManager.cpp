/*
 * Keeps the server entries in a dictionary under their list keys and counts list requests, logging
 * a notice only for the first one.
 */
#include "Classes/standins/login/ServerManager.h"

#include "engine/support/CCLog.h"

ServerManager::ServerManager() : m_servers(new engine::CCDictionary()) {}

void ServerManager::addServer(ServerConfig* server) {
    if (server == nullptr) return;
    m_servers->setObject(server, server->listKey);
}

void ServerManager::removeAllServers() {
    m_servers->removeAllObjects();
}

void ServerManager::requestServerList() {
    if (m_requests == 0) CCLog("server list: stand-in, no request is sent");
    ++m_requests;
}
