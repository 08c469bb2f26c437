// The platform bridge's operations, the text-input alerts and the rating prompt through a
// recording dialog backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/AlertText.h"
#include "Classes/PlatformBridge.h"
#include "Classes/PlatformDialogs.h"
#include "Classes/RatingPrompt.h"
#include "Classes/UIAlertViewManage.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"

namespace {

using namespace engine;

using gametest::RecordingDialogs;

// Drives PlatformBridge from the outside and checks what comes out: notifications caught by a
// PostRecorder, alerts kept by RecordingDialogs and lines kept by a LogCapture. An alert test
// opens the alert through the bridge, presses a button by alert index and button number, then
// reads the posts or the log. Request numbers and the character limit outlive a single alert, so
// the order in which alerts are opened matters. The AlertText and allowsEdit tests check their
// rules directly, with no button pressed.
class BridgesTest : public testing::Test {
protected:
    void SetUp() override {
        enginetest::ensurePool();
        gametest::resetSharedState();
    }
    // Tests keep raw pointers from the create calls and never release them; draining the pool
    // here, after the test body, is what ends those objects.
    void TearDown() override { enginetest::drainPool(); }
};

TEST_F(BridgesTest, TheBridgeOperations) {
    // The recorder is given the names it listens for. A recorded post is the name, the kind of
    // object sent and its text, so "none" with an empty text is a post without an object.
    gametest::PostRecorder posts({"UI_SHOW_EXITVIEW", "UI_LOGIN_DO_LOGIN", "UI_LOGIN_SHOW_LOGIN"});
    PlatformBridge::showExitView();
    PlatformBridge::doLogin();
    PlatformBridge::showLogin();
    EXPECT_EQ(posts.posts(), (std::vector<gametest::PostRecorder::Post>{{"UI_SHOW_EXITVIEW", "none", ""},
                                                                        {"UI_LOGIN_DO_LOGIN", "none", ""},
                                                                        {"UI_LOGIN_SHOW_LOGIN", "none", ""}}));
    // False, then true: both answers are seen, so a leftover login state cannot make the check
    // pass.
    GameInfo::getInstance()->setAccountLoggedIn(false);
    EXPECT_FALSE(PlatformBridge::isLoggedIn());
    GameInfo::getInstance()->setAccountLoggedIn(true);
    EXPECT_TRUE(PlatformBridge::isLoggedIn());
    GameInfo::getInstance()->setAccountLoggedIn(false);
    CCUserDefault::sharedUserDefault()->setStringForKey("username", "");
    EXPECT_EQ(PlatformBridge::getSavedUsername(), "");
    CCUserDefault::sharedUserDefault()->setStringForKey("username", "甲乙");
    EXPECT_EQ(PlatformBridge::getSavedUsername(), "甲乙");
    // The password the bridge answers is the login token held by GameInfo. It is emptied again at
    // once because GameInfo is shared by the whole process.
    GameInfo::getInstance()->setLoginToken("tok");
    EXPECT_EQ(PlatformBridge::getPassword(), "tok");
    GameInfo::getInstance()->setLoginToken("");

    enginetest::LogCapture log;
    // Zero, a positive and a negative count are all accepted without a log line.
    for (int count : {0, 20, -1}) PlatformBridge::onRootLayerExit(count);
    EXPECT_TRUE(enginetest::messageLines(log).empty());
}

// A top-up goes to the installed handler alone, with the goods it was given; without a
// handler it is one log line and nothing else.
TEST_F(BridgesTest, ATopUpReachesOnlyTheInstalledHandler) {
    // Installing null removes the handler and answers the one that was there. It is kept so that
    // the end of the test can put it back.
    auto previous = PlatformBridge::setTopUpHandler(nullptr);
    EXPECT_FALSE(PlatformBridge::hasTopUpHandler());
    RechargeData goods;
    goods.id = "gold60";
    {
        enginetest::LogCapture log;
        gametest::PostRecorder posts({"UITopUp", "UIUpdateRechargeData"});
        PlatformBridge::requestTopUp(&goods);
        EXPECT_EQ(enginetest::messageLines(log), std::vector<std::string>{"Engine: top-up: no handler installed"});
        EXPECT_TRUE(posts.posts().empty());
    }
    // The handler below captures this vector by reference, so it must be uninstalled before the
    // test returns.
    std::vector<RechargeData*> handed;
    PlatformBridge::setTopUpHandler([&](RechargeData* record) { handed.push_back(record); });
    EXPECT_TRUE(PlatformBridge::hasTopUpHandler());
    PlatformBridge::requestTopUp(&goods);
    // The pointer is handed on as it is, null included, so a handler has to expect null.
    PlatformBridge::requestTopUp(nullptr);
    EXPECT_EQ(handed, (std::vector<RechargeData*>{&goods, nullptr}));
    // Installing answers the handler it replaces.
    auto mine = PlatformBridge::setTopUpHandler(previous);
    ASSERT_TRUE(static_cast<bool>(mine));
    // The replaced handler is still a working function in the test's hands: calling it directly
    // adds a third entry to the two that came through the bridge.
    mine(&goods);
    EXPECT_EQ(handed.size(), 3u);
}

TEST_F(BridgesTest, TheThreeInputAlertsTheirTextsAndLimits) {
    RecordingDialogs dialogs;
    PlatformBridge::showNameInputAlert("旧名");
    PlatformBridge::showQuantityInputAlert("12");
    PlatformBridge::showChatInputAlert(7);
    PlatformBridge::showChatInputAlert(-3);
    // An ASSERT, because the loop below indexes four alerts and must not run on fewer.
    ASSERT_EQ(dialogs.alerts.size(), 4u);
    // Rows stand in the order the alerts were opened. The chat row appears twice because the
    // arguments 7 and -3 change neither the texts nor the limit of 76.
    const struct {
        const char* title;
        const char* message;
        const char* button1;
        const char* initial;
        int limit;
    } expected[] = {{"角色名字", "请输入新的名字，最多六个汉字", "确定", "旧名", 255},
                    {"购买数量", "请输入要购买的数量", "确定", "12", 255},
                    {"世界聊天", "请输入要发送的聊天内容", "发送", "", 76},
                    {"世界聊天", "请输入要发送的聊天内容", "发送", "", 76}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(dialogs.alerts[i].input);
        EXPECT_EQ(dialogs.alerts[i].title, expected[i].title);
        EXPECT_EQ(dialogs.alerts[i].message, expected[i].message);
        EXPECT_EQ(dialogs.alerts[i].button0, "取消");
        EXPECT_EQ(dialogs.alerts[i].button1, expected[i].button1);
        EXPECT_EQ(dialogs.alerts[i].initial, expected[i].initial);
        EXPECT_EQ(dialogs.alerts[i].limit, expected[i].limit);
    }
}

TEST_F(BridgesTest, ButtonOnePostsTheTextButtonZeroNothing) {
    RecordingDialogs dialogs;
    gametest::PostRecorder posts({"Data_FromUIAlertView"});
    PlatformBridge::showNameInputAlert("");
    // Started after the alert is open, so the counts below cover the button presses alone.
    enginetest::LogCapture log;
    // Button 0 drops the text even when the dialog supplies one.
    dialogs.press(0, 0, "ignored");
    EXPECT_TRUE(posts.posts().empty());
    dialogs.press(0, 1, "");
    // The same alert is pressed again. An empty text still posts, and "%s%n" must arrive
    // unchanged, which it would not if the text were used as a format string.
    dialogs.press(0, 1, "%s%n 你好");
    EXPECT_EQ(posts.posts(), (std::vector<gametest::PostRecorder::Post>{{"Data_FromUIAlertView", "CCString", ""},
                                                                        {"Data_FromUIAlertView", "CCString", "%s%n 你好"}}));
    EXPECT_EQ(log.count("clickButtonAtIndex:0"), 1u);
    EXPECT_EQ(log.count("clickButtonAtIndex:1"), 2u);
}

// Receives "Data_FromUIAlertView" as a landed screen does: any CCString.
class PlainTextObserver : public CCObject {
public:
    void onText(CCObject* object) {
        // The cast also accepts an AlertText, which is how a receiver that knows nothing of
        // request ids still gets its text. Another object, or null, leaves a marker that fails the
        // comparison instead of crashing.
        auto* text = dynamic_cast<CCString*>(object);
        texts.push_back(text != nullptr ? text->getCString() : "(not a text)");
    }
    std::vector<std::string> texts;
};

TEST_F(BridgesTest, EachAlertIsARequestWhoseTextCarriesItsId) {
    Singleton<UIAlertViewManage>::release();  // requests count from 1 in a new run
    RecordingDialogs dialogs;
    gametest::PostRecorder posts({"Data_FromUIAlertView"});
    auto* plain = new PlainTextObserver();
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        plain, callfuncO_selector(PlainTextObserver::onText), "Data_FromUIAlertView", nullptr);
    EXPECT_EQ(PlatformBridge::showNameInputAlert("旧名"), 1);
    EXPECT_EQ(PlatformBridge::showQuantityInputAlert("3"), 2);
    ASSERT_EQ(dialogs.alerts.size(), 2u);
    // Answered in the other order; a cancelled alert posts nothing.
    dialogs.press(1, 1, "12");
    dialogs.press(0, 0, "ignored");
    // Alert 0 was cancelled just before; the recording backend lets it be answered again, and only
    // this press adds a post.
    dialogs.press(0, 1, "新名");
    ASSERT_EQ(posts.entries().size(), 2u);
    // Posts come in the order of answering, while the id belongs to the alert: index 1 was opened
    // as request 2 and is answered first, so the ids read 2, then 1.
    const struct {
        int id;
        const char* text;
    } expected[] = {{2, "12"}, {1, "新名"}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto* text = dynamic_cast<AlertText*>(posts.entries()[i].object);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getRequestId(), expected[i].id);
        EXPECT_STREQ(text->getCString(), expected[i].text);
    }
    EXPECT_EQ(plain->texts, (std::vector<std::string>{"12", "新名"}));
    // Unregister before the release, so that the center is not left with an observer that has been
    // deleted.
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(plain);
    plain->release();
    // The chat alert draws from the same counter as the other two, and answered requests do not
    // give their numbers back: after 1 and 2 comes 3.
    EXPECT_EQ(PlatformBridge::showChatInputAlert(0), 3);
}

TEST_F(BridgesTest, AScreenTakesOnlyItsOwnRequestsTextOnce) {
    AlertText* mine = AlertText::create(4, "7");
    AlertText* other = AlertText::create(5, "8");
    CCString* plain = CCString::create("9");
    // The request a screen is waiting for; 0 means that it waits for none.
    int pending = 4;
    // Four refusals: another request's id (5 against 4), a plain string without an id, no object,
    // and no pending request to compare with. None of them may touch the pending id.
    EXPECT_EQ(AlertText::take(other, &pending), nullptr);
    EXPECT_EQ(AlertText::take(plain, &pending), nullptr);
    EXPECT_EQ(AlertText::take(nullptr, &pending), nullptr);
    EXPECT_EQ(AlertText::take(mine, nullptr), nullptr);
    EXPECT_EQ(pending, 4);
    EXPECT_EQ(AlertText::take(mine, &pending), mine);
    // A successful take sets the pending id to 0, and that is why the same text is refused the
    // second time.
    EXPECT_EQ(pending, 0);
    EXPECT_EQ(AlertText::take(mine, &pending), nullptr) << "once";
    // Here the ids are equal, 0 and 0, yet the text is refused: matching alone is not enough when
    // nothing is pending.
    AlertText* none = AlertText::create(0, "");
    EXPECT_EQ(AlertText::take(none, &pending), nullptr) << "no request pending";
}

TEST_F(BridgesTest, TheLimitCountsUtf16UnitsAndTheLastOpenedAlertRules) {
    RecordingDialogs dialogs;
    PlatformBridge::showChatInputAlert(0);
    ASSERT_EQ(UIAlertViewManage::characterLimit(), 76);
    const std::string full(76, 'a');
    const std::string almost(75, 'a');
    // The arguments are the current text, the start and length of the range to replace, and the
    // replacement. 75 units with one added at the end make 76, exactly the limit.
    EXPECT_TRUE(UIAlertViewManage::allowsEdit(almost, almost.size(), 0, "b"));
    EXPECT_FALSE(UIAlertViewManage::allowsEdit(full, full.size(), 0, "b")) << "the 77th unit";
    EXPECT_FALSE(UIAlertViewManage::allowsEdit("", 0, 0, std::string(77, 'p'))) << "a paste over the limit, whole";
    // The replaced range is taken off before the new text is counted: 76 - 2 + 2 = 76.
    EXPECT_TRUE(UIAlertViewManage::allowsEdit(full, 0, 2, "cd")) << "a replacement of the same length";
    const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600: two UTF-16 units
    // Four UTF-8 bytes count as 2, and so do the six bytes of the two characters below: the
    // measure is neither bytes nor code points.
    EXPECT_EQ(UIAlertViewManage::textLength(emoji), 2);
    EXPECT_EQ(UIAlertViewManage::textLength("你好"), 2);
    // 74 + 2 = 76 fits; the next line has 75 + 2 = 77 and does not, although only one character is
    // added.
    EXPECT_TRUE(UIAlertViewManage::allowsEdit(std::string(74, 'a'), 74, 0, emoji));
    EXPECT_FALSE(UIAlertViewManage::allowsEdit(almost, almost.size(), 0, emoji));
    EXPECT_FALSE(UIAlertViewManage::allowsEdit("ab", 3, 0, "c")) << "a range outside the text";
    // 0xC3 opens a two-byte UTF-8 sequence and nothing follows it.
    EXPECT_FALSE(UIAlertViewManage::allowsEdit("ab", 1, 0, "\xC3")) << "no valid UTF-8";

    PlatformBridge::showNameInputAlert("x");
    EXPECT_EQ(UIAlertViewManage::characterLimit(), 255);
    // The limit is shared, not kept for each alert: the 77th unit refused above passes now that
    // 255 is in force.
    EXPECT_TRUE(UIAlertViewManage::allowsEdit(full, full.size(), 0, "b")) << "the name alert, opened last, rules";
}

TEST_F(BridgesTest, TheRatingPromptOpensNothingAndOnlyItsSecondButtonLogs) {
    RecordingDialogs dialogs;
    PlatformBridge::rateApp();
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_FALSE(dialogs.alerts[0].input);
    EXPECT_EQ(dialogs.alerts[0].title, "去给Kelvoran打分吧！");
    EXPECT_EQ(dialogs.alerts[0].message, "请给我们五星好评，我们会把游戏做的更好玩！");
    EXPECT_EQ(dialogs.alerts[0].button0, "下次再评");
    EXPECT_EQ(dialogs.alerts[0].button1, "前往好评");
    enginetest::LogCapture log;
    // Button 0 leaves the log empty, so the single line expected next comes from button 1 alone.
    dialogs.press(0, 0);
    EXPECT_TRUE(enginetest::messageLines(log).empty());
    dialogs.press(0, 1);
    EXPECT_EQ(enginetest::messageLines(log),
              std::vector<std::string>{"Engine: rating: store page for id 0 is not opened on this platform"});
}

}  // namespace
