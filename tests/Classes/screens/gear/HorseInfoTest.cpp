// The mount detail pop-up: its five talent slots, the template view, its two layouts, and its
// action buttons handing the mount back to the panel that opened it (the mount held by the
// pop-up, the panel called only while the hub still shows it).
#include <gtest/gtest.h>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TalentManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/horse/HorseInfo.h"
#include "engine/labels/CCLabelTTF.h"
#include "tests/Classes/screens/gear/GearTestSupport.h"

namespace {

using namespace geartest;

// The text id chooses the state a slot's caption speaks of (420 filled, 379 empty, 496 locked in
// these tests), and the slot number goes in counted from one, so slot index 0 is asked for as 1.
std::string slotText(int textId, int slot) { return LangMgr::getInstance()->formatText(textId, "d", 100, slot); }

bool colourIs(engine::CCLabelTTF* label, const engine::ccColor3B& colour) {
    const engine::ccColor3B c = label->getColor();
    return c.r == colour.r && c.g == colour.g && c.b == colour.b;
}

class HorseInfoTest : public GearScreenTest {
protected:
    // Opens the pop-up and lets one step pass before handing it back. The show type and the owner
    // are set ahead of the mount, so both are in place when setHorseOne fills the pop-up. The
    // result may be null, which the tests check themselves.
    HorseInfo* open(HorseOne* horse, int showType, CCPanel* owner = nullptr) {
        auto* info = screenkit::openPopup<HorseInfo>(
            "HorseInfo", HorseInfoLoader::loader(),
            [&](HorseInfo& p) {
                p.setShowType(showType);
                if (owner != nullptr) p.setPanel(owner);
                p.setHorseOne(horse);
            },
            HorseInfo::kTag);
        step();
        return info;
    }
};

TEST_F(HorseInfoTest, TheFiveSlotsShowLockedEmptyAndFilledTalents) {
    // Three open slots and one talent.
    HorseOne* horse = addHorse("70", "60001", "0", "4", {"70002", "-1", "0", "70003", "-1"});
    HorseInfo* info = open(horse, 1);
    ASSERT_NE(info, nullptr);
    // The three open slots are not set by the test, so this is checked first: every expectation
    // below about empty and locked slots rests on it.
    ASSERT_EQ(horse->geniusMaxNumber, "3");
    Talent* talent = TalentManager::getInstance()->getTalentData("70002");
    ASSERT_NE(talent, nullptr);
    EXPECT_EQ(textOf(info->getTalentLabel(0)), slotText(420, 1) + talent->description);
    EXPECT_TRUE(colourIs(info->getTalentLabel(0), GameHelper::getQualityColor(talent->quality)));
    // Slot 1 holds "-1" and slot 2 holds "0". Both mean that no talent is there, so both must give
    // the same empty caption and colour.
    for (int slot : {1, 2}) {
        EXPECT_EQ(textOf(info->getTalentLabel(slot)), slotText(379, slot + 1)) << slot;
        EXPECT_TRUE(colourIs(info->getTalentLabel(slot), {40, 33, 3})) << slot;
    }
    // Slot 3 carries the real talent id "70003" but lies past the three open slots, so being
    // locked must win over what the slot holds.
    for (int slot : {3, 4}) {
        EXPECT_EQ(textOf(info->getTalentLabel(slot)), slotText(496, slot + 1)) << slot << ": beyond the open slots";
        EXPECT_TRUE(colourIs(info->getTalentLabel(slot), {33, 33, 33})) << slot;
    }
    EXPECT_EQ(textOf(info->getMagicLabel()), "+120");
    EXPECT_EQ(textOf(info->getNameLabel()), horse->name);

    // No open slot: all five locked, the innate one included.
    horse->geniusMaxNumber = "0";
    // The mount's field was changed directly, so the pop-up has to be filled again before its
    // captions can follow.
    info->setHorseOne(horse);
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(textOf(info->getTalentLabel(slot)), slotText(496, slot + 1));
}

TEST_F(HorseInfoTest, ATalentTheTableLacksLeavesItsSlotAsItWas) {
    // The id "79999" has no entry in the talent table. It sits in slot 0, which is open, so the
    // lookup is reached and fails there.
    HorseOne* horse = addHorse("70", "60001", "0", "4", {"79999", "-1", "-1", "-1", "-1"});
    HorseInfo* info = open(horse, 1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(textOf(info->getTalentLabel(0)), " ") << "the file's text";
}

TEST_F(HorseInfoTest, ATemplateShowsLevelOneAndClosesOnlyWhateverTheShowType) {
    HorseData* made = HorseManager::getInstance()->createHorse("60009", 0);
    auto* info = screenkit::openPopup<HorseInfo>("HorseInfo", HorseInfoLoader::loader(), [&](HorseInfo& p) {
        p.setShowType(0);
        p.setHorseData(made);
    });
    // The test gives up its own reference before any check, so a failed check below cannot leave
    // it held. The pop-up has been filled by now and is used further without the test's help.
    made->release();
    step();
    ASSERT_NE(info, nullptr);
    // Show type 0 gives mode 2 for a mount the player owns, as the owner test below expects. A
    // template must end in mode 1 in spite of it.
    EXPECT_EQ(info->getInfo()->getBtnMode(), 1);
    EXPECT_EQ(digitCount(info->getLevelLabel()), 1);
    EXPECT_EQ(textOf(info->getMagicLabel()), "+11") << "baseMagic";
    EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(1)));
    step();
    EXPECT_EQ(screenstest::topPopup<HorseInfo>(), nullptr);
}

TEST_F(HorseInfoTest, FillingTwiceLeavesOneSetOfDigitsAndAnOtherShowTypeKeepsTheButtons) {
    HorseOne* horse = addHorse("70", "60001", "0", "12");
    // Show type 7 is neither of the values 0 and 1 used by the other tests, so no layout is chosen
    // for it and the button mode stays as loaded.
    HorseInfo* info = open(horse, 7);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getInfo()->getBtnMode(), 1) << "as the frame's file made them";
    info->setHorseOne(horse);
    // Level "12" has two digits. A second fill that added digits instead of replacing them would
    // count four here, or leave a second child under the level label.
    EXPECT_EQ(digitCount(info->getLevelLabel()), 2);
    EXPECT_EQ(info->getLevelLabel()->getChildrenCount(), 1u);
}

TEST_F(HorseInfoTest, TheActionButtonsHandTheMountToTheShownOwnerThenClose) {
    // The owner has to be the panel the hub is showing, since the buttons call it only then.
    auto* owner = screenstest::switchTo<GearTestPanel>(kHorseListType);
    ASSERT_NE(owner, nullptr);
    HorseOne* horse = addHorse("70", "60001", "1", "3");
    HorseInfo* info = open(horse, 0, owner);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getInfo()->getBtnMode(), 2);
    EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(0)));
    ASSERT_EQ(owner->calls.size(), 1u);
    EXPECT_EQ(owner->calls[0].code, 0);
    EXPECT_EQ(owner->calls[0].record, horse);
    step();
    EXPECT_EQ(screenstest::topPopup<HorseInfo>(), nullptr);

    // Cleared so that the "70" found after the next press can only have been written by that
    // press.
    GameInfo::getInstance()->setTalentHorseId("");
    info = open(horse, 0, owner);
    EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(2)));
    EXPECT_EQ(GameInfo::getInstance()->getTalentHorseId(), "70");
    ASSERT_EQ(owner->calls.size(), 2u);
    // Button index and call code differ: button 0 reports code 0, while button 2 reports code 1
    // and also stores the mount's id for the talent pop-up.
    EXPECT_EQ(owner->calls[1].code, 1);
    EXPECT_EQ(owner->calls[1].record, horse);
    step();
    EXPECT_EQ(screenstest::topPopup<HorseInfo>(), nullptr);
}

// The mount list is replaced under the open pop-up: the pop-up's own reference keeps the mount.
TEST_F(HorseInfoTest, TheMountSurvivesTheListBeingReplacedWhileThePopupIsOpen) {
    auto* owner = screenstest::switchTo<GearTestPanel>(kHorseListType);
    ASSERT_NE(owner, nullptr);
    HorseOne* horse = addHorse("70", "60001", "1", "3");
    HorseInfo* left = open(horse, 0, owner);
    // A press closes its pop-up, so two are opened on the same mount to try both action buttons
    // after the list has been cleared.
    HorseInfo* right = open(horse, 0, owner);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // This takes the mount out of the player's list, and the step after it lets pending releases
    // happen before the buttons are pressed.
    player()->clearHorseList();
    step();
    EXPECT_TRUE(screenstest::press(right->getInfo()->getButton(2)));
    EXPECT_EQ(GameInfo::getInstance()->getTalentHorseId(), "70");
    EXPECT_TRUE(screenstest::press(left->getInfo()->getButton(0)));
    ASSERT_EQ(owner->calls.size(), 2u);
    // The id is read through the pointer the owner received, which shows that the record is still
    // a live object and not merely the same address.
    EXPECT_EQ(static_cast<HorseOne*>(owner->calls[0].record)->id, "70");
    step();
}

// The hub replaced the owner while the pop-up stayed open: the buttons only close.
TEST_F(HorseInfoTest, AnOwnerTheHubNoLongerShowsIsNotCalled) {
    auto* owner = screenstest::switchTo<GearTestPanel>(kHorseListType);
    ASSERT_NE(owner, nullptr);
    // The hub lets go of a panel it replaces. The test reads owner->calls after the switch, so it
    // holds a reference until the end.
    owner->retain();
    HorseOne* horse = addHorse("70", "60001", "1", "3");
    HorseInfo* left = open(horse, 0, owner);
    HorseInfo* right = open(horse, 0, owner);
    ASSERT_NE(screenstest::switchTo<GearTestPanel>(kOtherType), nullptr);
    step();
    EXPECT_TRUE(screenstest::press(left->getInfo()->getButton(0)));
    EXPECT_TRUE(screenstest::press(right->getInfo()->getButton(2)));
    EXPECT_TRUE(owner->calls.empty());
    // Storing the id does not depend on the owner: the talent button does it even though no call
    // goes out.
    EXPECT_EQ(GameInfo::getInstance()->getTalentHorseId(), "70") << "the pop-up's own part";
    step();
    EXPECT_EQ(screenstest::topPopup<HorseInfo>(), nullptr);
    owner->release();
}

}  // namespace
