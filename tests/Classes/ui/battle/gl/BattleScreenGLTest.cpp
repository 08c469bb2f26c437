// What the battle screen draws, read back from the off-screen surface: its background where
// nothing covers it, and the start tip darkening it.
#include <gtest/gtest.h>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "Classes/ui/battle/FightLayer.h"
#include "Classes/ui/battle/action/FightResManager.h"
#include "tests/support/uitoolkit/ToolkitStage.h"

namespace {

using enginetest::Rgba;

class BattleScreenGL : public uitoolkittest::ToolkitStage {
protected:
    void SetUp() override {
        ToolkitStage::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        LangMgr::getInstance()->loadLangFile();
        ConfigHelper reader;
        loadAllConfigTables(&reader);
    }
    void TearDown() override {
        FightResManager::destroyInstance();
        ToolkitStage::TearDown();
    }
    FightLayer* show() {
        FightLayer* layer = FightLayer::create();
        layer->setBattleData(DT_BattleResult::fromProto(
            q7tutorial::firstBattle({(int64_t{1} << 32) + 5, 10901, "p"}, {1000, 10200, "c"}, "e")));
        scene_->addChild(layer, 0, 15);
        return layer;
    }
};

TEST_F(BattleScreenGL, TheBackgroundShowsBetweenTheSidesAndTheStartTipDarkensIt) {
    show();
    step();
    // Between the two columns of cells, below the top bar: only the background.
    uitoolkittest::expectAssetColorAt(frame(), 320, 600, "image/ui/common/disable/bg_035.jpg");
    const Rgba before = pixel(320, 600);
    // Half a second into the start tip the screen is darkened to 75/255 of itself.
    for (int i = 0; i < 16; ++i) step();
    const Rgba after = pixel(320, 600);
    EXPECT_NEAR(after.r, before.r * 75 / 255, 2);
    EXPECT_NEAR(after.g, before.g * 75 / 255, 2);
    EXPECT_NEAR(after.b, before.b * 75 / 255, 2);
}

}  // namespace
