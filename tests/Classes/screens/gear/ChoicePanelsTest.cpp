// The three choice screens on the real hub: the candidates each lists and leaves out, the
// choice mark and the kept place, the reverse, the confirm and back rules with their commands,
// the tutorial's payloads, the touch rules, the kept id against a reply that removes the
// record, and the road of a choice to the server's reply and back.
#include <gtest/gtest.h>

#include "Classes/HelpPage.h"
#include "Classes/HubRegistry.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/panel/equip/EquipChoicePanel.h"
#include "Classes/ui/panel/equip/EquipTeamCell.h"
#include "Classes/ui/panel/horse/HorseChoiceCell.h"
#include "Classes/ui/panel/horse/HorseChoiceList.h"
#include "Classes/ui/panel/wugongs/MagicSelectPanel.h"
#include "Classes/ui/panel/wugongs/MagicTeamCell.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/screens/gear/GearTestSupport.h"

namespace {

using namespace geartest;

// The cast is unchecked, so Record must be the class the list really holds. A null list gives the
// same empty result as an empty one.
template <class Record>
std::vector<std::string> idsOf(engine::CCArray* list) {
    std::vector<std::string> ids;
    for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
        ids.push_back(static_cast<Record*>(list->objectAtIndex(i))->id);
    }
    return ids;
}

class ChoicePanelsTest : public GearScreenTest {
protected:
    // An ASSERT in the base SetUp returns from that function only, so the fatal failure has to be
    // tested here before the hub is used.
    void SetUp() override {
        GearScreenTest::SetUp();
        if (HasFatalFailure()) return;
        // The choice screens are sub-screens of the list the player came from.
        ASSERT_NE(screenstest::switchTo<GearTestPanel>(kEquipListType), nullptr);
    }
    // Opens the screen, hands it its target, then steps a frame so that the rows are built before
    // a test asks for a cell. The result is null when the switch did not lead to this panel, so
    // callers check it.
    EquipChoicePanel* equipChoice(int type, const std::string& npcId) {
        auto* panel = screenstest::switchTo<EquipChoicePanel>(PanelType_EquipChoice);
        if (panel != nullptr) panel->setEquipType(type, npcId);
        step();
        return panel;
    }
    MagicSelectPanel* magicChoice(const std::string& npcId, int slot) {
        auto* panel = screenstest::switchTo<MagicSelectPanel>(PanelType_MagicChoice);
        if (panel != nullptr) panel->setTarget(npcId, slot);
        step();
        return panel;
    }
    // `current` is the id of the mount to leave out; an empty string leaves out none.
    HorseChoiceList* horseChoice(const std::string& npcId, const std::string& current) {
        auto* panel = screenstest::switchTo<HorseChoiceList>(PanelType_HorseChoice);
        if (panel != nullptr) panel->setTarget(npcId, current);
        step();
        return panel;
    }
};

TEST_F(ChoicePanelsTest, TheEquipmentListTakesTheTypeAndLeavesOutWhatTheCompanionWears) {
    Person* person = player();
    person->clearEquipList();
    addPiece("401", "30001", "2", "9");       // worn by the companion chosen for
    addPiece("402", "30001", "1", "9");       // worn by another
    // Free, and still marked by an earlier choice screen: a new list starts unmarked.
    addPiece("403", "30001", "0", "2")->setSelected(true);
    addPiece("404", "30002", "0", "9", "2");  // another type
    // The lowest level of the free pieces but the better quality, which puts 405 ahead of 403 at
    // level 2. Piece 402 has level 9 and still comes last, because another companion wears it.
    Equipe* best = addPiece("405", "30003", "0", "1");
    best->quality = "4";
    EquipChoicePanel* panel = equipChoice(1, "2");
    ASSERT_NE(panel, nullptr);
    // Free pieces first, then the better quality, then the higher level.
    EXPECT_EQ(idsOf<Equipe>(panel->getList()), (std::vector<std::string>{"405", "403", "402"}));
    // A row's button reports the select index of its record, so the index must equal the place in
    // the sorted list. The unmarked check matters for 403, which was added with its mark set.
    for (unsigned i = 0; i < panel->getList()->count(); ++i) {
        auto* piece = static_cast<Equipe*>(panel->getList()->objectAtIndex(i));
        EXPECT_EQ(piece->getSelectIndex(), static_cast<int>(i));
        EXPECT_FALSE(piece->isSelected());
    }
    EXPECT_EQ(panel->getTableLayer()->getCellKind(), 30);
    // Choosing the piece another companion wears sends it.
    auto* row = screenstest::cellAt<EquipTeamCell>(panel->getTableLayer(), 2);
    // Place 2 is piece 402 in the order checked above.
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(screenstest::press(row->getSelectButton()));
    EXPECT_EQ(panel->getSelectId(), "402");
    EXPECT_TRUE(screenstest::press(panel->getOkButton()));
    // The command names the companion first and the piece second.
    commands().expectSent({"Equip 2 402"});
    EXPECT_EQ(screenstest::currentPanel<EquipChoicePanel>(), panel) << "the panel waits for the reply";
}

TEST_F(ChoicePanelsTest, ConfirmWithNothingChosenOrAnEmptyListGoesBackWithoutSending) {
    // The recorder lives through the whole test, so the expected count runs on: one post for each
    // of the three screens, 1, 2 and then 3.
    modeltest::NotificationRecorder posts({"uiBackPanel"});
    // No piece of type 4.
    EquipChoicePanel* empty = equipChoice(4, "2");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getList()->count(), 0u);
    // With no entries there is nothing to choose, so confirm has to act as the back button does.
    EXPECT_TRUE(screenstest::press(empty->getOkButton()));
    commands().expectNothingSent();
    EXPECT_EQ(posts.entries().size(), 1u);
    EXPECT_NE(screenstest::currentPanel<GearTestPanel>(), nullptr) << "the list it came from";
    step();

    MagicSelectPanel* magic = magicChoice("2", 2);
    ASSERT_NE(magic, nullptr);
    // The weapon list is not emptied here. Nothing was tapped, and that alone must make confirm go
    // back.
    EXPECT_TRUE(screenstest::press(magic->getOkButton()));
    commands().expectNothingSent();
    EXPECT_EQ(posts.entries().size(), 2u);
    EXPECT_NE(screenstest::currentPanel<GearTestPanel>(), nullptr);
    step();

    HorseChoiceList* horses = horseChoice("2", "");
    ASSERT_NE(horses, nullptr);
    // The mount screen is left by its back button instead of confirm, and must make the same
    // single post.
    EXPECT_TRUE(screenstest::press(horses->getBackButton()));
    commands().expectNothingSent();
    EXPECT_EQ(posts.entries().size(), 3u);
    EXPECT_NE(screenstest::currentPanel<GearTestPanel>(), nullptr);
}

TEST_F(ChoicePanelsTest, TheMagicListLeavesOutTheSlotsWeaponPartOneAndTheDefaultTemplates) {
    Person* person = player();
    person->clearMagicList();
    // The arguments after the id are the template, the wearer (0 for none), the equip part and the
    // level. This weapon is left out because companion 2 wears it in part 2, the very slot being
    // filled.
    addWeapon("501", "20003", "2", "2", "3");  // in the slot chosen for
    addWeapon("502", "20004", "2", "3", "3");  // the same companion, another slot
    addWeapon("503", "20005", "0", "1", "3");  // equip part 1
    addWeapon("504", "20001", "0", "0", "3");  // a default template
    addWeapon("505", "20002", "0", "0", "3");
    addWeapon("506", "20006", "1", "2", "3");  // another companion
    // Sharing a template with 501 does not remove it from the list. What is left out is the record
    // worn in the slot, and the check for equal templates comes at confirm.
    addWeapon("507", "20003", "0", "0", "3");  // free, the template of the one in the slot
    MagicSelectPanel* panel = magicChoice("2", 2);
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> ids = idsOf<MagicWeapon>(panel->getList());
    // Sorted because this test is about which weapons are listed; their order is not its concern.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"502", "506", "507"}));
    EXPECT_EQ(panel->getTableLayer()->getCellKind(), 28);
}

TEST_F(ChoicePanelsTest, AWeaponOfATemplateWornInAnotherSlotIsRefusedTheSameSlotIsNot) {
    Person* person = player();
    person->clearMagicList();
    addWeapon("501", "20003", "2", "2", "3");
    addWeapon("502", "20004", "2", "3", "3");
    // Template 20004 is already worn in slot 3 as 502, so putting 508 into slot 2 would give the
    // companion two of a kind.
    MagicWeapon* sameAsSlotThree = addWeapon("508", "20004", "0", "0", "3");
    // Template 20003 is worn as 501, but in slot 2 itself. Choosing 509 replaces that one, so no
    // pair arises.
    MagicWeapon* sameAsSlotTwo = addWeapon("509", "20003", "0", "0", "3");
    MagicSelectPanel* panel = magicChoice("2", 2);
    ASSERT_NE(panel, nullptr);
    // The index is read from the record, which spares the test any assumption about the list's
    // order. The call is the one a row's select button makes.
    panel->cellCallBack(sameAsSlotThree->getSelectIndex(), nullptr);
    EXPECT_TRUE(screenstest::press(panel->getOkButton()));
    commands().expectNothingSent();
    ASSERT_EQ(boxes().toasts().size(), 1u);
    EXPECT_EQ(boxes().toasts()[0], "身上已经有同类法宝");
    EXPECT_EQ(screenstest::currentPanel<MagicSelectPanel>(), panel) << "the choice stays";
    EXPECT_TRUE(panel->isChosen());

    // A new choice takes the place of the refused one without reopening the panel. The 2 that ends
    // the command is the slot.
    panel->cellCallBack(sameAsSlotTwo->getSelectIndex(), nullptr);
    EXPECT_TRUE(screenstest::press(panel->getOkButton()));
    commands().expectSent({"EquipMagic 2 509 2"});
}

TEST_F(ChoicePanelsTest, TheHorseListLeavesOutTheMountTheCompanionRides) {
    Person* person = player();
    person->clearHorseList();
    addHorse("601", "60001", "2", "3");
    addHorse("602", "60009", "1", "3");
    addHorse("603", "60015", "0", "3");
    HorseChoiceList* panel = horseChoice("2", "601");
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> ids = idsOf<HorseOne>(panel->getList());
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "601"), 0);
    EXPECT_EQ(panel->getTableLayer()->getCellKind(), 29);
    // Mount 601 still names companion 2 as its rider, yet it is listed now. So the id passed as
    // the current mount decides what is left out, and the rider field does not.
    panel->setTarget("2", "");
    EXPECT_EQ(panel->getList()->count(), 3u) << "with no current mount, every one";
    auto* row = screenstest::cellAt<HorseChoiceCell>(panel->getTableLayer(), 0);
    step();
    // Fetched again after the step, because the target has just changed and the press must go to
    // the row the table holds now.
    row = screenstest::cellAt<HorseChoiceCell>(panel->getTableLayer(), 0);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(screenstest::press(row->getSelectButton()));
    EXPECT_TRUE(screenstest::press(panel->getOkButton()));
    // The expected id comes from the row that was pressed, so the test holds whichever mount is
    // sorted first.
    commands().expectSent({"EquipHorse 2 " + row->getHorse()->id});
}

TEST_F(ChoicePanelsTest, AChoiceMovesTheMarkAndTheListKeepsItsPlace) {
    Person* person = player();
    person->clearEquipList();
    // Levels run from 20 down to 13 over the ids 410 to 417, so the order by level is also the
    // order of the ids: place 5 is 415 and place 6 is 416.
    for (int i = 0; i < 8; ++i) addPiece(std::to_string(410 + i), "30001", "0", std::to_string(20 - i));
    EquipChoicePanel* panel = equipChoice(1, "2");
    ASSERT_NE(panel, nullptr);
    CCTableViewLayer* list = panel->getTableLayer();
    engine::CCPoint offset = list->getContentOffset();
    offset.y += 200;
    list->setOffsetClamped(offset);
    step();
    // Read back after the step, since the offset was clamped and may have moved by less than the
    // 200 asked for.
    const float before = list->getContentOffset().y;
    panel->cellCallBack(5, nullptr);
    step();
    EXPECT_FLOAT_EQ(list->getContentOffset().y, before) << "the reload keeps the place";
    // The second choice is what proves that the mark moves: 5 has to lose it when 6 gets it. The
    // loop below counts the marks over the whole list, so a mark left behind fails the test.
    panel->cellCallBack(6, nullptr);
    step();
    EXPECT_FLOAT_EQ(list->getContentOffset().y, before);
    int marked = 0;
    for (unsigned i = 0; i < panel->getList()->count(); ++i) {
        auto* piece = static_cast<Equipe*>(panel->getList()->objectAtIndex(i));
        if (piece->isSelected()) {
            ++marked;
            EXPECT_EQ(i, 6u);
            EXPECT_EQ(panel->getSelectId(), piece->id);
        }
    }
    EXPECT_EQ(marked, 1);
    // The flag lives in the GameInfo singleton and would outlast this panel if it stayed set.
    EXPECT_FALSE(GameInfo::getInstance()->isOffsetRemembered()) << "the reload read the kept place";
}

TEST_F(ChoicePanelsTest, ReversingKeepsTheMarkAndRenumbersTheShownList) {
    Person* person = player();
    person->clearMagicList();
    for (int i = 0; i < 3; ++i) addWeapon(std::to_string(520 + i), "20003", "0", "0", std::to_string(9 - i));
    MagicSelectPanel* panel = magicChoice("2", 2);
    ASSERT_NE(panel, nullptr);
    // The ids are copied out first. The reverse works in place on the player's shared list, so a
    // pointer kept from before would already show the new order.
    const std::vector<std::string> before = idsOf<MagicWeapon>(panel->getList());
    panel->cellCallBack(0, nullptr);
    const std::string chosen = panel->getSelectId();
    panel->sortCallBack(nullptr, engine::CCString::create("0"));
    std::vector<std::string> after = idsOf<MagicWeapon>(panel->getList());
    EXPECT_EQ(after, std::vector<std::string>(before.rbegin(), before.rend()));
    EXPECT_EQ(panel->getList(), person->unEquipWugongList) << "the player's shared list itself";
    // Of three entries the chosen one moves from place 0 to place 2. Its select index has to
    // follow, because a row hands that index back when it is pressed; a stale 0 would choose the
    // entry now on top.
    auto* last = static_cast<MagicWeapon*>(panel->getList()->objectAtIndex(2));
    EXPECT_EQ(last->id, chosen);
    EXPECT_TRUE(last->isSelected());
    EXPECT_EQ(last->getSelectIndex(), 2) << "renumbered";
    EXPECT_EQ(panel->getSelectId(), chosen);
    // A later tap selects the entry under the finger.
    step();
    auto* row = screenstest::cellAt<MagicTeamCell>(panel->getTableLayer(), 1);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(screenstest::press(row->getSelectButton()));
    EXPECT_EQ(panel->getSelectId(), after[1]);
    // The equipment list does not reverse.
    EquipChoicePanel* equip = equipChoice(1, "2");
    ASSERT_NE(equip, nullptr);
    // The equipment panel gets the same sort call as the weapon panel, and its ids must come out
    // in the order they had before.
    const std::vector<std::string> pieces = idsOf<Equipe>(equip->getList());
    equip->sortCallBack(nullptr, engine::CCString::create("0"));
    EXPECT_EQ(idsOf<Equipe>(equip->getList()), pieces);
}

TEST_F(ChoicePanelsTest, TheTutorialChoosesTheFirstAndConfirmsAndGivesItsPayloadBack) {
    // Set before the panel is opened, because the panel observes the tutorial's notification only
    // in this mode, as the end of the test checks.
    GameInfo::getInstance()->setGuideMode(true);
    Person* person = player();
    person->clearEquipList();
    addPiece("430", "30001", "0", "3");
    EquipChoicePanel* panel = equipChoice(1, "2");
    ASSERT_NE(panel, nullptr);
    engine::CCString* zero = engine::CCString::create("0");
    zero->retain();  // the poster hands the observer one reference
    // A new string has one reference, held by the autorelease pool, and the retain makes it two.
    // The observer's release brings it back to one, so the count can still be read after the post.
    const unsigned before = zero->retainCount();
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UINewPlayerEquip", zero);
    EXPECT_EQ(zero->retainCount(), before - 1) << "given back once";
    EXPECT_TRUE(panel->isChosen());
    EXPECT_EQ(panel->getSelectId(), "430");
    // Payload 0 chose the first entry; payload 1 presses confirm. It carries its own extra
    // reference in the same way.
    engine::CCString* one = engine::CCString::create("1");
    one->retain();
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UINewPlayerEquip", one);
    EXPECT_TRUE(commands().take().empty()) << "in tutorial mode the game manager sends nothing";
    // GameInfo is shared by the whole program, so the mode must be put back. The rest of this test
    // also needs it off.
    GameInfo::getInstance()->setGuideMode(false);

    // Outside tutorial mode the panel does not observe.
    ASSERT_NE(screenstest::switchTo<GearTestPanel>(kEquipListType), nullptr);
    EquipChoicePanel* plain = equipChoice(1, "2");
    ASSERT_NE(plain, nullptr);
    // The payload is not retained this time: no observer is there to give a reference back, and an
    // extra one would leak.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UINewPlayerEquip",
                                                                                engine::CCString::create("0"));
    EXPECT_FALSE(plain->isChosen());
}

TEST_F(ChoicePanelsTest, TheTutorialsChoiceOnAnEmptyListDoesNothing) {
    GameInfo::getInstance()->setGuideMode(true);
    MagicSelectPanel* panel = screenstest::switchTo<MagicSelectPanel>(PanelType_MagicChoice);
    ASSERT_NE(panel, nullptr);
    // Emptied before setTarget, so that the panel builds its list from nothing and place 0 does
    // not exist.
    player()->clearMagicList();
    panel->setTarget("2", 2);
    engine::CCString* zero = engine::CCString::create("0");
    // Handed over with one extra reference, by the same rule as the equipment panel's payload.
    zero->retain();
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UINewPlayerMagic", zero);
    EXPECT_FALSE(panel->isChosen());
    GameInfo::getInstance()->setGuideMode(false);
}

TEST_F(ChoicePanelsTest, TheTouchRulesOfTheThreePanelsAndTheBottomBar) {
    EquipChoicePanel* equip = equipChoice(1, "2");
    ASSERT_NE(equip, nullptr);
    // The engine asks lower numbers first. The button menu at -329 therefore comes before the
    // table's host at -129, and a tap on a button is not taken by the list beneath it.
    EXPECT_EQ(equip->getButtonMenu()->getTouchPriority(), -329);
    EXPECT_FALSE(equip->getClaimsTouches());
    EXPECT_EQ(equip->getTableLayer()->getHostTouchPriority(), -129);
    // The hub's bar function may be unset or may answer null. In either case the two checks on the
    // bar are skipped and the touch rules are still tested.
    engine::CCNode* bar = HubRegistry::frame().bottomBar != nullptr ? HubRegistry::frame().bottomBar() : nullptr;
    if (bar != nullptr) EXPECT_FALSE(bar->isVisible()) << "hidden while a choice screen shows";
    HorseChoiceList* horses = horseChoice("2", "");
    ASSERT_NE(horses, nullptr);
    // The mount screen differs from the equipment screen: it claims touches itself at priority 0,
    // and its menu at -712 is asked well before it.
    EXPECT_EQ(horses->getButtonMenu()->getTouchPriority(), -712);
    EXPECT_TRUE(horses->getClaimsTouches());
    EXPECT_EQ(horses->getPanelTouchPriority(), 0);
    ASSERT_NE(screenstest::switchTo<GearTestPanel>(kEquipListType), nullptr);
    if (bar != nullptr) EXPECT_TRUE(bar->isVisible()) << "shown again when it leaves";
}

// The reply that rebuilds the lists dropped the chosen piece: the panel's kept id finds nothing,
// nothing is sent and the panel stays.
TEST_F(ChoicePanelsTest, AChosenRecordTheModelNoLongerHoldsSendsNothing) {
    Person* person = player();
    person->clearEquipList();
    addPiece("440", "30001", "0", "3");
    // This piece stays in the list after 440 is removed, so confirm must not send whatever has
    // moved into the chosen place.
    addPiece("441", "30001", "0", "2");
    EquipChoicePanel* panel = equipChoice(1, "2");
    ASSERT_NE(panel, nullptr);
    panel->cellCallBack(0, nullptr);
    ASSERT_EQ(panel->getSelectId(), "440");
    // Removed from the model behind the panel's back, after the choice was made.
    person->removeEquipById("440");
    step();
    EXPECT_TRUE(screenstest::press(panel->getOkButton()));
    commands().expectNothingSent();
    EXPECT_EQ(screenstest::currentPanel<EquipChoicePanel>(), panel);

    // The same for the other two.
    person->clearHorseList();
    addHorse("640", "60001", "0", "3");
    HorseChoiceList* horses = horseChoice("2", "");
    horses->cellCallBack(0, nullptr);
    // No step is called between the removal and the press, so confirm has to cope before a new
    // frame is drawn.
    person->clearHorseList();
    EXPECT_TRUE(screenstest::press(horses->getOkButton()));
    commands().expectNothingSent();
    person->clearMagicList();
    addWeapon("540", "20003", "0", "0", "3");
    MagicSelectPanel* magic = magicChoice("2", 1);
    magic->cellCallBack(0, nullptr);
    person->clearMagicList();
    EXPECT_TRUE(screenstest::press(magic->getOkButton()));
    commands().expectNothingSent();
}

// The road: a choice confirmed, the server's reply applied, and the hub back on the list the
// player came from.
TEST_F(ChoicePanelsTest, AConfirmedChoiceGoesToTheServerAndItsReplyLeadsBack) {
    // The companion and the piece need ids that are numbers, because the reply below carries them
    // as the integers 1001 and 2002.
    seed().companion("1001", "10002", "3");
    addPiece("2002", "30001", "0", "3");
    screenstest::ReplyScript replies;
    // The script ignores the command's arguments and gives this fixed answer to Equip, so the ids
    // must match the choice made below.
    replies.on("Equip", [](const std::string&) {
        Q7::Protocol::EquipEquip answer;
        answer.set_label(0);
        answer.set_equiptorid(1001);
        answer.set_equipid(2002);
        return screenstest::reply("EquipEquip", answer);
    });
    modeltest::NotificationRecorder posts({"uiBackPanel"});
    auto* panel = screenstest::switchTo<EquipChoicePanel>(PanelType_EquipChoice);
    ASSERT_NE(panel, nullptr);
    screenstest::currentPanel<EquipChoicePanel>()->setEquipType(1, "1001");
    step();
    // The equipment list is not emptied in this test, so the place of 2002 is searched for. The -1
    // means not found and is caught before the cast to unsigned.
    int row = -1;
    for (unsigned i = 0; i < panel->getList()->count(); ++i) {
        if (static_cast<Equipe*>(panel->getList()->objectAtIndex(i))->id == "2002") row = static_cast<int>(i);
    }
    ASSERT_GE(row, 0);
    auto* cell = screenstest::cellAt<EquipTeamCell>(panel->getTableLayer(), static_cast<unsigned>(row));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(screenstest::press(cell->getSelectButton()));
    EXPECT_TRUE(screenstest::press(panel->getOkButton()));
    commands().expectSent({"Equip 1001 2002"});
    // By the end of this step the reply has been applied: the piece names 1001 as its wearer and a
    // single back post has been made.
    step();
    EXPECT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(player()->findEquipById("2002")->equiptorid, "1001");
    EXPECT_NE(screenstest::currentPanel<GearTestPanel>(), nullptr);
    EXPECT_EQ(screenstest::currentPanel<GearTestPanel>()->getPanelType(), kEquipListType);
}

}  // namespace
