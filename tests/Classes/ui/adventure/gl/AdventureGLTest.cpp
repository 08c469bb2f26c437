// The adventure holder and the fate collection drawn on the off-screen context: the peach
// garden's title and plates, and the fate collection's rows, read back from the frame.
#include <gtest/gtest.h>

#include "Classes/ui/panel/Tianyuan/TianyuanCell.h"
#include "Classes/ui/panel/adventure/PeachPanel.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "tests/Classes/ui/adventure/AdventureFixture.h"
#include "tests/support/screens/ScreenGLFixture.h"

namespace {

// The tests look up nodes through the page and layer helpers, then compare drawn pixels with the
// named asset, so a node that exists but is hidden behind something else still fails.
class AdventureGLTest : public adventuretest::AdventureWorld<screenstest::ScreenGLFixture> {
protected:
    // Samples a quarter of the way in from the node's origin, in world coordinates: a picture of
    // 64 by 40 is read at its local point (16, 10).
    static engine::CCPoint quarterOf(engine::CCNode* sprite) {
        const engine::CCSize size = sprite->getContentSize();
        return sprite->convertToWorldSpace(engine::CCPoint(size.width / 4, size.height / 4));
    }
    // A failed ASSERT in a void helper ends the helper and not the test that called it, so a test
    // that uses the node afterwards must check the pointer itself.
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
    // The reply goes in once the holder is open, and frames are stepped before anything is read.
    adventuretest::deliver("DataTodayPeachStatus", adventuretest::samplePeachStatus());
    step(2);
    EXPECT_EQ(holder->shownPageKind(), 18);
    auto* peach = page<PeachPanel>(18);
    ASSERT_NE(peach, nullptr);
    engine::CCNode* title = nullptr;
    engine::CCArray* children = peach->getChildren();
    // A childless node may have a null child array, hence the guard. The last match is kept; with
    // no match title stays null, which expectPicture reports.
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        auto* sprite = dynamic_cast<engine::CCSprite*>(children->objectAtIndex(i));
        if (sprite != nullptr && adventuretest::showsFrame(sprite, "ft_qiyu_001.png")) title = sprite;
    }
    expectPicture(title, "ft_qiyu_001.png");
    ASSERT_TRUE(peach->buttonNode()->isVisible()) << "12:30: the noon peach is open";
}

// A period row's text starts on its plate's one ground: no inner box of the plate begins to
// the right of the text.
TEST_F(AdventureGLTest, ThePeachPeriodTextsStartOnTheirPlatesGround) {
    AdventrueScrollPanel* holder = openHolder();
    ASSERT_NE(holder, nullptr);
    adventuretest::deliver("DataTodayPeachStatus", adventuretest::samplePeachStatus());
    step(2);
    auto* peach = page<PeachPanel>(18);
    ASSERT_NE(peach, nullptr);
    for (int slot : {0, 1}) {
        SCOPED_TRACE(slot);
        engine::CCNode* row = peach->infoNode()->getChildByTag(slot);
        ASSERT_NE(row, nullptr);
        engine::CCLabelTTF* period = nullptr;
        engine::CCArray* children = row->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* label = dynamic_cast<engine::CCLabelTTF*>(children->objectAtIndex(i));
            // Labels with tag 0 are passed over; the last label with another tag is taken as the
            // period text.
            if (label != nullptr && label->getTag() != 0) period = label;
        }
        ASSERT_NE(period, nullptr);
        // The text is hidden and a frame stepped so that the pixels read are the plate's and not a
        // glyph's. Its size and position can still be asked while it is invisible.
        period->setVisible(false);
        step();
        const engine::CCSize size = period->getContentSize();
        // Two points at half height: 2 units in from the left edge, and a quarter of the width.
        // For a label 120 wide these are x 2 and x 30.
        for (float x : {2.0f, size.width / 4}) {
            const engine::CCPoint at = period->convertToWorldSpace(engine::CCPoint(x, size.height / 2));
            SCOPED_TRACE(x);
            uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(at.x), static_cast<int>(at.y),
                                              "bg_qiyu_001.png");
        }
        period->setVisible(true);
    }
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
