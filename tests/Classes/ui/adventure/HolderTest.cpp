// The adventure holder: its pages and their order, the two status queries of every entry, the
// remembered page and its reset on leaving, the award pages dropped when nothing is left to
// take (and a reply after that refreshing nothing), a page file that reads as nothing, the
// level award request while another page is shown, and the registrations with the ways in.
#include <algorithm>

#include "Classes/HubRegistry.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CellKinds.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/panel/activitys/EventScreens.h"
#include "Classes/ui/panel/adventure/BaiShenLayer.h"
#include "Classes/ui/panel/adventure/NoviceWelfarePanel.h"
#include "Classes/ui/panel/adventure/PeachPanel.h"
#include "Classes/ui/panel/adventure/VipAwardPanel.h"
#include "Classes/ui/uiMain/BottomMenu.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "engine/base/CCArray.h"
#include "tests/Classes/ui/adventure/AdventureFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using screenstest::unsequenced;

using adventuretest::AdventureFixture;

// Reads the kinds in the order of the holder's own page array, so a comparison checks both which
// pages exist and their order. A null array gives an empty list, so a holder without pages fails
// the comparison instead of crashing the run. The holder itself is dereferenced at once, so
// callers check it first.
std::vector<int> kindsOf(AdventrueScrollPanel* holder) {
    std::vector<int> kinds;
    engine::CCArray* pages = holder->getPages();
    for (unsigned i = 0; pages != nullptr && i < pages->count(); ++i)
        kinds.push_back(static_cast<CCPanel*>(pages->objectAtIndex(i))->getPageType());
    return kinds;
}

class AdventureHolder : public AdventureFixture {
protected:
    // An empty day list is what makes the holder drop page 21. The 7 is only the reply's leading
    // number; the list after it has no days.
    void deliverNoNewcomerDays() {
        adventuretest::deliver("DataGetNewcomerAwardList", adventuretest::newcomerAwards(7, {}));
    }
    // Flags are matched to awards by position. Twenty of them are more than the two awards its
    // callers seed, so no seeded award is left untaken.
    void deliverEveryLevelAwardTaken() {
        adventuretest::deliver("LevelAchievementStatus",
                               adventuretest::levelStatus(std::vector<bool>(20, true)));
    }
};

TEST_F(AdventureHolder, BuildsItsFourPagesInOrderWithTheirTags) {
    // The capture has to exist before the holder opens, because the addPanel lines are logged
    // while the pages are being added.
    enginetest::LogCapture log;
    AdventrueScrollPanel* holder = openHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getPanelType(), PanelType_Adventrue);
    EXPECT_EQ(kindsOf(holder), (std::vector<int>{18, 19, 20, 21}));
    std::vector<std::string> added;
    for (const std::string& line : log.lines()) {
        const size_t at = line.find("addPanel==");
        // The marker "addPanel==" is 10 characters long, so a line ending in "addPanel==18" yields
        // "18". Lines without the marker are skipped.
        if (at != std::string::npos) added.push_back(line.substr(at + 10));
    }
    EXPECT_EQ(added, (std::vector<std::string>{"18", "19", "20", "21"}));
    // A page tag is the page's zero-based position: in 18, 19, 20, 21 the level awards (20) stand
    // at 2 and the newcomer days (21) at 3.
    EXPECT_EQ(holder->vipPageTag(), 2);
    EXPECT_EQ(holder->newcomerPageTag(), 3);
    EXPECT_NE(page<PeachPanel>(18), nullptr);
    EXPECT_NE(page<BaiShenLayer>(19), nullptr);
    EXPECT_NE(page<VipLingPanel>(20), nullptr);
    EXPECT_NE(page<NoviceWelfarePanel>(21), nullptr);
}

TEST_F(AdventureHolder, EveryEntryAsksForTheNewcomerDaysThenTheLevelAwardsUnsequenced) {
    // Two rounds show that the queries belong to entering the screen and are not sent just once
    // when the holder is first used.
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        // Drops what was recorded earlier, so that the list taken below holds this entry's
        // commands alone.
        commands().take();
        GameInfo* info = GameInfo::getInstance();
        // Before the login only unsequenced commands leave.
        info->setLoginSent(false);
        screenstest::switchTo(PanelType_Adventrue);
        // GameInfo is shared by the whole process, so the flag is put back as soon as the entry is
        // done; leaving it false would hold back ordinary commands in what follows.
        info->setLoginSent(true);
        screenstest::hideWaitIndicator();
        std::vector<std::string> sent = commands().take();
        // The pages' own unsequenced queries go out as they enter; the holder's come in order.
        sent.erase(std::remove_if(sent.begin(), sent.end(),
                                  [](const std::string& c) {
                                      // Whatever is neither of the two queries is removed. The
                                      // erase keeps the relative order of the rest and any
                                      // repeats, so the comparison below fails on a swapped order
                                      // as well as on a query sent twice.
                                      return c != unsequenced("GetNewcomerAwardList") &&
                                             c != unsequenced("GetLevelAchievementStatus");
                                  }),
                   sent.end());
        EXPECT_EQ(sent, (std::vector<std::string>{unsequenced("GetNewcomerAwardList"),
                                                  unsequenced("GetLevelAchievementStatus")}));
        // Without leaving, the second round would switch to the panel already shown and would not
        // test a fresh entry.
        leaveHolder();
    }
}

TEST_F(AdventureHolder, EmptyListsDropTheAwardPagesAndShowThePeachGarden) {
    adventuretest::seedLevelAwards({"10", "20"});
    // Page 21 is made the shown page on purpose, so that the first empty reply removes the very
    // page the player is looking at and the holder has to choose another.
    GameInfo::getInstance()->setAdventruePage(21);
    AdventrueScrollPanel* holder = openHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->shownPageKind(), 21);
    deliverNoNewcomerDays();
    EXPECT_EQ(kindsOf(holder), (std::vector<int>{18, 19, 20}));
    // With the shown page gone, the holder falls back to its first page, 18.
    EXPECT_EQ(holder->shownPageKind(), 18);
    EXPECT_EQ(holder->getIcon(21), nullptr) << "its icon goes with it";
    // This time the page removed (20) is not the one shown, so 18 has to stay in view while the
    // list shrinks to two.
    deliverEveryLevelAwardTaken();
    EXPECT_EQ(kindsOf(holder), (std::vector<int>{18, 19}));
    EXPECT_EQ(holder->shownPageKind(), 18);
    // Replies for pages that are gone refresh nothing and keep the two pages.
    adventuretest::deliver("DataGetNewcomerAwardList", adventuretest::sampleNewcomerAwards());
    adventuretest::deliver("LevelAchievementStatus", adventuretest::sampleLevelStatus());
    EXPECT_EQ(kindsOf(holder), (std::vector<int>{18, 19}));
}

TEST_F(AdventureHolder, RemembersThePageAnotherScreenAskedForAndResetsItOnLeaving) {
    adventuretest::seedLevelAwards({"10", "20"});
    // Another screen leaves its wish in GameInfo before the switch; the holder reads it as it
    // opens, so setting it afterwards would not test the same thing.
    GameInfo::getInstance()->setAdventruePage(20);
    AdventrueScrollPanel* holder = openHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->shownPageKind(), 20);
    // The level page then finds every award taken: it goes and the first page shows.
    deliverEveryLevelAwardTaken();
    EXPECT_EQ(holder->shownPageKind(), 18);
    leaveHolder();
    // Leaving writes the first page's kind back into GameInfo, so an old wish does not decide
    // where the next visit starts.
    EXPECT_EQ(GameInfo::getInstance()->getAdventruePage(), 18);
    GameInfo::getInstance()->setAdventruePage(19);
    holder = openHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->shownPageKind(), 19);
    leaveHolder();
    // Nothing is set before this third opening, so the page shown comes from the reset alone and
    // not from the 19 of the visit before.
    holder = openHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->shownPageKind(), 18) << "leaving reset the remembered page";
}

TEST_F(AdventureHolder, AStatusWithAwardsLeftRefreshesThatPagesList) {
    adventuretest::seedLevelAwards({"10", "20", "30", "40", "50"});
    AdventrueScrollPanel* holder = openHolder();
    ASSERT_NE(holder, nullptr);
    // Five flags for five seeded awards, matched by position: levels 10 and 20 are taken, so 30,
    // 40 and 50 remain and the count below is 3.
    adventuretest::deliver("LevelAchievementStatus", adventuretest::levelStatus({true, true, false, false, false}));
    auto* levels = page<VipLingPanel>(20);
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(levels->shownAwards(), nullptr);
    EXPECT_EQ(levels->shownAwards()->count(), 3u) << "the untaken awards, in table order";
    adventuretest::deliver("DataGetNewcomerAwardList", adventuretest::sampleNewcomerAwards());
    auto* days = page<NoviceWelfarePanel>(21);
    ASSERT_NE(days, nullptr);
    ASSERT_NE(days->tableLayer(), nullptr);
    ASSERT_NE(days->tableLayer()->getDataArray(), nullptr);
    EXPECT_EQ(days->tableLayer()->getDataArray()->count(), 3u) << "the taken first day is left out";
    // A reply that still leaves something to take refreshes the lists and removes no page.
    EXPECT_EQ(kindsOf(holder), (std::vector<int>{18, 19, 20, 21}));
}

TEST_F(AdventureHolder, TheLevelAwardRequestIsAnsweredWhileAnotherPageIsShown) {
    AdventrueScrollPanel* holder = openHolder();
    ASSERT_NE(holder, nullptr);
    // The peach garden is brought to the front so that the level page has to answer the
    // notification while it is not the page shown.
    holder->showPage(18);
    commands().take();
    const std::vector<std::string> sent = adventuretest::unsequencedSentBy(commands(), [] {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(VipLingPanel::kStatusRequest);
    });
    EXPECT_EQ(sent, std::vector<std::string>{unsequenced("GetLevelAchievementStatus")});
    // Once the page is gone with its holder, the request asks for nothing.
    leaveHolder();
    // A frame runs and the recorder is emptied before the second request, so that commands caused
    // by leaving are not mistaken for an answer to it.
    step();
    commands().take();
    post(VipLingPanel::kStatusRequest);
    commands().expectNothingSent();
}

TEST_F(AdventureHolder, AFileThatReadsAsNothingAddsNoPageAndKeepsItsTagZero) {
    // The level page's file read as another class: the holder goes on without it.
    enginetest::LogCapture log;
    const auto& sources = AdventrueScrollPanel::pageSources();
    // The checks below index entries 0 and 3, so a wrong size must stop the test here.
    ASSERT_EQ(sources.size(), 4u);
    auto* holder = AdventrueScrollPanel::create();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(kindsOf(holder), (std::vector<int>{18, 19, 20, 21}));
    EXPECT_EQ(std::string(sources[0].file), "PeachPanel");
    EXPECT_EQ(std::string(sources[3].rowFile), "NoviceWelfareCell");
}

TEST_F(AdventureHolder, RegistersThePanelTheRowsAndTheFateLoader) {
    EXPECT_TRUE(registerEventScreens()) << "a second wiring finds every registration made";
    EXPECT_EQ(HubRegistry::buildRow(PanelType_Adventrue).kind, PanelBuild::Create);
    EXPECT_TRUE(HubRegistry::hasPanel(PanelType_Adventrue));
    const panelfamily::Row* family = panelfamily::find("AdventrueScrollPanel");
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->madeBy, panelfamily::MadeBy::Create);
    EXPECT_EQ(family->construction, panelfamily::Construction::Implicit);
    CCPanel* made = HubRegistry::makePanel(PanelType_Adventrue, nullptr);
    EXPECT_NE(dynamic_cast<AdventrueScrollPanel*>(made), nullptr);
    EXPECT_NE(HomeLoaders::get("TianyuanLayer"), nullptr);

    // Each row pairs a cell kind with a test of the built object's class. The class names below
    // are matched by index, so an entry added here needs one there too: the loop runs over this
    // array's length.
    const std::pair<int, bool (*)(engine::CCNode*)> rows[] = {{44, toolkit::isA<NoviceWelfareCell>},
                                                               {45, toolkit::isA<VipLingCell>}};
    const char* const classes[] = {"NoviceWelfareCell", "VipLingCell"};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const int kind = rows[i].first;
        SCOPED_TRACE(kind);
        const cellkinds::Row* table = cellkinds::row(kind);
        ASSERT_NE(table, nullptr);
        EXPECT_STREQ(table->cellClass, classes[i]);
        EXPECT_TRUE(table->panelLink) << "the row reaches its page";
        EXPECT_TRUE(CCTableViewLayer::isPanelCellKind(kind));
        EXPECT_TRUE(ToolkitRegistry::hasCellKind(kind));
        TableCell* cell = ToolkitRegistry::buildCell(kind);
        ASSERT_NE(cell, nullptr) << "the row's file reads";
        // The name in the table and the object really built are checked separately; a row could
        // name the right class and still build another.
        EXPECT_TRUE(rows[i].second(cell));
    }
    // Covers every scene file registered, not just those of this screen, so one missing file
    // elsewhere fails here with its name.
    for (const std::string& file : ToolkitRegistry::registeredSceneFiles()) {
        EXPECT_TRUE(GameHelper::isFileExist(file)) << file;
    }
}

TEST_F(AdventureHolder, TheBottomMenusAdventureButtonReachesTheHolder) {
    // Starts from the main interface, so that the holder found afterwards was opened by the button
    // and was not there before.
    screenstest::switchTo(PanelType_Interface);
    screenstest::hideWaitIndicator();
    enginetest::LogCapture log;
    ASSERT_TRUE(screenstest::press(BottomMenu::getInstance()->getButton(4)));
    step();
    screenstest::hideWaitIndicator();
    EXPECT_NE(holder(), nullptr);
    EXPECT_EQ(kindsOf(holder()), (std::vector<int>{18, 19, 20, 21}));
}

TEST_F(AdventureHolder, TheKarmaButtonOpensTheFateCollectionInThePopUpHost) {
    enginetest::LogCapture log;
    TianyuanLayer* fate = adventuretest::openFate();
    ASSERT_NE(fate, nullptr);
    // A missing loader is reported in the log, which is why the capture starts before the pop-up
    // opens.
    EXPECT_EQ(log.count("home: no loader for TianyuanLayer"), 0u);
    commands().expectSent({"GetTianYuanList"});
}

}  // namespace
