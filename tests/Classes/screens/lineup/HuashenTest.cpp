// The transformation panel on the real hub: the pills and merit table (equality suffices),
// the top level's "Evolve" without a cost test, levels compared as text, the one command in
// flight, the two questions' OK, the tutorial's press, the new form's card, and a companion or
// a next level the tables do not give.
#include <gtest/gtest.h>

#include <string>

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/character/HuashenPanel.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

// Fixture for a panel that reads one companion and the player's stock. SetUp leaves companion 7 at
// transformation level 1 with no pills, so a plain press ends in the pill question; a test changes
// the model first and then calls open(), because the panel takes its figures from there.
class HuashenTest : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it touches the hub.
        if (HasFatalFailure()) return;
        // A test panel stands in for the market, so that OK on the pill question has something to
        // switch to without building the full market screen.
        HubRegistry::forgetPanel(PanelType_Macket);
        ASSERT_TRUE(hubtest::registerTestPanel(PanelType_Macket));
        player()->clearNpcList();
        player()->clearItemList();
        seed().companion("7", "10200", "1", "20", "1");
        player()->updateLineup();
        // The top level, kept as text like evolvelevel. With "3" here the companion has levels to
        // gain from "1", and a test puts it at the top by writing "3" into evolvelevel.
        companion()->evoluationLevel = "3";
        companion()->evoluationTargetId = "10201";
        // Exactly the merit that the step from level 1 to 2 costs, so merit is no obstacle unless
        // a test lowers it.
        player()->merit = "200";
        // The panel finds its companion by this id; an id that matches nobody is a case of its own
        // in the last test.
        GameInfo::getInstance()->setSelectedNpcId("7");
    }

    Person* player() { return PersonManager::getInstance()->getPerson(); }
    NPC* companion() { return player()->findNpcById("7"); }

    // A fresh panel (the hub keeps a shown panel of the same type).
    HuashenPanel* open() {
        screenstest::switchTo(PanelType_Interface);
        auto* panel = screenstest::switchTo<HuashenPanel>(PanelType_Huashen);
        // A null panel goes back without a step, so the caller's ASSERT_NE reports it.
        if (panel != nullptr) step();
        return panel;
    }
    // A label the scene file did not bind turns into "<null>", so the test fails on a readable
    // comparison and does not crash.
    static std::string text(engine::CCLabelTTF* label) { return label != nullptr ? label->getString() : "<null>"; }
};

TEST_F(HuashenTest, ThePanelBindsItsSceneFile) { screenstest::expectBindsContract<HuashenPanelLoader>("HuashenPanel"); }

// Each case opens a fresh panel on its own stock and presses once. The press ends in a command or
// in one question, never both, so the case fills either sent or question.
TEST_F(HuashenTest, PillsAndMeritDecideTheCommandOrTheQuestion) {
    // Level 1 to 2 costs 2 pills and 200 merit.
    struct Case {
        const char* name;
        const char* pills;  // "" none held
        const char* merit;
        const char* sent;   // "" a question
        int question;       // its text when asked
    };
    // With a cost of 2 and 200, holding 2 and 200 is enough. Pills are tested before merit: 1 pill
    // and 10 merit are both short, yet the text is 110, the pill question; 516 needs enough pills
    // and 199 merit.
    for (const Case& c : {Case{"none held", "", "200", "", 110}, Case{"exactly equal", "2", "200", "EvolveLevel 7", 0},
                          Case{"short of merit", "5", "199", "", 516}, Case{"short of both", "1", "10", "", 110}}) {
        SCOPED_TRACE(c.name);
        player()->clearItemList();
        // Holding none means no item in the list at all, not an item with count 0; the label must
        // still read "0".
        if (*c.pills != '\0') seed().item("i1", HuashenPanel::kPillItem, c.pills);
        player()->merit = c.merit;
        HuashenPanel* panel = open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(text(panel->label("m_pHuaDanCount")), *c.pills != '\0' ? c.pills : "0");
        EXPECT_EQ(text(panel->label("m_pNextAttack")), "20%");
        EXPECT_EQ(text(panel->label("m_pNeedCount")), "2");
        EXPECT_EQ(text(panel->label("m_pNeedGongdeCount")), "200");
        // Drops boxes left from the previous case, since the size check below counts exactly one.
        boxes().clear();
        panel->callBackRightBtn(nullptr);
        if (*c.sent != '\0') {
            commands().expectSent({c.sent});
            EXPECT_TRUE(panel->isWaiting());
        } else {
            commands().expectNothingSent();
            ASSERT_EQ(boxes().boxTexts().size(), 1u);
            EXPECT_EQ(boxes().boxTexts()[0], screenstest::Boxes::toastText(c.question));
        }
        // No reply arrives in this test, so the wait indicator is taken down by hand before the
        // next case opens its panel.
        screenstest::hideWaitIndicator();
    }
}

// Both questions share one OK handler, so what OK does depends on the question the press before it
// asked. Each half therefore presses first and confirms second.
TEST_F(HuashenTest, OkOnThePillQuestionOpensTheMarketPageOneAndOnTheMeritOneAsksForTheTemple) {
    HuashenPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->callBackRightBtn(nullptr);  // no pills
    // Set to 0 so that the 1 read below must come from the handler.
    GameInfo::getInstance()->setShopPage(0);
    panel->msgBoxCallBackOK(nullptr);
    EXPECT_EQ(GameInfo::getInstance()->getShopPage(), 1);
    EXPECT_EQ(screenstest::currentPanel()->getPanelType(), PanelType_Macket);
    step();

    // 9 pills pass the cost of 2 and merit 0 fails the 200, which leads to the merit question this
    // time.
    seed().item("i1", HuashenPanel::kPillItem, "9");
    player()->merit = "0";
    HuashenPanel* again = open();
    ASSERT_NE(again, nullptr);
    again->callBackRightBtn(nullptr);
    again->msgBoxCallBackOK(nullptr);
    commands().expectSent({"GetCurrentTempleTask"});
}

TEST_F(HuashenTest, TheTopLevelSendsEvolveWithoutACostTestAndLevelsCompareAsText) {
    // Equal to evoluationLevel "3", so the companion stands at the top and the panel has no next
    // figures to show.
    companion()->evolvelevel = "3";
    HuashenPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isMaxLevel());
    for (const char* next : {"m_pNextAttack", "m_pNextDefense", "m_pNextHP", "m_pNextMagic"}) {
        EXPECT_EQ(text(panel->label(next)), "--");
    }
    EXPECT_FALSE(panel->label("m_pNeedCount")->isVisible());
    // No pills are held here. Below the top this press would ask the pill question, so the command
    // going out proves the cost is not tested.
    panel->callBackRightBtn(nullptr);
    commands().expectSent({"Evolve 7"});
    screenstest::hideWaitIndicator();
    step();

    // "03" is not "3": one level below the top by the text, so the row of level 4 is read, which
    // the table lacks.
    companion()->evolvelevel = "03";
    companion()->evoluationLevel = "3";
    screenstest::switchTo(PanelType_Interface);
    // From here on the local panel hides the fixture's text() helper, so labels cannot be read
    // through it in the rest of this test.
    HuashenPanel* text = open();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->isMaxLevel());
}

TEST_F(HuashenTest, OneCommandInFlightUntilTheReply) {
    seed().item("i1", HuashenPanel::kPillItem, "9");
    player()->merit = "1000";
    HuashenPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->callBackRightBtn(nullptr);
    // The first press is still unanswered, so this one is dropped, and the check below finds one
    // command for two presses.
    panel->callBackRightBtn(nullptr);
    commands().expectSent({"EvolveLevel 7"});
    screenstest::hideWaitIndicator();
    // The reply is played by hand: first the model, then the notification. The order matters,
    // because the panel redraws inside the notification and would otherwise show level 1 again.
    companion()->evolvelevel = "2";
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIEvolveLevel");
    EXPECT_FALSE(panel->isWaiting());
    EXPECT_EQ(text(panel->label("m_pHuaLv")), "2");
    // Current level over top level, from evolvelevel "2" and evoluationLevel "3".
    EXPECT_EQ(text(panel->label("m_lHuashenExp")), "2/3");
    panel->callBackRightBtn(nullptr);
    commands().expectSent({"EvolveLevel 7"});
}

TEST_F(HuashenTest, InTutorialModeEachGuideNotificationPressesOnce) {
    // 9 pills and the 200 merit from SetUp cover the cost, so the press is not diverted into a
    // question.
    seed().item("i1", HuashenPanel::kPillItem, "9");
    GameInfo::getInstance()->setGuideMode(true);
    HuashenPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // The tutorial answers the command itself: the press shows as the flag of one in flight.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UINewPlayerHuashen");
    EXPECT_TRUE(panel->isWaiting());
    // GameInfo is one shared instance, so the mode is turned off again for whatever runs next.
    GameInfo::getInstance()->setGuideMode(false);
}

// The tutorial's answer, given inside the send as the guide gives it.
class InstantAnswer : public engine::CCObject {
public:
    int sends = 0;
    // Runs while the panel is still inside its send. The reply clears the waiting flag at once, so
    // a panel that raised the flag after sending would stay waiting and refuse the next press.
    void onSend(engine::CCObject*) {
        ++sends;
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIEvolveLevel");
    }
};

TEST_F(HuashenTest, AReplyGivenInsideTheSendLeavesThePanelReadyForTheNextPress) {
    seed().item("i1", HuashenPanel::kPillItem, "9");
    player()->merit = "1000";
    GameInfo::getInstance()->setGuideMode(true);
    HuashenPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    auto* answer = new InstantAnswer();
    engine::CCNotificationCenter* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    // In tutorial mode the panel's send shows up as this notification, which is how the answer
    // gets called.
    centre->addObserver(answer, callfuncO_selector(InstantAnswer::onSend), "DataNewPlayerGuide", nullptr);
    centre->postNotification("UINewPlayerHuashen");
    EXPECT_EQ(answer->sends, 1);
    EXPECT_FALSE(panel->isWaiting()) << "the reply came before the send returned";
    centre->postNotification("UINewPlayerHuashen");
    EXPECT_EQ(answer->sends, 2) << "the second press must send again";
    // Taken off the centre before the release gives up the reference from new, so that no later
    // post calls a deleted object.
    centre->removeAllObservers(answer);
    answer->release();
    GameInfo::getInstance()->setGuideMode(false);
}

TEST_F(HuashenTest, TheNewFormsCardIsAskedOnlyForAnOwnedForm) {
    modeltest::NotificationRecorder posts({"UI_HuashenOk", "uiBackPanel"});
    HuashenPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // The call below posts "uiBackPanel", so the test holds its own reference until it has read
    // the posts.
    panel->retain();
    panel->onShowHuashenBudda(engine::CCString::create("10201"));
    ASSERT_EQ(posts.entries().size(), 1u) << "no card for a form the player does not own";
    EXPECT_EQ(posts.entries()[0].name, "uiBackPanel");
    panel->release();
    step();

    posts.clear();
    // Owned means a companion of form 10201 in the player's list; position 0, outside the line-up,
    // is enough.
    seed().companion("8", "10201", "0");
    HuashenPanel* second = open();
    ASSERT_NE(second, nullptr);
    second->onShowHuashenBudda(engine::CCString::create("10201"));
    ASSERT_EQ(posts.entries().size(), 2u);
    EXPECT_EQ(posts.entries()[0].name, "UI_HuashenOk");
    // The card is handed the companion itself, found by its form, hence id "8" and not "10201".
    EXPECT_EQ(static_cast<NPC*>(posts.entries()[0].object)->id, "8");
}

TEST_F(HuashenTest, NoCompanionOrNoNextLevelRowRefusesWithTheMissingFormText) {
    struct Case {
        const char* name;
        const char* id;
        const char* level;
    };
    // In the second case level 5 is below the top of "9", so the panel looks for the row of level
    // 6 and finds none. In the first case there is no companion to read a level from.
    for (const Case& c : {Case{"no such companion", "999", "1"}, Case{"no row for the next level", "7", "5"}}) {
        SCOPED_TRACE(c.name);
        // Plenty of pills, so a refusal cannot come from the pill test.
        seed().item("i1", HuashenPanel::kPillItem, "99");
        GameInfo::getInstance()->setSelectedNpcId(c.id);
        companion()->evolvelevel = c.level;
        companion()->evoluationLevel = "9";
        screenstest::switchTo(PanelType_Interface);
        HuashenPanel* panel = open();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->hasNextLevel());
        EXPECT_EQ(text(panel->label("m_pNextMagic")), "--");
        EXPECT_FALSE(panel->label("m_pNeedGongdeCount")->isVisible());
        boxes().clear();
        panel->callBackRightBtn(nullptr);
        commands().expectNothingSent();
        boxes().expectToast(154);
    }
}

}  // namespace
