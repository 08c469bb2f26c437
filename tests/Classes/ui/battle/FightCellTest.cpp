/*
 * Checks the fighter cell of the battle screen: the order and frames of its sprites, the buff
 * icon, the hit-point label, greying and reviving. A test makes a DT_BattleActor with actorOf,
 * passes it through cellFor and reads the result back from the content node's children by tag.
 * Buff types are set on the actor before cellFor, which hands the actor to setData. Greying is
 * judged by shader, so a test notes a sprite's program before it deals any hits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Classes/ui/battle/FightCell.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/support/battle/BattleTestSupport.h"

namespace {

using namespace battletest;
using engine::CCNode;
using engine::CCSprite;

class FightCellTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        addBattleFrames();
        // The number in the file name is the one these tests pass to actorOf. The width of 20 is
        // read back in the mirroring test, which shows that this picture was loaded.
        putImage("image/element/character/renwu/npc10200_c.png", 20, 30);
    }
    // The data is set before the cell joins the stage. The stage then holds the cell as its child,
    // so the plain pointer stays usable for the rest of the test.
    FightCell* cellFor(DT_BattleActor* actor, bool flip = false) {
        FightCell* cell = FightCell::create();
        cell->setData(actor, flip);
        stage()->addChild(cell);
        return cell;
    }
    // The cast is unchecked, and a tag with no child gives null, so callers pass only tags that
    // the content is expected to have.
    static CCSprite* part(FightCell* cell, int tag) { return static_cast<CCSprite*>(cell->getContentNode()->getChildByTag(tag)); }
    static bool shows(CCSprite* sprite, const std::string& frame) {
        return sprite->isFrameDisplayed(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str()));
    }
    static std::string label(FightCell* cell) {
        return static_cast<engine::CCLabelTTF*>(cell->getContentNode()->getChildByTag(FightCell::kHpLabelTag))->getString();
    }
    static engine::CCArray* buffTypes(const char* id) {
        engine::CCArray* types = engine::CCArray::create();
        types->addObject(engine::CCString::create(id));
        return types;
    }
    // Any program other than `normal` counts as grey, so `normal` has to come from a sprite that
    // has not been greyed yet.
    static bool grey(CCSprite* sprite, engine::CCGLProgram* normal) { return sprite->getShaderProgram() != normal; }
};

TEST_F(FightCellTest, ContentIsLaidOutInOrderWithTheQualityFrames) {
    struct Row {
        int quality;
        int background, frame, plate;
    };
    // Quality is held to 1 to 5, then background = quality + 1, frame = quality + 4 and plate =
    // quality - 1. Quality 3 gives 4, 7 and 2; 0 gives the same as 1 (2, 5, 0), and 7 the same as
    // 5 (6, 9, 4).
    for (const Row& row : std::vector<Row>{{0, 2, 5, 0}, {1, 2, 5, 0}, {3, 4, 7, 2}, {5, 6, 9, 4}, {7, 6, 9, 4}}) {
        SCOPED_TRACE(row.quality);
        DT_BattleActor* actor = actorOf(4, 10200, 300, row.quality);
        actor->setBuffTypes(buffTypes("80001"));
        FightCell* cell = cellFor(actor);
        EXPECT_EQ(cell->getTag(), 4);
        ASSERT_EQ(cell->getChildrenCount(), 1u);
        EXPECT_EQ(cell->getContentNode()->getTag(), FightCell::kContentTag);
        std::vector<int> tags;
        auto* children = cell->getContentNode()->getChildren();
        for (unsigned i = 0; i < children->count(); ++i) tags.push_back(static_cast<CCNode*>(children->objectAtIndex(i))->getTag());
        // Child order is drawing order: background (2), portrait (0), frame (1), buff plate (251),
        // hit-point label (252). The portrait therefore lies over the background and under the
        // frame.
        EXPECT_EQ(tags, (std::vector<int>{2, 0, 1, 251, 252}));
        EXPECT_TRUE(shows(part(cell, 2), "bg_zhandou_05" + std::to_string(row.background) + ".png"));
        EXPECT_TRUE(shows(part(cell, 1), "bg_zhandou_01" + std::to_string(row.frame) + ".png"));
        EXPECT_TRUE(shows(part(cell, 251), "bg_zhandou_01" + std::to_string(row.plate) + ".png"));
        EXPECT_FLOAT_EQ(part(cell, 0)->getPositionY(), 13);
        EXPECT_FLOAT_EQ(part(cell, 251)->getPositionY(), -60);
        EXPECT_FLOAT_EQ(part(cell, 252)->getPositionY(), -30);
        EXPECT_EQ(label(cell), "生命：300");
        EXPECT_EQ(cell->getHp(), 300);
    }
}

TEST_F(FightCellTest, DefenderPortraitsAreMirrored) {
    FightCell* attacker = cellFor(actorOf(1, 10200, 10), false);
    FightCell* defender = cellFor(actorOf(2, 10200, 10), true);
    EXPECT_FALSE(part(attacker, 0)->isFlipX());
    EXPECT_TRUE(part(defender, 0)->isFlipX());
    EXPECT_FLOAT_EQ(part(defender, 0)->getContentSize().width, 20);
}

TEST_F(FightCellTest, BuffPlateShowsTheFirstBuffsIconOrHides) {
    struct Row {
        const char* buff;  // null: no buff types
        bool shown;
        const char* icon;
    };
    // 99999 has no icon, so it ends like an actor without buffs: the plate still exists but is
    // hidden and has no child.
    for (const Row& row : std::vector<Row>{{nullptr, false, ""}, {"99999", false, ""}, {"80001", true, "01.png"}, {"80012", true, "012.png"}}) {
        SCOPED_TRACE(row.buff != nullptr ? row.buff : "none");
        DT_BattleActor* actor = actorOf(1, 10200, 10);
        if (row.buff != nullptr) actor->setBuffTypes(buffTypes(row.buff));
        FightCell* cell = cellFor(actor);
        CCNode* plate = cell->getBuffNode();
        ASSERT_EQ(plate, part(cell, 251));
        EXPECT_EQ(plate->isVisible(), row.shown);
        EXPECT_EQ(plate->getChildrenCount(), row.shown ? 1u : 0u);
        // A hidden plate has no icon child, so the checks below would read through a null pointer.
        if (!row.shown) continue;
        auto* icon = static_cast<CCSprite*>(plate->getChildByTag(0));
        EXPECT_TRUE(shows(icon, row.icon));
        EXPECT_FLOAT_EQ(icon->getScale(), 0.85f);
        EXPECT_FLOAT_EQ(icon->getPositionX(), plate->getContentSize().width / 2);
    }
}

TEST_F(FightCellTest, HitPointsFallToZeroAndGreyTheCell) {
    struct Row {
        std::vector<int> hits;
        const char* label;
        bool grey;
    };
    // Each row starts from 100 hit points. A hit of 150 stops at 0 and a further 20 changes
    // nothing. A negative hit leaves 100; for INT_MIN, 100 - INT_MIN would be 2147483748, which
    // does not fit an int.
    const std::vector<Row> rows = {
        {{99}, "生命：1", false},          {{100}, "生命：0", true},        {{150}, "生命：0", true},
        {{150, 20}, "生命：0", true},      {{-50}, "生命：100", false},     {{INT_MIN}, "生命：100", false},
        {{INT_MAX, INT_MAX}, "生命：0", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        DT_BattleActor* actor = actorOf(1, 10200, 100);
        actor->setBuffTypes(buffTypes("80001"));
        FightCell* cell = cellFor(actor);
        // Taken before the hits. The portrait's program also serves as the reference for the other
        // sprites, which start with the same one.
        engine::CCGLProgram* normal = part(cell, 0)->getShaderProgram();
        for (int hit : row.hits) cell->reduceHp(hit);
        EXPECT_EQ(label(cell), row.label);
        EXPECT_EQ(cell->isGrey(), row.grey);
        for (int tag : {0, 1, 2, 251}) EXPECT_EQ(grey(part(cell, tag), normal), row.grey) << tag;
        // The icon is a child of the plate, not of the content, so greying has to reach one level
        // deeper for it.
        EXPECT_EQ(grey(static_cast<CCSprite*>(cell->getBuffNode()->getChildByTag(0)), normal), row.grey);
    }
}

TEST_F(FightCellTest, ReviveShowsOneHitPointInColourMirroredAsBefore) {
    DT_BattleActor* actor = actorOf(3, 10200, 100);
    FightCell* cell = cellFor(actor, true);
    engine::CCGLProgram* normal = part(cell, 0)->getShaderProgram();
    cell->reduceHp(500);
    ASSERT_TRUE(cell->isGrey());
    cell->revive();
    EXPECT_FALSE(cell->isGrey());
    EXPECT_EQ(label(cell), "生命：1");
    EXPECT_EQ(cell->getHp(), 1);
    EXPECT_TRUE(part(cell, 0)->isFlipX());
    EXPECT_FALSE(grey(part(cell, 0), normal));
    // Reviving to 1 hit point must leave the actor's own maximum alone.
    EXPECT_EQ(actor->getMaxHp(), 100);
    // One more point takes the cell from 1 to 0, which proves that the count itself is 1 and not
    // just the label.
    cell->reduceHp(1);
    EXPECT_TRUE(cell->isGrey());
}

TEST_F(FightCellTest, HitPointsDoNotDependOnTheLabelsText) {
    // A text with a full-width colon once made the first hit read 0 and grey the cell; one
    // without any colon must work as well.
    rewrite("lang/zh.xml", "<s>生命\xEF\xBC\x9A%d</s>", "<s>%d点生命</s>");
    // The new pattern has to be loaded before the cell is made, because the label is written from
    // it.
    load();
    FightCell* cell = cellFor(actorOf(1, 10200, 100));
    EXPECT_EQ(label(cell), "100点生命");
    cell->reduceHp(10);
    EXPECT_FALSE(cell->isGrey());
    EXPECT_EQ(label(cell), "90点生命");
}

TEST_F(FightCellTest, ASpriteTaggedLikeTheContentDoesNotHideIt) {
    FightCell* cell = cellFor(actorOf(1, 10200, 100));
    CCNode* content = cell->getContentNode();
    // The sprite shares the content's tag but has a lower z order, so after sorting a search by
    // tag in the cell would meet it first.
    cell->addChild(CCSprite::createEmpty(), -2, FightCell::kContentTag);
    running->step(1.0 / 30);  // the children are sorted: the sprite now comes first
    cell->reduceHp(40);
    EXPECT_EQ(cell->getContentNode(), content);
    EXPECT_EQ(label(cell), "生命：60");
    EXPECT_EQ(cell->getBuffNode(), content->getChildByTag(FightCell::kBuffPlateTag));
}

TEST_F(FightCellTest, GreySpriteIsLiftedByInitialisingAgain) {
    CCSprite* sprite = CCSprite::createWithSpriteFrameName("bg_zhandou_052.png");
    engine::CCGLProgram* normal = sprite->getShaderProgram();
    greySprite(sprite);
    EXPECT_NE(sprite->getShaderProgram(), normal);
    EXPECT_EQ(sprite->getShaderProgram(), engine::CCShaderCache::sharedShaderCache()->programForKey(kShaderSpriteGrey));
    // Initialising from the frame again puts the usual program back; this is the way from grey to
    // colour.
    sprite->initWithSpriteFrameName("bg_zhandou_052.png");
    EXPECT_EQ(sprite->getShaderProgram(), normal);
    // A null sprite is accepted and the call simply returns.
    greySprite(nullptr);
}

}  // namespace
