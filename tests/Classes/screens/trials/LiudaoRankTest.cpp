// The level run's ranking on the real hub: the list as the controller fills it (with the player
// and without), the rows' badges, stages and award figures, the follow button's 64-bit ids and
// its tap rule, and the player pop-up's three buttons, which keep the row they show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/liudao/LiuDaoRank.h"
#include "Classes/ui/panel/liudao/LiudaoLayer.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/scrollview/CCTableView.h"
#include "tests/Classes/screens/trials/LiudaoTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using engine::CCLabelTTF;
using engine::CCNode;
namespace pb = Q7::Protocol;

// 2^32 + 1, or 4294967297. Cut to 32 bits it would become 1, so a lost upper half shows up in the
// commands that carry the id.
constexpr int64_t kWideId = (int64_t{1} << 32) + 1;

// One row of a scripted ranking. The levelId decides whether a row is made at all: 0 stands for a
// player who reached nothing.
struct Entry {
    int64_t id;
    const char* name;
    int64_t levelId;
    int rank;
};

// Builds the message in the order of the entries, without sorting, so each test decides the order
// and the ranks itself.
pb::LiudaoRankList rankList(const std::vector<Entry>& entries) {
    pb::LiudaoRankList list;
    for (const Entry& e : entries) {
        pb::LiudaoRankData* row = list.add_list();
        row->set_id(e.id);
        row->set_name(e.name);
        row->set_levelid(e.levelId);
        row->set_rank(e.rank);
        // The level follows from the rank, so rank 4 gets level 34, and an Entry needs no field
        // for it.
        row->set_level(30 + e.rank);
    }
    return list;
}

class LiudaoRankTest : public screenstest::ScreenFixture {
protected:
    // The run's state is reset before the base fixture starts, so nothing left by an earlier test
    // is there when the screens come up.
    void SetUp() override {
        liudaotest::resetRun();
        ScreenFixture::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here before the wiring goes on.
        if (HasFatalFailure()) return;
        // The hub's mail writer (which takes the keyboard) replaced by the recording one.
        HubRegistry::clearAll();
        // This stands between the clear and the wiring. The pop-up test relies on the hub still
        // opening this writer once the game services are wired.
        hubtest::registerRecordingMailWriter();
        wireGameServices();
    }
    // Opens the ranking and checks that doing so asks the server for the list exactly once. The
    // null check here does not stop the test, so each caller asserts the returned pointer again
    // before using it. No list has arrived yet on return; the tests deliver their own.
    LiudaoRankLayer* openRanking() {
        LiudaoRankLayer* popup = LiudaoRankLayer::open();
        EXPECT_NE(popup, nullptr);
        step();
        commands().expectSent({"GetLiudaoRanks"});
        // The request is not answered through the server here, so the indicator is taken down by
        // hand before a test presses anything.
        screenstest::hideWaitIndicator();
        return popup;
    }
    // Gives null when the child is not a sprite. The index must be in range, which the caller
    // makes sure of by asserting the child count first.
    static engine::CCSprite* spriteAt(CCNode* parent, unsigned int index) {
        return dynamic_cast<engine::CCSprite*>(parent->getChildren()->objectAtIndex(index));
    }
    // A frame missing from the cache gives false, just like a sprite showing another frame. The
    // sheet must therefore be loaded first, and an expected false only means something beside a
    // case that expects true for the same frame.
    static bool shows(engine::CCSprite* sprite, const char* frameName) {
        engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
        return sprite != nullptr && frame != nullptr && sprite->isFrameDisplayed(frame);
    }
    // Gives null for a row without a follow menu or with an empty one; otherwise the follow button
    // is the menu's first child.
    static engine::CCMenuItem* followItem(LiudaoRankCell* cell) {
        engine::CCMenu* menu = cell->getFollowMenu();
        if (menu == nullptr || menu->getChildren()->count() == 0) return nullptr;
        return dynamic_cast<engine::CCMenuItem*>(menu->getChildren()->objectAtIndex(0));
    }
    // Steps a frame first so the table can lay out its rows after a delivery. An index past the
    // last row gives null, which the tests use to check how many rows there are.
    LiudaoRankCell* cell(LiudaoRankLayer* popup, unsigned int index) {
        step();
        return screenstest::cellAt<LiudaoRankCell>(popup->getTable(), index);
    }
};

// Delivers two lists to the same open pop-up, so the second delivery also shows that the label
// changes from the fallback text to a rank. The player is found by id 1001, which only the second
// list holds.
TEST_F(LiudaoRankTest, TheListShowsThePlayersOwnRankOrText38) {
    LiudaoRankLayer* popup = openRanking();
    ASSERT_NE(popup, nullptr);
    // Without the player (and one entry that reached nothing, which makes no row).
    liudaotest::deliver("GetLiudaoRankList",
                        rankList({{kWideId, "踏雪无痕", 1, 1}, {5002, "九幽散人", 0, 2}, {5003, "天机老人", 4, 3}}));
    EXPECT_EQ(liudaotest::text(popup->getRankLabel()), LangMgr::getInstance()->getText(38));
    LiudaoRankCell* first = cell(popup, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(liudaotest::text(first->getInfoNode()->getChildByTag(0)), "踏雪无痕");
    ASSERT_NE(cell(popup, 1), nullptr);
    EXPECT_EQ(cell(popup, 1)->getRecord()->name, "天机老人");
    // Three entries make two rows. The skipped entry leaves no gap: the player ranked 3 stands at
    // index 1, and index 2 is empty.
    EXPECT_EQ(cell(popup, 2), nullptr);
    // With the player at 4th.
    liudaotest::deliver("GetLiudaoRankList", rankList({{kWideId, "踏雪无痕", 1, 1}, {1001, "种子", 7, 4}}));
    // The label shows the rank the server sent, 4, and not the player's position in the list,
    // which is 2.
    EXPECT_EQ(liudaotest::text(popup->getRankLabel()), "4");
    // Closes the pop-up so that it does not stay open into the next test.
    TipManager::getInstance()->removeAllTips();
}

// What a rank should look like: plate is the frame of the badge's lower sprite, and medal tells
// whether the upper one is ft_019.png.
struct BadgeCase {
    int rank;
    int award;
    const char* plate;
    bool medal;
};

TEST_F(LiudaoRankTest, RowsShowTheirBadgesStagesAndAwardFigures) {
    // The ranks sit on both sides of each change. Ranks 3 and 4 share the award 500 but not the
    // plate, 10 and 11 part 400 from 300, and only rank 1 has the medal. Rank 0 gets the lowest
    // award and the plain plate, so it must not pass for a rank better than 1.
    const BadgeCase cases[] = {{1, 800, "bg_liudao_001.png", true},  {2, 600, "bg_liudao_001.png", false},
                               {3, 500, "bg_liudao_001.png", false}, {4, 500, "bg_098.png", false},
                               {10, 400, "bg_098.png", false},       {11, 300, "bg_098.png", false},
                               {0, 300, "bg_098.png", false}};
    // Without the sheet in the cache shows() would answer false for every frame, and the plate
    // checks would fail.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(LiudaoLayer::kSheet);
    // One cell serves all the cases, as a table reuses its rows, so whatever updateCell fails to
    // clear turns up in the next case.
    auto* cellFromFile = dynamic_cast<LiudaoRankCell*>(ToolkitRegistry::buildCell(LiudaoRankLayer::kCellKind));
    ASSERT_NE(cellFromFile, nullptr);
    for (const BadgeCase& c : cases) {
        SCOPED_TRACE(c.rank);
        EXPECT_EQ(liudao::rankAward(c.rank), c.award);
        auto* record = new LiudaoArena();
        record->rank = std::to_string(c.rank);
        record->name = "流霜";
        record->level = "43";
        record->id = "5008";
        record->levelId = 1;
        cellFromFile->updateCell(record);
        // Gives up the reference that came with new. From here the record lives only as long as
        // the cell holds it.
        record->release();
        EXPECT_EQ(liudaotest::text(cellFromFile->getInfoNode()->getChildByTag(3)), std::to_string(c.award));
        CCNode* badge = cellFromFile->getRankNode();
        // Must stop the case on failure, since the next lines read children 0 and 1. The count
        // also guards reuse: a badge added without removing the last one would make four children
        // in the second case.
        ASSERT_EQ(badge->getChildrenCount(), 2u) << "a plate under a badge";
        EXPECT_TRUE(shows(spriteAt(badge, 0), c.plate));
        EXPECT_EQ(shows(spriteAt(badge, 1), "ft_019.png"), c.medal);
        // The level in digits: one digit node, however often the row is reused.
        CCNode* level = cellFromFile->getInfoNode()->getChildByTag(1);
        EXPECT_EQ(level->getChildrenCount(), 1u);
        EXPECT_NE(level->getChildByTag(screenkit::kDigitNodeTag), nullptr);
    }
    // Stage: group 101 layer "1" formats text 250 with 1 and "1".
    EXPECT_EQ(liudaotest::text(cellFromFile->getInfoNode()->getChildByTag(2)),
              LangMgr::getInstance()->formatText(250, "ds", 100, 1, "1"));
    // A level id the table lacks shows the plain number.
    enginetest::LogCapture log;
    EXPECT_EQ(liudao::stageText(4242), "4242");
    EXPECT_TRUE(log.contains("no level row 4242"));
    // Another record kind shows nothing and keeps none.
    cellFromFile->updateCell(engine::CCArray::create());
    // The cell still held the last case's record before this call, so null shows that the record
    // was dropped and not merely never set.
    EXPECT_EQ(cellFromFile->getRecord(), nullptr);
    EXPECT_EQ(cellFromFile->getRankNode()->getChildrenCount(), 0u);
}

// The wide id is in the first row, so the button that is pressed is the one whose id would suffer
// from being cut to 32 bits.
TEST_F(LiudaoRankTest, FollowSendsTheWholeIdOnlyForATap) {
    LiudaoRankLayer* popup = openRanking();
    ASSERT_NE(popup, nullptr);
    liudaotest::deliver("GetLiudaoRankList",
                        rankList({{kWideId, "踏雪无痕", 1, 1}, {5002, "九幽散人", 4, 2}, {5003, "天机老人", 4, 3}}));
    LiudaoRankCell* first = cell(popup, 0);
    ASSERT_NE(first, nullptr);
    // A press without movement counts as a tap and sends the follow.
    EXPECT_TRUE(screenstest::press(followItem(first)));
    commands().expectSent({"AddFriend 4294967297"});
    screenstest::hideWaitIndicator();
    // The list moved under the finger: no follow.
    engine::extension::CCTableView* table = popup->getTable()->getTableView();
    // The callback moves the list while the press is under way. The press itself still succeeds;
    // what has to change is that no command follows from it.
    EXPECT_TRUE(screenstest::press(followItem(first), [&] {
        const engine::CCPoint at = table->getContentOffset();
        // Only the vertical offset changes, by 12, as in a short scroll of the list.
        table->setContentOffset(engine::CCPoint(at.x, at.y + 12));
    }));
    commands().expectNothingSent();
    // Server ids that are not decimal, or none, send nothing.
    for (const char* id : {"", "12ab", "-"}) {
        SCOPED_TRACE(id);
        // The id is written into the record the row already holds, and the handler is then called
        // directly, without a press. "12ab" matters most: a parser that stops at the first letter
        // would send a follow for player 12.
        first->getRecord()->id = id;
        first->onFollow(nullptr);
        commands().expectNothingSent();
    }
    TipManager::getInstance()->removeAllTips();
}

// Follows one pop-up through its life: opened from a row, kept across a new list, used for a look
// at the team and a mail, then closed. The menu's children are, in order, mail, team and close.
TEST_F(LiudaoRankTest, ThePlayerPopupMailsViewsAndClosesAndKeepsItsRow) {
    LiudaoRankLayer* popup = openRanking();
    ASSERT_NE(popup, nullptr);
    liudaotest::deliver("GetLiudaoRankList", rankList({{kWideId, "踏雪无痕", 1, 1}, {5002, "", 4, 2}}));
    LiudaoRankCell* first = cell(popup, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getRecord(), nullptr);
    first->onCellTapped();
    step();
    auto* tip = liudaotest::popupOf<LiudaoRankTip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(std::string(tip->getNameLabel()->getString()), "踏雪无痕");
    // A new list frees the rows: the pop-up still holds its own.
    liudaotest::deliver("GetLiudaoRankList", rankList({{6001, "白露", 4, 1}}));
    step();
    // The pop-up must hold a reference of its own to the record, because the row it was opened
    // from is gone by now.
    ASSERT_NE(tip->getRecord(), nullptr);
    EXPECT_EQ(tip->getRecord()->name, "踏雪无痕");
    EXPECT_TRUE(screenstest::press(dynamic_cast<engine::CCMenuItem*>(tip->getMenu()->getChildren()->objectAtIndex(1))));
    commands().expectSent({"ViewTeam 4294967297"});
    screenstest::hideWaitIndicator();
    {
        // Mail is asked for through a notification and not a server command. The block limits the
        // recorder to this one press.
        modeltest::NotificationRecorder mail({"MailResponse"});
        EXPECT_TRUE(screenstest::press(dynamic_cast<engine::CCMenuItem*>(tip->getMenu()->getChildren()->objectAtIndex(0))));
        ASSERT_EQ(mail.entries().size(), 1u);
        // The notification carries no object, so a listener cannot learn from it whom the mail is
        // for.
        EXPECT_EQ(mail.entries()[0].object, nullptr);
        ASSERT_NE(liudaotest::popupOf<hubtest::RecordingMailWriter>(), nullptr) << "the hub opened its writer";
        // Takes the writer away again so that it does not lie over the pop-up when the close
        // button is pressed.
        liudaotest::popupOf<hubtest::RecordingMailWriter>()->removeFromParentAndCleanup(true);
    }
    commands().expectNothingSent();
    EXPECT_TRUE(tip->isRunning()) << "asking does not close the pop-up";
    // Closing takes the pop-up off its parent, which could free it. This reference keeps the
    // pointer valid for the getParent() check and is given back right after.
    tip->retain();
    EXPECT_TRUE(screenstest::press(dynamic_cast<engine::CCMenuItem*>(tip->getMenu()->getChildren()->objectAtIndex(2))));
    EXPECT_EQ(tip->getParent(), nullptr);
    tip->release();
    // A row whose name is empty shows it empty; a null record changes nothing.
    LiudaoRankTip* other = LiudaoRankTip::open(nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getRecord(), nullptr);
    // Without a record there is no id to ask about, so the handler must return without sending a
    // command.
    other->onInfo(nullptr);
    commands().expectNothingSent();
    TipManager::getInstance()->removeAllTips();
}

// The player's own rank and its caption stand between the frame's title and the list, clear
// of both.
TEST_F(LiudaoRankTest, TheOwnRankStandsBetweenTheTitleAndTheList) {
    // Compares world boxes, since the title, the labels and the table each have coordinates of
    // their own.
    LiudaoRankLayer* popup = openRanking();
    ASSERT_NE(popup, nullptr);
    // The player is in this list, so the label is measured with a real rank in it.
    liudaotest::deliver("GetLiudaoRankList", rankList({{kWideId, "踏雪无痕", 1, 1}, {1001, "种子", 7, 4}}));
    step();
    const engine::CCRect title = screenstest::worldBox(popup->getInfo()->getBasemap());
    // An empty box would make the comparisons below meaningless, so the title must have a height
    // first.
    ASSERT_GT(title.size.height, 0);
    engine::extension::CCTableView* table = popup->getTable()->getTableView();
    ASSERT_NE(table, nullptr);
    // The table's local y grows upward from its lower edge, so its view height is the upper edge
    // of the visible list.
    const float listTop = table->convertToWorldSpace(engine::CCPoint(0, table->getViewSize().height)).y;
    int texts = 0;
    for (unsigned int i = 0; i < popup->getChildren()->count(); ++i) {
        // Looks at the pop-up's direct children only; labels deeper in the tree, such as those
        // within the rows, are not counted.
        auto* text = dynamic_cast<engine::CCLabelTTF*>(popup->getChildren()->objectAtIndex(i));
        if (text == nullptr) continue;
        ++texts;
        SCOPED_TRACE(text->getString());
        const engine::CCRect box = screenstest::worldBox(text);
        ASSERT_GT(box.size.height, 0);
        // With y growing upward, standing below the title means that the text's highest point is
        // no higher than the title's lowest. Touching edges are allowed.
        EXPECT_LE(box.getMaxY(), title.getMinY());
        EXPECT_GE(box.getMinY(), listTop);
    }
    // Without this count the loop would also pass if it found no label at all.
    EXPECT_EQ(texts, 2) << "the caption and the rank";
    TipManager::getInstance()->removeAllTips();
}

}  // namespace
