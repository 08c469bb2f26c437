// Editor widgets, each case beside its baseline in the same run (BenchRatio.h):
//  - BM_PercentRelayout/1000: a root layout resized, with 1,000 widgets below it in a tree of
//    depth 3, every one sized and placed in percent, against a plain loop that computes the
//    same sizes and positions and sets them on 1,000 plain nodes;
//  - BM_ImageViewDraw/200: visit and draw of 200 image views of one texture in a layout,
//    against the same 200 sprites (texture, positions, sizes) under one plain node.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchContext.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCNode.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GL.h"
#include "engine/platform/PngWriter.h"
#include "engine/sprites/CCSprite.h"
#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/Layout.h"

namespace {

using engine::CCPoint;
using engine::CCSize;
using engine::RefPtr;
using namespace engine::ui;

// ---- relayout ----

// The tree: 10 layouts under the root, 9 under each of those, 10 plain widgets under each of
// those (10 + 90 + 900 = 1,000), every one 50 % x 40 % of its parent at 25 % x 30 %.
constexpr int kFirst = 10;
constexpr int kSecond = 9;
constexpr int kThird = 10;
const CCPoint kSizePercentValue(0.5f, 0.4f);
const CCPoint kPositionPercentValue(0.25f, 0.3f);

template <class T>
T* percentChild(T* widget) {
    widget->ignoreContentAdaptWithSize(false);
    widget->setSizeType(kSizePercent);
    widget->setSizePercent(kSizePercentValue);
    widget->setPositionType(kPositionPercent);
    widget->setPositionPercent(kPositionPercentValue);
    return widget;
}

void BM_PercentRelayout(benchmark::State& state) {
    engine::CCPoolManager::sharedPoolManager()->push();
    RefPtr<engine::CCNode> running = RefPtr<engine::CCNode>::adopt(new engine::CCNode());
    running->onEnter();
    Layout* root = Layout::create();
    root->setSize(CCSize(800, 600));
    running->addChild(root);
    int widgets = 0;
    for (int a = 0; a < kFirst; ++a) {
        Layout* first = percentChild(Layout::create());
        for (int b = 0; b < kSecond; ++b) {
            Layout* second = percentChild(Layout::create());
            for (int c = 0; c < kThird; ++c) {
                second->addChild(percentChild(Widget::create()));
                ++widgets;
            }
            first->addChild(second);
            ++widgets;
        }
        root->addChild(first);
        ++widgets;
    }

    std::vector<RefPtr<engine::CCNode>> plain;
    for (int i = 0; i < widgets; ++i) plain.push_back(RefPtr<engine::CCNode>::adopt(new engine::CCNode()));

    int frame = 0;
    auto widgetsRelayout = [&] {
        root->setSize(CCSize(800.0f + static_cast<float>(frame % 7), 600.0f - static_cast<float>(frame % 5)));
    };
    auto plainRelayout = [&] {
        const CCSize rootSize(800.0f + static_cast<float>(frame % 7), 600.0f - static_cast<float>(frame % 5));
        size_t n = 0;
        auto place = [&](const CCSize& parent) {
            const CCSize size(parent.width * kSizePercentValue.x, parent.height * kSizePercentValue.y);
            engine::CCNode* node = plain[n++].get();
            node->setContentSize(size);
            node->setPosition(
                CCPoint(parent.width * kPositionPercentValue.x, parent.height * kPositionPercentValue.y));
            return size;
        };
        for (int a = 0; a < kFirst; ++a) {
            const CCSize first = place(rootSize);
            for (int b = 0; b < kSecond; ++b) {
                const CCSize second = place(first);
                for (int c = 0; c < kThird; ++c) place(second);
            }
        }
        ++frame;
    };
    runAgainstBaseline(state, widgetsRelayout, plainRelayout);
    state.counters["widgets"] = widgets;
    running->onExit();
    running->removeAllChildrenWithCleanup(true);
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_PercentRelayout)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- image view drawing ----

// A 16 x 16 image in a scratch file (removed at exit).
const std::string& imageFile() {
    static std::string path;
    if (path.empty()) {
        char name[] = "/tmp/widgets_bench_XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path = std::string(name) + ".png";
        std::remove(name);
        std::vector<uint8_t> pixels(16 * 16 * 4, 180);
        engine::platform::writePng(path, pixels.data(), 16, 16, engine::platform::PngFormat::RGBA);
        std::atexit([] { std::remove(path.c_str()); });
    }
    return path;
}

void BM_ImageViewDraw(benchmark::State& state) {
    if (!benchgl::haveContext(state)) return;
    engine::CCPoolManager::sharedPoolManager()->push();
    benchgl::useSurfaceProjection();
    const int count = static_cast<int>(state.range(0));
    const std::string& file = imageFile();

    RefPtr<engine::CCNode> running = RefPtr<engine::CCNode>::adopt(new engine::CCNode());
    running->onEnter();
    Layout* layout = Layout::create();
    layout->setSize(CCSize(64, 64));
    running->addChild(layout);
    RefPtr<engine::CCNode> sprites = RefPtr<engine::CCNode>::adopt(new engine::CCNode());
    for (int i = 0; i < count; ++i) {
        const CCPoint position(static_cast<float>(i % 20) * 3 + 4, static_cast<float>(i / 20) * 6 + 4);
        const CCSize size(8.0f + static_cast<float>(i % 3), 6.0f);
        ImageView* view = ImageView::create();
        view->loadTexture(file.c_str());
        view->ignoreContentAdaptWithSize(false);
        view->setSize(size);
        view->setPosition(position);
        layout->addChild(view);

        engine::CCSprite* sprite = engine::CCSprite::create(file.c_str());
        sprite->setScaleX(size.width / 16);
        sprite->setScaleY(size.height / 16);
        sprite->setPosition(position);
        sprites->addChild(sprite);
    }
    auto drawViews = [&] {
        layout->visit();
        engine::gl::api().glFinish();
    };
    auto drawSprites = [&] {
        sprites->visit();
        engine::gl::api().glFinish();
    };
    runAgainstBaseline(state, drawViews, drawSprites);
    running->onExit();
    running->removeAllChildrenWithCleanup(true);
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ImageViewDraw)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
