// The layout, scroll, list, page and image view readers in both forms, and one tree read from
// JSON, stored and compressed binary compared widget by widget.
#include <filesystem>

#include "engine/base/CCArray.h"
#include "engine/platform/GLRecorder.h"
#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/ListView.h"
#include "extensions/widgets/PageView.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/reader/TimelineActionData.h"
#include "tests/extensions/widgets/WidgetFixture.h"
#include "tests/extensions/widgets/reader/ReaderFixture.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/widgets/WidgetTestSupport.h"

namespace readertest {
namespace {

using engine::CCPoint;
using engine::CCSize;
using engine::ccc3;
using engine::ui::Layout;
using engine::ui::Widget;
using widgetstest::near;
using widgetwriters::widget;

// The widget under `root` with a name (root itself included).
Widget* named(Widget* root, const char* name) {
    // The walk is depth-first with the parent tested before its children, so the first match from
    // the top wins. Names are compared by content, not by pointer. `root` must not be null, as it
    // is read at once.
    if (std::string(root->getName()) == name) return root;
    engine::CCArray* children = root->getChildren();
    // A widget's child array can be null, which ends the loop before `count()` is called.
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        // The array holds plain nodes. One that is not a widget is skipped together with whatever
        // hangs below it, so a widget under a bare node is not found.
        Widget* child = engine::ui::Widget::asWidget(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
        if (child == nullptr) continue;
        // A hit deeper down is passed straight up and stops the walk. Only when the whole subtree
        // has been tried does the caller get null.
        if (Widget* found = named(child, name)) return found;
    }
    return nullptr;
}

// Adds nothing to ReaderTest. It exists to group these tests under a suite name of their own.
class ContainerReaderTest : public ReaderTest {};

TEST_F(ContainerReaderTest, JsonBackgroundDefaultsByClass) {
    // The options hold nothing but a size, so each background value read back below is the JSON
    // default for that class. Values that differ by class sit in the rows, and those shared by all
    // four are written out in the loop.
    struct Row {
        const char* classname;
        // The solid colour and the gradient's end colour are separate fields because of PageView:
        // its solid colour is (150, 150, 100), but its end colour is (255, 150, 100), the same as
        // ScrollView's. In the other three rows the two are equal.
        engine::ccColor3B colour, end;
    } rows[] = {
        {"Layout", ccc3(150, 200, 255), ccc3(150, 200, 255)},
        {"ScrollView", ccc3(255, 150, 100), ccc3(255, 150, 100)},
        {"ListView", ccc3(150, 150, 255), ccc3(150, 150, 255)},
        {"PageView", ccc3(150, 150, 100), ccc3(255, 150, 100)},
    };
    for (const Row& row : rows) {
        auto* layout = Layout::asLayout(readOne(row.classname, options({{"width", num(100)}, {"height", num(100)}}), Form::Json));
        // A failed assert leaves the test, so the checks below have a layout to read. The class
        // name is streamed into each message because all four rows share the same lines.
        ASSERT_NE(layout, nullptr) << row.classname;
        // The solid type comes without a "colorType" key, so in JSON a layout that states no
        // background at all is still painted, with the class colour at opacity 100.
        EXPECT_EQ(layout->getBackGroundColorType(), engine::ui::kLayoutBackGroundColorSolid) << row.classname;
        EXPECT_TRUE(sameColour(layout->getBackGroundColor(), row.colour)) << row.classname;
        EXPECT_TRUE(sameColour(layout->getBackGroundStartColor(), ccc3(255, 255, 255))) << row.classname;
        EXPECT_TRUE(sameColour(layout->getBackGroundEndColor(), row.end)) << row.classname;
        EXPECT_EQ(layout->getBackGroundColorOpacity(), 100) << row.classname;
        // The default vector is (0, -0.5). A file that needs the same gradient direction in both
        // forms has to state "vectorX" and "vectorY", since binary falls back to (0, 0).
        EXPECT_TRUE(near(layout->getBackGroundColorVector(), CCPoint(0, -0.5f))) << row.classname;
        EXPECT_TRUE(near(layout->getAnchorPoint(), CCPoint(0, 0))) << row.classname;
    }
}

// The same size-only options as in the JSON test above, now in the stored form. Here an absent key
// means zero whatever the class, so one set of expected values serves all four and no row table is
// needed.
TEST_F(ContainerReaderTest, BinaryBackgroundDefaultsZero) {
    for (const char* classname : {"Layout", "ScrollView", "ListView", "PageView"}) {
        auto* layout = Layout::asLayout(readOne(classname, options({{"width", num(100)}, {"height", num(100)}}), Form::Stored));
        ASSERT_NE(layout, nullptr) << classname;
        // With no "colorType" the background type is none, so the black colour and zero opacity
        // checked next have nothing to paint. JSON gives solid for the same options.
        EXPECT_EQ(layout->getBackGroundColorType(), engine::ui::kLayoutBackGroundColorNone) << classname;
        EXPECT_TRUE(sameColour(layout->getBackGroundColor(), ccc3(0, 0, 0))) << classname;
        EXPECT_TRUE(sameColour(layout->getBackGroundEndColor(), ccc3(0, 0, 0))) << classname;
        EXPECT_EQ(layout->getBackGroundColorOpacity(), 0) << classname;
        EXPECT_TRUE(near(layout->getBackGroundColorVector(), CCPoint(0, 0))) << classname;
    }
}

TEST_F(ContainerReaderTest, LayoutKeysBothForms) {
    // With every key stated, the defaults that set the forms apart play no part, and one set of
    // expected values must hold for all three.
    for (Form form : {Form::Json, Form::Stored, Form::Compressed}) {
        // The nine colour channels are numbered 1 to 9 so that a swapped channel or a mixed-up
        // colour shows: "bgStartColorG" is 5 and must come back as the green of the start colour,
        // (4, 5, 6). "colorType" 2 selects the gradient, and "layoutType" 2 the horizontal linear
        // layout.
        auto* layout = Layout::asLayout(readOne(
            "Layout",
            options({{"width", num(100)}, {"height", num(80)}, {"clipAble", flag(true)}, {"colorType", num(2)},
                     {"bgColorR", num(1)}, {"bgColorG", num(2)}, {"bgColorB", num(3)}, {"bgStartColorR", num(4)},
                     {"bgStartColorG", num(5)}, {"bgStartColorB", num(6)}, {"bgEndColorR", num(7)}, {"bgEndColorG", num(8)},
                     {"bgEndColorB", num(9)}, {"vectorX", num(1)}, {"vectorY", num(0.5)}, {"bgColorOpacity", num(77)},
                     {"layoutType", num(2)}, {"capInsetsX", num(3)}}),
            form));
        ASSERT_NE(layout, nullptr);
        EXPECT_TRUE(layout->isClippingEnabled()) << formName(form);
        EXPECT_EQ(layout->getBackGroundColorType(), engine::ui::kLayoutBackGroundColorGradient) << formName(form);
        EXPECT_TRUE(sameColour(layout->getBackGroundColor(), ccc3(1, 2, 3))) << formName(form);
        EXPECT_TRUE(sameColour(layout->getBackGroundStartColor(), ccc3(4, 5, 6))) << formName(form);
        EXPECT_TRUE(sameColour(layout->getBackGroundEndColor(), ccc3(7, 8, 9))) << formName(form);
        EXPECT_TRUE(near(layout->getBackGroundColorVector(), CCPoint(1, 0.5f))) << formName(form);
        EXPECT_EQ(layout->getBackGroundColorOpacity(), 77) << formName(form);
        EXPECT_EQ(layout->getLayoutType(), engine::ui::kLayoutLinearHorizontal) << formName(form);
        EXPECT_TRUE(near(layout->getSize(), CCSize(100, 80))) << formName(form);
        // Insets only count for a nine-slice background.
        EXPECT_EQ(layout->getBackGroundImageCapInsets().origin.x, 0) << formName(form);
    }
    // "adaptScreen" overrides the size in the options: the layout is told 10 x 10 and comes out as
    // 480 x 320.
    auto* adapted = Layout::asLayout(
        readOne("Layout", options({{"adaptScreen", flag(true)}, {"width", num(10)}, {"height", num(10)}}), Form::Json));
    EXPECT_TRUE(near(adapted->getSize(), CCSize(480, 320)));
}

TEST_F(ContainerReaderTest, ScrollContent) {
    // JSON asks for 200 x 200; binary for nothing, so the content is as large as the view.
    struct Row {
        Form form;
        CCSize content;
    } rows[] = {{Form::Json, CCSize(300, 200)}, {Form::Stored, CCSize(300, 100)}};
    // The view is 300 x 100 and the content never ends up smaller than it. For JSON that is the
    // larger of 200 and 300 by the larger of 200 and 100, so 300 x 200. For binary the request is
    // nothing, and the view's own 300 x 100 remains.
    for (const Row& row : rows) {
        auto* view = dynamic_cast<engine::ui::ScrollView*>(
            readOne("ScrollView", options({{"width", num(300)}, {"height", num(100)}}), row.form));
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(near(view->getInnerContainerSize(), row.content)) << formName(row.form);
    }
    // A stated content size is kept when it is at least the view's: 100 x 400 in a 100 x 100 view.
    // "direction" 2 is horizontal even though the content is larger only in height, so the
    // direction is not worked out from the sizes.
    auto* sized = dynamic_cast<engine::ui::ScrollView*>(readOne(
        "ScrollView",
        options({{"width", num(100)}, {"height", num(100)}, {"innerWidth", num(100)}, {"innerHeight", num(400)},
                 {"direction", num(2)}, {"bounceEnable", flag(true)}}),
        Form::Stored));
    EXPECT_TRUE(near(sized->getInnerContainerSize(), CCSize(100, 400)));
    EXPECT_EQ(sized->getDirection(), engine::ui::kScrollViewDirectionHorizontal);
    EXPECT_TRUE(sized->isBounceEnabled());
    // Bounce is turned on by a flag, as just above. The same key holding the string "true" leaves
    // it off in the stored form, so the word itself does not count as a true value.
    auto* unbouncy = dynamic_cast<engine::ui::ScrollView*>(
        readOne("ScrollView", options({{"bounceEnable", str("true")}}), Form::Stored));
    EXPECT_FALSE(unbouncy->isBounceEnabled());
}

TEST_F(ContainerReaderTest, ListKeys) {
    // A list with no keys differs by form: JSON gives horizontal with top gravity, binary gives
    // vertical with centred horizontal gravity. The first two rows pin that down, and the other
    // two set keys on top of it.
    struct Row {
        const char* name;
        ExportValue opts;
        Form form;
        // An absent direction is horizontal in JSON, yet direction 3 gives vertical. The third row
        // holds that mapping for a number other than the 1 and 2 used elsewhere in these tests.
        engine::ui::ScrollViewDirection direction;
        // The last row casts 4 to the enum instead of naming a value, which checks that the number
        // in the file reaches the list unchanged.
        engine::ui::ListViewGravity gravity;
        float margin;
    } rows[] = {
        {"json defaults", options(), Form::Json, engine::ui::kScrollViewDirectionHorizontal, engine::ui::kListViewGravityTop, 0},
        {"binary defaults", options(), Form::Stored, engine::ui::kScrollViewDirectionVertical, engine::ui::kListViewGravityCenterHorizontal, 0},
        {"json direction 3", options({{"direction", num(3)}}), Form::Json, engine::ui::kScrollViewDirectionVertical,
         engine::ui::kListViewGravityTop, 0},
        {"binary gravity and margin", options({{"gravity", num(4)}, {"itemMargin", num(12.5)}}), Form::Stored,
         engine::ui::kScrollViewDirectionVertical, static_cast<engine::ui::ListViewGravity>(4), 12.5f},
    };
    for (const Row& row : rows) {
        auto* list = dynamic_cast<engine::ui::ListView*>(readOne("ListView", row.opts, row.form));
        ASSERT_NE(list, nullptr) << row.name;
        EXPECT_EQ(list->getDirection(), row.direction) << row.name;
        EXPECT_EQ(list->getGravity(), row.gravity) << row.name;
        // Exact comparison is fine for a float here because 0 and 12.5 have exact binary
        // representations.
        EXPECT_EQ(list->getItemsMargin(), row.margin) << row.name;
    }
}

// Images come from a bundle written at run time, under a recorder standing in for GL.
class ImageViewReaderTest : public ReaderBundleTest {
protected:
    void SetUp() override {
        // The base part runs first, then the folder is made, then the picture is written into it.
        // The PNG write needs the folder to exist.
        ReaderBundleTest::SetUp();
        const unsigned char red[4] = {255, 0, 0, 255};
        std::filesystem::create_directories(bundle.path() + "/ui");
        // The picture is 16 x 16, a size that no test below expects, so a widget sized from the
        // picture can be told from one sized by its options or defaults. If the write fails, the
        // assert ends SetUp and the test body is not run.
        ASSERT_TRUE(widgetstest::writeSolidPng(bundle.path() + "/ui/tile.png", 16, 16, red));
        // The recorder has to be in place before the first read, because reading an image view can
        // load its texture.
        recorder_ = std::make_unique<engine::gl::ScopedRecorder>(engine::gl::ScopedRecorder::Mode::Count);
    }
    void TearDown() override {
        // Torn down in the reverse order of SetUp, so the recorder is gone before the base class
        // cleans up. If SetUp stopped early, the pointer is still null and resetting it does
        // nothing.
        recorder_.reset();
        ReaderBundleTest::TearDown();
    }
    // The image view as the child of a sized layout (a root without a size would take the
    // design size).
    engine::ui::ImageView* read(const ExportValue& opts, Form form) {
        // The layout is given 100 x 100 so that it has a size of its own, and the options under
        // study go to its single child untouched.
        const ExportValue tree = widget("Layout", options({{"width", num(100)}, {"height", num(100)}}), {widget("ImageView", opts)});
        // The last argument is the folder that resource names are resolved against, so "tile.png"
        // becomes the full path the tests compare with. The name "ui/img.json" is passed for every
        // form and is the one that turns up in log messages.
        Widget* root = readFile(fileWith(tree), form, "ui/img.json", bundle.path() + "/ui/");
        // Null stands for a failed read, for a root without exactly one child and, through the
        // cast below, for a child that is not an image view. Callers assert on it before using the
        // result.
        if (root == nullptr || root->getChildrenCount() != 1) return nullptr;
        return dynamic_cast<engine::ui::ImageView*>(root->getChildren()->objectAtIndex(0));
    }
    // Held by pointer so that its lifetime can run from the end of SetUp to the start of TearDown,
    // covering each read in between.
    std::unique_ptr<engine::gl::ScopedRecorder> recorder_;
};

TEST_F(ImageViewReaderTest, NineSliceRows) {
    // JSON: 80 x 80 with insets (0, 0, 1, 1).
    auto* json = read(options({{"ignoreSize", flag(false)}, {"fileNameData", widgetwriters::resource(0, "tile.png")},
                               {"scale9Enable", flag(true)}}),
                      Form::Json);
    ASSERT_NE(json, nullptr);
    EXPECT_TRUE(json->isScale9Enabled());
    // Neither a size nor insets were given and the picture is 16 x 16, so 80 x 80 can only be the
    // JSON defaults for a nine-slice image.
    EXPECT_TRUE(near(json->getSize(), CCSize(80, 80)));
    EXPECT_TRUE(json->getCapInsets().equals(engine::CCRect(0, 0, 1, 1)));
    EXPECT_EQ(std::string(json->getTextureFile()), bundle.path() + "/ui/tile.png");
    // Binary: the staged size wins over the nine-slice size; insets 0.
    auto* binary = read(options({{"ignoreSize", flag(false)}, {"width", num(30)}, {"height", num(40)},
                                 {"fileNameData", widgetwriters::resource(0, "tile.png")}, {"scale9Enable", flag(true)},
                                 {"scale9Width", num(90)}}),
                        Form::Stored);
    ASSERT_NE(binary, nullptr);
    EXPECT_TRUE(binary->isScale9Enabled());
    // "scale9Width" 90 comes after "width" 30 in the options and still loses. Were the nine-slice
    // size applied last, the width here would be 90.
    EXPECT_TRUE(near(binary->getSize(), CCSize(30, 40)));
    EXPECT_TRUE(binary->getCapInsets().equals(engine::CCRect(0, 0, 0, 0)));
    // "scale9Enable" before or after "fileNameData": the image ends in the nine-slice renderer.
    auto* before = read(options({{"scale9Enable", flag(true)}, {"fileNameData", widgetwriters::resource(0, "tile.png")}}),
                        Form::Stored);
    // The two reads above list the file first and the flag second, while this one reverses them.
    // Binary options keep the order they are written in, so both orders have to work.
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(before->isScale9Enabled());
    EXPECT_EQ(std::string(before->getTextureFile()), bundle.path() + "/ui/tile.png");
    // JSON nine-slice sizes are ignored without nine-slice.
    auto* plain = read(options({{"ignoreSize", flag(false)}, {"width", num(20)}, {"height", num(10)}, {"scale9Width", num(90)}}),
                       Form::Json);
    EXPECT_FALSE(plain->isScale9Enabled());
    // "scale9Width" is 90, but with nine-slice off the plain "width" and "height" decide, which
    // gives 20 x 10.
    EXPECT_TRUE(near(plain->getSize(), CCSize(20, 10)));
}

TEST_F(ImageViewReaderTest, UnsafeNamesLoadNothing) {
    for (Form form : {Form::Json, Form::Stored}) {
        // One name climbs out of the folder and the other is absolute. Both are refused, in both
        // forms.
        for (const char* path : {"../x.png", "/etc/x.png"}) {
            // Created inside the inner loop, ahead of the read, so the count below covers this one
            // name in this one form.
            enginetest::LogCapture log;
            auto* image = read(options({{"fileNameData", widgetwriters::resource(0, path)}}), form);
            // A refused name costs only the picture. The image view itself is still created, and
            // the rest of the tree is still read.
            ASSERT_NE(image, nullptr);
            EXPECT_STREQ(image->getTextureFile(), "") << path << " " << formName(form);
            // The message names the file and the key at fault. The count must be exactly 1: the
            // name is reported, and not reported twice.
            EXPECT_EQ(log.count("Widget file ui/img.json: the file name under \"fileNameData\" is not a safe relative name"), 1u)
                << path << " " << formName(form);
        }
    }
}

TEST_F(ImageViewReaderTest, ResourceNodesWithFewChildren) {
    // Builds a "fileNameData" record from just the members given, so that a row can leave keys out
    // of it.
    auto byKeys = [](widgetwriters::Members members) { return options({{"fileNameData", ExportValue::object(std::move(members))}}); };
    struct Row {
        const char* name;
        ExportValue opts;
        // Says whether the tile must be loaded. "path" alone is enough, and an empty "plistFile"
        // beside it changes nothing. An empty record, or a plain string where a record belongs,
        // loads nothing but still yields an image view.
        bool loaded;
    } rows[] = {{"none", byKeys({}), false},
                {"path", byKeys({{"path", str("tile.png")}}), true},
                {"path and plist", byKeys({{"path", str("tile.png")}, {"plistFile", str("")}}), true},
                {"scalar", options({{"fileNameData", str("tile.png")}}), false}};
    for (const Row& row : rows) {
        auto* image = read(row.opts, Form::Stored);
        ASSERT_NE(image, nullptr) << row.name;
        EXPECT_EQ(std::string(image->getTextureFile()), row.loaded ? bundle.path() + "/ui/tile.png" : "") << row.name;
    }
}

// One tree read from each form.  What the forms are meant to differ in (the JSON timeline
// record, defaults of absent keys) is set or left out so that the rest must agree.
TEST_F(ContainerReaderTest, FormsAgree) {
    // The linear parameter goes to "cell", inside a layout of type 1, and leaves `type` at the
    // value the struct starts with. The relative one states type 2 and goes to "r", inside a
    // layout of type 3. Their margins differ in side and amount.
    widgetwriters::LayoutParameterSpec linear;
    linear.gravity = 2;
    linear.marginTop = 3;
    widgetwriters::LayoutParameterSpec relative;
    relative.type = 2;
    relative.align = 9;
    relative.relativeName = "r";
    relative.marginLeft = 2;
    // Returns the given members plus each background key they lack. What the caller states wins:
    // passing "clipAble" true drops the false in `base`, while "colorType" and the colours are
    // still filled in.
    auto background = [](widgetwriters::Members more) {
        widgetwriters::Members base = {{"colorType", num(1)},     {"bgColorR", num(10)},       {"bgColorG", num(20)},
                                          {"bgColorB", num(30)},     {"bgStartColorR", num(1)},   {"bgStartColorG", num(2)},
                                          {"bgStartColorB", num(3)}, {"bgEndColorR", num(4)},     {"bgEndColorG", num(5)},
                                          {"bgEndColorB", num(6)},   {"vectorX", num(0)},         {"vectorY", num(-1)},
                                          {"bgColorOpacity", num(90)}, {"clipAble", flag(false)}};
        widgetwriters::Members members = std::move(more);
        for (auto& m : base) {
            bool given = false;
            // Keys are matched by name, so none is written twice into a record. Which of two equal
            // keys counts could otherwise depend on the form being read.
            for (const auto& have : members) given = given || have.first == m.first;
            if (!given) members.push_back(std::move(m));
        }
        return members;
    };
    // Every layout states its background and clipping: their defaults differ by form.
    auto common = [&background](const char* name, double x, double y, double w, double h, widgetwriters::Members more = {}) {
        // The tags are derived from the position so that they vary between widgets: "column" at
        // (10, 20) gets tag 11 and action tag 22. Widgets placed at (0, 0) share 1 and 2, which
        // does no harm because widgets are looked up by name.
        widgetwriters::Members members = {{"name", str(name)},       {"ignoreSize", flag(false)}, {"x", num(x)},
                                          {"y", num(y)},             {"width", num(w)},          {"height", num(h)},
                                          {"tag", num(x + 1)},       {"actiontag", num(y + 2)},  {"anchorPointX", num(0.25)},
                                          {"anchorPointY", num(0.75)}, {"opacity", num(200)},    {"colorR", num(200)},
                                          {"colorG", num(100)},      {"colorB", num(50)},        {"scaleX", num(1.5)},
                                          {"rotation", num(10)},     {"ZOrder", num(2)},         {"visible", flag(true)},
                                          {"touchAble", flag(true)}};
        // These are appended without a check for duplicates, so `more` must not repeat a key from
        // the list above.
        for (auto& m : more) members.push_back(std::move(m));
        // Fills in the background for callers that passed none, such as "cell", which brings just
        // a layout parameter. For those that already went through `background`, each key is found
        // and nothing is added.
        for (auto& m : background({})) {
            bool given = false;
            for (const auto& have : members) given = given || have.first == m.first;
            if (!given) members.push_back(std::move(m));
        }
        return options(std::move(members));
    };
    // The tree has an absolute root with a linear and a relative layout, a scroll view, a list
    // with two items and a page view with two pages. The list states its inner size as 0 x 0
    // because a scroll view's default content size differs between JSON and binary.
    const ExportValue tree = widget(
        "Layout", common("root", 0, 0, 400, 300, background({{"layoutType", num(0)}})),
        {widget("Layout", common("column", 10, 20, 100, 200, background({{"layoutType", num(1)}, {"clipAble", flag(true)}})),
                {widget("Layout", common("cell", 1, 2, 30, 40, {{"layoutParameter", widgetwriters::layoutParameter(linear)}}))}),
         widget("Layout", common("relative", 120, 20, 100, 100, background({{"layoutType", num(3)}})),
                {widget("Layout", common("r", 3, 4, 20, 20, {{"layoutParameter", widgetwriters::layoutParameter(relative)}}))}),
         widget("ScrollView", common("scroll", 230, 20, 80, 100, background({{"innerWidth", num(80)}, {"innerHeight", num(250)},
                                                                            {"direction", num(1)}, {"bounceEnable", flag(true)}}))),
         widget("ListView", common("list", 320, 20, 70, 100, background({{"innerWidth", num(0)}, {"innerHeight", num(0)},
                                                                         {"direction", num(1)}, {"gravity", num(1)},
                                                                         {"itemMargin", num(4)}})),
                {widget("Layout", common("item0", 0, 0, 70, 20)), widget("Layout", common("item1", 0, 0, 70, 20))}),
         widget("PageView", common("pages", 10, 230, 100, 60, background({})),
                {widget("Layout", common("page0", 0, 0, 100, 60)), widget("Layout", common("page1", 0, 0, 100, 60))})});
    const ExportValue file = fileWith(tree);

    // The same exported value feeds all three reads, so a difference found below comes from the
    // form and its reader, not from the input.
    Widget* json = readFile(file, Form::Json, "ui/agree.json");
    Widget* stored = readFile(file, Form::Stored, "ui/agree.csb");
    Widget* compressed = readFile(file, Form::Compressed, "ui/agree.csb");
    ASSERT_NE(json, nullptr);
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(compressed, nullptr);
    // These are the names of all twelve widgets in the tree. A widget added there is compared only
    // if its name is added here too, and it needs a unique name, since `named` returns the first
    // match.
    for (const char* name : {"root", "column", "cell", "relative", "r", "scroll", "list", "item0", "item1", "pages", "page0", "page1"}) {
        Widget* a = named(json, name);
        ASSERT_NE(a, nullptr) << name;
        // The JSON tree is the reference. Stored and compressed are each held against it, so
        // agreement between those two follows from both matching JSON.
        for (Widget* other : {stored, compressed}) {
            Widget* b = named(other, name);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_EQ(a->getDescription(), b->getDescription()) << name;
            EXPECT_EQ(a->getTag(), b->getTag()) << name;
            EXPECT_EQ(a->getActionTag(), b->getActionTag()) << name;
            EXPECT_TRUE(near(a->getSize(), b->getSize())) << name << " " << a->getSize() << " vs " << b->getSize();
            EXPECT_TRUE(near(a->getPosition(), b->getPosition())) << name << " " << a->getPosition() << " vs " << b->getPosition();
            EXPECT_TRUE(near(a->getAnchorPoint(), b->getAnchorPoint())) << name;
            EXPECT_TRUE(sameColour(a->getColor(), b->getColor())) << name;
            EXPECT_EQ(a->getOpacity(), b->getOpacity()) << name;
            // Scale 1.5 and rotation 10 are exact as floats and are compared for equality. Sizes,
            // positions and anchors go through `near`.
            EXPECT_EQ(a->getScaleX(), b->getScaleX()) << name;
            EXPECT_EQ(a->getRotation(), b->getRotation()) << name;
            EXPECT_EQ(a->getZOrder(), b->getZOrder()) << name;
            EXPECT_EQ(a->isTouchEnabled(), b->isTouchEnabled()) << name;
            for (auto kind : {engine::ui::kLayoutParameterLinear, engine::ui::kLayoutParameterRelative}) {
                engine::ui::LayoutParameter* pa = a->getLayoutParameter(kind);
                engine::ui::LayoutParameter* pb = b->getLayoutParameter(kind);
                // Having no parameter of a kind is a valid result as long as both sides lack it.
                // The assert also guards `pb` below: once it has passed and `pa` is set, `pb` is
                // set too.
                ASSERT_EQ(pa != nullptr, pb != nullptr) << name;
                if (pa != nullptr) {
                    EXPECT_TRUE(pa->getMargin().equals(pb->getMargin())) << name;
                }
            }
            // These are separate ifs rather than an else chain, so a widget is checked at each
            // level it belongs to. The scroll view goes through the layout checks first and the
            // scroll view checks after.
            if (Layout* la = Layout::asLayout(a)) {
                Layout* lb = Layout::asLayout(b);
                EXPECT_EQ(la->getLayoutType(), lb->getLayoutType()) << name;
                EXPECT_EQ(la->isClippingEnabled(), lb->isClippingEnabled()) << name;
                EXPECT_EQ(la->getBackGroundColorType(), lb->getBackGroundColorType()) << name;
                EXPECT_TRUE(sameColour(la->getBackGroundColor(), lb->getBackGroundColor())) << name;
                EXPECT_EQ(la->getBackGroundColorOpacity(), lb->getBackGroundColorOpacity()) << name;
            }
            if (auto* sa = dynamic_cast<engine::ui::ScrollView*>(a)) {
                auto* sb = dynamic_cast<engine::ui::ScrollView*>(b);
                // For "scroll" the content is stated as 80 x 250 in an 80 x 100 view, so the
                // height has to come from the file rather than from the view.
                EXPECT_TRUE(near(sa->getInnerContainerSize(), sb->getInnerContainerSize())) << name;
                EXPECT_EQ(sa->getDirection(), sb->getDirection()) << name;
                EXPECT_EQ(sa->isBounceEnabled(), sb->isBounceEnabled()) << name;
            }
            if (auto* la = dynamic_cast<engine::ui::ListView*>(a)) {
                auto* lb = dynamic_cast<engine::ui::ListView*>(b);
                EXPECT_EQ(la->getGravity(), lb->getGravity()) << name;
                EXPECT_EQ(la->getItemsMargin(), lb->getItemsMargin()) << name;
                // The items are counted through the list's own array, so both forms must have
                // registered the children as list items and not merely attached them.
                EXPECT_EQ(la->getItems()->count(), lb->getItems()->count()) << name;
            }
            // Only JSON widgets carry a timeline record.
            EXPECT_NE(dynamic_cast<studio::timeline::TimelineActionData*>(a->getUserObject()), nullptr) << name;
            EXPECT_EQ(b->getUserObject(), nullptr) << name;
        }
    }
}

}  // namespace
}  // namespace readertest
