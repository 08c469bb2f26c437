// The line-up screens drawn on the off-screen context: the portrait pager snapping to the next
// page after a drag (the page's portrait at its quarter point, the screen on that member), and
// the transformation button's caption drawn grey when the next level cannot be paid, and the
// transformation step's banner under the top bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/character/HuashenPanel.h"
#include "Classes/ui/panel/character/RenPanel.h"
#include "Classes/ui/uiMain/TopMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenGLFixture.h"
#include "tools/gen_game_assets/Art.h"

namespace {

class LineupGLTest : public screenstest::ScreenGLFixture {
protected:
    void SetUp() override {
        ScreenGLFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Person* person = PersonManager::getInstance()->getPerson();
        person->clearNpcList();
        person->clearItemList();
        person->level = "20";
        person->merit = "0";
        const char* const templates[] = {"10001", "10002", "10003"};
        for (int i = 0; i < 3; ++i) {
            seed().companion(std::to_string(i + 1), templates[i], std::to_string(i + 1), "15", "1", i == 0);
            if (Character* row = PersonManager::getInstance()->getNpcData(templates[i])) {
                person->findNpcById(std::to_string(i + 1))->code = row->code;
            }
        }
        person->updateLineup();
    }

    // The transformation panel of the first member at transformation level 3 (its next level
    // one of "10201"), drawn a few frames; null when the switch fails.
    HuashenPanel* openTransformation() {
        NPC* main = PersonManager::getInstance()->getPerson()->findNpcById("1");
        if (main == nullptr) return nullptr;
        main->evoluationLevel = "3";
        main->evoluationTargetId = "10201";
        GameInfo::getInstance()->setSelectedNpcId("1");
        auto* panel = screenstest::switchTo<HuashenPanel>(PanelType_Huashen);
        if (panel != nullptr) step(3);
        return panel;
    }
};

TEST_F(LineupGLTest, APortraitDragSnapsThePagerToTheNextMember) {
    GameInfo::getInstance()->setRenwuSubPage("0");
    auto* screen = screenstest::switchTo<RenwuPanel>(PanelType_RenWu);
    ASSERT_NE(screen, nullptr);
    step(5);
    extool::CCScrollView* pager = screen->getPager();
    ASSERT_NE(pager, nullptr);
    // A drag of 300 points to the left across the portrait, then the glide and the snap.
    drag(engine::CCPoint(480, 480), engine::CCPoint(180, 480), 6);
    step(60);
    EXPECT_FLOAT_EQ(pager->getContentOffset().x, -RenwuPanel::kPageSize) << "page 1";
    EXPECT_EQ(screen->getDiziIndex(), 1);
    EXPECT_EQ(GameInfo::getInstance()->getRenwuSubPage(), "1");
    auto* portrait = dynamic_cast<engine::CCSprite*>(pager->getContainer()->getChildByTag(1));
    ASSERT_NE(portrait, nullptr);
    const std::string file = screen->portraitFile(1);
    ASSERT_EQ(file, "image/element/character/renwu/npc10002_a.png");
    const engine::CCPoint at = enginetest::quarterPointInWorld(portrait);
    const assetgen::Rgba colour = assetgen::assetColor(file);
    const enginetest::Rgba shown = pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_NEAR(shown.r, colour.r, 12);
    EXPECT_NEAR(shown.g, colour.g, 12);
    EXPECT_NEAR(shown.b, colour.b, 12);
}

TEST_F(LineupGLTest, TheTransformationCaptionIsGreyWhenTheNextLevelCannotBePaid) {
    HuashenPanel* panel = openTransformation();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->canPay());
    engine::CCSprite* caption = panel->getRightButtonFont();
    ASSERT_NE(caption, nullptr);
    const engine::CCPoint at = enginetest::quarterPointInWorld(caption);
    const enginetest::Rgba shown = pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_LE(std::abs(shown.r - shown.g), 3) << "grey";
    EXPECT_LE(std::abs(shown.g - shown.b), 3) << "grey";
    const assetgen::Rgba colour = assetgen::assetColor("ft_normal_106.png");
    EXPECT_FALSE(colour.r == colour.g && colour.g == colour.b) << "the caption's own colour is not grey";
}

// The success banner a transformation step plays (its effect type puts it 250 points above the
// screen's centre) stands over the panel's head row, under the top bar and its hanging strip:
// none of the bar's pictures lies under it.
TEST_F(LineupGLTest, TheTransformationBannerStandsUnderTheTopBar) {
    HuashenPanel* panel = openTransformation();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->isMaxLevel());
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIEvolveLevel");
    step();
    engine::CCNode* banner = screenstest::childArmature(panel, "eft_jiemian_jinhuachenggong");
    ASSERT_NE(banner, nullptr) << "the step's banner plays";
    const engine::CCRect box = screenstest::worldBoundingBox(banner);
    ASSERT_GT(box.size.height, 0.0f);
    // The bar's lowest shown picture.
    TopMenuLayer* bar = TopMenu::getInstance()->getLayer();
    ASSERT_NE(bar, nullptr);
    const engine::CCSize win = SmartRes::getInstance()->getScreenSize();
    float barBottom = win.height;
    std::function<void(engine::CCNode*)> visit = [&](engine::CCNode* node) {
        if (!node->isVisible()) return;
        if (auto* sprite = dynamic_cast<engine::CCSprite*>(node)) {
            const engine::CCRect seen = screenstest::worldBox(sprite);
            if (seen.size.width > 0 && seen.size.height > 0) barBottom = std::min(barBottom, seen.getMinY());
        }
        for (unsigned i = 0; i < node->getChildrenCount(); ++i) {
            visit(static_cast<engine::CCNode*>(node->getChildren()->objectAtIndex(i)));
        }
    };
    visit(bar);
    ASSERT_LT(barBottom, win.height) << "the top bar shows";
    EXPECT_LE(box.getMaxY(), barBottom) << "the banner " << box.getMinY() << " .. " << box.getMaxY()
                                        << " under the bar's bottom";
    EXPECT_GE(box.getMinX(), 0.0f);
    EXPECT_LE(box.getMaxX(), win.width);
}

}  // namespace
