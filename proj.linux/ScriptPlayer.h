#pragma once
// Plays a loaded input script (--input-script) into the running program, the way a user's
// window clicks and key presses arrive: touches go into the platform view's touch entry in
// frame pixels, so the view's own conversion and the dispatcher's order apply (and the
// keyboard rule: while a text field holds the keyboard a touch only ends the edit); text and
// Return go through the text input bridge.  Screenshots are read, and memory reports logged,
// before their frame is presented.  Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "proj.linux/InputScript.h"

// The running view's touch mapping (viewport, scales, design size and the projection as the
// frame is drawn), for designToFrame.  False without a director or a view.
bool currentViewGeometry(inputscript::ViewGeometry* geometry);

// Hands `events` to the platform view (touches, converted to frame pixels) and the text input
// bridge (text, Return) and accelerometer samples to the accelerometer dispatcher, in order.
// Touches are dropped when there is no view.  Also the way
// the GL test fixtures tap, drag and type, so tests and scripts share one path.
void deliverInputEvents(const std::vector<inputscript::Event>& events);

namespace engine {
struct KeyEvent;
}  // namespace engine

// The window's shake key: a press of F9 hands the accelerometer dispatcher one strong sample
// (3, 0, 0) g with the frame clock's time, as an "accel 3 0 0" script line does; its release
// and every other key do nothing.  installShakeKey makes it the view's key hook (the client
// and scene-demo install it for their run); uninstallShakeKey takes it away again.
constexpr unsigned long kShakeKeysym = 0xFFC6;  // XK_F9
void shakeKey(const engine::KeyEvent& key);
void installShakeKey();
void uninstallShakeKey();

class ScriptPlayer {
public:
    // Writes the frame being drawn to `path`; false when it cannot.
    using ShotWriter = std::function<bool(const std::string& path)>;

    // `scriptName` is the script's path as given, for messages.
    ScriptPlayer(inputscript::Script script, std::string scriptName);
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Delivers the input due at frames up to `frame` (the frame about to be drawn).
    void deliverUpTo(int64_t frame);
    // Called before frame `frame` is presented: writes that frame's screenshots with
    // `writeShot` and logs its memory reports (logMemoryReport).
    void beforePresent(int64_t frame, const ShotWriter& writeShot);
    // Whether the script has screenshots or memory reports: the runner must then call
    // beforePresent.
    bool hasPresentCommands() const;
    // Whether a screenshot line reads frame `frame`.
    bool hasScreenshotAt(int64_t frame) const;
    // Whether a line of the script starts at frame `frame` (input, a screenshot or a memory
    // report).
    bool actsAt(int64_t frame) const;
    // After the run: one message for each screenshot or memory report that was not taken, and
    // each screenshot not written.
    std::vector<std::string> problems() const;

private:
    inputscript::Script m_script;
    std::string m_name;
    inputscript::Timeline m_timeline;
    std::vector<inputscript::Event> m_events;
    size_t m_nextShot = 0;  // index into m_script.commands of the next frame command to consider
    std::vector<std::string> m_problems;
};
