#pragma once
// The game-server list: one ServerConfig per server, keyed by its list key ("1" to "n" in the
// order of the last reply), filled by the server-list exchange of Validation and read by the
// game connection and the login screens.  Main thread.
//
// The chosen server is stored in the user defaults as its list key ("s1") and, beside it, as
// its id ("s1id"), so that the choice follows the server when a later list puts it elsewhere.
#include <functional>

#include "Classes/Singleton.h"
#include "Classes/ui/GameLogin/ServerConfig.h"
#include "engine/base/CCDictionary.h"

class ServerManager {
public:
    ServerManager();

    // Keyed by list key; never null.
    engine::CCDictionary* getServerDict() { return m_servers; }
    // Stores the entry under its list key, replacing an older one; null is ignored.
    void addServer(ServerConfig* server);
    void removeAllServers();

    // Empties the list and starts a server-list exchange; returns at once.  The reply refills
    // the list, hides the loading indicator and posts "uiLoadOK".
    void requestServerList();

    // After a reply has refilled the list: when "s1" and "s1id" are set and the entry under "s1"
    // is not that server, "s1" moves to the key of the entry with that id (unchanged when none
    // has it).
    void followChosenServer();

    // Test seam: called once per requestServerList; empty in production.
    void setRequestObserver(std::function<void()> observer) { m_requestObserver = std::move(observer); }

private:
    engine::CCDictionary* m_servers;
    std::function<void()> m_requestObserver;
};
