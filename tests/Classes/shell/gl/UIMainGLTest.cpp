// The root layer on the off-screen context: its notifications with recording screens in
// every slot, the exit box, the quit path, and the start-up from the build's bundle (logo,
// one-step load, the login panel).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/AppWiring.h"
#include "Classes/HubRegistry.h"
#include "Classes/RootScreens.h"
#include "Classes/Singleton.h"
#include "Classes/SmartRes.h"
#include "Classes/UILoading.h"
#include "Classes/UIMain.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "Classes/ui/GameLogin/LoginAccountLayer.h"
#include "Classes/ui/GameLogin/LoginPanel.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/battle/BattlePowerChangeLayer.h"
#include "Classes/ui/battle/FightLayer.h"
#include "Classes/ui/battle/data/BattleRecords.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/base/CCArray.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "tests/Classes/shell/ShutdownWatch.h"
#include "tests/Classes/shell/gl/ShellGLFixture.h"
#include "tests/support/GameBundle.h"
#include "tests/support/game/GameTestSupport.h"
#include "tools/netdemo/Loopback.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCUserDefault.h"
#include "Classes/framework/net/Socket.h"
#include "extensions/network/HttpClient.h"
#include "tools/httpdemo/loopback/HttpLoopback.h"
#include "tools/account-server/AccountLoopback.h"
#include "tools/ccbi/Writer.h"
#include "tools/gen_game_assets/Art.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/GLPixels.h"
#include "engine/platform/PngWriter.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/textures/ImageDecodeAhead.h"
#include "engine/platform/CCEGLView.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoader.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/layers/CCLayer.h"

namespace {

using namespace engine;

// ---- Recording screens ----

std::vector<std::string>& screenLog() {
    static std::vector<std::string> log;
    return log;
}

class RecordingScreen : public CCNode {
public:
    explicit RecordingScreen(const char* name) : name_(name) {}
    const char* name_;
};

CCNode* makeScreen(const char* name) {
    auto* node = new RecordingScreen(name);
    node->autorelease();
    screenLog().push_back(std::string("made ") + name);
    return node;
}

class RecordingComics : public CCNode, public OpeningComicsPort {
public:
    void showStep(int step) override { screenLog().push_back("comics step " + std::to_string(step)); }
};

class BattleData : public CCObject {};

class RecordingBattle : public CCNode, public BattleScreenPort {
public:
    ~RecordingBattle() override {
        if (finish_ != nullptr) finish_->release();
    }
    void setBattleData(CCObject*) override { screenLog().push_back("battle data"); }
    void setFinishCallback(CCCallFuncO* callback) override {
        callback->retain();
        finish_ = callback;
    }
    CCCallFuncO* finish_ = nullptr;
};

void registerRecordingScreens() {
    RootScreens::clearAll();
    ScreenSource login;
    login.create = [] { return makeScreen("login"); };
    RootScreens::registerSource(RootScreens::Login, login);
    ScreenSource hero;
    hero.create = [] { return makeScreen("hero"); };
    RootScreens::registerSource(RootScreens::HeroCreate, hero);
    ScreenSource hub;
    hub.create = [] { return makeScreen("hub"); };
    RootScreens::registerSource(RootScreens::Hub, hub);
    ScreenSource comics;
    comics.create = []() -> CCNode* {
        auto* node = new RecordingComics();
        node->autorelease();
        screenLog().push_back("made comics");
        return node;
    };
    RootScreens::registerSource(RootScreens::OpeningComics, comics);
    ScreenSource battle;
    battle.create = []() -> CCNode* {
        auto* node = new RecordingBattle();
        node->autorelease();
        screenLog().push_back("made battle");
        return node;
    };
    battle.acceptsData = [](CCObject* data) { return dynamic_cast<BattleData*>(data) != nullptr; };
    RootScreens::registerSource(RootScreens::Battle, battle);
}

class UIMainTest : public shelltest::ShellGLTest {
protected:
    void SetUp() override {
        ShellGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        screenLog().clear();
        registerRecordingScreens();
        GameInfo::getInstance()->setGuideMode(false);
        {
            enginetest::LogCapture quiet;
            layer = UIMain::create();
        }
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer, 0, UIMain::kTag);
        // Past the start-up: only the notifications are under test here.
        layer->removeAllChildrenWithCleanup(true);
        screenLog().clear();
    }
    void TearDown() override {
        // A recording battle screen keeps its finish callback, which holds the layer: the
        // screens go first, or the layer and its children would keep each other alive past
        // the case (a leak once nothing else in the process points at them).  A layer that
        // has ended is no longer the root node.
        if (CCNode* root = GameInfo::getInstance()->getRootNode()) root->removeAllChildrenWithCleanup(true);
        RootScreens::clearAll();
        ShellGLTest::TearDown();
    }
    void post(const char* name, CCObject* object = nullptr) {
        CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
    }
    // A player of `level`.
    Person* givePlayer(const char* level) {
        person = new Person();
        person->autorelease();
        person->retain();
        person->level = level;
        PersonManager::getInstance()->setPerson(person);
        return person;
    }
    ~UIMainTest() override {
        if (person != nullptr) {
            PersonManager::getInstance()->setPerson(nullptr);
            person->release();
        }
    }

    UIMain* layer = nullptr;
    Person* person = nullptr;
};

TEST_F(UIMainTest, TheLayerIsTheRootNodeAndTheEffectsHost) {
    EXPECT_EQ(GameInfo::getInstance()->getRootNode(), layer);
    EXPECT_EQ(UIEffectsManager::getInstance()->getUIMain(), layer);
    EXPECT_FALSE(layer->isExitViewShown());
}

TEST_F(UIMainTest, APlayerPastTheFirstLevelGetsTheHubWhateverTheSegment) {
    givePlayer("2");
    NewPlayerGuideManager::getInstance()->startSegment(3);
    layer->addChild(makeScreen("login"), 0, 10);
    GameInfo::getInstance()->setRenwuSubPage("3");
    GameInfo::getInstance()->setPendingTeamPage(2);
    post("uiCreateHelpPage");
    EXPECT_FALSE(GameInfo::getInstance()->isGuideMode());
    EXPECT_EQ(layer->getChildByTag(10), nullptr);
    ASSERT_NE(layer->getChildByTag(12), nullptr);
    EXPECT_EQ(layer->getHelpPage(), layer->getChildByTag(12));
    EXPECT_EQ(layer->getChildByTag(13), nullptr);
    // Making the hub resets the line-up's team page, not the member chosen for it.
    EXPECT_EQ(GameInfo::getInstance()->getPendingTeamPage(), 0);
    EXPECT_EQ(GameInfo::getInstance()->getRenwuSubPage(), "3");
}

// Without a player (no snapshot yet) the level counts as 0: the segment decides.
TEST_F(UIMainTest, NoPlayerCountsAsLevelZero) {
    PersonManager::getInstance()->setPerson(nullptr);
    NewPlayerGuideManager::getInstance()->startSegment(11);
    post("uiCreateHelpPage");
    EXPECT_FALSE(GameInfo::getInstance()->isGuideMode());
    EXPECT_NE(layer->getChildByTag(12), nullptr);
}

TEST_F(UIMainTest, AnEarlySegmentStartsTheTutorialWithTheComics) {
    givePlayer("1");
    NewPlayerGuideManager::getInstance()->startSegment(3);
    post("uiCreateHelpPage");
    EXPECT_TRUE(GameInfo::getInstance()->isGuideMode());
    ASSERT_NE(layer->getChildByTag(13), nullptr);
    EXPECT_EQ(layer->getChildByTag(12), nullptr);
    EXPECT_EQ(screenLog(), (std::vector<std::string>{"made comics", "comics step 0"}));
}

TEST_F(UIMainTest, AConfirmedCreationQuestionSkipsTheComicsForTheHub) {
    givePlayer("1");
    NewPlayerGuideManager::getInstance()->startSegment(3);
    GameInfo::getInstance()->setStorySkipped(true);
    post("uiCreateHelpPage");
    GameInfo::getInstance()->setStorySkipped(false);
    EXPECT_TRUE(GameInfo::getInstance()->isGuideMode());
    EXPECT_EQ(layer->getChildByTag(13), nullptr);
    ASSERT_NE(layer->getChildByTag(12), nullptr);
    EXPECT_EQ(screenLog(), (std::vector<std::string>{"made hub"}));
}

TEST_F(UIMainTest, ASecondCreateHelpPageOnlyRemovesALeftoverHeroCreation) {
    givePlayer("5");
    post("uiCreateHelpPage");
    CCNode* hub = layer->getChildByTag(12);
    ASSERT_NE(hub, nullptr);
    layer->addChild(makeScreen("hero"), 0, 11);
    layer->addChild(makeScreen("login"), 0, 10);
    screenLog().clear();
    post("uiCreateHelpPage");
    EXPECT_EQ(layer->getChildByTag(11), nullptr);
    EXPECT_NE(layer->getChildByTag(10), nullptr);  // not touched the second time
    EXPECT_EQ(layer->getChildByTag(12), hub);
    EXPECT_TRUE(screenLog().empty());
}

// The notice board after the hub: only with the server's board switch and at least one notice,
// never in the tutorial, once per main page, at the screen centre in the pop-up host's slot.
TEST_F(UIMainTest, TheNoticeBoardFollowsTheHubWithTheSwitchAndANotice) {
    static CCNode* board = nullptr;
    ScreenSource source;
    source.create = []() -> CCNode* {
        board = makeScreen("board");
        return board;
    };
    RootScreens::registerSource(RootScreens::NoticeBoard, source);
    struct Row {
        const char* label;
        bool boardSwitch;
        int notices;
        const char* level;  // "1" with an early segment: the tutorial
        bool made;
        bool storySkipped = false;  // the tutorial goes on over the hub
    };
    const Row rows[] = {
        {"switch and a notice", true, 1, "5", true},
        {"switch and three notices", true, 3, "5", true},
        {"no switch", false, 1, "5", false},
        {"no notice", true, 0, "5", false},
        {"the tutorial", true, 1, "1", false},
        {"the tutorial, the story skipped", true, 1, "1", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        if (&row != &rows[0]) {
            // A main page of its own: the layer makes the hub (and the board) once.
            layer->removeFromParentAndCleanup(true);
            {
                enginetest::LogCapture quiet;
                layer = UIMain::create();
            }
            ASSERT_NE(layer, nullptr);
            scene->addChild(layer, 0, UIMain::kTag);
            layer->removeAllChildrenWithCleanup(true);
        }
        screenLog().clear();
        board = nullptr;
        givePlayer(row.level);
        for (int i = 0; i < row.notices; ++i) {
            auto* notice = new Announce();
            notice->subject = "开服庆典七日好礼";
            person->announcementList->addObject(notice);
            notice->release();
        }
        GameInfo::getInstance()->activityopening6 = row.boardSwitch;
        NewPlayerGuideManager::getInstance()->startSegment(3);
        GameInfo::getInstance()->setStorySkipped(row.storySkipped);
        post("uiCreateHelpPage");
        GameInfo::getInstance()->setStorySkipped(false);
        const size_t made = std::count(screenLog().begin(), screenLog().end(), "made board");
        EXPECT_EQ(made, row.made ? 1u : 0u);
        if (row.storySkipped) {
            EXPECT_TRUE(GameInfo::getInstance()->isGuideMode());
            EXPECT_NE(layer->getChildByTag(12), nullptr) << "the skip path made the hub";
        }
        if (row.made) {
            ASSERT_NE(board, nullptr);
            EXPECT_EQ(board->getTag(), RootScreens::NoticeBoard);
            EXPECT_EQ(board->getPosition().x, SmartRes::getInstance()->getCenter().x);
            EXPECT_EQ(board->getPosition().y, SmartRes::getInstance()->getCenter().y);
            // The same main page again: no second board.
            post("uiCreateHelpPage");
            EXPECT_EQ(std::count(screenLog().begin(), screenLog().end(), "made board"), 1);
        }
        PersonManager::getInstance()->setPerson(nullptr);
        person->release();
        person = nullptr;
    }
    GameInfo::getInstance()->activityopening6 = false;
    TipManager::getInstance()->removeAllTips();
}

TEST_F(UIMainTest, WrongObjectsAreIgnored) {
    post("UI_Battle_Start", CCString::create("not a battle"));
    post("UI_Battle_Start");
    EXPECT_EQ(layer->getChildByTag(15), nullptr);
    post("UIShowGameFroPreGuide", CCInteger::create(0));
    EXPECT_EQ(layer->getChildByTag(12), nullptr);
    EXPECT_TRUE(screenLog().empty());
}

TEST_F(UIMainTest, OneBattleAtATimeAndItsCodes) {
    givePlayer("5");
    post("uiCreateHelpPage");
    CCNode* hub = layer->getChildByTag(12);
    ASSERT_NE(hub, nullptr);
    auto* data = new BattleData();
    data->autorelease();
    post("UI_Battle_Start", data);
    auto* battle = dynamic_cast<RecordingBattle*>(layer->getChildByTag(15));
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->finish_, nullptr);
    EXPECT_FALSE(hub->isVisible());
    post("UI_Battle_Start", data);  // ignored: one battle screen at a time
    EXPECT_EQ(layer->getChildByTag(15), battle);

    struct Row {
        int code;
        std::vector<std::string> posts;
    };
    const std::vector<Row> rows = {
        {1, {"uiChangePanel"}},
        {2, {"uiChangePanel"}},
        {6, {"uiChangePanel"}},
        {-1, {"UI_UpdateArenaUI", "UIUpdateFightResult"}},
        {0, {"UIUpdateFightResult"}},
    };
    for (const Row& row : rows) {
        gametest::PostRecorder posts({"uiChangePanel", "UI_UpdateArenaUI", "UIUpdateFightResult"});
        GameInfo::getInstance()->setInBattle(true);
        hub->setVisible(false);
        battle->finish_->setObject(CCInteger::create(row.code));
        battle->finish_->execute();
        EXPECT_EQ(posts.names(), row.posts) << row.code;
        EXPECT_TRUE(hub->isVisible()) << row.code;
        EXPECT_FALSE(GameInfo::getInstance()->isInBattle()) << row.code;
    }
}

// The in-battle flag is clear by the time the results are posted, so the effect layer,
// which holds its pop-up back during a battle, shows the battle power the battle changed.
TEST_F(UIMainTest, TheBattlePowerPopupShowsWhenTheBattleEnds) {
    ToolkitRegistry::clearAll();
    ASSERT_TRUE(ToolkitRegistry::registerBattlePowerPopup(
        []() -> CCNode* { return BattlePowerChangeLayer::create(); }, toolkit::isA<BattlePowerChangeLayer>));
    Person* player = givePlayer("5");
    post("uiCreateHelpPage");
    GameInfo::getInstance()->resetData();
    AllEffectLayer* effects = AllEffectLayer::create();
    layer->addChild(effects);
    auto* data = new BattleData();
    data->autorelease();
    for (int code : {1, 0}) {
        post("UI_Battle_Start", data);
        auto* battle = dynamic_cast<RecordingBattle*>(layer->getChildByTag(15));
        ASSERT_NE(battle, nullptr);
        GameInfo::getInstance()->setInBattle(true);
        player->battlePowerBefore = "1200";
        player->battlePowerAfter = "1350";
        post("UIUpdateBattlePower");  // held back during the battle
        EXPECT_EQ(effects->getChildByTag(AllEffectLayer::kPopupTag), nullptr);
        battle->finish_->setObject(CCInteger::create(code));
        battle->finish_->execute();
        auto* popup = dynamic_cast<BattlePowerChangeLayer*>(effects->getChildByTag(AllEffectLayer::kPopupTag));
        if (code == 1) {
            EXPECT_EQ(popup, nullptr) << "a switch to the line-up posts no result";
        } else {
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->getChange(), 150);
            EXPECT_EQ(player->battlePowerBefore, "1350");
        }
        layer->removeChildByTag(15, true);
    }
    effects->removeFromParentAndCleanup(true);
    ToolkitRegistry::clearAll();
}

TEST_F(UIMainTest, QuitWithOneReturnsToTheLoginScreen) {
    givePlayer("5");
    post("uiCreateHelpPage");
    layer->addChild(makeScreen("battle"), 0, 15);
    layer->addChild(makeScreen("hero"), 0, 11);
    gametest::PostRecorder posts({"uiLoadOK"});
    post("uiQuit", CCString::create("1"));
    EXPECT_EQ(layer->getChildByTag(15), nullptr);
    EXPECT_EQ(layer->getChildByTag(11), nullptr);
    EXPECT_EQ(layer->getChildByTag(12), nullptr);
    EXPECT_EQ(layer->getHelpPage(), nullptr);
    EXPECT_NE(layer->getChildByTag(10), nullptr);
    EXPECT_EQ(posts.names(), std::vector<std::string>{"uiLoadOK"});
    EXPECT_NE(CCDirector::existingDirector(), nullptr);
    EXPECT_FALSE(director()->isPurgePending());
}

TEST_F(UIMainTest, QuitWhileTheLoginScreenShowsAddsNoSecondOne) {
    layer->addChild(makeScreen("login"), 0, 10);
    layer->addChild(makeScreen("battle"), 0, 15);
    layer->addChild(makeScreen("hero"), 0, 11);
    layer->addChild(makeScreen("other"), 0, 77);
    gametest::PostRecorder posts({"uiLoadOK"});
    post("uiQuit", CCString::create("1"));
    EXPECT_EQ(layer->getChildByTag(15), nullptr);
    EXPECT_EQ(layer->getChildByTag(11), nullptr);
    EXPECT_NE(layer->getChildByTag(77), nullptr);  // only tags 15 and 11 go
    EXPECT_EQ(layer->getChildrenCount(), 2u);
    EXPECT_TRUE(posts.names().empty());
}

TEST_F(UIMainTest, QuitInTheTutorialEndsIt) {
    GameInfo::getInstance()->setGuideMode(true);
    layer->addChild(makeScreen("comics"), 0, 13);
    enginetest::LogCapture log;
    post("uiQuit", CCString::create("1"));
    EXPECT_FALSE(GameInfo::getInstance()->isGuideMode());
    EXPECT_EQ(layer->getChildByTag(13), nullptr);
    EXPECT_EQ(log.count("移出了新手引导第2段"), 1u);
}

// Without a text the program ends through the one quit path, unless the login screen already
// shows: then the quit stops there, as it does with a text.
TEST_F(UIMainTest, QuitWithoutATextEndsTheDirectorUnlessTheLoginScreenShows) {
    layer->addChild(makeScreen("login"), 0, 10);
    layer->addChild(makeScreen("battle"), 0, 15);
    post("uiQuit");
    EXPECT_FALSE(director()->isPurgePending());
    EXPECT_NE(layer->getChildByTag(10), nullptr);
    EXPECT_EQ(layer->getChildByTag(15), nullptr);
    layer->removeChildByTag(10, true);
    post("uiQuit");
    EXPECT_TRUE(director()->isPurgePending());
}

// The next account sees none of the last one's chat lines; the pop-ups go with the host when
// the text reads 1 as a number.
TEST_F(UIMainTest, QuitEmptiesTheChatAndByItsNumberThePopups) {
    struct Row {
        const char* value;
        bool hostReleased;
    };
    Person* player = givePlayer("5");
    for (const Row& row : {Row{"1", true}, Row{"01", true}, Row{"2", false}}) {
        SCOPED_TRACE(row.value);
        layer->removeAllChildrenWithCleanup(true);
        player->addSpeak(new Speaks());
        ASSERT_EQ(player->getSpeakList()->count(), 1u);
        AllInfoLayer* host = TipManager::getInstance()->getTipLayer();
        host->retain();
        CCNode* tip = CCNode::create();
        TipManager::getInstance()->addTip(tip, 321);
        post("uiQuit", CCString::create(row.value));
        EXPECT_TRUE(player->getSpeakList() == nullptr || player->getSpeakList()->count() == 0u);
        EXPECT_EQ(TipManager::getInstance()->hasTipLayer(), !row.hostReleased);
        EXPECT_EQ(host->getChildByTag(321) == nullptr, row.hostReleased);
        if (row.hostReleased) {
            EXPECT_NE(TipManager::getInstance()->getTipLayer(), host) << "the old host is still the manager's";
        }
        host->release();
        TipManager::getInstance()->releaseTipLayer();
    }
}

TEST_F(UIMainTest, GuideValuesAndTheReleaseOfTheText) {
    struct Row {
        const char* value;
        bool guiding;
        bool hubVisible;
        std::vector<std::string> posts;
    };
    const std::vector<Row> rows = {
        {"0", false, false, {}},
        {"1", true, true, {"uiChangePanel"}},
        {"1", false, false, {}},
        {"2", true, true, {}},
        {"2", false, false, {}},
        {"9", true, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.value) + (row.guiding ? " guiding" : ""));
        layer->removeAllChildrenWithCleanup(true);
        post("uiQuit", CCString::create("1"));  // forgets the hub
        layer->removeAllChildrenWithCleanup(true);
        post("UIShowGameFroPreGuide", [] {
            auto* t = new CCString("0");
            t->autorelease();
            t->retain();
            return t;
        }());
        CCNode* hub = layer->getChildByTag(12);
        ASSERT_NE(hub, nullptr);
        EXPECT_FALSE(hub->isVisible());
        GameInfo::getInstance()->setGuideMode(row.guiding);
        gametest::PostRecorder posts({"uiChangePanel"});
        auto* text = new CCString(row.value);
        text->retain();  // the poster's reference, which the receiver releases
        post("UIShowGameFroPreGuide", text);
        EXPECT_EQ(text->retainCount(), 1u);
        text->release();
        EXPECT_EQ(hub->isVisible(), row.hubVisible);
        EXPECT_EQ(posts.names(), row.posts);
        GameInfo::getInstance()->setGuideMode(false);
    }
}

TEST_F(UIMainTest, TheExitBoxOnceAgainAfterCancelNeverWhileTutoring) {
    gametest::BoxRecorder boxes;
    layer->keyBackClicked();
    layer->keyMenuClicked();
    ASSERT_EQ(boxes.boxTexts(), std::vector<std::string>{"是否退出游戏？"});
    EXPECT_TRUE(layer->isExitViewShown());
    enginetest::LogCapture log;
    ASSERT_TRUE(boxes.answer(0, gametest::BoxRecorder::Answer::Close));
    EXPECT_EQ(log.count("MainInterface::msgBoxCallBackClose"), 1u);
    layer->keyBackClicked();
    EXPECT_EQ(boxes.boxTexts().size(), 1u);
    // The close answer took the box away: the cancel answer reaches its callback directly.
    EXPECT_FALSE(boxes.answer(0, gametest::BoxRecorder::Answer::Cancel));
    layer->msgBoxCallBackCancel(nullptr);
    EXPECT_EQ(log.count("MainInterface::msgBoxCallBackCancel"), 1u);
    layer->keyBackClicked();
    EXPECT_EQ(boxes.boxTexts().size(), 2u);
    ASSERT_TRUE(boxes.answer(1, gametest::BoxRecorder::Answer::Cancel));

    GameInfo::getInstance()->setGuideMode(true);
    layer->keyBackClicked();
    EXPECT_EQ(boxes.boxTexts().size(), 2u);
    GameInfo::getInstance()->setGuideMode(false);

    layer->keyBackClicked();
    ASSERT_EQ(boxes.boxTexts().size(), 3u);
    EXPECT_FALSE(director()->isPurgePending());
    ASSERT_TRUE(boxes.answer(2, gametest::BoxRecorder::Answer::Ok));
    EXPECT_EQ(log.count("MainInterface::msgBoxCallBackOK"), 1u);
    EXPECT_TRUE(director()->isPurgePending());
}

TEST_F(UIMainTest, AnEmptySlotMakesNoScreenAndLogsOnce) {
    RootScreens::clear(RootScreens::Hub);
    givePlayer("5");
    enginetest::LogCapture log;
    post("uiCreateHelpPage");
    EXPECT_EQ(layer->getChildByTag(12), nullptr);
    EXPECT_EQ(log.count("slot Hub is empty"), 1u);
}

TEST_F(UIMainTest, TheWiringInstallsTheGlowAsEffectNine) {
    RootScreens::clearAll();
    wireGameServices();
    std::vector<std::pair<int, bool>> calls;
    UIEffectsManager::setPlayObserver([&](int type, CCNode*, bool loop) { calls.emplace_back(type, loop); });
    CCNode* node = CCNode::create();
    GameHelper::setGlowEffect(node, true);
    UIEffectsManager::setPlayObserver(nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.back().first, 9);
    EXPECT_TRUE(calls.back().second);
    // The real effect: the glow's armature, tag 9, at z-order 810 on the node.
    CCNode* glow = node->getChildByTag(9);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getZOrder(), UIEffectsManager::kEffectZOrder);
    EXPECT_TRUE(RootScreens::has(RootScreens::Login));
    EXPECT_TRUE(RootScreens::has(RootScreens::HeroCreate));
    EXPECT_TRUE(RootScreens::has(RootScreens::OpeningComics));
    EXPECT_TRUE(RootScreens::has(RootScreens::Hub));
    EXPECT_TRUE(RootScreens::has(RootScreens::Battle));
    EXPECT_TRUE(RootScreens::has(RootScreens::NoticeBoard));
}

// The Battle slot makes the battle screen, which takes the record and the finish handler
// through its port, and takes a battle record only.
TEST_F(UIMainTest, TheWiringFillsTheBattleSlotWithTheBattleScreen) {
    RootScreens::clearAll();
    wireGameServices();
    CCNode* screen = RootScreens::make(RootScreens::Battle, nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(dynamic_cast<FightLayer*>(screen), nullptr);
    EXPECT_NE(dynamic_cast<BattleScreenPort*>(screen), nullptr);
    EXPECT_TRUE(RootScreens::isA(RootScreens::Battle, screen));
    EXPECT_FALSE(RootScreens::isA(RootScreens::Battle, CCLayer::create()));
    EXPECT_TRUE(RootScreens::acceptsData(RootScreens::Battle, DT_BattleResult::create()));
    EXPECT_FALSE(RootScreens::acceptsData(RootScreens::Battle, DT_BattleGroup::create()));
    EXPECT_FALSE(RootScreens::acceptsData(RootScreens::Battle, CCString::create("BattleResult")));
    EXPECT_FALSE(RootScreens::acceptsData(RootScreens::Battle, nullptr));
}

// The hub's effect layer shows the battle-power pop-up of the battle library, read from the
// player's pair when made.
TEST_F(UIMainTest, TheWiringGivesTheEffectLayerTheBattlePowerPopup) {
    ToolkitRegistry::clearAll();
    EXPECT_FALSE(ToolkitRegistry::hasBattlePowerPopup());
    wireGameServices();
    wireGameServices();  // a second wiring keeps the one pop-up
    ASSERT_TRUE(ToolkitRegistry::hasBattlePowerPopup());
    Person* player = givePlayer("20");
    player->battlePowerBefore = "1200";
    player->battlePowerAfter = "1350";
    GameInfo::getInstance()->resetData();
    AllEffectLayer* effects = AllEffectLayer::create();
    scene->addChild(effects);
    post("UIUpdateBattlePower");
    auto* popup = dynamic_cast<BattlePowerChangeLayer*>(effects->getChildByTag(AllEffectLayer::kPopupTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(ToolkitRegistry::isBattlePowerPopup(popup));
    EXPECT_FALSE(ToolkitRegistry::isBattlePowerPopup(effects));
    EXPECT_EQ(popup->getChange(), 150);
    EXPECT_TRUE(popup->isUp());
    EXPECT_NE(popup->getTitle(), nullptr);
    effects->removeFromParentAndCleanup(true);
    ToolkitRegistry::clearAll();
}

TEST_F(UIMainTest, TheWiringSendsThePurchaseCommandsThroughTheGameManager) {
    toolkit::setHooks({});
    wireGameServices();
    ASSERT_TRUE(toolkit::hooks().sendCommand);
    // Without a connection the game manager shows itself in guide mode, where every command
    // is answered by the guide's own notice.
    GameInfo::getInstance()->setGuideMode(true);
    gametest::PostRecorder posts({"DataNewPlayerGuide"});
    enginetest::LogCapture log;
    toolkit::sendCommand("BuyStamina");
    GameInfo::getInstance()->setGuideMode(false);
    EXPECT_EQ(posts.names(), std::vector<std::string>{"DataNewPlayerGuide"});
    EXPECT_FALSE(log.contains("no command hook"));
}

TEST_F(UIMainTest, TheWiringRegistersTheToolkitsCommonFrameLoader) {
    HubRegistry::clearAll();
    EXPECT_EQ(HubRegistry::makeCommonFrameLoader(), nullptr);
    wireGameServices();
    EXPECT_NE(dynamic_cast<CommonInfoLoader*>(HubRegistry::makeCommonFrameLoader()), nullptr);
}

// ---- A scene-file source ----

// The owners the reader was given, one per read of the test's file.
std::vector<CCObject*>& readOwners() {
    static std::vector<CCObject*> owners;
    return owners;
}

class SceneLogin : public CCLayer {};

// Reads the file's root as a SceneLogin and records the reader's owner.
class SceneLoginLoader : public CCNodeLoader {
public:
    static CCNodeLoader* make() {
        auto* loader = new SceneLoginLoader();
        loader->autorelease();
        return loader;
    }

protected:
    CCNode* createNode(CCNode*, CCBReader* reader) override {
        readOwners().push_back(reader->getOwner());
        auto* node = new SceneLogin();
        node->init();
        node->autorelease();
        return node;
    }
};

class SceneSourceTest : public UIMainTest {
protected:
    void SetUp() override {
        UIMainTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        readOwners().clear();
        ccbi::File file;
        file.root.cls = "ShellSceneLogin";
        ccbi::Node child;
        child.cls = "CCNode";
        file.root.children.push_back(child);
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(ccbi::write(file, bytes, error)) << error;
        std::filesystem::create_directories(std::filesystem::path(files.path()) / "ccb");
        ASSERT_TRUE(enginetest::writeFile(files.path() + "/ccb/ShellSceneLogin.ccbi",
                                          std::string(bytes.begin(), bytes.end())));
        savedPaths = CCFileUtils::sharedFileUtils()->getSearchPaths();
        CCFileUtils::sharedFileUtils()->addSearchPath(files.path().c_str());
    }
    void TearDown() override {
        CCFileUtils::sharedFileUtils()->setSearchPaths(savedPaths);
        UIMainTest::TearDown();
    }
    void registerLogin(bool (*isA)(CCNode*)) {
        ScreenSource source;
        source.sceneFile = "ShellSceneLogin";
        source.loader = &SceneLoginLoader::make;
        source.isA = isA;
        RootScreens::registerSource(RootScreens::Login, source);
    }

    enginetest::TempDir files;
    std::vector<std::string> savedPaths;
};

// At start-up the file is read with no owner; after "uiQuit" with this layer as its owner.
TEST_F(SceneSourceTest, ReadWithoutOwnerAtStartUpAndWithTheLayerAfterQuit) {
    registerLogin([](CCNode* node) { return dynamic_cast<SceneLogin*>(node) != nullptr; });
    {
        enginetest::LogCapture quiet;
        layer->showLoginPanel();
    }
    auto* first = dynamic_cast<SceneLogin*>(layer->getChildByTag(10));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getChildrenCount(), 1u);
    EXPECT_EQ(first->getPosition().x, 320);
    EXPECT_EQ(first->getPosition().y, 480);
    EXPECT_EQ(readOwners(), std::vector<CCObject*>{nullptr});

    layer->removeChildByTag(10, true);
    post("uiQuit", CCString::create("1"));
    auto* second = dynamic_cast<SceneLogin*>(layer->getChildByTag(10));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPosition().x, 320);
    EXPECT_EQ(second->getPosition().y, 480);
    EXPECT_EQ(readOwners(), (std::vector<CCObject*>{nullptr, layer}));
}

// A root that is not the slot's screen gives no screen, at start-up and after "uiQuit".
TEST_F(SceneSourceTest, ARootFailingTheTestGivesNoScreen) {
    registerLogin([](CCNode*) { return false; });
    {
        enginetest::LogCapture quiet;
        layer->showLoginPanel();
    }
    EXPECT_EQ(layer->getChildByTag(10), nullptr);
    post("uiQuit", CCString::create("1"));
    EXPECT_EQ(layer->getChildByTag(10), nullptr);
    EXPECT_EQ(readOwners().size(), 2u);  // read both times, refused both times
}

// ---- The quit path ----

int g_httpCallbacks = 0;

class HttpReceiver : public CCObject {
public:
    void onResponse(extension::CCHttpClient*, extension::CCHttpResponse*) { ++g_httpCallbacks; }
};

// Every cause ends through quitGame: the game connection is closed and its reader joined
// before the director's purge, a transfer in flight is aborted without its callback, and the
// director ends once.
class QuitPathTest : public UIMainTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        // Before the fixture: no Socket may exist when the watch installs its thread starter.
        watch = std::make_unique<shelltest::ShutdownWatch>();
        UIMainTest::SetUp();
    }
    void TearDown() override {
        extension::CCHttpClient::shutdown();
        UIMainTest::TearDown();
        watch.reset();
    }
    std::unique_ptr<shelltest::ShutdownWatch> watch;
};

TEST_P(QuitPathTest, TheConnectionClosesBeforeThePurgeAndATransferInFlightIsAborted) {
    const std::string cause = GetParam();
    g_httpCallbacks = 0;
    ASSERT_TRUE(watch->registered());

    netloop::FakeGameServer server;
    engine::CCUserDefault::sharedUserDefault()->setStringForKey("s1", "");
    GameInfo::getInstance()->setDefaultServerAddress("127.0.0.1");
    GameInfo::getInstance()->setDefaultServerPort(server.port());
    GameManager::getInstance()->connect("acc", "tok");
    std::unique_ptr<netloop::Peer> peer = server.accept(10000);
    ASSERT_TRUE(peer);
    ASSERT_NE(GameManager::getInstance()->getSocket(), nullptr);

    // A reply that takes a minute, still on its way when the program ends (the server's stop
    // cuts the wait short).
    httploop::Server http;
    ASSERT_TRUE(http.start());
    httploop::Reply slow = httploop::Reply::text(200, "late");
    slow.delayMs = 60000;
    http.on("GET", "/slow", {slow});
    auto* receiver = new HttpReceiver();
    shelltest::sendGet(http.url("/slow"), receiver, httpresponse_selector(HttpReceiver::onResponse));
    ASSERT_TRUE(http.waitForRequests(1, std::chrono::seconds(60)));
    EXPECT_FALSE(shelltest::ShutdownWatch::readerHasEnded());

    enginetest::LogCapture log;
    CCDirectorCaller::setEndRequestHook(&AppDelegate::quitGame);
    const auto start = std::chrono::steady_clock::now();
    if (cause == "uiQuit") {
        post("uiQuit");
    } else if (cause == "exit box") {
        gametest::BoxRecorder boxes;
        layer->keyBackClicked();
        ASSERT_TRUE(boxes.answer(0, gametest::BoxRecorder::Answer::Ok));
    } else if (cause == "stop request") {
        // SIGINT and SIGTERM: the frame driver turns the request into an end at its next
        // wake-up, and that frame's loop runs the purge.
        CCDirectorCaller::requestStop();
        CCDirectorCaller::sharedDirectorCaller()->runOnce();
    } else {
        // The window's close request, as the view makes it.
        CCDirectorCaller::requestEnd();
    }
    // The quit did not wait for the reply: far below its minute even on a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    CCDirectorCaller::setEndRequestHook(nullptr);
    EXPECT_EQ(log.count("quit: closing the game connection"), 1u);
    EXPECT_EQ(GameManager::getInstance()->getSocket(), nullptr);
    EXPECT_TRUE(shelltest::ShutdownWatch::readerHasEnded());

    if (CCDirector* d = CCDirector::existingDirector()) {
        EXPECT_TRUE(d->isPurgePending());
        AppDelegate::quitGame();  // idempotent while the purge is pending
        EXPECT_EQ(log.count("quit: closing the game connection"), 1u);
        d->mainLoop();
    }
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
    EXPECT_TRUE(shelltest::ShutdownWatch::purgeHasRun());
    EXPECT_TRUE(shelltest::ShutdownWatch::readerEndedAtPurge());
    EXPECT_TRUE(shelltest::ShutdownWatch::socketGoneAtPurge());

    // The transfer was aborted inside the quit: no worker is left to answer, and nothing
    // called back up to and through the purge.
    EXPECT_FALSE(extension::CCHttpClient::workerRunningForTesting());
    EXPECT_EQ(g_httpCallbacks, 0);
    receiver->release();
}

INSTANTIATE_TEST_SUITE_P(Causes, QuitPathTest,
                         ::testing::Values("uiQuit", "exit box", "stop request", "window close"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (c == ' ') c = '_';
                             }
                             return name;
                         });

// ---- The start-up from the bundle ----

class UIMainStartupTest : public shelltest::ShellGLTest {
protected:
    void TearDown() override {
        RootScreens::clearAll();
        ShellGLTest::TearDown();
        accountproto::setBaseUrlOverride("");
    }
    UIMain* start() {
        // The start-up asks the account server for the server list and the login screen for
        // its announcements: a server of the case's own answers them, not whatever listens on
        // the address the bundle names.
        EXPECT_TRUE(accounts.start());
        accountproto::setBaseUrlOverride(accounts.baseUrl());
        wireGameServices();
        UIMain* layer = UIMain::create();
        if (layer != nullptr) scene->addChild(layer, 0, UIMain::kTag);
        return layer;
    }

    accountloop::AccountServer accounts;
};

TEST_F(UIMainStartupTest, LogoThenTheLoadThenTheLoginScreen) {
    enginetest::LogCapture log;
    UIMain* layer = start();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(log.count("Main UI has created!"), 1u);
    run(0.9);
    EXPECT_EQ(log.count("开始初始化!"), 0u);
    run(0.2);
    EXPECT_EQ(log.count("开始初始化!"), 1u);
    EXPECT_EQ(log.count("成功读取所有配置文件"), 1u);
    EXPECT_EQ(log.count("config: cannot open"), 0u);
    EXPECT_EQ(layer->getChildByTag(10), nullptr);
    // The fade ends 1.5 s after the load (each part of the sequence starts on the frame after
    // the one before ended).
    run(1.3);
    EXPECT_EQ(layer->getChildByTag(10), nullptr);
    run(0.3);
    CCNode* login = layer->getChildByTag(10);
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(LoginPanel::isLoginPanel(login));
    EXPECT_EQ(login->getPosition().x, 320);
    EXPECT_EQ(login->getPosition().y, 480);
    EXPECT_EQ(log.count("LoginPanel shown"), 1u);
    EXPECT_EQ(log.count("no corresponding node loader"), 0u);
    EXPECT_EQ(log.count("refused"), 0u);
}

// The start-up's sheets are decoded on the texture cache's worker from the logo's first frame
// on, and the load and the login screen take them from there: every picture asked for is taken
// in the order the start-up loads them, and every texture the start-up adds after the logo
// came from the worker.  The steps keep their order (the case above).
TEST_F(UIMainStartupTest, TheSheetsDecodedWhileTheLogoHoldsAreTheOnesTheStartUpLoads) {
    UIMain* layer = start();
    ASSERT_NE(layer, nullptr);
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    std::vector<std::string> asked;
    for (const std::string& picture : UIMain::startupSheetPictures()) {
        asked.push_back(CCFileUtils::sharedFileUtils()->fullPathForFilename(picture.c_str()));
        ASSERT_EQ(asked.back().front(), '/') << picture << " is not in the bundle";
    }
    const ImageDecodeAhead* queue = cache->decodeAheadQueue();
    ASSERT_NE(queue, nullptr);
    for (const std::string& path : asked) EXPECT_TRUE(queue->holds(path)) << path;
    std::vector<std::string> atTheLogo;
    for (const CCTextureCache::Entry& entry : cache->entries()) atTheLogo.push_back(entry.key);

    run(1.1);
    EXPECT_EQ(queue->taken(), std::vector<std::string>{asked.front()}) << "the load takes the common sheet";
    run(1.6);
    ASSERT_NE(layer->getChildByTag(10), nullptr);
    EXPECT_EQ(queue->taken(), asked);
    EXPECT_EQ(queue->pending(), 0u);
    for (const CCTextureCache::Entry& entry : cache->entries()) {
        // Textures made in memory (the white one of empty sprites) have keys that name no file.
        if (entry.key.empty() || entry.key.front() != '/') continue;
        if (std::find(atTheLogo.begin(), atTheLogo.end(), entry.key) != atTheLogo.end()) continue;
        EXPECT_NE(std::find(asked.begin(), asked.end(), entry.key), asked.end())
            << entry.key << " was loaded by the start-up without a decode ahead";
    }
}

// The sheets only the screens after the login use are not read by the start-up: their pictures
// are decoded while the login screen shows, and entering the game reads them.  A copy of the
// bundle carries a one-frame stand-in for the later common sheet.
TEST_F(UIMainStartupTest, TheLaterSheetsAreDecodedAtTheLoginScreenAndReadWhenTheGameIsEntered) {
    enginetest::TempDir copy;
    std::filesystem::copy(enginetest::gameBundleDir(), copy.path(), std::filesystem::copy_options::recursive);
    const std::string folder = copy.path() + "/image/ui/common/";
    ASSERT_TRUE(enginetest::writeFile(folder + "commonUI2.plist",
                                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                      "<key>frames</key><dict><key>later_probe.png</key><dict>"
                                      "<key>frame</key><string>{{0,0},{4,4}}</string>"
                                      "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                                      "<key>sourceColorRect</key><string>{{0,0},{4,4}}</string>"
                                      "<key>sourceSize</key><string>{4,4}</string></dict></dict>"
                                      "<key>metadata</key><dict><key>format</key><integer>2</integer>"
                                      "<key>textureFileName</key><string>commonUI2.png</string></dict>"
                                      "</dict></plist>\n"));
    std::vector<uint8_t> green;
    for (int i = 0; i < 16; ++i) green.insert(green.end(), {10, 200, 30, 255});
    ASSERT_TRUE(engine::platform::writePng(folder + "commonUI2.png", green.data(), 4, 4,
                                           engine::platform::PngFormat::RGBA));
    CCFileUtilsLinux::setBundleRoot(copy.path());
    const std::string picture = folder + "commonUI2.png";
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();

    UIMain* layer = start();
    ASSERT_NE(layer, nullptr);
    const ImageDecodeAhead* queue = CCTextureCache::sharedTextureCache()->decodeAheadQueue();
    ASSERT_NE(queue, nullptr);
    run(2.4);
    EXPECT_FALSE(queue->holds(picture)) << "asked for only once the login screen shows";
    // The login screen comes with the frame that ends the fade; the request follows it.
    for (int frame = 0; frame < 60 && layer->getChildByTag(10) == nullptr; ++frame) {
        EXPECT_FALSE(queue->holds(picture)) << "asked for before the login screen";
        harness.step(1.0 / 30);
    }
    ASSERT_NE(layer->getChildByTag(10), nullptr);
    EXPECT_FALSE(queue->holds(picture)) << "not in the login screen's first frame";
    run(0.2);
    EXPECT_TRUE(queue->holds(picture));
    EXPECT_EQ(frames->spriteFrameByName("later_probe.png"), nullptr) << "the start-up reads no later sheet";

    // Entering the game (no screens in the slots: only the sheets matter here).
    RootScreens::clearAll();
    CCNotificationCenter::sharedNotificationCenter()->postNotification("uiCreateHelpPage", nullptr);
    EXPECT_NE(frames->spriteFrameByName("later_probe.png"), nullptr);
    const std::vector<std::string> taken = queue->taken();
    EXPECT_NE(std::find(taken.begin(), taken.end(), picture), taken.end()) << "the sheet's picture was only uploaded";
    EXPECT_FALSE(queue->holds(picture));
    CCFileUtilsLinux::setBundleRoot("");
}

// The login screen from the bundle, drawn and touched: the panel read from
// "ccb/LoginPanel.ccbi" shows the generated pictures of its sheet, and a touch on the start
// button reaches it: with no account saved, the account layer opens.
TEST_F(UIMainStartupTest, TheBundlesLoginScreenShowsItsPicturesAndTakesATouchOnStart) {
    enginetest::LogCapture log;
    UIMain* layer = start();
    ASSERT_NE(layer, nullptr);
    run(2.7);
    CCNode* login = layer->getChildByTag(10);
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(LoginPanel::isLoginPanel(login));
    EXPECT_EQ(log.count("no corresponding node loader"), 0u);
    EXPECT_EQ(log.count("refused"), 0u);
    // The server list's answer posts "uiLoadOK", which shows the panel's main layer again and
    // so closes an account layer opened before it: the touch comes after the answers to the
    // list and the announcements, however many frames the HTTP worker took.
    ASSERT_TRUE(settleHttp()) << "the server list and the announcements were never answered";
    EXPECT_EQ(log.count("server list handled: uiLoadOK"), 1u);
    EXPECT_EQ(Singleton<UILoading>::getInstance()->getParent(), nullptr) << "the loading indicator is hidden";
    harness.step(1.0 / 30);
    const enginetest::Image& image = harness.frame();

    // Design points to frame pixels (rows top first): the frame shows the design area whole.
    const float scale = CCEGLView::sharedOpenGLView()->getScaleX();
    const CCRect& viewport = CCEGLView::sharedOpenGLView()->getViewPortRect();
    auto toFrame = [&](const CCPoint& p) {
        return CCPoint(viewport.origin.x + p.x * scale, image.height - (viewport.origin.y + p.y * scale));
    };
    CCPoint startCentre;
    for (const char* name : {"bg_denglu_01.png", "ft_denglu_01.png", "bt_normal_kaishi.png"}) {
        SCOPED_TRACE(name);
        CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
        ASSERT_NE(frame, nullptr);
        CCSprite* sprite = enginetest::spriteShowing(login, frame);
        ASSERT_NE(sprite, nullptr);
        const CCPoint quarter = toFrame(enginetest::quarterPointInWorld(sprite));
        const assetgen::Rgba c = assetgen::assetColor(name);
        enginetest::expectPixelNear(image, static_cast<int>(quarter.x), static_cast<int>(quarter.y),
                                    enginetest::Rgba{c.r, c.g, c.b, 255}, 8);
        const CCSize size = sprite->getContentSize();
        startCentre = sprite->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    }

    // A touch at the start button's centre, in frame pixels as the window reports it.
    const CCPoint at = toFrame(startCentre);
    int id = 1;
    float x = at.x;
    float y = at.y;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
    harness.step(1.0 / 30);
    EXPECT_NE(dynamic_cast<LoginAccountLayer*>(login->getChildByTag(LoginPanel::kAccountLayer)), nullptr);
    EXPECT_EQ(log.count("启动游戏!"), 0u);
}

// Without "logo.png" the sequence runs on an empty node: the start-up still reaches the login
// screen.
TEST_F(UIMainStartupTest, AMissingLogoStillReachesTheLoginScreen) {
    enginetest::TempDir copy;
    std::filesystem::copy(enginetest::gameBundleDir(), copy.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(std::filesystem::path(copy.path()) / "logo.png");
    CCFileUtilsLinux::setBundleRoot(copy.path());
    enginetest::LogCapture log;
    UIMain* layer = start();
    ASSERT_NE(layer, nullptr);
    run(2.7);
    EXPECT_NE(layer->getChildByTag(10), nullptr);
    EXPECT_EQ(log.count("\"logo.png\" cannot be read"), 1u);
    CCFileUtilsLinux::setBundleRoot("");
}

}  // namespace
