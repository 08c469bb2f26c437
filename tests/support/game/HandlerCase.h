#pragma once
// Table rows for the controllers' handlers and the fixture that runs them.
//
// A HandlerCase is one message into one handler: what the player holds first (given, through
// controllerprobe::ModelSeed), the body (serialised with body(), or raw bytes for a broken
// one), and what must follow: the screen notifications in order, the boxes and toasts, the
// commands (none by default), the analytics, whether the tutorial overlay is up, the model (a predicate, the
// digest keys that changed, or both) and a log fragment seen exactly once.
//
// HandlerCaseTest::run loops over the rows of one topic under SCOPED_TRACE, each from a fresh
// model (resetModel, plus the run flags resetData leaves: red dot, guide, activity and new
// function marks), with every refusal site reporting again.  Every row also checks that nothing was sent, that no GL call was made,
// that the handler neither kept nor released the Msg, and that once the pool is drained and
// the player dropped, no object made by the handler stays alive (posted records are
// autoreleased; an observer that keeps one retains it).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "tests/support/game/ControllerFixture.h"
#include "tools/controller-replay/ModelDigest.h"
#include "tools/controller-replay/ModelSeed.h"

namespace engine {
class CCObject;
}

namespace gametest {

// One expected notification: its name and what its payload must be.
struct PostMatch {
    std::string name;
    std::string description;
    std::function<bool(engine::CCObject*)> matches;
};

// Payload matchers.
PostMatch posted(const std::string& name);  // no payload
PostMatch postedText(const std::string& name, const std::string& text);
PostMatch postedInteger(const std::string& name, int value);
PostMatch postedFlag(const std::string& name, bool value);
// A record of class T for which `check` holds.
template <class T>
PostMatch postedRecord(const std::string& name, const std::string& description, std::function<bool(const T&)> check) {
    return {name, description, [check](engine::CCObject* object) {
                const T* record = dynamic_cast<const T*>(object);
                return record != nullptr && check(*record);
            }};
}
// An array of exactly entries.size() elements, element i satisfying entries[i].
using EntryCheck = std::function<bool(engine::CCObject*)>;
PostMatch postedArray(const std::string& name, const std::vector<EntryCheck>& entries);
// An AwardData entry of that type, id and count.
EntryCheck award(int type, const std::string& id, const std::string& count);

// The body of a built message (every required field must be set).
std::string body(const google::protobuf::MessageLite& message);
// The body cut by its last byte: it never parses.
std::string truncatedBody(const google::protobuf::MessageLite& message);
// The body as far as it is set, required fields missing included.
std::string partialBody(const google::protobuf::MessageLite& message);

struct HandlerCase {
    HandlerCase() = default;
    HandlerCase(std::string label, const char* message, std::string topic, std::string body)
        : label(std::move(label)), message(message), topic(std::move(topic)), body(std::move(body)) {}

    // Chained settings of a row:
    //   HandlerCase("error 1", "CharacterLogin", "login", gametest::body(reply))
    //       .expectPosts({gametest::postedText("UILoginResult", "0")}).expectChanged({});
    HandlerCase& withGiven(std::function<void(controllerprobe::ModelSeed&)> seed) { given = std::move(seed); return *this; }
    HandlerCase& expectPosts(std::vector<PostMatch> v) { posts = std::move(v); return *this; }
    HandlerCase& expectBoxes(std::vector<std::string> v) { boxes = std::move(v); return *this; }
    HandlerCase& expectToasts(std::vector<std::string> v) { toasts = std::move(v); return *this; }
    HandlerCase& expectCommands(std::vector<std::string> v) { commands = std::move(v); return *this; }
    HandlerCase& expectAnalytics(std::vector<std::string> v) { analytics = std::move(v); return *this; }
    HandlerCase& expectOverlay(bool up) { overlay = up; return *this; }
    HandlerCase& expectModel(std::function<bool()> check) { model = std::move(check); return *this; }
    HandlerCase& expectChanged(std::vector<std::string> keys) { changed = std::move(keys); return *this; }
    HandlerCase& expectLog(std::string fragment) { log = std::move(fragment); return *this; }
    HandlerCase& directCall() { direct = true; return *this; }
    HandlerCase& expectKept(int64_t objects) { kept = objects; return *this; }

    std::string label;
    const char* message = "";  // static storage: the Msg keeps the pointer
    std::string topic;
    std::function<void(controllerprobe::ModelSeed&)> given;
    std::string body;
    std::vector<PostMatch> posts;
    std::vector<std::string> boxes;
    std::vector<std::string> toasts;
    std::vector<std::string> commands;
    std::vector<std::string> analytics;  // AnalyticsRecorder::texts()
    bool overlay = false;                // the tutorial overlay is on the running scene afterwards
    std::function<bool()> model;         // holds afterwards
    std::optional<std::vector<std::string>> changed;  // exactly these digest keys changed
    std::string log;                                  // seen exactly once
    // Posted straight to the handler with a name-less Msg, as the tutorial calls it.
    bool direct = false;
    // Objects the row leaves in the model outside the player (a list a manager keeps), which
    // the live-object check allows.
    int64_t kept = 0;
};

// EXPECTs that exactly `keys` (in any order) changed from `before` to `after`.
void expectOnlyChanged(const controllerprobe::ModelDigest& before, const controllerprobe::ModelDigest& after,
                       std::vector<std::string> keys);

class HandlerCaseTest : public ModelControllerFixture {
protected:
    void run(const std::vector<HandlerCase>& rows);
    // One row, checked; used by run.
    void runRow(const HandlerCase& row);
};

}  // namespace gametest
