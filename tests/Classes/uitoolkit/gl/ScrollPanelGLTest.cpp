// The paged panel's icon bar on the real common sheet: each page kind's icon image, and the
// highlight drawn behind the icon of the page shown only, read back from the off-screen
// surface.
#include <gtest/gtest.h>

#include <utility>

#include "Classes/framework/uiControl/CCScrollPanel.h"
#include "Classes/framework/uiControl/CCSpriteEx.h"
#include "tests/support/ArtProbes.h"
#include "tests/support/uitoolkit/ToolkitStage.h"

namespace {

using engine::CCPoint;

class ScrollPanelDrawn : public uitoolkittest::ToolkitStage {
protected:
    // The icon's centre on screen.
    CCPoint centreOf(int kind) {
        extool::CCSpriteEx* icon = panel->getIcon(kind);
        return icon->getParent()->convertToWorldSpace(icon->getPosition());
    }
    CCScrollPanel* panel = nullptr;
};

TEST_F(ScrollPanelDrawn, EachKindShowsItsIconAndTheHighlightSitsBehindTheShownOne) {
    panel = CCScrollPanel::create();
    ASSERT_NE(panel, nullptr);
    for (int kind : {3, 8, 30}) panel->addPanel(uitoolkittest::makeTestPage(kind), engine::CCRect(0, 0, 640, 960), 0);
    scene_->addChild(panel);
    panel->showPage(8);
    step(2);
    const enginetest::Image& image = frame();
    // Kind 3 takes the common sheet's icon (the merit glyph), kinds outside 1-21 the shared one:
    // the tiles show their colour in their upper left quarter, the glyph its petals at its
    // centre.
    const CCPoint merit = centreOf(3);
    EXPECT_TRUE(artprobe::anyNearDesign(image, static_cast<int>(merit.x), static_cast<int>(merit.y), 2,
                                        assetgen::glyphColor(assetgen::Glyph::Merit), 8));
    for (const auto& [kind, icon] : {std::pair{8, "ic_022.png"}, std::pair{30, "ic_066.png"}}) {
        SCOPED_TRACE(kind);
        const CCPoint c = centreOf(kind);
        uitoolkittest::expectAssetColorAt(image, static_cast<int>(c.x) - 40, static_cast<int>(c.y) + 40, icon);
    }
    // The highlight (120 x 40, a translucent ring) shows on both sides of the shown page's icon
    // only (the icons are 96 wide, 111 apart): just left of it the bar shows through it.
    const assetgen::Rgba bar = assetgen::assetColor("bg_095.png");
    const assetgen::Rgba ring = assetgen::assetColor("bg_086.png");
    auto through = [&](uint8_t top, uint8_t under) {
        return static_cast<uint8_t>((top * assetgen::kEffectAlpha + under * (255 - assetgen::kEffectAlpha) + 127) / 255);
    };
    const CCPoint shown = centreOf(8);
    const assetgen::Rgba lit{through(ring.r, bar.r), through(ring.g, bar.g), through(ring.b, bar.b), 255};
    enginetest::expectPixelNear(image, static_cast<int>(shown.x) - 51, image.height - 1 - static_cast<int>(shown.y),
                                enginetest::Rgba{lit.r, lit.g, lit.b, 255}, 8);
    const CCPoint other = centreOf(3);
    uitoolkittest::expectAssetColorAt(image, static_cast<int>(other.x) - 51, static_cast<int>(other.y), "bg_095.png");
}

}  // namespace
