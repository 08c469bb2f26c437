// The offline link as a demo uses it, without the screens' fixtures: no test network
// configuration, no connection made by the test.  The program's own configuration is stood for
// by one whose thread starter counts its calls, so a thread the link let start would show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/framework/net/NetConfig.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/kit/Command.h"
#include "tests/Classes/screenkit/harness/HarnessClasses.h"
#include "tests/support/game/ControllerFixture.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tools/screen-replies/OfflineLink.h"
#include "tools/screen-replies/ReplyScript.h"

namespace {

using screenreplies::OfflineLink;
using screenreplies::ReplyScript;

// Sends commands through the GameManager with and without a living OfflineLink and reads back what
// the link did to the socket, the login mark, the wait indicator and the network configuration.
// SetUp puts the counting configuration in force, and a test then makes its link, scripts its
// replies and runs frames, since replies come on a frame and not inside the send. Several tests
// put the link in an inner scope so that its destructor runs before the last checks. GameManager,
// GameInfo and UILoading are singletons, so what a test leaves in them would reach the next one
// unless it is reset.
class OfflineLinkTest : public gametest::ModelControllerFixture {
protected:
    void SetUp() override {
        ModelControllerFixture::SetUp();
        NetConfig program;
        // The lambda captures this, so the configuration must not stay in force after the fixture
        // object is gone; TearDown replaces it with a default one.
        program.threadStarter = [this](std::function<void()>, std::thread*) {
            ++threadStarts;
            return true;  // and runs nothing
        };
        setNetConfig(program);
        GameInfo::getInstance()->setLoginSent(false);
    }
    void TearDown() override {
        // A test may end with a socket of its own, as the last one does. A link that finds a
        // socket stays inactive, so a leftover would spoil the next test.
        GameManager::getInstance()->closeSocket();
        setNetConfig(NetConfig());
        GameInfo::getInstance()->setLoginSent(false);
        ModelControllerFixture::TearDown();
    }

    void step() { running.step(1.0 / 30); }
    // Up means attached to a parent node; the visible flag is not looked at.
    static bool indicatorUp() { return Singleton<UILoading>::getInstance()->getParent() != nullptr; }
    // The configuration in force is the program's: its starter counts.
    bool programConfigInForce() {
        // The probe itself adds one to threadStarts, so a test must check its own count before
        // calling this.
        const int before = threadStarts;
        netConfig().threadStarter([] {}, nullptr);
        return threadStarts == before + 1;
    }

    int threadStarts = 0;
};

TEST_F(OfflineLinkTest, WithoutALinkADemosCommandReachesNoScript) {
    ReplyScript replies;
    replies.on("TakeMonthCard", [](const std::string&) { return screenreplies::reply("MonthVipStatus", screensharness::monthCard(12)); });
    // Both values of the second argument are tried, so neither way of sending may reach the
    // script.
    GameManager::getInstance()->sendCommand("TakeMonthCard", false);
    GameManager::getInstance()->sendCommand("TakeMonthCard", true);
    step();
    EXPECT_EQ(replies.dispatched(), 0u);
    EXPECT_TRUE(replies.unanswered().empty()) << "the game manager handed nothing on";
}

TEST_F(OfflineLinkTest, ACommandIsAnsweredAtTheNextFrameAndItsIndicatorGoesWithTheAwaitedReply) {
    OfflineLink link;
    ASSERT_TRUE(link.active());
    EXPECT_NE(GameManager::getInstance()->getSocket(), nullptr);
    EXPECT_FALSE(GameManager::getInstance()->isConnected()) << "it never connects";
    EXPECT_TRUE(GameInfo::getInstance()->isLoginSent());
    EXPECT_FALSE(indicatorUp()) << "the connect's indicator goes, as after the login reply";

    ReplyScript replies;
    replies.on("TakeMonthCard", [](const std::string&) { return screenreplies::reply("MonthVipStatus", screensharness::monthCard(12)); });
    // The recorder has to exist before the frame that dispatches the reply, or the post would be
    // missed.
    modeltest::NotificationRecorder posts({"UIMonthVipStatus"});
    ASSERT_TRUE(screenkit::Command("TakeMonthCard").num(1).send()) << "sequenced, as a screen sends";
    EXPECT_TRUE(indicatorUp()) << "the command waits for its reply";
    // The reply is queued by the send and moves from pending to dispatched in the next step.
    EXPECT_EQ(replies.pending(), 1u);
    EXPECT_TRUE(posts.entries().empty()) << "never answered inside the send";

    step();
    EXPECT_EQ(replies.dispatched(), 1u);
    EXPECT_EQ(posts.entries().size(), 1u) << "the real controller applied the reply and posted";
    // The 12 given to monthCard travels through the reply into the person's data, where it is held
    // as text.
    EXPECT_EQ(person()->yuekaData->remainingdays, "12");
    EXPECT_FALSE(indicatorUp()) << "an awaited reply takes the indicator down";
    EXPECT_EQ(threadStarts, 0) << "no thread started";
}

TEST_F(OfflineLinkTest, AnUnawaitedReplyLeavesTheIndicatorUpAsTheServersWouldUntilTheLinkEnds) {
    {
        OfflineLink link;
        ReplyScript replies;
        // The key is the command's first word: "KitQuery 1" is sent below and still finds this
        // handler.
        replies.on("KitQuery", [](const std::string&) { return screenreplies::replyBytes("KitUnawaitedReply", ""); });
        GameManager::getInstance()->sendCommand("KitQuery 1", false);
        step();
        EXPECT_EQ(replies.dispatched(), 1u);
        EXPECT_TRUE(indicatorUp()) << "only the dispatcher's awaited replies take it down";
    }
    EXPECT_FALSE(indicatorUp()) << "the link's waits end with it";
}

TEST_F(OfflineLinkTest, WhenItEndsEverythingItChangedIsBackEvenAfterTheTimeOutsReconnected) {
    {
        OfflineLink link;
        // Two unanswered commands: the first time-out toasts, the second takes the connection
        // for lost and reconnects, which stays offline while the link lives.
        GameManager::getInstance()->sendCommand("Nobody 1", false);
        // 4.5 s in steps of a thirtieth is about 135 frames, enough for one time-out to fall due.
        running.run(4.5, 1.0 / 30);
        EXPECT_EQ(Singleton<UILoading>::getInstance()->m_nTimeoutCount, 1);
        GameManager::getInstance()->sendCommand("Nobody 2", false);
        running.run(4.5, 1.0 / 30);
        // The link had set the mark to true when it was made, so false here shows that something
        // cleared it since.
        EXPECT_FALSE(GameInfo::getInstance()->isLoginSent()) << "the reconnect path ran";
        EXPECT_NE(GameManager::getInstance()->getSocket(), nullptr);
        EXPECT_EQ(threadStarts, 0) << "the reconnect started no thread either";
    }
    EXPECT_EQ(GameManager::getInstance()->getSocket(), nullptr);
    EXPECT_FALSE(GameInfo::getInstance()->isLoginSent());
    EXPECT_FALSE(indicatorUp());
    EXPECT_EQ(Singleton<UILoading>::getInstance()->m_nTimeoutCount, 0);
    // Checked before programConfigInForce, whose probe raises the count to 1.
    EXPECT_EQ(threadStarts, 0);
    EXPECT_TRUE(programConfigInForce());
}

TEST_F(OfflineLinkTest, TheConnectsCheckDoesNotOutliveTheLink) {
    { OfflineLink link; }
    // A later wait without a time-out of its own stays up past the connect's 30-s check.
    Singleton<UILoading>::getInstance()->showLoading(false, false);
    // 32 s in half-second steps is 64 frames, which passes the 30-s mark.
    running.run(32, 0.5);
    EXPECT_TRUE(indicatorUp());
    // This wait belongs to no link, so the test takes it down itself.
    Singleton<UILoading>::getInstance()->hideLoading();
}

TEST_F(OfflineLinkTest, TheLoginMarkAndTimeOutCountFoundArePutBack) {
    // True and 1 differ from the resting values false and 0, so a link that merely reset both
    // would fail.
    GameInfo::getInstance()->setLoginSent(true);
    Singleton<UILoading>::getInstance()->m_nTimeoutCount = 1;
    {
        OfflineLink link;
        // Both are changed while the link lives, so the checks after it see a real restore and not
        // values left untouched.
        GameInfo::getInstance()->setLoginSent(false);
        Singleton<UILoading>::getInstance()->m_nTimeoutCount = 0;
    }
    EXPECT_TRUE(GameInfo::getInstance()->isLoginSent());
    EXPECT_EQ(Singleton<UILoading>::getInstance()->m_nTimeoutCount, 1);
    // TearDown here resets the login mark but not this count.
    Singleton<UILoading>::getInstance()->m_nTimeoutCount = 0;
}

TEST_F(OfflineLinkTest, ALinkMadeOverAConnectionLeavesItAlone) {
    // The counting starter runs nothing, so this leaves a socket in place with no thread behind
    // it.
    GameManager::getInstance()->connect("someone", "secret");
    const auto* socket = GameManager::getInstance()->getSocket();
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(threadStarts, 1) << "the program's connect thread was asked for";
    {
        OfflineLink link;
        // An inactive link changes nothing, neither on being made nor on ending: same socket,
        // login mark still false.
        EXPECT_FALSE(link.active());
        EXPECT_EQ(GameManager::getInstance()->getSocket(), socket);
        EXPECT_FALSE(GameInfo::getInstance()->isLoginSent());
    }
    EXPECT_EQ(GameManager::getInstance()->getSocket(), socket);
    EXPECT_TRUE(programConfigInForce());
}

}  // namespace
