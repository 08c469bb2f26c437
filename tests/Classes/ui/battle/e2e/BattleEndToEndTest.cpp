// A battle in the whole client: the real delegate and wiring on the off-screen context, the
// build's bundle, the hub with the test panels of hub_testsupport and the wiring's own effect
// layer; time moves only by 1/30-s steps.  The battle result arrives as the server's message
// through the dispatcher, the root layer's Battle slot shows it, the replay's trace is the
// tool's reviewed one, and what follows is tapped through the view.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/AppWiring.h"
#include "Classes/HelpPage.h"
#include "Classes/HubRegistry.h"
#include "Classes/RootScreens.h"
#include "Classes/UIMain.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "Classes/ui/battle/FightLayer.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tools/battle-replay/BattleTrace.h"

namespace {

using namespace engine;

constexpr int kFrameWidth = 768;
constexpr int kFrameHeight = 1024;
const int64_t kPlayer = (int64_t{1} << 32) + 5;

// The lines of a text, without the line ends.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class BattleEndToEnd : public enginetest::GLTest {
protected:
    static std::vector<int> panelTypes() { return {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 17, 26}; }

    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        enginetest::ensurePool();
        // No account server here: the server list ends without a transfer.
        accountproto::setSettingReader([](const std::string&) { return std::string(); });
        HubRegistry::clearAll();
        wireGameServices();
        // The hub's panels and pop-ups are the test classes; its frame (the effect layer among
        // them) is the wiring's.
        hubtest::clearEvents();
        for (int type : panelTypes()) {
            ASSERT_TRUE(hubtest::registerTestPanel(type)) << type;
            if (HubRegistry::buildRow(type).kind == PanelBuild::SceneFile) hubtest::writePanelScene(scratch.path(), type);
        }
        hubtest::registerRecordingPopups();
        for (PopupKind kind : {PopupKind::AwardList, PopupKind::SingleAward, PopupKind::PlayerInfo,
                               PopupKind::MailWriter, PopupKind::NpcInfo, PopupKind::LevelUpAward,
                               PopupKind::NewFun}) {
            hubtest::writePopupScene(scratch.path(), kind);
        }
        // No design size: the delegate sets it.
        ASSERT_TRUE(harness.begin(kFrameWidth, kFrameHeight));
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        std::vector<std::string> paths = files->getSearchPaths();
        paths.insert(paths.begin(), scratch.path());
        files->setSearchPaths(paths);
        // The logo, the load, the fade: the login screen.
        {
            enginetest::LogCapture quiet;
            while (root() == nullptr || root()->getChildByTag(UIMain::kTagLogin) == nullptr) {
                ASSERT_LT(seconds, 30.0) << "no login screen";
                frame();
            }
        }
        GameInfo::getInstance()->setGuideMode(false);
        person = new Person();
        person->level = "19";
        PersonManager::getInstance()->setPerson(person);
        post("uiCreateHelpPage");
        ASSERT_NE(hub(), nullptr);
        frame();
    }
    void TearDown() override {
        GameManager::getInstance()->closeSocket();
        harness.end();
        if (person != nullptr) {
            PersonManager::getInstance()->setPerson(nullptr);
            person->release();
        }
        RootScreens::clearAll();
        HubRegistry::clearAll();
        accountproto::setSettingReader(nullptr);
        GLTest::TearDown();
    }

    // One 1/30-s frame; a battle's frames are counted as the replay tool counts them.
    void frame() {
        ++battleFrame;
        harness.step(1.0 / 30);
        seconds += 1.0 / 30;
    }
    UIMain* root() {
        CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
        return scene != nullptr ? dynamic_cast<UIMain*>(scene->getChildByTag(UIMain::kTag)) : nullptr;
    }
    HelpPage* hub() { return dynamic_cast<HelpPage*>(root()->getChildByTag(UIMain::kTagHub)); }
    CCNode* battleScreen() { return root()->getChildByTag(15); }
    void post(const char* name, CCObject* object = nullptr) {
        CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
    }
    // A tap at the design point (x, y), origin lower left: the 640 x 960 design shown whole
    // in the 768 x 1024 frame, centred.
    void tap(float x, float y) {
        const float scale = static_cast<float>(kFrameHeight) / 960.0f;
        const float left = (kFrameWidth - 640.0f * scale) / 2.0f;
        int id = 1;
        float fx = left + x * scale;
        float fy = kFrameHeight - y * scale;
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        view->handleTouchesBegin(1, &id, &fx, &fy);
        view->handleTouchesEnd(1, &id, &fx, &fy);
    }
    // The tutorial's battle as the server sends it.
    static Q7::Protocol::BattleResult tutorialBattle() {
        return q7tutorial::firstBattle({kPlayer, 10901, "p"}, {1000, 10200, "c"}, "e");
    }
    // Dispatches the battle with the trace recorder observing from before the screen enters;
    // the battle's frames count from the next one.
    void startBattle(const Q7::Protocol::BattleResult& battle) {
        trace.clear();
        rounds = 0;
        recorder = std::make_unique<battlereplay::TraceRecorder>(&trace, &battleFrame, &rounds);
        gametest::dispatch("BattleResult", battle);
        battleFrame = 0;
        recorder->setLayer(dynamic_cast<FightLayer*>(battleScreen()));
    }
    // Steps until the battle screen shows its result tip (30 s at most); false without one.
    bool playToResult() {
        auto* screen = dynamic_cast<FightLayer*>(battleScreen());
        for (int n = 0; screen != nullptr && screen->getChildByTag(254) == nullptr && n < 900; ++n) frame();
        return screen != nullptr && screen->getChildByTag(254) != nullptr;
    }
    std::vector<std::string> traceWithEnd() const {
        std::vector<std::string> lines = trace;
        lines.push_back("end frame=" + std::to_string(battleFrame) + " rounds=" + std::to_string(rounds) +
                        " finished=1");
        return lines;
    }

    AppDelegate app;
    enginetest::FrameHarness harness;
    enginetest::TempDir scratch;
    Person* person = nullptr;
    double seconds = 0;
    int battleFrame = 0;
    std::vector<std::string> trace;
    int rounds = 0;
    std::unique_ptr<battlereplay::TraceRecorder> recorder;
};

TEST_F(BattleEndToEnd, TheTutorialBattleFromTheServersMessageToItsResult) {
    // 1. The server's result: the award notice, then the battle screen in the root layer's
    // Battle slot, the hub hidden, the in-battle flag set.
    person->battlePowerBefore = "1200";
    person->battlePowerAfter = "1350";
    {
        gametest::PostRecorder posts({"UIGetAwardRemind", "UI_Battle_Start"});
        startBattle(tutorialBattle());
        EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIGetAwardRemind", "UI_Battle_Start"}));
    }
    auto* screen = dynamic_cast<FightLayer*>(battleScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getParent(), root());
    EXPECT_FALSE(hub()->isVisible());
    EXPECT_TRUE(GameInfo::getInstance()->isInBattle());

    // 2. To the result tip: the tool's reviewed trace, frame for frame; a tap on the way
    // changes nothing.
    while (battleFrame < 100) frame();
    tap(320, 480);
    EXPECT_EQ(battleScreen(), screen);
    ASSERT_TRUE(playToResult());
    EXPECT_EQ(battleScreen(), screen);
    EXPECT_EQ(traceWithEnd(), linesOf(enginetest::readFile(enginetest::dataPath("battle/tutorial.trace"))));
}

}  // namespace
