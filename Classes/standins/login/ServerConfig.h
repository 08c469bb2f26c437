#pragma once
// Stand-in for one game-server entry of the server list.
#include <string>

#include "engine/base/CCObject.h"

class ServerConfig : public engine::CCObject {
public:
    std::string name;
    std::string ip;
    std::string port;
    std::string id;
    std::string listKey;
    std::string status;
    bool recommended = false;
};
