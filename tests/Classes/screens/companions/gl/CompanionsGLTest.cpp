// The companion screen drawn on the off-screen context: a tap on tab 2 (through the touch
// dispatcher) presses that tab and releases the first, and the transformation rows draw their
// portraits.
#include <gtest/gtest.h>

#include "Classes/PanelType.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/xianyou/XianyouHuashenCell.h"
#include "Classes/ui/panel/xianyou/XianyouPanel.h"
#include "Classes/ui/panel/xianyou/XianyouSoulCell.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/Classes/screens/companions/CompanionTestSupport.h"
#include "tests/support/ArtProbes.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenGLFixture.h"

namespace {

class CompanionsGLTest : public screenstest::ScreenGLFixture {
protected:
    void SetUp() override {
        ScreenGLFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
            "image/element/character/renwuHead.plist");
        Person* person = PersonManager::getInstance()->getPerson();
        person->clearNpcList();
        person->level = "30";
        GameInfo::getInstance()->setXianyouPage(0);
        for (const char* id : {"1", "2"}) {
            auto* npc = dynamic_cast<NPC*>(PersonManager::getInstance()->createNpc("10004", 1));
            ASSERT_NE(npc, nullptr);
            npc->id = id;
            npc->evoluationLevel = "3";
            npc->level = "20";
            person->addNpc(npc);
            npc->release();
        }
    }
    // The frame a tab shows as its background (its caption, a child, covers the middle of it
    // and the neighbouring tabs its sides).
    static void expectTabShows(engine::CCNode* tab, const char* frameName) {
        auto* item = dynamic_cast<engine::CCMenuItemSprite*>(tab);
        ASSERT_NE(item, nullptr);
        auto* image = dynamic_cast<engine::CCSprite*>(item->getNormalImageNode());
        engine::CCSpriteFrame* shown = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(image->isFrameDisplayed(shown)) << frameName;
    }
};

TEST_F(CompanionsGLTest, ATapOnTabTwoPressesItAndShowsTheTransformationRows) {
    auto* panel = screenstest::switchTo<XianyouPanel>(PanelType_Xianyou);
    ASSERT_NE(panel, nullptr);
    step(3);
    engine::CCMenu* tabs = panel->getListHead()->tabMenu();
    ASSERT_NE(tabs, nullptr);
    expectTabShows(tabs->getChildByTag(0), "bt_down_003.png");
    const engine::CCPoint centre = screenstest::worldCentre(tabs->getChildByTag(2));
    tap(centre.x, centre.y);
    step(3);
    EXPECT_EQ(panel->getShownTab(), 2);
    expectTabShows(tabs->getChildByTag(2), "bt_down_003.png");
    expectTabShows(tabs->getChildByTag(0), "bt_normal_003.png");
    auto* row = screenstest::cellAt<XianyouHuashenCell>(panel->getTableLayer(), 0);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->getIcon()->isVisible());
    const engine::CCPoint at = enginetest::quarterPointInWorld(row->getIcon());
    uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(at.x), static_cast<int>(at.y), "npc10004_b.png", 10);
}

// The soul-stone row's "still wanting" plate, stretched by the code around its text, is plain:
// none of the row plate's inner band shows as a box inside it, behind the text.
TEST_F(CompanionsGLTest, TheSoulRowsHintPlateShowsNoBandBehindItsText) {
    PersonManager::getInstance()->getPerson()->clearSpiritList();
    ASSERT_NE(companionstest::addSoul("501", "10002", "12"), nullptr);
    GameInfo::getInstance()->setXianyouPage(1);
    auto* panel = screenstest::switchTo<XianyouPanel>(PanelType_Xianyou);
    ASSERT_NE(panel, nullptr);
    step(3);
    auto* row = screenstest::cellAt<XianyouSoulCell>(panel->getTableLayer(), 0);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->getHintPlate()->isVisible());
    const engine::CCRect plate = screenstest::worldBox(row->getHintPlate());
    ASSERT_GT(plate.size.width, 40);
    const assetgen::Rgba band = assetgen::complementOf(assetgen::assetColor("bg_liebiao_001.png"));
    EXPECT_FALSE(artprobe::anyNearDesignBox(frame(), plate.getMinX() + 4, plate.getMinY() + 4, plate.getMaxX() - 4,
                                            plate.getMaxY() - 4, band, 8));
}

}  // namespace
