// The arena list's row on a list host of a stand-in arena panel: what each fill shows (medal
// or number, award figure, caption and plate by status, level digits, head), that a reused row
// shows only its new player, what its two buttons send, post or hand to the panel, the drag
// that is no tap, its registration as cell kind 8 and its file's contract.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/CellKinds.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"
#include "Classes/ui/panel/jingjichang/ArenaListOwner.h"
#include "Classes/ui/panel/jingjichang/ArenaScreens.h"
#include "Classes/ui/panel/jingjichang/PKCell.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/Classes/screens/arena/ArenaTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

// The arena panel's stand-in: a list of arena rows, the panel calls recorded.
class ArenaTestPanel : public hubtest::TestPanel, public ArenaListOwner {
public:
    ArenaTestPanel() : hubtest::TestPanel(PanelType_PK) {}
    ~ArenaTestPanel() override {
        // Gives back the reference showList took on the last array.
        if (data != nullptr) data->release();
    }
    // Used as the hub's create function. The panel comes back autoreleased, so whoever keeps it
    // must retain it; a failed init gives null and leaves nothing allocated.
    static CCPanel* make() {
        auto* panel = new ArenaTestPanel();
        if (!panel->init()) {
            delete panel;
            return nullptr;
        }
        panel->autorelease();
        return panel;
    }
    void cellCallBack(int code, void* record) override {
        auto* row = dynamic_cast<ArenaData*>(static_cast<engine::CCObject*>(record));
        calls.push_back("cellCallBack " + std::to_string(code) + " " + (row != nullptr ? row->name : "<none>"));
    }
    void setRefreshOnArenaData(bool on) override { calls.push_back(on ? "refresh on" : "refresh off"); }
    void saveTableOffset() override { calls.push_back("saveTableOffset"); }
    // Shows the records as rows of kind 8 and owns one reference to the array. The host is made on
    // the first call only; later calls swap the data and reload the same host.
    CCTableViewLayer* showList(engine::CCArray* records) {
        // Retain before release: if the same array is passed again, releasing it first could free
        // it.
        if (records != nullptr) records->retain();
        if (data != nullptr) data->release();
        data = records;
        if (host == nullptr) {
            host = CCTableViewLayer::create();
            addChild(host);
            // A window 390 high over rows of 130 holds three rows, which is why the fill test
            // reads only indexes 0 to 2 through the list.
            host->setTableInfo(engine::CCSize(640, 390), engine::CCPoint(-320, -200), engine::CCSize(606, 130), 8);
        }
        host->reloadTable(data, 8, false);
        return host;
    }
    std::vector<std::string> calls;
    CCTableViewLayer* host = nullptr;
    engine::CCArray* data = nullptr;
};

class ArenaRow : public screenstest::ScreenFixture {
protected:
    // Colour drawing goes off before the base fixture starts and comes back on after it has ended,
    // so the whole life of a test runs without it.
    void SetUp() override {
        hubtest::TestPanel::drawsColour() = false;
        ScreenFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before going on.
        if (HasFatalFailure()) return;
        // The stand-in takes the arena screen's place for these rows.
        HubRegistry::forgetPanel(PanelType_PK);
        PanelMaker maker;
        maker.create = &ArenaTestPanel::make;
        HubRegistry::registerPanel(PanelType_PK, maker);
        // The head sheets, as the client loads them at the login.
        engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
        frames->addSpriteFramesWithFile("image/element/character/renwuHead.plist");
        frames->addSpriteFramesWithFile("image/element/character/renwuHead1.plist");
        // Five qi lets the challenge button work by default; the tests that need none overwrite
        // it.
        PersonManager::getInstance()->getPerson()->qi = "5";
        ArenaManager::getInstance()->myrank = "17";
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        hubtest::TestPanel::drawsColour() = true;
    }
    // Makes an autoreleased record: it must be retained or put in an array before the pool drains.
    // The power is text joined, not added, so rank "17" gives "517" and each rank has a power of
    // its own.
    static ArenaData* row(const std::string& id, const std::string& name, const std::string& rank,
                          const std::string& status, bool real = true) {
        auto* record = new ArenaData();
        record->id = id;
        record->name = name;
        record->rank = rank;
        record->level = "42";
        record->status = status;
        record->real = real;
        record->battlePower = "5" + rank;
        record->actorTypeIds = {"10002"};
        record->autorelease();
        return record;
    }
    ArenaTestPanel* open(engine::CCArray* rows) {
        auto* panel = screenstest::switchTo<ArenaTestPanel>(PanelType_PK);
        if (panel == nullptr) return nullptr;
        panel->showList(rows);
        step();
        return panel;
    }
    // Takes the first menu among the cell's direct children and gives its item at index: 0 is the
    // action button, 1 the head button. A null cell or missing menu gives null, which the press
    // check then reports.
    static engine::CCMenuItem* button(PKMeCell* cell, int index) {
        if (cell == nullptr) return nullptr;
        engine::CCNode* menu = nullptr;
        engine::CCArray* children = cell->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count() && menu == nullptr; ++i) {
            menu = dynamic_cast<engine::CCMenu*>(children->objectAtIndex(i));
        }
        if (menu == nullptr || menu->getChildren() == nullptr) return nullptr;
        return dynamic_cast<engine::CCMenuItem*>(menu->getChildren()->objectAtIndex(index));
    }
    // Compares with the cached frame of that name, so the frame's sheet must be loaded by then.
    static bool showsFrame(engine::CCSprite* sprite, const char* frame) {
        return sprite != nullptr &&
               sprite->isFrameDisplayed(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame));
    }
    // A missing label reads as "<null>", so the comparison fails with a message instead of
    // crashing.
    static std::string text(engine::CCLabelTTF* label) { return label != nullptr ? label->getString() : "<null>"; }
};

TEST_F(ArenaRow, TheFileBindsItsContractAndKindEightIsRegistered) {
    screenstest::expectBindsContract<PKMeCellLoader>("PKMeCell");
    EXPECT_TRUE(registerArenaScreens());
    EXPECT_TRUE(ToolkitRegistry::hasCellKind(8));
    const cellkinds::Row* kind = cellkinds::row(8);
    // Stops here if the kind has no row, as the lines below read through the pointer.
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->cellClass, "PKMeCell");
    EXPECT_STREQ(kind->sceneFile, "PKMeCell");
    EXPECT_TRUE(kind->panelLink);
}

TEST_F(ArenaRow, TheAwardFigureFollowsTheRank) {
    // Pairs sit on both sides of the steps: rank 10 gives 215 but 11 gives 209, and 1000 gives 180
    // but 1001 gives 170. Ranks below 1 earn 0, and 10001 still gets the 80 of rank 10000.
    const std::pair<int, int> rows[] = {{0, 0},     {-4, 0},     {1, 300},    {2, 280},   {3, 265},  {9, 220},
                                        {10, 215},  {11, 209},   {100, 200},  {101, 198}, {1000, 180}, {1001, 170},
                                        {10000, 80}, {10001, 80}};
    for (const auto& r : rows) EXPECT_EQ(arena::rankAward(r.first), r.second) << "rank " << r.first;
}

TEST_F(ArenaRow, EachFillShowsTheRowsRankCaptionPlateAndPlayer) {
    struct Case {
        const char* rank;
        const char* status;
        bool me;
        const char* medal;  // null: the number shows
        int caption;
        const char* award;
    };
    // Statuses 0 to 3 each have a caption id of their own, the player's row has 486 in spite of
    // its empty status, and the unknown status 7 has -1, meaning an empty caption. Ranks 11 and 17
    // both earn 209, so the award depends on the band and not on the exact rank.
    const Case cases[] = {{"1", "0", false, "ft_019.png", 290, "300"}, {"2", "1", false, "ft_020.png", 397, "280"},
                          {"3", "2", false, "ft_021.png", 510, "265"}, {"4", "3", false, nullptr, 360, "255"},
                          {"17", "", true, nullptr, 486, "209"},       {"11", "7", false, nullptr, -1, "209"}};
    engine::CCArray* rows = engine::CCArray::create();
    for (const Case& c : cases) {
        ArenaData* record = row(std::string("90") + c.rank, std::string("侠客") + c.rank, c.rank, c.status);
        record->isMe = c.me;
        // Only the first character is tested, which is enough because rank "2" is the only case
        // starting with it. A case such as "20" would be marked lucky as well.
        record->isLuck = c.rank[0] == '2';
        rows->addObject(record);
    }
    ArenaTestPanel* panel = open(rows);
    ASSERT_NE(panel, nullptr);
    for (unsigned int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].rank);
        auto* cell = screenstest::cellAt<PKMeCell>(panel->host, i);
        ASSERT_NE(cell, nullptr);
        const Case& c = cases[i];
        EXPECT_EQ(cell->getMedal()->isVisible(), c.medal != nullptr);
        EXPECT_EQ(cell->getRankLabel()->isVisible(), c.medal == nullptr);
        // A case without a medal has no frame name to look up, so the frame is compared only when
        // one is given.
        if (c.medal != nullptr) EXPECT_TRUE(showsFrame(cell->getMedal(), c.medal));
        EXPECT_EQ(text(cell->getAwardLabel()), c.award);
        EXPECT_EQ(text(cell->getCaptionLabel()), LangMgr::getInstance()->getText(c.caption));
        EXPECT_EQ(text(cell->getNameLabel()), std::string("侠客") + c.rank);
        EXPECT_EQ(text(cell->getPowerLabel()), std::string("5") + c.rank);
        EXPECT_EQ(cell->getLuckSprite()->isVisible(), c.rank[0] == '2');
        EXPECT_FLOAT_EQ(cell->getBackground()->getPreferredSize().width, 600);
        EXPECT_FLOAT_EQ(cell->getBackground()->getPreferredSize().height, 130);
        ASSERT_NE(cell->getLevelLabel()->getChildren(), nullptr);
        // The level is drawn as a child node of the label, so the count shows that a fill put one
        // there.
        EXPECT_EQ(cell->getLevelLabel()->getChildrenCount(), 1u) << "one digit node";
    }
    // The rows below the first three: refill one cell with each remaining case.
    auto* cell = screenstest::cellAt<PKMeCell>(panel->host, 0);
    ASSERT_NE(cell, nullptr);
    for (unsigned int i = 3; i < 6; ++i) {
        SCOPED_TRACE(cases[i].rank);
        const Case& c = cases[i];
        // Fills the cell directly, without the list. It last showed rank 1 with a medal, so the
        // first refill must also hide that medal and bring the number back.
        cell->updateCell(rows->objectAtIndex(i));
        EXPECT_FALSE(cell->getMedal()->isVisible());
        EXPECT_TRUE(cell->getRankLabel()->isVisible());
        EXPECT_EQ(text(cell->getRankLabel()), c.rank);
        EXPECT_EQ(text(cell->getAwardLabel()), c.award);
        EXPECT_EQ(text(cell->getCaptionLabel()), c.caption >= 0 ? LangMgr::getInstance()->getText(c.caption) : "")
            << "an unknown status offers no other row's caption";
        EXPECT_EQ(cell->getLevelLabel()->getChildrenCount(), 1u) << "refills leave one digit node";
    }
}

TEST_F(ArenaRow, AReusedRowShowsOnlyItsNewPlayerAndItsButtonActsOnIt) {
    ArenaData* first = row("31", "旧人", "20", "0");
    ArenaData* bare = row("32", "新人", "21", "0");
    // Without type ids there is no companion to take a head from, which is the case where an old
    // head could stay behind.
    bare->actorTypeIds.clear();
    bare->battlePower = "777";
    // This record is in no array, so its own reference keeps it alive through the steps inside
    // open; the release at the end of the test matches it.
    bare->retain();
    engine::CCArray* rows = engine::CCArray::create();
    rows->addObject(first);
    ArenaTestPanel* panel = open(rows);
    ASSERT_NE(panel, nullptr);
    auto* cell = screenstest::cellAt<PKMeCell>(panel->host, 0);
    ASSERT_NE(cell, nullptr);
    engine::CCSpriteFrame* fileHead = nullptr;
    {
        // The file's head image, as a fresh row shows it before a known companion replaces it.
        PKMeCell* fresh = dynamic_cast<PKMeCell*>(ToolkitRegistry::buildCell(8));
        // A cell straight from the registry has had no updateCell, so its icon still shows the
        // image of the scene file.
        ASSERT_NE(fresh, nullptr);
        fileHead = fresh->getIcon()->displayFrame();
        // Kept beyond this block, since the fresh cell is not held by anything here.
        fileHead->retain();
    }
    // Checked before the refill: if the first player already showed the file's head, the later
    // check would prove nothing.
    EXPECT_FALSE(cell->getIcon()->isFrameDisplayed(fileHead)) << "the companion's head replaced the file's";
    cell->updateCell(bare);
    EXPECT_EQ(text(cell->getNameLabel()), "新人");
    EXPECT_EQ(text(cell->getRankLabel()), "21");
    EXPECT_EQ(text(cell->getPowerLabel()), "777");
    EXPECT_TRUE(cell->getIcon()->isFrameDisplayed(fileHead)) << "no companion: the file's head, not the old player's";
    fileHead->release();
    // The command must carry 32. A row that still held its first record would send 31.
    EXPECT_TRUE(screenstest::press(button(cell, 0)));
    commands().expectSent({"AttackArena 32"});
    bare->release();
}

TEST_F(ArenaRow, TheActionButtonChallengesViewsOrReloads) {
    struct Case {
        const char* name;
        const char* rank;
        const char* status;
        bool real;
        bool me;
        const char* qi;
        std::vector<std::string> sent;
        std::vector<std::string> calls;
        bool buyQi;
    };
    // Statuses 0, 1 and 3 challenge. Status 1 with qi "0" sends nothing and posts UIBuyQi instead,
    // while status 2 sends ViewTeam even at qi "0", but only for a real player. The status 3 row
    // also has its panel save the list's place, and the player's own row asks for the ranks after
    // turning the refresh on.
    const Case cases[] = {
        {"above", "10", "0", true, false, "1", {"AttackArena 4294967297"}, {}, false},
        {"below", "30", "3", true, false, "1", {"AttackArena 4294967297"}, {"saveTableOffset"}, false},
        {"no qi", "10", "1", true, false, "0", {}, {}, true},
        {"view", "10", "2", true, false, "0", {"ViewTeam 4294967297"}, {}, false},
        {"dummy", "10", "2", false, false, "1", {}, {}, false},
        {"own", "17", "", true, true, "0", {"GetRanks"}, {"refresh on"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel's calls are not cleared between cases, so each case needs a new panel.
        // Otherwise the "saveTableOffset" of "below" would still be there for "no qi", which
        // expects no calls.
        screenstest::switchTo(PanelType_Interface);
        step();
        PersonManager::getInstance()->getPerson()->qi = c.qi;
        ArenaData* record = row("4294967297", "对手", c.rank, c.status, c.real);
        record->isMe = c.me;
        engine::CCArray* rows = engine::CCArray::create();
        rows->addObject(record);
        ArenaTestPanel* panel = open(rows);
        ASSERT_NE(panel, nullptr);
        // Drops whatever was sent while the panel opened, so that only the press is compared.
        commands().take();
        // Listens from before the press, as a notice posted earlier than that would be missed.
        modeltest::NotificationRecorder posts({"UIBuyQi"});
        auto* cell = screenstest::cellAt<PKMeCell>(panel->host, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(screenstest::press(button(cell, 0)));
        EXPECT_EQ(commands().take(), c.sent);
        EXPECT_EQ(panel->calls, c.calls);
        EXPECT_EQ(posts.entries().size(), c.buyQi ? 1u : 0u);
        screenstest::hideWaitIndicator();
    }
}

TEST_F(ArenaRow, TheHeadButtonHandsRealPlayersToThePanelAndADragDoesNothing) {
    engine::CCArray* rows = engine::CCArray::create();
    rows->addObject(row("41", "真人", "10", "0", true));
    rows->addObject(row("42", "木人", "11", "0", false));
    ArenaTestPanel* panel = open(rows);
    ASSERT_NE(panel, nullptr);
    // Item 1 is the head button. The first row is real and the second is not, so two presses must
    // leave a single call.
    EXPECT_TRUE(screenstest::press(button(screenstest::cellAt<PKMeCell>(panel->host, 0), 1)));
    EXPECT_TRUE(screenstest::press(button(screenstest::cellAt<PKMeCell>(panel->host, 1), 1)));
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"cellCallBack 0 真人"})) << "a dummy player opens nothing";
    // A press during which the list moved 10 points is no tap.
    panel->calls.clear();
    auto* cell = screenstest::cellAt<PKMeCell>(panel->host, 0);
    // The function runs while the button is held down. It shifts the list by 12 points without
    // animation, so the new offset is already in place when the press ends.
    EXPECT_TRUE(screenstest::press(button(cell, 0), [&] {
        engine::CCPoint offset = panel->host->getTableView()->getContentOffset();
        panel->host->getTableView()->setContentOffset(engine::CCPoint(offset.x, offset.y + 12), false);
    }));
    commands().expectNothingSent();
    EXPECT_TRUE(panel->calls.empty());
}

}  // namespace
