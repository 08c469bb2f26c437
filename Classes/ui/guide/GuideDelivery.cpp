#include "Classes/ui/guide/GuideDelivery.h"

#include <utility>

#include "engine/support/CCLog.h"

namespace guide {

namespace {

GuideDelivery& installed() {
    static GuideDelivery d;
    return d;
}

// One line per hook for the process: a missing hook means every later reply is lost the same
// way, and repeating it would bury the rest of the log.
enum Hook { kCharacter, kBattle, kSend, kHooks };

void missing(Hook which, const char* hook) {
    static bool logged[kHooks] = {};
    if (logged[which]) return;
    logged[which] = true;
    CCLog("guide: no %s hook installed; the reply is dropped", hook);
}

}  // namespace

void installDelivery(GuideDelivery delivery) { installed() = std::move(delivery); }

const GuideDelivery& delivery() { return installed(); }

bool deliverToCharacter(const char* handler, Msg* msg) {
    if (!installed().toCharacter) {
        missing(kCharacter, "character");
        return false;
    }
    return installed().toCharacter(handler, msg);
}

bool deliverToBattle(Msg* msg) {
    if (!installed().toBattle) {
        missing(kBattle, "battle");
        return false;
    }
    return installed().toBattle(msg);
}

bool sendCommand(const char* text, bool unsequenced) {
    if (!installed().send) {
        missing(kSend, "send");
        return false;
    }
    installed().send(text, unsequenced);
    return true;
}

}  // namespace guide
