// The arena screen's two award rows on its tabs 1 and 2: the exchange row's look and command by
// the player's points (below, equal, above the price), what an award type the tables cannot
// show leaves on a reused row, and the rank award row's look, command or refusal for the top
// award and for each kind of award bit.
#include <gtest/gtest.h>

#include <string>

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"
#include "Classes/ui/panel/jingjichang/ArenaAwards.h"
#include "Classes/ui/panel/jingjichang/ArenaScreens.h"
#include "Classes/ui/panel/jingjichang/LingJiangLayer.h"
#include "Classes/ui/panel/jingjichang/PKPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/touch/CCTouch.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/Classes/screens/arena/ArenaTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

// Opens the arena panel on a chosen standing, finds one award row and checks both its look and
// what acting on it does. ArenaAwardRows::open delivers the standing, selects the tab and drops
// the commands sent so far; cellWhere then scrolls to find the row. Tab 1 holds LingJiangLayer
// rows and tab 2 RankAwardCell rows. Each action must end in one expected command or in a toast
// with nothing sent. Some tests skip the lookup and call updateCell on a living cell, as a list
// does when it reuses one.
bool showsFrame(engine::CCNode* node, const char* name) {
    // A null node or one that is no sprite gives null here, and the function then answers false.
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    // A frame name missing from the cache also gives false, so a sheet that was not loaded shows
    // up as a failed check and not as a crash.
    return sprite != nullptr && frame != nullptr && sprite->isFrameDisplayed(frame);
}

// A finger put down on the row's centre, as a press of a button hidden under the taken mark
// would be: the row's own tap test sees a tap.
void touchDown(TableCell* cell) {
    // The identity converter lets the world point pass through unchanged, so the cell reads the
    // very centre computed below. The converter is global, hence the old one is kept and put back
    // at the end.
    engine::ViewToGLConverter previous =
        engine::setViewToGLConverter([](const engine::CCPoint& point) { return point; });
    const engine::CCPoint centre = screenstest::worldCentre(cell);
    engine::CCTouch touch;
    touch.setTouchInfo(0, centre.x, centre.y);
    // Only the start of the touch is delivered; no move or end follows.
    cell->ccTouchBegan(&touch, nullptr);
    engine::setViewToGLConverter(previous);
}

class ArenaAwardRows : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before going on.
        if (HasFatalFailure()) return;
        // The screens must be registered before open switches to the panel.
        ASSERT_TRUE(registerArenaScreens());
        engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
        frames->addSpriteFramesWithFile("image/element/character/renwuHead.plist");
        frames->addSpriteFramesWithFile("image/element/character/renwuHead1.plist");
    }
    // The defaults describe a player with no award bits set who was 20th yesterday, so a test
    // names only what it is about. The result is null when the panel does not come up, and callers
    // assert on it.
    PKPanel* open(int tab, int32_t activated = 0, int32_t took = 0, int yesterday = 20) {
        auto* panel = screenstest::switchTo<PKPanel>(PanelType_PK);
        if (panel == nullptr) return nullptr;
        step();
        arenatest::pb::MyArenaData data = arenatest::standing(17);
        data.set_arenaawardactivated(activated);
        data.set_arenaawardtookstatus(took);
        data.set_yesterdayarenarank(yesterday);
        arenatest::rival(data.mutable_canchallenge(), 1000, "侠客", 9);
        arenatest::deliver("ArenaDataGet", data);
        step();
        // The tab is chosen only after the standing has been delivered and a frame has run, so its
        // rows are built from the data given here.
        panel->onTabClicked(tab);
        step();
        // Throws away what opening and switching sent; otherwise expectSent and expectNothingSent
        // would see those commands along with the press.
        commands().take();
        return panel;
    }
    // The shown row that matches, looked for at the list's top and then at its end.
    template <class Cell>
    Cell* cellWhere(PKPanel* panel, const std::function<bool(Cell*)>& match) {
        // A list has cells only for the rows it shows, so one position is not enough. A row that
        // shows at neither edge is not found.
        for (bool end : {false, true}) {
            panel->getTable()->scrollToEdge(end);
            step();
            // Indexes 0 to 11 are tried; those without a cell give null and are passed over.
            for (unsigned int i = 0; i < 12; ++i) {
                auto* cell = screenstest::cellAt<Cell>(panel->getTable(), i);
                if (cell != nullptr && match(cell)) return cell;
            }
        }
        // Callers assert on the result, so a missing row fails the test before it is used.
        return nullptr;
    }
};

TEST_F(ArenaAwardRows, TheExchangeFollowsThePointsAgainstThePrice) {
    // The player has 300 points; the table's rows cost 100, 200, 300, 400 and 500.
    PKPanel* panel = open(1);
    ASSERT_NE(panel, nullptr);
    // With 300 points, row 2 at 200 and row 3 at exactly 300 can be bought, while row 4 at 400
    // cannot: an equal price is enough.
    const struct {
        const char* id;
        bool enough;
    } cases[] = {{"2", true}, {"3", true}, {"4", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        LingJiangLayer* cell =
            cellWhere<LingJiangLayer>(panel, [&](LingJiangLayer* row) { return row->getAward() && row->getAward()->id == c.id; });
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(showsFrame(cell->getButton()->getNormalImageNode(), c.enough ? "bt_normal_005.png" : "bt_disable_005.png"));
        EXPECT_EQ(std::string(cell->getCaption()->getString()), LangMgr::getInstance()->getText(657));
        // The disabled look is only a picture: the button still takes the press, and the refusal
        // comes as a toast.
        EXPECT_TRUE(screenstest::press(cell->getButton()));
        if (c.enough) {
            commands().expectSent({std::string("ConvertArenaPoints ") + c.id});
            EXPECT_TRUE(screenkit::ListOffsetKeeper::isRemembered()) << "the list's place kept for the reply";
            // The remembered place is static state, so it is cleared before the next case.
            screenkit::ListOffsetKeeper::forget();
        } else {
            commands().expectNothingSent();
            boxes().expectToast(289);
        }
    }
}

TEST_F(ArenaAwardRows, AnAwardTheTablesCannotShowLeavesNothingOfThePreviousRow) {
    PKPanel* panel = open(1);
    ASSERT_NE(panel, nullptr);
    auto* cell = screenstest::cellAt<LingJiangLayer>(panel->getTable(), 0);
    ASSERT_NE(cell, nullptr);
    // Makes sure the picture was showing, so that its absence after the update is the update's
    // doing.
    ASSERT_TRUE(cell->getHead()->isVisible());
    // The award is autoreleased and not retained by the test, which runs no frame while it uses
    // the object.
    auto* strange = new ArenaPointAward();
    strange->autorelease();
    strange->id = "9";
    strange->points = "50";
    // The text reads type:id:count. Type 999 is unknown, so the name part stays empty, and the
    // count 7.9 loses its fraction, leaving "X7".
    strange->configText = "999:40003:7.9";
    cell->updateCell(strange);
    EXPECT_FALSE(cell->getHead()->isVisible()) << "no picture of the previous row";
    EXPECT_EQ(std::string(cell->getNameLabel()->getString()), "X7");
    EXPECT_EQ(std::string(cell->getDescription()->getString()), "");
    EXPECT_EQ(cell->getAwardType(), 999);
    // Reused again for a known award: its picture comes back.
    cell->updateCell(ArenaManager::getInstance()->getIntegralRewards()->objectAtIndex(0));
    EXPECT_TRUE(cell->getHead()->isVisible());
    EXPECT_EQ(cell->getAwardType(), 7);
    EXPECT_EQ(cell->getCount(), "1");
}

TEST_F(ArenaAwardRows, ACompanionAwardReadsItsPictureKindAndFragmentMark) {
    PKPanel* panel = open(1);
    ASSERT_NE(panel, nullptr);
    auto* cell = screenstest::cellAt<LingJiangLayer>(panel->getTable(), 0);
    ASSERT_NE(cell, nullptr);
    auto* soul = new ArenaPointAward();
    soul->autorelease();
    soul->id = "8";
    soul->points = "300";
    // Type 2, id 10117, count 5. The picture kind expected below is 3, so kind and award type are
    // separate numbers and must not be mixed up.
    soul->configText = "2:10117:5";
    cell->updateCell(soul);
    EXPECT_EQ(cell->getImageKind(), 3);
    EXPECT_TRUE(cell->getFragmentMark()->isVisible());
    LangMgr* lang = LangMgr::getInstance();
    EXPECT_EQ(std::string(cell->getNameLabel()->getString()), "白露凝" + lang->getText(94) + "X5");
    // The pieces in order: text 533, the price 300, text 297, the count 5, text 253, then the name
    // with text 94. Text 253 is the measure word that item awards leave out.
    EXPECT_EQ(std::string(cell->getDescription()->getString()),
              lang->getText(533) + "300" + lang->getText(297) + "5" + lang->getText(253) + "白露凝" + lang->getText(94));
}

// An item award (types 7, 101, 105 and 106) names its count without the measure word that a
// companion's, weapon's or piece's description carries.
TEST_F(ArenaAwardRows, AnItemAwardsDescriptionHasNoMeasureWord) {
    PKPanel* panel = open(1);
    ASSERT_NE(panel, nullptr);
    auto* cell = screenstest::cellAt<LingJiangLayer>(panel->getTable(), 0);
    ASSERT_NE(cell, nullptr);
    LangMgr* lang = LangMgr::getInstance();
    const std::string itemName = ItemManager::getInstance()->getItemData("40003")->name;
    // One cell is updated four times, so each pass also shows that nothing of the previous type
    // stays in the texts.
    for (int type : {7, 101, 105, 106}) {
        SCOPED_TRACE(type);
        auto* award = new ArenaPointAward();
        award->autorelease();
        award->id = "9";
        award->points = "120";
        award->configText = std::to_string(type) + ":40003:6";
        cell->updateCell(award);
        EXPECT_EQ(cell->getAwardType(), type);
        // With price 120 and count 6 the item's name follows the count directly, with no text 253
        // between and no text 94 after.
        EXPECT_EQ(std::string(cell->getDescription()->getString()),
                  lang->getText(533) + "120" + lang->getText(297) + "6" + itemName);
        EXPECT_EQ(std::string(cell->getNameLabel()->getString()), itemName + "X6");
    }
}

TEST_F(ArenaAwardRows, EachRankAwardShowsItsLookAndActsByItsBit) {
    enum Look { Enabled, Disabled, Taken };
    // Both numbers are bit masks. Rows 1 to 4 go by bits 27, 28, 1 and 2, and the command carries
    // the bit's position, not the row: row 3 with 1 << 1 sends 1. Row 1 with its bit in both masks
    // is taken. Row 7 stays disabled although bit 4 is set, so that bit does not enable it.
    const struct {
        int rowIndex;
        int32_t activated, took;
        Look look;
        const char* sent;  // null: a toast
        int toast;
    } cases[] = {{1, 1 << 27, 0, Enabled, "RetrieveFirstAchievedArenaAward 27", 0},
                 {2, 1 << 28, 0, Enabled, "RetrieveFirstAchievedArenaAward 28", 0},
                 {3, 1 << 1, 0, Enabled, "RetrieveFirstAchievedArenaAward 1", 0},
                 {4, 1 << 2, 0, Enabled, "RetrieveFirstAchievedArenaAward 2", 0},
                 {1, 1 << 27, 1 << 27, Taken, nullptr, 67},
                 {3, 0, 0, Disabled, nullptr, 524},
                 {7, 1 << 4, 0, Disabled, nullptr, 524}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.rowIndex << " " << c.activated << " " << c.took);
        // Each case delivers its own masks through open, so no row keeps the look of the case
        // before.
        PKPanel* panel = open(2, c.activated, c.took);
        ASSERT_NE(panel, nullptr);
        RankAwardCell* cell =
            cellWhere<RankAwardCell>(panel, [&](RankAwardCell* row) { return row->getRowIndex() == c.rowIndex; });
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getTakenMark()->isVisible(), c.look == Taken);
        // The taken mark and the button exclude each other; a disabled row still shows its button.
        EXPECT_EQ(cell->getButton()->isVisible(), c.look != Taken);
        if (c.look != Taken) {
            EXPECT_TRUE(showsFrame(cell->getButton()->getNormalImageNode(),
                                   c.look == Enabled ? "bt_normal_005.png" : "bt_disable_005.png"));
        }
        if (c.look == Taken) {
            // With the button hidden, the touch goes to the row first and its handler is then
            // called directly.
            touchDown(cell);
            cell->fun(nullptr);
        } else {
            EXPECT_TRUE(screenstest::press(cell->getButton()));
        }
        if (c.sent != nullptr) {
            commands().expectSent({c.sent});
        } else {
            commands().expectNothingSent();
            boxes().expectToast(c.toast);
        }
        // Cleared in every case, so a place remembered by one that sent does not reach the next.
        screenkit::ListOffsetKeeper::forget();
    }
}

TEST_F(ArenaAwardRows, TheTopAwardFollowsYesterdaysRankAndTheFlag) {
    Person* person = PersonManager::getInstance()->getPerson();
    // First place yesterday with the flag set can take the award; first place without the flag
    // counts as already taken. Rank 5 is neither, so it shows no taken mark but is refused all the
    // same.
    const struct {
        int yesterday;
        bool flag;
        bool taken;
        const char* sent;
    } cases[] = {{1, true, false, "TakeTopArenaAward"}, {1, false, true, nullptr}, {5, false, false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yesterday << " " << c.flag);
        // Set before open, so that the row is already built with this flag.
        person->setcantakearenatopaward(c.flag);
        PKPanel* panel = open(2, 0, 0, c.yesterday);
        ASSERT_NE(panel, nullptr);
        RankAwardCell* cell =
            cellWhere<RankAwardCell>(panel, [](RankAwardCell* row) { return row->getRowIndex() == 0; });
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getTakenMark()->isVisible(), c.taken);
        // The fragment mark, name and icon are the same in all three cases; only the taken mark
        // and the outcome differ.
        EXPECT_TRUE(cell->getFragmentMark()->isVisible());
        EXPECT_EQ(std::string(cell->getNameLabel()->getString()), LangMgr::getInstance()->getText(346));
        EXPECT_EQ(cell->getIconType(), 10);
        EXPECT_EQ(cell->getIconId(), "10117");
        touchDown(cell);
        cell->fun(nullptr);
        if (c.sent != nullptr) {
            commands().expectSent({c.sent});
        } else {
            commands().expectNothingSent();
            // Both refusals, already taken and not first, give the same toast.
            boxes().expectToast(268);
        }
        screenkit::ListOffsetKeeper::forget();
    }
}

}  // namespace
