// The battle-power pop-up as drawn over the build's bundle: the rising title at the screen
// centre once its drop and bounce are over, the digits of the amount beside it, and nothing
// after its 1.15 s.
#include <gtest/gtest.h>

#include <string>

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/battle/BattlePowerChangeLayer.h"
#include "tests/support/ArtProbes.h"
#include "tests/support/uitoolkit/ToolkitStage.h"

namespace {

class PowerChangeGL : public uitoolkittest::ToolkitStage {
protected:
    void SetUp() override {
        ToolkitStage::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        previous = PersonManager::getInstance()->getPerson();
        person = new Person();
        PersonManager::getInstance()->setPerson(person);
    }
    void TearDown() override {
        if (person != nullptr) {
            PersonManager::getInstance()->setPerson(previous);
            person->release();
        }
        ToolkitStage::TearDown();
    }
    // The pop-up of the pair at the screen centre, as the effect layer places it.
    BattlePowerChangeLayer* show(const char* before, const char* after) {
        person->battlePowerBefore = before;
        person->battlePowerAfter = after;
        BattlePowerChangeLayer* layer = BattlePowerChangeLayer::create();
        if (layer == nullptr) return nullptr;
        layer->setPosition(engine::CCPoint(320, 480));
        scene_->addChild(layer, 100001, 10086);
        return layer;
    }

    Person* person = nullptr;
    Person* previous = nullptr;
};

TEST_F(PowerChangeGL, TheTitleShowsAtTheCentreThenGoes) {
    struct Row {
        const char* before;
        const char* after;
        const char* title;
        const char* strip;
    };
    const Row rows[] = {
        {"1200", "1350", "ui_shuxin_shenglishangshang.png", "image/ui/common/disable/ui_shuxin_shuzishangsheng.png"},
        {"1350", "1200", "ui_shuxin_shenglixiajiang.png", "image/ui/common/disable/ui_shuxin_shuzixiajiang.png"},
    };
    step();
    const enginetest::Rgba empty = pixel(320, 480);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        ASSERT_NE(show(row.before, row.after), nullptr);
        step(6);  // 0.2 s
        // Title and amount are centred together: the 320 x 96 title from x 112 (its caption
        // across its middle rows, its colour above them: 15 below its top at 528), the sign and
        // the three 24-point glyphs of 150 after it.  Glyph d + 1 shows the digit d in its own
        // ink, inside its cell (top 16 above the centre's row plus half the 32-point strip).
        uitoolkittest::expectAssetColorAt(frame(), 112 + 160, 528 - 15, row.title);
        const std::string strip = row.strip;
        const int glyphTop = 480 - 16 + 48 + 16;
        const char* digits = "150";
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            const int left = 112 + 320 + 24 * (k + 1);
            const assetgen::Rgba ink = artprobe::stripInk(strip, digits[k] - '0' + 1);
            EXPECT_TRUE(artprobe::anyNearDesignBox(frame(), left + 1, glyphTop - 31, left + 22, glyphTop - 1, ink, 12));
        }
        step(30);  // 1.2 s
        const enginetest::Rgba after = pixel(320, 480);
        EXPECT_EQ(after.r, empty.r);
        EXPECT_EQ(after.g, empty.g);
        EXPECT_EQ(after.b, empty.b);
        EXPECT_EQ(scene_->getChildByTag(10086), nullptr);
    }
}

}  // namespace
