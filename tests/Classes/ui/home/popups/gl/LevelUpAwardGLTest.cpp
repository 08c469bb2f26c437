// The level-up award pop-up in the real hub on the off-screen context: "uiLevelUpAward"
// shows it a second later in the pop-up host with tag 501, filled through its port from the
// sample tables (the level's one award; the spare slots hidden), drawn dimming the hub, and
// taking every touch until its close button ends it.
#include <gtest/gtest.h>

#include <string>

#include "Classes/HubRegistry.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/ui/guide/LvUpAwardPanel.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "tests/Classes/hub/gl/HubGLFixture.h"
#include "tests/support/GLPixels.h"

namespace {

class LevelUpAwardGLTest : public hubtest::HubGLTest {
protected:
    void SetUp() override {
        HubGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        {
            enginetest::LogCapture quiet;
            GameManager::getInstance()->loadAllConfig();
        }
        // The real pop-up in place of the recording one, read from the build's bundle.
        std::filesystem::remove(scratch.path() + "/ccb/LvUpAwardPanel.ccbi");
        HubRegistry::clearAll();
        for (int type : registeredTypes()) ASSERT_TRUE(hubtest::registerTestPanel(type)) << type;
        hubtest::registerRecordingFrame();
        PopupMaker maker;
        maker.loader = []() -> engine::CCNodeLoader* { return LvUpAwardPanelLoader::loader(); };
        ASSERT_TRUE(HubRegistry::registerPopup(PopupKind::LevelUpAward, maker));
        givePlayer("25");
        person->vip = "3";
        ASSERT_NE(makeHub(), nullptr);
        harness.step(1.0 / 30);
    }
};

TEST_F(LevelUpAwardGLTest, ShownASecondLaterFilledDimmingAndSwallowing) {
    const enginetest::Rgba before = harness.frame().at(10, 10);
    GameInfo::getInstance()->setLevelUpAward0(true);
    post("uiLevelUpAward");
    run(0.9);
    EXPECT_EQ(host()->getChildByTag(HelpPage::kLevelUpAwardTag), nullptr);
    run(0.2);
    auto* panel = dynamic_cast<LvUpAwardPanel*>(host()->getChildByTag(HelpPage::kLevelUpAwardTag));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLvUpType(), 1);
    auto* title = dynamic_cast<engine::CCLabelTTF*>(panel->getInfoLine(1)->getChildByTag(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::string(title->getString()), "主角等级提升至25级");
    EXPECT_EQ(std::string(panel->getBonusLabel()->getString()), "40%");
    // The sample level 25 gives one award: the other three slots are hidden.
    EXPECT_TRUE(panel->getItemBg(0)->isVisible());
    for (int slot = 1; slot < LvUpAwardPanel::kSlots; ++slot) EXPECT_FALSE(panel->getItemBg(slot)->isVisible()) << slot;

    run(0.1);
    const enginetest::Rgba after = harness.frame().at(10, 10);
    EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b) << "the dim layer over the hub";
    EXPECT_EQ(tap(), 0) << "the pop-up takes every touch";

    gametest::PostRecorder posts({"UIShowNewFunAfterLvUp", "VIPLING_DATA_REQUEST"});
    panel->close(nullptr);
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIShowNewFunAfterLvUp", "VIPLING_DATA_REQUEST"}));
    run(0.1);
    EXPECT_EQ(host()->getChildByTag(HelpPage::kLevelUpAwardTag), nullptr);
    EXPECT_EQ(tap(), 1);
}

}  // namespace
