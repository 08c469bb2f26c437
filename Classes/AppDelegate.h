#pragma once
// The game's application object: attaches the view, fixes the design resolution, the frame
// interval and the search paths, makes sure the login screens' "kirelhack" setting exists,
// and runs the only scene of the run, whose root layer UIMain continues the start-up.
//
// quitGame is the one way out of the program: every end (the exit box, "uiQuit" without a
// text, SIGINT, SIGTERM, the window's close, --frames N) goes through it.
#include <string>
#include <vector>

#include "engine/platform/CCApplication.h"

class AppDelegate : public engine::CCApplication {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    bool applicationDidFinishLaunching() override;
    // Pause the director, stop its animation, pause the music.
    void applicationDidEnterBackground() override;
    // Resume, restart the animation, depth test off; the music only when "musicCtrl" is on.
    void applicationWillEnterForeground() override;

    // Closes the game connection (its reader joined), ends the sound engine, flushes the
    // settings, shuts the HTTP client down (a transfer in flight is aborted, no callback
    // runs) and ends the director, whose purge then leaves the frame loop.  Idempotent: a
    // second call before the purge does nothing.  Never ends the process itself.
    static void quitGame();

    // The search paths with the writable folder put before the bundle: the first entry is
    // remembered, the last dropped, then the writable folder and the remembered entry are
    // appended.  An empty list gives [writable]; an empty writable folder (no home) is left
    // out.
    static std::vector<std::string> editSearchPaths(const std::vector<std::string>& paths,
                                                    const std::string& writable);
};
