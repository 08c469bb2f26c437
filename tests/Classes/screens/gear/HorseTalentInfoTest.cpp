// The mount talent pop-up: its rows and counters, the refresh and activation rules with their
// questions and prices, the redraw on the server's answer, the owner panel kept and asked only
// while the hub shows it, and the blanks put into a filled slot's text.
#include <gtest/gtest.h>

#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TalentManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/horse/HorseTalentInfo.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "tests/Classes/screens/gear/GearTestSupport.h"

namespace {

using screenstest::unsequenced;

using namespace geartest;
using Answer = gametest::BoxRecorder::Answer;

// Serves for the slot captions and for the two counters as well, since both are a text with one
// number put in: rowText(25, 2) is the line for two free refreshes.
std::string rowText(int textId, int slot) { return LangMgr::getInstance()->formatText(textId, "d", 100, slot); }

class HorseTalentInfoTest : public GearScreenTest {
protected:
    // The mount "70001" of template 60001 (three open slots) with these talents.
    HorseOne* mount(const GeniusIds& talents, const std::string& openSlots = "3") {
        // The open slot count is overwritten after the mount is made, so a test can ask for "5",
        // "0" or even an empty string whatever the template says.
        HorseOne* horse = addHorse("70001", "60001", "1", "6", talents);
        horse->geniusMaxNumber = openSlots;
        return horse;
    }
    // The pop-up takes no mount pointer. It finds its mount by the id kept in GameInfo, so that id
    // must be stored before the pop-up is opened. A null owner stands for being opened from
    // somewhere other than the mount list.
    HorseTalentInfo* open(const std::string& horseId, CCPanel* owner = nullptr) {
        GameInfo::getInstance()->setTalentHorseId(horseId);
        auto* info = screenkit::openPopup<HorseTalentInfo>("HorseTalentInfo", HorseTalentInfoLoader::loader(),
                                                           [&](HorseTalentInfo& p) { p.setOwnerPanel(owner); });
        step();
        return info;
    }
    // Sets the two things the refresh rules look at: the money, kept as a string, and the number
    // of free refreshes left.
    void money(const std::string& dollar, int freeRefreshes) {
        player()->dollar = dollar;
        player()->settodayrefreshhorsegeniuscount(freeRefreshes);
    }
};

TEST_F(HorseTalentInfoTest, TheRowsShowFilledEmptyAndLockedSlotsAndTheCounters) {
    mount({"70001", "70003", "-1", "-1", "-1"});
    money("0", 2);
    HorseTalentInfo* info = open("70001");
    ASSERT_NE(info, nullptr);
    // Filled slots over open slots: "70001" and "70003" make two, and the mount helper opens three
    // by default.
    EXPECT_EQ(textOf(info->getCountLabel()), "2/3");
    EXPECT_EQ(textOf(info->getTimesLabel()), rowText(25, 2));
    EXPECT_EQ(textOf(info->getInterfereLabel()), rowText(249, 99));
    EXPECT_EQ(textOf(info->getCostLabel()), "15");
    // Nothing is selected when the pop-up opens, so the mark stays hidden until a select button is
    // pressed.
    EXPECT_FALSE(info->getSelectMark()->isVisible());
    // Slots 0 and 1: their talents with their quality images ("bg_04" + quality + 1).
    EXPECT_TRUE(info->getQualityImage(0)->isVisible());
    // The number in the frame name is the quality plus one. Talent "70003" in slot 1 has quality
    // 3, which gives "bg_044.png" below, and quality 1 gives "bg_042.png" here.
    EXPECT_TRUE(showsFrame(info->getQualityImage(0), "bg_042.png"));
    EXPECT_TRUE(showsFrame(info->getQualityImage(1), "bg_044.png"));
    // The select and activate buttons are counted from slot 1, because the innate slot 0 has none.
    // Button 0 therefore belongs to slot 1, while the texts and quality images use the slot number
    // itself.
    EXPECT_TRUE(info->getSelectButton(0)->isVisible());
    EXPECT_FALSE(info->getActiveButton(0)->isVisible());
    // Slot 2: empty, the first after the filled ones, with its activate button.
    EXPECT_EQ(textOf(info->getTalentText(2)), rowText(379, 3));
    EXPECT_FALSE(info->getSelectButton(1)->isVisible());
    EXPECT_TRUE(info->getActiveButton(1)->isVisible());
    EXPECT_TRUE(info->getActiveCaption(1)->isVisible());
    EXPECT_FALSE(info->getQualityImage(2)->isVisible());
    // Slots 3 and 4: locked, everything of their rows hidden.
    for (int slot : {3, 4}) {
        // The loop runs over slots, so each button, frame and caption is asked for at slot - 1 and
        // only the text and the quality image at slot.
        SCOPED_TRACE(slot);
        EXPECT_EQ(textOf(info->getTalentText(slot)), rowText(496, slot + 1));
        EXPECT_FALSE(info->getSelectButton(slot - 1)->isVisible());
        EXPECT_FALSE(info->getSelectFrame(slot - 1)->isVisible());
        EXPECT_FALSE(info->getActiveButton(slot - 1)->isVisible());
        EXPECT_FALSE(info->getActiveCaption(slot - 1)->isVisible());
        EXPECT_FALSE(info->getQualityImage(slot)->isVisible());
    }
}

TEST_F(HorseTalentInfoTest, TheActivateButtonShowsOnlyOnTheSlotNumberedByTheFilledCount) {
    struct Case {
        const char* what;
        GeniusIds talents;
        const char* open;
        // Counted like the buttons, so the row is the slot number minus one.
        int activeRow;  // -1: none
    };
    // The filled slots are counted and the count is taken as a slot number. Two filled give slot
    // 2, which is row 1. With slot 0 empty and slot 1 filled the count is 1, but slot 1 is taken,
    // so no button shows. The innate talent alone gives slot 1, which is row 0.
    const Case cases[] = {
        {"slots 0 and 1 filled", {"70001", "70002", "-1", "-1", "-1"}, "5", 1},
        {"slot 0 empty, slot 1 filled", {"-1", "70002", "-1", "-1", "-1"}, "5", -1},
        {"only the innate one", {"70001", "0", "0", "0", "0"}, "5", 0},
        {"no open slot", {"70001", "-1", "-1", "-1", "-1"}, "0", -1},
        {"no number of open slots", {"70001", "-1", "-1", "-1", "-1"}, "", -1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        mount(row.talents, row.open);
        HorseTalentInfo* info = open("70001");
        ASSERT_NE(info, nullptr);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(info->getActiveButton(i)->isVisible(), i == row.activeRow) << i;
        // An open count of "0" and an empty one are treated alike: all five captions read locked,
        // slot 0 included, although it holds a talent.
        if (std::string(row.open) != "5") {
            for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(textOf(info->getTalentText(slot)), rowText(496, slot + 1));
        }
        // The pop-up is closed and given a step to go before the list is cleared. The next case
        // adds a mount with the same id "70001", which must be the one found.
        info->callBackClose(nullptr);
        step();
        player()->clearHorseList();
    }
}

// The presses, as the rules order them: (dollar, free refreshes, selection, button) → what the
// pop-up does.
TEST_F(HorseTalentInfoTest, RefreshesAndActivationFollowTheirRulesAndPrices) {
    // Activate1 is the activate button of row 1, the one for slot 2. The mount in these cases has
    // slots 0 and 1 filled and three open, so this is the row whose button shows.
    enum Button { Free, Paid, Activate1 };
    struct Case {
        const char* what;
        const char* dollar;
        int free;
        int select;  // -1: none
        const char* talent;  // in slot 1
        Button button;
        const char* sent;    // "" nothing
        int toast;           // 0 none
        int question;        // -1 none
    };
    // The cases stand in pairs on either side of a limit: 14 and 15 for a paid refresh, 99 and 100
    // for an activation, quality 3 and 4 for the question. They also fix the order of the checks:
    // a missing selection is reported first, and having no free refresh left comes before the
    // question about quality. A free refresh goes through with no money at all.
    const Case cases[] = {
        {"free, nothing chosen", "500", 3, -1, "70003", Free, "", 180, -1},
        {"paid, nothing chosen", "500", 3, -1, "70003", Paid, "", 180, -1},
        {"free, none left, quality 3", "500", 0, 0, "70003", Free, "", 567, -1},
        {"free, none left, quality 4", "500", 0, 0, "70004", Free, "", 567, -1},
        {"free, quality 3", "0", 1, 0, "70003", Free, "RefreshHorseGenius 70001 1 false", 0, -1},
        {"free, quality 4 asks", "0", 1, 0, "70004", Free, "", 0, HorseTalentInfo::FreeRefresh},
        {"paid, 14", "14", 0, 0, "70003", Paid, "", 0, HorseTalentInfo::TopUp},
        {"paid, 15, quality 3", "15", 0, 0, "70003", Paid, "RefreshHorseGenius 70001 1 true", 0, -1},
        {"paid, 15, quality 4 asks", "15", 0, 0, "70004", Paid, "", 0, HorseTalentInfo::PaidRefresh},
        {"activate, 99", "99", 0, -1, "70003", Activate1, "", 0, HorseTalentInfo::TopUp},
        {"activate, 100", "100", 0, -1, "70003", Activate1, "", 0, HorseTalentInfo::Activate},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        mount({"70001", row.talent, "-1", "-1", "-1"});
        money(row.dollar, row.free);
        HorseTalentInfo* info = open("70001");
        ASSERT_NE(info, nullptr);
        // The recorder keeps its boxes from case to case. Emptying it makes index 0 below the box
        // of this case.
        boxes().clear();
        if (row.select >= 0) EXPECT_TRUE(screenstest::press(info->getSelectButton(row.select)));
        // The mark shows as soon as a row is selected and stays hidden in the cases that select
        // nothing.
        EXPECT_EQ(info->getSelectMark()->isVisible(), row.select >= 0);
        engine::CCMenuItemImage* button = row.button == Free   ? info->getLeftButton()
                                          : row.button == Paid ? info->getRightButton()
                                                               : info->getActiveButton(1);
        EXPECT_TRUE(screenstest::press(button));
        // The expected command carries the mount's id, the slot number and whether the refresh is
        // paid. Row 0 is selected, so the slot is 1.
        if (*row.sent != '\0') {
            commands().expectSent({row.sent});
        } else {
            commands().expectNothingSent();
        }
        if (row.toast != 0) {
            boxes().expectToast(row.toast);
        } else {
            boxes().expectNoToast();
        }
        if (row.question >= 0) {
            ASSERT_EQ(boxes().boxes().size(), 1u);
            // The pop-up remembers which question it asked in its tip state, and it is itself the
            // target of the box, so the answer comes back to it.
            EXPECT_EQ(info->getTipState(), row.question);
            EXPECT_EQ(boxes().boxes()[0].mode, 1);
            EXPECT_EQ(boxes().boxes()[0].target, info);
        } else {
            EXPECT_TRUE(boxes().boxes().empty());
        }
        // No answer is scripted for the commands sent here, so a wait indicator they leave up is
        // taken down by hand before the next case.
        screenstest::hideWaitIndicator();
        info->callBackClose(nullptr);
        step();
        player()->clearHorseList();
    }
}

TEST_F(HorseTalentInfoTest, ConfirmingAQuestionDoesItsPartAndTheTopUpOnlyPosts) {
    // Only this one notification is recorded, so the counts further down are the number of times
    // the top-up was asked for.
    modeltest::NotificationRecorder posts({"UIChangeToRecharge"});
    mount({"70001", "70004", "70003", "-1", "-1"}, "5");
    money("14", 2);
    HorseTalentInfo* info = open("70001");
    ASSERT_NE(info, nullptr);

    EXPECT_TRUE(screenstest::press(info->getSelectButton(0)));
    EXPECT_TRUE(screenstest::press(info->getRightButton()));
    // Boxes are numbered in the order they were opened during the whole test: 0 is the top-up, 1
    // the free refresh, 2 the cancelled one and 3 the activation. With 14 against a price of 15,
    // the paid refresh leads to the top-up question.
    ASSERT_TRUE(boxes().answer(0, Answer::Ok));
    // The pop-up only posts; the shop and its top-up screen the hub answers with ask for their
    // lists on entry.
    commands().expectSent({unsequenced("BoughtVipGifts"), unsequenced("GetSaleList"), "TopUpGoodList"});
    ASSERT_EQ(posts.entries().size(), 1u);

    // The free refresh of a quality-4 talent: the slot selected when the player confirms goes.
    EXPECT_TRUE(screenstest::press(info->getLeftButton()));
    // The question was raised for row 0, whose "70004" has quality 4. Selecting row 1 while it is
    // open shows that the selection is read on confirming and not on asking, so slot 2 is sent.
    EXPECT_TRUE(screenstest::press(info->getSelectButton(1)));
    ASSERT_TRUE(boxes().answer(1, Answer::Ok));
    commands().expectSent({"RefreshHorseGenius 70001 2 false"});
    screenstest::hideWaitIndicator();

    // Cancel does nothing.
    EXPECT_TRUE(screenstest::press(info->getSelectButton(0)));
    // Row 0 is selected again because its quality-4 talent is the one that raises a question. Row
    // 1 with quality 3 would send the command at once.
    EXPECT_TRUE(screenstest::press(info->getLeftButton()));
    ASSERT_TRUE(boxes().answer(2, Answer::Cancel));
    commands().expectNothingSent();

    // Activation: the button's tag + 1, as it is.
    player()->dollar = "100";
    // Slots 0 to 2 are filled, which makes three, so slot 3 is next and its button is row 2. The
    // stored index is that row plus one, and the command carries the same 3.
    EXPECT_TRUE(screenstest::press(info->getActiveButton(2)));
    EXPECT_EQ(info->getActivateIndex(), 3);
    ASSERT_TRUE(boxes().answer(3, Answer::Ok));
    commands().expectSent({"ActivateHorseGenius 70001 3"});
    // Still the one post from the top-up: with 100 to spend, the activation sends its command
    // without going to the shop.
    EXPECT_EQ(posts.entries().size(), 1u);
}

// The server's answer: the controller stores the new talent and posts; the row redraws and the
// mark stays where it was.
TEST_F(HorseTalentInfoTest, TheAnswerToARefreshRedrawsTheRowAndKeepsTheMark) {
    // The script must be in place before the button is pressed, since it answers the command that
    // the press sends. The answer puts talent 70002 into slot 1, where 70003 was.
    screenstest::ReplyScript replies;
    replies.on("RefreshHorseGenius", [](const std::string&) {
        Q7::Protocol::RefreshHorseGenius answer;
        answer.set_horseid(70001);
        answer.set_index(1);
        answer.set_geniusid(70002);
        return screenstest::reply("DataRefreshHorseGenius", answer);
    });
    mount({"70001", "70003", "-1", "-1", "-1"});
    money("0", 1);
    HorseTalentInfo* info = open("70001");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(screenstest::press(info->getSelectButton(0)));
    // Taken before the refresh so that the mark's height can be compared after the row has been
    // redrawn.
    const engine::CCPoint mark = info->getSelectMark()->getPosition();
    EXPECT_TRUE(screenstest::press(info->getLeftButton()));
    commands().expectSent({"RefreshHorseGenius 70001 1 false"});
    // The refreshed talent is looked for only after this step, which gives the scripted answer
    // time to arrive and the row time to redraw.
    step();
    Talent* talent = TalentManager::getInstance()->getTalentData("70002");
    ASSERT_NE(talent, nullptr);
    // The expected text is put together the way a filled row shows it: the caption for slot number
    // 2, then the description, with five blanks inserted at the first character boundary from byte
    // 8 on.
    EXPECT_EQ(textOf(info->getTalentText(1)), gear::insertAtBoundary(rowText(420, 2) + talent->description, 8, "     "));
    // Talent 70002 has quality 2, so the frame number moves from 4 to 3.
    EXPECT_TRUE(showsFrame(info->getQualityImage(1), "bg_043.png"));
    EXPECT_EQ(info->getSelectedTalent(), 0);
    EXPECT_TRUE(info->getSelectMark()->isVisible());
    EXPECT_EQ(info->getSelectMark()->getPosition().y, mark.y);
}

TEST_F(HorseTalentInfoTest, AnActivationFromTheMountListKeepsItsOffsetFromTheLineUpItDoesNot) {
    HorseOne* horse = mount({"70001", "-1", "-1", "-1", "-1"});
    auto* owner = openList(kHorseListType, 17, arrayOf({horse}));
    ASSERT_NE(owner, nullptr);
    // The hook below overwrites this with the number of commands sent so far. The value 99 cannot
    // be mistaken for the expected 0, so a hook that never ran would show.
    size_t sentBefore = 99;
    owner->onHostCall = [&] { sentBefore = commands().commands().size(); };
    money("100", 0);
    // Set to false first, so that finding it true afterwards is the work of this activation.
    GameInfo::getInstance()->setOffsetRemembered(false);
    HorseTalentInfo* info = open("70001", owner);
    EXPECT_TRUE(screenstest::press(info->getActiveButton(0)));
    ASSERT_TRUE(boxes().answer(0, Answer::Ok));
    EXPECT_EQ(owner->hostCalls, std::vector<std::string>{"saveListOffset"});
    EXPECT_EQ(sentBefore, 0u) << "the offset is kept before the command goes";
    EXPECT_TRUE(GameInfo::getInstance()->isOffsetRemembered());
    commands().expectSent({"ActivateHorseGenius 70001 1"});
    screenstest::hideWaitIndicator();
    info->callBackClose(nullptr);

    // Opened without an owner (the line-up's way): no panel is asked.
    GameInfo::getInstance()->setOffsetRemembered(false);
    // The same mount and the same price, only without an owner. The command is the same as before,
    // but neither the remembered flag nor the list's call count may change.
    info = open("70001");
    EXPECT_TRUE(screenstest::press(info->getActiveButton(0)));
    ASSERT_TRUE(boxes().answer(1, Answer::Ok));
    commands().expectSent({"ActivateHorseGenius 70001 1"});
    EXPECT_FALSE(GameInfo::getInstance()->isOffsetRemembered());
    EXPECT_EQ(owner->hostCalls.size(), 1u);
}

// The hub replaced the mount list under the open pop-up: the activation still goes, the
// replaced panel is not asked.
TEST_F(HorseTalentInfoTest, AnOwnerTheHubNoLongerShowsIsNotAskedAndTheCommandStillGoes) {
    HorseOne* horse = mount({"70001", "-1", "-1", "-1", "-1"});
    auto* owner = openList(kHorseListType, 17, arrayOf({horse}));
    ASSERT_NE(owner, nullptr);
    // Keeps the replaced panel alive, because its hostCalls are read after the hub has let it go.
    owner->retain();
    money("100", 0);
    GameInfo::getInstance()->setOffsetRemembered(false);
    HorseTalentInfo* info = open("70001", owner);
    // The switch leaves the pop-up open with an owner that is no longer on show, which is the
    // state this test is about.
    ASSERT_NE(screenstest::switchTo<GearTestPanel>(kOtherType), nullptr);
    step();
    EXPECT_TRUE(screenstest::press(info->getActiveButton(0)));
    ASSERT_TRUE(boxes().answer(0, Answer::Ok));
    commands().expectSent({"ActivateHorseGenius 70001 1"});
    EXPECT_TRUE(owner->hostCalls.empty());
    EXPECT_FALSE(GameInfo::getInstance()->isOffsetRemembered());
    owner->release();
}

// The pop-up removed while its question is open (the hub took every pop-up off): confirming
// afterwards sends nothing and calls nothing gone.
TEST_F(HorseTalentInfoTest, AQuestionLeftOpenByAClosedPopupOnlyCloses) {
    mount({"70001", "70004", "-1", "-1", "-1"});
    money("100", 0);
    HorseTalentInfo* info = open("70001");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(screenstest::press(info->getSelectButton(0)));
    // Talent "70004" has quality 4 and 100 covers the price, so this opens the paid refresh
    // question. Confirming it with the pop-up still there would send a command.
    EXPECT_TRUE(screenstest::press(info->getRightButton()));
    ASSERT_EQ(boxes().boxes().size(), 1u);
    // Takes the pop-up away without going through its own close callback, while the question box
    // stays open and can still be answered.
    TipManager::getInstance()->removeAllTips();
    step();
    EXPECT_EQ(screenstest::topPopup<HorseTalentInfo>(), nullptr);
    ASSERT_TRUE(boxes().answer(0, Answer::Ok));
    commands().expectNothingSent();
}

TEST_F(HorseTalentInfoTest, AMountThePlayerDoesNotHoldLeavesTheBlanksAndOnlyCloses) {
    mount({"70001", "70003", "-1", "-1", "-1"});
    money("500", 3);
    // The player holds "70001" only, so looking up "123456" finds no mount and the pop-up has
    // nothing to draw.
    HorseTalentInfo* info = open("123456");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(textOf(info->getCountLabel()), " ");
    // The results of the presses are not checked, as some of these buttons may not take one. What
    // counts is that no command, toast or question follows.
    for (engine::CCMenuItemImage* button :
         {info->getSelectButton(0), info->getLeftButton(), info->getRightButton(), info->getActiveButton(1)}) {
        screenstest::press(button);
    }
    commands().expectNothingSent();
    boxes().expectNoToast();
    EXPECT_TRUE(boxes().boxes().empty());
    // The middle button is the one way out tried here: it closes the pop-up even with no mount
    // behind it.
    EXPECT_TRUE(screenstest::press(info->getMidButton()));
    step();
    EXPECT_EQ(screenstest::topPopup<HorseTalentInfo>(), nullptr);
}

TEST_F(HorseTalentInfoTest, ARefreshOfATalentTheTableLacksSendsNothing) {
    mount({"70001", "79999", "-1", "-1", "-1"});
    // Enough money and free refreshes for both buttons, so only the missing talent entry can stop
    // them.
    money("500", 3);
    HorseTalentInfo* info = open("70001");
    ASSERT_NE(info, nullptr);
    // Selects slot 1's row directly instead of pressing its button, so the test does not depend on
    // how a row with an unknown talent is drawn.
    info->setSelectedTalent(0);
    EXPECT_TRUE(screenstest::press(info->getLeftButton()));
    EXPECT_TRUE(screenstest::press(info->getRightButton()));
    commands().expectNothingSent();
    EXPECT_TRUE(boxes().boxes().empty());
}

TEST_F(HorseTalentInfoTest, ThePopupSwallowsAtItsOwnPriorityAndItsMenusGoFirst) {
    mount({"70001", "-1", "-1", "-1", "-1"});
    HorseTalentInfo* info = open("70001");
    ASSERT_NE(info, nullptr);
    // In this engine a lower priority value is asked first, so both menus must stand at the same
    // value for every button of the pop-up to get its touches.
    EXPECT_EQ(info->getMenu()->getTouchPriority(), -2051);
    EXPECT_EQ(info->getBottomMenu()->getTouchPriority(), -2051);
    // The host's priority only re-registers it at its own.
    info->setLayerPriority(-2248);
    // After the host handed over -2248, the menu must still be at its own value and not have
    // followed.
    EXPECT_EQ(info->getMenu()->getTouchPriority(), -2051);
    EXPECT_TRUE(info->getInfo()->getTitleSprite()->isVisible());
    EXPECT_TRUE(showsFrame(info->getInfo()->getTitleSprite(), "ft_060.png")) << "a text names no frame";
    EXPECT_EQ(info->getInfo()->getBtnMode(), 0);
}

// A filled slot's caption gets five blanks at the first character boundary at or after byte 8.
TEST(HorseTalentText, TheBlanksGoInAtACharacterBoundary) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // In UTF-8 each of these Chinese characters, the wide colon included, takes three bytes. In
    // the first text they start at bytes 0, 4 and 7, with the digit at 3. Byte 8 falls inside the
    // one starting at 7, so the blanks go in at byte 10. Text with fewer than 8 bytes, the empty
    // one included, gets them at its end.
    const Case cases[] = {
        {"第1个天赋槽", "第1个天     赋槽"},   // byte 8 lies inside "天"
        {"abcde", "abcde     "},              // shorter than 8 bytes: at the end
        {"Talent 1:Swift", "Talent 1     :Swift"},  // ASCII: at byte 8, as ever
        {"天赋1：疾风", "天赋1：     疾风"},       // byte 8 inside "："
        {"", "     "},
    };
    for (const Case& row : cases) EXPECT_EQ(gear::insertAtBoundary(row.text, 8, "     "), row.expected) << row.text;
}

}  // namespace
