// The arena row, the arena's player pop-up and the arena screen drawn on the off-screen
// context: the row's rank medal and the pop-up's captions show the pictures the code set; the
// screen draws its rows and its rank in digits.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/panel/jingjichang/ArenaScreens.h"
#include "Classes/ui/panel/jingjichang/PKPanel.h"
#include "engine/labels/CCLabelTTF.h"
#include "tests/Classes/screens/arena/ArenaTestSupport.h"
#include "tests/support/ArtProbes.h"
#include "tests/support/screens/Harness.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/ui/panel/jingjichang/PKCell.h"
#include "Classes/ui/panel/jingjichang/PKSubInfo.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/sprites/CCSprite.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/screens/ScreenGLFixture.h"

namespace {

// Draws arena widgets on the off-screen context and checks the pixels they leave in the frame.
// Each test builds its data, hands it to a cell, pop-up or panel, calls step() so that a frame is
// drawn, and then reads that frame. The three tests share expectPicture, which compares a sprite
// on the frame with a named picture. Reading before step() would compare against the frame drawn
// earlier.
class ArenaGLTest : public screenstest::ScreenGLFixture {
protected:
    void expectPicture(engine::CCSprite* sprite, const char* frameName) {
        ASSERT_NE(sprite, nullptr);
        ASSERT_TRUE(sprite->isVisible());
        // The shape check settles the matter when it returns true. Otherwise the test falls back
        // to comparing the colour at one point, a quarter of the way into the sprite, with the
        // same picture.
        if (artprobe::expectShapeIn(frame(), sprite, frameName)) return;
        const engine::CCPoint at = enginetest::quarterPointInWorld(sprite);
        uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(at.x), static_cast<int>(at.y), frameName, 10);
    }
};

TEST_F(ArenaGLTest, TheFirstRanksShowTheirMedals) {
    const char* medals[] = {"ft_019.png", "ft_020.png", "ft_021.png"};
    for (int rank = 1; rank <= 3; ++rank) {
        SCOPED_TRACE(rank);
        PKMeCell* cell = dynamic_cast<PKMeCell*>(ToolkitRegistry::buildCell(8));
        ASSERT_NE(cell, nullptr);
        auto* row = new ArenaData();
        row->name = "榜首之争";
        row->rank = std::to_string(rank);
        row->level = "40";
        row->status = "0";
        row->real = true;
        row->actorTypeIds = {"10002"};
        cell->updateCell(row);
        // Drops the reference that new gave the test, so whatever the cell draws from here on
        // cannot lean on it.
        row->release();
        cell->setPosition(engine::CCPoint(320, 480));
        // The high z order puts the row above the scene's children of lower order, which could
        // otherwise cover the medal.
        engine::CCDirector::sharedDirector()->getRunningScene()->addChild(cell, 30000);
        step();
        expectPicture(cell->getMedal(), medals[rank - 1]);
        // All three rows stand at the same point, so each is taken away before the next rank is
        // drawn there.
        cell->removeFromParentAndCleanup(true);
        step();
    }
}

TEST_F(ArenaGLTest, ThePlayerPopupShowsTheArenasCaptions) {
    auto* row = new ArenaData();
    row->name = "云中鹤";
    row->id = "7";
    PKSubInfo* popup = PKSubInfo::open(nullptr, row);
    row->release();
    ASSERT_NE(popup, nullptr);
    step();
    const char* captions[] = {"ft_normal_043.png", "ft_normal_116.png", "ft_normal_044.png", "ft_normal_012.png"};
    for (int button = 0; button < 4; ++button) {
        SCOPED_TRACE(button);
        expectPicture(popup->getCaption(button), captions[button]);
    }
    TipManager::getInstance()->removeAllTips();
    step();
}

TEST_F(ArenaGLTest, TheArenaListAndTheRankDigitsAreDrawn) {
    ASSERT_TRUE(registerArenaScreens());
    auto* panel = screenstest::switchTo<PKPanel>(PanelType_PK);
    ASSERT_NE(panel, nullptr);
    step();
    arenatest::pb::MyArenaData data = arenatest::standing(17);
    for (int i = 0; i < 10; ++i) arenatest::rival(data.mutable_canchallenge(), 1000 + i, "侠客" + std::to_string(i), 7 + i);
    arenatest::deliver("ArenaDataGet", data);
    step(2);
    // The list's rectangle holds the rows' plates, heads and texts: many colours, not one.
    std::set<uint32_t> colours;
    // Samples every seventh pixel: 72 lines of 83 points, 5976 in all. Red, green and blue are
    // packed into one number and alpha is left out, so the set counts distinct visible colours.
    for (int y = 200; y < 700; y += 7) {
        for (int x = 30; x < 610; x += 7) {
            const enginetest::Rgba p = pixel(x, y);
            colours.insert((uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b);
        }
    }
    EXPECT_GT(colours.size(), 8u) << "the list's rows are drawn";
    // The rank's first digit ("1" of 17) shows its digit picture.
    ASSERT_NE(panel->getRankLabel(), nullptr);
    // The digits sit two levels down: the label's first child is a holder, and the holder's first
    // child is the leading digit. A label without children gives nullptr here, which the assertion
    // below reports instead of crashing.
    engine::CCNode* digits = panel->getRankLabel()->getChildren() != nullptr
                                 ? static_cast<engine::CCNode*>(panel->getRankLabel()->getChildren()->objectAtIndex(0))
                                 : nullptr;
    ASSERT_NE(digits, nullptr);
    ASSERT_NE(digits->getChildren(), nullptr);
    expectPicture(dynamic_cast<engine::CCSprite*>(digits->getChildren()->objectAtIndex(0)), "ft_1_1.png");
}

}  // namespace
