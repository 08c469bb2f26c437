// The new-function guide on the off-screen context: over a white scene the hole over the
// temple entry stays white and the rest is dimmed (on 640 x 960 and 640 x 1136), touches
// outside its button reach nothing below, and its button sends the temple task request; and
// the whole road in the real hub with the wiring's registrations: "uiNewFun" then
// "UIShowNewFunAfterLvUp" opens the pop-up for the pending kind, the temple's button lays the
// guide over the rebuilt main interface, and after its tap the guide sheet that another user
// holds is still loaded and the depth test is as the tutorial had left it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/HelpPage.h"
#include "Classes/HubRegistry.h"
#include "Classes/SmartRes.h"
#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/guide/GuideSheet.h"
#include "Classes/ui/guide/NewFunPanel.h"
#include "Classes/ui/guide/NewFunStep.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/homePage/MainInterface.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/GL.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "tests/support/GLPixels.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tests/support/net/NetTestSupport.h"
#include "tests/Classes/ui/home/gl/HomeGLFixture.h"
#include "tools/gen_game_assets/Art.h"

namespace {

using engine::CCNode;
using engine::CCPoint;

// A layer under the overlay that counts the touches reaching it.
class TouchCounter : public engine::CCLayer {
public:
    static TouchCounter* create() {
        auto* layer = new TouchCounter();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    void registerWithTouchDispatcher() override {
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
    }
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

NewFunStep* stepOnScene(engine::CCScene* scene) {
    engine::CCArray* children = scene->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (auto* step = dynamic_cast<NewFunStep*>(children->objectAtIndex(i))) return step;
    }
    return nullptr;
}

bool depthTestOn() {
    return engine::gl::api().glIsEnabled(GL_DEPTH_TEST) != GL_FALSE;
}

class NewFunGLTest : public hometest::HomeGLTest {
protected:
    void SetUp() override {
        HomeGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        guide::GuideSheet::resetForTests();
        GameInfo::getInstance()->setGuideMode(false);
        GameInfo::getInstance()->setNewFunGuide(false);
        // A game connection whose thread never starts: what goes out reaches the recorder only.
        net = std::make_unique<nettest::NetEnvironment>(
            [](NetConfig& config) { config.threadStarter = [](std::function<void()>, std::thread*) { return true; }; });
        GameManager::getInstance()->connect("acc", "pw");
        GameInfo::getInstance()->setLoginSent(true);
        commands = std::make_unique<gametest::CommandRecorder>();
        noWait();
    }
    void TearDown() override {
        if (hub != nullptr) hub->removeFromParentAndCleanup(true);
        hub = nullptr;
        commands.reset();
        GameManager::getInstance()->closeSocket();
        GameInfo::getInstance()->setLoginSent(false);
        net.reset();
        TipManager::getInstance()->releaseTipLayer();
        HubRegistry::clearAll();
        HomeLoaders::clearAll();
        if (person != nullptr) {
            PersonManager::getInstance()->setPerson(nullptr);
            person->release();
        }
        guide::GuideSheet::resetForTests();
        engine::CCDirector::sharedDirector()->setDepthTest(false);
        HomeGLTest::TearDown();
    }
    // The wait indicator a command shows takes every touch until its reply: the cases have no
    // server, so they put it away.
    void noWait() { Singleton<UILoading>::getInstance()->hideLoading(); }
    void post(const char* name) { engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name); }

    std::unique_ptr<nettest::NetEnvironment> net;
    std::unique_ptr<gametest::CommandRecorder> commands;
    HelpPage* hub = nullptr;
    Person* person = nullptr;
};

class NewFunStepGLTest : public NewFunGLTest, public ::testing::WithParamInterface<int> {
protected:
    int frameHeight() const override { return GetParam(); }
};

TEST_P(NewFunStepGLTest, TheHoleStaysWhiteTheRestIsDimmedAndOnlyTheButtonAnswers) {
    GLint stencilBits = 0;
    engine::gl::api().glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    ASSERT_EQ(stencilBits, 8) << "the mask needs the stencil buffer";
    scene->addChild(engine::CCLayerColor::create(engine::ccc4(255, 255, 255, 255), 640, static_cast<float>(height)));
    TouchCounter* below = TouchCounter::create();
    scene->addChild(below);
    harness.step(1.0 / 30);
    ASSERT_FALSE(depthTestOn());

    NewFunStep* step = NewFunStep::create();
    scene->addChild(step, NewFunStep::kZOrder);
    step->setPosition(SmartRes::getInstance()->getCenter());
    step->setStep(0);
    EXPECT_TRUE(depthTestOn());
    // The glowing button fades in from nothing: read the hole without it.
    step->getButton()->setVisible(false);
    harness.step(1.0 / 30);
    // Colour only: the surface keeps the blended alpha.
    const auto expectGrey = [this](int x, int yFromBottom, int grey, int tolerance) {
        const enginetest::Rgba seen = harness.frame().at(x, height - 1 - yFromBottom);
        EXPECT_NEAR(seen.r, grey, tolerance) << x << "," << yFromBottom;
        EXPECT_NEAR(seen.g, grey, tolerance) << x << "," << yFromBottom;
        EXPECT_NEAR(seen.b, grey, tolerance) << x << "," << yFromBottom;
    };
    expectGrey(320, 571, 255, 2);       // the hole over the temple entry
    expectGrey(320 + 50, 571, 255, 2);  // still inside its disc
    const int dim = 153;                // black at 102 over white
    expectGrey(320, 571 - 80, dim, 3);  // just below the disc
    expectGrey(600, height - 40, dim, 3);
    expectGrey(40, height / 2, dim, 3);
    // Right of the text, the text box's inner panel shows its own colour alone: its picture is
    // made at about the size it is shown, with nothing stretched into a smear under the text.
    {
        const CCPoint label = worldOf(step->getLabel());
        const assetgen::Rgba panel = assetgen::assetColor("image/ui/common/disable/bg_075.png");
        int off = 0;
        for (int y = static_cast<int>(label.y) - 40; y <= static_cast<int>(label.y) + 40; y += 4) {
            for (int x = static_cast<int>(label.x) + 350; x <= static_cast<int>(label.x) + 375; x += 5) {
                const enginetest::Rgba seen = harness.frame().at(x, height - 1 - y);
                off += std::abs(seen.r - panel.r) > 3 || std::abs(seen.g - panel.g) > 3 || std::abs(seen.b - panel.b) > 3;
            }
        }
        EXPECT_EQ(off, 0) << "points of the inner panel not in its colour; image " << enginetest::savePng(harness.frame());
    }

    step->getButton()->setVisible(true);
    harness.step(1.0 / 30);
    tap(CCPoint(600, static_cast<float>(height) - 40));
    EXPECT_EQ(below->touches, 0) << "a touch outside the button stops at the overlay";
    EXPECT_TRUE(commands->commands().empty());
    const CCPoint button = worldOf(step->getButton());
    EXPECT_FLOAT_EQ(button.y, 571);
    tap(button);
    EXPECT_EQ(commands->commands(), std::vector<std::string>{"GetCurrentTempleTask"});
    EXPECT_EQ(stepOnScene(scene), nullptr);
    noWait();
    harness.step(1.0 / 30);
    EXPECT_FALSE(depthTestOn()) << "back to what it found";
    expectGrey(600, height - 40, 255, 2);
    tap(CCPoint(600, static_cast<float>(height) - 40));
    EXPECT_EQ(below->touches, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, NewFunStepGLTest, ::testing::Values(960, 1136),
                         [](const ::testing::TestParamInfo<int>& info) { return "640x" + std::to_string(info.param); });

TEST_F(NewFunGLTest, TheHubOpensThePopUpAndTheTempleButtonLaysTheGuideOverTheRebuiltHome) {
    HubRegistry::clearAll();
    HomeLoaders::clearAll();
    hubtest::clearEvents();
    wireGameServices();
    person = new Person();
    person->level = "10";
    person->name = "Ash";
    PersonManager::getInstance()->setPerson(person);
    hub = HelpPage::create();
    ASSERT_NE(hub, nullptr);
    scene->addChild(hub, 0, 12);
    harness.step(1.0 / 30);
    ASSERT_NE(dynamic_cast<MainInterface*>(hub->getCurrentPanel()), nullptr);

    // The tutorial overlay holds the guide sheet and has the depth test on.
    guide::GuideSheet::acquire();
    engine::CCDirector::sharedDirector()->setDepthTest(true);

    GameInfo::getInstance()->newFunctionId = 0;
    post("uiNewFun");
    post("UIShowNewFunAfterLvUp");
    NewFunPanel* panel = nullptr;
    engine::CCArray* children = hub->getChildren();
    for (unsigned i = 0; i < children->count(); ++i) {
        if (auto* found = dynamic_cast<NewFunPanel*>(children->objectAtIndex(i))) panel = found;
    }
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getZOrder(), HelpPage::kNewFunZ);
    EXPECT_EQ(panel->getFunType(), 0);
    harness.step(1.0 / 30);

    gametest::PostRecorder rebuilt({"CHANGE_PANEL_RESULT"});
    tap(worldOf(panel->getInfo()->getButton(1)));
    NewFunStep* step = stepOnScene(scene);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getZOrder(), NewFunStep::kZOrder);
    EXPECT_TRUE(GameInfo::getInstance()->isNewFunGuide());
    EXPECT_EQ(rebuilt.posts(), (std::vector<gametest::PostRecorder::Post>{{"CHANGE_PANEL_RESULT", "CCInteger", "0"}}));
    EXPECT_NE(dynamic_cast<MainInterface*>(hub->getCurrentPanel()), nullptr);

    tap(CCPoint(320, 571));
    EXPECT_EQ(commands->commands(), std::vector<std::string>{"GetCurrentTempleTask"});
    EXPECT_FALSE(GameInfo::getInstance()->isNewFunGuide());
    EXPECT_EQ(stepOnScene(scene), nullptr);
    harness.step(1.0 / 30);
    EXPECT_NE(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bg_xinshou_001.png"), nullptr)
        << "the tutorial's sheet stays";
    EXPECT_EQ(guide::GuideSheet::users(), 1);
    EXPECT_TRUE(depthTestOn()) << "the tutorial's depth test stays on";
}

}  // namespace
