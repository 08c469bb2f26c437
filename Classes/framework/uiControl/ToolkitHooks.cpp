/*
 * Keeps one process-wide set of callbacks, routes the toolkit's requests through it and copes with
 * empty ones. Replacing the set changes what the next request uses.
 */
#include "Classes/framework/uiControl/ToolkitHooks.h"

#include <utility>

#include "engine/support/CCLog.h"

namespace toolkit {
namespace {

ToolkitHooks& installed() {
    static ToolkitHooks value;
    return value;
}

// The flag belongs to the caller, one static per bar, so a missing top bar hook does not silence
// the line about the bottom one.
float barHeight(const std::function<float()>& hook, bool* warned, const char* line) {
    if (hook) return hook();
    if (!*warned) {
        *warned = true;
        CCLog("%s", line);
    }
    return 0.0f;
}

}  // namespace

ToolkitHooks setHooks(ToolkitHooks hooks) { return std::exchange(installed(), std::move(hooks)); }

const ToolkitHooks& hooks() { return installed(); }

float topBarHeight() {
    static bool warned = false;
    return barHeight(installed().topBarHeight, &warned, "toolkit: no top bar height");
}

float bottomBarHeight() {
    static bool warned = false;
    return barHeight(installed().bottomBarHeight, &warned, "toolkit: no bottom bar height");
}

void playSound(int index) {
    // Copied first: a sound may run code that installs other hooks.
    const std::function<void(int)> play = installed().playSound;
    if (play) play(index);
}

void sendCommand(const char* text) {
    // Copied before the call, so the function being run outlives a replacement of the hooks.
    const std::function<void(const char*)> send = installed().sendCommand;
    if (send) {
        send(text);
    } else {
        CCLog("toolkit: no command hook, %s not sent", text != nullptr ? text : "(null)");
    }
}

}  // namespace toolkit
