#pragma once
// One game server of the server list, as the account server lists it.
#include <string>

#include "engine/base/CCObject.h"

class ServerConfig : public engine::CCObject {
public:
    std::string name;     // display name
    std::string ip;       // host name or address of the game server
    std::string port;     // TCP port as decimal text
    std::string id;       // the account server's identifier of the server
    std::string listKey;  // "1" for the reply's first server, "2" for the second, ...
    std::string status;   // first character: "1" open, "2" under maintenance, "3" not yet open
    bool recommended = false;
};
