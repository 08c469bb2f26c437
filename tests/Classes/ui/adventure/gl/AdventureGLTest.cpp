// The adventure holder and the fate collection drawn on the off-screen context: the peach
// garden's title and plates, and the fate collection's rows, read back from the frame.
#include <gtest/gtest.h>

#include "Classes/ui/panel/Tianyuan/TianyuanCell.h"
#include "Classes/ui/panel/adventure/PeachPanel.h"
#include "engine/sprites/CCSprite.h"
#include "tests/Classes/ui/adventure/AdventureFixture.h"
#include "tests/support/screens/ScreenGLFixture.h"

namespace {

class AdventureGLTest : public adventuretest::AdventureWorld<screenstest::ScreenGLFixture> {
protected:
    static engine::CCPoint quarterOf(engine::CCNode* sprite) {
        const engine::CCSize size = sprite->getContentSize();
        return sprite->convertToWorldSpace(engine::CCPoint(size.width / 4, size.height / 4));
    }
    void expectPicture(engine::CCNode* sprite, const char* picture) {
        ASSERT_NE(sprite, nullptr) << picture;
        const engine::CCPoint at = quarterOf(sprite);
        ASSERT_GE(at.x, 0) << picture;
        ASSERT_LT(at.x, 640) << picture;
        uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(at.x), static_cast<int>(at.y), picture);
    }
};

TEST_F(AdventureGLTest, TheHolderOpensOnThePeachGardenDrawnInThePageArea) {
    AdventrueScrollPanel* holder = openHolder();
    ASSERT_NE(holder, nullptr);
    adventuretest::deliver("DataTodayPeachStatus", adventuretest::samplePeachStatus());
    step(2);
    EXPECT_EQ(holder->shownPageKind(), 18);
    auto* peach = page<PeachPanel>(18);
    ASSERT_NE(peach, nullptr);
    engine::CCNode* title = nullptr;
    engine::CCArray* children = peach->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        auto* sprite = dynamic_cast<engine::CCSprite*>(children->objectAtIndex(i));
        if (sprite != nullptr && adventuretest::showsFrame(sprite, "ft_qiyu_001.png")) title = sprite;
    }
    expectPicture(title, "ft_qiyu_001.png");
    ASSERT_TRUE(peach->buttonNode()->isVisible()) << "12:30: the noon peach is open";
}

TEST_F(AdventureGLTest, TheFateCollectionDrawsItsRowsOverTheMainScreen) {
    TianyuanLayer* fate = adventuretest::openFate();
    ASSERT_NE(fate, nullptr);
    adventuretest::deliver("DataTianYuanCollectStatus", adventuretest::sampleFates());
    step(2);
    auto* first = dynamic_cast<TianyuanCell*>(fate->container()->getChildByTag(0));
    ASSERT_NE(first, nullptr);
    expectPicture(first->takeButton()->getNormalImageNode(), "bt_normal_005.png");
}

}  // namespace
