// The layout container without a GL context: linear and relative placement (every align with
// and without margins, passes, reference cycles), parameters supplied to children, background
// layers, the cached clipping rectangle and cloning.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/draw_nodes/CCDrawNode.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/sprites/CCSprite.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/widgets/Layout.h"
#include "tests/extensions/widgets/WidgetFixture.h"

using namespace engine;
using namespace engine::ui;
using widgetstest::near;

namespace {

// A layout whose type can be set without supplying parameters, so a child can lack one.
class RawLayout : public Layout {
public:
    // The layout is handed to the autorelease pool, so the caller must add it to a parent to keep
    // it beyond the pool's next drain.
    static RawLayout* create(float w, float h) {
        auto* layout = new RawLayout();
        layout->init();
        layout->autorelease();
        layout->setSize(CCSize(w, h));
        return layout;
    }
    // Writes the type directly, because setLayoutType() would give the present children a
    // parameter. The dirty mark then has to be set by hand, or visit() would place nothing. Call
    // it after the children are added: while the type is still the default, addChild() supplies no
    // parameter either.
    void setTypeOnly(LayoutType type) {
        m_layoutType = type;
        m_doLayoutDirty = true;
    }
};

class LayoutTest : public widgetstest::WidgetTest {
protected:
    // The name set here is the widget's own. Relative placement looks up the name held in the
    // sibling's parameter, so a sibling needs relative() with a name to be found.
    Widget* child(float w, float h, CCPoint anchor, const char* name = "") {
        Widget* widget = box(w, h);
        widget->setAnchorPoint(anchor);
        widget->setName(name);
        return widget;
    }
    // The align is an int so that rows can pass numbers outside the tested aligns, such as 25 or
    // -1. relativeTo is the sibling looked for, and name is what siblings can refer to this child
    // by.
    static RelativeLayoutParameter* relative(int align, const char* relativeTo, const char* name = "",
                                             Margin margin = Margin()) {
        RelativeLayoutParameter* parameter = RelativeLayoutParameter::create();
        parameter->setAlign(static_cast<RelativeAlign>(align));
        parameter->setRelativeToWidgetName(relativeTo);
        parameter->setRelativeName(name);
        parameter->setMargin(margin);
        return parameter;
    }
};

// ---- linear ----

struct LinearChild {
    // Size of the child in points; it is not scaled.
    float w, h;
    CCPoint anchor;
    // Cast to LinearGravity. In the rows 3 is right and 6 centre for vertical layouts, 4 is bottom
    // and 5 centre for horizontal ones, and 0 leaves the child at the left or the top.
    int gravity;
    // Given as left, top, right, bottom.
    Margin margin;
    // False leaves the child with no parameter at all, so that the layout has to pass over it.
    bool parameter;
    // Where the child's anchor point lands, not its lower left corner: a 50 x 20 child with a
    // centred anchor, pushed to the right of 200 x 100, is at (175, 90).
    CCPoint expected;
};

// Vertical layouts stack downwards from y 100, horizontal ones rightwards from x 0. In "vertical
// margins" the first child is at 100 - 3 - 20 = 77, and the second, 10 high, at 77 - 7 - 10 = 60.
// In "horizontal margins" the second starts at 5 + 30 + 7 = 42.
TEST_F(LayoutTest, LinearLayoutsStackTheirChildren) {
    const CCPoint a0(0, 0);
    const CCPoint aHalf(0.5f, 0.5f);
    struct Row {
        const char* name;
        LayoutType type;
        std::vector<LinearChild> children;
    };
    // Layout 200 x 100.  Children without a parameter stay at (-1, -1).
    const Row rows[] = {
        {"vertical from the top",
         kLayoutLinearVertical,
         {{30, 20, a0, 0, Margin(), true, CCPoint(0, 80)}, {30, 20, a0, 0, Margin(), true, CCPoint(0, 60)}}},
        {"vertical gravity right",
         kLayoutLinearVertical,
         {{50, 20, aHalf, 3, Margin(), true, CCPoint(175, 90)}}},
        {"vertical gravity centre",
         kLayoutLinearVertical,
         {{50, 20, a0, 6, Margin(), true, CCPoint(75, 80)}}},
        {"vertical ignores the horizontal gravities",
         kLayoutLinearVertical,
         {{50, 20, aHalf, 4, Margin(), true, CCPoint(25, 90)},
          {50, 20, aHalf, 5, Margin(), true, CCPoint(25, 70)}}},
        {"vertical margins",
         kLayoutLinearVertical,
         {{30, 20, a0, 0, Margin(5, 3, 9, 7), true, CCPoint(5, 77)},
          {30, 10, a0, 0, Margin(), true, CCPoint(0, 60)}}},
        {"vertical skips a child without a parameter",
         kLayoutLinearVertical,
         {{30, 20, a0, 0, Margin(), true, CCPoint(0, 80)},
          {30, 20, a0, 0, Margin(), false, CCPoint(-1, -1)},
          {30, 20, a0, 0, Margin(), true, CCPoint(0, 60)}}},
        {"horizontal from the left",
         kLayoutLinearHorizontal,
         {{30, 20, a0, 0, Margin(), true, CCPoint(0, 80)}, {30, 20, a0, 0, Margin(), true, CCPoint(30, 80)}}},
        {"horizontal gravity bottom",
         kLayoutLinearHorizontal,
         {{30, 20, aHalf, 4, Margin(), true, CCPoint(15, 10)}}},
        {"horizontal gravity centre",
         kLayoutLinearHorizontal,
         {{30, 20, a0, 5, Margin(), true, CCPoint(0, 40)}}},
        {"horizontal ignores the vertical gravities",
         kLayoutLinearHorizontal,
         {{30, 20, a0, 3, Margin(), true, CCPoint(0, 80)}, {30, 20, a0, 6, Margin(), true, CCPoint(30, 80)}}},
        {"horizontal margins",
         kLayoutLinearHorizontal,
         {{30, 20, a0, 0, Margin(5, 3, 7, 1), true, CCPoint(5, 77)},
          {30, 20, a0, 0, Margin(), true, CCPoint(42, 80)}}},
        {"horizontal skips a child without a parameter",
         kLayoutLinearHorizontal,
         {{30, 20, a0, 0, Margin(), true, CCPoint(0, 80)},
          {30, 20, a0, 0, Margin(), false, CCPoint(-1, -1)},
          {30, 20, a0, 0, Margin(), true, CCPoint(30, 80)}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RawLayout* layout = RawLayout::create(200, 100);
        std::vector<Widget*> widgets;
        for (const LinearChild& spec : row.children) {
            Widget* widget = child(spec.w, spec.h, spec.anchor);
            // No placement in the rows ends at (-1, -1), so a child still there was skipped and
            // not placed by chance.
            widget->setPosition(CCPoint(-1, -1));
            if (spec.parameter) {
                LinearLayoutParameter* parameter = LinearLayoutParameter::create();
                parameter->setGravity(static_cast<LinearGravity>(spec.gravity));
                parameter->setMargin(spec.margin);
                widget->setLayoutParameter(parameter);
            }
            // Added while the layout still has its default type, so a child whose spec has no
            // parameter stays without one.
            layout->addChild(widget);
            widgets.push_back(widget);
        }
        // Must follow the adding of the children, and comes before the draw that reads the type.
        layout->setTypeOnly(row.type);
        root_->addChild(layout);
        // Placing happens during the draw, not when the type or the children change.
        layout->visit();
        // A skipped child does not keep the layout dirty.
        EXPECT_FALSE(layout->isLayoutDirty());
        for (size_t i = 0; i < widgets.size(); ++i) {
            EXPECT_TRUE(near(widgets[i]->getPosition(), row.children[i].expected))
                << i << ": " << widgets[i]->getPosition();
        }
        // The next row starts with an empty root again.
        root_->removeChild(layout);
    }
}

// Parameters arrive by two ways: setLayoutType() supplies the children already there, and
// addChild() one that comes later. Neither replaces a parameter of the needed kind.
TEST_F(LayoutTest, ChildrenGetTheParameterTheirLayoutReads) {
    Layout* layout = Layout::create();
    Widget* early = box(10, 10);
    layout->addChild(early);
    // The default type reads no parameter, so adding a child supplies none.
    EXPECT_EQ(early->getLayoutParameter(kLayoutParameterLinear), nullptr);
    EXPECT_EQ(early->getLayoutParameter(kLayoutParameterRelative), nullptr);
    layout->setLayoutType(kLayoutLinearHorizontal);
    LayoutParameter* supplied = early->getLayoutParameter(kLayoutParameterLinear);
    ASSERT_NE(supplied, nullptr);
    // Both linear types read the same kind of parameter, so the switch must keep the object with
    // whatever gravity and margin were set on it.
    layout->setLayoutType(kLayoutLinearVertical);
    EXPECT_EQ(early->getLayoutParameter(kLayoutParameterLinear), supplied);
    Widget* late = box(10, 10);
    LinearLayoutParameter* own = LinearLayoutParameter::create();
    // Set before the child is added, so addChild() finds it and leaves it in place.
    late->setLayoutParameter(own);
    layout->addChild(late);
    EXPECT_EQ(late->getLayoutParameter(kLayoutParameterLinear), own);
    // A widget holds its parameters by kind: having a linear one does not stop the relative one
    // from being supplied.
    layout->setLayoutType(kLayoutRelative);
    EXPECT_NE(early->getLayoutParameter(kLayoutParameterRelative), nullptr);
    EXPECT_NE(late->getLayoutParameter(kLayoutParameterRelative), nullptr);
}

// The dirty mark decides whether visit() places the children. It is set by changes to the layout
// and its list of children, and cleared by the pass.
TEST_F(LayoutTest, ChangesMarkTheLayoutAndTheNextDrawPlacesOnce) {
    Layout* layout = this->layout(200, 100);
    layout->setLayoutType(kLayoutLinearVertical);
    Widget* widget = child(20, 20, CCPoint(0, 0));
    layout->addChild(widget);
    root_->addChild(layout);
    EXPECT_TRUE(layout->isLayoutDirty());
    layout->visit();
    EXPECT_FALSE(layout->isLayoutDirty());
    EXPECT_TRUE(near(widget->getPosition(), CCPoint(0, 80)));
    // Moving a child by hand does not mark the layout, which makes the move a probe: a second pass
    // would put the child back at (0, 80).
    widget->setPosition(CCPoint(5, 5));
    layout->visit();
    EXPECT_TRUE(near(widget->getPosition(), CCPoint(5, 5)));  // nothing changed: not placed again
    // The new height marks the layout, and the pass overrides the move by hand: 50 - 20 = 30.
    layout->setSize(CCSize(200, 50));
    EXPECT_TRUE(layout->isLayoutDirty());
    layout->visit();
    EXPECT_TRUE(near(widget->getPosition(), CCPoint(0, 30)));
    layout->removeChild(widget);
    EXPECT_TRUE(layout->isLayoutDirty());
}

// ---- relative ----

TEST_F(LayoutTest, EveryAlignAgainstTheLayoutAndASiblingWithItsMargins) {
    // Layout 200 x 100; sibling "s" 40 x 20, anchor (0, 0), centred: L 80, R 120, B 40, T 60.
    // The child is 20 x 10 with anchor (0.5, 0.5); the margin is (1, 2, 4, 8).
    struct Row {
        // 0 and 1 both mean the top left corner, 2 to 9 are the other places in the layout, and 10
        // to 21 are places around the sibling. The last three rows are no known align and leave
        // the child at the origin, without its margin.
        int align;
        // Anchor position with an empty margin. For align 10, above the sibling and flush with its
        // left edge: x = 80 + 10 = 90, y = 60 + 5 = 65.
        CCPoint plain;
        // What the margin (1, 2, 4, 8) adds. A side counts where the child is aligned or attached
        // by it: left +1, right -4, top -2, bottom +8. An axis on which the child is centred
        // ignores the margin, hence the zeros.
        CCPoint marginShift;
    };
    const Row rows[] = {
        {0, CCPoint(10, 95), CCPoint(1, -2)},   {1, CCPoint(10, 95), CCPoint(1, -2)},
        {2, CCPoint(100, 95), CCPoint(0, -2)},  {3, CCPoint(190, 95), CCPoint(-4, -2)},
        {4, CCPoint(10, 50), CCPoint(1, 0)},    {5, CCPoint(100, 50), CCPoint(0, 0)},
        {6, CCPoint(190, 50), CCPoint(-4, 0)},  {7, CCPoint(10, 5), CCPoint(1, 8)},
        {8, CCPoint(100, 5), CCPoint(0, 8)},    {9, CCPoint(190, 5), CCPoint(-4, 8)},
        {10, CCPoint(90, 65), CCPoint(1, 8)},   {11, CCPoint(100, 65), CCPoint(0, 8)},
        {12, CCPoint(110, 65), CCPoint(-4, 8)}, {13, CCPoint(70, 55), CCPoint(-4, -2)},
        {14, CCPoint(70, 50), CCPoint(-4, 0)},  {15, CCPoint(70, 45), CCPoint(-4, 8)},
        {16, CCPoint(130, 55), CCPoint(1, -2)}, {17, CCPoint(130, 50), CCPoint(1, 0)},
        {18, CCPoint(130, 45), CCPoint(1, 8)},  {19, CCPoint(90, 35), CCPoint(1, -2)},
        {20, CCPoint(100, 35), CCPoint(0, -2)}, {21, CCPoint(110, 35), CCPoint(-4, -2)},
        {22, CCPoint(0, 0), CCPoint(0, 0)},     {25, CCPoint(0, 0), CCPoint(0, 0)},
        {-1, CCPoint(0, 0), CCPoint(0, 0)},
    };
    for (const Row& row : rows) {
        for (bool withMargin : {false, true}) {
            SCOPED_TRACE(testing::Message() << "align " << row.align << (withMargin ? " with margin" : ""));
            Layout* layout = this->layout(200, 100);
            layout->setLayoutType(kLayoutRelative);
            Widget* sibling = child(40, 20, CCPoint(0, 0));
            // The sibling's own margin of 3 must show up nowhere: centring ignores it, and the
            // child's expected places do not include it.
            sibling->setLayoutParameter(relative(kRelativeAlignParentCenter, "", "s", Margin(3, 3, 3, 3)));
            Widget* widget = child(20, 10, CCPoint(0.5f, 0.5f));
            widget->setLayoutParameter(
                relative(row.align, "s", "", withMargin ? Margin(1, 2, 4, 8) : Margin()));
            // The child goes in before the sibling it refers to, so aligns 10 to 21 also need the
            // pass to come back to it once the sibling is placed.
            layout->addChild(widget);
            layout->addChild(sibling);
            root_->addChild(layout);
            layout->visit();
            EXPECT_TRUE(near(sibling->getPosition(), CCPoint(80, 40)));
            const CCPoint expected = withMargin ? row.plain + row.marginShift : row.plain;
            EXPECT_TRUE(near(widget->getPosition(), expected))
                << widget->getPosition() << " expected " << expected;
            root_->removeChild(layout);
        }
    }
}

// Three references in one layout: to a sibling that comes later, to the layout itself, and to a
// name that no sibling has.
TEST_F(LayoutTest, AChildWaitsForASiblingPlacedLaterAndAMissingSiblingIsTheOrigin) {
    Layout* layout = this->layout(200, 100);
    layout->setLayoutType(kLayoutRelative);
    Widget* above = child(20, 10, CCPoint(0.5f, 0.5f));
    above->setLayoutParameter(relative(kRelativeAlignAboveLeft, "b"));
    Widget* base = child(40, 20, CCPoint(0, 0));
    base->setLayoutParameter(relative(kRelativeAlignParentRightBottom, "", "b"));
    Widget* orphan = child(20, 10, CCPoint(0, 0));
    // No sibling is called "ghost", so the position starts at (0, 0) and takes just the margin of
    // the align: -4 from the right, +8 from the bottom. The child's own size plays no part.
    orphan->setLayoutParameter(relative(kRelativeAlignAboveRight, "ghost", "", Margin(1, 2, 4, 8)));
    layout->addChild(above);
    layout->addChild(base);
    layout->addChild(orphan);
    root_->addChild(layout);
    enginetest::LogCapture log;
    layout->visit();
    EXPECT_TRUE(near(base->getPosition(), CCPoint(160, 0)));
    // Above the base and flush with its left edge: x = 160 + 10, y = 20 + 5.
    EXPECT_TRUE(near(above->getPosition(), CCPoint(170, 25)));
    EXPECT_TRUE(near(orphan->getPosition(), CCPoint(-4, 8)));
    // A name that is not found is accepted silently, unlike a cycle, which is logged.
    EXPECT_TRUE(log.lines().empty());
}

// A widget file can hold relative references that never resolve; the pass must end, place
// what it can against its sibling and the rest against nothing, and say so once.
TEST_F(LayoutTest, ReferenceCyclesEndAndAreReportedOnce) {
    struct Spec {
        // Used both as the widget's name and as the name siblings refer to.
        const char* name;
        const char* relativeTo;
        int align;
        Margin margin;
        // Unresolved children start from the origin and take the margin of their align, so "a"
        // ends at (3, 5) and "b" at (1, -2). They are not placed against one another either: "d"
        // stays at (0, 0), not 20 below "e". The normal pair still works: "m" is at x = 80 + 40
        // and y = 60 - 20.
        CCPoint expected;
    };
    struct Row {
        const char* title;
        std::vector<Spec> children;
    };
    const Row rows[] = {
        {"two children naming each other",
         {{"a", "b", kRelativeAlignAboveLeft, Margin(3, 0, 0, 5), CCPoint(3, 5)},
          {"b", "a", kRelativeAlignRightOfTop, Margin(1, 2, 0, 0), CCPoint(1, -2)}}},
        {"a child naming itself", {{"c", "c", kRelativeAlignAboveRight, Margin(0, 0, 4, 8), CCPoint(-4, 8)}}},
        {"a chain ending in a cycle beside a normal pair",
         {{"d", "e", kRelativeAlignBelowLeft, Margin(), CCPoint(0, 0)},
          {"e", "f", kRelativeAlignAboveLeft, Margin(), CCPoint(0, 0)},
          {"f", "e", kRelativeAlignAboveLeft, Margin(), CCPoint(0, 0)},
          {"m", "n", kRelativeAlignRightOfTop, Margin(), CCPoint(120, 40)},
          {"n", "", kRelativeAlignParentCenter, Margin(), CCPoint(80, 40)}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        // A fresh capture for each row, so the counts start from zero.
        enginetest::LogCapture log;
        Layout* layout = this->layout(200, 100);
        // The log message quotes this name, which is what the counts below search for.
        layout->setName("cyclic");
        layout->setLayoutType(kLayoutRelative);
        std::vector<Widget*> widgets;
        for (const Spec& spec : row.children) {
            Widget* widget = child(40, 20, CCPoint(0, 0), spec.name);
            widget->setLayoutParameter(relative(spec.align, spec.relativeTo, spec.name, spec.margin));
            layout->addChild(widget);
            widgets.push_back(widget);
        }
        root_->addChild(layout);
        layout->visit();
        for (size_t i = 0; i < widgets.size(); ++i) {
            EXPECT_TRUE(near(widgets[i]->getPosition(), row.children[i].expected))
                << row.children[i].name << " at " << widgets[i]->getPosition();
        }
        EXPECT_EQ(log.count("Layout \"cyclic\""), 1u);
        layout->setSize(CCSize(200, 100));
        layout->visit();
        EXPECT_EQ(log.count("Layout \"cyclic\""), 1u);  // the same children: said once
        // A changed list of children lets the cycle be reported again, hence a second message.
        layout->addChild(box(1, 1));
        layout->visit();
        EXPECT_EQ(log.count("Layout \"cyclic\""), 2u);
        root_->removeChild(layout);
    }
}

// ---- backgrounds ----

int childrenAtZ(CCNode* node, int z) {
    int n = 0;
    // The qualified call goes past the widget's own getChildren() to the node's full list, since
    // the widget's child count leaves the background renderers out. The list may be null, which
    // counts as no children.
    CCArray* children = node->CCNode::getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        if (static_cast<CCNode*>(children->objectAtIndex(i))->getZOrder() == z) ++n;
    }
    return n;
}

// Colours, opacity and vector are stored in the layout, and the layer made by
// setBackGroundColorType() takes them over. Values can therefore be set before there is a layer to
// show them.
TEST_F(LayoutTest, OnlyTheCurrentColourTypeHasALayer) {
    Layout* layout = this->layout(120, 80);
    layout->setBackGroundColor(ccc3(10, 20, 30));
    layout->setBackGroundColorOpacity(200);
    layout->setBackGroundColorType(kLayoutBackGroundColorSolid);
    CCLayerColor* solid = layout->getBackGroundColorRenderer();
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->getParent(), layout);
    // Below the background image, which is at -1, so the colour lies behind it.
    EXPECT_EQ(solid->getZOrder(), -2);
    EXPECT_EQ(solid->getTag(), -1);
    EXPECT_TRUE(ccc3BEqual(solid->getColor(), ccc3(10, 20, 30)));
    EXPECT_EQ(solid->getOpacity(), 200);
    EXPECT_TRUE(near(solid->getContentSize(), CCSize(120, 80)));

    // Set while the solid layer is still the current one: the gradient made two lines later must
    // pick them up.
    layout->setBackGroundGradientColors(ccc3(255, 0, 0), ccc3(0, 0, 255));
    layout->setBackGroundColorVector(CCPoint(1, 0));
    layout->setBackGroundColorType(kLayoutBackGroundColorGradient);
    EXPECT_EQ(layout->getBackGroundColorRenderer(), nullptr);
    CCLayerGradient* gradient = layout->getBackGroundGradientRenderer();
    ASSERT_NE(gradient, nullptr);
    // One child at this depth means the solid layer was taken out, not just forgotten by its
    // getter.
    EXPECT_EQ(childrenAtZ(layout, -2), 1);
    EXPECT_TRUE(ccc3BEqual(gradient->getStartColor(), ccc3(255, 0, 0)));
    EXPECT_TRUE(ccc3BEqual(gradient->getEndColor(), ccc3(0, 0, 255)));
    EXPECT_TRUE(near(gradient->getVector(), CCPoint(1, 0)));
    // The opacity set before the solid layer existed carries over to the next type.
    EXPECT_EQ(gradient->getOpacity(), 200);

    // From here the changes must reach the existing gradient directly, as no new layer is made.
    layout->setSize(CCSize(60, 40));
    EXPECT_TRUE(near(gradient->getContentSize(), CCSize(60, 40)));
    layout->setBackGroundColorOpacity(50);
    EXPECT_EQ(gradient->getOpacity(), 50);

    layout->setBackGroundColorType(kLayoutBackGroundColorNone);
    EXPECT_EQ(layout->getBackGroundGradientRenderer(), nullptr);
    EXPECT_EQ(childrenAtZ(layout, -2), 0);
}

// The background renderers are nodes under the layout but not among its widget children, so
// clearing the children must pass them by.
TEST_F(LayoutTest, RemovingEveryChildKeepsTheBackgroundRenderers) {
    Layout* layout = this->layout(100, 100);
    layout->setBackGroundColorType(kLayoutBackGroundColorSolid);
    // Switching to scale-9 makes the renderer at once, even though no image was named.
    layout->setBackGroundImageScale9Enabled(true);
    CCNode* image = layout->getBackGroundImageRenderer();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getZOrder(), -1);
    EXPECT_NE(dynamic_cast<extension::CCScale9Sprite*>(image), nullptr);
    // The image is placed at the middle of the 100 x 100 layout.
    EXPECT_TRUE(near(image->getPosition(), CCPoint(50, 50)));
    layout->addChild(box(10, 10));
    layout->addChild(box(10, 10));
    layout->removeAllChildren();
    EXPECT_EQ(layout->getChildrenCount(), 0u);
    EXPECT_EQ(image->getParent(), layout);
    EXPECT_EQ(layout->getBackGroundColorRenderer()->getParent(), layout);
    // The two modes use different node classes, so the switch has to replace the renderer and
    // cannot convert it.
    layout->setBackGroundImageScale9Enabled(false);
    EXPECT_EQ(image->getParent(), nullptr) << "the old renderer goes";
    EXPECT_NE(dynamic_cast<CCSprite*>(layout->getBackGroundImageRenderer()), nullptr);
}

// Null and the empty string are both ignored, so not even an empty renderer is made.
TEST_F(LayoutTest, AnEmptyImageNameChangesNothing) {
    Layout* layout = this->layout(100, 100);
    layout->setBackGroundImage(nullptr);
    layout->setBackGroundImage("");
    EXPECT_EQ(layout->getBackGroundImageRenderer(), nullptr);
    EXPECT_STREQ(layout->getBackGroundImageFileName(), "");
}

// ---- clipping rectangle ----

TEST_F(LayoutTest, TheClippingRectangleIsCachedAcrossMoves) {
    // Size first, then position: 100 x 80 at (10, 20).
    Layout* layout = this->layout(100, 80, 10, 20);
    layout->setClippingType(kLayoutClippingScissor);
    layout->setClippingEnabled(true);
    root_->addChild(layout);
    EXPECT_TRUE(layout->getClippingRect().equals(CCRect(10, 20, 100, 80)));
    // A move alone does not refresh the cached rectangle, so it still gives the old place until
    // something else drops the cache.
    layout->setPosition(CCPoint(50, 50));
    EXPECT_TRUE(layout->getClippingRect().equals(CCRect(10, 20, 100, 80)));
    // The size is the same as before, yet the call drops the cache, and the rectangle now shows
    // the move to (50, 50).
    layout->setSize(CCSize(100, 80));
    EXPECT_TRUE(layout->getClippingRect().equals(CCRect(50, 50, 100, 80)));
    layout->setPosition(CCPoint(0, 0));
    // Taking the layout out and adding it again also drops the cache. Cleanup is off because the
    // same node goes back in.
    root_->removeChild(layout, false);
    root_->addChild(layout);
    EXPECT_TRUE(layout->getClippingRect().equals(CCRect(0, 0, 100, 80)));
}

TEST_F(LayoutTest, ANestedClippingRectangleIsCutByItsParent) {
    struct Row {
        const char* name;
        // Relative to the parent, so (10, 10) is (60, 60) in the scene.
        CCPoint position;
        // The overlap with the parent's 50 to 150 on both axes. With "left overhang" the child
        // spans 30 to 90, of which 50 to 90 remain, a width of 40. A child wholly outside gets
        // width 0 at the parent's edge, never a negative width.
        CCRect expected;
    };
    // The parent clips (50, 50, 100, 100); the child is 60 x 60 at a position inside it.
    const Row rows[] = {
        {"inside", CCPoint(10, 10), CCRect(60, 60, 60, 60)},
        {"left overhang", CCPoint(-20, 10), CCRect(50, 60, 40, 60)},
        {"bottom overhang", CCPoint(10, -15), CCRect(60, 50, 60, 45)},
        {"right overhang", CCPoint(70, 10), CCRect(120, 60, 30, 60)},
        {"top overhang", CCPoint(10, 70), CCRect(60, 120, 60, 30)},
        {"all outside to the left", CCPoint(-100, 10), CCRect(50, 60, 0, 60)},
    };
    // The parent's rectangle cuts the child's in both clipping types, although a stencil parent
    // does not clip by a rectangle itself.
    for (LayoutClippingType parentType : {kLayoutClippingScissor, kLayoutClippingStencil}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << " in clipping type " << parentType);
            Layout* parent = this->layout(100, 100, 50, 50);
            parent->setClippingType(parentType);
            parent->setClippingEnabled(true);
            Layout* inner = this->layout(60, 60, row.position.x, row.position.y);
            inner->setClippingType(kLayoutClippingScissor);
            inner->setClippingEnabled(true);
            parent->addChild(inner);
            root_->addChild(parent);
            const CCRect rect = inner->getClippingRect();
            EXPECT_TRUE(rect.equals(row.expected))
                << rect.origin.x << "," << rect.origin.y << " " << rect.size.width << "x" << rect.size.height;
            root_->removeChild(parent);
        }
    }
}

TEST_F(LayoutTest, TheClippingRectangleIsTheLayoutsOwnRectangleWhateverTheAnchorAndScale) {
    Layout* layout = this->layout(40, 40, 100, 100);
    layout->setAnchorPoint(CCPoint(0.5f, 0.5f));
    layout->setClippingType(kLayoutClippingScissor);
    layout->setClippingEnabled(true);
    root_->addChild(layout);
    // With a centred anchor the lower left corner is half the size away from the position: 100 -
    // 20 = 80.
    EXPECT_TRUE(layout->getClippingRect().equals(CCRect(80, 80, 40, 40)));
    // The same point is where hits start.
    EXPECT_TRUE(layout->hitTest(CCPoint(80, 80)));
    // One point further left is already outside.
    EXPECT_FALSE(layout->hitTest(CCPoint(79, 80)));

    Layout* scaled = this->layout(40, 20, 10, 10);
    scaled->setScale(2);
    scaled->setClippingType(kLayoutClippingScissor);
    scaled->setClippingEnabled(true);
    root_->addChild(scaled);
    // The scale enlarges the size but does not move the corner: 40 x 20 at scale 2 is 80 x 40,
    // still at (10, 10).
    EXPECT_TRUE(scaled->getClippingRect().equals(CCRect(10, 10, 80, 40)));
}

TEST_F(LayoutTest, StencilClippingKeepsItsShapeApartFromTheChildren) {
    Layout* layout = this->layout(30, 20);
    EXPECT_EQ(layout->getClippingStencil(), nullptr);
    // No type was chosen, so this also shows that stencil is the default.
    layout->setClippingEnabled(true);
    CCDrawNode* stencil = layout->getClippingStencil();
    ASSERT_NE(stencil, nullptr);
    // The stencil has no parent, so nothing in the node tree starts or stops it; the layout has to
    // pass that on, as the isRunning() checks require.
    EXPECT_EQ(stencil->getParent(), nullptr);
    // The shape is filled in on enabling, before any draw.
    EXPECT_GT(stencil->getVertexCount(), 0u);
    root_->addChild(layout);
    EXPECT_TRUE(stencil->isRunning());
    // Changing the type while clipping is on drops the stencil but must leave clipping enabled.
    layout->setClippingType(kLayoutClippingScissor);
    EXPECT_EQ(layout->getClippingStencil(), nullptr);
    EXPECT_TRUE(layout->isClippingEnabled());
    layout->setClippingType(kLayoutClippingStencil);
    ASSERT_NE(layout->getClippingStencil(), nullptr);
    // This stencil was made while the layout was already running, so no later entry into the scene
    // would start it; it has to be started when made.
    EXPECT_TRUE(layout->getClippingStencil()->isRunning());
    layout->setClippingEnabled(false);
    EXPECT_EQ(layout->getClippingStencil(), nullptr);
}

// ---- cloning ----

TEST_F(LayoutTest, AClonedLayoutHasItsOwnRenderersAndClonedChildren) {
    // The values differ from one another and are set through the public setters, so a property
    // that clone() skips or mixes up shows in the copy.
    Layout* model = this->layout(100, 60);
    model->setBackGroundColorType(kLayoutBackGroundColorGradient);
    model->setBackGroundGradientColors(ccc3(1, 2, 3), ccc3(4, 5, 6));
    model->setBackGroundColorOpacity(70);
    model->setBackGroundColorVector(CCPoint(0, 1));
    model->setBackGroundImageScale9Enabled(true);
    model->setBackGroundImageCapInsets(CCRect(1, 2, 3, 4));
    // Set before the children are added, so addChild() gives them their linear parameter.
    model->setLayoutType(kLayoutLinearHorizontal);
    model->setClippingType(kLayoutClippingScissor);
    model->setClippingEnabled(true);
    for (const char* name : {"x", "y", "z"}) {
        Widget* widget = box(10, 10);
        widget->setName(name);
        model->addChild(widget);
    }
    auto* copy = dynamic_cast<Layout*>(model->clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->getBackGroundGradientRenderer(), nullptr);
    // A shared renderer would have to sit under two parents, so the copy needs its own, attached
    // to the copy.
    EXPECT_NE(copy->getBackGroundGradientRenderer(), model->getBackGroundGradientRenderer());
    EXPECT_EQ(copy->getBackGroundGradientRenderer()->getParent(), copy);
    EXPECT_TRUE(ccc3BEqual(copy->getBackGroundEndColor(), ccc3(4, 5, 6)));
    EXPECT_EQ(copy->getBackGroundColorOpacity(), 70);
    EXPECT_TRUE(near(copy->getBackGroundColorVector(), CCPoint(0, 1)));
    // The stored vector and the one in the layer are checked apart, because copying the field
    // alone would leave the drawn gradient unchanged.
    EXPECT_TRUE(near(copy->getBackGroundGradientRenderer()->getVector(), CCPoint(0, 1)));
    EXPECT_TRUE(copy->isBackGroundImageScale9Enabled());
    ASSERT_NE(copy->getBackGroundImageRenderer(), nullptr);
    EXPECT_NE(copy->getBackGroundImageRenderer(), model->getBackGroundImageRenderer());
    EXPECT_TRUE(copy->getBackGroundImageCapInsets().equals(CCRect(1, 2, 3, 4)));
    EXPECT_EQ(copy->getLayoutType(), kLayoutLinearHorizontal);
    EXPECT_TRUE(copy->isClippingEnabled());
    EXPECT_EQ(copy->getClippingType(), kLayoutClippingScissor);
    EXPECT_TRUE(near(copy->getSize(), CCSize(100, 60)));
    // Stops the test here on a wrong count, since the loop below reads three children by index.
    ASSERT_EQ(copy->getChildrenCount(), 3u);
    // The order matters as well as the names, because a linear layout places its children in list
    // order.
    const char* names[] = {"x", "y", "z"};
    for (unsigned int i = 0; i < 3; ++i) {
        Widget* widget = static_cast<Widget*>(copy->getChildren()->objectAtIndex(i));
        EXPECT_STREQ(widget->getName(), names[i]);
        // Without this parameter the copy's layout would skip the child when placing.
        EXPECT_NE(widget->getLayoutParameter(kLayoutParameterLinear), nullptr);
    }
}

}  // namespace
