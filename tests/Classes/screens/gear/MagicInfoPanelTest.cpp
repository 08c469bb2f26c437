// The magic weapon detail pop-up: its attribute rows, the template view, and the buttons of its
// three info modes (close, the change to the choice screen with the target handed over, the
// level-up hand-over).
#include <gtest/gtest.h>

#include "Classes/HelpPage.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/wugongs/MagicInfoPanel.h"
#include "Classes/ui/panel/wugongs/MagicSelectPanel.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "tests/Classes/screens/gear/GearTestSupport.h"

namespace {

using namespace geartest;

// Adds one helper to the shared gear fixture: open() shows the pop-up over an owned weapon in a
// chosen info mode and steps once, so the tests look at it after its first step. The template test
// builds its pop-up itself, because a template goes in through showTemplate rather than
// setMagicWeapon.
class MagicInfoPanelTest : public GearScreenTest {
protected:
    // The mode, and in mode 1 the change target, are set before the weapon is handed in. The
    // result can be null, so callers assert on it before reading it.
    MagicInfoPanel* open(MagicWeapon* weapon, int mode, const std::string& npcId = "", int slot = 0) {
        auto* info = screenkit::openPopup<MagicInfoPanel>("MagicInfoPanel", MagicInfoPanelLoader::loader(),
                                                          [&](MagicInfoPanel& p) {
                                                              p.setInfoMode(mode);
                                                              // npcId and slot have no effect in the other modes,
                                                              // which is why they have defaults.
                                                              if (mode == 1) p.setChangeTarget(npcId, slot);
                                                              p.setMagicWeapon(weapon);
                                                          });
        step();
        return info;
    }
};

// One weapon set-up and the rows it should give. The arrays are indexed by row position on the
// panel, not by attribute, so the same attribute can appear at different indexes in different
// cases.
struct RowCase {
    const char* what;
    const char* power;
    int buffType;
    const char* buffValue;
    const char* magicPowerType;
    const char* magicPower;
    // Per row: the kind frame and the text; null for a hidden row.
    const char* frames[3];
    const char* texts[3];
};

// Absent attributes leave no gap: later ones move up and the unused rows at the end are hidden. In
// "no power" the power is "0", so the buff takes row 0 with "+5%", the magic value takes row 1
// with "300", and row 2 is hidden.
TEST_F(MagicInfoPanelTest, TheAttributeRowsFillFromTheFirstInOrder) {
    // The magic frame follows the type: "6" expects ft_009.png and "7" expects ft_008.png. Power
    // and buff values are shown as "+n%", the magic value as the plain number.
    const RowCase cases[] = {
        {"nothing", "0", 0, "", "0", "0", {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}},
        {"all three", "12", 2, "5", "6", "300", {"ft_004.png", "ft_005.png", "ft_009.png"}, {"+12%", "+5%", "300"}},
        {"no power", "0", 2, "5", "6", "300", {"ft_005.png", "ft_009.png", nullptr}, {"+5%", "300", nullptr}},
        {"power only", "8", 0, "", "0", "0", {"ft_004.png", nullptr, nullptr}, {"+8%", nullptr, nullptr}},
        {"power and magic", "20", 0, "", "7", "40", {"ft_004.png", "ft_008.png", nullptr}, {"+20%", "40", nullptr}},
    };
    for (const RowCase& row : cases) {
        SCOPED_TRACE(row.what);
        // The same id is reused in each pass, so the weapon has to be removed at the end of the
        // loop body. The last argument is the level.
        MagicWeapon* weapon = addWeapon("90", "20003", "1", "2", "7");
        // The case's values replace the weapon's own before the pop-up opens, so the rows are
        // filled from the table above.
        weapon->power = row.power;
        weapon->buffType = row.buffType;
        weapon->buffValue = row.buffValue;
        weapon->magicPowerType = row.magicPowerType;
        weapon->magicpower = row.magicPower;
        MagicInfoPanel* info = open(weapon, 0);
        ASSERT_NE(info, nullptr);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(info->getRowNode(i)->isVisible(), row.frames[i] != nullptr);
            // A hidden row has null for its text as well, which must not reach the string
            // comparison below.
            if (row.frames[i] == nullptr) continue;
            EXPECT_TRUE(showsFrame(info->getRowKind(i), row.frames[i]));
            EXPECT_EQ(textOf(info->getRowValue(i)), row.texts[i]);
        }
        EXPECT_EQ(textOf(info->getNameLabel()), weapon->name);
        // The level is drawn as digits, not as label text: one digit is found for level 7 while
        // the label's own string is a single blank.
        EXPECT_EQ(digitCount(info->getLevelLabel()), 1) << "level 7";
        EXPECT_EQ(textOf(info->getLevelLabel()), " ");
        // The pop-up is closed and stepped away before its weapon is removed, so the next case
        // starts with no pop-up open and with id 90 free.
        info->callBackClose(nullptr);
        step();
        player()->removeMagicById("90");
    }
}

// Info mode and button mode are separate numbers. Info mode 1 would offer the change button for an
// owned weapon, but showTemplate leads to button mode 1, the layout that info mode 0 also gives.
TEST_F(MagicInfoPanelTest, ATemplateShowsLevelOneItsBaseValuesAndClosesOnly) {
    MagicWeapon* made = ItemManager::getInstance()->createMagicWeapon("20003");
    ASSERT_NE(made, nullptr);
    auto* info = screenkit::openPopup<MagicInfoPanel>("MagicInfoPanel", MagicInfoPanelLoader::loader(),
                                                      [&](MagicInfoPanel& p) {
                                                          p.setInfoMode(1);
                                                          p.showTemplate(made);
                                                      });
    // Gives up the reference the test got from createMagicWeapon. What is checked from here on
    // depends on the pop-up having taken its own.
    made->release();
    step();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getInfo()->getBtnMode(), 1) << "middle and close only, whatever the mode";
    EXPECT_EQ(digitCount(info->getLevelLabel()), 1);
    EXPECT_TRUE(showsFrame(info->getRowKind(0), "ft_004.png"));
    EXPECT_EQ(textOf(info->getRowValue(0)), "+120%") << "the template's basePower";
    EXPECT_EQ(textOf(info->getRowValue(2)), "52") << "baseMagicPower in the magic row";
    EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(1)));
    step();
    EXPECT_EQ(screenstest::topPopup<MagicInfoPanel>(), nullptr);
}

TEST_F(MagicInfoPanelTest, ModeTwoOffersCloseAndLevelUpAndItsLeftButtonOnlyCloses) {
    MagicWeapon* weapon = addWeapon("90", "20003", "1", "1", "3");
    MagicInfoPanel* info = open(weapon, 2);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getInfo()->getBtnMode(), 2);
    EXPECT_TRUE(showsFrame(info->getInfo()->getBtnFont(0), "ft_normal_001.png"));
    // Kept so that the pointer comparison after the press can show that the same panel is still in
    // place.
    CCPanel* before = screenstest::shownPanel();
    EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(0)));
    step();
    EXPECT_EQ(screenstest::topPopup<MagicInfoPanel>(), nullptr);
    EXPECT_EQ(screenstest::shownPanel(), before) << "no panel switch";
    commands().expectNothingSent();
}

// The target is the pair passed to open(), here "2" and slot 2, and both must arrive unchanged on
// the new panel.
TEST_F(MagicInfoPanelTest, ModeOneChangeShowsTheChoiceScreenWithExactlyTheTarget) {
    MagicWeapon* weapon = addWeapon("90", "20003", "2", "2", "3");
    MagicInfoPanel* info = open(weapon, 1, "2", 2);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(showsFrame(info->getInfo()->getBtnFont(0), "ft_normal_101.png"));
    EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(0)));
    // Looked up before step(), so the panel switch has to happen during the press itself. The
    // closing of the pop-up is checked after the step.
    auto* choice = screenstest::currentPanel<MagicSelectPanel>();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getNpcId(), "2");
    EXPECT_EQ(choice->getSlot(), 2);
    step();
    EXPECT_EQ(screenstest::topPopup<MagicInfoPanel>(), nullptr) << "the pop-up closed itself";
}

TEST_F(MagicInfoPanelTest, LevelUpHandsTheWeaponsIdOverAndCloses) {
    // GameInfo is shared, so an id left by another test could otherwise make the check below pass.
    GameInfo::getInstance()->setMagicLevelUpId("");
    MagicWeapon* weapon = addWeapon("91", "20003", "2", "2", "3");
    MagicInfoPanel* info = open(weapon, 2);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(2)));
    EXPECT_EQ(GameInfo::getInstance()->getMagicLevelUpId(), "91");
    step();
    EXPECT_EQ(screenstest::topPopup<MagicInfoPanel>(), nullptr);
}

TEST_F(MagicInfoPanelTest, ModeZeroShowsTheMiddleButtonOnlyAndItCloses) {
    MagicWeapon* weapon = addWeapon("90", "20003", "1", "2", "3");
    MagicInfoPanel* info = open(weapon, 0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getInfo()->getBtnMode(), 1);
    // press() reports false for a button that is not on show, so this checks the layout as well as
    // the button mode.
    EXPECT_FALSE(screenstest::press(info->getInfo()->getButton(0))) << "the left button is not shown";
    EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(1)));
    step();
    EXPECT_EQ(screenstest::topPopup<MagicInfoPanel>(), nullptr);
}

}  // namespace
