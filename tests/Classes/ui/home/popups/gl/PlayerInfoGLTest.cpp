// The player-info pop-up in the real hub on the off-screen context: opened as the base-info
// buttons open it (centred in the pop-up host), drawn over the hub with its clock running on
// the game clock, and the settings pop-up opened above it, whose music switch reaches the
// user defaults file and the audio port.
#include <gtest/gtest.h>

#include <string>

#include "Classes/SmartRes.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/SoundManager.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/homePage/BaseInfo.h"
#include "Classes/ui/panel/homePage/SystemSetting.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCUserDefault.h"
#include "tests/Classes/hub/gl/HubGLFixture.h"
#include "tests/support/GLPixels.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/model/ScopedGameClock.h"
#include "tools/gen_game_assets/Art.h"

namespace {

// Members are constructed before SetUp runs, so the fixed clock and the recording audio port are
// already in place when the hub is built. The test body therefore starts with a hub that has drawn
// its first step for a player with known name and stamina.
class PlayerInfoGLTest : public hubtest::HubGLTest {
protected:
    void SetUp() override {
        HubGLTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it is tested
        // here before a hub is built on a context that may not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        {
            // The capture lasts only for this block, so what the hub logs later is not caught by
            // it.
            enginetest::LogCapture quiet;
            GameManager::getInstance()->loadAllConfig();
        }
        givePlayer("12");
        person->name = "云飞";
        person->stamina = "29";
        ASSERT_NE(makeHub(), nullptr);
        harness.step(1.0 / 30);
    }
    // 25509 seconds, shown as 07:05:09; one advance of 1 makes it 07:05:10.
    modeltest::ScopedGameClock clock{7 * 3600 + 5 * 60 + 9};
    gametest::RecordingAudioPort audio;
};

TEST_F(PlayerInfoGLTest, OpenedCentredWithItsClockAndTheSettingsAbove) {
    // Sampled while no pop-up is open, as the reference for the later check that the same pixel
    // has changed.
    const enginetest::Rgba hubCentre = harness.frame().at(kFrameWidth / 2, kFrameHeight / 2);
    engine::CCNode* node = GameHelper::createNodeFromCCB("ccb/", "BaseInfo", BaseInfoLoader::loader(), nullptr,
                                                         "CommonInfo", CommonInfoLoader::loader());
    auto* info = dynamic_cast<BaseInfo*>(node);
    ASSERT_NE(info, nullptr);
    info->setPosition(SmartRes::getInstance()->getCenter());
    TipManager::getInstance()->addTip(info);
    run(0.1);
    EXPECT_EQ(info->getParent(), host());
    EXPECT_EQ(std::string(info->label("timeTTF")->getString()), "07:05:09");
    EXPECT_EQ(std::string(info->label("nameTTF")->getString()), "云飞");
    EXPECT_EQ(std::string(info->label("staminaDes")->getString()), "0.5小时后回满");
    EXPECT_FALSE(harness.frame().at(kFrameWidth / 2, kFrameHeight / 2) == hubCentre) << "the pop-up drawn over the hub";
    // Running frames does not move the game clock: the label still read 07:05:09 after the first
    // run. The second comes from advance, and run then gives the label time to refresh.
    clock.advance(1);
    run(1.0);
    EXPECT_EQ(std::string(info->label("timeTTF")->getString()), "07:05:10");

    info->onSetting(nullptr);
    run(0.1);
    SystemSetting* setting = nullptr;
    for (unsigned int i = 0; i < host()->getChildrenCount(); ++i) {
        if (auto* s = dynamic_cast<SystemSetting*>(host()->getChildren()->objectAtIndex(i))) setting = s;
    }
    ASSERT_NE(setting, nullptr);
    EXPECT_LT(setting->getTouchPriority(), info->getTouchPriority()) << "served before the pop-up below";
    // Each switch image is drawn over its row's button: its own colour at its quarter point.
    SoundManager* sound = SoundManager::getInstance();
    for (engine::CCSprite* status : {setting->getMusicStatus(), setting->getEffectStatus()}) {
        ASSERT_NE(status, nullptr);
        const bool on = status == setting->getMusicStatus() ? sound->isMusicOn() : sound->isEffectOn();
        const assetgen::Rgba c = assetgen::assetColor(on ? SystemSetting::kOnFrame : SystemSetting::kOffFrame);
        const engine::CCPoint at = enginetest::quarterPointInWorld(status);
        // World points have their origin at the bottom left on a 640 x 960 design, while frame
        // rows count from the top. So x is scaled and y is scaled and flipped: y 0 lands on row
        // kFrameHeight - 1.
        enginetest::expectPixelNear(harness.frame(), static_cast<int>(at.x * kFrameWidth / 640),
                                    kFrameHeight - 1 - static_cast<int>(at.y * kFrameHeight / 960),
                                    enginetest::Rgba{c.r, c.g, c.b, 255}, 8);
    }
    EXPECT_EQ(info->getParent(), host());

    const bool wasOn = SoundManager::getInstance()->isMusicOn();
    setting->onMusic(nullptr);
    // Purging drops the instance in memory, so the next read has to come from the file. The
    // default passed is the opposite of the expected value, so a key that was never written fails
    // the check.
    engine::CCUserDefault::purgeSharedUserDefault();
    EXPECT_EQ(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("musicCtrl", wasOn), !wasOn)
        << "the switch read back from the defaults file";
    // The second press puts the switch back as it was found, and is read back the same way with
    // the default reversed.
    setting->onMusic(nullptr);
    engine::CCUserDefault::purgeSharedUserDefault();
    EXPECT_EQ(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("musicCtrl", !wasOn), wasOn);
    EXPECT_FALSE(audio.calls().empty());
}

}  // namespace
