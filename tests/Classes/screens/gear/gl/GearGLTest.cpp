// The gear pop-ups drawn on the off-screen context: each one's title in its frame, and the
// disabled strengthen button's caption drawn grey.
#include <gtest/gtest.h>

#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/equip/EquipInfoPanel.h"
#include "Classes/ui/panel/equip/EquipStrengthenInfo.h"
#include "Classes/ui/panel/horse/HorseInfo.h"
#include "Classes/ui/panel/horse/HorseTalentInfo.h"
#include "Classes/ui/panel/wugongs/MagicInfoPanel.h"
#include "engine/sprites/CCSprite.h"
#include "tests/Classes/screens/gear/GearTestSupport.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/screens/ScreenGLFixture.h"
#include "tools/gen_game_assets/Art.h"

namespace {

using namespace geartest;

// Gives the drawing tests a title check that samples the rendered frame, and a way to clear the
// screen between pop-ups so that one test can go through several.
class GearGLTest : public screenstest::ScreenGLFixture {
protected:
    // The frame's title picture, at its quarter point.
    void expectTitle(CommonInfo* info, const char* frameName) {
        // A fatal assertion in a helper returns from the helper alone. The calling test goes on,
        // so one missing pop-up does not stop the later ones from being checked.
        ASSERT_NE(info, nullptr);
        engine::CCSprite* title = info->getTitleSprite();
        ASSERT_TRUE(title->isVisible());
        const engine::CCPoint at = enginetest::quarterPointInWorld(title);
        uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(at.x), static_cast<int>(at.y), frameName, 10);
    }
    // The step after the removal lets the screen settle before the next pop-up opens. Without the
    // clearing, an earlier pop-up could still be in the sampled picture.
    void closeAll() {
        TipManager::getInstance()->removeAllTips();
        step();
    }
};

TEST_F(GearGLTest, EachPopupShowsItsTitleInItsFrame) {
    Equipe* piece = addPiece("301", "30001", "1", "3");
    MagicWeapon* weapon = addWeapon("90", "20003", "1", "2", "3");
    HorseOne* horse = addHorse("161", "60001", "1", "3", {"70001", "-1", "-1", "-1", "-1"});

    // No info mode is set here, so the title is checked in whatever mode the pop-up starts with.
    auto* magic = screenkit::openPopup<MagicInfoPanel>("MagicInfoPanel", MagicInfoPanelLoader::loader(),
                                                       [&](MagicInfoPanel& p) { p.setMagicWeapon(weapon); });
    step();
    // A pop-up that failed to open is passed on as a null info, which expectTitle reports, instead
    // of being dereferenced here.
    expectTitle(magic != nullptr ? magic->getInfo() : nullptr, "ft_053.png");
    closeAll();

    auto* equip = screenkit::openPopup<EquipInfoPanel>("EquipInfoPanel", EquipInfoPanelLoader::loader(),
                                                       [&](EquipInfoPanel& p) { p.showEquipe(piece); });
    step();
    expectTitle(equip != nullptr ? equip->getInfo() : nullptr, "ft_052.png");
    closeAll();

    auto* strengthen = screenkit::openPopup<EquipStrengthenInfo>(
        "EquipStrengthenInfo", EquipStrengthenInfoLoader::loader(), [&](EquipStrengthenInfo& p) { p.setEquipe(piece); });
    step();
    expectTitle(strengthen != nullptr ? strengthen->getInfo() : nullptr, "ft_065.png");
    closeAll();

    auto* details = screenkit::openPopup<HorseInfo>("HorseInfo", HorseInfoLoader::loader(), [&](HorseInfo& p) {
        // The show type is set before the mount is handed over.
        p.setShowType(1);
        p.setHorseOne(horse);
    });
    step();
    expectTitle(details != nullptr ? details->getInfo() : nullptr, "ft_051.png");
    closeAll();

    // This pop-up is given no mount in its set-up callback. It finds it through the id stored in
    // GameInfo, so the id has to be set before opening and must match the horse added above.
    GameInfo::getInstance()->setTalentHorseId("161");
    auto* talents = screenkit::openPopup<HorseTalentInfo>("HorseTalentInfo", HorseTalentInfoLoader::loader(),
                                                          [](HorseTalentInfo&) {});
    step();
    expectTitle(talents != nullptr ? talents->getInfo() : nullptr, "ft_060.png");
}

// A piece at the player's level: the strengthen button's caption is drawn as the luminance of
// its picture.
TEST_F(GearGLTest, TheDisabledStrengthenCaptionIsDrawnGrey) {
    // Player and piece are both at level 20, which is the condition that disables strengthening. A
    // lower piece level would leave the caption in colour.
    player()->level = "20";
    Equipe* piece = addPiece("301", "30001", "1", "20");
    auto* equip = screenkit::openPopup<EquipInfoPanel>("EquipInfoPanel", EquipInfoPanelLoader::loader(),
                                                       [&](EquipInfoPanel& p) { p.showEquipe(piece); });
    ASSERT_NE(equip, nullptr);
    step();
    // Index 2 is the strengthen button's caption, the one expected to turn grey.
    engine::CCSprite* caption = equip->getInfo()->getBtnFont(2);
    ASSERT_TRUE(caption->isVisible());
    const engine::CCPoint at = enginetest::quarterPointInWorld(caption);
    const assetgen::Rgba colour = assetgen::assetColor("ft_normal_103.png");
    // The three weights add up to 1, so white stays at 255, and the added 0.5 makes the cast round
    // to nearest. Pure red gives 0.299 * 255 + 0.5 = 76.7, which becomes 76.
    const int grey = static_cast<int>(0.299 * colour.r + 0.587 * colour.g + 0.114 * colour.b + 0.5);
    // World y counts up from the bottom while this check takes rows from the top, hence the flip:
    // y 0 maps to the last row, height - 1.
    enginetest::expectPixelNear(frame(), static_cast<int>(at.x), frame().height - 1 - static_cast<int>(at.y),
                                enginetest::Rgba{static_cast<uint8_t>(grey), static_cast<uint8_t>(grey),
                                                 static_cast<uint8_t>(grey), 255},
                                4);
}

}  // namespace
