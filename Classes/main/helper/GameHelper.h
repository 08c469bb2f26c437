#pragma once
// The helpers every screen shares, as static operations of one class with no instances.
// Operations that build no node are defined in game_data; those that build nodes are defined
// in game_helpers_gl, so model-only code that calls one of them does not link.
#include <string>

class GameHelper {
public:
    GameHelper() = delete;

    // ---- Award strings (game_data) ----

    // "type:id:count": the type and count in decimal, the id unchanged.
    static std::string makeAwardString(int type, const std::string& id, int count);
};
