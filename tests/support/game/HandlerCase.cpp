/*
 * Builds the expected-payload matchers and message bodies that a table of handler rows is written
 * with, then runs those rows against the real handlers. A run goes through the whole table twice:
 * first unchecked, then row by row with checks. A checked row resets the model, seeds it, takes a
 * digest, delivers one Msg and compares what the recorders and a second digest saw with the row's
 * expectations. The live-object count brackets all of this, so the order of resetting, draining,
 * seeding and dropping the player matters.
 */
#include "tests/support/game/HandlerCase.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/framework/net/MessageHandler.h"
#include "Classes/framework/net/Msg.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/ui/guide/NewPlayerGuidePanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/platform/GLRecorder.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCNotificationCenter.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace gametest {

PostMatch posted(const std::string& name) {
    return {name, "none", [](engine::CCObject* object) { return object == nullptr; }};
}

PostMatch postedText(const std::string& name, const std::string& text) {
    // The text is captured by value because the matcher outlives this call. A null payload or one
    // of another class makes the cast null and simply fails to match.
    return {name, "CCString \"" + text + "\"", [text](engine::CCObject* object) {
                auto* value = dynamic_cast<engine::CCString*>(object);
                return value != nullptr && text == value->getCString();
            }};
}

PostMatch postedInteger(const std::string& name, int number) {
    // The payload's class counts as well as its value: a CCString "5" does not match
    // postedInteger(name, 5).
    return {name, "CCInteger " + std::to_string(number), [number](engine::CCObject* object) {
                auto* value = dynamic_cast<engine::CCInteger*>(object);
                return value != nullptr && value->getValue() == number;
            }};
}

PostMatch postedFlag(const std::string& name, bool flag) {
    return {name, std::string("CCBool ") + (flag ? "true" : "false"), [flag](engine::CCObject* object) {
                auto* value = dynamic_cast<engine::CCBool*>(object);
                return value != nullptr && value->getValue() == flag;
            }};
}

PostMatch postedArray(const std::string& name, const std::vector<EntryCheck>& entries) {
    return {name, "CCArray " + std::to_string(entries.size()), [entries](engine::CCObject* object) {
                auto* array = dynamic_cast<engine::CCArray*>(object);
                // The count is compared before any element is read, so two checks against an array
                // of three fail without calling either check.
                if (array == nullptr || array->count() != entries.size()) return false;
                for (size_t i = 0; i < entries.size(); ++i) {
                    if (!entries[i](array->objectAtIndex(static_cast<unsigned>(i)))) return false;
                }
                return true;
            }};
}

EntryCheck award(int type, const std::string& id, const std::string& count) {
    return [type, id, count](engine::CCObject* object) {
        auto* entry = dynamic_cast<AwardData*>(object);
        return entry != nullptr && entry->type == type && entry->id == id && entry->count == count;
    };
}

std::string body(const google::protobuf::MessageLite& message) {
    std::string bytes;
    // A missing required field is reported as a non-fatal failure, so the test goes on with
    // whatever bytes were written.
    if (!q7proto::serialize(message, &bytes)) ADD_FAILURE() << "incomplete " << message.GetTypeName();
    return bytes;
}

std::string truncatedBody(const google::protobuf::MessageLite& message) {
    std::string bytes = body(message);
    if (!bytes.empty()) bytes.pop_back();
    return bytes;
}

std::string partialBody(const google::protobuf::MessageLite& message) {
    // Skips the required-field check that body() relies on, so an incomplete message can be sent
    // on purpose without failing the test here.
    return message.SerializePartialAsString();
}

void expectOnlyChanged(const controllerprobe::ModelDigest& before, const controllerprobe::ModelDigest& after,
                       std::vector<std::string> keys) {
    // Both lists are sorted so that order does not matter, and keys is a copy, so the row's own
    // list stays as written. A key listed twice still differs from one that changed once.
    std::vector<std::string> changed = before.changedKeys(after);
    std::sort(changed.begin(), changed.end());
    std::sort(keys.begin(), keys.end());
    if (changed == keys) return;
    std::string seen;
    for (const std::string& key : changed) {
        seen += "\n  " + key + ": \"" + before.value(key) + "\" -> \"" + after.value(key) + "\"";
    }
    std::string wanted;
    for (const std::string& key : keys) wanted += " " + key;
    ADD_FAILURE() << "changed:" << (seen.empty() ? " (nothing)" : seen) << "\nexpected:" << (wanted.empty() ? " (nothing)" : wanted);
}

namespace {

Msg* newCaseMsg(const char* name, const std::string& bytes) {
    // The length is passed along with the pointer, so a body with zero bytes inside is not cut
    // short.
    return controllerprobe::newMsg(name, bytes.data(), bytes.size());
}

// Through the real dispatcher, or straight to the observers with a name-less Msg.
void deliver(const HandlerCase& row, Msg* msg) {
    // On the direct road the Msg carries no name, but the notification is still posted under
    // row.message, which selects the observers.
    if (row.direct) {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(row.message, msg);
        return;
    }
    // Pushing only queues the Msg; the update makes the dispatcher post it before this returns.
    // The caller keeps its own reference on both roads and releases it afterwards.
    MessageHandler::getInstance()->pushMsg(msg);
    MessageHandler::getInstance()->update(1.0f / 30);
}

std::string describe(const PostRecorder& recorder) {
    std::string out;
    for (const auto& entry : recorder.entries()) {
        out += "\n  " + entry.name + " " + controllerprobe::summarize(entry.object);
    }
    return out.empty() ? " (none)" : out;
}

}  // namespace


void HandlerCaseTest::run(const std::vector<HandlerCase>& rows) {
    // Each row once unchecked first: what a handler makes on its first use in the process
    // (texts, singletons) then exists before any row counts live objects.
    {
        enginetest::LogCapture quiet;
        controllerprobe::ModelDigest::take();  // the managers the digest reads
        // This pass covers the whole table before the first checked row, so each row's given runs
        // twice and must give the same result when repeated on a reset model.
        for (const HandlerCase& row : rows) {
            resetModel();
            controllerprobe::ModelSeed seed;
            if (row.given) row.given(seed);
            Msg* msg = newCaseMsg(row.direct ? nullptr : row.message, row.body);
            deliver(row, msg);
            msg->release();
            running.step(1.0 / 30);
        }
    }
    for (const HandlerCase& row : rows) runRow(row);
}

void HandlerCaseTest::runRow(const HandlerCase& row) {
    SCOPED_TRACE(row.label + " [" + row.topic + ", " + row.message + "]");
    for (const PostMatch& match : row.posts) {
        // The recorder below listens only to the names in PostedNames.inc, so an expected name
        // outside that list could never be seen. Failing here names the cause instead of showing
        // just a missing post.
        if (!controllerprobe::isPostedName(match.name)) {
            ADD_FAILURE() << "\"" << match.name << "\" is not listed in PostedNames.inc";
        }
    }
    resetModel();
    // What resetData leaves and these handlers write, so no row sees what an earlier one set;
    // and every refusal site reports again.
    GameInfo* info = GameInfo::getInstance();
    info->setRedDotDirty(false);
    info->setNeedShowGuide(false);
    info->activityopening0 = false;
    info->activityopening6 = false;
    info->newFunctionId = -1;
    engine::resetRefusalOnceFlags();
    NewPlayerGuideManager* guide = NewPlayerGuideManager::getInstance();
    PostRecorder posts;
    CommandRecorder commands;
    AnalyticsRecorder analytics;
    // The player and the pooled objects left by the reset must be gone before the baseline is
    // counted; otherwise their later release would hide objects the handler leaves alive.
    dropPerson();
    running.step(1.0 / 30);
    const int64_t live = engine::CCObject::liveObjectCount();

    controllerprobe::ModelSeed seed;
    if (row.given) row.given(seed);
    // The box recorder belongs to the fixture and outlives the row, unlike the three recorders
    // made above. Clearing it after the seed leaves only what the handler shows.
    boxes.clear();
    guide->removeGuidePanel();
    // Taken after the seed, so the difference between the digests is the handler's work alone.
    const controllerprobe::ModelDigest before = controllerprobe::ModelDigest::take();
    Msg* msg = newCaseMsg(row.direct ? nullptr : row.message, row.body);
    {
        // The block limits the log capture and the GL count to the delivery itself; seeding and
        // the digests stay outside.
        enginetest::LogCapture log;
        engine::gl::ScopedRecorder gl(engine::gl::ScopedRecorder::Mode::Count);
        deliver(row, msg);
        EXPECT_EQ(gl.count(), 0u) << "GL calls";
        if (!row.log.empty()) {
            EXPECT_EQ(log.count(row.log), 1u) << "log \"" << row.log << "\"";
        }
    }
    const controllerprobe::ModelDigest after = controllerprobe::ModelDigest::take();

    const auto& seen = posts.entries();
    // Comparing sizes first keeps row.posts[i] in range, and the loop stops at the first mismatch.
    bool postsMatch = seen.size() == row.posts.size();
    for (size_t i = 0; postsMatch && i < seen.size(); ++i) {
        postsMatch = seen[i].name == row.posts[i].name && row.posts[i].matches(seen[i].object);
    }
    std::string wanted;
    for (const PostMatch& match : row.posts) wanted += "\n  " + match.name + " " + match.description;
    EXPECT_TRUE(postsMatch) << "posts:" << describe(posts) << "\nexpected:" << (wanted.empty() ? " (none)" : wanted);
    EXPECT_EQ(boxes.boxTexts(), row.boxes);
    EXPECT_EQ(boxes.toasts(), row.toasts);
    EXPECT_EQ(commands.commands(), row.commands);
    EXPECT_EQ(analytics.texts(), row.analytics);
    EXPECT_EQ(running.scene()->getChildByTag(NewPlayerGuidePanel::kTag) != nullptr, row.overlay) << "tutorial overlay";
    if (row.model) {
        EXPECT_TRUE(row.model()) << "model check";
    }
    // A row without expectChanged leaves the digest unchecked, while expectChanged({}) demands
    // that no key changed.
    if (row.changed) expectOnlyChanged(before, after, *row.changed);

    // The handler neither kept nor released the Msg; what it made is gone with the player.
    running.step(1.0 / 30);
    // The one reference left is the row's own from newCaseMsg. The step before has drained the
    // pool, so a pending autorelease is not mistaken for a kept Msg.
    EXPECT_EQ(msg->retainCount(), 1u) << "the handler kept or released the Msg";
    msg->release();
    // The recorder retains every payload until cleared, so without this the posted records would
    // count as left alive.
    posts.clear();
    dropPerson();
    running.step(1.0 / 30);
    // With 120 objects at the baseline and expectKept(2), exactly 122 must remain; fewer fails
    // just as more does.
    EXPECT_EQ(engine::CCObject::liveObjectCount(), live + row.kept) << "objects left alive";
}

}  // namespace gametest
