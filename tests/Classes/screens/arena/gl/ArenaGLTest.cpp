// The arena row and the arena's player pop-up drawn on the off-screen context: the row's rank
// medal and the pop-up's captions show the pictures the code set.
#include <gtest/gtest.h>

#include "Classes/framework/uiControl/ToolkitRegistry.h"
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

class ArenaGLTest : public screenstest::ScreenGLFixture {
protected:
    void expectPicture(engine::CCSprite* sprite, const char* frameName) {
        ASSERT_NE(sprite, nullptr);
        ASSERT_TRUE(sprite->isVisible());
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
        row->release();
        cell->setPosition(engine::CCPoint(320, 480));
        engine::CCDirector::sharedDirector()->getRunningScene()->addChild(cell, 30000);
        step();
        expectPicture(cell->getMedal(), medals[rank - 1]);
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

}  // namespace
