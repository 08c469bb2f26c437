// The task dialogue without a GL context: its binding, the two pages, what the second touch
// does by task type (the first half of the task road: battle command, the mini-game in the
// host, nothing), the god-stamina check, and a current task without a row.
#include <gtest/gtest.h>

#include <string>

#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/shenmiao/TempleRun_wish.h"
#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "Classes/ui/panel/shenmiao/action/TempleRun_fruitNinja.h"
#include "Classes/ui/panel/shenmiao/action/TempleRun_shakewave.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/linux/AccelerometerLinux.h"
#include "engine/sprites/CCSprite.h"
#include "tests/Classes/ui/temple/TempleTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

// Opens the temple's task dialogue as a tip, taps it through its two pages and checks what comes
// out: a command, a notification, or a mini-game hung on the tip layer. A case first sets the
// current task and, where it matters, the god stamina, then opens the dialogue. The first tap
// turns the page; the second acts on the task and closes the dialogue. Because the dialogue is
// gone by then, the helpers look results up afresh, by tag for the dialogue and by type for the
// games.
class TempleWish : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // tested here before going on with a half-built screen.
        if (HasFatalFailure()) return;
        TempleRun_action::unloadEffects();
        // Five is enough for the task to be carried out, so cases about other things get past the
        // stamina check; the stamina case overrides it.
        templetest::setGodStamina("5");
    }
    void TearDown() override {
        TempleRun_action::unloadEffects();
        ScreenFixture::TearDown();
    }
    // The dialogue as the temple screen opens it.
    static TempleRun_wish* openWish() {
        return screenkit::openPopup<TempleRun_wish>("TempleRun_wish", TempleRun_wishLoader::loader(), nullptr,
                                                    templetag::kWish);
    }
    static TempleRun_wish* shownWish() {
        // Gives null once no tip has this tag, which is how the cases see that the dialogue closed
        // without touching a pointer that may be dead.
        return dynamic_cast<TempleRun_wish*>(TipManager::getInstance()->getTipByTag(templetag::kWish));
    }
    // The host's plain children of class T (the mini-games).
    template <class T>
    static T* gameInHost() {
        engine::CCArray* children = TipManager::getInstance()->getTipLayer()->getChildren();
        // A node has no child array until its first child is added, hence the null test before the
        // count.
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            // The search goes by type because a game is added without a tag, and it stops at the
            // first match.
            if (T* game = dynamic_cast<T*>(static_cast<engine::CCObject*>(children->objectAtIndex(i)))) return game;
        }
        return nullptr;
    }
};

TEST_F(TempleWish, BindsItsSceneFile) { screenstest::expectBindsContract<TempleRun_wishLoader>("TempleRun_wish"); }

TEST_F(TempleWish, TheFirstTouchAnywhereTurnsThePageAndSendsNothing) {
    templetest::currentTask("0");
    TempleRun_wish* wish = openWish();
    ASSERT_NE(wish, nullptr);
    EXPECT_EQ(wish->getTag(), templetag::kWish);
    // Page 0: the figure, its name and request.
    EXPECT_TRUE(wish->getLeftSprite()->isVisible());
    EXPECT_TRUE(wish->getLeftName()->isVisible());
    EXPECT_FALSE(wish->getRightSprite()->isVisible());
    EXPECT_FALSE(wish->getRightName()->isVisible());
    EXPECT_EQ(std::string(wish->getLeftName()->getString()), "张家老汉：");
    EXPECT_EQ(std::string(wish->getDes()->getString()), "久旱不雨，求神明降下甘霖");
    // The player's name is already filled in on page 0, although its label stays hidden until the
    // reply.
    EXPECT_EQ(std::string(wish->getRightName()->getString()),
              PersonManager::getInstance()->getPerson()->name + "：");
    // A touch far from the box turns the page.
    controlstest::TouchDriver finger;
    finger.began(5, 950);
    finger.ended(5, 950);
    EXPECT_TRUE(wish->isReplyShown());
    EXPECT_FALSE(wish->getLeftSprite()->isVisible());
    EXPECT_TRUE(wish->getRightSprite()->isVisible());
    EXPECT_TRUE(wish->getRightName()->isVisible());
    EXPECT_EQ(std::string(wish->getDes()->getString()), "本座这就为你们降雨");
    EXPECT_EQ(wish->getRightSprite()->getAnchorPoint().y, 0.0f);
    commands().expectNothingSent();
    // Turning the page keeps the same dialogue object open; closing belongs to the second touch.
    EXPECT_EQ(shownWish(), wish);
}

TEST_F(TempleWish, TheSecondTouchCarriesTheTaskOutByItsType) {
    struct Row {
        const char* type;
        std::vector<std::string> sent;
        bool shake;
        bool slash;
    };
    // Type "0" sends the battle command, "1" opens the shaking game, "2" the slashing game; the
    // remaining rows send and open nothing. In every row the dialogue closes.
    const Row rows[] = {
        {"0", {"CompleteBattleTempleTask 17"}, false, false},
        {"1", {}, true, false},
        {"2", {}, false, true},
        {"3", {}, false, false},
        {"7", {}, false, false},  // outside "0"-"3": as "3"
        {"", {}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        templetest::currentTask(row.type);
        TempleRun_wish* wish = openWish();
        ASSERT_NE(wish, nullptr);
        // The first tap shows the reply, the second carries the task out. No frame is stepped
        // before the checks, so they look at what the touch itself did.
        screenstest::tapNode(wish);
        screenstest::tapNode(wish);
        EXPECT_EQ(shownWish(), nullptr);
        // An empty list here means that no command went out.
        commands().expectSent(row.sent);
        auto* shake = gameInHost<TempleRun_shakewave>();
        auto* slash = gameInHost<TempleRun_fruitNinja>();
        EXPECT_EQ(shake != nullptr, row.shake);
        EXPECT_EQ(slash != nullptr, row.slash);
        // The casts give both pointers one element type for the list. A null pointer stays null
        // through the cast and is skipped below.
        for (TempleRun_action* game : {static_cast<TempleRun_action*>(shake), static_cast<TempleRun_action*>(slash)}) {
            if (game == nullptr) continue;
            EXPECT_EQ(game->getPosition().x, templetag::kGameX);
            EXPECT_EQ(game->getPosition().y, templetag::kGameY);
            // -1 is the engine's value for a node without a tag.
            EXPECT_EQ(game->getTag(), -1);
            EXPECT_EQ(game->getZOrder(), 0);
            // Nobody plays the game to its end here, so it is taken out by hand. Left in place,
            // the shaking game of row "1" would be found again in row "2", which expects none.
            game->removeFromParentAndCleanup(true);
        }
        screenstest::hideWaitIndicator();  // the battle command's, as its reply would
        step();
    }
}

TEST_F(TempleWish, AShakeTaskEndsWithOneCompletionAfterTheDialogueHasGone) {
    templetest::currentTask("1");
    TempleRun_wish* wish = openWish();
    ASSERT_NE(wish, nullptr);
    screenstest::tapNode(wish);
    screenstest::tapNode(wish);
    ASSERT_NE(gameInHost<TempleRun_shakewave>(), nullptr);
    engine::AccelerometerDispatcher* accelerometer = engine::AccelerometerDispatcher::sharedAccelerometerDispather();
    // Two strong samples with five frames between them finish the shaking; 3 on the x axis counts
    // as strong.
    accelerometer->didAccelerate(3, 0, 0, 0);
    step(5);
    accelerometer->didAccelerate(3, 0, 0, 0);
    // Waits for the closing effect, at most 120 frames, and stops at the first command so that a
    // hang becomes a failed check.
    for (int i = 0; i < 120 && commands().commands().empty(); ++i) step();
    commands().expectSent({"CompleteNormalTempleTask 17"});
    EXPECT_EQ(gameInHost<TempleRun_shakewave>(), nullptr);
    // Sixty more frames would bring out a second completion if the ending ran twice.
    step(60);
    commands().expectNothingSent();
}

TEST_F(TempleWish, WithoutGodStaminaTheDialogueAsksToBuyItInstead) {
    // Zero, an empty text, a text that is no number and a negative number are all treated as
    // having no stamina.
    for (const char* stamina : {"0", "", "abc", "-3"}) {
        SCOPED_TRACE(stamina);
        templetest::currentTask("0");
        templetest::setGodStamina(stamina);
        // Made inside the loop, so the count of one post below belongs to this value alone.
        modeltest::NotificationRecorder posts({"UIBuyGodStamina"});
        TempleRun_wish* wish = openWish();
        ASSERT_NE(wish, nullptr);
        screenstest::tapNode(wish);
        EXPECT_TRUE(posts.entries().empty());  // the conversation is shown first
        screenstest::tapNode(wish);
        EXPECT_EQ(shownWish(), nullptr);
        ASSERT_EQ(posts.entries().size(), 1u);
        EXPECT_EQ(posts.entries()[0].object, nullptr);
        commands().expectNothingSent();
        // Clears whatever the notification opened, so the next value starts with an empty tip
        // layer.
        TipManager::getInstance()->removeAllTips();
        step();
    }
    // One is the lowest stamina that lets the task through. The current task is still the battle
    // task set in the loop.
    templetest::setGodStamina("1");
    TempleRun_wish* wish = openWish();
    screenstest::tapNode(wish);
    screenstest::tapNode(wish);
    commands().expectSent({"CompleteBattleTempleTask 17"});
}

TEST_F(TempleWish, ACurrentTaskWithoutARowClosesTheDialogueWithoutACommand) {
    templetest::currentTask("0");
    // Replaces the id after the helper has set up a valid task, so the id is the one thing that is
    // wrong.
    TempleManager::getInstance()->setCurrentTaskId("999");
    // Capturing starts before the dialogue opens, so the message counts whether it is logged on
    // opening or on a tap.
    enginetest::LogCapture log;
    TempleRun_wish* wish = openWish();
    ASSERT_NE(wish, nullptr);
    screenstest::tapNode(wish);
    screenstest::tapNode(wish);
    step(2);
    EXPECT_EQ(shownWish(), nullptr);
    commands().expectNothingSent();
    EXPECT_TRUE(log.contains("temple: task 999 has no row"));
}

}  // namespace
