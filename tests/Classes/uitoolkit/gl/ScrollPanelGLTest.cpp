// The paged panel's icon bar on the real common sheet: each page kind's icon image, and the
// highlight drawn behind the icon of the page shown only, read back from the off-screen
// surface.
#include <gtest/gtest.h>

#include "Classes/framework/uiControl/CCScrollPanel.h"
#include "Classes/framework/uiControl/CCSpriteEx.h"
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
    struct Row {
        int kind;
        const char* icon;
        const char* leftOfIcon;  // what shows just left of it (the icons are 96 wide, 111 apart)
    };
    // Kind 3 takes the common sheet's icon, kinds outside 1-21 the shared one; the highlight
    // (120 wide) shows on both sides of the shown page's icon only.
    for (const Row& row : {Row{3, "ic_013.png", "bg_095.png"}, Row{8, "ic_022.png", "bg_086.png"},
                           Row{30, "ic_066.png", nullptr}}) {
        SCOPED_TRACE(row.kind);
        const CCPoint c = centreOf(row.kind);
        uitoolkittest::expectAssetColorAt(image, static_cast<int>(c.x) - 40, static_cast<int>(c.y) - 40, row.icon);
        if (row.leftOfIcon != nullptr)
            uitoolkittest::expectAssetColorAt(image, static_cast<int>(c.x) - 53, static_cast<int>(c.y), row.leftOfIcon);
    }
}

}  // namespace
