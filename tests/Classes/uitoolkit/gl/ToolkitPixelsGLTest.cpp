// What the toolkit draws, read back from the off-screen surface: the pop-up's dim layer from
// the screen's corner, the message box's dim layer, the toast's fade and rise, and the panel's
// return button from the common sheet.
#include <gtest/gtest.h>

#include <string>

#include "Classes/Singleton.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/CCToast.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCNode.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "tests/support/uitoolkit/ToolkitStage.h"

namespace {

using enginetest::Rgba;

class ToolkitPixels : public uitoolkittest::ToolkitStage {
protected:
    void SetUp() override {
        ToolkitStage::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        scene_->addChild(engine::CCLayerColor::createWithSize(engine::ccc4(255, 255, 255, 255), 640, 960),
                         -10);
    }
};

TEST_F(ToolkitPixels, APopupsDimLayerDarkensTheScreensCornerWhereverThePopupStands) {
    step();
    EXPECT_EQ(pixel(0, 0), (Rgba{255, 255, 255, 255}));
    TipLayer* tip = TipLayer::create(155);
    tip->setPosition(engine::CCPoint(500, 100));
    scene_->addChild(tip);
    step();
    // 255 x (255 - 155) / 255 = 100 in each channel, from the lower-left corner to the upper right.
    for (const Rgba& corner : {pixel(0, 0), pixel(639, 959)}) {
        EXPECT_NEAR(corner.r, 100, 2);
        EXPECT_NEAR(corner.g, 100, 2);
        EXPECT_NEAR(corner.b, 100, 2);
    }
}

TEST_F(ToolkitPixels, AMessageBoxsDimLayerDarkensAWhiteBackground) {
    step();
    Singleton<MessageBoxManager>::getInstance()->show("dim", 1, nullptr, true, false);
    step();
    const Rgba corner = pixel(2, 2);
    EXPECT_LT(corner.r, 200);
    EXPECT_EQ(corner.r, corner.g);
    Singleton<MessageBoxManager>::getInstance()->getCurrentPanel()->getMessageBox()->callBackClose(nullptr);
    step();
    EXPECT_EQ(pixel(2, 2), (Rgba{255, 255, 255, 255}));
}

// A message too wide for any one-line bitmap (the renderer refuses it whole) is shown wrapped at
// 500 points, as any long message is, not as an empty box; a short one keeps its single line.
TEST_F(ToolkitPixels, AMessageTooWideForOneLineIsShownWrapped) {
    MessageBoxManager* manager = Singleton<MessageBoxManager>::getInstance();
    struct Row {
        std::string text;
        float wrap;
    };
    step();
    for (const Row& row : {Row{std::string(1200, 'W'), 500}, Row{"短", 0}}) {
        manager->show(row.text.c_str(), 1, nullptr, true, false);
        step();
        ASSERT_NE(manager->getCurrentPanel(), nullptr);
        engine::CCLabelTTF* label = manager->getCurrentPanel()->getMessageBox()->getMsgLabel();
        EXPECT_FLOAT_EQ(label->getDimensions().width, row.wrap) << row.text.size();
        EXPECT_GT(label->getContentSize().width, 0) << row.text.size();
        EXPECT_LE(label->getContentSize().width, 500) << row.text.size();
        EXPECT_GT(label->getContentSize().height, row.wrap > 0 ? 100 : 0) << row.text.size();
        manager->getCurrentPanel()->getMessageBox()->callBackClose(nullptr);
        step();
    }
    // Longer than the box could ever show (over 4,096 bytes): not laid out a second time.
    manager->show(std::string(4097, 'W').c_str(), 1, nullptr, true, false);
    step();
    ASSERT_NE(manager->getCurrentPanel(), nullptr);
    EXPECT_FLOAT_EQ(manager->getCurrentPanel()->getMessageBox()->getMsgLabel()->getDimensions().width, 0);
    manager->getCurrentPanel()->getMessageBox()->callBackClose(nullptr);
    step();
}

TEST_F(ToolkitPixels, TheToastShowsItsBackgroundThenFadesAndLeaves) {
    step();
    Singleton<MessageBoxManager>::getInstance()->toast("x");
    CCToast* toast = Singleton<CCToast>::getInstance();
    ASSERT_EQ(toast->getParent(), scene_);
    EXPECT_FLOAT_EQ(toast->getPositionX(), 320);
    EXPECT_FLOAT_EQ(toast->getPositionY(), 480 + 230);
    step();
    // Right of the text, inside the 612-point background.
    uitoolkittest::expectAssetColorAt(frame(), 320 + 250, 712, "image/ui/common/disable/bg_023.png", 24);
    for (int i = 0; i < 22; ++i) step();  // 0.77 s: about half faded, risen about 25 points
    for (int tag : {CCToast::kLabelTag, CCToast::kBackgroundTag}) {
        auto* part = dynamic_cast<engine::CCNodeRGBA*>(toast->getChildByTag(tag));
        ASSERT_NE(part, nullptr);
        EXPECT_NEAR(part->getOpacity(), 124, 12) << tag;
    }
    EXPECT_NEAR(toast->getPositionY(), 480 + 230 + 25.7, 1.5);
    EXPECT_FALSE(pixel(320 + 250, 736) == (Rgba{255, 255, 255, 255}));
    for (int i = 0; i < 25; ++i) step();
    EXPECT_EQ(toast->getParent(), nullptr);
    EXPECT_EQ(pixel(320 + 250, 736), (Rgba{255, 255, 255, 255}));
}

TEST_F(ToolkitPixels, AToastShownOverAMessageBoxStandsAboveItsDim) {
    step();
    MessageBoxManager* manager = Singleton<MessageBoxManager>::getInstance();
    manager->show("dim", 0, nullptr, true, false);
    manager->toast("x");
    step();
    // The toast's plate right of its text, undimmed, while the box's dim darkens the corner.
    uitoolkittest::expectAssetColorAt(frame(), 320 + 250, 712, "image/ui/common/disable/bg_023.png", 24);
    EXPECT_LT(pixel(2, 2).r, 200);
    manager->getCurrentPanel()->getMessageBox()->callBackClose(nullptr);
    step();
}

TEST_F(ToolkitPixels, TheToastsGoldLineWearsADarkRimOnItsPlate) {
    step();
    // A run of full-height glyphs about the toast's centre (320, 710).
    Singleton<MessageBoxManager>::getInstance()->toast("国国国国");
    step();
    // Gold ink and a rim far darker than the plate, its border or the white ground, both in the
    // text's box (clear of the plate's border rows 27 points above and below).
    int ink = 0, rim = 0;
    for (int y = 698; y <= 722; ++y) {
        for (int x = 270; x <= 370; ++x) {
            const Rgba c = pixel(x, y);
            if (c.r > 220 && c.g > 170 && c.g < 235 && c.b < 90) ++ink;
            if (c.r < 80 && c.g < 60 && c.b < 40) ++rim;
        }
    }
    EXPECT_GT(ink, 40);
    EXPECT_GT(rim, 40);
}

TEST_F(ToolkitPixels, ThreeToastsShowOnlyTheLastFromTheStartAtFullOpacity) {
    step();
    MessageBoxManager* manager = Singleton<MessageBoxManager>::getInstance();
    manager->toast("one");
    for (int i = 0; i < 10; ++i) step();
    manager->toast("two");
    for (int i = 0; i < 10; ++i) step();
    manager->toast("three");
    CCToast* toast = Singleton<CCToast>::getInstance();
    auto* label = dynamic_cast<engine::CCLabelTTF*>(toast->getChildByTag(CCToast::kLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getString(), "three");
    EXPECT_FLOAT_EQ(toast->getPositionY(), 480 + 230);
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_EQ(scene_->getChildrenCount(), 2u);  // the background layer and one toast
    for (int i = 0; i < 42; ++i) step();        // 1.4 s after the last
    EXPECT_NE(toast->getParent(), nullptr);
    for (int i = 0; i < 6; ++i) step();
    EXPECT_EQ(toast->getParent(), nullptr);
}

// A panel as the game writes one, counting its return presses.
class ReturnPanel : public CCPanel {
public:
    static ReturnPanel* create() {
        auto* panel = new ReturnPanel();
        panel->init();
        panel->autorelease();
        return panel;
    }
    void callBackReturn(engine::CCObject*) override { ++returns; }
    int returns = 0;
};

TEST_F(ToolkitPixels, TheReturnButtonStandsOnTheBottomMenuWithItsLabelAndCallsTheDerivedPanel) {
    uitoolkittest::ScopedBarHeights bars(74, 96);
    ReturnPanel* panel = ReturnPanel::create();
    const unsigned before = panel->getChildrenCount();
    panel->addReturnButton("ft_normal_128.png");
    ASSERT_EQ(panel->getChildrenCount(), before + 2);
    engine::CCMenu* menu = nullptr;
    engine::CCArray* children = panel->getChildren();
    for (unsigned i = 0; i < children->count(); ++i) {
        if (auto* found = dynamic_cast<engine::CCMenu*>(children->objectAtIndex(i))) menu = found;
    }
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getZOrder(), 10);
    auto* item = dynamic_cast<engine::CCMenuItem*>(menu->getChildren()->objectAtIndex(0));
    ASSERT_NE(item, nullptr);
    const float h = item->getContentSize().height;
    EXPECT_FLOAT_EQ(h, 64);
    EXPECT_FLOAT_EQ(menu->getPositionY(), 96 - 480 + h / 2);
    scene_->addChild(panel);
    step();
    // The panel stands at (320, 480): the button's left part shows its own picture.
    uitoolkittest::expectAssetColorAt(frame(), 320 - 70, 96 + 32, "bt_normal_020.png", 24);
    item->activate();
    EXPECT_EQ(panel->returns, 1);
}

}  // namespace
