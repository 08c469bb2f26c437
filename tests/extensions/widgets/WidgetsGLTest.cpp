// Widgets drawn on the test context and read back (200 x 200 frames, points equal to pixels,
// black background): stencil and scissor clipping (nested, inside a clipping node, with the
// stencil bits exhausted, overhanging), background colours and images, and a scroll view that
// clips its moved content.
#include <gtest/gtest.h>

#include <functional>

#include "engine/base/CCDirector.h"
#include "engine/draw_nodes/CCDrawNode.h"
#include "engine/misc_nodes/CCClippingNode.h"
#include "engine/misc_nodes/StencilLayers.h"
#include "engine/platform/CCEGLViewProtocol.h"
#include "engine/platform/GL.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/ScrollView.h"
#include "tests/support/widgets/WidgetStage.h"
#include "tests/support/widgets/WidgetTestSupport.h"

using namespace engine;
using namespace engine::ui;
using enginetest::Rgba;

namespace {

const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};

class WidgetsGL : public widgetstest::WidgetStage {
protected:
    static Layout* block(float x, float y, float w, float h, ccColor3B colour) {
        Layout* layout = Layout::create();
        layout->setSize(CCSize(w, h));
        layout->setPosition(CCPoint(x, y));
        layout->setBackGroundColor(colour);
        layout->setBackGroundColorType(kLayoutBackGroundColorSolid);
        return layout;
    }
    static Layout* clip(float x, float y, float w, float h, LayoutClippingType type) {
        Layout* layout = Layout::create();
        layout->setSize(CCSize(w, h));
        layout->setPosition(CCPoint(x, y));
        layout->setClippingType(type);
        layout->setClippingEnabled(true);
        return layout;
    }
};

// Records the scissor state while it draws.
class ScissorProbe : public CCNode {
public:
    static ScissorProbe* create() {
        auto* probe = new ScissorProbe();
        probe->init();
        probe->autorelease();
        return probe;
    }
    void draw() override {
        CCEGLViewProtocol* view = CCDirector::sharedDirector()->getOpenGLView();
        rect = view->getScissorRect();
        enabled = view->isScissorEnabled();
        ++draws;
    }
    CCRect rect;
    bool enabled = false;
    int draws = 0;
};

// The colour of one of the nine blocks of a nine-slice test picture.
Rgba nineBlock(int column, int row) {
    unsigned char c[4];
    widgetstest::blockColor(column, row, c);
    return Rgba{c[0], c[1], c[2], c[3]};
}

void expectRectNear(const CCRect& rect, float x, float y, float w, float h) {
    EXPECT_NEAR(rect.origin.x, x, 1);
    EXPECT_NEAR(rect.origin.y, y, 1);
    EXPECT_NEAR(rect.size.width, w, 1);
    EXPECT_NEAR(rect.size.height, h, 1);
}

TEST_F(WidgetsGL, AStencilLayoutDrawsItsChildrenOnlyInsideItself) {
    Layout* layout = clip(50, 50, 40, 40, kLayoutClippingStencil);
    layout->addChild(block(0, 0, 100, 100, ccc3(255, 0, 0)));
    group_->addWidget(layout);
    const enginetest::Image& image = frame();
    expectAt(image, 55, 55, kRed);
    expectAt(image, 85, 85, kRed);
    expectAt(image, 95, 95, kBlack);
    expectAt(image, 120, 60, kBlack);
    expectAt(image, 45, 45, kBlack);
    EXPECT_EQ(StencilLayers::bits(), 8);
    EXPECT_EQ(StencilLayers::currentLayer(), -1);
}

TEST_F(WidgetsGL, NestedStencilClippingDrawsOnlyTheIntersection) {
    struct Row {
        const char* name;
        std::function<CCNode*()> build;
    };
    // Every row clips to (20..120)² and then (70..170)², over red everywhere.
    const Row rows[] = {
        {"a stencil layout in a stencil layout",
         [] {
             Layout* outer = clip(20, 20, 100, 100, kLayoutClippingStencil);
             Layout* inner = clip(50, 50, 100, 100, kLayoutClippingStencil);
             inner->addChild(block(-70, -70, 200, 200, ccc3(255, 0, 0)));
             outer->addChild(inner);
             return static_cast<CCNode*>(outer);
         }},
        {"a stencil layout in a clipping node",
         [] {
             CCDrawNode* shape = CCDrawNode::create();
             const CCPoint square[4] = {CCPoint(20, 20), CCPoint(120, 20), CCPoint(120, 120),
                                        CCPoint(20, 120)};
             shape->drawPolygon(square, 4, ccc4f(1, 1, 1, 1), 0, ccc4f(1, 1, 1, 1));
             CCClippingNode* node = CCClippingNode::create(shape);
             Layout* inner = clip(70, 70, 100, 100, kLayoutClippingStencil);
             inner->addChild(block(-70, -70, 200, 200, ccc3(255, 0, 0)));
             node->addChild(inner);
             return static_cast<CCNode*>(node);
         }},
        {"a clipping node in a stencil layout",
         [] {
             Layout* outer = clip(20, 20, 100, 100, kLayoutClippingStencil);
             CCDrawNode* shape = CCDrawNode::create();
             const CCPoint square[4] = {CCPoint(50, 50), CCPoint(150, 50), CCPoint(150, 150),
                                        CCPoint(50, 150)};
             shape->drawPolygon(square, 4, ccc4f(1, 1, 1, 1), 0, ccc4f(1, 1, 1, 1));
             CCClippingNode* node = CCClippingNode::create(shape);
             node->addChild(block(-20, -20, 200, 200, ccc3(255, 0, 0)));
             outer->addNode(node);
             return static_cast<CCNode*>(outer);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CCNode* tree = row.build();
        scene_->addChild(tree);
        const enginetest::Image& image = frame();
        expectAt(image, 100, 100, kRed);
        expectAt(image, 75, 115, kRed);
        expectAt(image, 140, 140, kBlack);
        expectAt(image, 50, 50, kBlack);
        expectAt(image, 125, 100, kBlack);
        EXPECT_EQ(StencilLayers::currentLayer(), -1);
        scene_->removeChild(tree);
    }
}

TEST_F(WidgetsGL, WithEveryStencilBitTakenTheInnermostIsUnclippedAndTheNextSiblingStillClips) {
    struct Row {
        int bits;
        Rgba inB;  // inside B, outside C
    };
    for (const Row& row : {Row{2, kRed}, Row{8, kBlack}}) {
        SCOPED_TRACE(row.bits);
        StencilLayers::resetForTesting();
        StencilLayers::setBitsForTesting(row.bits);
        // A clips the frame; B (10..60)² and E (100..130)² are siblings in A; C (20..40)² in B
        // holds red over (20..80)²; E holds green over (100..200)².
        Layout* a = clip(0, 0, 200, 200, kLayoutClippingStencil);
        Layout* b = clip(10, 10, 50, 50, kLayoutClippingStencil);
        Layout* c = clip(10, 10, 20, 20, kLayoutClippingStencil);
        c->addChild(block(0, 0, 60, 60, ccc3(255, 0, 0)));
        b->addChild(c);
        Layout* e = clip(100, 100, 30, 30, kLayoutClippingStencil);
        e->addChild(block(0, 0, 100, 100, ccc3(0, 255, 0)));
        a->addChild(b);
        a->addChild(e);
        group_->addWidget(a);
        const enginetest::Image& image = frame();
        expectAt(image, 30, 30, kRed);
        expectAt(image, 50, 50, row.inB);
        expectAt(image, 70, 70, kBlack);
        expectAt(image, 110, 110, kGreen);
        expectAt(image, 150, 150, kBlack);
        EXPECT_EQ(StencilLayers::bits(), row.bits);
        EXPECT_EQ(StencilLayers::currentLayer(), -1);
        group_->clear();
    }
}

TEST_F(WidgetsGL, NestedScissorLayoutsTakeTheIntersectionWithoutTogglingTheTest) {
    Layout* outer = clip(20, 20, 100, 100, kLayoutClippingScissor);
    Layout* inner = clip(50, 50, 100, 100, kLayoutClippingScissor);
    inner->addChild(block(-70, -70, 200, 200, ccc3(255, 0, 0)));
    ScissorProbe* innerProbe = ScissorProbe::create();
    inner->addNode(innerProbe, 5);
    outer->addChild(inner);
    ScissorProbe* afterInner = ScissorProbe::create();
    outer->addNode(afterInner, 10);
    group_->addWidget(outer);
    const enginetest::Image& image = frame();
    expectAt(image, 100, 100, kRed);
    expectAt(image, 60, 60, kBlack);
    expectAt(image, 130, 130, kBlack);
    ASSERT_EQ(innerProbe->draws, 1);
    expectRectNear(innerProbe->rect, 70, 70, 50, 50);
    EXPECT_TRUE(innerProbe->enabled);
    ASSERT_EQ(afterInner->draws, 1);
    expectRectNear(afterInner->rect, 20, 20, 100, 100);
    EXPECT_TRUE(afterInner->enabled);
    EXPECT_FALSE(CCDirector::sharedDirector()->getOpenGLView()->isScissorEnabled());
}

// A node that is not a layout and clips its children with the scissor test (as a scroll view
// does), turning it off after them.
class ScissorParent : public CCNode {
public:
    static ScissorParent* create(const CCRect& box) {
        auto* node = new ScissorParent();
        node->init();
        node->autorelease();
        node->box_ = box;
        return node;
    }
    void visit() override {
        CCEGLViewProtocol* view = CCDirector::sharedDirector()->getOpenGLView();
        gl::api().glEnable(GL_SCISSOR_TEST);
        view->setScissorInPoints(box_.origin.x, box_.origin.y, box_.size.width, box_.size.height);
        CCNode::visit();
        gl::api().glDisable(GL_SCISSOR_TEST);
    }

private:
    CCRect box_;
};

// A scissor layout under another kind of clip draws only where both let it, and the clip's
// box holds again for what the clip draws after the layout.
TEST_F(WidgetsGL, AScissorLayoutInsideAnotherClipIsCutToItAndGivesItBack) {
    ScissorParent* parent = ScissorParent::create(CCRect(20, 20, 100, 100));
    Layout* inner = clip(50, 50, 100, 100, kLayoutClippingScissor);
    inner->addChild(block(-70, -70, 200, 200, ccc3(255, 0, 0)));
    ScissorProbe* innerProbe = ScissorProbe::create();
    inner->addNode(innerProbe, 5);
    parent->addChild(inner);
    ScissorProbe* afterInner = ScissorProbe::create();
    parent->addChild(afterInner, 10);
    scene_->addChild(parent, 5);
    const enginetest::Image& image = frame();
    expectAt(image, 100, 100, kRed);
    expectAt(image, 40, 40, kBlack);
    expectAt(image, 130, 130, kBlack);
    expectAt(image, 130, 100, kBlack);
    ASSERT_EQ(innerProbe->draws, 1);
    expectRectNear(innerProbe->rect, 50, 50, 70, 70);
    ASSERT_EQ(afterInner->draws, 1);
    expectRectNear(afterInner->rect, 20, 20, 100, 100);
    EXPECT_TRUE(afterInner->enabled);
    EXPECT_FALSE(CCDirector::sharedDirector()->getOpenGLView()->isScissorEnabled());
}

TEST_F(WidgetsGL, AnOverhangingScissorLayoutStartsAtItsParentsEdge) {
    struct Row {
        const char* name;
        CCPoint position;
        CCPoint inside;
        CCPoint cutOff;
        CCRect rect;
    };
    // The parent clips (50..150)²; the child is 60 x 60.
    const Row rows[] = {
        {"left", CCPoint(-20, 10), CCPoint(55, 65), CCPoint(45, 65), CCRect(50, 60, 40, 60)},
        {"bottom", CCPoint(10, -15), CCPoint(65, 55), CCPoint(65, 45), CCRect(60, 50, 60, 45)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Layout* outer = clip(50, 50, 100, 100, kLayoutClippingScissor);
        Layout* inner = clip(row.position.x, row.position.y, 60, 60, kLayoutClippingScissor);
        inner->addChild(block(-100, -100, 300, 300, ccc3(255, 0, 0)));
        ScissorProbe* probe = ScissorProbe::create();
        inner->addNode(probe, 5);
        outer->addChild(inner);
        group_->addWidget(outer);
        const enginetest::Image& image = frame();
        expectAt(image, row.inside.x, row.inside.y, kRed);
        expectAt(image, row.cutOff.x, row.cutOff.y, kBlack);
        expectRectNear(probe->rect, row.rect.origin.x, row.rect.origin.y, row.rect.size.width,
                       row.rect.size.height);
        group_->clear();
    }
}

TEST_F(WidgetsGL, BackgroundsFillTheLayout) {
    const std::string nine = dir_.file("nine.png");
    ASSERT_TRUE(widgetstest::writeNineSlicePng(nine, 30, 30, widgetstest::NineSliceCaps{10, 10, 10, 10}));
    Layout* solid = block(10, 10, 50, 50, ccc3(0, 0, 255));
    Layout* gradient = Layout::create();
    gradient->setSize(CCSize(50, 100));
    gradient->setPosition(CCPoint(70, 10));
    gradient->setBackGroundGradientColors(ccc3(255, 0, 0), ccc3(0, 0, 255));
    gradient->setBackGroundColorType(kLayoutBackGroundColorGradient);
    Layout* framed = Layout::create();
    framed->setSize(CCSize(60, 100));
    framed->setPosition(CCPoint(130, 10));
    framed->setBackGroundImageScale9Enabled(true);
    framed->setBackGroundImage(nine.c_str());
    framed->setBackGroundImageCapInsets(CCRect(10, 10, 10, 10));
    group_->addWidget(solid);
    group_->addWidget(gradient);
    group_->addWidget(framed);
    const enginetest::Image& image = frame();
    expectAt(image, 35, 35, kBlue);
    expectAt(image, 65, 35, kBlack);
    // The gradient runs from its start colour at the top to its end colour at the bottom.
    const Rgba top = at(image, 95, 107);
    const Rgba bottom = at(image, 95, 13);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 55);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 55);
    // The frame's corners keep their natural size; its centre stretches.
    expectAt(image, 132, 107, nineBlock(0, 0));
    expectAt(image, 187, 107, nineBlock(2, 0));
    expectAt(image, 132, 12, nineBlock(0, 2));
    expectAt(image, 187, 12, nineBlock(2, 2));
    expectAt(image, 160, 60, nineBlock(1, 1));
    expectAt(image, 132, 60, nineBlock(0, 1));
}

// Backgrounds set up first and resized afterwards still fill the layout; the background
// image takes the colour and opacity given before it; insets given while the image was plain
// hold once it turns nine-slice; a layout turned off draws nothing.
TEST_F(WidgetsGL, BackgroundsFollowTheLayoutsLaterSizeAndEarlierSettings) {
    const std::string nine = dir_.file("nine40.png");
    ASSERT_TRUE(widgetstest::writeNineSlicePng(nine, 40, 40, widgetstest::NineSliceCaps{10, 10, 10, 10}));
    const std::string white = dir_.file("white.png");
    const unsigned char whiteRgba[4] = {255, 255, 255, 255};
    ASSERT_TRUE(widgetstest::writeSolidPng(white, 20, 20, whiteRgba));

    Layout* solid = block(10, 10, 20, 20, ccc3(0, 0, 255));
    Layout* framed = Layout::create();
    framed->setSize(CCSize(40, 40));
    framed->setPosition(CCPoint(50, 10));
    framed->setBackGroundImage(nine.c_str());
    framed->setBackGroundImageCapInsets(CCRect(5, 5, 30, 30));
    framed->setBackGroundImageScale9Enabled(true);
    Layout* tinted = Layout::create();
    tinted->setSize(CCSize(20, 20));
    tinted->setPosition(CCPoint(10, 150));
    tinted->setBackGroundImageColor(ccc3(255, 0, 0));
    tinted->setBackGroundImage(white.c_str());
    Layout* hidden = Layout::create();
    hidden->setSize(CCSize(20, 20));
    hidden->setPosition(CCPoint(50, 150));
    hidden->setBackGroundImageOpacity(0);
    hidden->setBackGroundImage(white.c_str());
    Layout* off = block(90, 150, 20, 20, ccc3(0, 255, 0));
    off->setEnabled(false);
    for (Layout* layout : {solid, framed, tinted, hidden, off}) group_->addWidget(layout);
    solid->setSize(CCSize(30, 100));
    framed->setSize(CCSize(80, 100));
    // A second image loaded into a resized nine-slice renderer fills the layout too.
    Layout* reloaded = Layout::create();
    reloaded->setSize(CCSize(40, 40));
    reloaded->setPosition(CCPoint(140, 10));
    reloaded->setBackGroundImageScale9Enabled(true);
    reloaded->setBackGroundImage(nine.c_str());
    group_->addWidget(reloaded);
    reloaded->setSize(CCSize(50, 100));
    const std::string again = dir_.file("nine40b.png");
    ASSERT_TRUE(widgetstest::writeNineSlicePng(again, 40, 40, widgetstest::NineSliceCaps{10, 10, 10, 10}));
    reloaded->setBackGroundImage(again.c_str());

    const enginetest::Image& image = frame();
    // The colour layer grew with the layout.
    expectAt(image, 35, 105, kBlue);
    expectAt(image, 15, 15, kBlue);
    // The frame fills the new size, corners at their natural 5 points, centre stretched.
    expectAt(image, 52, 107, nineBlock(0, 0));
    expectAt(image, 127, 107, nineBlock(2, 0));
    expectAt(image, 52, 12, nineBlock(0, 2));
    expectAt(image, 127, 12, nineBlock(2, 2));
    expectAt(image, 90, 60, nineBlock(1, 1));
    // 12 points in: inside the stretched middle, which still shows the image's first column
    // there; a corner a third of the image wide would show its second column.
    expectAt(image, 62, 60, nineBlock(0, 1));
    expectAt(image, 142, 107, nineBlock(0, 0));
    expectAt(image, 187, 107, nineBlock(2, 0));
    expectAt(image, 187, 12, nineBlock(2, 2));
    // The image carries the colour and the opacity set before it.
    expectAt(image, 20, 160, kRed);
    expectAt(image, 60, 160, kBlack);
    // Turned off: nothing of it is drawn.
    expectAt(image, 100, 160, kBlack);
}

TEST_F(WidgetsGL, AScrollViewClipsItsContentAfterADragMovedIt) {
    ScrollView* view = ScrollView::create();
    view->setSize(CCSize(100, 100));
    view->setPosition(CCPoint(50, 50));
    view->setInnerContainerSize(CCSize(100, 300));
    view->setInertiaScrollEnabled(false);
    Layout* content = block(0, 0, 100, 300, ccc3(255, 0, 0));
    content->addChild(block(0, 250, 100, 50, ccc3(0, 255, 0)));  // the top 50 points
    view->addChild(content);
    group_->addWidget(view);
    const enginetest::Image& before = frame();
    expectAt(before, 100, 130, kGreen);
    expectAt(before, 100, 160, kBlack);
    drag(CCPoint(100, 100), CCPoint(100, 140), 4);
    // Touches reach the scene through the director's projection: a fraction of a point off.
    EXPECT_NEAR(view->getInnerContainer()->getPosition().y, -200 + 40, 0.5);
    const enginetest::Image& after = frame();
    expectAt(after, 100, 145, kGreen);  // green moved up to 140..190, cut off at 150
    expectAt(after, 100, 130, kRed);
    expectAt(after, 100, 160, kBlack);
    expectAt(after, 100, 40, kBlack);
    expectAt(after, 40, 100, kBlack);
}

}  // namespace
