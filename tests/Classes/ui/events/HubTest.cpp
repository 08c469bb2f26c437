// The event hub: its pages by the snapshot's flags and in kind order, the pending page, page
// changes by notification, the top-up window opened again on entry, a page file of another
// class, its sheet and textures, its registration and the main interface's way in; and every
// page's status query, with the way it goes out and what asks for it again.
#include <algorithm>

#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/CellKinds.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/panel/activitys/EventScreens.h"
#include "Classes/ui/panel/activitys/XiaohaoAward.h"
#include "Classes/ui/panel/homePage/MainInterface.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "tests/Classes/ui/events/EventsFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

using screenstest::unsequenced;

using eventstest::EventsFixture;

// Lists the kinds in the order the hub keeps its pages. A hub without a page array gives an empty
// list.
std::vector<int> kindsOf(ActivityPanel* hub) {
    std::vector<int> kinds;
    engine::CCArray* pages = hub->getPages();
    for (unsigned i = 0; pages != nullptr && i < pages->count(); ++i) {
        kinds.push_back(static_cast<CCPanel*>(pages->objectAtIndex(i))->getPageType());
    }
    return kinds;
}

class EventHub : public EventsFixture {};

struct FlagsCase {
    std::vector<int> flags;
    std::vector<int> kinds;
};

// Kinds 8, 11 and 12 need no flag. Flag 2 adds 15, 3 adds 16, 10 adds 13, 12 adds 17 and 19 adds
// 14; the other flags below 20 add nothing. Flags and kinds do not rise together, so {2, 10} would
// give 8, 11, 12, 13, 15.
TEST_F(EventHub, BuildsThePagesTheSnapshotOpensInKindOrder) {
    const FlagsCase cases[] = {
        {{}, {8, 11, 12}},
        {{2}, {8, 11, 12, 15}},
        {{3}, {8, 11, 12, 16}},
        {{10}, {8, 11, 12, 13}},
        {{12}, {8, 11, 12, 17}},
        {{19}, {8, 11, 12, 14}},
        {{0, 1, 4, 5, 6, 7, 8, 9, 11, 13, 14, 15, 16, 17, 18}, {8, 11, 12}},
        {{2, 3, 10, 12, 19}, {8, 11, 12, 13, 14, 15, 16, 17}},
    };
    for (const FlagsCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.flags));
        ActivityPanel* shown = openHub(c.flags);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(kindsOf(shown), c.kinds);
        EXPECT_EQ(shown->getPanelType(), PanelType_OpenServiceActivities);
        // The hub reads the flags when it is built, so each row needs a new one.
        leaveHub();
    }
}

// Pages are built in one order and kept in another: the log shows 15 and 16 made before 12, while
// the page list is sorted by kind.
TEST_F(EventHub, BuildsItsPagesInItsOwnOrder) {
    enginetest::LogCapture log;
    ASSERT_NE(openHub(), nullptr);
    std::vector<std::string> added;
    for (const std::string& line : log.lines()) {
        const size_t at = line.find("addPanel==");
        // The kind starts 10 characters on, just past the length of "addPanel==".
        if (at != std::string::npos) added.push_back(line.substr(at + 10));
    }
    EXPECT_EQ(added, (std::vector<std::string>{"8", "11", "15", "16", "12", "13", "17", "14"}));
}

struct PendingCase {
    std::vector<int> flags;
    int pending;
    int shown;
};

// The page shown is the one with the largest kind not above the pending value, or the first page
// when there is none. With flags 10 and 19 the kinds are 8, 11, 12, 13 and 14, so a pending 16
// lands on 14.
TEST_F(EventHub, ShowsThePendingPageClampedToThePagesPresentAndConsumesIt) {
    const PendingCase cases[] = {
        {{2, 3, 10, 12, 19}, 16, 16},
        {{2, 10, 12, 19}, 16, 15},  // no top-up award list: the next lower kind
        {{10, 19}, 16, 14},
        {{10}, 16, 13},
        {{}, 16, 12},
        {{2, 3}, 17, 16},  // above every kind present: the largest
        {{}, 0, 8},        // none: the first page
        {{}, 3, 8},        // below every kind: the first page
    };
    for (const PendingCase& c : cases) {
        SCOPED_TRACE(c.pending);
        // Set before the hub opens, because it is taken on entry.
        GameInfo::getInstance()->setPendingActivityPage(c.pending);
        ActivityPanel* shown = openHub(c.flags);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->shownPageKind(), c.shown);
        // Taking the value here proves that the hub already did; otherwise a later entry would
        // jump to the same page again.
        EXPECT_EQ(GameInfo::getInstance()->takePendingActivityPage(), 0) << "consumed";
        leaveHub();
    }
    // After the state's reset the first entry opens on the gift page, whatever its kind.
    GameInfo::getInstance()->resetData();
    // With the first gift taken the gift page has kind 9, which shows that the result does not
    // hang on kind 8 being present.
    person()->hastakenfirsttopupaward = true;
    ActivityPanel* shown = openHub();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->shownPageKind(), 9);
    leaveHub();
    // A second entry without a pending page shows the first page.
    GameInfo::getInstance()->setPendingActivityPage(0);
    shown = openHub();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->shownPageKind(), 9);
}

// The same rule as for the pending page, applied to a hub that is already open. These flags give
// the kinds 8 and 11 to 15, so 16 and 30 both end at 15, and 0 and 5 fall back to 8.
TEST_F(EventHub, TurnsToThePageANotificationAsksForWhileInTheScene) {
    ActivityPanel* shown = openHub({2, 10, 19});
    ASSERT_NE(shown, nullptr);
    const std::pair<int, int> cases[] = {{14, 14}, {0, 8}, {5, 8}, {16, 15}, {30, 15}, {12, 12}, {13, 13}};
    for (const auto& [asked, expected] : cases) {
        // The kind travels as a boxed integer, the only object type here that turns the page.
        post(ActivityPanel::kChangePage, engine::CCInteger::create(asked));
        EXPECT_EQ(shown->shownPageKind(), expected) << asked;
    }
    // Another object turns nothing.
    enginetest::LogCapture log;
    post(ActivityPanel::kChangePage, engine::CCString::create("16"));
    post(ActivityPanel::kChangePage);
    // 13 is where the last case left the hub. The string and the missing object each write one log
    // line and move nothing.
    EXPECT_EQ(shown->shownPageKind(), 13);
    EXPECT_EQ(log.count("without a page kind"), 2u);
}

// Counts the hub's queries sent when the top-up window is asked for.
class TopUpWatch : public engine::CCObject {
public:
    explicit TopUpWatch(screenstest::Commands& commands) : commands_(commands) {}
    // Looks at the sent commands without taking them, so the test can still count the whole list
    // afterwards.
    void onPost(engine::CCObject*) {
        ++posts;
        queriesBefore = std::count(commands_.commands().begin(), commands_.commands().end(),
                                   unsequenced("GetCollectionAchievementStatus"));
    }
    int posts = 0;
    // Starts at -1, so a notification that never came cannot pass for one that came before the
    // queries.
    long queriesBefore = -1;

private:
    // Held by reference, so the command log must outlive the watch.
    screenstest::Commands& commands_;
};

TEST_F(EventHub, ReopensTheTopUpWindowBeforeItsQueriesAndTheUnregisteredWindowOpensNothingLoggingOnce) {
    // The registry afresh, with the event screens only: its once-a-kind lines start over.
    uitoolkittest::ScopedToolkitRegistry registry;
    // The scoped registry starts without the event screens, so they have to be registered again
    // before the hub can be opened.
    ASSERT_TRUE(registerEventScreens());
    // The test owns this reference. The observer is removed before the release at the end, so the
    // notification centre is not left pointing at a dead object.
    auto* watch = new TopUpWatch(commands());
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        watch, callfuncO_selector(TopUpWatch::onPost), "UIShowRechargeInActivity", nullptr);
    enginetest::LogCapture log;
    // This flag is what makes the hub ask for the top-up window when it is entered.
    GameInfo::getInstance()->setRechargeOpen(true);
    // Emptied so that the count taken inside the watch starts from the hub's own entry.
    commands().take();
    ASSERT_NE(eventstest::showEventHub(eventbodies::sampleOpenFlags()), nullptr);
    EXPECT_EQ(watch->posts, 1);
    EXPECT_EQ(watch->queriesBefore, 0) << "the window is asked for before the hub's queries";
    const std::vector<std::string> sent = commands().take();
    // One query of each sort: asking for the window must neither swallow the hub's queries nor
    // double them.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), unsequenced("GetCollectionAchievementStatus")), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), unsequenced("GetVipSalaryStatus")), 1);
    // Without a registered top-up window the host opens nothing and says so once.
    RechargeActivityPanel* gift = page<RechargeActivityPanel>(8);
    ASSERT_NE(gift, nullptr);
    // The gift is unpaid, so this asks for the window a second time; the entry was the first. The
    // log must still hold a single line.
    gift->callBackBtn(nullptr);
    EXPECT_EQ(log.count("tip host: no pop-up RechargeInfo"), 1u);
    EXPECT_EQ(screenstest::popupByTag<engine::CCNode>(9998), nullptr);
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(watch);
    watch->release();
    // The flag lives in the shared GameInfo and would make later hubs ask for the window too.
    GameInfo::getInstance()->setRechargeOpen(false);
}

TEST_F(EventHub, AskedForNoTopUpWindowItOpensNone) {
    modeltest::NotificationRecorder posts({"UIShowRechargeInActivity"});
    GameInfo::getInstance()->setRechargeOpen(false);
    ASSERT_NE(openHub(), nullptr);
    EXPECT_TRUE(posts.entries().empty());
}

TEST_F(EventHub, APageFileOfAnotherClassAddsNoPage) {
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    const std::vector<std::string> kept = files->getSearchPaths();
    std::vector<std::string> paths = kept;
    // The generated folder goes in front, so its page file is found before the real one of the
    // same name.
    paths.insert(paths.begin(), enginetest::generatedPath("events-scenes"));
    files->setSearchPaths(paths);
    enginetest::LogCapture log;
    ActivityPanel* shown = openHub();
    // Put back before any assertion can leave the test, since the search paths serve the whole
    // run.
    files->setSearchPaths(kept);
    ASSERT_NE(shown, nullptr);
    // Only the gift page is missing. One page file with the wrong root must not stop the pages
    // built after it.
    EXPECT_EQ(kindsOf(shown), (std::vector<int>{11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(log.count("添加的不是CCPanel类型"), 1u);
}

TEST_F(EventHub, LoadsItsSheetWhenBuiltDropsItOnLeavingAndItsTexturesWithIt) {
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    ASSERT_NE(openHub(), nullptr);
    EXPECT_NE(frames->spriteFrameByName("ft_yunying_05.png"), nullptr);
    EXPECT_NE(engine::CCTextureCache::sharedTextureCache()->textureForKey(ActivityPanel::kSheetTexture),
              nullptr);
    leaveHub();
    // The caches are looked at two frames after leaving, once the hub has been removed.
    step(2);
    EXPECT_EQ(frames->spriteFrameByName("ft_yunying_05.png"), nullptr);
    EXPECT_EQ(engine::CCTextureCache::sharedTextureCache()->textureForKey(ActivityPanel::kSheetTexture),
              nullptr);
    // A picture loaded by its own path has to go as well, not only the sheet's texture.
    EXPECT_EQ(engine::CCTextureCache::sharedTextureCache()->textureForKey(
                  "image/ui/activity/disable/bg_yunying_01.png"),
              nullptr);
}

// The first opening happens before the count is taken, so objects that are made once and then stay
// belong to the baseline. After that, even one object lost per opening would show as a difference
// of 20.
TEST_F(EventHub, OpenedAndClosedTwentyTimesItLeavesNothingBehind) {
    ASSERT_NE(openHub(), nullptr);
    leaveHub();
    step(2);
    const int64_t baseline = engine::CCObject::liveObjectCount();
    for (int i = 0; i < 20; ++i) {
        ASSERT_NE(openHub(), nullptr) << i;
        // A frame runs with the hub open, so whatever its first update creates is counted too.
        step();
        leaveHub();
        step(2);
    }
    EXPECT_EQ(engine::CCObject::liveObjectCount(), baseline);
    EXPECT_EQ(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bg_yunying_11.png"),
              nullptr);
}

TEST_F(EventHub, TheMainInterfacesEventButtonOpensTheHub) {
    auto* home = screenstest::currentPanel<MainInterface>();
    ASSERT_NE(home, nullptr);
    // Calls the button's handler directly, so this covers the way from the main interface to the
    // hub but not the touch itself.
    home->onActivity(nullptr);
    EXPECT_NE(screenstest::currentPanel<ActivityPanel>(), nullptr);
}

// Checks the registration from three sides: the hub's build row, the panel family table and the
// cell kinds. They have to agree, because a panel or row is made by looking up its number.
TEST_F(EventHub, RegistersItsPanelAndRowsAsTheTablesDescribeThem) {
    EXPECT_TRUE(registerEventScreens()) << "a second wiring finds everything made";
    EXPECT_EQ(HubRegistry::buildRow(PanelType_OpenServiceActivities).kind, PanelBuild::Create);
    EXPECT_TRUE(HubRegistry::hasPanel(PanelType_OpenServiceActivities));
    const panelfamily::Row* family = panelfamily::find("ActivityPanel");
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->madeBy, panelfamily::MadeBy::Create);
    EXPECT_EQ(family->construction, panelfamily::Construction::Implicit);
    // Made without an argument, to show that the registered maker gives this class and not just
    // any panel.
    CCPanel* made = HubRegistry::makePanel(PanelType_OpenServiceActivities, nullptr);
    EXPECT_NE(dynamic_cast<ActivityPanel*>(made), nullptr);

    // Kinds and type checks stand in the same order as the class names below; a new row needs an
    // entry at the same place in both.
    const std::pair<int, bool (*)(engine::CCNode*)> rows[] = {
        {35, toolkit::isA<XiaohaoAwardCell>}, {39, toolkit::isA<VIPShopCell>},
        {40, toolkit::isA<ShopXianbaoCell>},  {41, toolkit::isA<ChongzhiAwardCell>},
        {42, toolkit::isA<LeijiPayCell>},     {43, toolkit::isA<CollectHeroAwardCell>},
    };
    const char* const classes[] = {"XiaohaoAwardCell",  "VIPShopCell",  "ShopXianbaoCell",
                                   "ChongzhiAwardCell", "LeijiPayCell", "CollectHeroAwardCell"};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const int kind = rows[i].first;
        SCOPED_TRACE(kind);
        const cellkinds::Row* row = cellkinds::row(kind);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->cellClass, classes[i]);
        // Kind 35 is the one row here without a panel link. The table view must give the same
        // answer as the table, so both are asked.
        EXPECT_EQ(row->panelLink, kind != 35);
        EXPECT_EQ(CCTableViewLayer::isPanelCellKind(kind), kind != 35);
        EXPECT_TRUE(ToolkitRegistry::hasCellKind(kind));
        TableCell* cell = ToolkitRegistry::buildCell(kind);
        ASSERT_NE(cell, nullptr);
        // Checks the object that was built, since a row can carry the right name and still make
        // another class.
        EXPECT_TRUE(rows[i].second(cell));
    }
    // Every registered row's file is in the bundle.
    for (const std::string& file : ToolkitRegistry::registeredSceneFiles()) {
        EXPECT_TRUE(GameHelper::isFileExist(file)) << file;
    }
}

// ---- the status queries of every page ----

struct PageCommands {
    int kind;
    const char* query;  // sent by the page on entry ("" none; the monthly card's when its file is read)
    // True when the query may leave before the login. Kind 14 alone asks with an ordinary command.
    bool unsequenced;
    std::vector<std::string> askedAgainOn;
    // Kept apart from the entry query because kind 15 sends nothing on entry and still asks after
    // a top-up.
    const char* topUpQuery;  // sent on "UITopUp" ("" none)
};

// D3's table: the page's status query, its flag and what asks for it again.
const PageCommands kActivityPageCommands[] = {
    {8, "", true, {}, ""},
    {11, "GetMonthVipStatus", true, {"UITopUp"}, "GetMonthVipStatus"},
    {12, "GetVIPShopItemList", true, {"UITopUp"}, "GetVIPShopItemList"},
    {13, "GetTreasureAwardsList", true, {"UITopUp"}, "GetTreasureAwardsList"},
    {14, "JubaopenStatus", false, {}, ""},
    {15, "", true, {"UITopUp"}, "GetCollectionAchievementStatus"},
    {16, "GetTopUpAwardList", true, {"UITopUp"}, "GetTopUpAwardList"},
    {17, "GetConsumptionAwardList", true, {"UITopUp", "UIDollarChange"}, "GetConsumptionAwardList"},
};

class ActivityPageCommands : public EventsFixture {
protected:
    // The page of `kind` read from its file as the hub reads it, not yet in the scene.
    CCPanel* readPage(int kind) {
        // Files and kinds are matched by position, so both lists must be changed together.
        const char* const files[] = {"RechargeActivityPanel", "VipYuekaPanel",     "VIPShopPanel",
                                     "ShopXianbao",           "TreasureBowlPanel", "CollectHeroPanel",
                                     "ChongzhiAwardPanel",    "LeijiPayLayer"};
        const int kinds[] = {8, 11, 12, 13, 14, 15, 16, 17};
        const char* file = nullptr;
        for (size_t i = 0; i < std::size(kinds); ++i) {
            if (kinds[i] == kind) file = files[i];
        }
        for (const ActivityPanel::PageSource& source : ActivityPanel::pageSources()) {
            // An unknown kind leaves the file null, every source is skipped and the result is
            // null.
            if (file == nullptr || std::string(source.file) != file) continue;
            // The row file and its loader are optional; a page without rows passes null for the
            // loader.
            engine::CCNode* root =
                GameHelper::createNodeFromCCB("ccb/", source.file, source.loader(), nullptr, source.rowFile,
                                              source.rowLoader != nullptr ? source.rowLoader() : nullptr);
            return dynamic_cast<CCPanel*>(root);
        }
        return nullptr;
    }
};

TEST_F(ActivityPageCommands, EachPageAsksForItsStatusAsTheTableSays) {
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    for (const PageCommands& row : kActivityPageCommands) {
        SCOPED_TRACE(row.kind);
        // Read and entered as before a login: only unsequenced commands leave.
        CCPanel* page = nullptr;
        // Reading and entering are captured together, because the monthly card asks while its file
        // is read and the others when they enter the scene.
        const std::vector<std::string> first = eventstest::unsequencedSentBy(commands(), [&] {
            page = readPage(row.kind);
            if (page != nullptr) scene->addChild(page);
        });
        ASSERT_NE(page, nullptr);
        // A query that is ordinary, such as that of kind 14, is held back here, so the expected
        // list is empty just as for a page with no query.
        const std::vector<std::string> expected = row.query[0] != '\0' && row.unsequenced
                                                      ? std::vector<std::string>{unsequenced(row.query)}
                                                      : std::vector<std::string>{};
        EXPECT_EQ(first, expected);
        // Entered again after the login: the query goes out whatever its flag (the monthly
        // card asks only when its file is read).
        page->retain();
        page->removeFromParentAndCleanup(false);
        commands().take();
        scene->addChild(page);
        page->release();
        const std::vector<std::string> again = commands().take();
        screenstest::hideWaitIndicator();
        // The monthly card was not read again, so entering alone must send nothing.
        if (row.kind == 11 || row.query[0] == '\0') {
            EXPECT_TRUE(again.empty());
        } else {
            EXPECT_EQ(again, std::vector<std::string>{row.unsequenced ? unsequenced(row.query) : row.query});
        }
        // What asks again, unsequenced; other notifications ask nothing.
        for (const char* name : {"UITopUp", "UIDollarChange"}) {
            // UIDollarChange is asked of every page too, though only kind 17 answers it; a page
            // that listened to too much would fail here.
            const bool asks =
                std::find(row.askedAgainOn.begin(), row.askedAgainOn.end(), name) != row.askedAgainOn.end();
            const std::vector<std::string> sent =
                eventstest::unsequencedSentBy(commands(), [&] { EventsFixture::post(name); });
            // After a top-up the top-up query counts, otherwise the page's own. For kind 15 the
            // first is the collection status and the second is empty.
            const char* word = std::string(name) == "UITopUp" ? row.topUpQuery : row.query;
            if (asks) {
                EXPECT_EQ(sent, std::vector<std::string>{unsequenced(word)}) << name;
            } else {
                EXPECT_TRUE(sent.empty()) << name;
            }
        }
        // Out of the scene it hears nothing.
        page->retain();
        page->removeFromParentAndCleanup(true);
        for (const char* name : {"UITopUp", "UIDollarChange"}) {
            EXPECT_TRUE(
                eventstest::unsequencedSentBy(commands(), [&] { EventsFixture::post(name); }).empty());
        }
        page->release();
    }
}

// The pages send their queries first and the hub adds its own two at the end, so only the tail of
// the list is compared. The second pass shows that the hub asks again on each entry.
TEST_F(ActivityPageCommands, TheHubAsksForTheCollectionAndTheVipSalaryUnsequencedAtEveryEntry) {
    for (int entry = 0; entry < 2; ++entry) {
        const std::vector<std::string> sent =
            eventstest::unsequencedSentBy(commands(), [] { eventstest::showEventHub({}); });
        // Fatal, because the next line steps back two places from the end of the list.
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(sent.end() - 2, sent.end()),
                  (std::vector<std::string>{unsequenced("GetCollectionAchievementStatus"),
                                            unsequenced("GetVipSalaryStatus")}));
        leaveHub();
    }
}

}  // namespace
