/*
 * Plays a parsed script into the running program, in two passes over the same commands. Before a
 * frame, deliverUpTo takes the due touches, typing and accelerometer samples from the timeline and
 * hands them to deliverInputEvents, which the shake key uses too. Once the frame is drawn,
 * beforePresent carries out the screenshot and memory commands, keeping its own position in
 * m_nextShot. What went wrong gathers in m_problems, and problems() adds the commands the run
 * never got to.
 */
#include "proj.linux/ScriptPlayer.h"

#include <utility>

#include "engine/base/CCDirector.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/math/kmMath.h"
#include "engine/platform/CCEGLViewProtocol.h"
#include "engine/platform/EAGLView.h"
#include "engine/base/FrameClock.h"
#include "engine/platform/linux/AccelerometerLinux.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "proj.linux/MemoryReport.h"

using namespace engine;
using inputscript::CommandKind;
using inputscript::EventKind;

// Returns false, leaving the geometry as it was, when there is no director or no view yet. The
// matrices are those current at the moment of the call.
bool currentViewGeometry(inputscript::ViewGeometry* geometry) {
    CCDirector* director = CCDirector::existingDirector();
    CCEGLViewProtocol* view = director != nullptr ? director->getOpenGLView() : nullptr;
    if (view == nullptr) return false;
    geometry->originX = view->getViewPortRect().origin.x;
    geometry->originY = view->getViewPortRect().origin.y;
    geometry->scaleX = view->getScaleX();
    geometry->scaleY = view->getScaleY();
    geometry->designWidth = view->getDesignResolutionSize().width;
    geometry->designHeight = view->getDesignResolutionSize().height;
    // The matrices the director converts touches with, multiplied in double as it does.
    kmMat4 projection;
    kmMat4 modelview;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                // Column-major: row r of column c sits at c * 4 + r. So transform[13] (row 1,
                // column 3) sums projection entries 1, 5, 9 and 13 times model-view entries 12 to
                // 15. Swapping the factors would give a different transform.
                sum += static_cast<double>(projection.mat[k * 4 + row]) *
                       static_cast<double>(modelview.mat[col * 4 + k]);
            }
            geometry->transform[col * 4 + row] = sum;
        }
    }
    geometry->projected = true;
    return true;
}

// The timeline keeps a reference to the script it is given, so it gets the member and not the
// moved-from parameter. m_script must therefore be constructed before m_timeline and outlive it.
ScriptPlayer::ScriptPlayer(inputscript::Script script, std::string scriptName)
    : m_script(std::move(script)), m_name(std::move(scriptName)), m_timeline(m_script) {}

void deliverInputEvents(const std::vector<inputscript::Event>& events) {
    if (events.empty()) return;
    inputscript::ViewGeometry geometry;
    // Read once for the whole batch, so its touches all go through the same matrices. Typing and
    // accelerometer events are delivered even when this fails.
    const bool viewReady = currentViewGeometry(&geometry);
    EAGLView* platformView = EAGLView::sharedEGLView();
    for (const inputscript::Event& event : events) {
        switch (event.kind) {
            case EventKind::TouchBegan:
            case EventKind::TouchMoved:
            case EventKind::TouchEnded: {
                // Without a view there is nothing a touch could reach.
                if (!viewReady || platformView == nullptr) break;
                float x = 0.0f;
                float y = 0.0f;
                inputscript::designToFrame(geometry, event.x, event.y, &x, &y);
                // The view takes arrays of touches; a count of 1 with the addresses of these
                // locals passes a single one.
                const int id = event.touchId;
                if (event.kind == EventKind::TouchBegan) {
                    platformView->touchesBegan(1, &id, &x, &y);
                } else if (event.kind == EventKind::TouchMoved) {
                    platformView->touchesMoved(1, &id, &x, &y);
                } else {
                    platformView->touchesEnded(1, &id, &x, &y);
                }
                break;
            }
            case EventKind::Type:
                platform::TextInputBridge::typeText(event.text.data(), event.text.size());
                break;
            case EventKind::Return:
                platform::TextInputBridge::returnKey();
                break;
            // The frame clock counts microseconds and the timestamp is in seconds: 1500000 becomes
            // 1.5.
            case EventKind::Accel:
                // The dispatcher hands it to the layer that switched the accelerometer on, or
                // to nobody.
                AccelerometerDispatcher::sharedAccelerometerDispather()->didAccelerate(
                    event.x, event.y, event.z, static_cast<double>(frameClock().nowMicros()) / 1e6);
                break;
        }
    }
}

// Acts on the press only, so one stroke does not send a second sample on release. The sample is 3
// g along x with y and z at 0, and takes the same path as a script's accel line.
void shakeKey(const KeyEvent& key) {
    if (!key.pressed || key.keysym != kShakeKeysym) return;
    inputscript::Event sample;
    sample.kind = EventKind::Accel;
    sample.x = 3.0f;
    deliverInputEvents({sample});
}

void installShakeKey() {
    EAGLView::setKeyEventHook(&shakeKey);
}

void uninstallShakeKey() {
    // Clears the hook rather than putting back one that was set before installShakeKey.
    EAGLView::setKeyEventHook(nullptr);
}

// The list is cleared first because take() appends. Frames that were skipped are caught up: a call
// for 10 after one for 7 delivers the events of 8, 9 and 10, in order.
void ScriptPlayer::deliverUpTo(int64_t frame) {
    m_events.clear();
    m_timeline.take(frame, &m_events);
    deliverInputEvents(m_events);
}

namespace {

// The commands that need a drawn frame. The timeline passes no events for them, so beforePresent
// has to handle them.
bool readsItsFrame(CommandKind kind) {
    return kind == CommandKind::Screenshot || kind == CommandKind::Memory;
}

}  // namespace

bool ScriptPlayer::hasPresentCommands() const {
    for (const inputscript::Command& command : m_script.commands) {
        if (readsItsFrame(command.kind)) return true;
    }
    return false;
}

// Matches the exact frame over the whole script, whether or not beforePresent has already passed
// it; memory commands do not count.
bool ScriptPlayer::hasScreenshotAt(int64_t frame) const {
    for (const inputscript::Command& command : m_script.commands) {
        if (command.kind == CommandKind::Screenshot && command.frame == frame) return true;
    }
    return false;
}

// Looks only at the frames commands are written for. A drag at frame 10 with 5 steps counts at 10,
// not at 11 to 16 where its moves and release fall.
bool ScriptPlayer::actsAt(int64_t frame) const {
    for (const inputscript::Command& command : m_script.commands) {
        if (command.frame == frame) return true;
    }
    return false;
}

// Relies on the script's frames never decreasing: the loop stops at the first later command, and
// m_nextShot makes sure each command is handled once. If frame 10 was skipped and the call is for
// 12, a screenshot at 10 becomes a problem and one at 12 is written.
void ScriptPlayer::beforePresent(int64_t frame, const ShotWriter& writeShot) {
    const std::vector<inputscript::Command>& commands = m_script.commands;
    for (; m_nextShot < commands.size() && commands[m_nextShot].frame <= frame; ++m_nextShot) {
        const inputscript::Command& command = commands[m_nextShot];
        if (!readsItsFrame(command.kind)) continue;
        const std::string where = "--input-script " + m_name + ":" + std::to_string(command.line) + ": ";
        if (command.frame < frame) {
            // A frame that was never presented (the director drew nothing then).
            m_problems.push_back(where + "frame " + std::to_string(command.frame) + " was not presented");
        } else if (command.kind == CommandKind::Memory) {
            logMemoryReport(frame);
        } else if (!writeShot(command.text)) {
            // A failed write is only noted, so the remaining commands still get their turn.
            m_problems.push_back(where + "cannot write the screenshot \"" + command.text + "\"");
        }
    }
}

std::vector<std::string> ScriptPlayer::problems() const {
    // Works on a copy, so asking twice does not list the unreached commands twice. Meant for the
    // end of the run, since before then commands still waiting would be reported as missed.
    std::vector<std::string> problems = m_problems;
    const std::vector<inputscript::Command>& commands = m_script.commands;
    for (size_t i = m_nextShot; i < commands.size(); ++i) {
        if (!readsItsFrame(commands[i].kind)) continue;
        problems.push_back("--input-script " + m_name + ":" + std::to_string(commands[i].line) +
                           ": the run ended before frame " + std::to_string(commands[i].frame));
    }
    return problems;
}
