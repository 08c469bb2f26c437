// The level run's page base: once its scene file is read, the children tagged 0, 1 and 2 move
// up by 3/4, 1/2 and 1/4 of the screen's extra height; nothing else moves.
#include <gtest/gtest.h>

#include "Classes/SmartRes.h"
#include "Classes/ui/panel/liudao/LiudaoAutoNode.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

namespace {

using LiudaoAutoNodeTest = screenstest::ScreenFixture;

struct Layout {
    LiudaoAutoNode* page;
    engine::CCNode* child[4];  // tags 0, 1, 2 and an untagged one
};

// A page whose children stand at y 100, 200, 300 and 400 (the last one untagged); `withTagOne`
// false leaves the child tagged 1 out.
Layout makePage(bool withTagOne) {
    Layout layout{};
    layout.page = new LiudaoAutoNode();
    layout.page->init();
    layout.page->autorelease();
    const int tags[4] = {0, 1, 2, -1};
    for (int i = 0; i < 4; ++i) {
        if (!withTagOne && tags[i] == 1) continue;
        engine::CCNode* child = engine::CCNode::create();
        child->setPosition(engine::CCPoint(10.0f * i, 100.0f * (i + 1)));
        layout.page->addChild(child, 0, tags[i]);
        layout.child[i] = child;
    }
    return layout;
}

struct ScreenCase {
    float height;
    bool withTagOne;
    float expectedY[4];  // null child: not checked
};

TEST_F(LiudaoAutoNodeTest, TheLayoutChildrenSpreadOverTheExtraHeight) {
    const ScreenCase cases[] = {
        {960.0f, true, {100, 200, 300, 400}},   // the design height: nothing moves
        {1136.0f, true, {232, 288, 344, 400}},  // 176 extra: 132, 88 and 44
        {1136.0f, false, {232, 0, 344, 400}},   // no child tagged 1: 0 and 2 still move
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << (c.withTagOne ? "" : " without tag 1"));
        uitoolkittest::ScopedScreen screen(c.height);
        Layout layout = makePage(c.withTagOne);
        layout.page->onNodeLoaded(layout.page, nullptr);
        for (int i = 0; i < 4; ++i) {
            if (layout.child[i] == nullptr) continue;
            EXPECT_FLOAT_EQ(layout.child[i]->getPositionY(), c.expectedY[i]) << "child " << i;
            EXPECT_FLOAT_EQ(layout.child[i]->getPositionX(), 10.0f * i) << "child " << i;
        }
    }
}

}  // namespace
