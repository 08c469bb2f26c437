// What the battle screen draws, read back from the off-screen surface: its background where
// nothing covers it, the start tip darkening it, the portraits (attackers as drawn, defenders
// mirrored, the fallen grey), the skip button and result tip answering taps, and the
// settlement's stars and quality frames.
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/battle/FightCell.h"
#include "Classes/ui/battle/FightLayer.h"
#include "Classes/ui/battle/action/FightResManager.h"
#include "Classes/ui/battle/settlement/FightSettlementCell.h"
#include "Classes/ui/battle/settlement/FightSettlementLayer.h"
#include "tests/support/ArtProbes.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/uitoolkit/ToolkitStage.h"

namespace {

using enginetest::Rgba;

class BattleScreenGL : public uitoolkittest::ToolkitStage {
protected:
    void SetUp() override {
        ToolkitStage::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The battle screen and its settlement redraw everything each frame: only the frames
        // read back need pixels.
        cullUnreadFrames();
        LangMgr::getInstance()->loadLangFile();
        ConfigHelper reader;
        loadAllConfigTables(&reader);
    }
    void TearDown() override {
        FightResManager::destroyInstance();
        ToolkitStage::TearDown();
    }
    FightLayer* show(int skipType = -1, int stars = 3) {
        Q7::Protocol::BattleResult battle =
            q7tutorial::firstBattle({kPlayer, 10901, "p"}, {1000, 10200, "c"}, "e");
        if (skipType >= 0) battle.set_skiptype(static_cast<Q7::Protocol::SkipBattleType>(skipType));
        battle.set_star(stars);
        FightLayer* layer = FightLayer::create();
        layer->setBattleData(DT_BattleResult::fromProto(battle));
        scene_->addChild(layer, 0, 15);
        return layer;
    }

    // The colour expected at design point (x, y): `colour`, or its complement, turned to NTSC
    // grey when `grey`, scaled by `dim` / 255.
    void expectColourAt(float x, float y, assetgen::Rgba colour, bool complement, bool grey, int dim = 255) {
        if (complement) colour = assetgen::complementOf(colour);
        double r = colour.r, g = colour.g, b = colour.b;
        if (grey) r = g = b = 0.299 * r + 0.587 * g + 0.114 * b;
        const enginetest::Rgba seen = pixel(static_cast<int>(x), static_cast<int>(y));
        EXPECT_NEAR(seen.r, r * dim / 255, 2) << "at " << x << "," << y;
        EXPECT_NEAR(seen.g, g * dim / 255, 2) << "at " << x << "," << y;
        EXPECT_NEAR(seen.b, b * dim / 255, 2) << "at " << x << "," << y;
    }

    // A portrait (120 x 150, 13 points above its cell's centre, in the edge style: top-left and
    // bottom-right quadrants keep the fill) shows where the cell's frame (110 x 140 on the
    // centre) leaves it: a strip along its top and thin strips along its sides.  One point in
    // each quadrant (the top ones only with `topOnly`: the result tip's panel covers the lower
    // row's sides); a mirrored portrait swaps left and right.
    void expectPortrait(FightLayer* layer, int64_t leader, int64_t actor, bool mirrored, bool grey, int dim = 255,
                        bool topOnly = false) {
        FightCell* cell = layer->cellOf(leader, actor);
        ASSERT_NE(cell, nullptr);
        const engine::CCPoint centre = cell->convertToWorldSpace(engine::CCPoint(0, 0));
        Character* npc = PersonManager::getInstance()->getNpcData(std::to_string(cell->getActor()->getTypeId()));
        ASSERT_NE(npc, nullptr);
        const std::string image = GameHelper::getCharacterImage(2, npc->code, "image/element/character/renwu/");
        const assetgen::Rgba fill = assetgen::assetColor(image);
        const float x = std::round(centre.x), y = std::round(centre.y) + 13;
        SCOPED_TRACE(image);
        expectColourAt(x - 30, y + 67, fill, mirrored, grey, dim);   // top left
        expectColourAt(x + 30, y + 67, fill, !mirrored, grey, dim);  // top right
        if (topOnly) return;
        expectColourAt(x - 57, y - 40, fill, !mirrored, grey, dim);  // bottom left
        expectColourAt(x + 56, y - 40, fill, mirrored, grey, dim);   // bottom right
    }

    // The settlement in the battle's place, or null.
    FightSettlementLayer* settlement() { return dynamic_cast<FightSettlementLayer*>(scene_->getChildByTag(15)); }

    static constexpr int64_t kPlayer = (int64_t{1} << 32) + 5;
    // The skip button's centre and a point of the result tip.
    static constexpr float kSkipX = 320, kSkipY = 37;
};

TEST_F(BattleScreenGL, TheBackgroundShowsBetweenTheSidesAndTheStartTipDarkensIt) {
    show();
    step();
    // Between the two columns of cells, below the top bar: only the background.
    uitoolkittest::expectAssetColorAt(frame(), 320, 600, "image/ui/common/disable/bg_035.jpg");
    const Rgba before = pixel(320, 600);
    // Half a second into the start tip the screen is darkened to 75/255 of itself.
    for (int i = 0; i < 16; ++i) step();
    const Rgba after = pixel(320, 600);
    EXPECT_NEAR(after.r, before.r * 75 / 255, 2);
    EXPECT_NEAR(after.g, before.g * 75 / 255, 2);
    EXPECT_NEAR(after.b, before.b * 75 / 255, 2);
}

}  // namespace

namespace {

TEST_F(BattleScreenGL, AttackersAreDrawnAsTheyAreAndDefendersMirrored) {
    FightLayer* layer = show();
    step();
    for (int64_t actor : {kPlayer, int64_t{1000}}) expectPortrait(layer, kPlayer, actor, false, false);
    for (int64_t actor : {1, 2}) expectPortrait(layer, -1, actor, true, false);
}

TEST_F(BattleScreenGL, AfterTheTutorialBattleTheEnemiesAreGreyAndTheScreenAtHome) {
    FightLayer* layer = show();
    step();
    const engine::CCPoint home = layer->getPosition();
    step(400);
    ASSERT_NE(layer->getChildByTag(254), nullptr);
    // Under the result tip, whose black layer has faded to 180: everything at 75/255.
    for (int64_t actor : {kPlayer, int64_t{1000}}) expectPortrait(layer, kPlayer, actor, false, false, 75, true);
    for (int64_t actor : {1, 2}) expectPortrait(layer, -1, actor, true, true, 75, true);
    EXPECT_EQ(layer->getPosition().x, home.x);
    EXPECT_EQ(layer->getPosition().y, home.y);
}

// The skip button through the real dispatcher: type 0 says wait (text 186) until 5 s after
// entering, then goes to the settlement; type 1 never skips (text 453); type 2 goes at once.
// Taps while the start tip shows reach nothing.
TEST_F(BattleScreenGL, TheSkipButtonAnswersByType) {
    struct Row {
        int type;
        int frame;  // of the tap, from entering
        const char* toast;
        bool settlement;
    };
    const Row rows[] = {
        {0, 10, nullptr, false},  // the start tip holds the button
        {0, 90, "186", false},
        {0, 170, nullptr, true},
        {1, 90, "453", false},
        {1, 170, "453", false},
        {2, 90, nullptr, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("type " + std::to_string(row.type) + " frame " + std::to_string(row.frame));
        gametest::BoxRecorder boxes;
        enginetest::LogCapture log;
        FightLayer* layer = show(row.type);
        step(row.frame);
        tap(kSkipX, kSkipY);
        step();
        if (row.toast != nullptr) {
            ASSERT_EQ(boxes.toasts().size(), 1u);
            EXPECT_EQ(boxes.toasts()[0], LangMgr::getInstance()->getText(std::stoi(row.toast)));
        } else {
            EXPECT_TRUE(boxes.toasts().empty());
        }
        EXPECT_EQ(settlement() != nullptr, row.settlement);
        EXPECT_EQ(layer == scene_->getChildByTag(15), !row.settlement);
        // The battle screen, or the settlement in its place.
        scene_->removeChildByTag(15, true);
        step();
        FightResManager::destroyInstance();
    }
}

TEST_F(BattleScreenGL, OnlyATapOnTheResultTipGoesToTheSettlement) {
    FightLayer* layer = show();
    step(60);
    tap(320, 600);
    step();
    EXPECT_EQ(settlement(), nullptr);
    step(340);
    ASSERT_NE(layer->getChildByTag(254), nullptr);
    tap(320, 600);
    step();
    // The battle screen, added first, would be found first under the tag: it is gone.
    EXPECT_NE(settlement(), nullptr);
}

// The settlement after the tutorial battle: each star's quarter point shows the lit frame up
// to the stars earned and the unlit one after; row 0's quality background shows its frame
// beside the portrait (which covers its centre at 0.8 of its size).
TEST_F(BattleScreenGL, TheSettlementShowsItsStarsAndTheRowsQualityFrame) {
    for (const int stars : {3, 2}) {
        SCOPED_TRACE(stars);
        FightLayer* layer = show(-1, stars);
        step(400);
        ASSERT_NE(layer->getChildByTag(254), nullptr);
        tap(320, 480);
        step();
        FightSettlementLayer* screen = settlement();
        ASSERT_NE(screen, nullptr);
        engine::CCNode* row = screen->getWinNode()->getChildByTag(2);
        // Stars lit and unlit: gold and grey star glyphs.
        for (int star = 0; star < 3; ++star) {
            const engine::CCPoint centre = row->getChildByTag(star)->convertToWorldSpace(engine::CCPoint(32, 32));
            const assetgen::Rgba colour =
                assetgen::glyphColor(star < stars ? assetgen::Glyph::Star : assetgen::Glyph::StarOff);
            EXPECT_TRUE(artprobe::anyNearDesign(frame(), static_cast<int>(centre.x), static_cast<int>(centre.y), 2,
                                                colour, 8))
                << star;
        }
        // The quality frame: its ring in its colour, left of the head it surrounds.
        auto* cell = dynamic_cast<FightSettlementCell*>(screen->getCellNode()->getChildByTag(0));
        ASSERT_NE(cell, nullptr);
        const engine::CCPoint low = cell->getIconBg()->convertToWorldSpace(engine::CCPoint(1, 30));
        const engine::CCPoint high = cell->getIconBg()->convertToWorldSpace(engine::CCPoint(8, 70));
        EXPECT_TRUE(artprobe::anyNearDesignBox(frame(), low.x, low.y, high.x, high.y,
                                               assetgen::assetColor(cell->getIconBgFrame()), 8));
        auto* first = static_cast<DT_BattleActor*>(screen->getBattleResult()->getAttacker()->getActors()->objectAtIndex(0));
        EXPECT_EQ(cell->getIconBgFrame(), GameHelper::getQualityBg(first->getQuality()));
        scene_->removeChildByTag(15, true);
        step();
        FightResManager::destroyInstance();
    }
}

}  // namespace

namespace {

// The first hurt of the tutorial (enemy 1, 200, a physical attack) at frame 42 of the reviewed
// trace: its number pops to scale 1 over 0.21 s, then shrinks to 0.8 over 0.1 s; seven frames
// later it is drawn at about 0.95.  The number is "-200", four glyphs of 24 x 32 centred on the
// normal hurt background (96 x 48), a glow round them that covers nothing above and beside them
// with a box; the first digit, "2", is glyph 2 of the strip, drawn in that glyph's ink in its
// cell (the second of the four).
TEST_F(BattleScreenGL, AHurtNumberShowsItsDigitsGlyphsOnAGlowWithoutABox) {
    FightLayer* layer = show();
    step(42 + 7);
    FightCell* cell = layer->cellOf(-1, 1);
    ASSERT_NE(cell, nullptr);
    const engine::CCPoint centre = cell->convertToWorldSpace(engine::CCPoint(0, 0));
    const float s = 0.95f;
    const assetgen::Rgba background = assetgen::assetColor("image/battle/hurtBg/eft_zhandou_pugong.png");
    const enginetest::Rgba corner = pixel(static_cast<int>(std::round(centre.x - 30 * s)),
                                          static_cast<int>(std::round(centre.y + 20 * s)));
    EXPECT_FALSE(std::abs(corner.r - background.r) <= 2 && std::abs(corner.g - background.g) <= 2 &&
                 std::abs(corner.b - background.b) <= 2)
        << "the background's corner shows the cell below, not a box";
    const assetgen::Rgba two = artprobe::stripInk("image/ui/fight/disable/ui_zhandou_shanghaishuzi01.png", 2);
    EXPECT_TRUE(artprobe::anyNearDesignBox(frame(), centre.x - 23 * s, centre.y - 15 * s, centre.x - 1 * s,
                                           centre.y + 15 * s, two, 12));
}

}  // namespace
