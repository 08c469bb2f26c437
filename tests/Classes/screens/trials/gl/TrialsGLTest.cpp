// The trials screens drawn on the off-screen context: the level run's own sheet is shipped with
// the pictures its pages set by code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/PanelType.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/panel/liudao/LiudaoLayer.h"
#include "Classes/ui/panel/liudao/LiudaoPlay.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/Classes/screens/trials/LiudaoTestSupport.h"
#include "tests/support/ArtProbes.h"
#include "tests/support/GLPixels.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenGLFixture.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace {

using engine::CCNode;
// Each test puts a screen or sprite on the running scene, steps so it is laid out and drawn, then
// compares the node tree and the pixels of frame() with the expected pictures. The screens get
// their data as protocol messages: a message is filled, wrapped as the reply to a named request
// and dispatched, with another step before anything is read. The two play-page tests share
// showPlayPage for this, the start-page test dispatches its own summary, and the sheet test needs
// no reply. Positions are converted to world space first, since the nodes compared have different
// parents.
class TrialsGLTest : public screenstest::ScreenGLFixture {
protected:
    // Returns through out parameters because gtest's ASSERT macros need a void function. A failure
    // in here only leaves this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    void showPlayPage(LiudaoLayer** screen, LiudaoPlay** play);
};

// The play page of the first layer, the hardest difficulty beaten with 6 stars and its award
// taken, the two easier ones open with their awards.
void TrialsGLTest::showPlayPage(LiudaoLayer** screen, LiudaoPlay** play) {
    *screen = screenstest::switchTo<LiudaoLayer>(PanelType_Liudao);
    ASSERT_NE(*screen, nullptr);
    step();
    Q7::Protocol::LiudaoStatus status;
    status.set_levelid(1);
    status.set_allstars(9);
    status.set_remainingstars(9);
    // One entry per difficulty, in order from index 0. The 6 lands at index 2, the button whose
    // star box the star test reads through tag 2.
    for (int stars : {0, 0, 6}) status.add_historystars(stars);
    status.set_currentrank(0);
    // Runs parallel to the stars above: indexes 0 and 1 keep their award on show, index 2 does
    // not, which is why the award test visits only 0 and 1.
    for (bool taken : {false, false, true}) status.add_firstwinawardtaken(taken);
    status.set_buffattack(0);
    status.set_buffdefense(0);
    status.set_buffhp(0);
    status.set_buffmagic(0);
    status.set_revivetime(2);
    const screenreplies::Reply reply = screenreplies::reply("GetLiudaoStatus", status);
    // The dispatcher gets raw pointers into the reply, so the reply is held in a named local for
    // the length of the call.
    controllerprobe::dispatch(reply.name.c_str(), reply.body.data(), reply.body.size());
    step();
    *play = (*screen)->getPlayPage();
    ASSERT_NE(*play, nullptr);
}

TEST_F(TrialsGLTest, TheLevelRunSheetDrawsTheBuffImages) {
    auto* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    // No screen is opened here, so the test loads the sheet itself; createWithSpriteFrameName
    // looks names up in this shared cache.
    frames->addSpriteFramesWithFile("image/ui/liudao/liudaoRes.plist");
    const char* names[] = {"ft_liudao_001.png", "ft_liudao_002.png", "ft_liudao_003.png", "ft_liudao_004.png"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        engine::CCSprite* sprite = engine::CCSprite::createWithSpriteFrameName(name);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(engine::CCPoint(320, 480));
        // The high z-order draws the sprite after siblings of lower order, so they cannot cover
        // the sampled pixel.
        engine::CCDirector::sharedDirector()->getRunningScene()->addChild(sprite, 30000);
        step();
        const engine::CCPoint at = enginetest::quarterPointInWorld(sprite);
        uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(at.x), static_cast<int>(at.y), name, 10);
        // All four sprites use the same position, so each is taken off before the next is drawn
        // and sampled.
        sprite->removeFromParentAndCleanup(true);
    }
    // The frame cache is shared by the whole process; dropping the sheet's frames keeps them from
    // serving later tests.
    frames->removeSpriteFramesFromFile("image/ui/liudao/liudaoRes.plist");
}

TEST_F(TrialsGLTest, TheHubsLevelRunStandsOnTheScreenWithItsStartPage) {
    auto* screen = screenstest::switchTo<LiudaoLayer>(PanelType_Liudao);
    ASSERT_NE(screen, nullptr);
    step();
    Q7::Protocol::LiudaoSummary summary;
    summary.set_yesterdaystars(24);
    summary.set_yesterdaysceneid(101);
    summary.set_yesterdaylevelid(2);
    summary.set_todayrank(0);
    summary.set_yesterdayrank(7);
    summary.set_inheritedbuff(0);
    const screenreplies::Reply reply = screenreplies::reply("GetLiudaoSummary", summary);
    controllerprobe::dispatch(reply.name.c_str(), reply.body.data(), reply.body.size());
    step();
    // Only the variable's presence counts: even an empty value saves the picture.
    if (std::getenv("TRIALS_SAVE_FRAME") != nullptr) enginetest::savePng(frame(), "trials-start-page");
    // The rank button's plate, drawn where the start page puts it, inside the screen.
    engine::CCMenuItemImage* rank = liudaotest::firstItem<engine::CCMenuItemImage>(
        dynamic_cast<engine::CCMenu*>(screen->getRankNode()->getChildren()->objectAtIndex(0)));
    ASSERT_NE(rank, nullptr);
    // The plate is the item's normal-state image, so its own box is sampled and not the menu
    // item's.
    auto* plate = dynamic_cast<engine::CCSprite*>(rank->getNormalImageNode());
    ASSERT_NE(plate, nullptr);
    const engine::CCPoint at = enginetest::quarterPointInWorld(plate);
    // The bounds are exclusive and in design points, 640 wide and 960 high, so a point lying
    // exactly on an edge fails too.
    EXPECT_GT(at.x, 0);
    EXPECT_LT(at.x, 640);
    EXPECT_GT(at.y, 0);
    EXPECT_LT(at.y, 960);
    uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(at.x), static_cast<int>(at.y), "bt_normal_005.png", 10);
}

TEST_F(TrialsGLTest, ThePlayPageDrawsTheStarsOfTheBeatenDifficulty) {
    LiudaoLayer* screen = nullptr;
    LiudaoPlay* play = nullptr;
    // Without this stop a failed helper would leave the pointers null and the lines below would
    // dereference them.
    ASSERT_NO_FATAL_FAILURE(showPlayPage(&screen, &play));
    // The hardest difficulty's 6 stars read as two of its three: two lit, one dark.
    CCNode* stars = play->getBtnNode()->getChildByTag(2)->getChildByTag(LiudaoPlay::kStarBox);
    const char* expected[3] = {"bg_081.png", "bg_081.png", "bg_082.png"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* star = dynamic_cast<engine::CCSprite*>(stars->getChildByTag(i));
        ASSERT_NE(star, nullptr);
        // The frame check proves the node holds the right picture; the pixel check below proves
        // that picture reached the screen.
        EXPECT_TRUE(star->isFrameDisplayed(
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(expected[i])));
        // A star glyph, gold when lit, grey when not, at its middle.
        const engine::CCSize size = star->getContentSize();
        // The middle is given in the star's own space, so a 40 by 40 star gives (20, 20) before
        // the parents' transforms are applied.
        const engine::CCPoint at = star->convertToWorldSpace(engine::CCPoint(size.width / 2, size.height / 2));
        const assetgen::Glyph glyph = i < 2 ? assetgen::Glyph::Star : assetgen::Glyph::StarOff;
        EXPECT_TRUE(artprobe::anyNearDesign(frame(), static_cast<int>(at.x), static_cast<int>(at.y), 1,
                                            assetgen::glyphColor(glyph), 10));
    }
    if (std::getenv("TRIALS_SAVE_FRAME") != nullptr) enginetest::savePng(frame(), "trials-play-page");
}

// The rank button the play page places stands inside the page's figures plate, clear of its
// edge and of the figures; an open first-win award shows its own picture, not its touch item's.
TEST_F(TrialsGLTest, ThePlayPagesRankButtonStaysInItsPlateAndItsAwardsShowTheirPictures) {
    LiudaoLayer* screen = nullptr;
    LiudaoPlay* play = nullptr;
    ASSERT_NO_FATAL_FAILURE(showPlayPage(&screen, &play));
    engine::CCMenuItemImage* rank = liudaotest::firstItem<engine::CCMenuItemImage>(
        dynamic_cast<engine::CCMenu*>(screen->getRankNode()->getChildren()->objectAtIndex(0)));
    ASSERT_NE(rank, nullptr);
    // Button and plate hang under different parents, so both are measured in world space before
    // their edges are compared.
    const engine::CCRect button = screenstest::worldBox(rank);
    CCNode* top = play->getChildByTag(0);
    ASSERT_NE(top, nullptr);
    auto* plate = dynamic_cast<CCNode*>(top->getChildren()->objectAtIndex(0));
    const engine::CCRect figures = screenstest::worldBox(plate);
    // An empty plate would turn the edge checks below into comparisons with a single point.
    ASSERT_GT(figures.size.width, 0);
    // The sides need a margin of 10 while top and bottom may touch: a plate from x 20 to 620
    // admits a button from 30 to 610.
    EXPECT_GE(button.getMinX(), figures.getMinX() + 10);
    EXPECT_LE(button.getMaxX(), figures.getMaxX() - 10) << "the button runs to the plate's edge at " << figures.getMaxX();
    EXPECT_GE(button.getMinY(), figures.getMinY());
    EXPECT_LE(button.getMaxY(), figures.getMaxY());
    for (CCNode* row : {play->getInfoNode(), play->getReviveNode()}) {
        for (unsigned i = 0; i < row->getChildrenCount(); ++i) {
            auto* label = dynamic_cast<engine::CCLabelTTF*>(row->getChildren()->objectAtIndex(i));
            // Every child of both rows has to be a text label; any other node ends the test here
            // instead of going unmeasured.
            ASSERT_NE(label, nullptr);
            EXPECT_FALSE(button.intersectsRect(screenstest::worldBox(label))) << "the button over " << label->getString();
        }
    }

    ASSERT_NE(play->getLevels(), nullptr);
    for (int difficulty : {0, 1}) {
        SCOPED_TRACE(difficulty);
        // The tags nest: the difficulty picks the button, and tag 2 under it is the award,
        // unrelated to difficulty 2.
        CCNode* award = play->getBtnNode()->getChildByTag(difficulty)->getChildByTag(2);
        ASSERT_TRUE(award->isVisible());
        // The levels array is indexed by the same difficulty as the buttons, so this row describes
        // the award looked up above.
        auto* row = dynamic_cast<Liudao*>(play->getLevels()->objectAtIndex(static_cast<unsigned>(difficulty)));
        ASSERT_NE(row, nullptr);
        AwardV* view = GameHelper::createAwardV(row->awardStr);
        ASSERT_NE(view, nullptr);
        // The name is copied out first, because the release below may destroy the view that holds
        // it.
        const std::string image = view->image;
        view->release();
        auto* icon = dynamic_cast<engine::CCSprite*>(award->getChildByTag(1));
        ASSERT_NE(icon, nullptr);
        ASSERT_TRUE(icon->isFrameDisplayed(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(image.c_str())));
        // When the shape probe returns false, the picture's colour at a single point is compared
        // instead.
        if (!artprobe::expectShapeIn(frame(), icon, image)) {
            const engine::CCPoint at = enginetest::quarterPointInWorld(icon);
            uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(at.x), static_cast<int>(at.y), image.c_str(), 10);
        }
        // No picture captioned for another role lies over it: the touch item draws under the icon.
        EXPECT_FALSE(artprobe::anyNearDesignBox(frame(), screenstest::worldBox(icon).getMinX(),
                                                screenstest::worldBox(icon).getMinY(), screenstest::worldBox(icon).getMaxX(),
                                                screenstest::worldBox(icon).getMaxY(), assetgen::assetColor("ic_004.png"), 6))
            << "the stages' button picture shows over the award";
    }
    if (std::getenv("TRIALS_SAVE_FRAME") != nullptr) enginetest::savePng(frame(), "trials-play-award");
}

}  // namespace
