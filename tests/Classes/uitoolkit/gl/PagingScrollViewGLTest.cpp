// The paging scroll view clips its content to the view rectangle: read back from the
// off-screen surface, a pixel just outside the view shows the background.
#include <gtest/gtest.h>

#include "Classes/framework/uiControl/CCScrollView.h"
#include "engine/layers/CCLayerColor.h"
#include "tests/support/uitoolkit/ToolkitStage.h"

namespace {

using enginetest::Rgba;

class PagingScrollViewDrawn : public uitoolkittest::ToolkitStage {};

TEST_F(PagingScrollViewDrawn, ContentOutsideTheViewIsCutAwayUnlessClippingIsOff) {
    scene_->addChild(engine::CCLayerColor::createWithSize(engine::ccc4(255, 255, 255, 255), 640, 960), -10);
    extool::CCScrollView* view = extool::CCScrollView::create();
    ASSERT_NE(view, nullptr);
    view->setPosition(engine::CCPoint(100, 100));
    view->setContentSize(engine::CCSize(1280, 960));
    view->addChild(engine::CCLayerColor::createWithSize(engine::ccc4(200, 0, 0, 255), 1280, 960));
    scene_->addChild(view);
    step();
    EXPECT_EQ(pixel(150, 150), (Rgba{200, 0, 0, 255}));
    EXPECT_EQ(pixel(302, 150), (Rgba{255, 255, 255, 255})) << "just right of the 200-point view";
    EXPECT_EQ(pixel(150, 302), (Rgba{255, 255, 255, 255})) << "just above it";
    EXPECT_EQ(pixel(98, 150), (Rgba{255, 255, 255, 255})) << "just left of it";
    view->setClippingToBounds(false);
    step();
    EXPECT_EQ(pixel(302, 150), (Rgba{200, 0, 0, 255}));
}

}  // namespace
