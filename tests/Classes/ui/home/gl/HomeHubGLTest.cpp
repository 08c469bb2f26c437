// The main screen in the real hub on the off-screen context, with the registrations of
// wireGameServices(): the bars and the home panel in the hub's frame at 640 x 960 and
// 640 x 1136, the panels' layout against the bars' heights, the top bar's picture at the top
// edge, the widest coin and dollar amounts clear of the next block and of the frame's edge,
// switching away and back through the bottom menu's buttons, and the player-info buttons of
// both bars through the pop-up host.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/HelpPage.h"
#include "Classes/HubRegistry.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/main/helper/GameHelper.h"
#include "tests/support/ArtProbes.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/homePage/MainInterface.h"
#include "Classes/ui/uiMain/BottomMenu.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "Classes/ui/uiMain/TopMenu.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tests/Classes/ui/home/gl/HomeGLFixture.h"
#include "tools/gen_game_assets/Art.h"

namespace {

using engine::CCNode;
using engine::CCPoint;

// The player-info pop-up's stand-in: the class the loader registered under "BaseInfo" makes.
class TestBaseInfo : public engine::CCLayer {
public:
    static TestBaseInfo* create() {
        auto* layer = new TestBaseInfo();
        layer->init();
        layer->autorelease();
        return layer;
    }
};
class TestBaseInfoLoader : public engine::CCNodeLoaderFor<TestBaseInfoLoader, TestBaseInfo> {};

class HomeHubGLTest : public hometest::HomeGLTest {
protected:
    void SetUp() override {
        HomeGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine::CCFileUtils::sharedFileUtils()->setSearchPaths({scratch.path()});
        HubRegistry::clearAll();
        HomeLoaders::clearAll();
        hubtest::clearEvents();
        wireGameServices();
        // A panel of screen type 1 to switch to and back from, in the line-up screen's place.
        HubRegistry::forgetPanel(1);
        ASSERT_TRUE(hubtest::registerTestPanel(1));
        if (HubRegistry::buildRow(1).kind == PanelBuild::SceneFile) hubtest::writePanelScene(scratch.path(), 1);
        TipManager::getInstance()->releaseTipLayer();
        GameInfo::getInstance()->setGuideMode(false);
        GameInfo::getInstance()->setNewFunGuide(false);
        person = new Person();
        person->level = "20";
        person->name = "Ash";
        PersonManager::getInstance()->setPerson(person);
        UIEffectsManager::setPlayObserver(
            [this](int type, CCNode* parent, bool loop) { if (type == 4 && loop) effectParents.push_back(parent); });
    }
    void TearDown() override {
        UIEffectsManager::setPlayObserver(nullptr);
        if (hub != nullptr) hub->removeFromParentAndCleanup(true);
        hub = nullptr;
        TipManager::getInstance()->releaseTipLayer();
        HubRegistry::clearAll();
        HomeLoaders::clearAll();
        if (person != nullptr) {
            PersonManager::getInstance()->setPerson(nullptr);
            person->release();
        }
        engine::CCFileUtils::sharedFileUtils()->setSearchPaths({});
        HomeGLTest::TearDown();
    }
    HelpPage* makeHub() {
        hub = HelpPage::create();
        if (hub != nullptr) scene->addChild(hub, 0, 12);
        harness.step(1.0 / 30);
        return hub;
    }

    enginetest::TempDir scratch;
    HelpPage* hub = nullptr;
    Person* person = nullptr;
    std::vector<CCNode*> effectParents;
};

// The layout against the bars on the two screen heights the game knows.
class HomeHubLayoutGLTest : public HomeHubGLTest, public ::testing::WithParamInterface<int> {
protected:
    int frameHeight() const override { return GetParam(); }
};

TEST_P(HomeHubLayoutGLTest, TheHubShowsBothBarsAndTheHomePanel) {
    gametest::PostRecorder posts({"CHANGE_PANEL_RESULT"});
    ASSERT_NE(makeHub(), nullptr);
    TopMenu* top = TopMenu::getInstance();
    BottomMenu* bottom = BottomMenu::getInstance();
    EXPECT_EQ(top->getParent(), hub);
    EXPECT_EQ(bottom->getParent(), hub);
    EXPECT_EQ(top->getZOrder(), HelpPage::kBarZ);
    EXPECT_EQ(bottom->getZOrder(), HelpPage::kBarZ);
    auto* home = dynamic_cast<MainInterface*>(hub->getCurrentPanel());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(posts.posts(), (std::vector<gametest::PostRecorder::Post>{{"CHANGE_PANEL_RESULT", "CCInteger", "0"}}));
    // The home panel hides the top bar's strip and plays the temple effect on its node.
    EXPECT_FALSE(top->getLayer()->getTopBottom()->isVisible());
    EXPECT_EQ(effectParents, std::vector<CCNode*>{home->getEffectNode()});

    // The bars' heights reach the toolkit, and a panel lays out between them.
    EXPECT_FLOAT_EQ(toolkit::topBarHeight(), 74);
    EXPECT_FLOAT_EQ(toolkit::bottomBarHeight(), 96);
    EXPECT_FLOAT_EQ(worldOf(home->getTopNode()).y, static_cast<float>(height) - 74);
    EXPECT_FLOAT_EQ(worldOf(home->getBottomNode()).y, 96);
    EXPECT_FLOAT_EQ(worldOf(top).y, static_cast<float>(height) - 37);
    EXPECT_FLOAT_EQ(worldOf(bottom).y, 0);

    // The bar's background at its centre, at the top edge of the frame.
    harness.step(1.0 / 30);
    const assetgen::Rgba fill = assetgen::assetColor("bg_073.png");
    enginetest::expectPixelNear(harness.frame(), 320, 37, enginetest::Rgba{fill.r, fill.g, fill.b, 255}, 8);
}

// A node's box in window points: its bounding box in its parent, taken to world space.
engine::CCRect worldBox(CCNode* node) {
    const engine::CCRect box = node->boundingBox();
    const CCPoint low = node->getParent()->convertToWorldSpace(box.origin);
    const CCPoint high = node->getParent()->convertToWorldSpace(CCPoint(box.getMaxX(), box.getMaxY()));
    return engine::CCRect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// The top bar's coin (tag 1) or dollar (tag 2) block: its label is child 0, its icon child 1.
CCNode* moneyPart(TopMenu* top, int block, int part) {
    CCNode* holder = top->getLayer()->getNormalNode()->getChildByTag(block);
    return holder == nullptr ? nullptr : holder->getChildByTag(part);
}

// The widest amounts the bar shows (up to 99999 as digits, then four digits at most before the
// ten-thousands or hundred-millions sign): each label ends before the next block's icon, with
// bar background between them, and the dollar amount ends inside the frame.
TEST_F(HomeHubGLTest, TheWidestAmountsStayClearOfTheNextIconAndTheFrameEdge) {
    person->coin = "99999";
    person->dollar = "99999";
    ASSERT_NE(makeHub(), nullptr);
    TopMenu* top = TopMenu::getInstance();
    auto* coin = dynamic_cast<engine::CCLabelTTF*>(moneyPart(top, 1, 0));
    auto* dollar = dynamic_cast<engine::CCLabelTTF*>(moneyPart(top, 2, 0));
    CCNode* dollarIcon = moneyPart(top, 2, 1);
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(dollar, nullptr);
    ASSERT_NE(dollarIcon, nullptr);
    ASSERT_EQ(std::string(coin->getString()), "99999");
    ASSERT_EQ(std::string(dollar->getString()), "99999");

    // The picture, along the labels' row: the last column of the coin amount's ink before the
    // dollar icon, and the dollar amount's ink up to the frame's right edge.
    harness.step(1.0 / 30);
    const enginetest::Image& image = harness.frame();
    const assetgen::Rgba bar = assetgen::assetColor("bg_073.png");
    // The amounts are white on the bar; the bar's own darker border is no ink.
    auto ink = [&](int x) {
        for (int row = 37 - 8; row <= 37 + 8; ++row) {
            const enginetest::Rgba p = image.at(x, row);
            if (p.r + p.g + p.b > bar.r + bar.g + bar.b + 120) return true;
        }
        return false;
    };
    const engine::CCRect iconBox = worldBox(dollarIcon);
    const int iconLeft = static_cast<int>(std::lround(iconBox.getMinX()));
    // The dollar icon, an ingot, is drawn in its box.
    EXPECT_TRUE(artprobe::anyNear(image, iconLeft, 37 - 4, static_cast<int>(std::lround(iconBox.getMaxX())), 37 + 5,
                                  assetgen::glyphColor(assetgen::Glyph::Ingot), 10));
    const int coinLeft = static_cast<int>(std::lround(worldBox(coin).getMinX()));
    int lastInk = -1;
    for (int x = coinLeft; x < iconLeft; ++x) {
        if (ink(x)) lastInk = x;
    }
    EXPECT_GT(lastInk, coinLeft + 40) << "the coin amount's five digits are drawn";
    EXPECT_LE(lastInk, iconLeft - 4) << "bar background between the coin amount and the dollar icon";
    const int dollarLeft = static_cast<int>(std::lround(worldBox(dollar).getMinX()));
    int dollarInk = -1;
    for (int x = dollarLeft; x < image.width; ++x) {
        if (ink(x)) dollarInk = x;
    }
    EXPECT_GT(dollarInk, dollarLeft + 40) << "the dollar amount's five digits are drawn";
    EXPECT_LE(dollarInk, image.width - 3) << "the dollar amount ends inside the frame";
    if (HasFailure()) enginetest::savePng(image);

    // The label boxes of the widest forms, the shortened ones with the language file's signs.
    for (const char* amount : {"99999", "99999999", "999999999999"}) {
        const std::string text = GameHelper::formatBigNumber(amount, 0);
        SCOPED_TRACE(text);
        EXPECT_GT(text.size(), 4u) << "five digits, or four and the sign";
        coin->setString(text.c_str());
        dollar->setString(text.c_str());
        EXPECT_LE(worldBox(coin).getMaxX() + 4, worldBox(dollarIcon).getMinX());
        EXPECT_LE(worldBox(dollar).getMaxX(), 640);
    }
}

TEST_F(HomeHubGLTest, TheBottomMenuSwitchesAwayAndBack) {
    ASSERT_NE(makeHub(), nullptr);
    TopMenu* top = TopMenu::getInstance();
    BottomMenu* bottom = BottomMenu::getInstance();
    tap(CCPoint(45 + 91, 45));
    EXPECT_EQ(hub->getCurrentPanelType(), 1);
    EXPECT_EQ(bottom->getCurPanel(), 1);
    EXPECT_FALSE(bottom->isMenuChange());
    // Leaving the home panel shows the strip again.
    EXPECT_TRUE(top->getLayer()->getTopBottom()->isVisible());
    EXPECT_EQ(top->getZOrder(), HelpPage::kBarZ);
    tap(CCPoint(45, 45));
    EXPECT_EQ(hub->getCurrentPanelType(), 0);
    EXPECT_NE(dynamic_cast<MainInterface*>(hub->getCurrentPanel()), nullptr);
    EXPECT_EQ(bottom->getCurPanel(), 0);
    EXPECT_FALSE(top->getLayer()->getTopBottom()->isVisible());
}

// The member chosen on the main screen survives the hub's switch to the line-up, which resets
// only the line-up's team page.
TEST_F(HomeHubGLTest, TheChosenMemberReachesTheLineUpThroughTheSwitch) {
    ASSERT_NE(makeHub(), nullptr);
    auto* home = dynamic_cast<MainInterface*>(hub->getCurrentPanel());
    ASSERT_NE(home, nullptr);
    GameInfo::getInstance()->setRenwuSubPage("0");
    GameInfo::getInstance()->setPendingTeamPage(5);
    home->onCellSelected(4);
    harness.step(1.0 / 30);
    EXPECT_EQ(hub->getCurrentPanelType(), 1);
    EXPECT_EQ(GameInfo::getInstance()->getRenwuSubPage(), "4");
    EXPECT_EQ(GameInfo::getInstance()->getPendingTeamPage(), 0);
}

TEST_F(HomeHubGLTest, BothPlayerInfoButtonsOpenItAtTheCentre) {
    ASSERT_NE(makeHub(), nullptr);
    CCNode* host = TipManager::getInstance()->getTipLayer();
    // Without its loader the button opens nothing (the wiring registers the real one).
    HomeLoaders::set("BaseInfo", nullptr);
    tap(CCPoint(40, static_cast<float>(height) - 37));
    EXPECT_EQ(host->getChildrenCount(), 0u);
    hubtest::writeScene(scratch.path(), "BaseInfo", "BaseInfo");
    HomeLoaders::set("BaseInfo", []() -> engine::CCNodeLoader* { return TestBaseInfoLoader::loader(); });
    // The top bar's button, then the home panel's.
    tap(CCPoint(40, static_cast<float>(height) - 37));
    ASSERT_EQ(host->getChildrenCount(), 1u);
    tap(CCPoint(320 + 240, static_cast<float>(height) - 74 - 60));
    ASSERT_EQ(host->getChildrenCount(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        auto* tip = dynamic_cast<TestBaseInfo*>(host->getChildren()->objectAtIndex(i));
        ASSERT_NE(tip, nullptr);
        EXPECT_FLOAT_EQ(tip->getPositionX(), SmartRes::getInstance()->getCenter().x);
        EXPECT_FLOAT_EQ(tip->getPositionY(), SmartRes::getInstance()->getCenter().y);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HomeHubLayoutGLTest, ::testing::Values(960, 1136),
                         [](const ::testing::TestParamInfo<int>& info) { return "640x" + std::to_string(info.param); });

}  // namespace
