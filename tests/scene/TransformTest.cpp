// Node transforms, the cached inverse, the additional transform and the conversions.
#include <cmath>

#include "engine/base/CCCamera.h"
#include "engine/math/kmGLMatrix.h"
#include "tests/scene/SceneFixture.h"

using engine::CCAffineTransform;
using engine::CCNode;
using engine::CCPoint;
using engine::CCRect;
using engine::CCSize;
using engine::RefPtr;

namespace scenetest {
namespace {

using TransformTest = SceneTest;

// The model-view matrix that the node's transform makes from the identity.
engine::kmMat4 modelViewOf(CCNode* node) {
    engine::kmGLMatrixMode(engine::KM_GL_MODELVIEW);
    engine::kmGLPushMatrix();
    engine::kmGLLoadIdentity();
    node->transform();
    engine::kmMat4 top;
    engine::kmGLGetMatrix(engine::KM_GL_MODELVIEW, &top);
    engine::kmGLPopMatrix();
    return top;
}

struct TransformRow {
    const char* name;
    CCPoint position;
    CCPoint anchor;
    CCSize size;
    bool ignoreAnchor;
    float rotation;
    float skewX;
    CCPoint nodePoint;
    CCPoint expected;  // the node point in the parent's space
};

TEST_F(TransformTest, NodeToParentTable) {
    const TransformRow rows[] = {
        // The anchor offset goes into the translation: (100, 50) - (20, 10).
        {"anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, false, 0, 0, {0, 0}, {80, 40}},
        {"ignore anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, true, 0, 0, {0, 0}, {100, 50}},
        // Positive angles turn clockwise on the screen.
        {"rotation 90", {10, 20}, {0, 0}, {0, 0}, false, 90, 0, {1, 0}, {10, 19}},
        {"skew x 45", {10, 20}, {0, 0}, {0, 0}, false, 0, 45, {0, 1}, {11, 21}},
        {"skew with anchor", {0, 0}, {0.5f, 0.5f}, {2, 2}, false, 0, 45, {1, 1}, {0, 0}},
    };
    for (const TransformRow& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<CCNode> node = CCNode::create();
        node->setContentSize(row.size);
        node->setAnchorPoint(row.anchor);
        node->setPosition(row.position);
        node->ignoreAnchorPointForPosition(row.ignoreAnchor);
        node->setRotation(row.rotation);
        node->setSkewX(row.skewX);
        const CCPoint p = engine::CCPointApplyAffineTransform(row.nodePoint, node->nodeToParentTransform());
        EXPECT_NEAR(p.x, row.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, row.expected.y, 1e-5f);
    }
}

TEST_F(TransformTest, BoundingBoxInTheParentSpace) {
    RefPtr<CCNode> node = CCNode::create();
    node->setContentSize(CCSize(40, 20));
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    node->setPosition(CCPoint(100, 50));
    const CCRect box = node->boundingBox();
    EXPECT_EQ(box.origin.x, 80.0f);
    EXPECT_EQ(box.origin.y, 40.0f);
    EXPECT_EQ(box.size.width, 40.0f);
    EXPECT_EQ(box.size.height, 20.0f);
}

TEST_F(TransformTest, ConversionsRoundTripThroughAChain) {
    RefPtr<CCNode> root = CCNode::create();
    RefPtr<CCNode> mid = CCNode::create();
    RefPtr<CCNode> leaf = CCNode::create();
    root->setPosition(CCPoint(13.5f, -7.25f));
    root->setScale(2.0f);
    mid->setPosition(CCPoint(-30, 40));
    mid->setScaleXY(0.5f, 3.0f);
    mid->setContentSize(CCSize(10, 10));
    mid->setAnchorPoint(CCPoint(0.25f, 0.75f));
    leaf->setPosition(CCPoint(3, 4));
    leaf->setContentSize(CCSize(8, 6));
    leaf->setAnchorPoint(CCPoint(0.5f, 0.5f));
    root->addChild(mid.get());
    mid->addChild(leaf.get());
    const CCPoint points[] = {{0, 0}, {1, 1}, {-17.5f, 250.0f}, {1000, -3}};
    for (const CCPoint& p : points) {
        const CCPoint back = leaf->convertToNodeSpace(leaf->convertToWorldSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    // The world position of the node's own anchor is (0, 0) in the anchor-relative space.
    const CCPoint anchorWorld = leaf->convertToWorldSpaceAR(CCPoint(0, 0));
    const CCPoint ar = leaf->convertToNodeSpaceAR(anchorWorld);
    EXPECT_NEAR(ar.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ar.y, 0.0f, 1e-4f);
}

TEST_F(TransformTest, AdditionalTransformReachesTheInverse) {
    RefPtr<CCNode> node = CCNode::create();
    node->setPosition(CCPoint(10, 0));
    node->parentToNodeTransform();
    node->setAdditionalTransform(CCAffineTransform(1, 0, 0, 1, 5, 7));
    const CCPoint local = engine::CCPointApplyAffineTransform(CCPoint(15, 7), node->parentToNodeTransform());
    EXPECT_NEAR(local.x, 0.0f, 1e-6f);
    EXPECT_NEAR(local.y, 0.0f, 1e-6f);
}

// The additional transform is folded in only at the first recomputation after it is set.
TEST_F(TransformTest, AdditionalTransformIsFoldedInOnce) {
    RefPtr<CCNode> node = CCNode::create();
    node->setAdditionalTransform(CCAffineTransform(1, 0, 0, 1, 5, 0));
    EXPECT_EQ(node->nodeToParentTransform().tx, 5.0f);
    node->setPosition(CCPoint(1, 0));
    EXPECT_EQ(node->nodeToParentTransform().tx, 1.0f);
}

// A subclass may overwrite the cached transform; it stays until a setter marks it dirty.
TEST_F(TransformTest, CachedTransformStaysUntilASetterMarksItDirty) {
    auto node = RecNode::make(nullptr, "n");
    node->nodeToParentTransform();
    node->overwriteCachedTransform(CCAffineTransform(2, 0, 0, 2, 9, 9));
    EXPECT_EQ(node->nodeToParentTransform().a, 2.0f);
    EXPECT_EQ(node->nodeToParentTransform().tx, 9.0f);
    node->setVertexZ(4.0f);  // marks nothing
    EXPECT_EQ(node->nodeToParentTransform().tx, 9.0f);
    node->setPositionX(1.0f);
    EXPECT_EQ(node->nodeToParentTransform().a, 1.0f);
    EXPECT_EQ(node->nodeToParentTransform().tx, 1.0f);
}

// Vertex Z goes only into the matrix's z translation.
TEST_F(TransformTest, VertexZOnlyMovesTheMatrix) {
    RefPtr<CCNode> node = CCNode::create();
    node->setContentSize(CCSize(4, 4));
    node->setPosition(CCPoint(3, 5));
    const CCRect before = node->boundingBox();
    node->setVertexZ(-12.5f);
    const CCRect after = node->boundingBox();
    EXPECT_TRUE(before.equals(after));

    const engine::kmMat4 top = modelViewOf(node.get());
    EXPECT_EQ(top.mat[12], 3.0f);
    EXPECT_EQ(top.mat[13], 5.0f);
    EXPECT_EQ(top.mat[14], -12.5f);
}

// A camera turns the node about its anchor: the node's own transform, then the move to the
// anchor, the camera's look-at and the move back.
TEST_F(TransformTest, ACameraTurnsTheNodeAboutItsAnchor) {
    RefPtr<CCNode> node = CCNode::create();
    node->setContentSize(CCSize(20, 10));
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));  // (10, 5) in points
    node->setPosition(CCPoint(3, 5));           // the node's origin at (-7, 0)
    // Looking down -z with x as up: (x, y, z) goes to (-y, x, z - 1).
    node->getCamera()->setEyeXYZ(0, 0, 1);
    node->getCamera()->setCenterXYZ(0, 0, 0);
    node->getCamera()->setUpXYZ(1, 0, 0);

    const engine::kmMat4 top = modelViewOf(node.get());
    struct Row {
        CCPoint in;
        float x, y;
    };
    const Row rows[] = {{{0, 0}, 8, -5}, {{20, 0}, 8, 15}, {{10, 5}, 3, 5}};
    for (const Row& row : rows) {
        const float* m = top.mat;
        EXPECT_NEAR(m[0] * row.in.x + m[4] * row.in.y + m[12], row.x, 1e-4f) << row.in.x << "," << row.in.y;
        EXPECT_NEAR(m[1] * row.in.x + m[5] * row.in.y + m[13], row.y, 1e-4f) << row.in.x << "," << row.in.y;
        EXPECT_NEAR(m[2] * row.in.x + m[6] * row.in.y + m[14], -1.0f, 1e-4f);
    }
}

TEST_F(TransformTest, WorldTransformComposesAncestors) {
    RefPtr<CCNode> root = CCNode::create();
    RefPtr<CCNode> child = CCNode::create();
    root->setPosition(CCPoint(100, 0));
    root->setRotation(90);
    child->setPosition(CCPoint(10, 0));
    root->addChild(child.get());
    const CCPoint world = child->convertToWorldSpace(CCPoint(0, 0));
    EXPECT_NEAR(world.x, 100.0f, 1e-4f);
    EXPECT_NEAR(world.y, -10.0f, 1e-4f);
}

}  // namespace
}  // namespace scenetest
