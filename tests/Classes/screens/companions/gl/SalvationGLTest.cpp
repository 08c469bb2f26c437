// The salvation count pop-up drawn over the salvation screen: its frame shows the two button
// captions in their own colours (cancel left, confirm right) in front of the screen, and no
// title (the pop-up hides it).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/PanelType.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/xianyou/SalvationCountInfo.h"
#include "Classes/ui/panel/xianyou/XianyouSalvationCell.h"
#include "Classes/ui/panel/xianyou/XianyouSalvationPanel.h"
#include "engine/base/CCArray.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenGLFixture.h"
#include "tools/gen_game_assets/Art.h"

namespace {

// The visible sprite under `root` showing the cached frame `name`, or null.
engine::CCSprite* spriteShowing(engine::CCNode* root, const char* name) {
    // Looked up once, before the walk. A name that is not in the cache gives null, and so does a
    // null root; the caller's ASSERT_NE reports both.
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    if (root == nullptr || frame == nullptr) return nullptr;
    // The lambda calls itself through the std::function it captures by reference, so the return
    // type must be written out. A node is tested before its children, and the first match in child
    // order wins.
    std::function<engine::CCSprite*(engine::CCNode*)> find = [&](engine::CCNode* node) -> engine::CCSprite* {
        // A hidden node ends its whole branch. A child keeps its own visible flag while its parent
        // is hidden, so without this a caption that is not drawn would be found.
        if (!node->isVisible()) return nullptr;
        auto* sprite = dynamic_cast<engine::CCSprite*>(node);
        if (sprite != nullptr && sprite->isFrameDisplayed(frame)) return sprite;
        engine::CCArray* children = node->getChildren();
        // A node that never had a child can have a null array, which is why the loop condition
        // tests the pointer before asking for the count.
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (engine::CCSprite* found = find(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return found;
        }
        return nullptr;
    };
    return find(root);
}

class SalvationGLTest : public screenstest::ScreenGLFixture {};

TEST_F(SalvationGLTest, TheCountPopupShowsItsTwoCaptionsOverTheScreen) {
    Person* person = PersonManager::getInstance()->getPerson();
    person->clearNpcList();
    person->clearSpiritList();
    seed().spirit("10003", "5");
    // The spirit list was emptied above, so its last object is the record just seeded.
    auto* soul = dynamic_cast<SoulNPC*>(person->getSpiritList()->lastObject());
    soul->id = "41";
    soul->name = "苏映雪";
    soul->spiritMeritNum = "6";
    screenstest::switchTo(PanelType_Interface);
    auto* panel = screenstest::switchTo<XianyouSalvationPanel>(PanelType_Salvation);
    ASSERT_NE(panel, nullptr);
    step(3);
    auto* row = screenstest::cellAt<XianyouSalvationCell>(panel->getRightTable(), 0);
    ASSERT_NE(row, nullptr);
    // The button is reached by tags: child 3 of the row's first entry, then the first button
    // inside that.
    auto* button = dynamic_cast<engine::CCMenuItem*>(
        row->entryNode(0)->getChildByTag(3)->getChildByTag(XianyouSalvationCell::kFirstButtonTag));
    ASSERT_TRUE(screenstest::press(button));
    step(3);
    SalvationCountInfo* popup = nullptr;
    // The pop-up is looked for among the panel's direct children. The loop does not stop at a
    // match, so the last one added is kept.
    for (unsigned i = 0; i < panel->getChildren()->count(); ++i) {
        if (auto* found = dynamic_cast<SalvationCountInfo*>(panel->getChildren()->objectAtIndex(i))) popup = found;
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getCount(), 5);
    EXPECT_FALSE(popup->getInfo()->getTitleSprite()->isVisible());
    EXPECT_FALSE(popup->getInfo()->getSubTitleLabel()->isVisible());

    struct Caption {
        const char* frame;
        bool leftHalf;
    };
    // Each caption must lie on its own side of x = 320: a point at x 200 satisfies the first entry
    // and fails the second.
    for (const Caption& c : {Caption{"ft_normal_003.png", true}, Caption{"ft_normal_002.png", false}}) {
        SCOPED_TRACE(c.frame);
        engine::CCSprite* caption = spriteShowing(popup->getInfo(), c.frame);
        ASSERT_NE(caption, nullptr);
        const engine::CCPoint at = enginetest::quarterPointInWorld(caption);
        EXPECT_EQ(at.x < 320, c.leftHalf);
        // spriteShowing reads flags and frames only. The pixel read back from the drawn picture is
        // what shows that nothing covers the caption at that point.
        const enginetest::Rgba shown = pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        const assetgen::Rgba colour = assetgen::assetColor(c.frame);
        // Each channel may differ by 12, so an asset value of 200 accepts 188 to 212.
        EXPECT_NEAR(shown.r, colour.r, 12);
        EXPECT_NEAR(shown.g, colour.g, 12);
        EXPECT_NEAR(shown.b, colour.b, 12);
    }
}

}  // namespace
