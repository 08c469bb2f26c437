#pragma once
// gametest: the test support of the game manager, the controllers and the shell.
//
// Posting through the real road: dispatch() serialises a built message into a Msg (generation
// 0), pushes it to MessageHandler and runs one update, so the real dispatcher posts it, then
// hides the indicator for a response name and resets its time-out count, as a received frame
// would.  dispatchBytes() does the same with raw or broken bodies, dispatchEvent() with a
// name-only connection event.  post() posts a Msg straight on the notification centre, for
// the entry points that are called directly.  Names must have static storage (string
// literals): the Msg keeps the pointer.
//
// Recorders see what the code under test shows, sends and reports; each puts things back as
// it was when it ends.
#include <functional>
#include <string>
#include <vector>

#include "Classes/Kelvoran_Analytics.h"
#include "Classes/LocalNotificationHelper.h"
#include "Classes/PlatformDialogs.h"
#include "Classes/UILoading.h"
#include "Classes/main/manager/AudioPort.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "tests/support/model/NotificationRecorder.h"

namespace google {
namespace protobuf {
class MessageLite;
}  // namespace protobuf
}  // namespace google

namespace gametest {

// Puts back what the earlier cases of the process left in the game's shared state, as a
// process of its own starts with it, so a test executable also passes run directly, every
// case in one process (CTest runs each case alone).  Called from SetUp once the case's bundle
// root and running scene are in place:
// - the bundle's language texts loaded afresh and the loaded tables emptied, as the model
//   fixtures do (the managers are never freed, and a reload only adds text ids);
// - what resetRunState puts back.
void resetSharedState();
// The part of resetSharedState that leaves texts and tables alone, for fixtures that load
// their own afterwards:
// - the protocol names; the dispatcher's queue drained and the messages of earlier
//   connections dropped;
// - the local blocker forgotten, and the game manager put back (GameManager::resetForTesting:
//   its saved login and reconnect mark, its connection, its controllers released);
// - the guide stand-in made afresh (no tutorial, no calls recorded), and every refusal's
//   log line due once more;
// - a new set of the game manager's six controllers observing the current notification
//   centre, which their handlers post through (the director's purge at the end of a case
//   ends the centre and every observer with it).
void resetRunState();
// The game manager's six controllers observing the current notification centre: made when it
// has none (as after its reset, the last step of resetRunState), else each one's init
// registers its observers again.
void observeWithControllers();

// Copies the built game bundle's tables, language files and "game.cfg" into `folder` and makes
// it the bundle root (the file lookups forgotten).
void useGameBundleCopy(const std::string& folder);

void dispatch(const char* name, const google::protobuf::MessageLite& message);
void dispatchBytes(const char* name, const std::string& bytes);
void dispatchEvent(const char* name);
void post(const char* name, const std::string& bytes);

// The notifications of the names it observes (by default every name a controller posts), in
// order, with their payload: kind "none",
// "CCString", "CCInteger", "CCBool", "CCArray", "Msg" or "other"; text the string, the
// number, "true"/"false", the element count or the Msg's name ("" otherwise).
class PostRecorder {
public:
    struct Post {
        std::string name;
        std::string kind;
        std::string text;
        bool operator==(const Post& other) const {
            return name == other.name && kind == other.kind && text == other.text;
        }
    };
    explicit PostRecorder(const std::vector<std::string>& names) : recorder_(names) {}
    // Every screen notification of PostedNames.inc.
    PostRecorder();

    // The posts with their payloads (retained until clear()).
    const std::vector<modeltest::NotificationRecorder::Entry>& entries() const { return recorder_.entries(); }

    std::vector<Post> posts() const;
    std::vector<std::string> names() const;
    void clear() { recorder_.clear(); }

private:
    modeltest::NotificationRecorder recorder_;
};

// The message boxes and toasts shown while it lives (the manager's show and toast observers,
// put back to none when it ends).
class BoxRecorder {
public:
    enum class Answer { Ok, Cancel, Close };

    BoxRecorder();
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    const std::vector<MessageBoxManager::BoxShown>& boxes() const { return boxes_; }
    std::vector<std::string> boxTexts() const;
    const std::vector<std::string>& toasts() const { return toasts_; }
    void clear();
    // The player answers box `index` through the real box's handler (callBackSure,
    // callBackCancel or callBackClose), which calls its callback and closes it.  False when
    // there is no such box or it is no longer open.
    bool answer(size_t index, Answer answer);

private:
    std::vector<MessageBoxManager::BoxShown> boxes_;
    std::vector<std::string> toasts_;
};

// Every text the game manager hands to the connection (its send observer), with how it goes
// out: a sequenced command as its text (the connection puts the session's sequence value in
// front), an unsequenced one (a status query, "0" in front on the wire) as unsequenced(text) and
// the raw login as raw(text).  So every expectation written as texts says which way each
// command goes, and a command sent the other way fails it.  The observer found when it starts
// still sees every text, and is put back when it ends: recorders and reply scripts end in the
// reverse order of their start, as scoped objects do.
class CommandRecorder {
public:
    CommandRecorder();
    ~CommandRecorder();
    CommandRecorder(const CommandRecorder&) = delete;
    CommandRecorder& operator=(const CommandRecorder&) = delete;

    const std::vector<std::string>& commands() const { return commands_; }
    void clear() { commands_.clear(); }

private:
    GameManager::SendObserver previous_;
    std::vector<std::string> commands_;
};

// How the recorders write a command sent unsequenced, and the raw login.
std::string unsequenced(const std::string& text);
std::string raw(const std::string& text);
// The command as a recorder writes it for that form.
std::string recorded(const char* text, GameManager::SendForm form);

// Every operation of the analytics facade (its call observer).
class AnalyticsRecorder {
public:
    AnalyticsRecorder();
    ~AnalyticsRecorder();
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

    const std::vector<AnalyticsCall>& calls() const { return calls_; }
    // "operation(argument,argument)" of each call, in order.
    std::vector<std::string> texts() const;
    void clear() { calls_.clear(); }

private:
    std::vector<AnalyticsCall> calls_;
};

// Recording overlay hooks in place of the installed ones (put back when it ends).
class OverlayHookRecorder {
public:
    OverlayHookRecorder();
    ~OverlayHookRecorder();
    OverlayHookRecorder(const OverlayHookRecorder&) = delete;
    OverlayHookRecorder& operator=(const OverlayHookRecorder&) = delete;

    int reconnects() const { return reconnects_; }
    const std::vector<std::string>& toasts() const { return toasts_; }
    // Runs inside each reconnect call, after it was counted.
    std::function<void()> onReconnect;

private:
    UILoadingHooks previous_;
    int reconnects_ = 0;
    std::vector<std::string> toasts_;
};

// A local-notification backend that records, in order, "cancel" and
// "daily H:M:S <text>" (the default backend is back when it ends).
class NotificationBackendRecorder {
public:
    NotificationBackendRecorder();
    ~NotificationBackendRecorder();
    NotificationBackendRecorder(const NotificationBackendRecorder&) = delete;
    NotificationBackendRecorder& operator=(const NotificationBackendRecorder&) = delete;

    const std::vector<std::string>& events() const { return events_; }

private:
    std::vector<std::string> events_;
};

// An audio port that plays nothing and records each call, in order, as
// "operation(argument,...)" with paths as given; playEffect answers 1, 2, 3, ...  Installed
// while it lives (the port in use before is put back).
class RecordingAudioPort : public AudioPort {
public:
    RecordingAudioPort();
    ~RecordingAudioPort() override;
    RecordingAudioPort(const RecordingAudioPort&) = delete;
    RecordingAudioPort& operator=(const RecordingAudioPort&) = delete;

    void preloadBackgroundMusic(const char* path) override;
    void playBackgroundMusic(const char* path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    unsigned int playEffect(const char* path, bool loop) override;
    void stopEffect(unsigned int soundId) override;
    void stopAllEffects() override;
    void unloadEffect(const char* path) override;
    void end() override;

    const std::vector<std::string>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    AudioPort* previous_;
    std::vector<std::string> calls_;
    unsigned int nextId_ = 1;
};

// The platform's alerts while it lives (installed as the backend, the Linux modal put back
// when it ends): every alert with its handler, so a test presses its buttons.
class RecordingDialogs : public PlatformDialogs {
public:
    struct Alert {
        std::string title, message, button0, button1, initial;
        int limit;
        bool input;
        InputHandler handler;
    };
    RecordingDialogs() { PlatformDialogs::install(this); }
    ~RecordingDialogs() override { PlatformDialogs::install(nullptr); }
    void showAlert(const std::string& title, const std::string& message, const std::string& button0,
                   const std::string& button1, ButtonHandler onButton) override {
        alerts.push_back({title, message, button0, button1, "", 0, false, [onButton](int i, const std::string&) {
                              if (onButton) onButton(i);
                          }});
    }
    void showInputAlert(const std::string& title, const std::string& message, const std::string& button0,
                        const std::string& button1, const std::string& initial, int limit,
                        InputHandler onButton) override {
        alerts.push_back({title, message, button0, button1, initial, limit, true, onButton});
    }
    void press(size_t alert, int index, const std::string& text = "") { alerts.at(alert).handler(index, text); }
    std::vector<Alert> alerts;
};

}  // namespace gametest
