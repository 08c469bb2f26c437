#pragma once
// How the tutorial's scripted replies reach the game.  The controllers that parse them and the
// game manager that sends commands live above this library, so the game installs these hooks
// once at start-up.  A missing hook delivers nothing and says so once in the log.
#include <functional>

class Msg;

struct GuideDelivery {
    // Hands the message to the character controller's handler of that name ("getNpcData",
    // "getEvolveData", ...); false when the controller is not the expected one or the name is
    // unknown (nothing delivered).
    std::function<bool(const char* handler, Msg*)> toCharacter;
    // Hands the message to the battle controller's result handler; false as above.
    std::function<bool(Msg*)> toBattle;
    // Sends a command line to the game server.
    std::function<void(const char* text, bool unsequenced)> send;
};

namespace guide {

void installDelivery(GuideDelivery delivery);
const GuideDelivery& delivery();

// Each returns whether the message was delivered (or the command handed on).  The caller keeps
// its reference to the message and releases it either way.
bool deliverToCharacter(const char* handler, Msg* msg);
bool deliverToBattle(Msg* msg);
bool sendCommand(const char* text, bool unsequenced);

}  // namespace guide
