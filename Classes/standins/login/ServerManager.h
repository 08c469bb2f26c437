#pragma once
// Stand-in for the server-list manager: the list keyed by each entry's list key, no HTTP.
#include "Classes/Singleton.h"
#include "Classes/standins/login/ServerConfig.h"
#include "engine/base/CCDictionary.h"

class ServerManager {
public:
    ServerManager();
    // Keyed by list key (the 1-based position as decimal text).
    engine::CCDictionary* getServerDict() { return m_servers; }
    // Stores the entry under its list key, replacing an older one.
    void addServer(ServerConfig* server);
    void removeAllServers();
    // Would ask the account server for the list; the stand-in requests nothing and counts.
    void requestServerList();

    // Stand-in only: how many times the list was asked for.
    int standinRequestCount() const { return m_requests; }

private:
    engine::CCDictionary* m_servers;
    int m_requests = 0;
};
