// The hub in the real client: the start-up from the build's bundle with wireGameServices(),
// test panels registered as the screens will register theirs, then "uiCreateHelpPage" as the
// character controller posts it after a login.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/RootScreens.h"
#include "Classes/UIMain.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/standins/screens/LoginScreenStandin.h"
#include "engine/base/CCString.h"
#include "tests/Classes/hub/gl/HubGLFixture.h"
#include "tests/support/GLPixels.h"

namespace {

using namespace engine;

class HubEndToEndTest : public hubtest::HubGLTest {
protected:
    void SetUp() override {
        HubGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GameInfo::getInstance()->setGuideMode(false);
        wireGameServices();
        {
            enginetest::LogCapture quiet;
            root = UIMain::create();
        }
        ASSERT_NE(root, nullptr);
        scene->addChild(root, 0, UIMain::kTag);
        run(2.9);  // the logo, the load, the fade: the login screen
        ASSERT_NE(root->getChildByTag(UIMain::kTagLogin), nullptr);
        givePlayer("19");
    }
    void TearDown() override {
        RootScreens::clearAll();
        HubGLTest::TearDown();
    }
    bool resetsSharedState() const override { return false; }
    HelpPage* rootHub() { return dynamic_cast<HelpPage*>(root->getChildByTag(UIMain::kTagHub)); }
    void expectCentre(int type) {
        harness.step(1.0 / 30);
        const ccColor4B c = hubtest::panelColour(type);
        enginetest::expectPixelNear(harness.frame(), kFrameWidth / 2, kFrameHeight / 2,
                                    enginetest::Rgba{c.r, c.g, c.b, c.a}, 2);
    }

    UIMain* root = nullptr;
};

TEST_F(HubEndToEndTest, FromTheLoginToTheHubAndBack) {
    gametest::PostRecorder results({"CHANGE_PANEL_RESULT", "uiLoadOK"});
    post("uiCreateHelpPage");
    hub = rootHub();
    ASSERT_NE(hub, nullptr) << "the Hub slot holds the hub";
    EXPECT_EQ(root->getChildByTag(UIMain::kTagLogin), nullptr);
    ASSERT_FALSE(results.posts().empty());
    EXPECT_EQ(results.posts()[0], (gametest::PostRecorder::Post{"CHANGE_PANEL_RESULT", "CCInteger", "0"}));
    expectCentre(0);

    // Switching with the sample language file's gate text.
    {
        gametest::BoxRecorder boxes;
        change(3);
        EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"文本63:20"});
    }
    givePlayer("45");
    change(3);
    expectCentre(3);
    change(26);
    post("uiBackPanel");
    expectCentre(3);

    // An award notice of three awards: the list pop-up on the host.
    AwardList awards;
    for (int i = 0; i < 3; ++i) {
        Q7::Protocol::Award* award = awards.Add();
        award->set_entitytype(static_cast<Q7::Protocol::EntityType>(7));
        award->set_preview(false);
        award->set_satisfied(false);
        award->mutable_shadowentity()->set_typeid_(40019);
        award->mutable_shadowentity()->set_count(1 + i);
    }
    hubtest::clearEvents();
    GameHelper::takeAwards(awards, nullptr, 0);
    EXPECT_EQ(hubtest::countEvent("AwardList.setTitle ft_055.png 1"), 1);
    EXPECT_EQ(host()->getChildrenCount(), 1u);

    // The way back: the hub goes, the host is released, the login screen comes again.
    results.clear();
    post("uiQuit", CCString::create("1"));
    EXPECT_EQ(root->getChildByTag(UIMain::kTagHub), nullptr);
    EXPECT_FALSE(TipManager::getInstance()->hasTipLayer());
    EXPECT_NE(root->getChildByTag(UIMain::kTagLogin), nullptr);
    EXPECT_EQ(results.names(), std::vector<std::string>{"uiLoadOK"});
    hub = nullptr;
}

TEST_F(HubEndToEndTest, TheTutorialFadeDarkensTheCentreThenShowsTheComics) {
    post("uiCreateHelpPage");
    hub = rootHub();
    ASSERT_NE(hub, nullptr);
    expectCentre(0);
    GameInfo::getInstance()->setGuideMode(true);
    post("UINewPlaerGuide", CCString::create("5"));
    harness.step(0.05);
    const enginetest::Rgba before = harness.frame().at(kFrameWidth / 2, kFrameHeight / 2);
    for (int tick = 0; tick < 12; ++tick) harness.step(0.05);
    const enginetest::Rgba middle = harness.frame().at(kFrameWidth / 2, kFrameHeight / 2);
    EXPECT_LT(middle.r + middle.g + middle.b, before.r + before.g + before.b) << "darker";
    for (int tick = 0; tick < 16; ++tick) harness.step(0.05);
    EXPECT_FALSE(hub->isVisible());
    CCNode* comics = root->getChildByTag(UIMain::kTagComics);
    ASSERT_NE(comics, nullptr);
    EXPECT_EQ(comics->getZOrder(), 10);
    GameInfo::getInstance()->setGuideMode(false);
}

}  // namespace
