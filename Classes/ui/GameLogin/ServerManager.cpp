/*
 * Keeps the current server list in one dictionary keyed by list key, and keeps the stored choice
 * on the same server from one list to the next. A request swaps in an empty dictionary before the
 * exchange starts; once the reply's entries are added, followChosenServer compares the stored id
 * with the entry under the stored key.
 */
#include "Classes/ui/GameLogin/ServerManager.h"

#include "Classes/ui/GameLogin/Validation.h"
#include "engine/platform/CCUserDefault.h"

ServerManager::ServerManager() : m_servers(new engine::CCDictionary()) {}

void ServerManager::addServer(ServerConfig* server) {
    if (server == nullptr) return;
    m_servers->setObject(server, server->listKey);
}

void ServerManager::removeAllServers() {
    m_servers->removeAllObjects();
}

void ServerManager::requestServerList() {
    // A new dictionary: whoever still walks the old one keeps valid entries.
    m_servers->release();
    m_servers = new engine::CCDictionary();
    if (m_requestObserver) m_requestObserver();
    Validation::create()->sendRequest(Validation::kKindServerList, "", "");
}

void ServerManager::followChosenServer() {
    auto* defaults = engine::CCUserDefault::sharedUserDefault();
    const std::string chosenId = defaults->getStringForKey("s1id");
    const std::string key = defaults->getStringForKey("s1");
    // Nothing chosen: the login panel's own default rule applies.
    if (chosenId.empty() || key.empty()) return;
    auto* current = dynamic_cast<ServerConfig*>(m_servers->objectForKey(key));
    if (current != nullptr && current->id == chosenId) return;
    engine::CCDictElement* element = nullptr;
    // With "s1" at "2" and "s1id" at "77", a list that now holds id "77" under "5" changes "s1" to
    // "5".
    CCDICT_FOREACH(m_servers, element) {
        auto* server = dynamic_cast<ServerConfig*>(element->getObject());
        if (server != nullptr && server->id == chosenId) {
            defaults->setStringForKey("s1", server->listKey);
            defaults->flush();
            return;
        }
    }
}
