// Scroll views drawn and read back: clipping to the view, nested views clipping to their
// intersection, a view outside its enclosing rectangle, and the scissor state put back.
#include <gtest/gtest.h>

#include "engine/layers/CCLayerColor.h"
#include "engine/platform/GL.h"
#include "extensions/scrollview/CCScrollView.h"
#include "tests/extensions/controls/ControlsGLFixture.h"

using namespace engine;
using namespace engine::extension;
using enginetest::Image;
using enginetest::Rgba;

namespace {

class ScrollViewGL : public controlstest::ControlsGLTest {
protected:
    // A view of `size` at `position` whose container holds a red square of 300 x 300 placed
    // at `fill` in the container.
    CCScrollView* redView(const CCPoint& position, const CCSize& size, const CCPoint& fill = CCPoint(-100, -100)) {
        CCScrollView* view = CCScrollView::create(size);
        view->setPosition(position);
        CCLayerColor* red = CCLayerColor::create(ccc4(255, 0, 0, 255), 300, 300);
        view->addChild(red);
        red->setPosition(fill);
        return view;
    }
    static bool red(const Image& f, int x, int y) {
        const Rgba c = at(f, x, y);
        return c.r > 250 && c.g < 5 && c.b < 5;
    }
    static bool black(const Image& f, int x, int y) {
        const Rgba c = at(f, x, y);
        return c.r < 5 && c.g < 5 && c.b < 5;
    }
};

TEST_F(ScrollViewGL, ContentOutsideTheViewIsNotDrawn) {
    scene_->addChild(redView(CCPoint(50, 50), CCSize(100, 80)));
    const Image& f = frame();
    for (auto [x, y] : {std::pair{50, 50}, std::pair{149, 129}, std::pair{100, 90}}) {
        EXPECT_TRUE(red(f, x, y)) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{49, 90}, std::pair{150, 90}, std::pair{100, 49}, std::pair{100, 130}}) {
        EXPECT_TRUE(black(f, x, y)) << x << "," << y;
    }
    // Without clipping the whole square shows.
    auto* view = static_cast<CCScrollView*>(scene_->getChildren()->objectAtIndex(0));
    view->setClippingToBounds(false);
    EXPECT_TRUE(red(frame(), 10, 10));
}

TEST_F(ScrollViewGL, NestedViewsClipToTheirIntersection) {
    CCScrollView* outer = CCScrollView::create(CCSize(100, 100));
    outer->setPosition(CCPoint(20, 20));
    scene_->addChild(outer);
    // The inner view sits at (50, 50) in the outer container: world (70, 70) to (170, 170).
    outer->addChild(redView(CCPoint(50, 50), CCSize(100, 100)));
    const Image& f = frame();
    EXPECT_TRUE(red(f, 70, 70));
    EXPECT_TRUE(red(f, 119, 119));
    EXPECT_TRUE(black(f, 121, 100)) << "outside the outer view";
    EXPECT_TRUE(black(f, 100, 121));
    EXPECT_TRUE(black(f, 69, 100)) << "outside the inner view";
    EXPECT_TRUE(black(f, 150, 150));
}

TEST_F(ScrollViewGL, AViewOutsideItsEnclosingRectangleLeavesThatRectangle) {
    CCScrollView* outer = CCScrollView::create(CCSize(50, 50));
    scene_->addChild(outer);
    // The inner view's rectangle (100..200) misses the outer one (0..50); its content
    // reaches back over (-50..250) and shows only inside the outer rectangle.
    outer->addChild(redView(CCPoint(100, 100), CCSize(100, 100), CCPoint(-150, -150)));
    const Image& f = frame();
    EXPECT_TRUE(red(f, 25, 25));
    EXPECT_TRUE(red(f, 49, 49));
    EXPECT_TRUE(black(f, 51, 25));
    EXPECT_TRUE(black(f, 150, 150)) << "the inner view's own rectangle is outside the enclosing one";
}

TEST_F(ScrollViewGL, TheScissorStateIsPutBackAfterTheVisit) {
    frame();
    CCScrollView* view = redView(CCPoint(30, 40), CCSize(60, 50));
    CCEGLViewProtocol* glview = CCDirector::sharedDirector()->getOpenGLView();
    ASSERT_NE(glview, nullptr);
    auto near = [](const CCRect& r, float x, float y, float w, float h) {
        return std::fabs(r.origin.x - x) <= 1 && std::fabs(r.origin.y - y) <= 1 && std::fabs(r.size.width - w) <= 1 &&
               std::fabs(r.size.height - h) <= 1;
    };

    gl::api().glDisable(GL_SCISSOR_TEST);
    view->visit();
    EXPECT_FALSE(glview->isScissorEnabled());

    gl::api().glEnable(GL_SCISSOR_TEST);
    glview->setScissorInPoints(10, 20, 120, 100);
    view->visit();
    EXPECT_TRUE(glview->isScissorEnabled());
    const CCRect r = glview->getScissorRect();
    EXPECT_TRUE(near(r, 10, 20, 120, 100)) << r.origin.x << "," << r.origin.y << " " << r.size.width << "x"
                                           << r.size.height;
    gl::api().glDisable(GL_SCISSOR_TEST);
}

}  // namespace
