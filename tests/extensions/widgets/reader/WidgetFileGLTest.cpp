// Widget files drawn: the demo read from its file in both forms draws as the tree the demo
// builds in code (every pixel within 2), and the file's action is seen in pixels once played.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/base/CCArray.h"
#include "engine/layers/CCLayerColor.h"
#include "extensions/widgets/reader/GUIReader.h"
#include "extensions/widgets/reader/actions/ActionManager.h"
#include "extensions/widgets/reader/actions/ActionObject.h"
#include "tests/support/widgets/WidgetStage.h"
#include "tools/widgets/WidgetDemoAssets.h"
#include "tools/widgets/WidgetDemoFile.h"
#include "tools/widgets/WidgetsDemo.h"

using namespace engine;
using namespace widgetdemo;
using enginetest::Rgba;

namespace {

// A file carries no clipping type, so the demo's scissor-clipped layout (and the one nested in
// it) is read as stencil-clipped: the two may differ by a row or column of pixels along the
// clipping edges.
bool onScissorEdge(int px, int py) {
    const float x = static_cast<float>(px);
    const float y = kDesignHeight - 1 - static_cast<float>(py);
    const Box nested{kScissor.x + kNestedClip.x, kScissor.y + kNestedClip.y, kNestedClip.w, kNestedClip.h};
    for (const Box& box : {kScissor, nested}) {
        const bool withinX = x >= box.x - 1 && x <= box.x + box.w + 1;
        const bool withinY = y >= box.y - 1 && y <= box.y + box.h + 1;
        const bool nearX = std::abs(x - box.x) <= 1 || std::abs(x - (box.x + box.w)) <= 1;
        const bool nearY = std::abs(y - box.y) <= 1 || std::abs(y - (box.y + box.h)) <= 1;
        if ((nearX && withinY) || (nearY && withinX)) return true;
    }
    return false;
}

class WidgetFileGL : public widgetstest::WidgetStage {
protected:
    void SetUp() override {
        setUpStage(static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight));
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(writeWidgetDemoAssets(dir_.path()));
        const widgetwriters::ExportValue file = demoFileTree();
        ASSERT_TRUE(widgetwriters::writeBytes(dir_.path() + "/widgets/demo.json", widgetwriters::toWidgetJson(file)));
        ASSERT_TRUE(widgetwriters::writeBytes(dir_.path() + "/widgets/demo.csb", widgetwriters::toWidgetCsb(file, true)));
        scene_->addChild(CCLayerColor::createWithSize(ccc4(16, 18, 24, 255), kDesignWidth, kDesignHeight));
    }
    // A host over the backdrop holding `root`.
    void show(ui::Widget* root) {
        ui::TouchGroup* host = ui::TouchGroup::create();
        host->addWidget(root);
        scene_->addChild(host);
    }
    // The frame of the demo built in code, then of the file read through GUIReader.
    void compareWithCode(const char* fileName, bool binary) {
        ui::TouchGroup* code = createWidgetsDemo();
        scene_->addChild(code);
        const enginetest::Image reference = frame();
        scene_->removeChild(code, true);

        extension::GUIReader* reader = extension::GUIReader::getInstance();
        ui::Widget* root = binary ? reader->widgetFromBinaryFile(fileName) : reader->widgetFromJsonFile(fileName);
        ASSERT_NE(root, nullptr);
        // As scene-demo does: the states a widget file cannot carry.
        applyDemoStates(root);
        show(root);
        const enginetest::Image read = frame();
        ASSERT_EQ(read.width, reference.width);
        ASSERT_EQ(read.height, reference.height);
        int differing = 0;
        int firstX = -1, firstY = -1;
        for (int y = 0; y < read.height; ++y) {
            for (int x = 0; x < read.width; ++x) {
                const Rgba a = reference.at(x, y);
                const Rgba b = read.at(x, y);
                if (onScissorEdge(x, y)) continue;
                if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2) {
                    if (differing++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                }
            }
        }
        EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << ") from the top left: "
                                << (firstX >= 0 ? reference.at(firstX, firstY) : Rgba{}) << " vs "
                                << (firstX >= 0 ? read.at(firstX, firstY) : Rgba{});
    }
};

TEST_F(WidgetFileGL, JsonFileDrawsAsTheCodeBuiltDemo) { compareWithCode("widgets/demo.json", false); }

TEST_F(WidgetFileGL, BinaryFileDrawsAsTheCodeBuiltDemo) { compareWithCode("widgets/demo.csb", true); }

TEST_F(WidgetFileGL, ActionSeenInPixels) {
    ui::Widget* root = extension::GUIReader::getInstance()->widgetFromJsonFile("widgets/demo.json");
    ASSERT_NE(root, nullptr);
    show(root);
    const Rgba start = at(frame(), kAbsolute.x + 35, kAbsolute.y + 105);
    expectAt(frame(), kAbsolute.x + 35, kAbsolute.y + 105, Rgba{kRed.r, kRed.g, kRed.b, 255});
    CCArray* actions = extension::ActionManager::getInstance()->getActionList("demo.json");
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(actions->count(), 1u);
    for (const auto& node : static_cast<extension::ActionObject*>(actions->objectAtIndex(0))->getActionNodeList()) {
        node->playAction();
    }
    step(30);  // frame 10 of the timeline: moved right by 35, faded to 120 and tinted
    const enginetest::Image image = frame();
    // Where the tile stood the background shows; at its new place it is faded over it.
    expectAt(image, kAbsolute.x + 35, kAbsolute.y + 105, Rgba{kAbsoluteBackground[0], kAbsoluteBackground[1], kAbsoluteBackground[2], 255});
    const Rgba moved = at(image, kAbsolute.x + 70, kAbsolute.y + 105);
    EXPECT_LT(moved.r, start.r - 40) << moved;
    EXPECT_GT(moved.r, kAbsoluteBackground[0] + 40) << moved;
}

}  // namespace
