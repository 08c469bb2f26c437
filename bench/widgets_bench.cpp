// Editor widgets, each case beside its baseline in the same run (BenchRatio.h):
//  - BM_PercentRelayout/1000: a root layout resized, with 1,000 widgets below it in a tree of
//    depth 3, every one sized and placed in percent, against a plain loop that computes the
//    same sizes and positions and sets them on 1,000 plain nodes;
//  - BM_ImageViewDraw/200: visit and draw of 200 image views of one texture in a layout,
//    against the same 200 sprites (texture, positions, sizes) under one plain node;
//  - BM_ReadWidgetFile/json and /csb: a widget file of about 200 widgets (layouts, image views
//    of sprite frames, a scroll and a list view, with the common keys, layout parameters and
//    backgrounds an editor writes) read from memory through GUIReader's data entries, against
//    building the same tree in code with the same setters.  The tree is released inside the
//    loop on both sides;
//  - BM_WidgetDraw/mixed: visit and draw of 50 buttons with titles, 50 check boxes, 50 sliders
//    and 50 loading bars (plain images, frames of one sheet) in a layout, against the same
//    sprites and title labels (textures, rectangles, positions, anchors and scales taken from
//    the widgets' visible renderers) as plain nodes under one node;
//  - BM_ReadWidgetFile/mixed-json and /mixed-csb: a file of 210 widgets, 30 of each of the
//    seven plain kinds with their keys, in a layout, against the same tree built in code;
//  - BM_ReadWidgetFile/json025: the file tree of BM_ReadWidgetFile in the old 0.2.5
//    generation (panels, drag panels, image views of a merged frame; the list is a drag panel
//    and there are no layout parameters) against the same tree built in code;
//  - BM_RenderComponentGui: serialize of a render component whose "GUIComponent" record names
//    the binary file of BM_ReadWidgetFile on disk, against GUIReader::widgetFromBinaryFile of
//    the same file added to a new host layer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchContext.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCNode.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GL.h"
#include "engine/platform/PngWriter.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/labels/CCLabelTTF.h"
#include "extensions/widgets/Button.h"
#include "extensions/widgets/CheckBox.h"
#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/Label.h"
#include "extensions/widgets/LabelAtlas.h"
#include "extensions/widgets/LabelBMFont.h"
#include "extensions/widgets/LoadingBar.h"
#include "extensions/widgets/Slider.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/ListView.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/TouchGroup.h"
#include "extensions/widgets/reader/GUIReader.h"
#include "extensions/widgets/reader/components/CCComRender.h"
#include "extensions/widgets/reader/components/SerializeData.h"
#include "engine/platform/CCFileUtils.h"
#include "tools/widgets/WidgetWriter.h"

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
// Fractions of the parent, with x for width and y for height. They feed both the widgets and the
// plain loop, so the two sides always compute the same layout. With a root of 800 x 600 a
// first-level widget is 400 x 240 at (200, 180), a second-level one 200 x 96 and a third-level one
// 100 x 38.4.
const CCPoint kSizePercentValue(0.5f, 0.4f);
const CCPoint kPositionPercentValue(0.25f, 0.3f);

// Puts a widget in percent mode for both size and position, and hands back the same pointer with
// its own type, so a Layout can still take children without a cast and the call can wrap a
// create() in place.
template <class T>
T* percentChild(T* widget) {
    // A percent size only counts for a widget that does not take its size from its content, so the
    // content size is switched off first.
    widget->ignoreContentAdaptWithSize(false);
    widget->setSizeType(kSizePercent);
    widget->setSizePercent(kSizePercentValue);
    widget->setPositionType(kPositionPercent);
    widget->setPositionPercent(kPositionPercentValue);
    return widget;
}

// Both sides start from the root's size and work down the same tree shape. The widget side does so
// inside setSize of the root, while the baseline does the arithmetic itself and only calls setters
// on flat, unparented nodes.
void BM_PercentRelayout(benchmark::State& state) {
    // This pool takes the autoreleased objects made during set-up. The pop at the end must match
    // it, and until then every widget pointer used below stays valid.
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

    // One plain node for each counted widget. place() takes them by a running index without a
    // bounds check, so the loops in plainRelayout must visit exactly as many nodes as the loops
    // above created: 10 * (1 + 9 * (1 + 10)) = 1,000.
    std::vector<RefPtr<engine::CCNode>> plain;
    for (int i = 0; i < widgets; ++i) plain.push_back(RefPtr<engine::CCNode>::adopt(new engine::CCNode()));

    // Shared by the two lambdas, but only plainRelayout advances it. Called in turn with the
    // widgets first, both sides therefore work on the same root size, and the next pair gets a new
    // one.
    int frame = 0;
    auto widgetsRelayout = [&] {
        // The size has to change from frame to frame, so that the relayout has something to do.
        // The width repeats after 7 frames and the height after 5, so the pair repeats after 35.
        // For frame 9 the root is 802 x 596.
        root->setSize(CCSize(800.0f + static_cast<float>(frame % 7), 600.0f - static_cast<float>(frame % 5)));
    };
    auto plainRelayout = [&] {
        const CCSize rootSize(800.0f + static_cast<float>(frame % 7), 600.0f - static_cast<float>(frame % 5));
        size_t n = 0;
        // Sizes and places the next plain node from its parent's size and returns the new size,
        // which the caller passes down as the parent of the next level. For a parent of 400 x 240
        // it sets 200 x 96 at (100, 72).
        auto place = [&](const CCSize& parent) {
            const CCSize size(parent.width * kSizePercentValue.x, parent.height * kSizePercentValue.y);
            engine::CCNode* node = plain[n++].get();
            node->setContentSize(size);
            node->setPosition(
                CCPoint(parent.width * kPositionPercentValue.x, parent.height * kPositionPercentValue.y));
            return size;
        };
        // Parents come before their children, as a child's size depends on the size just computed
        // for its parent.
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
    // The count comes from the loops that built the tree, so it stays right if the three constants
    // change.
    state.counters["widgets"] = widgets;
    // The tree leaves the running state before it is taken apart, which pairs with the onEnter at
    // the top. After removeAllChildrenWithCleanup the raw root pointer must not be used any more.
    running->onExit();
    running->removeAllChildrenWithCleanup(true);
    engine::CCPoolManager::sharedPoolManager()->pop();
}
// The tree's size comes from the three constants and not from this argument, so a change to either
// must be carried over to the other to keep the name of the case true.
BENCHMARK(BM_PercentRelayout)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- image view drawing ----

// A 16 x 16 image in a scratch file (removed at exit).
const std::string& imageFile() {
    // Static, so that the image is written once per process and later calls return the same path.
    // It also lets the exit handler below reach the path without a capture, which a plain function
    // pointer could not carry.
    static std::string path;
    if (path.empty()) {
        // A writable array and not a pointer to a literal, since mkstemp replaces the six X
        // characters in place.
        char name[] = "/tmp/widgets_bench_XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        // mkstemp serves only to pick a unique name. Its template has to end in the X characters,
        // so the .png ending is added afterwards, and the empty file created under the bare name
        // is closed and removed.
        path = std::string(name) + ".png";
        std::remove(name);
        // Four bytes for each pixel, 1,024 in all, each set to 180. Alpha is 180 as well, so the
        // image is an even, partly transparent grey, and any rectangle cut from it looks the same.
        std::vector<uint8_t> pixels(16 * 16 * 4, 180);
        engine::platform::writePng(path, pixels.data(), 16, 16, engine::platform::PngFormat::RGBA);
        // Registered after the static string was constructed, so at exit the handler runs before
        // the string is destroyed and path is still valid.
        std::atexit([] { std::remove(path.c_str()); });
    }
    return path;
}

// Each pass of the set-up loop makes one image view and one sprite from the same position and
// size, so the two scenes differ only in the classes that draw them.
void BM_ImageViewDraw(benchmark::State& state) {
    // Returns before the pool is pushed, so the early exit leaves no unmatched push behind.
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
        // A grid of 20 columns, 3 apart, and rows 6 apart. With 200 views the last one is at (61,
        // 58), so all centres fall inside the 64 x 64 layout. A larger count would add rows beyond
        // it.
        const CCPoint position(static_cast<float>(i % 20) * 3 + 4, static_cast<float>(i / 20) * 6 + 4);
        // Widths cycle through 8, 9 and 10, so neighbours do not all share one scale.
        const CCSize size(8.0f + static_cast<float>(i % 3), 6.0f);
        ImageView* view = ImageView::create();
        view->loadTexture(file.c_str());
        // Without this the view would follow its texture's 16 x 16 size rather than the size set
        // on the next line, and would no longer match the scaled sprite.
        view->ignoreContentAdaptWithSize(false);
        view->setSize(size);
        view->setPosition(position);
        layout->addChild(view);

        engine::CCSprite* sprite = engine::CCSprite::create(file.c_str());
        // A plain sprite has no size to set, so the size becomes a scale over the image's side of
        // 16, the side written by imageFile. A width of 8 gives 0.5 and a width of 10 gives 0.625.
        sprite->setScaleX(size.width / 16);
        sprite->setScaleY(size.height / 16);
        sprite->setPosition(position);
        sprites->addChild(sprite);
    }
    // glFinish waits until the commands have been carried out. Without it the time would cover
    // little more than queueing them, and work left over from one side could be charged to the
    // other.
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

// ---- reading a widget file ----

// One node of the benchmark tree, written to a file and built in code from the same values.
struct Spec {
    // Points to a string literal, so copies of a Spec can share it and oldTree can swap it for
    // another literal. The same text is used as the widget's name, and it picks the class in build
    // and the keys in toFile.
    const char* classname;
    float x, y, w, h;
    int tag;
    bool background;      // a solid background (layouts)
    bool frame;           // an image view of the sheet's frame
    // Written to the file as a number and cast to LayoutType in build, so it has to be a value of
    // that enum.
    int layoutType;       // layouts
    int gravity;          // a linear parameter when > 0
    std::vector<Spec> children;
};

// Makes 203 widgets: the root, 4 columns of 1 + 25, a scroll view with 40 images, and a list of 28
// items that each hold one image. Tags are not unique, since every column numbers its images from
// 100 to 124.
Spec benchTree() {
    Spec root{"Layout", 0, 0, 480, 320, 1, true, false, 0, 0, {}};
    for (int column = 0; column < 4; ++column) {
        // Only these four columns use layout type 1, and only their images have a gravity. The
        // images carry position 0, 0 because the linear layout is what places them.
        Spec layout{"Layout", 10.0f + 110 * column, 10, 100, 200, 10 + column, true, false, 1, 0, {}};
        for (int i = 0; i < 25; ++i) layout.children.push_back({"ImageView", 0, 0, 16, 16, 100 + i, false, true, 0, 6, {}});
        root.children.push_back(layout);
    }
    Spec scroll{"ScrollView", 10, 220, 200, 90, 20, true, false, 0, 0, {}};
    for (int i = 0; i < 40; ++i) {
        // Explicit positions, 16 images to a row. Image 39 is in column 7 of row 2, at (92, 48).
        scroll.children.push_back({"ImageView", 8.0f + 12 * (i % 16), 8.0f + 20 * (i / 16), 16, 16, 200 + i, false, true, 0, 0, {}});
    }
    root.children.push_back(scroll);
    Spec list{"ListView", 220, 220, 200, 90, 21, true, false, 0, 0, {}};
    for (int i = 0; i < 28; ++i) {
        Spec item{"Layout", 0, 0, 180, 20, 300 + i, true, false, 0, 0, {}};
        item.children.push_back({"ImageView", 10, 10, 16, 16, 400 + i, false, true, 0, 0, {}});
        list.children.push_back(item);
    }
    root.children.push_back(list);
    return root;
}

// Counts the node itself as well as everything below it, so the root is part of the reported
// number.
int countSpecs(const Spec& spec) {
    int n = 1;
    for (const Spec& child : spec.children) n += countSpecs(child);
    return n;
}

// The key under which addBenchFrame registers the frame. The file and the code both refer to the
// image by this name, so it must be in the frame cache before either side runs.
const char* const kFrameName = "bench_tile.png";

// Turns a Spec and its children into the writer's value tree, depth first. What is written here
// and what build sets must stay in step: a key added on one side alone would make the two timings
// cover different work.
widgetwriters::ExportValue toFile(const Spec& spec) {
    using widgetwriters::ExportValue;
    widgetwriters::Members o = {{"name", ExportValue::string(spec.classname)},
                                {"tag", ExportValue::number(spec.tag)},
                                {"ignoreSize", ExportValue::boolean(false)},
                                {"x", ExportValue::number(spec.x)},
                                {"y", ExportValue::number(spec.y)},
                                {"width", ExportValue::number(spec.w)},
                                {"height", ExportValue::number(spec.h)},
                                {"anchorPointX", ExportValue::number(0.5)},
                                {"anchorPointY", ExportValue::number(0.5)},
                                {"opacity", ExportValue::number(255)},
                                {"colorR", ExportValue::number(255)},
                                {"colorG", ExportValue::number(255)},
                                {"colorB", ExportValue::number(255)}};
    // Zero means no layout parameter at all, so most nodes do not get the key. The top margin of 2
    // is the same one that build passes to setMargin.
    if (spec.gravity > 0) {
        widgetwriters::LayoutParameterSpec parameter;
        parameter.gravity = spec.gravity;
        parameter.marginTop = 2;
        o.push_back({"layoutParameter", widgetwriters::layoutParameter(parameter)});
    }
    // Resource type 1 is the file's counterpart of kTextureResSpriteFrame in build: the name is
    // looked up among the sprite frames and not on disk.
    if (spec.frame) o.push_back({"fileNameData", widgetwriters::resource(1, kFrameName)});
    // Wrapped in a string so that the text is compared and not the pointers. Every other class in
    // the tree is a layout of some kind and takes the background keys.
    if (std::string(spec.classname) != "ImageView") {
        o.push_back({"layoutType", ExportValue::number(spec.layoutType)});
        o.push_back({"colorType", ExportValue::number(spec.background ? 1 : 0)});
        o.push_back({"bgColorR", ExportValue::number(40)});
        o.push_back({"bgColorG", ExportValue::number(60)});
        o.push_back({"bgColorB", ExportValue::number(80)});
        o.push_back({"bgColorOpacity", ExportValue::number(255)});
        o.push_back({"clipAble", ExportValue::boolean(false)});
    }
    std::vector<ExportValue> children;
    for (const Spec& child : spec.children) children.push_back(toFile(child));
    return widgetwriters::widget(spec.classname, ExportValue::object(std::move(o)), std::move(children));
}

// The same widget built in code with the setters the readers call.
Widget* build(const Spec& spec) {
    // Recursive like toFile. The widgets come from create() and belong to the current autorelease
    // pool until a parent holds them, so a caller needs an open pool and must attach or retain the
    // result if it is to outlive that pool.
    const std::string classname = spec.classname;
    Widget* widget = nullptr;
    if (classname == "ImageView") {
        ImageView* view = ImageView::create();
        if (spec.frame) view->loadTexture(kFrameName, kTextureResSpriteFrame);
        widget = view;
    } else {
        // All three results are handled as a Layout, so one set of background setters serves the
        // scroll and list views too.
        Layout* layout = classname == "ScrollView" ? ScrollView::create()
                         : classname == "ListView" ? ListView::create()
                                                   : Layout::create();
        layout->setClippingEnabled(false);
        layout->setLayoutType(static_cast<LayoutType>(spec.layoutType));
        layout->setBackGroundColorType(spec.background ? kLayoutBackGroundColorSolid : kLayoutBackGroundColorNone);
        layout->setBackGroundColor(engine::ccc3(40, 60, 80));
        layout->setBackGroundColorOpacity(255);
        widget = layout;
    }
    widget->setName(spec.classname);
    widget->setTag(spec.tag);
    // Comes before setSize, so that the size from the Spec is the one that counts and not the size
    // of the content.
    widget->ignoreContentAdaptWithSize(false);
    widget->setSize(CCSize(spec.w, spec.h));
    widget->setPosition(CCPoint(spec.x, spec.y));
    widget->setAnchorPoint(CCPoint(0.5f, 0.5f));
    widget->setOpacity(255);
    widget->setColor(engine::ccc3(255, 255, 255));
    if (spec.gravity > 0) {
        LinearLayoutParameter* parameter = LinearLayoutParameter::create();
        parameter->setGravity(static_cast<LinearGravity>(spec.gravity));
        parameter->setMargin(Margin(0, 2, 0, 0));
        widget->setLayoutParameter(parameter);
    }
    for (const Spec& child : spec.children) {
        Widget* built = build(child);
        // A list view takes its items through pushBackCustomItem, which makes them list items,
        // while addChild would only attach them. The test looks at the real type, so a Spec that
        // oldTree renamed to ScrollView takes the other branch.
        if (ListView* list = dynamic_cast<ListView*>(widget)) {
            list->pushBackCustomItem(built);
        } else {
            widget->addChild(built);
        }
    }
    return widget;
}

// Registers the whole 16 x 16 image as one frame. It creates a texture, so it needs a GL context,
// and each benchmark calls it only after haveContext has succeeded.
void addBenchFrame() {
    engine::CCTexture2D* texture = engine::CCTextureCache::sharedTextureCache()->addImage(imageFile().c_str());
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        engine::CCSpriteFrame::createWithTexture(texture, engine::CCRect(0, 0, 16, 16)), kFrameName);
}

void BM_ReadWidgetFile(benchmark::State& state, bool binary) {
    if (!benchgl::haveContext(state)) return;
    engine::CCPoolManager::sharedPoolManager()->push();
    addBenchFrame();
    const Spec tree = benchTree();
    // The file's bytes are made once, before any timing, so the writer's cost is not part of the
    // result.
    const widgetwriters::ExportValue file = widgetwriters::widgetFile("1.2.0.0", 480, 320, {}, toFile(tree));
    const std::string bytes = binary ? widgetwriters::toWidgetCsb(file, false) : widgetwriters::toWidgetJson(file);
    engine::extension::GUIReader* reader = engine::extension::GUIReader::getInstance();
    auto readFile = [&] {
        // A pool for each pass. The returned tree is held by this pool alone, so the pop frees it
        // within the timed call. Without the inner pool the trees would pile up until the outer
        // pop.
        engine::CCPoolManager::sharedPoolManager()->push();
        Widget* root = binary ? reader->widgetFromBinaryData(bytes.data(), bytes.size(), "bench.csb", "/bench/")
                              : reader->widgetFromJsonData(bytes.data(), bytes.size(), "bench.json", "/bench/");
        // Makes the compiler treat the pointer as used, so the work that produced it cannot be
        // dropped.
        benchmark::DoNotOptimize(root);
        engine::CCPoolManager::sharedPoolManager()->pop();
    };
    auto buildInCode = [&] {
        engine::CCPoolManager::sharedPoolManager()->push();
        Widget* root = build(tree);
        benchmark::DoNotOptimize(root);
        engine::CCPoolManager::sharedPoolManager()->pop();
    };
    runAgainstBaseline(state, readFile, buildInCode);
    // Taken from the Spec tree and not from the widgets that were read, so it is 203 for both
    // formats and says nothing about whether the read succeeded.
    state.counters["widgets"] = countSpecs(tree);
    engine::CCPoolManager::sharedPoolManager()->pop();
}
// The last argument is the value of binary, and the middle one becomes the ending of the case's
// name.
BENCHMARK_CAPTURE(BM_ReadWidgetFile, json, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadWidgetFile, csb, true)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The benchmark tree as the old generation can say it: the list becomes a scroll view (a
// "DragPanel") and no node has a layout parameter.
Spec oldTree() {
    // A private copy, as benchTree returns by value, so the edits below do not reach the other
    // benchmarks.
    Spec tree = benchTree();
    // An explicit stack instead of recursion. It holds pointers into the children vectors, which
    // stay valid because the walk changes fields only and never adds or removes a child.
    std::vector<Spec*> pending = {&tree};
    while (!pending.empty()) {
        Spec* spec = pending.back();
        pending.pop_back();
        // Changes the class for build as well as for toOldFile, so the baseline also makes a
        // scroll view here and fills it with addChild. The number of widgets stays at 203.
        if (std::string(spec->classname) == "ListView") spec->classname = "ScrollView";
        spec->gravity = 0;
        for (Spec& child : spec->children) pending.push_back(&child);
    }
    return tree;
}

// The counterpart of toFile with the older keys. Options keep the Spec's class name as the
// widget's name, to agree with setName in build, while the old class name goes only into the
// widget record itself.
widgetwriters::ExportValue toOldFile(const Spec& spec) {
    using widgetwriters::ExportValue;
    const std::string classname = spec.classname;
    widgetwriters::Members o = {{"name", ExportValue::string(spec.classname)},
                                {"tag", ExportValue::number(spec.tag)},
                                {"ignoreSize", ExportValue::boolean(false)},
                                {"x", ExportValue::number(spec.x)},
                                {"y", ExportValue::number(spec.y)},
                                {"width", ExportValue::number(spec.w)},
                                {"height", ExportValue::number(spec.h)},
                                {"anchorPointX", ExportValue::number(0.5)},
                                {"anchorPointY", ExportValue::number(0.5)},
                                {"opacity", ExportValue::number(255)}};
    if (spec.frame) {
        // The older form has no resource record. The plain file name, together with
        // useMergedTexture, says that the image is a sprite frame.
        o.push_back({"fileName", ExportValue::string(kFrameName)});
        o.push_back({"useMergedTexture", ExportValue::boolean(true)});
    }
    if (classname != "ImageView") {
        o.push_back({"colorType", ExportValue::number(spec.background ? 1 : 0)});
        o.push_back({"bgColorR", ExportValue::number(40)});
        o.push_back({"bgColorG", ExportValue::number(60)});
        o.push_back({"bgColorB", ExportValue::number(80)});
        o.push_back({"bgColorOpacity", ExportValue::number(255)});
    }
    std::vector<ExportValue> children;
    for (const Spec& child : spec.children) children.push_back(toOldFile(child));
    // Layout becomes Panel and ScrollView becomes DragPanel, while ImageView is passed through. A
    // ListView would also pass through unchanged, which is why the tree has to come from oldTree.
    const char* oldName = classname == "Layout" ? "Panel" : classname == "ScrollView" ? "DragPanel" : spec.classname;
    return widgetwriters::widget(oldName, ExportValue::object(std::move(o)), std::move(children));
}

void BM_ReadOldWidgetFile(benchmark::State& state) {
    if (!benchgl::haveContext(state)) return;
    engine::CCPoolManager::sharedPoolManager()->push();
    addBenchFrame();
    // One tree feeds both the file and the baseline, so the class changes made by oldTree apply to
    // the two sides alike.
    const Spec tree = oldTree();
    const std::string bytes = widgetwriters::toWidgetJson(widgetwriters::widgetFile("0.2.4.0", 480, 320, {}, toOldFile(tree)));
    engine::extension::GUIReader* reader = engine::extension::GUIReader::getInstance();
    auto readFile = [&] {
        engine::CCPoolManager::sharedPoolManager()->push();
        Widget* root = reader->widgetFromJsonData(bytes.data(), bytes.size(), "bench025.json", "/bench/");
        benchmark::DoNotOptimize(root);
        engine::CCPoolManager::sharedPoolManager()->pop();
    };
    auto buildInCode = [&] {
        engine::CCPoolManager::sharedPoolManager()->push();
        Widget* root = build(tree);
        benchmark::DoNotOptimize(root);
        engine::CCPoolManager::sharedPoolManager()->pop();
    };
    runAgainstBaseline(state, readFile, buildInCode);
    state.counters["widgets"] = countSpecs(tree);
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ReadOldWidgetFile)->Name("BM_ReadWidgetFile/json025")->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RenderComponentGui(benchmark::State& state) {
    if (!benchgl::haveContext(state)) return;
    engine::CCPoolManager::sharedPoolManager()->push();
    addBenchFrame();
    // The file beside the scratch image, found through a search path by its plain name (a
    // record names files relative to the resources).
    const std::string folder = imageFile().substr(0, imageFile().rfind('/') + 1);
    const std::string name = "widgets_bench_gui.csb";
    const widgetwriters::ExportValue file = widgetwriters::widgetFile("1.2.0.0", 480, 320, {}, toFile(benchTree()));
    // Static for the same reason as in imageFile: the exit handler cannot capture. The empty test
    // registers the handler once, even if the benchmark function is entered several times.
    static std::string path;
    if (path.empty()) {
        path = folder + name;
        std::atexit([] { std::remove(path.c_str()); });
    }
    // The file has to be on disk, and its folder on the search path, before the full path is
    // looked up below and before the first serialize.
    widgetwriters::writeBytes(path, widgetwriters::toWidgetCsb(file, false));
    engine::CCFileUtils::sharedFileUtils()->addSearchPath(folder.c_str());
    const std::string text = "{\"classname\": \"GUIComponent\", \"fileData\": {\"path\": \"" + name +
                             "\", \"resourceType\": 0}}";
    // The record only points at this document, so the document must live as long as viaComponent
    // can run.
    rapidjson::Document document;
    engine::extension::DictionaryHelper::parse(document, text.data(), text.size());
    engine::extension::SerializeData record;
    record.value = &document;
    // Resolved once outside the timed part. The direct side starts from a full path, while the
    // component is given only the plain name from the record.
    const std::string fullPath = engine::CCFileUtils::sharedFileUtils()->fullPathForFilename(name.c_str());
    engine::extension::GUIReader* reader = engine::extension::GUIReader::getInstance();
    auto viaComponent = [&] {
        engine::CCPoolManager::sharedPoolManager()->push();
        // The component is autoreleased into the inner pool, so it goes with the pop, together
        // with what it alone holds.
        engine::extension::CCComRender* render = engine::extension::CCComRender::create();
        const bool built = render->serialize(&record);
        benchmark::DoNotOptimize(built);
        engine::CCPoolManager::sharedPoolManager()->pop();
    };
    auto direct = [&] {
        engine::CCPoolManager::sharedPoolManager()->push();
        TouchGroup* host = TouchGroup::create();
        // A failed read gives null, and then the host simply stays empty.
        if (Widget* root = reader->widgetFromBinaryFile(fullPath.c_str())) host->addWidget(root);
        benchmark::DoNotOptimize(host);
        engine::CCPoolManager::sharedPoolManager()->pop();
    };
    runAgainstBaseline(state, viaComponent, direct);
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_RenderComponentGui)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- the plain kinds ----

// Frames of one sheet (the 16 x 16 image): the kinds' images as named rectangles of it.
struct SheetFrame {
    const char* name;
    float x, y, w, h;
};
// All rectangles lie inside the 16 x 16 image, and some overlap: the track and the progress bar
// are the upper and lower halves of the button. That does no harm, as the image is one even
// colour. Sharing one texture keeps texture changes out of the comparison.
const SheetFrame kSheetFrames[] = {
    {"bench_button.png", 0, 0, 16, 8},  {"bench_box.png", 0, 8, 8, 8},    {"bench_cross.png", 8, 8, 4, 4},
    {"bench_track.png", 0, 0, 16, 4},   {"bench_progress.png", 0, 4, 16, 4}, {"bench_thumb.png", 12, 8, 4, 8},
    {"bench_bar.png", 0, 12, 16, 4},
};

// The names registered here are the ones used by the load calls and by the file options below, so
// this must run before any widget is made or read.
void addSheetFrames() {
    engine::CCTexture2D* texture = engine::CCTextureCache::sharedTextureCache()->addImage(imageFile().c_str());
    for (const SheetFrame& f : kSheetFrames) {
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            engine::CCSpriteFrame::createWithTexture(texture, engine::CCRect(f.x, f.y, f.w, f.h)), f.name);
    }
}

// A plain node standing for a visible renderer: same texture, rectangle, place and scale.
void addTwin(engine::CCNode* renderer, const CCPoint& origin, engine::CCNode* into) {
    // Hidden renderers, such as those for states not shown now, get no twin, and nothing below
    // them is looked at.
    if (!renderer->isVisible()) return;
    // Positions are only added up; scale or rotation of a parent is not carried over. With an
    // origin of (10, 104), a holder at (5, 0) gives (15, 104), and that point is the origin for
    // the holder's own children.
    const CCPoint at(origin.x + renderer->getPosition().x, origin.y + renderer->getPosition().y);
    engine::CCNode* twin = nullptr;
    // Tested before the sprite, because a CCLabelTTF is a CCSprite too. In the other order a title
    // would be copied as a plain textured rectangle instead of a label.
    if (auto* label = dynamic_cast<engine::CCLabelTTF*>(renderer)) {
        twin = engine::CCLabelTTF::create(label->getString(), label->getFontName(), label->getFontSize());
    } else if (auto* sprite = dynamic_cast<engine::CCSprite*>(renderer)) {
        twin = engine::CCSprite::createWithTextureRect(sprite->getTexture(), sprite->getTextureRect());
    } else {
        // A plain holder (the slider's thumb node): its children stand in its place.
        for (unsigned i = 0; renderer->getChildren() != nullptr && i < renderer->getChildren()->count(); ++i) {
            addTwin(static_cast<engine::CCNode*>(renderer->getChildren()->objectAtIndex(i)), at, into);
        }
        // A holder gets no twin of its own, so twin is still null here and the setters below must
        // not be reached.
        return;
    }
    // The anchor has to be copied along with the position, as the position says where the anchor
    // point goes. A different anchor would shift the twin.
    twin->setAnchorPoint(renderer->getAnchorPoint());
    twin->setScaleX(renderer->getScaleX());
    twin->setScaleY(renderer->getScaleY());
    twin->setPosition(at);
    into->addChild(twin);
}

// The widgets are set up completely first, then their visible renderers are copied into plain
// nodes. The plain scene is a snapshot, so any later change to a widget would make the two sides
// draw different things.
void BM_WidgetDraw(benchmark::State& state) {
    if (!benchgl::haveContext(state)) return;
    engine::CCPoolManager::sharedPoolManager()->push();
    benchgl::useSurfaceProjection();
    addSheetFrames();
    const auto frame = kTextureResSpriteFrame;
    RefPtr<engine::CCNode> running = RefPtr<engine::CCNode>::adopt(new engine::CCNode());
    running->onEnter();
    Layout* layout = Layout::create();
    layout->setSize(CCSize(200, 200));
    running->addChild(layout);
    std::vector<Widget*> widgets;
    for (int i = 0; i < 50; ++i) {
        // Ten columns, 20 apart, and five rows, 8 apart. Each kind has its own band, 50 higher
        // than the one before, so the last loading bar is at (190, 186), inside the 200 x 200
        // layout.
        const float x = static_cast<float>(i % 10) * 20 + 10;
        const float y = static_cast<float>(i / 10) * 8 + 4;
        Button* button = Button::create();
        button->loadTextures("bench_button.png", "bench_button.png", "bench_button.png", frame);
        button->setTitleText("Ok");
        button->setPosition(CCPoint(x, y));
        CheckBox* box = CheckBox::create();
        box->loadTextures("bench_box.png", "bench_box.png", "bench_cross.png", "bench_box.png", "bench_cross.png", frame);
        box->setPosition(CCPoint(x, y + 50));
        Slider* slider = Slider::create();
        slider->loadBarTexture("bench_track.png", frame);
        slider->loadProgressBarTexture("bench_progress.png", frame);
        slider->loadBallTextures("bench_thumb.png", "bench_thumb.png", "bench_thumb.png", frame);
        // Runs from 0 to 98 over the 50 sliders, so the thumbs and progress bars take many
        // different positions and lengths.
        slider->setPercent(i * 2);
        slider->setPosition(CCPoint(x, y + 100));
        LoadingBar* bar = LoadingBar::create();
        bar->loadTexture("bench_bar.png", frame);
        bar->setPercent(i * 2);
        bar->setPosition(CCPoint(x, y + 150));
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        for (Widget* w : {static_cast<Widget*>(button), static_cast<Widget*>(box), static_cast<Widget*>(slider),
                          static_cast<Widget*>(bar)}) {
            layout->addChild(w);
            widgets.push_back(w);
        }
    }
    RefPtr<engine::CCNode> plain = RefPtr<engine::CCNode>::adopt(new engine::CCNode());
    for (Widget* widget : widgets) {
        // The qualified call skips the widget's own override, which lists child widgets, and gets
        // the node's children instead, where the renderers are. It may be null, so the loop tests
        // for that.
        engine::CCArray* renderers = static_cast<engine::CCNode*>(widget)->engine::CCNode::getChildren();
        std::vector<engine::CCNode*> sorted;
        for (unsigned i = 0; renderers != nullptr && i < renderers->count(); ++i) {
            sorted.push_back(static_cast<engine::CCNode*>(renderers->objectAtIndex(i)));
        }
        // The widget's position is the origin for its renderers. This is enough because the
        // widgets sit directly in a layout that was never moved.
        for (engine::CCNode* renderer : sorted) addTwin(renderer, widget->getPosition(), plain.get());
    }
    auto drawWidgets = [&] {
        layout->visit();
        engine::gl::api().glFinish();
    };
    auto drawPlain = [&] {
        plain->visit();
        engine::gl::api().glFinish();
    };
    // One untimed frame each: the first draw of a texture or program pays for its upload.
    drawWidgets();
    drawPlain();
    runAgainstBaseline(state, drawWidgets, drawPlain);
    state.counters["widgets"] = static_cast<double>(widgets.size());
    // The number of twins, which is the number of visible renderers found. It is worth a look
    // after a change to a widget: a new visible renderer raises it, and with it the baseline's
    // work.
    state.counters["nodes"] = static_cast<double>(plain->getChildrenCount());
    running->onExit();
    running->removeAllChildrenWithCleanup(true);
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_WidgetDraw)->Name("BM_WidgetDraw/mixed")->UseManualTime()->Unit(benchmark::kMicrosecond);

// 30 of each plain kind: its options in a file, and the same setters in code.
std::vector<widgetwriters::ExportValue> mixedOptions(int i) {
    using widgetwriters::ExportValue;
    using widgetwriters::resource;
    // Puts the keys shared by all kinds in front of the kind's own. The members are taken by value
    // so they can be moved on. For i = 25 the position is (60, 20), the same as in buildMixed.
    auto common = [i](widgetwriters::Members more) {
        widgetwriters::Members o = {{"name", ExportValue::string("w")},
                                    {"tag", ExportValue::number(i)},
                                    {"x", ExportValue::number(10 + i % 20 * 10)},
                                    {"y", ExportValue::number(10 + i / 20 * 10)},
                                    {"touchAble", ExportValue::boolean(true)}};
        for (auto& m : more) o.push_back(std::move(m));
        return ExportValue::object(std::move(o));
    };
    // The order of the seven entries is a contract: entry k belongs to kKinds[k] and to case k in
    // buildMixed. Moving one without the others would pair a class with another kind's options.
    return {
        common({{"normalData", resource(1, "bench_button.png")}, {"pressedData", resource(1, "bench_button.png")},
                {"text", ExportValue::string("Ok")}, {"fontSize", ExportValue::number(12)},
                {"fontName", ExportValue::string("Helvetica")}}),
        common({{"backGroundBoxData", resource(1, "bench_box.png")}, {"frontCrossData", resource(1, "bench_cross.png")}}),
        common({{"barFileNameData", resource(1, "bench_track.png")}, {"ballNormalData", resource(1, "bench_thumb.png")},
                {"percent", ExportValue::number(40)}, {"progressBarData", resource(1, "bench_progress.png")}}),
        common({{"textureData", resource(1, "bench_bar.png")}, {"percent", ExportValue::number(60)}}),
        common({{"text", ExportValue::string("12")}}),
        common({{"text", ExportValue::string("Ab")}, {"fontSize", ExportValue::number(12)},
                {"fontName", ExportValue::string("Helvetica")}}),
        common({{"stringValue", ExportValue::string("0123")}, {"itemWidth", ExportValue::number(4)},
                {"itemHeight", ExportValue::number(4)}, {"startCharMap", ExportValue::string("0")}}),
    };
}

// Indexed by the same kind number as the result of mixedOptions and the switch in buildMixed. The
// loops over the kinds use a fixed 7, so a new kind also means changing those.
const char* const kKinds[] = {"Button", "CheckBox", "Slider", "LoadingBar", "LabelBMFont", "Label", "LabelAtlas"};

// Calls the setters in the order of the keys in mixedOptions, so state set by one call and used by
// the next is met in the same order on both sides. The result is autoreleased, and the caller
// attaches it to a parent.
Widget* buildMixed(int kind, int i) {
    const auto frame = kTextureResSpriteFrame;
    Widget* widget = nullptr;
    switch (kind) {
        case 0: {
            Button* b = Button::create();
            b->loadTextureNormal("bench_button.png", frame);
            b->loadTexturePressed("bench_button.png", frame);
            b->setTitleText("Ok");
            b->setTitleFontSize(12);
            b->setTitleFontName("Helvetica");
            widget = b;
            break;
        }
        case 1: {
            CheckBox* c = CheckBox::create();
            c->loadTextureBackGround("bench_box.png", frame);
            c->loadTextureFrontCross("bench_cross.png", frame);
            widget = c;
            break;
        }
        case 2: {
            Slider* s = Slider::create();
            s->loadBarTexture("bench_track.png", frame);
            s->loadBallTextureNormal("bench_thumb.png", frame);
            // Set before the progress bar's texture is loaded, because the options also list the
            // percent before that texture.
            s->setPercent(40);
            s->loadProgressBarTexture("bench_progress.png", frame);
            widget = s;
            break;
        }
        case 3: {
            LoadingBar* l = LoadingBar::create();
            l->loadTexture("bench_bar.png", frame);
            l->setPercent(60);
            widget = l;
            break;
        }
        case 4: {
            LabelBMFont* f = LabelBMFont::create();
            f->setText("12");
            widget = f;
            break;
        }
        case 5: {
            Label* t = Label::create();
            t->setText("Ab");
            t->setFontSize(12);
            t->setFontName("Helvetica");
            widget = t;
            break;
        }
        // Takes kind 6, the LabelAtlas, and any other number too, so widget is never null after
        // the switch.
        default: {
            LabelAtlas* a = LabelAtlas::create();
            a->setProperty("0123", "/bench/", 4, 4, "0");
            widget = a;
            break;
        }
    }
    widget->setName("w");
    widget->setTag(i);
    // Integer division and remainder give 20 places to a row, so with 30 of each kind the second
    // row is half full. The seven kinds with the same i share one position, which does not matter
    // here, as nothing is drawn.
    widget->setPosition(CCPoint(10.0f + static_cast<float>(i % 20 * 10), 10.0f + static_cast<float>(i / 20 * 10)));
    widget->setTouchEnabled(true);
    return widget;
}

void BM_ReadMixedFile(benchmark::State& state, bool binary) {
    if (!benchgl::haveContext(state)) return;
    engine::CCPoolManager::sharedPoolManager()->push();
    addSheetFrames();
    constexpr int kEach = 30;
    std::vector<widgetwriters::ExportValue> children;
    for (int i = 0; i < kEach; ++i) {
        std::vector<widgetwriters::ExportValue> options = mixedOptions(i);
        // Children go in by i first and then by kind, the order in which buildInCode adds them, so
        // both trees end up alike.
        for (int kind = 0; kind < 7; ++kind) children.push_back(widgetwriters::widget(kKinds[kind], options[kind]));
    }
    using widgetwriters::ExportValue;
    // The root gets only its width and height, which is all the code side sets on its layout.
    const ExportValue root = widgetwriters::widget(
        "Layout", ExportValue::object({{"width", ExportValue::number(480)}, {"height", ExportValue::number(320)}}),
        std::move(children));
    const ExportValue file = widgetwriters::widgetFile("1.2.0.0", 480, 320, {}, root);
    const std::string bytes = binary ? widgetwriters::toWidgetCsb(file, false) : widgetwriters::toWidgetJson(file);
    engine::extension::GUIReader* reader = engine::extension::GUIReader::getInstance();
    auto readFile = [&] {
        engine::CCPoolManager::sharedPoolManager()->push();
        Widget* tree = binary ? reader->widgetFromBinaryData(bytes.data(), bytes.size(), "bench.csb", "/bench/")
                              : reader->widgetFromJsonData(bytes.data(), bytes.size(), "bench.json", "/bench/");
        benchmark::DoNotOptimize(tree);
        engine::CCPoolManager::sharedPoolManager()->pop();
    };
    auto buildInCode = [&] {
        engine::CCPoolManager::sharedPoolManager()->push();
        Layout* tree = Layout::create();
        tree->setSize(CCSize(480, 320));
        for (int i = 0; i < kEach; ++i) {
            for (int kind = 0; kind < 7; ++kind) tree->addChild(buildMixed(kind, i));
        }
        benchmark::DoNotOptimize(tree);
        engine::CCPoolManager::sharedPoolManager()->pop();
    };
    runAgainstBaseline(state, readFile, buildInCode);
    // 210, the children only. The root layout is left out here, while the cases that use
    // countSpecs include theirs.
    state.counters["widgets"] = kEach * 7;
    engine::CCPoolManager::sharedPoolManager()->pop();
}
// The name given here replaces the one made from the function and the capture, so a filter on
// BM_ReadWidgetFile picks up these cases as well.
BENCHMARK_CAPTURE(BM_ReadMixedFile, json, false)
    ->Name("BM_ReadWidgetFile/mixed-json")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadMixedFile, csb, true)
    ->Name("BM_ReadWidgetFile/mixed-csb")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
