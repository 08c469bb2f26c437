// The user controller: one row per observed name, dispatched through the real dispatcher,
// with the toasts, boxes, posts and game-manager calls it leads to; the rows of bodies that
// do not parse; the two faces of "AnotherOnline".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/UILoading.h"
#include "Classes/framework/net/Socket.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tests/support/game/ControllerFixture.h"
#include "tests/support/model/ProtoBuild.h"
#include "tests/support/net/NetTestSupport.h"

// Rows leave the optional trailing members out.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using gametest::PostRecorder;
using Post = gametest::PostRecorder::Post;

// Connects start no thread here: the connection is made but never reached.
void quietConnects(NetConfig& config) {
    // Reports a started thread without running the function or filling in the thread object. A
    // connect therefore goes through and leaves a socket that stays pending, so "connected",
    // "connectError" and the like reach the controller only when a test dispatches them.
    config.threadStarter = [](std::function<void()>, std::thread*) { return true; };
}

// The base fixture supplies the box recorder, the running scene and text(). This class adds the
// quiet network and the post recorder, and sets the shared game state that the notices read or
// change.
class UserControllerTest : public gametest::ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        // GameInfo is shared by all tests of the process, so both values are set here and not
        // taken from whatever ran before.
        GameInfo::getInstance()->setAnotherOnlineFatal(true);
        GameInfo::getInstance()->setLoginSent(false);
    }
    // Runs before the fixture's members are destroyed, so the socket is closed while the quiet
    // network settings still exist.
    void TearDown() override { GameManager::getInstance()->closeSocket(); }

    nettest::NetEnvironment net{quietConnects};
    // Covers the names of all posts that the rows list.
    PostRecorder posts{{"uiQuit", "uiLevelUpAward", "UIUpdatePersonData", "uiRetrieveLevelAward", "UIGetAwardRemind"}};
};

// A failed serialization marks the test as failed but does not stop it; whatever bytes were
// written are still returned and dispatched.
std::string bytesOf(const google::protobuf::MessageLite& message) {
    std::string bytes;
    EXPECT_TRUE(q7proto::serialize(message, &bytes));
    return bytes;
}

std::string generalError(const std::string& text) {
    Q7::Protocol::GeneralError error;
    error.set_error(static_cast<Q7::Protocol::ProtoError>(0));
    error.set_message(text);
    return bytesOf(error);
}

// M needs a set_message that takes a string. Setting an empty text is not the same as sending no
// body: for SystemMessage the first expects one box with an empty text, the second expects no box.
template <class M>
std::string withMessage(const std::string& text) {
    M message;
    message.set_message(text);
    return bytesOf(message);
}

// The four amounts equal those in the hand-written body of the row without its kind (fields 1 to 4
// holding 1 to 4). That row differs only in lacking ischaracter, and it expects no post and no
// flag.
std::string levelUpAward(int ischaracter) {
    Q7::Protocol::LevelUpAward award;
    award.set_dollar(1);
    award.set_coin(2);
    award.set_drugs(3);
    award.set_merit(4);
    award.set_ischaracter(ischaracter);
    return bytesOf(award);
}

UILoading* indicator() {
    return Singleton<UILoading>::getInstance();
}

// Packs the three flags into one text, so a single comparison shows that the right one is set and
// the others are clear: "010" means only flag 1.
std::string flags() {
    GameInfo* info = GameInfo::getInstance();
    return std::string(info->isLevelUpAward0() ? "1" : "0") + (info->isLevelUpAward1() ? "1" : "0") +
           (info->isLevelUpAward2() ? "1" : "0");
}

// Lists left empty mean that nothing of that kind may appear, and an omitted function is skipped.
struct Row {
    const char* label;
    const char* name;
    std::string body;                        // "" for a name-only event
    // Runs before the recorders are cleared and the log capture starts, so its own effects do not
    // count against the row.
    std::function<void()> before;            // state before the dispatch
    std::vector<std::string> toasts;         // language texts are named "#<id>"
    std::vector<std::string> boxes;
    // Compared as a whole, so order and number matter as well as content.
    std::vector<Post> posts;
    std::function<void(enginetest::LogCapture&)> after;  // further checks
};

// "#431" becomes language text 431. A lone "#" and the empty text pass through unchanged; anything
// but a number after the "#" makes stoi throw.
std::string resolved(const std::string& text) {
    return text.size() > 1 && text[0] == '#' ? LangMgr::getInstance()->getText(std::stoi(text.substr(1))) : text;
}

std::vector<std::string> resolvedAll(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (const std::string& text : texts) out.push_back(resolved(text));
    return out;
}

// Name, kind of the object carried, and its value as text; "none" with an empty value stands for a
// post without an object.
const Post kQuit{"uiQuit", "CCString", "1"};
const Post kLevelUp{"uiLevelUpAward", "none", ""};
const Post kPersonData{"UIUpdatePersonData", "none", ""};

// Built inside the running test, so a failed serialization in a body is reported there. The bodies
// that do not parse are cut by hand: "\x0a\x02\x08" announces two bytes for field 1 and carries
// one.
std::vector<Row> rows() {
    const std::string noBody;
    return {
        {"general error with a text", "generalError", generalError("背包已满"), nullptr, {"背包已满"}, {}, {},
         [](enginetest::LogCapture& log) { EXPECT_TRUE(log.contains("generalError 背包已满")); }},
        {"general error with an empty text", "generalError", generalError(""), nullptr, {"#431"}, {}, {}},
        {"general error whose body does not parse", "generalError", std::string("\x08", 1), nullptr, {"#431"}, {}, {},
         [](enginetest::LogCapture& log) {
             // The single byte 08 is the tag of field 1 with its value missing. The player still
             // gets text 431, but the log must name the rejected body and its size, not the error
             // itself.
             EXPECT_FALSE(log.contains("Engine: generalError"));
             EXPECT_TRUE(log.contains("protocol: generalError body of 1 bytes not applied"));
         }},
        {"general error of an unknown kind", "generalError", std::string("\x08\x02\x12\x01x", 5), nullptr, {"#431"}, {}, {},
         [](enginetest::LogCapture& log) { EXPECT_FALSE(log.contains("Engine: generalError")); }},
        {"another login at the start of the run", "AnotherOnline", noBody, nullptr, {}, {"#519"}, {kQuit},
         [](enginetest::LogCapture&) { EXPECT_TRUE(GameInfo::getInstance()->isAnotherOnlineFatal()); }},
        {"account frozen", "AccountFrozen", noBody, nullptr, {}, {"#256"}, {}},
        {"level-up award 0", "LevelUpAward", levelUpAward(0), nullptr, {}, {}, {kLevelUp, kPersonData},
         [](enginetest::LogCapture&) { EXPECT_EQ(flags(), "100"); }},
        {"level-up award 1", "LevelUpAward", levelUpAward(1), nullptr, {}, {}, {kLevelUp, kPersonData},
         [](enginetest::LogCapture&) { EXPECT_EQ(flags(), "010"); }},
        {"level-up award 2", "LevelUpAward", levelUpAward(2), nullptr, {}, {}, {kLevelUp, kPersonData},
         [](enginetest::LogCapture&) { EXPECT_EQ(flags(), "001"); }},
        {"level-up award 3 marks nothing", "LevelUpAward", levelUpAward(3), nullptr, {}, {}, {kLevelUp, kPersonData},
         [](enginetest::LogCapture&) { EXPECT_EQ(flags(), "000"); }},
        {"level-up award without its kind", "LevelUpAward", std::string("\x08\x01\x10\x02\x18\x03\x20\x04", 8),
         nullptr, {}, {}, {}, [](enginetest::LogCapture&) { EXPECT_EQ(flags(), "000"); }},
        {"retrieved level awards", "RetrieveLevelAward",
         [] {
             // This lambda is called at once, while the table is being built; the one after it is
             // the row's "before" and runs only just ahead of the dispatch.
             Q7::Protocol::RetrieveLevelAward award;
             *award.add_awards() = modeltest::award(7, 40001, 2);
             return bytesOf(award);
         }(),
         [] {
             // Takes in the log lines of the item loading and ends with this lambda, before the
             // row's own capture begins.
             enginetest::LogCapture quiet;
             ConfigHelper reader;
             ItemManager::getInstance()->loadItem(&reader);
         },
         {}, {}, {{"UIGetAwardRemind", "CCArray", "1"}, {"uiRetrieveLevelAward", "none", ""}}},
        {"retrieved level awards that do not parse", "RetrieveLevelAward", std::string("\x0a\x02\x08", 3), nullptr, {},
         {}, {}},
        {"execution error", "ExecutionError", noBody, nullptr, {"#583"}, {}, {}},
        {"network error", "netError", noBody, [] { indicator()->showLoading(true, true); }, {}, {"#426"}, {kQuit},
         [](enginetest::LogCapture&) { EXPECT_EQ(indicator()->getParent(), nullptr); }},
        {"kicked off with a text", "KickedOff", withMessage<Q7::Protocol::KickedOff>("已被踢下线"), nullptr, {},
         {"已被踢下线"}, {kQuit}},
        {"kicked off with an empty text", "KickedOff", withMessage<Q7::Protocol::KickedOff>(""), nullptr, {}, {},
         {kQuit}},
        {"kicked off without a text", "KickedOff", noBody, nullptr, {}, {}, {kQuit}},
        {"system message", "SystemMessage", withMessage<Q7::Protocol::SystemMessage>("服务器维护"), nullptr, {},
         {"服务器维护"}, {}},
        {"system message with an empty text", "SystemMessage", withMessage<Q7::Protocol::SystemMessage>(""), nullptr,
         {}, {""}, {}},
        {"system message without a text", "SystemMessage", noBody, nullptr, {}, {}, {}},
        {"version too low", "VersionTooLow", withMessage<Q7::Protocol::VersionTooLow>("请更新"), nullptr, {},
         {"请更新"}, {}},
        {"version too low without a text", "VersionTooLow", noBody, nullptr, {}, {}, {}},
        {"connected", "connected", noBody, [] { GameManager::getInstance()->connect("acc", "pw"); }, {}, {}, {},
         [](enginetest::LogCapture& log) {
             // The loop does not reset this flag. The check means something only because SetUp
             // cleared it and no earlier row dispatches "connected".
             EXPECT_TRUE(GameInfo::getInstance()->isLoginSent());
             EXPECT_TRUE(log.contains("登录服务器"));
         }},
        {"connection lost", "reconnect", noBody, nullptr, {}, {}, {},
         [](enginetest::LogCapture& log) {
             EXPECT_TRUE(log.contains("自动重连服务器"));
             // The row has no "before" and the previous row ended by closing its socket, so this
             // one was made by the handler.
             EXPECT_NE(GameManager::getInstance()->getSocket(), nullptr);
             EXPECT_NE(indicator()->getParent(), nullptr);
             EXPECT_TRUE(indicator()->m_bConnecting);
         }},
        {"connect failed", "connectError", noBody, [] { GameManager::getInstance()->connect("acc", "pw"); }, {}, {},
         {},
         [](enginetest::LogCapture&) {
             // The socket made in "before" is gone. No box is expected, since the box with text
             // 426 belongs to "netError".
             EXPECT_EQ(GameManager::getInstance()->getSocket(), nullptr);
             // The indicator waits for its own time-out or the 30-s check.
             EXPECT_NE(indicator()->getParent(), nullptr);
         }},
        {"discarded reply", "removeLoading", noBody, [] { indicator()->showLoading(false, false); }, {}, {}, {},
         [](enginetest::LogCapture&) { EXPECT_EQ(indicator()->getParent(), nullptr); }},
    };
}

TEST_F(UserControllerTest, EachNoticeLeadsToItsToastsBoxesPostsAndCalls) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.label);
        GameInfo* info = GameInfo::getInstance();
        // Without this reset the flag set by award 2 would still be there in the award 3 row,
        // which expects "000".
        info->setLevelUpAward0(false);
        info->setLevelUpAward1(false);
        info->setLevelUpAward2(false);
        info->setAnotherOnlineFatal(true);
        // Comes before the row's own setup, which may show the indicator again; the "reconnect"
        // row, for one, leaves it showing.
        indicator()->hideLoading();
        if (row.before) row.before();
        boxes.clear();
        posts.clear();
        // Starts after the setup, so the checks for missing lines cover the dispatch alone.
        enginetest::LogCapture log;
        // The results are read straight afterwards with no frame run in between, so the handlers
        // must finish their work within this call.
        gametest::dispatchBytes(row.name, row.body);
        EXPECT_EQ(boxes.toasts(), resolvedAll(row.toasts));
        EXPECT_EQ(boxes.boxTexts(), resolvedAll(row.boxes));
        EXPECT_EQ(posts.posts(), row.posts);
        // Holds for each box of each row: a plain notice with mode 0 and no target, dimmed,
        // without the close option.
        for (const auto& box : boxes.boxes()) {
            EXPECT_EQ(box.mode, 0);
            EXPECT_EQ(box.target, nullptr);
            EXPECT_TRUE(box.dim);
            EXPECT_FALSE(box.close);
        }
        // Must come before the socket is closed, because some rows check the socket and the
        // indicator.
        if (row.after) row.after(log);
        GameManager::getInstance()->closeSocket();
    }
}

TEST_F(UserControllerTest, ConnectedSendsTheLoginAsItsFirstCommand) {
    gametest::CommandRecorder commands;
    GameInfo::getInstance()->setLoginTime("20261207090503");
    // Gives the manager the account and password for the login; the connect itself never
    // completes, so "connected" is dispatched by hand.
    GameManager::getInstance()->connect("acc", "pw");
    gametest::dispatchEvent("connected");
    // Stops the test here if there is no command, as the next check reads the first one.
    ASSERT_EQ(commands.commands().size(), 1u);
    // Raw: no sequence field in front.
    EXPECT_EQ(commands.commands()[0].rfind(
                  gametest::raw("{\"Command\":\"PlatformLogin\",\"Account\":\"acc\",\"Password\":\"pw\","), 0),
              0u);
}

// The flag starts set (the first notice of a run ends it), and only the indicator's own
// reconnect clears it: the first notice after that is absorbed once.
TEST_F(UserControllerTest, AnotherLoginIsFatalAtTheStartAndAbsorbedOnceAfterTheIndicatorsReconnect) {
    gametest::dispatchBytes("AnotherOnline", "");
    EXPECT_EQ(boxes.boxTexts(), std::vector<std::string>{text(519)});
    EXPECT_EQ(posts.posts(), std::vector<Post>{kQuit});

    gametest::OverlayHookRecorder hooks;
    // Each wait of 4.2 s outlasts the indicator's time-out. The first is only counted; the second
    // in a row triggers the reconnect.
    for (int wait = 0; wait < 2; ++wait) {
        indicator()->showLoading(true, false);
        running.run(4.2);
    }
    // Exactly one: a reconnect already after the first wait would make it two or more.
    ASSERT_EQ(hooks.reconnects(), 1);
    EXPECT_FALSE(GameInfo::getInstance()->isAnotherOnlineFatal());

    // Drops the first notice's box and anything the waits showed, so the empty lists below speak
    // for the second notice alone.
    boxes.clear();
    posts.clear();
    gametest::dispatchBytes("AnotherOnline", "");
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(posts.posts().empty());
    // Absorbing the notice sets the flag again, which is why the third notice is fatal like the
    // first.
    EXPECT_TRUE(GameInfo::getInstance()->isAnotherOnlineFatal());

    gametest::dispatchBytes("AnotherOnline", "");
    EXPECT_EQ(boxes.boxTexts(), std::vector<std::string>{text(519)});
    EXPECT_EQ(posts.posts(), std::vector<Post>{kQuit});
}

}  // namespace
