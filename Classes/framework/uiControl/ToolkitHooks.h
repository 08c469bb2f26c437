#pragma once
// The toolkit's ways up to the screens above it.  The toolkit sits below the game core and
// never includes a header of it; what it needs from there comes through these functions,
// installed once at start-up (wireGameServices).  An empty hook answers a neutral value.
#include <functional>

struct ToolkitHooks {
    // Content heights of the hub's top status bar and bottom menu bar, in design points.
    std::function<float()> topBarHeight;
    std::function<float()> bottomBarHeight;
    // Plays a sound effect by the sound service's effect index (the effects' sounds).
    std::function<void(int)> playSound;
    // Sends a command line to the game server (the purchase prompts' commands).
    std::function<void(const char*)> sendCommand;
};

namespace toolkit {

// Installs `hooks` in place of the current ones and answers the ones replaced.
ToolkitHooks setHooks(ToolkitHooks hooks);
const ToolkitHooks& hooks();

// The bar heights through the hooks.  An empty hook answers 0 and logs "toolkit: no top bar
// height" (or "... bottom ...") once per run.
float topBarHeight();
float bottomBarHeight();
// The effect sound `index` through the hook; nothing, and nothing logged, when it is empty.
void playSound(int index);
// The command `text` through the hook; when it is empty nothing is sent and
// "toolkit: no command hook, %s not sent" is logged.
void sendCommand(const char* text);

}  // namespace toolkit
