// The arena screen on the real hub, its state delivered through the battle controller as the
// server's replies: what it asks for when built, which tab each notification leaves shown, the
// rank bar, the points and the award tab's red dot, the list's place kept once after a row's
// command, the list refilled in place, the replies heard while the battle covers the hub, the
// player pop-up's buttons and its registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/CellKinds.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/jingjichang/ArenaAwards.h"
#include "Classes/ui/panel/jingjichang/ArenaScreens.h"
#include "Classes/ui/panel/jingjichang/LingJiangLayer.h"
#include "Classes/ui/panel/jingjichang/PKCell.h"
#include "Classes/ui/panel/jingjichang/PKPanel.h"
#include "Classes/ui/panel/jingjichang/PKSubInfo.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDirector.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "extensions/scrollview/CCTableView.h"
#include "tests/Classes/screens/arena/ArenaTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

// Runs the arena screen on the wired hub and feeds it replies through the battle controller, so
// data takes the path from message to manager to notification to panel. The usual order is to open
// the panel, drop the commands its building sent, deliver a list and step a frame before reading
// tabs, rows or labels. Singletons such as the person, the arena manager and the remembered list
// place outlive a panel, so tests set or forget them explicitly. A derived fixture further down
// presses the same screen's buttons and compares each command's text.
class ArenaScreen : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        // The hub's mail writer (which takes the keyboard of the GL suites) replaced by the
        // recording one; the rest wired as the client wires it.
        HubRegistry::clearAll();
        hubtest::registerRecordingMailWriter();
        wireGameServices();
        ASSERT_TRUE(registerArenaScreens());
        // A challenge needs qi, so the person starts with some.
        PersonManager::getInstance()->getPerson()->qi = "5";
    }
    // The arena screen, shown by the hub, with the list of `rows` rivals around rank 17 delivered.
    PKPanel* open(int rivals = 10) {
        // Gives null when the hub did not show the arena. The commands of the building are taken
        // away before the list is delivered, so a test sees only what it causes itself.
        auto* panel = screenstest::switchTo<PKPanel>(PanelType_PK);
        if (panel == nullptr) return nullptr;
        step();
        commands().take();
        deliverList(rivals);
        step();
        return panel;
    }
    // Rival i gets id 1000 + i and rank 7 + i. All of them go in as challengers, so the player's
    // row follows them: with 10 rivals it has index 10. With 19 the ranks run up to 25 and the
    // player still comes last. Masks left at 0 mean no award reached or taken.
    static void deliverList(int rivals, int32_t activated = 0, int32_t took = 0) {
        arenatest::pb::MyArenaData data = arenatest::standing(17);
        data.set_arenaawardactivated(activated);
        data.set_arenaawardtookstatus(took);
        for (int i = 0; i < rivals; ++i) {
            arenatest::rival(data.mutable_canchallenge(), 1000 + i, "侠客" + std::to_string(i), 7 + i);
        }
        arenatest::deliver("ArenaDataGet", data);
    }
    // Asks the list's data source and does not count built cells, so rows out of view are
    // included. It gives -1 while there is no table.
    static int rowCount(PKPanel* panel) {
        auto* table = panel->getTable()->getTableView();
        return table != nullptr ? static_cast<int>(panel->getTable()->numberOfCellsInTableView(table)) : -1;
    }
};

TEST_F(ArenaScreen, RegistersTheScreenAndItsThreeRowKinds) {
    // SetUp has already registered the screens, so this is a repeated call and must still report
    // success.
    EXPECT_TRUE(registerArenaScreens()) << "a second wiring keeps the registrations";
    EXPECT_TRUE(HubRegistry::hasPanel(PanelType_PK));
    EXPECT_EQ(HubRegistry::buildRow(PanelType_PK).kind, PanelBuild::Create);
    const struct {
        int kind;
        const char* cls;
        const char* file;
    } kinds[] = {{8, "PKMeCell", "PKMeCell"}, {16, "LingJiangLayer", "LingJiangLayer"},
                 {26, "RankAwardCell", "LingJiangLayer"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        EXPECT_TRUE(ToolkitRegistry::hasCellKind(k.kind));
        const cellkinds::Row* row = cellkinds::row(k.kind);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->cellClass, k.cls);
        EXPECT_STREQ(row->sceneFile, k.file);
        EXPECT_TRUE(row->panelLink);
    }
    screenstest::expectBindsContract<LingJiangLayerLoader>("LingJiangLayer");
    screenstest::expectBindsContract<RankAwardCellLoader>("LingJiangLayer");
}

TEST_F(ArenaScreen, BuildingAsksForTheRanksOnceAndShowsNoTabUntilTheList) {
    auto* panel = screenstest::switchTo<PKPanel>(PanelType_PK);
    ASSERT_NE(panel, nullptr);
    step();
    commands().expectSent({"GetRanks"});
    // -1 stands for no tab: the panel waits for the list before it shows one.
    EXPECT_EQ(panel->getCurrentTab(), -1);
    deliverList(10);
    step();
    EXPECT_EQ(panel->getCurrentTab(), 0);
    EXPECT_EQ(rowCount(panel), 11) << "ten rivals and the player";
    ASSERT_NE(panel->getRankBar(), nullptr);
    EXPECT_TRUE(panel->getRankBar()->isVisible());
    ASSERT_NE(panel->getRankLabel(), nullptr);
    EXPECT_EQ(panel->getRankLabel()->getChildrenCount(), 1u) << "the rank in digits";
    auto* hint = dynamic_cast<engine::CCLabelTTF*>(panel->getRankBar()->getChildByTag(PKPanel::kHintTag));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(std::string(hint->getString()), LangMgr::getInstance()->formatText(409, "d", 200, 100));
    // The 300 is not set in this test; it comes with the standing message that deliverList starts
    // from.
    ASSERT_NE(panel->getPointsLabel(), nullptr);
    EXPECT_STREQ(panel->getPointsLabel()->getString(), "300");
    commands().expectNothingSent();
}

TEST_F(ArenaScreen, TabsShowTheirRowsAndTheRankBarOnlyOnTheList) {
    PKPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->onTabClicked(1);
    step();
    EXPECT_EQ(panel->getCurrentTab(), 1);
    EXPECT_FALSE(panel->getRankBar()->isVisible());
    // cellAt is asked for the award cell's class, so a row left over from the list tab would not
    // pass.
    EXPECT_NE(screenstest::cellAt<LingJiangLayer>(panel->getTable(), 0), nullptr);
    panel->onTabClicked(2);
    step();
    EXPECT_EQ(panel->getCurrentTab(), 2);
    EXPECT_NE(screenstest::cellAt<RankAwardCell>(panel->getTable(), 0), nullptr);
    // The five table rows are bits 1 to 5 of the award masks; the red dot test relies on the same
    // count.
    EXPECT_EQ(rowCount(panel), 3 + 5) << "top, two first-achievement awards, the table's five rows";
    // Called directly, because a number without a tab must leave the present one standing.
    panel->showTab(3);
    EXPECT_EQ(panel->getCurrentTab(), 2) << "no tab 3";
    panel->onTabClicked(0);
    step();
    EXPECT_TRUE(panel->getRankBar()->isVisible());
    const int own = ArenaManager::getInstance()->getMyArenaIndex();
    // The cell is looked up at the player's index, so finding it there shows that returning to tab
    // 0 brought that row into view.
    auto* ownRow = screenstest::cellAt<PKMeCell>(panel->getTable(), static_cast<unsigned int>(own));
    ASSERT_NE(ownRow, nullptr) << "scrolled to the player's own row";
    EXPECT_TRUE(ownRow->getRecord()->isMe);
}

TEST_F(ArenaScreen, AnArenaListGoesBackToTheListUnlessARefreshWasAsked) {
    // From tab 1, an unrequested list leads back to tab 0, while a requested one redraws tab 1.
    // The flag must be down afterwards in both cases, or a later list would also stay on the wrong
    // tab.
    const struct {
        bool refresh;
        int expectedTab;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refresh);
        PKPanel* panel = open();
        ASSERT_NE(panel, nullptr);
        panel->onTabClicked(1);
        step();
        // Set before the delivery, since the arriving list is what uses it up.
        panel->setRefreshOnArenaData(c.refresh);
        deliverList(4);
        step();
        EXPECT_EQ(panel->getCurrentTab(), c.expectedTab);
        EXPECT_FALSE(panel->getRefreshOnArenaData()) << "the request serves one list";
        // Leaves the arena so that the second case opens it anew.
        screenstest::switchTo(PanelType_Interface);
        step();
    }
}

TEST_F(ArenaScreen, AListRefilledInPlaceIsReloadedSoNoRowPastItIsAskedFor) {
    PKPanel* panel = open(19);
    ASSERT_NE(panel, nullptr);
    // Nineteen rivals and the player. The next list has only five rows, so an old row count would
    // let the table ask for indexes 5 to 19.
    ASSERT_EQ(rowCount(panel), 20);
    // The reply to a fight: the list shrinks while tab 0 shows, no refresh requested.
    deliverList(4);
    step();
    EXPECT_EQ(panel->getCurrentTab(), 0);
    EXPECT_EQ(rowCount(panel), 5);
    // Dragging makes the table ask for rows again, which is where a stale count would reach past
    // the end of the array.
    screenstest::dragList(panel->getTable(), 400, 8, [this] { step(); });
    step(5);
    EXPECT_EQ(rowCount(panel), 5);
    for (unsigned int i = 0; i < 5; ++i) {
        auto* cell = screenstest::cellAt<PKMeCell>(panel->getTable(), i);
        // Rows outside the window have no cell, so a null is skipped and only the built cells are
        // checked for a record.
        if (cell != nullptr) EXPECT_NE(cell->getRecord(), nullptr) << "row " << i;
    }
}

TEST_F(ArenaScreen, TheListsPlaceIsPutBackOnceAfterARowsCommand) {
    PKPanel* panel = open(19);
    ASSERT_NE(panel, nullptr);
    // The first rows shown; the player's own row is the last one.
    panel->getTable()->scrollToEdge(false);
    step();
    // Taken at the far end from the player's own row, so that staying here and scrolling to that
    // row give different offsets.
    const float before = panel->getTable()->getContentOffset().y;
    // Stands in for the row's command, which saves the place before the reply comes in.
    panel->saveTableOffset();
    EXPECT_TRUE(screenkit::ListOffsetKeeper::isRemembered());
    deliverList(19);
    step();
    EXPECT_FLOAT_EQ(panel->getTable()->getContentOffset().y, before);
    EXPECT_FALSE(screenkit::ListOffsetKeeper::isRemembered()) << "used once";
    deliverList(19);
    step();
    // With nothing remembered any more, the same list scrolls to the player's row at index 19.
    EXPECT_NE(panel->getTable()->getContentOffset().y, before) << "the next list goes to the player's own row";
}

// The two redraw notices (a reply changed the rows, or the points) on each tab: the list comes
// back where it was, the points and the award tab's red dot show the new values.
TEST_F(ArenaScreen, TheRedrawNoticesKeepTheListsPlaceAndShowThePointsAndRedDot) {
    for (const char* notice : {"UI_UpdateArenaUI", "UIUpdataArenna_Points"}) {
        // Two notices on three tabs make six rounds, each with a newly opened panel.
        for (int tab = 0; tab < 3; ++tab) {
            SCOPED_TRACE(std::string(notice) + " on tab " + std::to_string(tab));
            PKPanel* panel = open(19);
            ASSERT_NE(panel, nullptr);
            // Delivering the list has already brought up tab 0, so only the others are clicked.
            if (tab != 0) panel->onTabClicked(tab);
            step();
            CCTableViewLayer* table = panel->getTable();
            // A place the tab's own redraw would not give: the first rows of the list, the last
            // rows of the award tabs.
            if (tab == 0) {
                table->scrollToEdge(false);
            } else {
                table->scrollToEdge(true);
            }
            step();
            // If the rows fitted the window, both ends would be the same offset and the later
            // comparison would pass whatever the panel did.
            ASSERT_LT(table->getTableView()->minContainerOffset().y, table->getTableView()->maxContainerOffset().y)
                << "the tab's rows scroll";
            const float before = table->getContentOffset().y;
            panel->saveTableOffset();
            ArenaManager* arenas = ArenaManager::getInstance();
            // Written straight into the manager, as no list is delivered here: the panel has to
            // read the new values when it hears the notice.
            arenas->arenapoints = "4321";
            arenas->arenaawardactivated = 1 << 27;
            // The dot must be off first. Bit 27 is reached but not shown yet, so only the notice
            // can turn it on.
            ASSERT_FALSE(panel->isAwardNoticeShown());
            engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(notice);
            step();
            EXPECT_EQ(panel->getCurrentTab(), tab);
            EXPECT_FLOAT_EQ(table->getContentOffset().y, before);
            EXPECT_STREQ(panel->getPointsLabel()->getString(), "4321");
            EXPECT_TRUE(panel->isAwardNoticeShown());
            // The remembered place is shared by all panels, so it is dropped to keep it out of the
            // next round.
            screenkit::ListOffsetKeeper::forget();
            screenstest::switchTo(PanelType_Interface);
            step();
        }
    }
}

TEST_F(ArenaScreen, RepliesArrivingWhileTheBattleCoversTheHubAreHeard) {
    PKPanel* panel = open(3);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(rowCount(panel), 4);
    // The battle takes the screen: the panel leaves the running scene but lives on.
    panel->retain();
    // The parent is noted while there still is one, as it is needed to put the panel back.
    engine::CCNode* parent = panel->getParent();
    ASSERT_NE(parent, nullptr);
    // Without cleanup the panel only leaves the scene and can return. The reference taken above
    // keeps it alive meanwhile, as the parent's is gone.
    panel->removeFromParentAndCleanup(false);
    // Arrives while the panel is in no running scene, so a panel that listened only while on
    // screen would still show 4 rows.
    deliverList(9);
    parent->addChild(panel);
    // Released only after the parent holds the panel again; the other way round it could be
    // destroyed here.
    panel->release();
    step();
    EXPECT_EQ(rowCount(panel), 10) << "the list the fight's reply brought";
}

TEST_F(ArenaScreen, TheAwardTabsRedDotFollowsTheMasksAndTheTopAward) {
    Person* person = PersonManager::getInstance()->getPerson();
    // With five table rows, bits 1 to 5 count: bit 5 lights the dot and bit 6 does not. In the
    // last case bit 2 is already taken, yet the top award lights the dot by itself.
    const struct {
        int32_t activated, took;
        bool top;
        bool dot;
    } cases[] = {{0, 0, false, false},           {1 << 27, 0, false, true},  {1 << 27, 1 << 27, false, false},
                 {1 << 28, 0, false, true},      {1 << 1, 0, false, true},   {1 << 5, 0, false, true},
                 {1 << 6, 0, false, false},      {0, 0, true, true},         {1 << 2, 1 << 2, true, true}};
    // One panel serves all the cases, so the dot must also go out again, as in the third case
    // right after the second.
    PKPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.activated << " " << c.took << " " << c.top);
        // The top award's flag is kept on the person and not in the masks. It is set before the
        // delivery so that the redraw finds it.
        person->setcantakearenatopaward(c.top);
        deliverList(3, c.activated, c.took);
        step();
        EXPECT_EQ(panel->isAwardNoticeShown(), c.dot);
    }
}

TEST_F(ArenaScreen, RankAwardRowsSortTakeableFirstAndKeepUnmentionedStates) {
    PKPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // Table row k = 1 (bit 2) reached, row k = 0 (bit 1) taken.
    deliverList(3, 1 << 2, 1 << 1);
    step();
    engine::CCArray* rows = panel->getRankAwards();
    ASSERT_EQ(rows->count(), 8u);
    auto* first = static_cast<arena::RankAwardRow*>(rows->objectAtIndex(0));
    EXPECT_EQ(first->rowIndex(), 4);
    EXPECT_EQ(first->state, arena::kAwardTakeable);
    auto* last = static_cast<arena::RankAwardRow*>(rows->objectAtIndex(7));
    EXPECT_EQ(last->rowIndex(), 3);
    EXPECT_EQ(last->state, arena::kAwardTaken);
    // A list saying nothing of those bits keeps their states.
    deliverList(3, 0, 0);
    step();
    EXPECT_EQ(static_cast<arena::RankAwardRow*>(rows->objectAtIndex(0))->state, arena::kAwardTakeable);
}

TEST_F(ArenaScreen, OnlyAnotherPlayersRowOnTheListOpensThePopUpAndItsButtonsAct) {
    PKPanel* panel = open(3);
    ASSERT_NE(panel, nullptr);
    // Three challengers come first, so the player's own row has index 3.
    ArenaData* own = arenatest::arenaRow(3);
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(own->isMe);
    // The callback receives void*, so the record is turned into a CCObject* first; that is the
    // type it is read back as.
    panel->cellCallBack(0, static_cast<engine::CCObject*>(own));
    EXPECT_EQ(screenstest::topPopup<PKSubInfo>(), nullptr) << "the player's own row opens nothing";

    ArenaData* rival = arenatest::arenaRow(0);
    rival->name = "云 中鹤";
    // The same rival is tried on tab 1 and then on tab 0, so only the tab can explain the
    // different result.
    panel->onTabClicked(1);
    panel->cellCallBack(0, static_cast<engine::CCObject*>(rival));
    EXPECT_EQ(screenstest::topPopup<PKSubInfo>(), nullptr) << "tab 1 opens nothing";
    panel->onTabClicked(0);
    panel->cellCallBack(0, static_cast<engine::CCObject*>(rival));
    step();
    auto* popup = screenstest::topPopup<PKSubInfo>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getRow(), rival);

    modeltest::NotificationRecorder posts({"MailResponse"});
    // Button 0 sends nothing and posts MailResponse with the row as its object, 1 asks for the
    // friend by name and 2 for the line-up by id.
    panel->subInfoCallBack(0, static_cast<engine::CCObject*>(rival));
    ASSERT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(posts.entries()[0].object, rival);
    panel->subInfoCallBack(1, static_cast<engine::CCObject*>(rival));
    panel->subInfoCallBack(2, static_cast<engine::CCObject*>(rival));
    // The space in the name goes out as a bar, since spaces also separate the parts of a command.
    commands().expectSent({"AddFriendByName 云|中鹤", "ViewTeam 1000"});
    // A control character in the name stops the friend request altogether, where a space is only
    // replaced.
    rival->name = "云\x01中鹤";
    panel->subInfoCallBack(1, static_cast<engine::CCObject*>(rival));
    rival->real = false;
    panel->subInfoCallBack(2, static_cast<engine::CCObject*>(rival));
    // A button number without an action must send nothing.
    panel->subInfoCallBack(7, static_cast<engine::CCObject*>(rival));
    commands().expectNothingSent();
}

TEST_F(ArenaScreen, OpeningAndClosingTwentyTimesLeavesNothingBehind) {
    auto visit = [this] {
        // An assertion inside the lambda leaves only the lambda, which is why the loop below also
        // checks for a fatal failure.
        ASSERT_NE(open(), nullptr);
        screenstest::switchTo(PanelType_Interface);
        step(3);
    };
    // The first two visits fill caches that are kept for good, so the count is taken after them
    // and not before.
    visit();
    visit();
    const int64_t settled = engine::CCObject::liveObjectCount();
    for (int i = 0; i < 20 && !HasFatalFailure(); ++i) visit();
    // At most the settled count is allowed: fewer objects are fine, but one left by each visit
    // would make 20 too many.
    EXPECT_LE(engine::CCObject::liveObjectCount(), settled) << "the arena's visits left objects behind";
}

// The rank bar's hint stands above the rank's caption plate and digits, clear of them.
TEST_F(ArenaScreen, TheRankBarsHintStandsClearOfTheRankCaptionAndDigits) {
    PKPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    engine::CCNode* bar = panel->getRankBar();
    ASSERT_TRUE(bar->isVisible());
    // The hint is a direct child of the bar. Its box and the others' are compared in world
    // coordinates because the nodes have different parents.
    engine::CCNode* hint = bar->getChildByTag(1003);
    ASSERT_NE(hint, nullptr);
    const engine::CCRect hintBox = screenstest::worldBox(hint);
    ASSERT_GT(hintBox.size.height, 0);
    // Every picture or text under the bar but its background and the hint: the caption plate,
    // the rank label and its digits.
    std::vector<engine::CCNode*> others;
    // Walks the tree below the bar. A std::function is used because the lambda has to call itself
    // by name.
    std::function<void(engine::CCNode*)> collect = [&](engine::CCNode* node) {
        if (node->getChildren() == nullptr) return;
        for (unsigned int i = 0; i < node->getChildren()->count(); ++i) {
            auto* child = dynamic_cast<engine::CCNode*>(node->getChildren()->objectAtIndex(i));
            // Tag 1 is skipped only directly under the bar, where it marks the background; deeper
            // nodes with that tag still count. Skipping the hint leaves out its children too.
            if (child == nullptr || child == hint || (node == bar && child->getTag() == 1)) continue;
            // The rank label's own text is a blank: its digits, below it, are what shows.
            auto* label = dynamic_cast<engine::CCLabelTTF*>(child);
            const bool blank = label != nullptr && std::string(label->getString()).find_first_not_of(' ') == std::string::npos;
            if (!blank && child->getContentSize().width > 1 && child->getContentSize().height > 1) others.push_back(child);
            // Goes on below a blank label as well, or the digits inside it would be missed.
            collect(child);
        }
    };
    collect(bar);
    // With nothing collected, the loop below would pass without comparing anything.
    ASSERT_GE(others.size(), 2u) << "the caption plate and the rank's digits";
    for (engine::CCNode* other : others) {
        EXPECT_FALSE(screenstest::worldBox(other).intersectsRect(hintBox))
            << "a node tagged " << other->getTag() << " meets the hint";
    }
}

}  // namespace

namespace {

// Every command the arena screen and its rows send, with its exact text, each sent by the path
// a player takes.
class ArenaCommands : public ArenaScreen {
protected:
    // Gives the item at index from the first menu among the direct children that has that many,
    // passing over shorter ones, and null if there is none.
    static engine::CCMenuItem* rowButton(engine::CCNode* cell, unsigned int index) {
        if (cell == nullptr || cell->getChildren() == nullptr) return nullptr;
        for (unsigned int i = 0; i < cell->getChildren()->count(); ++i) {
            auto* menu = dynamic_cast<engine::CCMenu*>(cell->getChildren()->objectAtIndex(i));
            if (menu != nullptr && menu->getChildren() != nullptr && index < menu->getChildren()->count()) {
                return dynamic_cast<engine::CCMenuItem*>(menu->getChildren()->objectAtIndex(index));
            }
        }
        return nullptr;
    }
    // Yesterday's rank is set to 1 because the top award follows the person's flag only after a
    // first place. Three rivals put the player's own row at index 3.
    static void deliverWith(int32_t activated, bool top) {
        PersonManager::getInstance()->getPerson()->setcantakearenatopaward(top);
        arenatest::pb::MyArenaData data = arenatest::standing(17);
        data.set_arenaawardactivated(activated);
        data.set_yesterdayarenarank(1);
        for (int i = 0; i < 3; ++i) arenatest::rival(data.mutable_canchallenge(), 1000 + i, "侠客" + std::to_string(i), 7 + i);
        arenatest::deliver("ArenaDataGet", data);
    }
};

TEST_F(ArenaCommands, EachCommandGoesOutWithItsExactText) {
    // Filled by the first step and captured by reference, so the steps must run in the listed
    // order. Each also builds on the screen as the one before left it.
    PKPanel* panel = nullptr;
    auto pressRow = [&](unsigned int index, unsigned int button) {
        ASSERT_TRUE(screenstest::press(rowButton(screenstest::cellAt<TableCell>(panel->getTable(), index), button)));
    };
    struct Row {
        const char* what;
        std::function<void()> action;
        std::vector<std::string> sent;
    };
    const std::vector<Row> rows = {
        {"the screen is built",
         [&] {
             panel = screenstest::switchTo<PKPanel>(PanelType_PK);
             step();
         },
         {"GetRanks"}},
        {"a rival's challenge",
         [&] {
             deliverWith(0, false);
             step();
             pressRow(0, 0);
         },
         {"AttackArena 1000"}},
        {"a rival of status 2",
         [&] {
             // Changes the record beneath a row that is already filled, without a new list, so the
             // button has to go by the record's present status.
             arenatest::arenaRow(1)->status = "2";
             pressRow(1, 0);
         },
         {"ViewTeam 1001"}},
        {"the own row's reload", [&] { pressRow(3, 0); }, {"GetRanks"}},
        {"the pop-up's friend and line-up buttons",
         [&] {
             panel->subInfoCallBack(1, static_cast<engine::CCObject*>(arenatest::arenaRow(0)));
             panel->subInfoCallBack(2, static_cast<engine::CCObject*>(arenatest::arenaRow(0)));
         },
         {"AddFriendByName 侠客0", "ViewTeam 1000"}},
        {"an exchange",
         [&] {
             panel->onTabClicked(1);
             step();
             // The first exchange row sends the number 1.
             ASSERT_TRUE(screenstest::press(screenstest::cellAt<LingJiangLayer>(panel->getTable(), 0)->getButton()));
         },
         {"ConvertArenaPoints 1"}},
        {"the top award and a first-achievement award",
         [&] {
             // Without this request the delivery two lines down would bring back tab 0, and the
             // award cells looked for afterwards would not be there.
             panel->setRefreshOnArenaData(true);
             panel->onTabClicked(2);
             deliverWith(1 << 27, true);
             // Brings the first rows into view, since a cell can be found only for a row that is
             // built.
             panel->getTable()->scrollToEdge(false);
             step();
             // Row index 0 is the top award and 1 the award of bit 27. Both are takeable and so
             // sort among the first rows, but the third cell is another award and must not be
             // pressed.
             for (unsigned int i = 0; i < 3; ++i) {
                 auto* cell = screenstest::cellAt<RankAwardCell>(panel->getTable(), i);
                 ASSERT_NE(cell, nullptr);
                 if (cell->getRowIndex() <= 1) ASSERT_TRUE(screenstest::press(cell->getButton()));
             }
         },
         {"RetrieveFirstAchievedArenaAward 27", "TakeTopArenaAward"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.action();
        // An assertion that fails inside an action returns from that lambda only, so the loop has
        // to stop here itself.
        if (HasFatalFailure()) return;
        // The texts, in any order (the award rows sort by state).
        std::vector<std::string> sent = commands().take();
        std::vector<std::string> expected = row.sent;
        std::sort(sent.begin(), sent.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sent, expected);
        // The remembered place outlives the step, so it is dropped before it can affect the next
        // list.
        screenkit::ListOffsetKeeper::forget();
    }
}

}  // namespace

namespace {

TEST_F(ArenaScreen, TheHubOpensTheArenaFromLevelFifteen) {
    Person* person = PersonManager::getInstance()->getPerson();
    person->level = "14";
    commands().take();
    // Asks through the notification, so that the hub's own level check is passed on the way.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel",
                                                                               engine::CCInteger::create(PanelType_PK));
    step();
    EXPECT_EQ(screenstest::currentPanel<PKPanel>(), nullptr);
    // The refusal names the level needed, 15, and no command may leave.
    boxes().expectToast(8, 15);
    commands().expectNothingSent();
    // The level is raised on the same person and the same request repeated, so it has to be read
    // again at each request.
    person->level = "15";
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel",
                                                                               engine::CCInteger::create(PanelType_PK));
    step();
    EXPECT_NE(screenstest::currentPanel<PKPanel>(), nullptr);
    commands().expectSent({"GetRanks"});
}

TEST_F(ArenaScreen, ALyingListShowsWhatItCanAndNothingBreaks) {
    PKPanel* panel = open(0);
    ASSERT_NE(panel, nullptr);
    // Puts values at the ends of their ranges into one reply: the largest 32-bit rank, negative
    // points, and a mask of -1, which has all 32 bits set.
    arenatest::pb::MyArenaData data = arenatest::standing(2147483647);
    data.set_arenapoints(-40);
    data.set_arenaawardactivated(-1);
    data.set_yesterdayarenarank(-3);
    arenatest::pb::Others* odd = arenatest::rival(data.mutable_canchallenge(), -7, "", -5);
    odd->set_level(2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negative cannot be a
    // plain int literal.
    odd->set_battlepower(-2147483647 - 1);
    odd->clear_actortypeids();
    // The only type id, and one too large for 32 bits, so it can match no ordinary companion.
    odd->add_actortypeids(99999999999LL);
    // The largest 64-bit id, a name of 5000 characters and rank 0, placed among the losers so that
    // both lists carry an odd row.
    arenatest::rival(data.mutable_losers(), 9223372036854775807LL, std::string(5000, 'x'), 0);
    arenatest::deliver("ArenaDataGet", data);
    step(3);
    // One challenger, the player and one loser: no row is dropped for its strange values.
    EXPECT_EQ(rowCount(panel), 3);
    EXPECT_TRUE(panel->isAwardNoticeShown()) << "every bit reached";
    // The award tabs are built from the same state, and their counts stay at 8 and 5 whatever the
    // reply says.
    panel->onTabClicked(2);
    step();
    EXPECT_EQ(rowCount(panel), 8);
    panel->onTabClicked(1);
    step();
    EXPECT_EQ(rowCount(panel), 5);
}

}  // namespace
