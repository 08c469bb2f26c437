// The guardians without a GL context: the bindings, the slots by temple level and guardians
// (locked with the level they need, open and blinking, occupied with the frame), a list of
// more than eight ids, a tap above the level, the choice sent for the tapped slot, the choice
// panel without candidates, and a body that does not parse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/panel/shenmiao/TempleGuardians.h"
#include "Classes/ui/panel/shenmiao/TempleRun.h"
#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/Classes/ui/temple/TempleTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using screenstest::unsequenced;

// Drives the guardians screen as a player and a server would, then reads what it drew or sent. The
// tests that need the screen open it through the fixture, which sets the player's temple level
// first because the level decides how many slots are open. They then dispatch a guardian list
// built by this helper, or press a slot and look at the boxes, panels and commands that follow.
// Slots are counted in two ways: the icon holders are tagged from 0, the menu items from 1, so
// menu item 4 belongs to holder 3.
Q7::Protocol::TempleAssistants guardians(std::initializer_list<int64_t> ids) {
    Q7::Protocol::TempleAssistants list;
    for (int64_t id : ids) list.add_list(id);
    return list;
}

// Holds no state of its own: the level is written to the shared player, and the static helpers
// read a slot straight from its node tree, so they show what is drawn rather than what the screen
// remembers.
class TempleGuardians : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the setup would go on with a broken harness.
        if (HasFatalFailure()) return;
        templetest::currentTask("1");
    }
    // The guardians screen as the temple's button opens it.
    TempleRun_protect* openGuardians(const char* level) {
        // Level and screen are tied by order here: the level is in place before the temple screen
        // is built and before a list arrives.
        PersonManager::getInstance()->getPerson()->templelevel = level;
        auto* screen = screenstest::switchTo<TempleRun>(PanelType_TempleRun);
        if (screen == nullptr) return nullptr;
        step();
        screen->hufa(nullptr);
        // Taking the list request off the record here lets a test later claim that nothing was
        // sent, or expect its own command alone.
        commands().expectSent({"TempleAssistants"});
        screenstest::hideWaitIndicator();
        for (unsigned int i = 0; i < screen->getChildrenCount(); ++i) {
            auto* found = dynamic_cast<TempleRun_protect*>(static_cast<engine::CCNode*>(screen->getChildren()->objectAtIndex(i)));
            if (found != nullptr) {
                // A non-fatal check, because gtest's ASSERT macros need a function that returns
                // void; callers assert on the returned pointer instead.
                EXPECT_EQ(found->getZOrder(), templetag::kGuardiansZ);
                return found;
            }
        }
        return nullptr;
    }
    // A holder's children are told apart by tag: 0 blinks while the slot is open and empty, 1
    // shows for a guardian, 2 is the level line of a locked slot.
    static engine::CCNode* holder(TempleRun_protect* screen, int index) { return screen->getIconNode()->getChildByTag(index); }
    static bool occupied(TempleRun_protect* screen, int index) { return holder(screen, index)->getChildByTag(1)->isVisible(); }
    static bool locked(TempleRun_protect* screen, int index) { return holder(screen, index)->getChildByTag(2)->isVisible(); }
    static bool blinking(TempleRun_protect* screen, int index) {
        return holder(screen, index)->getChildByTag(0)->numberOfRunningActions() > 0;
    }
    static std::string levelLine(TempleRun_protect* screen, int index) {
        return static_cast<engine::CCLabelTTF*>(holder(screen, index)->getChildByTag(2))->getString();
    }
};

bool inside(const engine::CCRect& inner, const engine::CCRect& outer) {
    // Shared edges count as inside, so a label that just touches its plate's border passes.
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

// The inactive relations' heading sits between the lower slots' level lines and the list, and
// a row's plate lies under its own names.
TEST_F(TempleGuardians, TheRelationRowsLieUnderTheHeadingOnTheirPlates) {
    TempleRun_protect* screen = openGuardians("6");
    ASSERT_NE(screen, nullptr);
    gametest::dispatch("UITempleAssistants", guardians({}));
    step();
    engine::CCLabelTTF* heading = nullptr;
    // Takes the first label that is a direct child of the screen, so another label placed before
    // the heading would be measured in its place.
    for (unsigned int i = 0; i < screen->getChildrenCount() && heading == nullptr; ++i) {
        heading = dynamic_cast<engine::CCLabelTTF*>(static_cast<engine::CCNode*>(screen->getChildren()->objectAtIndex(i)));
    }
    ASSERT_NE(heading, nullptr);
    const engine::CCRect head = screenstest::worldBox(heading);
    ASSERT_GT(head.size.height, 0.0f);
    // Holder 4 needs level 9, so at level 6 its level line is showing and can serve as the upper
    // limit for the heading.
    ASSERT_TRUE(locked(screen, 4));
    EXPECT_LE(head.getMaxY(), screenstest::worldBox(holder(screen, 4)->getChildByTag(2)).getMinY())
        << "under the slots' lines";
    auto* view = screen->getTable()->getTableView();
    ASSERT_NE(view, nullptr);
    // World y grows upwards, so the view's own height converted to world space is the list's top
    // edge, and the heading's bottom must not fall below it.
    EXPECT_GE(head.getMinY(), view->convertToWorldSpace(engine::CCPoint(0, view->getViewSize().height)).y)
        << "over the list";

    // The row is built alone from its scene file, so its layout is checked without needing a
    // relation in the list.
    auto* row = dynamic_cast<TempleUnActiveCell*>(
        GameHelper::createNodeFromCCB("ccb/", "TempleUnActiveCell", TempleUnActiveCellLoader::loader(), nullptr));
    ASSERT_NE(row, nullptr);
    row->setPosition(engine::CCPoint(160, 38));  // where the list puts a row's origin
    ASSERT_GT(row->getChildrenCount(), 0u);
    auto* plate = dynamic_cast<engine::extension::CCScale9Sprite*>(
        static_cast<engine::CCNode*>(row->getChildren()->objectAtIndex(0)));
    ASSERT_NE(plate, nullptr) << "the row's plate comes first";
    const engine::CCRect box = screenstest::worldBox(plate);
    EXPECT_TRUE(inside(screenstest::worldBox(row->getNameLabel()), box));
    EXPECT_TRUE(inside(screenstest::worldBox(row->getRelationLabel()), box));
}

TEST_F(TempleGuardians, BindTheirSceneFiles) {
    screenstest::expectBindsContract<TempleRun_protectLoader>("TempleRun_protect");
    screenstest::expectBindsContract<TempleUnActiveCellLoader>("TempleUnActiveCell");
    screenstest::expectBindsContract<TempleTeamCellLoader>("TempleTeamCell");
}

TEST_F(TempleGuardians, SlotsOpenByTempleLevel) {
    // The levels sit on both sides of a step: 2 gives one slot and 3 gives two, 14 gives seven and
    // 15 gives eight. Level 0 still opens one slot, and 99 stays at eight.
    EXPECT_EQ(TempleRun_protect::getOpenSlotCount(0), 1);
    EXPECT_EQ(TempleRun_protect::getOpenSlotCount(2), 1);
    EXPECT_EQ(TempleRun_protect::getOpenSlotCount(3), 2);
    EXPECT_EQ(TempleRun_protect::getOpenSlotCount(14), 7);
    EXPECT_EQ(TempleRun_protect::getOpenSlotCount(15), 8);
    EXPECT_EQ(TempleRun_protect::getOpenSlotCount(99), 8);
    TempleRun_protect* screen = openGuardians("2");
    ASSERT_NE(screen, nullptr);
    gametest::dispatch("UITempleAssistants", guardians({}));
    EXPECT_TRUE(blinking(screen, 0));
    EXPECT_FALSE(locked(screen, 0));
    for (int i = 1; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(locked(screen, i));
        // Holder i opens at level 2 * i + 1, so holder 1 names level 3 and holder 7 names level
        // 15, in step with the counts above.
        EXPECT_EQ(levelLine(screen, i), LangMgr::getInstance()->formatText(487, "d", 100, 2 * i + 1));
    }
}

TEST_F(TempleGuardians, GuardiansOccupyTheirSlotsAndTheRestAreOpenOrLocked) {
    TempleRun_protect* screen = openGuardians("6");
    ASSERT_NE(screen, nullptr);
    // The seeded player's companions 2 and 3; a guardian that is not a companion leaves its slot.
    gametest::dispatch("UITempleAssistants", guardians({2, 3}));
    EXPECT_TRUE(occupied(screen, 0));
    EXPECT_TRUE(occupied(screen, 1));
    // Level 6 opens three slots, holders 0 to 2; two guardians fill the first two and leave holder
    // 2 open and empty.
    EXPECT_TRUE(blinking(screen, 2));
    EXPECT_FALSE(occupied(screen, 2));
    for (int i = 3; i < 8; ++i) EXPECT_TRUE(locked(screen, i)) << i;
    // Ten ids: the first eight are drawn, the rest ignored with one line; a slot beyond the open
    // count is drawn locked though the list names a guardian for it.
    enginetest::LogCapture log;
    gametest::dispatch("UITempleAssistants", guardians({2, 3, 2, 3, 2, 3, 2, 3, 2, 3}));
    EXPECT_TRUE(log.contains("temple: 10 guardians for 8 slots"));
    // Holder 2 was empty after the first list, so a guardian in it now proves that the longer list
    // was drawn and not dropped whole.
    EXPECT_TRUE(occupied(screen, 2));
    EXPECT_TRUE(locked(screen, 3));
    EXPECT_FALSE(occupied(screen, 3));
    // A body that does not parse changes nothing.
    std::string bytes;
    guardians({2}).SerializeToString(&bytes);
    // Cutting the last byte removes the id's value, so the message ends in the middle of a field
    // and parsing fails.
    gametest::dispatchBytes("UITempleAssistants", bytes.substr(0, bytes.size() - 1));
    // Had the cut body been taken as a list of one guardian, or as an empty one, holder 2 would
    // have lost its guardian.
    EXPECT_TRUE(occupied(screen, 2));
}

TEST_F(TempleGuardians, ASlotAboveTheLevelOnlySaysWhatItNeeds) {
    TempleRun_protect* screen = openGuardians("6");
    ASSERT_NE(screen, nullptr);
    gametest::dispatch("UITempleAssistants", guardians({}));
    // Menu item 4 stands for holder 3, which opens at level 2 * 3 + 1 = 7, one above the player's
    // level; that 7 is the number in the box.
    auto* fourth = dynamic_cast<engine::CCMenuItem*>(screen->getMenu()->getChildByTag(4));
    ASSERT_NE(fourth, nullptr);
    EXPECT_TRUE(screenstest::press(fourth));
    ASSERT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(boxes().boxes()[0].text, LangMgr::getInstance()->formatText(498, "d", 100, 7));
    commands().expectNothingSent();
    for (unsigned int i = 0; i < screen->getChildrenCount(); ++i) {
        EXPECT_EQ(dynamic_cast<TempleTeamPanel*>(static_cast<engine::CCNode*>(screen->getChildren()->objectAtIndex(i))),
                  nullptr);
    }
    // At level 7 the choice panel opens over the screen.
    PersonManager::getInstance()->getPerson()->templelevel = "7";
    // The same item is pressed with no new list and no reopened screen, so the tap must go by the
    // player's level at that moment.
    EXPECT_TRUE(screenstest::press(fourth));
    TempleTeamPanel* panel = nullptr;
    for (unsigned int i = 0; i < screen->getChildrenCount() && panel == nullptr; ++i) {
        panel = dynamic_cast<TempleTeamPanel*>(static_cast<engine::CCNode*>(screen->getChildren()->objectAtIndex(i)));
    }
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getZOrder(), templetag::kTeamPanelZ);
    // The remembered slot is the menu item's tag, counted from 1, and not the holder's index 3.
    EXPECT_EQ(TempleRun_protect::selectedSlotTag(), 4);
}

TEST_F(TempleGuardians, TheChoiceGoesOutForTheTappedSlot) {
    TempleRun_protect* screen = openGuardians("6");
    ASSERT_NE(screen, nullptr);
    auto* third = dynamic_cast<engine::CCMenuItem*>(screen->getMenu()->getChildByTag(3));
    ASSERT_NE(third, nullptr);
    // The tap must come before the send, since the send call is given no slot and relies on the
    // one remembered from the tap.
    EXPECT_TRUE(screenstest::press(third));
    screen->sendSetAssistant("10045", "10005");
    // Tag 3 goes out as slot 2, because the command counts from 0. Of the two ids passed, only the
    // first appears in it.
    commands().expectSent({"SetAssistant 2 10045"});
}

TEST_F(TempleGuardians, WithoutCandidatesTheChoiceOffersTheMarket) {
    TempleRun_protect* screen = openGuardians("6");
    ASSERT_NE(screen, nullptr);
    // Every companion in the line-up: no candidate.
    engine::CCArray* companions = PersonManager::getInstance()->getPerson()->getNpcList();
    for (unsigned int i = 0; companions != nullptr && i < companions->count(); ++i) {
        // A companion with a position counts as being in the line-up. The positions are written
        // before the panel is initialised, so that it finds nobody left to offer.
        static_cast<NPC*>(companions->objectAtIndex(i))->position = std::to_string(i + 1);
    }
    auto* panel = TempleTeamPanel::create();
    panel->initView();
    screen->addChild(panel, templetag::kTeamPanelZ);
    EXPECT_EQ(panel->getCandidates()->count(), 0u);
    EXPECT_EQ(panel->getChildByTag(TempleTeamPanel::kScrollTag), nullptr);
    // The recorder has to exist before the confirm, or the post would go by unseen.
    modeltest::NotificationRecorder posts({"uiChangePanel"});
    // Confirming makes the hub switch panels, which can tear down the temple screen with this
    // child; the extra reference keeps the panel alive until the release at the end.
    panel->retain();
    panel->onConfirm(nullptr);
    ASSERT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(static_cast<engine::CCInteger*>(posts.entries()[0].object)->getValue(), 6);
    // The panel sends nothing; the shop the hub switches to asks for its lists on entry.
    commands().expectSent({unsequenced("BoughtVipGifts"), unsequenced("GetSaleList")});
    panel->release();
}

}  // namespace
