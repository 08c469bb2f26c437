// The line-up screens drawn on the off-screen context: the portrait pager snapping to the next
// page after a drag (the page's portrait at its quarter point, the screen on that member), and
// the transformation button's caption drawn grey when the next level cannot be paid.
#include <gtest/gtest.h>

#include <string>

#include "Classes/PanelType.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/character/HuashenPanel.h"
#include "Classes/ui/panel/character/RenPanel.h"
#include "engine/sprites/CCSprite.h"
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
    NPC* main = PersonManager::getInstance()->getPerson()->findNpcById("1");
    main->evoluationLevel = "3";
    main->evoluationTargetId = "10201";
    GameInfo::getInstance()->setSelectedNpcId("1");
    auto* panel = screenstest::switchTo<HuashenPanel>(PanelType_Huashen);
    ASSERT_NE(panel, nullptr);
    step(3);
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

}  // namespace
