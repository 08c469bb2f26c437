// The screen layout layer on 960- and 1136-point screens, GL-free under a running scene.  The
// layout nodes are bound through the layer's own binding, as the scene reader binds them.
#include <gtest/gtest.h>

#include <string>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/AutoLayer.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

namespace {

using engine::extension::CCScale9Sprite;
using uitoolkittest::ScopedScreen;

void expectPoint(const engine::CCPoint& point, float x, float y) {
    EXPECT_FLOAT_EQ(point.x, x);
    EXPECT_FLOAT_EQ(point.y, y);
}
// The trace prints the text of the checked expression, since a failure inside expectPoint would
// otherwise show only the helper's own line. The do-while turns the two statements into one.
#define EXPECT_POINT(point, px, py) \
    do {                            \
        SCOPED_TRACE(#point);       \
        expectPoint(point, px, py); \
    } while (0)

CCScale9Sprite* piece(float width, float height) {
    CCScale9Sprite* sprite = CCScale9Sprite::createEmpty();
    sprite->setPreferredSize(engine::CCSize(width, height));
    return sprite;
}

// A layer with all four layout nodes; the back node holds growing pieces tagged 0, 100-102 and
// 104 (103 is missing) and rising pieces tagged 1, 2 and 3.
struct Screen {
    AutoLayer* layer = AutoLayer::create();
    engine::CCNode* top = engine::CCNode::create();
    engine::CCNode* middle = engine::CCNode::create();
    engine::CCNode* bottom = engine::CCNode::create();
    engine::CCNode* back = engine::CCNode::create();

    // Builds and binds the whole tree outside any scene, so the layout is left for the test to
    // start by adding the layer. The growing pieces get different starting heights, 100 plus the
    // tag (tag 104 is 204 high), so a piece sized from a neighbour's height would show.
    Screen() {
        middle->setPosition(engine::CCPoint(7, 30));
        for (int tag : {0, 100, 101, 102, 104}) back->addChild(piece(200, 100 + tag), 0, tag);
        for (int tag : {1, 2, 3}) {
            engine::CCNode* node = engine::CCNode::create();
            node->setPosition(engine::CCPoint(5, 10.0f * tag));
            back->addChild(node, 0, tag);
        }
        for (engine::CCNode* node : {top, middle, bottom, back}) layer->addChild(node);
        bind("topNode", top);
        bind("middleNode", middle);
        bind("bottomNode", bottom);
        bind("backNode", back);
    }
    void bind(const char* name, engine::CCNode* node) {
        EXPECT_TRUE(layer->onAssignCCBMemberVariable(layer, name, node));
    }
    float height(int tag) { return back->getChildByTag(tag)->getContentSize().height; }
    float y(int tag) { return back->getChildByTag(tag)->getPositionY(); }
};

class AutoLayerLayout : public ::testing::TestWithParam<float> {
protected:
    // Height beyond the 960-point design: 0 on the short screen, 176 on the 1136-point one.
    float d() const { return GetParam() - 960; }
    enginetest::RunningScene running;
    ScopedScreen screen{GetParam()};
    uitoolkittest::ScopedBarHeights bars{74, 96};
};

// The checks follow addChild without a step, so the layout has to be complete on entering the
// running scene. At 1136 the top node hangs at 1136 - 74 = 1062 and the middle node stands at 30 +
// 88 = 118.
TEST_P(AutoLayerLayout, NodesHangFromTheBarsAndBackPiecesFollowTheExtraHeight) {
    Screen s;
    running.scene()->addChild(s.layer);
    const float h = GetParam();
    EXPECT_POINT(s.layer->getPosition(), 320, 480);
    EXPECT_POINT(s.top->convertToWorldSpace(engine::CCPointZero), 320, h - 74);
    EXPECT_POINT(s.bottom->convertToWorldSpace(engine::CCPointZero), 320, 96);
    EXPECT_POINT(s.layer->getDesignAreaSize(), 320, h - 74);
    EXPECT_POINT(s.middle->getPosition(), 7, 30 + d() / 2);
    for (int tag : {0, 100, 101, 102, 104}) {
        SCOPED_TRACE("tag " + std::to_string(tag));
        EXPECT_FLOAT_EQ(s.height(tag), 100 + tag + d());
        EXPECT_FLOAT_EQ(s.back->getChildByTag(tag)->getContentSize().width, 200);
    }
    // The rising tags take all, three quarters and one quarter of the extra height: at 1136 they
    // end at 10 + 176 = 186, 20 + 132 = 152 and 30 + 44 = 74.
    EXPECT_FLOAT_EQ(s.y(1), 10 + d());
    EXPECT_FLOAT_EQ(s.y(2), 20 + d() * 0.75f);
    EXPECT_FLOAT_EQ(s.y(3), 30 + d() / 4);
    EXPECT_FLOAT_EQ(s.back->getChildByTag(1)->getPositionX(), 5);
}

// A layout that added the extra height to the current values would drift with each entry: at 1136
// the middle node would go from 118 to 206 and then 294. The 960 run has no extra height and
// cannot show this.
TEST_P(AutoLayerLayout, ReenteringLaysOutFromTheFirstEntrysValues) {
    Screen s;
    // Keeps the layer alive while it has no parent; the release at the end balances it.
    s.layer->retain();
    running.scene()->addChild(s.layer);
    const engine::CCPoint middle = s.middle->getPosition();
    const float y1 = s.y(1);
    const float grown = s.height(0);
    for (int entry = 0; entry < 2; ++entry) {
        s.layer->removeFromParent();
        running.scene()->addChild(s.layer);
    }
    EXPECT_POINT(s.middle->getPosition(), middle.x, middle.y);
    EXPECT_FLOAT_EQ(s.y(1), y1);
    EXPECT_FLOAT_EQ(s.height(0), grown);
    EXPECT_FLOAT_EQ(s.y(2), 20 + d() * 0.75f);
    s.layer->release();
}

INSTANTIATE_TEST_SUITE_P(Screens, AutoLayerLayout, ::testing::Values(960.0f, 1136.0f));

TEST(AutoLayerBinding, AFileWithoutLayoutNamesMovesOnlyTheLayer) {
    enginetest::RunningScene running;
    ScopedScreen screen(1136);
    AutoLayer* layer = AutoLayer::create();
    engine::CCNode* child = engine::CCNode::create();
    child->setPosition(engine::CCPoint(3, 4));
    layer->addChild(child);
    engine::CCNode* holder = engine::CCNode::create();
    // The holder's offset tells parent coordinates from screen coordinates: the layer needs 320 -
    // 100 and 480 - 50. With no node bound, the child stays put despite the 176 extra points.
    holder->setPosition(engine::CCPoint(100, 50));
    running.scene()->addChild(holder);
    holder->addChild(layer);
    EXPECT_POINT(layer->getPosition(), 220, 430);  // (320, 480) of the screen
    EXPECT_POINT(child->getPosition(), 3, 4);
}

TEST(AutoLayerBinding, SameNodeKeepsOneRetainAnotherReleasesTheFirstOtherTargetsAnswerFalse) {
    enginetest::RunningScene running;
    AutoLayer* layer = AutoLayer::create();
    layer->retain();
    engine::CCNode* first = engine::CCNode::create();
    engine::CCNode* second = engine::CCNode::create();
    first->retain();
    second->retain();
    enginetest::drainPool();
    // Taken after the drain, so that pending autoreleases cannot change the count later; the
    // retains above keep the three objects alive through it.
    const unsigned base = first->retainCount();
    EXPECT_TRUE(layer->onAssignCCBMemberVariable(layer, "topNode", first));
    EXPECT_TRUE(layer->onAssignCCBMemberVariable(layer, "topNode", first));
    EXPECT_EQ(first->retainCount(), base + 1);
    EXPECT_TRUE(layer->onAssignCCBMemberVariable(layer, "topNode", second));
    EXPECT_EQ(first->retainCount(), base);
    EXPECT_EQ(layer->getTopNode(), second);

    // A refused binding must leave the members as they were. The first call has the wrong target,
    // the second a name in the member's own spelling.
    EXPECT_FALSE(layer->onAssignCCBMemberVariable(first, "middleNode", first));
    EXPECT_EQ(layer->getMiddleNode(), nullptr);
    EXPECT_FALSE(layer->onAssignCCBMemberVariable(layer, "m_topNode", first));
    EXPECT_EQ(layer->getTopNode(), second);

    layer->release();
    enginetest::drainPool();
    EXPECT_EQ(second->retainCount(), base);
    first->release();
    second->release();
}

TEST(AutoLayerDeathTest, ANullLayoutNodeStopsWithTheMembersName) {
    // The threadsafe style runs the statement in a freshly started copy of the test program, and
    // the scene is built inside the statement, so it lives only there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            enginetest::RunningScene running;
            AutoLayer* layer = AutoLayer::create();
            layer->onAssignCCBMemberVariable(layer, "topNode", nullptr);
        },
        "Assert failed: m_topNode");
}

}  // namespace
