#pragma once
// The client's command line.
#include <string>
#include <vector>

struct ClientOptions {
    bool headless = false;
    int frames = 0;              // 0: run until the window closes or a signal arrives
    std::string screenshot;      // "" for none
    int width = 640;
    int height = 960;
    bool fixedStep = false;
    int replyWaitSeconds = 20;   // --reply-wait: the longest a scripted frame waits for replies
    bool cullUnread = false;     // --cull-unread: off-screen frames no screenshot reads skip rasterising
    std::string resources;       // "" for the default bundle folder
    std::string accountServer;   // "" for the "AccountServer" setting; used for this run only
    std::string inputScript;     // --input-script: "" for none (read by runClientApplication)
    bool help = false;
};

// The usage text.
const char* clientUsage();

// Parses argv[1..].  Answers true with `options` filled, or false with the reason in `error`
// (bad usage: exit status 2).  --frames takes a positive count; --size takes WxH with each
// side from 1 to 16384.
bool parseClientOptions(int argc, const char* const argv[], ClientOptions* options, std::string* error);
