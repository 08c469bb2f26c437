// Batch nodes and batched sprites without a context: atlas growth, slot order by z order,
// removal renumbering, re-initialised sprites, dirtiness, hidden sprites and refused
// children.  After every operation the invariant holds: each descendant's atlas index is its
// position among the descendants, and each slot holds its sprite's quad.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/textures/CCTexture2D.h"
#include "tests/support/TestSupport.h"
#include "tools/sprites/SpriteWriters.h"

using engine::CCNode;
using engine::CCRect;
using engine::CCSprite;
using engine::CCSpriteBatchNode;
using engine::RefPtr;

namespace {

// A sprite with its own size, so that every quad differs.
CCSprite* sized(float w) {
    CCSprite* sprite = CCSprite::createEmpty();
    sprite->setTextureRect(CCRect(0, 0, w, 2 * w));
    return sprite;
}

// Sorts and updates the batch first, then compares three views of it: the descendants array, the
// index kept in each sprite and the quads in the atlas. Since this clears pending sorting and
// dirty flags, a test that wants to see those flags reads them before the call.
void expectInvariant(CCSpriteBatchNode* batch) {
    batch->sortAllChildren();
    for (unsigned int i = 0; i < batch->getChildrenCount(); ++i) {
        static_cast<CCNode*>(batch->getChildren()->objectAtIndex(i))->updateTransform();
    }
    engine::CCArray* descendants = batch->getDescendants();
    engine::CCTextureAtlas* atlas = batch->getTextureAtlas();
    // A failed ASSERT leaves only this helper, not the calling test. It guards the loop below,
    // which would otherwise read quads beyond those in use.
    ASSERT_EQ(atlas->getTotalQuads(), descendants->count());
    for (unsigned int i = 0; i < descendants->count(); ++i) {
        SCOPED_TRACE(i);
        auto* sprite = static_cast<CCSprite*>(descendants->objectAtIndex(i));
        EXPECT_EQ(sprite->getAtlasIndex(), i);
        EXPECT_EQ(sprite->getBatchNode(), batch);
        const engine::ccSpriteQuad quad = sprite->getQuad();
        EXPECT_EQ(std::memcmp(&quad, &atlas->getQuads()[i], sizeof(quad)), 0);
    }
}

// Reads the array as it stands and sorts nothing. After adding or re-ordering, expectInvariant has
// to run first; after a plain removal the result can be read at once.
std::vector<CCSprite*> order(CCSpriteBatchNode* batch) {
    std::vector<CCSprite*> out;
    for (unsigned int i = 0; i < batch->getDescendants()->count(); ++i) {
        out.push_back(static_cast<CCSprite*>(batch->getDescendants()->objectAtIndex(i)));
    }
    return out;
}

class SpriteBatchNodeTest : public ::testing::Test {
protected:
    // The locals of a test are gone by now, so what remains is the shared frame cache and the
    // objects waiting in the pool. The cache goes first, so that whatever it leaves to the pool is
    // drained too.
    void TearDown() override {
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        enginetest::drainPool();
    }
};

}  // namespace

TEST_F(SpriteBatchNodeTest, TheThirtiethChildGrowsTheAtlas) {
    RefPtr<CCSpriteBatchNode> batch(CCSpriteBatchNode::createWithTexture(nullptr, 0));
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29u);
    std::vector<unsigned int> capacities;
    for (int i = 1; i <= 74; ++i) {
        // The capacities expected fit (capacity + 1) * 4 / 3 in whole numbers: 30 * 4 / 3 = 40, 41
        // * 4 / 3 = 54, 55 * 4 / 3 = 73 and 74 * 4 / 3 = 98. The steps come with children 30, 41,
        // 55 and 74, so a loop one child shorter would miss the last growth.
        batch->addChild(sized(static_cast<float>(i)));
        const unsigned int c = batch->getTextureAtlas()->getCapacity();
        if (capacities.empty() || capacities.back() != c) capacities.push_back(c);
        if (i == 29) {
            EXPECT_EQ(c, 29u);
        }
        if (i == 30) {
            EXPECT_EQ(c, 40u);
        }
    }
    EXPECT_EQ(capacities, (std::vector<unsigned int>{29, 40, 54, 73, 98}));
    expectInvariant(batch.get());
}

TEST_F(SpriteBatchNodeTest, NegativeChildrenComeBeforeTheirParent) {
    RefPtr<CCSpriteBatchNode> batch(CCSpriteBatchNode::createWithTexture(nullptr, 0));
    CCSprite* parent = sized(10);
    batch->addChild(parent);
    CCSprite* above = sized(11);
    CCSprite* below = sized(12);
    parent->addChild(above, 1);
    parent->addChild(below, -1);
    expectInvariant(batch.get());
    EXPECT_EQ(order(batch.get()), (std::vector<CCSprite*>{below, parent, above}));

    // Equal z orders keep their order of arrival; re-ordering to the current z does nothing.
    CCSprite* later = sized(13);
    parent->addChild(later, 1);
    expectInvariant(batch.get());
    EXPECT_EQ(order(batch.get()), (std::vector<CCSprite*>{below, parent, above, later}));
    // expectInvariant has just sorted, so both flags start out clear and a set flag could come
    // only from these calls.
    parent->reorderChild(above, 1);
    EXPECT_FALSE(parent->isReorderChildDirty());
    batch->reorderChild(parent, 0);
    EXPECT_FALSE(batch->isReorderChildDirty());
    parent->reorderChild(above, 2);
    expectInvariant(batch.get());
    EXPECT_EQ(order(batch.get()), (std::vector<CCSprite*>{below, parent, later, above}));
}

TEST_F(SpriteBatchNodeTest, AChildAtZeroComesAfterItsParent) {
    RefPtr<CCSpriteBatchNode> batch(CCSpriteBatchNode::createWithTexture(nullptr, 0));
    // Two shapes of one rule: lone has a child at zero and none below it, while parent has one
    // child at -1 and one at zero. The slots become lone 0, loneZero 1, below 2, parent 3 and zero
    // 4.
    CCSprite* lone = sized(3);
    CCSprite* loneZero = sized(4);
    batch->addChild(lone);
    lone->addChild(loneZero, 0);
    CCSprite* parent = sized(5);
    CCSprite* below = sized(6);
    CCSprite* zero = sized(7);
    batch->addChild(parent);
    parent->addChild(below, -1);
    parent->addChild(zero, 0);
    expectInvariant(batch.get());
    EXPECT_EQ(order(batch.get()), (std::vector<CCSprite*>{lone, loneZero, below, parent, zero}));
}

// A batched child's quad is its own transform followed by its parent's: under a parent turned
// 90 degrees clockwise and scaled 2, the child's offset (10, 0) points down and doubles.
TEST_F(SpriteBatchNodeTest, AChildOfATurnedAndScaledParentIsPlacedThroughItsParent) {
    RefPtr<CCSpriteBatchNode> batch(CCSpriteBatchNode::createWithTexture(nullptr, 0));
    CCSprite* parent = sized(4);
    CCSprite* child = sized(2);  // 2 x 4
    batch->addChild(parent);
    parent->addChild(child);
    // The placing is changed after both sprites are in the batch, so the child's quad has to
    // follow through the update. With anchor (0, 0) each position is the sprite's lower left
    // corner, which is also the point it turns and scales around.
    parent->setAnchorPoint(engine::CCPoint(0, 0));
    parent->setPosition(engine::CCPoint(100, 50));
    parent->setRotation(90);
    parent->setScale(2);
    child->setAnchorPoint(engine::CCPoint(0, 0));
    child->setPosition(engine::CCPoint(10, 0));
    expectInvariant(batch.get());
    const engine::ccSpriteQuad q = child->getQuad();
    struct Corner {
        const char* name;
        engine::ccVertex3F vertex;
        float x, y;
    };
    // Child point (u, v) -> parent (10 + u, v) -> scaled and turned (2v, -2(10 + u)) -> + (100, 50).
    for (const Corner& c : {Corner{"bl", q.bl.vertices, 100, 30}, Corner{"br", q.br.vertices, 100, 26},
                            Corner{"tl", q.tl.vertices, 108, 30}, Corner{"tr", q.tr.vertices, 108, 26}}) {
        SCOPED_TRACE(c.name);
        // For "br", u = 2 and v = 0: the point in the parent is (12, 0), which turns and doubles
        // to (0, -24) and lands at (100, 26). The tolerance is needed because the cosine of 90
        // degrees does not come out as an exact zero in floating point.
        EXPECT_NEAR(c.vertex.x, c.x, 1e-3);
        EXPECT_NEAR(c.vertex.y, c.y, 1e-3);
    }
}

TEST_F(SpriteBatchNodeTest, RemovingRenumbersTheLaterSlots) {
    RefPtr<CCSpriteBatchNode> batch(CCSpriteBatchNode::createWithTexture(nullptr, 0));
    std::vector<RefPtr<CCSprite>> sprites;
    for (int i = 0; i < 5; ++i) {
        sprites.emplace_back(sized(static_cast<float>(i + 1)));
        batch->addChild(sprites.back().get());
    }
    expectInvariant(batch.get());
    batch->removeChild(sprites[2].get(), true);
    EXPECT_EQ(sprites[2]->getAtlasIndex(), engine::kCCSpriteIndexNotInitialized);
    EXPECT_EQ(sprites[2]->getBatchNode(), nullptr);
    // Read before expectInvariant sorts anything: the removal itself has to close the gap, with
    // the sprites of slots 3 and 4 moving to 2 and 3.
    EXPECT_EQ(order(batch.get()),
              (std::vector<CCSprite*>{sprites[0].get(), sprites[1].get(), sprites[3].get(), sprites[4].get()}));
    expectInvariant(batch.get());
    // Leaving the batch puts the plain rectangle back into the quad.
    const engine::ccSpriteQuad quad = sprites[2]->getQuad();
    EXPECT_FLOAT_EQ(quad.tr.vertices.x, 3);
    EXPECT_FLOAT_EQ(quad.tr.vertices.y, 6);
    batch->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_EQ(sprites[0]->getBatchNode(), nullptr);
}

TEST_F(SpriteBatchNodeTest, ReinitialisingABatchedSpriteKeepsItsSlot) {
    RefPtr<engine::CCTexture2D> texture = RefPtr<engine::CCTexture2D>::adopt(new engine::CCTexture2D());
    enginetest::TempDir dir;
    const std::string plist = dir.file("sheet.plist");
    ASSERT_TRUE(spritewriters::writeText(plist, spritewriters::sheetPlist(spritewriters::standardSheet(), {})));
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithTexture(plist.c_str(), texture.get());

    RefPtr<CCSpriteBatchNode> batch(CCSpriteBatchNode::createWithTexture(nullptr, 0));
    std::vector<RefPtr<CCSprite>> sprites;
    for (int i = 0; i < 4; ++i) {
        sprites.emplace_back(sized(static_cast<float>(i + 1)));
        batch->addChild(sprites.back().get());
    }
    expectInvariant(batch.get());
    // Initialising again must keep the batch and the index, or slot 1 would belong to no sprite
    // and the removal further down could not give it back. The dirty flag is what gets the new
    // quad, now 20 wide instead of 2, written into the slot at the next update.
    ASSERT_TRUE(sprites[1]->initWithSpriteFrameName("trimmed.png"));
    EXPECT_EQ(sprites[1]->getBatchNode(), batch.get());
    EXPECT_EQ(sprites[1]->getAtlasIndex(), 1u);
    EXPECT_TRUE(sprites[1]->isDirty());
    expectInvariant(batch.get());
    EXPECT_FLOAT_EQ(sprites[1]->getTextureRect().size.width, 20);
    batch->removeChild(sprites[1].get(), true);
    expectInvariant(batch.get());
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 3u);

    // An unknown name changes nothing.
    EXPECT_FALSE(sprites[2]->initWithSpriteFrameName("no-such-frame"));
    EXPECT_FLOAT_EQ(sprites[2]->getTextureRect().size.width, 3);
}

TEST_F(SpriteBatchNodeTest, DirtinessSpreadsOnceAndHiddenSpritesWriteZeroQuads) {
    RefPtr<CCSpriteBatchNode> batch(CCSpriteBatchNode::createWithTexture(nullptr, 0));
    CCSprite* parent = sized(4);
    CCSprite* child = sized(5);
    batch->addChild(parent);
    parent->addChild(child);
    parent->setPosition(engine::CCPoint(10, 20));
    expectInvariant(batch.get());
    EXPECT_FALSE(child->isDirty());

    parent->setPosition(engine::CCPoint(11, 20));
    EXPECT_TRUE(parent->isDirty());
    EXPECT_TRUE(child->isDirty());
    // Clearing the child's flag by hand makes a second spread visible. The parent is still dirty
    // from the move to 11, so the move to 12 stops at the parent and leaves the child alone.
    child->setDirty(false);
    parent->setPosition(engine::CCPoint(12, 20));
    EXPECT_FALSE(child->isDirty()) << "spread once until the next update";
    expectInvariant(batch.get());
    // The child is placed relative to its parent in batch space.
    const engine::ccSpriteQuad q = child->getQuad();
    EXPECT_GT(q.bl.vertices.x, 0.0f);

    // Only the parent is hidden and the child's own flag is not touched, yet slot 1 has to become
    // zero along with slot 0. Both slots stay occupied, so zero quads are what keeps them from
    // showing.
    parent->setVisible(false);
    expectInvariant(batch.get());
    const engine::ccSpriteQuad* quads = batch->getTextureAtlas()->getQuads();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(quads[i].tl.vertices.x, 0);
        EXPECT_FLOAT_EQ(quads[i].br.vertices.x, 0);
        EXPECT_FLOAT_EQ(quads[i].br.vertices.y, 0);
    }
}

TEST_F(SpriteBatchNodeTest, OnlySpritesAreTakenAsChildren) {
    RefPtr<CCSpriteBatchNode> batch(CCSpriteBatchNode::createWithTexture(nullptr, 0));
    CCSprite* sprite = sized(3);
    batch->addChild(sprite);
    // A plain node has no quad to put into a slot, so the batch and the batched sprite both refuse
    // it, each with its own log line. The refusal leaves the node without a parent, which lets the
    // standalone sprite take it at the end.
    enginetest::LogCapture log;
    RefPtr<CCNode> node(CCNode::create());
    batch->addChild(node.get());
    sprite->addChild(node.get());
    EXPECT_EQ(log.count("only sprites can be children"), 1u);
    EXPECT_EQ(log.count("takes only sprites"), 1u);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_EQ(sprite->getChildrenCount(), 0u);
    expectInvariant(batch.get());
    // A standalone sprite takes any node.
    RefPtr<CCSprite> standalone(sized(2));
    standalone->addChild(node.get());
    EXPECT_EQ(node->getParent(), standalone.get());
}

TEST_F(SpriteBatchNodeTest, InsertQuadFromSpriteGrowsAndPlaces) {
    // Room for only 2 quads is asked for, so five tiles force the atlas to grow while the earlier
    // quads have to survive. The caller chooses the index here, and the RefPtrs keep the tiles
    // alive because addChild is not used.
    RefPtr<CCSpriteBatchNode> batch(CCSpriteBatchNode::createWithTexture(nullptr, 2));
    std::vector<RefPtr<CCSprite>> tiles;
    for (unsigned int i = 0; i < 5; ++i) {
        tiles.emplace_back(sized(static_cast<float>(i + 1)));
        batch->insertQuadFromSprite(tiles.back().get(), i);
    }
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 5u);
    EXPECT_GE(batch->getTextureAtlas()->getCapacity(), 5u);
    for (unsigned int i = 0; i < 5; ++i) {
        EXPECT_EQ(tiles[i]->getAtlasIndex(), i);
        EXPECT_FLOAT_EQ(batch->getTextureAtlas()->getQuads()[i].tr.vertices.x, tiles[i]->getQuad().tr.vertices.x);
    }
}
