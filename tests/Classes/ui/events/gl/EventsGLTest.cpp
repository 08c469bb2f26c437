// The event hub drawn on the off-screen context: the top-up gift page when the hub opens, and
// the treasure bowl after "ACTIVITY_CHANG_PAGE" turns to it, each read back from the frame.
#include <gtest/gtest.h>

#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "tests/Classes/ui/events/EventsFixture.h"
#include "tests/support/ArtProbes.h"
#include "tests/support/screens/ScreenGLFixture.h"

namespace {

class EventsGLTest : public eventstest::EventsWorld<screenstest::ScreenGLFixture> {
protected:
    // The quarter point of a sprite, where a generated picture shows its own colour.
    static engine::CCPoint quarterOf(engine::CCNode* sprite) {
        const engine::CCSize size = sprite->getContentSize();
        return sprite->convertToWorldSpace(engine::CCPoint(size.width / 4, size.height / 4));
    }
    void expectPicture(engine::CCNode* sprite, const char* picture) {
        ASSERT_NE(sprite, nullptr) << picture;
        if (artprobe::expectShapeIn(frame(), sprite, picture)) return;
        const engine::CCPoint at = quarterOf(sprite);
        ASSERT_GE(at.x, 0) << picture;
        ASSERT_LT(at.x, 640) << picture;
        uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(at.x), static_cast<int>(at.y), picture);
    }
};

TEST_F(EventsGLTest, TheHubOpensOnTheTopUpGiftPageDrawnInThePageArea) {
    ActivityPanel* shown = openHub();
    ASSERT_NE(shown, nullptr);
    step(2);
    auto* gift = page<RechargeActivityPanel>(8);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(shown->shownPageKind(), 8);
    expectPicture(gift->awardsNode()->getChildByTag(5), "ft_yunying_05.png");
    expectPicture(gift->caption(), "ft_normal_089.png");
    // The page's background fills the page area below the icon bar.
    const engine::CCPoint centre = gift->convertToWorldSpace(engine::CCPoint(-200, -200));
    uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(centre.x), static_cast<int>(centre.y),
                                      "image/ui/activity/disable/bg_yunying_01.png");
}

TEST_F(EventsGLTest, AskedForTheTreasureBowlTheHubTurnsToItAndDrawsItsDigits) {
    ActivityPanel* shown = openHub();
    ASSERT_NE(shown, nullptr);
    step();
    post(ActivityPanel::kChangePage, engine::CCInteger::create(14));
    step(2);
    EXPECT_EQ(shown->shownPageKind(), 14);
    auto* bowl = page<TreasureBowlPanel>(14);
    ASSERT_NE(bowl, nullptr);
    // Before the first win every position shows 8.
    engine::CCArray* positions = bowl->numberNode()->getChildren();
    ASSERT_EQ(positions->count(), 5u);
    for (unsigned i = 0; i < positions->count(); ++i) {
        auto* holder = static_cast<engine::CCNode*>(positions->objectAtIndex(i));
        engine::CCNode* digits = holder->getChildByTag(2);
        ASSERT_NE(digits, nullptr) << i;
        auto* digit = dynamic_cast<engine::CCNode*>(digits->getChildren()->objectAtIndex(0));
        expectPicture(digit, "ft_8_5.png");
    }
    expectPicture(bowl->levelUpButton(), "bt_normal_005.png");
}

}  // namespace
