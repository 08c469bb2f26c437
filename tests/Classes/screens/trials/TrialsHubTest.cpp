// The trials hub on the real screen hub with a seeded player, its two status replies delivered
// through the real character controller: the pages and the queries by level, the replies in
// either order before the remembered page shows, the duel hall's two pages swapping with the
// remembered page, the remembered page after an ordinary and a forced exit, a page that reads
// as nothing, the level gate, the registration, the bottom menu's entry, the sheets the hub
// drops and a swipe that ends on a page's button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CellKinds.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/activitys/EventScreens.h"
#include "Classes/ui/panel/jingjichang/ArenaScreens.h"
#include "Classes/ui/panel/lilan/AlchemyCell.h"
#include "Classes/ui/panel/lilan/AlchemyPanel.h"
#include "Classes/ui/panel/lilan/LilianPanel.h"
#include "Classes/ui/panel/lilan/NewPVP/PVPCanbaiPanel.h"
#include "Classes/ui/panel/lilan/NewPVP/PVPFightPanel.h"
#include "Classes/ui/panel/liudao/LiudaoLayer.h"
#include "Classes/ui/uiMain/BottomMenu.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/screens/trials/LiudaoTestSupport.h"
#include "tests/Classes/screens/trials/TrialsHubSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using screenstest::unsequenced;

using trialshubtest::deliver;

std::vector<int> pageKinds(LilianPanel* hub) {
    std::vector<int> kinds;
    engine::CCArray* pages = hub->getPages();
    for (unsigned int i = 0; pages != nullptr && i < pages->count(); ++i) {
        kinds.push_back(dynamic_cast<CCPanel*>(pages->objectAtIndex(i))->getPageType());
    }
    return kinds;
}

using trialshubtest::changePanel;

class TrialsHub : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(registerEventScreens());
        ASSERT_TRUE(registerArenaScreens());
        GameInfo::getInstance()->setLilianPage(1);
    }
    LilianPanel* open(int level) {
        commands().take();
        trialshubtest::askForTrialsHub(level);
        step();
        return screenstest::currentPanel<LilianPanel>();
    }
    void alchemyReply() { deliver("DataGetAlchimestStatus", trialshubtest::alchemy(2, 150)); }
    void lundaoReply(bool canFight) { deliver("DataLundaoStatus", trialshubtest::lundao(canFight, 600, true)); }
};

TEST_F(TrialsHub, PagesAndQueriesFollowTheLevel) {
    struct Case {
        int level;
        std::vector<std::string> queries;
        std::vector<int> before;  // the pages before any reply
        std::vector<int> after;   // the pages once every asked reply is in
    };
    const Case cases[] = {
        {20, {unsequenced("GetAlchemistStatus")}, {}, {2, 3, 4}},
        {24, {unsequenced("GetAlchemistStatus")}, {}, {2, 3, 4}},
        // The level run asks for its state once its scene file is read, the ghost-lord page for
        // its lords as it enters, both ahead of the hub's queries.
        {25, {"LiudaoStatus", unsequenced("GetAlchemistStatus")}, {1}, {1, 2, 3, 4}},
        {30, {"LiudaoStatus", unsequenced("GetLordList"), unsequenced("GetAlchemistStatus")}, {1, 5}, {1, 2, 3, 4, 5}},
        {44, {"LiudaoStatus", unsequenced("GetLordList"), unsequenced("GetAlchemistStatus")}, {1, 5}, {1, 2, 3, 4, 5}},
        {45,
         {"LiudaoStatus", unsequenced("GetLordList"), unsequenced("GetLundaoStatus"), unsequenced("GetAlchemistStatus")},
         {1, 5},
         {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        changePanel(PanelType_Task);
        step();
        LilianPanel* hub = open(c.level);
        ASSERT_NE(hub, nullptr);
        commands().expectSent(c.queries);
        EXPECT_EQ(pageKinds(hub), c.before);
        alchemyReply();
        if (c.level >= 45) lundaoReply(false);
        EXPECT_EQ(pageKinds(hub), c.after);
        EXPECT_TRUE(hub->isStartPageShown());
    }
}

TEST_F(TrialsHub, TheGateRefusesLevel19BeforeAnyPanelIsBuilt) {
    LilianPanel* hub = open(19);
    EXPECT_EQ(hub, nullptr);
    boxes().expectToast(63, 20);
    commands().expectNothingSent();
}

TEST_F(TrialsHub, BothRepliesInEitherOrderComeBeforeTheRememberedPage) {
    for (bool lundaoFirst : {true, false}) {
        SCOPED_TRACE(lundaoFirst ? "duel hall first" : "alchemy first");
        changePanel(PanelType_Task);
        step();
        GameInfo::getInstance()->setLilianPage(4);
        LilianPanel* hub = open(45);
        ASSERT_NE(hub, nullptr);
        if (lundaoFirst) lundaoReply(false); else alchemyReply();
        EXPECT_FALSE(hub->isStartPageShown()) << "one reply alone shows nothing";
        EXPECT_EQ(hub->shownPageKind(), 1);
        if (lundaoFirst) alchemyReply(); else lundaoReply(false);
        EXPECT_EQ(hub->startPagesShown(), 1);
        EXPECT_EQ(hub->shownPageKind(), 4);
    }
}

TEST_F(TrialsHub, TheDuelHallsPagesSwapAndTheRememberedPageMovesWithThem) {
    GameInfo::getInstance()->setLilianPage(6);
    LilianPanel* hub = open(45);
    ASSERT_NE(hub, nullptr);
    alchemyReply();
    lundaoReply(true);
    EXPECT_EQ(GameInfo::getInstance()->getLilianPage(), 7);
    EXPECT_EQ(pageKinds(hub), (std::vector<int>{1, 2, 3, 4, 5, 7}));
    EXPECT_NE(dynamic_cast<PVPFightPanel*>(hub->getPanelByKind(7)), nullptr);
    EXPECT_EQ(hub->shownPageKind(), 7);

    // The status again, the duel now closed: the worship page takes the fight page's place.
    lundaoReply(false);
    EXPECT_EQ(GameInfo::getInstance()->getLilianPage(), 6);
    EXPECT_EQ(pageKinds(hub), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    auto* worship = dynamic_cast<PVPCanbaiPanel*>(hub->getPanelByKind(6));
    ASSERT_NE(worship, nullptr);
    EXPECT_EQ(hub->shownPageKind(), 6);
    // Closed again: the same worship page redraws.
    lundaoReply(false);
    EXPECT_EQ(hub->getPanelByKind(6), worship);
    EXPECT_EQ(hub->getPageCount(), 6);
}

// A swipe that turns the hub's pages and ends on the worship button does not press it: the
// page view moved 100 points while the button was held.  A press that moves nothing worships.
TEST_F(TrialsHub, ASwipeEndingOnTheWorshipButtonDoesNotWorship) {
    GameInfo::getInstance()->setLilianPage(6);
    LilianPanel* hub = open(45);
    ASSERT_NE(hub, nullptr);
    alchemyReply();
    lundaoReply(false);
    auto* worship = dynamic_cast<PVPCanbaiPanel*>(hub->getPanelByKind(6));
    ASSERT_NE(worship, nullptr);
    ASSERT_EQ(hub->shownPageKind(), 6);
    step();
    commands().take();
    extool::CCScrollView* view = hub->getPageView();
    ASSERT_NE(view, nullptr);
    const engine::CCPoint shown = view->getContentOffset();
    ASSERT_TRUE(screenstest::press(worship->getAdmireButton(), [&] {
        view->setContentOffset(engine::CCPoint(shown.x + 100, shown.y), false);
    }));
    commands().expectNothingSent();

    view->setContentOffset(shown, false);
    ASSERT_TRUE(screenstest::press(worship->getAdmireButton()));
    commands().expectSent({"AdmireLundao"});
}

TEST_F(TrialsHub, AnOrdinaryExitForgetsTheRememberedPageAndAForcedOneKeepsIt) {
    GameInfo* info = GameInfo::getInstance();
    info->setLilianPage(3);
    ASSERT_NE(open(30), nullptr);
    changePanel(PanelType_Task);
    step();
    EXPECT_EQ(info->getLilianPage(), 1);

    ASSERT_NE(open(30), nullptr);
    info->setLilianPage(5);
    info->setForcePanelSwitch(true);
    changePanel(PanelType_Lilian);
    step();
    info->setForcePanelSwitch(false);
    EXPECT_EQ(info->getLilianPage(), 5);
    LilianPanel* hub = screenstest::currentPanel<LilianPanel>();
    ASSERT_NE(hub, nullptr);
    alchemyReply();
    EXPECT_EQ(hub->shownPageKind(), 5);
}

TEST_F(TrialsHub, ARememberedPageMissingFallsToTheNearestKind) {
    GameInfo::getInstance()->setLilianPage(5);
    LilianPanel* hub = open(28);
    ASSERT_NE(hub, nullptr);
    alchemyReply();
    EXPECT_EQ(hub->shownPageKind(), 4);
}

TEST_F(TrialsHub, APageThatReadsAsNothingAddsNothing) {
    LilianPanel* hub = open(30);
    ASSERT_NE(hub, nullptr);
    const int pages = hub->getPageCount();
    enginetest::LogCapture log;
    hub->addPanel(nullptr, engine::CCRect(0, 0, 640, 960), 0);
    EXPECT_EQ(hub->getPageCount(), pages);
    EXPECT_EQ(log.count("添加的不是CCPanel类型"), 1u);
}

TEST_F(TrialsHub, EveryAlchemyReplyAddsASetOfThreePages) {
    LilianPanel* hub = open(20);
    ASSERT_NE(hub, nullptr);
    alchemyReply();
    alchemyReply();
    EXPECT_EQ(pageKinds(hub), (std::vector<int>{2, 2, 3, 3, 4, 4}));
    auto* page = dynamic_cast<AlchemyPanel*>(hub->getPanelByKind(3));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getAlchemyKind(), 2);
    EXPECT_EQ(dynamic_cast<AlchemyPanel*>(hub->getPanelByKind(4))->getAlchemyKind(), 1);
}

TEST_F(TrialsHub, RegistersTheHubAndTheAlchemyRow) {
    EXPECT_TRUE(registerArenaScreens()) << "a second wiring keeps the registrations";
    EXPECT_TRUE(registerEventScreens());
    EXPECT_TRUE(HubRegistry::hasPanel(PanelType_Lilian));
    EXPECT_EQ(HubRegistry::buildRow(PanelType_Lilian).kind, PanelBuild::Create);
    const panelfamily::Row* family = panelfamily::find("LilianPanel");
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->madeBy, panelfamily::MadeBy::Create);
    EXPECT_EQ(family->construction, panelfamily::Construction::Implicit);
    CCPanel* made = HubRegistry::makePanel(PanelType_Lilian, nullptr);
    EXPECT_NE(dynamic_cast<LilianPanel*>(made), nullptr);

    const cellkinds::Row* row = cellkinds::row(AlchemyCell::kCellKind);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->cellClass, "AlchemyCell");
    EXPECT_TRUE(row->panelLink);
    EXPECT_TRUE(ToolkitRegistry::hasCellKind(AlchemyCell::kCellKind));
    TableCell* cell = ToolkitRegistry::buildCell(AlchemyCell::kCellKind);
    EXPECT_NE(dynamic_cast<AlchemyCell*>(cell), nullptr);
}

TEST_F(TrialsHub, TheBottomMenusTrialsButtonReachesTheHub) {
    PersonManager::getInstance()->getPerson()->level = "30";
    commands().take();
    engine::CCNode* menu = nullptr;
    std::function<engine::CCNode*(engine::CCNode*)> find = [&](engine::CCNode* node) -> engine::CCNode* {
        if (node == nullptr) return nullptr;
        if (dynamic_cast<engine::CCMenu*>(node) != nullptr && node->getTag() == BottomMenu::kMenuTag) return node;
        engine::CCArray* children = node->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (engine::CCNode* found = find(dynamic_cast<engine::CCNode*>(children->objectAtIndex(i)))) return found;
        }
        return nullptr;
    };
    menu = find(BottomMenu::getInstance());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(screenstest::press(dynamic_cast<engine::CCMenuItem*>(menu->getChildByTag(PanelType_Lilian))));
    step();
    EXPECT_NE(screenstest::currentPanel<LilianPanel>(), nullptr);
    commands().expectSent({"LiudaoStatus", unsequenced("GetLordList"), unsequenced("GetAlchemistStatus")});
}

TEST_F(TrialsHub, TheHubDropsTheSheetsOfTheFeaturesItAskedAbout) {
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    LilianPanel* hub = open(45);
    ASSERT_NE(hub, nullptr);
    alchemyReply();
    lundaoReply(false);
    EXPECT_NE(frames->spriteFrameByName("ft_lianjin_001.png"), nullptr);
    EXPECT_NE(frames->spriteFrameByName("ft_shenbei_006.png"), nullptr);
    changePanel(PanelType_Task);
    step(2);
    EXPECT_EQ(screenstest::currentPanel<LilianPanel>(), nullptr);
    EXPECT_EQ(frames->spriteFrameByName("ft_lianjin_001.png"), nullptr);
    EXPECT_EQ(frames->spriteFrameByName("ft_shenbei_006.png"), nullptr);
}

TEST_F(TrialsHub, OpeningAndClosingTheHubTwentyTimesLeavesNothingBehind) {
    // One round first: what the first opening makes for the run (sheets, caches) stays.
    const auto round = [&](bool canFight) {
        LilianPanel* hub = open(45);
        ASSERT_NE(hub, nullptr);
        alchemyReply();
        lundaoReply(canFight);
        changePanel(PanelType_Task);
        step(2);
    };
    round(true);
    round(false);
    const int64_t baseline = engine::CCObject::liveObjectCount();
    for (int i = 0; i < 20; ++i) {
        round(i % 2 == 0);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(engine::CCObject::liveObjectCount(), baseline);
}

}  // namespace

namespace {

// Screen type 16 has no game button: "uiChangePanel" 16 has the hub build the level run. It
// stands where the hub's full-screen layers stand, and its buttons take taps through the
// touch dispatcher, as a finger gives them.
TEST_F(TrialsHub, TheHubBuiltLevelRunStandsOnTheScreenAndTakesTaps) {
    PersonManager::getInstance()->getPerson()->level = "45";
    changePanel(PanelType_Liudao);
    step();
    auto* run = screenstest::currentPanel<LiudaoLayer>();
    ASSERT_NE(run, nullptr);
    const engine::CCPoint centre = run->convertToWorldSpace(engine::CCPoint(0, 0));
    EXPECT_FLOAT_EQ(centre.x, 320.0f);
    EXPECT_FLOAT_EQ(centre.y, 480.0f);
    liudaotest::deliver("GetLiudaoSummary", liudaotest::summary(101, 2, 7, 24, 12));
    step();
    commands().take();
    // The rank button: the first item of the rank node's menu.
    auto* menu = dynamic_cast<engine::CCMenu*>(run->getRankNode()->getChildren()->objectAtIndex(0));
    ASSERT_NE(menu, nullptr);
    screenstest::tapNode(dynamic_cast<engine::CCNode*>(menu->getChildren()->objectAtIndex(0)));
    step();
    commands().expectSent({"GetLiudaoRanks"});
}

// The level run as the hub's first page stands below the hub's strip of page icons: the start
// page's title, and on the other pages the title bar, with each page's top block below it.
TEST_F(TrialsHub, TheLevelRunsTitlesAndPagesStandBelowTheIconStrip) {
    LilianPanel* hub = open(45);
    ASSERT_NE(hub, nullptr);
    alchemyReply();
    lundaoReply(false);
    LiudaoLayer* run = nullptr;
    for (unsigned int i = 0; i < hub->getPages()->count(); ++i) {
        if (run == nullptr) run = dynamic_cast<LiudaoLayer*>(hub->getPages()->objectAtIndex(i));
    }
    ASSERT_NE(run, nullptr);
    // The strip's foot: the lowest edge of the pictures it is drawn with.
    float stripFoot = 1e9f;
    engine::CCArray* strip = hub->getIconBarLayer()->getChildren();
    for (unsigned int i = 0; strip != nullptr && i < strip->count(); ++i) {
        auto* piece = dynamic_cast<engine::CCNode*>(strip->objectAtIndex(i));
        if (piece->getContentSize().height > 0) stripFoot = std::min(stripFoot, screenstest::worldBox(piece).getMinY());
    }
    ASSERT_LT(stripFoot, 960.0f);

    liudaotest::deliver("GetLiudaoSummary", liudaotest::summary(101, 2, 7, 24, 12));
    step();
    ASSERT_TRUE(run->getStartNode()->isVisible());
    int titles = 0;
    for (unsigned int i = 0; i < run->getStartNode()->getChildren()->count(); ++i) {
        auto* label = dynamic_cast<engine::CCLabelTTF*>(run->getStartNode()->getChildren()->objectAtIndex(i));
        if (label == nullptr) continue;
        ++titles;
        EXPECT_LE(screenstest::worldBox(label).getMaxY(), stripFoot) << label->getString();
    }
    EXPECT_GE(titles, 2) << "the title and the line under it";

    liudaotest::deliver("GetLiudaoStatus", liudaotest::status(1));
    step();
    engine::CCNode* title = run->getBackNode()->getChildByTag(1)->getChildByTag(0);
    ASSERT_NE(title, nullptr);
    for (int kind : {LiudaoLayer::kPlayPage, LiudaoLayer::kBuffPage, LiudaoLayer::kAwardPage}) {
        SCOPED_TRACE(kind);
        run->showLayer(kind);
        step();
        ASSERT_TRUE(run->getBackNode()->isVisible());
        const engine::CCRect titleBox = screenstest::worldBox(title);
        ASSERT_GT(titleBox.size.height, 0);
        EXPECT_LE(titleBox.getMaxY(), stripFoot);
        // The page's top block: its background, the first child of the block tagged 0.
        engine::CCNode* block = run->getCurrentPage()->getChildByTag(0);
        ASSERT_NE(block, nullptr);
        auto* back = dynamic_cast<engine::CCNode*>(block->getChildren()->objectAtIndex(0));
        EXPECT_LE(screenstest::worldBox(back).getMaxY(), titleBox.getMinY());
    }
}

}  // namespace
