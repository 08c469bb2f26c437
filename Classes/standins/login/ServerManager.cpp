#include "Classes/standins/login/ServerManager.h"

ServerManager::ServerManager() : m_servers(new engine::CCDictionary()) {}

void ServerManager::addServer(ServerConfig* server) {
    if (server == nullptr) return;
    m_servers->setObject(server, server->listKey);
}

void ServerManager::removeAllServers() {
    m_servers->removeAllObjects();
}
