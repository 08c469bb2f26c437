// The controller base and the one parse path of the handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/net/Msg.h"
#include "Classes/main/manager/Controller.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "engine/base/CCSelectors.h"
#include "engine/base/CCString.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"

namespace {

// Hand-builds received messages to drive parseMsgBody, then creates small controllers to check
// observer order, failed creation and the message box callbacks of their base class. Bodies are
// autoreleased, so both fixtures make sure a pool exists before a test runs. Refusals are judged
// by their log lines, which is why the parse tests reset the report limiter and the once-only
// flags first. The controllers write into a vector owned by their fixture, which also holds one
// reference to each until TearDown.
Msg* bodyMsg(const std::string& bytes) {
    Msg* msg = new Msg();
    msg->name = "SystemMessage";
    msg->length = static_cast<int>(bytes.size());
    // An empty body allocates nothing and keeps length 0; the rows below build on this by changing
    // only the length.
    if (!bytes.empty()) {
        msg->data = new char[bytes.size()];
        std::copy(bytes.begin(), bytes.end(), msg->data);
    }
    msg->autorelease();
    return msg;
}

class ParseMsgBodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        enginetest::ensurePool();
        q7proto::resetReportLimiter();
        engine::resetRefusalOnceFlags();
    }
};

TEST_F(ParseMsgBodyTest, OnlyACompleteBodyOfAReceivedMessageParses) {
    std::string good;
    Q7::Protocol::SystemMessage built;
    built.set_message("维护");
    ASSERT_TRUE(q7proto::serialize(built, &good));
    struct Row {
        const char* label;
        engine::CCObject* object;
        bool parses;
        const char* line;  // a log line fragment, or null
    };
    // Length and data are set apart here so that they disagree: 4 bytes are claimed, none are
    // attached.
    Msg* lengthWithoutBody = bodyMsg("");
    lengthWithoutBody->length = 4;
    Msg* negativeLength = bodyMsg("");
    negativeLength->length = -1;
    // In the broken body, 0x0a opens a length-delimited field and 0x05 promises five bytes, but
    // only "ab" follows, hence malformed at 4 bytes. The literal is split because "\x05ab" would
    // be read as one long hex escape.
    const Row rows[] = {
        {"a complete body", bodyMsg(good), true, nullptr},
        {"no object", nullptr, false, "refused: parseMsgBody: the posted object is not a received message"},
        {"not a received message", engine::CCString::create("x"), false, "refused: parseMsgBody"},
        {"a broken body", bodyMsg(std::string("\x0a\x05" "ab", 4)), false,
         "protocol: SystemMessage body of 4 bytes not applied (malformed)"},
        {"an empty body of a message with a required field", bodyMsg(""), false,
         "protocol: SystemMessage body of 0 bytes not applied (missing required fields)"},
        {"a length without a body", lengthWithoutBody, false, "refused: parseMsgBody: the message's body"},
        {"a negative length", negativeLength, false, "refused: parseMsgBody: the message's body"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Several rows expect the same refusal text, so the flags are cleared for each row;
        // otherwise an earlier row could use up the line a later one looks for.
        engine::resetRefusalOnceFlags();
        q7proto::resetReportLimiter();
        enginetest::LogCapture log;
        Q7::Protocol::SystemMessage message;
        EXPECT_EQ(parseMsgBody(row.object, "SystemMessage", &message), row.parses);
        if (row.parses) {
            EXPECT_EQ(message.message(), "维护");
        }
        if (row.line != nullptr) {
            EXPECT_TRUE(log.contains(row.line));
        }
        // Neither the body nor the text is ever logged.
        EXPECT_FALSE(log.contains("维护"));
    }
}

TEST_F(ParseMsgBodyTest, TheHandlersOwnNameIsReportedNotTheMessages) {
    enginetest::LogCapture log;
    Q7::Protocol::SystemMessage message;
    // bodyMsg names every message "SystemMessage", so passing another name shows which of the two
    // is logged. A lone 0xff has its continuation bit set with no byte after it, so the parse
    // fails.
    EXPECT_FALSE(parseMsgBody(bodyMsg(std::string("\xff", 1)), "VersionTooLow", &message));
    EXPECT_TRUE(log.contains("protocol: VersionTooLow body of 1 bytes"));
    EXPECT_FALSE(log.contains("protocol: SystemMessage"));
}

TEST_F(ParseMsgBodyTest, AnEmptyBodyOfAMessageWithoutRequiredFieldsGivesTheDefaults) {
    Q7::Protocol::RetrieveLevelAward message;
    // Zero bytes are a valid encoding when nothing is required, unlike the empty SystemMessage
    // body above, which fails for its missing field.
    EXPECT_TRUE(parseMsgBody(bodyMsg(""), "RetrieveLevelAward", &message));
    EXPECT_EQ(message.awards_size(), 0);
}

// A controller of this test: registers one observer of "NoteName" that notes its label.
class NoteController : public Controller {
public:
    // The base runs first because the next step uses the notification centre it provides.
    bool init() override {
        if (!Controller::init()) return false;
        m_notificationCenter->addObserver(this, callfuncO_selector(NoteController::onNote), "NoteName", nullptr);
        return true;
    }
    // Dereferences notes unchecked, so the pointer must be set before "NoteName" is posted;
    // makeNoteController does that right after creation.
    void onNote(engine::CCObject*) { notes->push_back(label); }
    engine::CCNotificationCenter* center() const { return m_notificationCenter; }

    // Borrowed, not owned: the vector has to outlive the controller's registration.
    std::vector<std::string>* notes = nullptr;
    std::string label;
};

// Its init fails after the base's.
class FailingController : public Controller {
public:
    // The base init really runs before false is returned, so createController has to dispose of an
    // object that is already set up.
    bool init() override { return Controller::init() && false; }
};

NoteController* makeNoteController(std::vector<std::string>* notes, const std::string& label) {
    NoteController* controller = createController<NoteController>();
    if (controller == nullptr) return nullptr;
    // This reference belongs to the caller, who hands it over by putting the controller into made.
    controller->retain();
    controller->notes = notes;
    controller->label = label;
    return controller;
}

class ControllerBaseTest : public ::testing::Test {
protected:
    void SetUp() override { enginetest::ensurePool(); }
    void TearDown() override {
        for (NoteController* controller : made) {
            // Observers go before the reference does, so the shared centre, which outlives the
            // test, keeps no entry for a controller that may be destroyed by the release.
            engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(controller);
            controller->release();
        }
    }
    std::vector<NoteController*> made;
    std::vector<std::string> notes;
};

TEST_F(ControllerBaseTest, ObserversOfOneNameRunInCreationOrder) {
    made.push_back(makeNoteController(&notes, "first"));
    made.push_back(makeNoteController(&notes, "second"));
    ASSERT_NE(made[0], nullptr);
    ASSERT_NE(made[1], nullptr);
    EXPECT_EQ(made[0]->center(), engine::CCNotificationCenter::sharedNotificationCenter());
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("NoteName");
    // Compared straight after the post, so both observers must have run within that call, the
    // first created one first.
    EXPECT_EQ(notes, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ControllerBaseTest, ACreateWhoseInitFailsGivesNothingAndLeavesNothingBehind) {
    // The first node of the process makes the director and its services.
    EXPECT_EQ(createController<FailingController>(), nullptr);
    // Counted after the first failed creation, so objects made once per process are already
    // included and only a leak from the second can change the number.
    const int64_t live = engine::CCObject::liveObjectCount();
    EXPECT_EQ(createController<FailingController>(), nullptr);
    EXPECT_EQ(engine::CCObject::liveObjectCount(), live);
}

TEST_F(ControllerBaseTest, TheMessageBoxCallbacksOnlyLog) {
    made.push_back(makeNoteController(&notes, "box"));
    // Called through the callback interface, as a message box would, so the overrides in
    // Controller are reached by virtual dispatch.
    MessageBoxCallBack* target = made[0];
    enginetest::LogCapture log;
    target->msgBoxCallBackOK(nullptr);
    target->msgBoxCallBackCancel(nullptr);
    target->msgBoxCallBackClose(nullptr);
    // Three calls and exactly three lines: each callback logs once and nothing else is logged.
    EXPECT_EQ(enginetest::messageLines(log).size(), 3u);
    EXPECT_TRUE(log.contains("Controller::msgBoxCallBackOK"));
    EXPECT_TRUE(log.contains("Controller::msgBoxCallBackCancel"));
    EXPECT_TRUE(log.contains("Controller::msgBoxCallBackClose"));
    EXPECT_TRUE(notes.empty());
}

// The message box hands the player's answer to the box's target.
TEST_F(ControllerBaseTest, TheBoxAnswersThroughTheTarget) {
    made.push_back(makeNoteController(&notes, "box"));
    enginetest::RunningScene running;
    gametest::BoxRecorder boxes;
    MessageBoxManager* service = Singleton<MessageBoxManager>::getInstance();
    service->show("问题", 1, made[0], true, true);
    // Capturing starts after show, so only lines caused by the answer are examined.
    enginetest::LogCapture log;
    EXPECT_TRUE(boxes.answer(0, gametest::BoxRecorder::Answer::Cancel));
    EXPECT_TRUE(log.contains("Controller::msgBoxCallBackCancel"));
    EXPECT_FALSE(log.contains("Controller::msgBoxCallBackOK"));
    // Index 0 was the only box shown, so a false result for index 1 also proves that the cancel
    // opened no further box.
    EXPECT_FALSE(boxes.answer(1, gametest::BoxRecorder::Answer::Ok));
}

}  // namespace
