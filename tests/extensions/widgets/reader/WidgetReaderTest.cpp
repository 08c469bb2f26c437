// The common keys of both file forms, the staging frame of the binary readers, resource
// names, the container and image view readers, and one tree read from every form.
#include <memory>

#include "engine/base/CCArray.h"
#include "engine/platform/GLRecorder.h"
#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/ListView.h"
#include "extensions/widgets/PageView.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/reader/ImageViewReader.h"
#include "extensions/widgets/reader/LayoutReader.h"
#include "extensions/widgets/reader/TimelineActionData.h"
#include "extensions/widgets/reader/WidgetReader.h"
#include "tests/extensions/widgets/WidgetFixture.h"
#include "tests/extensions/widgets/reader/ReaderFixture.h"
#include "tests/support/BundleFixture.h"

namespace readertest {
namespace {

using engine::CCPoint;
using engine::CCSize;
using engine::ccc3;
using engine::extension::DictionaryHelper;
using engine::extension::ExportLoader;
using engine::extension::ExportNode;
using engine::extension::WidgetReader;
using engine::ui::Widget;
using widgetstest::near;
using widgetwriters::widget;

// A JSON document of an options tree.
struct JsonOptions {
    // A failed parse is recorded with the text that caused it, but the constructor still finishes,
    // so the test goes on with whatever the document then holds.
    explicit JsonOptions(const ExportValue& value) {
        text = widgetwriters::toWidgetJson(value);
        EXPECT_TRUE(DictionaryHelper::parse(document, text.data(), text.size())) << text;
    }
    // Members are destroyed in reverse order, so the text outlives the document parsed from it.
    std::string text;
    rapidjson::Document document;
};

// The binary form of an options tree, loaded; root() is the options node.
struct BinaryOptions {
    // The bytes are made in the initialiser list and loaded in the body, which relies on bytes and
    // loader both being constructed by then. A failed load is recorded and does not stop the test.
    explicit BinaryOptions(const ExportValue& value) : bytes(widgetwriters::toWidgetCsb(value, false)) {
        EXPECT_TRUE(loader.ReadBinaryBuffer(bytes.data(), bytes.size()));
    }
    // The node comes from the loader, so a test passes both from one BinaryOptions and keeps that
    // object alive until the reader returns.
    const ExportNode* root() const { return loader.GetRootExportNode(); }
    // Declared before the loader so that the buffer it read from is still there when the loader is
    // destroyed.
    std::string bytes;
    ExportLoader loader;
};

// Returns -1 when the user object is null or of another class, which keeps "no record" distinct
// from a record whose tag is 0. The dynamic_cast covers both cases, since casting a null pointer
// gives null.
int actionTagRecord(Widget* widget) {
    auto* data = dynamic_cast<studio::timeline::TimelineActionData*>(widget->getUserObject());
    return data != nullptr ? data->getActionTag() : -1;
}

class CommonKeysTest : public ReaderTest {};

// Separates the keys whose absence writes a default from those whose absence leaves the widget
// alone. Size, position, scale, tag and touch are written; visibility, the ignore-size flag and
// the colour are not.
TEST_F(CommonKeysTest, JsonEmptyOptions) {
    WidgetReader* reader = WidgetReader::getInstance();
    // The default anchor depends on the widget's class, 0.5 for a plain widget and 0 for a layout,
    // so the same empty options are read into one of each.
    struct Row {
        Widget* widget;
        float anchor;
    } rows[] = {{Widget::create(), 0.5f}, {engine::ui::Layout::create(), 0.0f}};
    for (const Row& row : rows) {
        Widget* w = row.widget;
        // These four values differ from what an absent key would write, or from the widget's usual
        // state, so a check below can tell "left alone" from "reset". Touch is the one that must
        // change: it goes in as true and comes out false.
        w->setColor(ccc3(1, 2, 3));
        w->setVisible(false);
        w->ignoreContentAdaptWithSize(false);
        w->setTouchEnabled(true);
        JsonOptions empty(options());
        reader->setPropsFromJsonDictionary(w, empty.document);
        reader->setColorPropsFromJsonDictionary(w, empty.document);
        EXPECT_EQ(w->getSizeType(), engine::ui::kSizeAbsolute);
        EXPECT_EQ(w->getPositionType(), engine::ui::kPositionAbsolute);
        EXPECT_TRUE(near(w->getSizePercent(), CCPoint(0, 0)));
        EXPECT_TRUE(near(w->getSize(), CCSize(0, 0)));
        EXPECT_EQ(w->getTag(), 0);
        EXPECT_STREQ(w->getName(), "default");
        EXPECT_TRUE(near(w->getPosition(), CCPoint(0, 0)));
        EXPECT_EQ(w->getScaleX(), 1);
        EXPECT_EQ(w->getScaleY(), 1);
        EXPECT_EQ(w->getRotation(), 0);
        EXPECT_EQ(w->getZOrder(), 0);
        EXPECT_FALSE(w->isVisible());                      // unchanged
        EXPECT_FALSE(w->isIgnoreContentAdaptWithSize());   // unchanged
        EXPECT_FALSE(w->isTouchEnabled());
        // The JSON form attaches a record even without the key: 0 here is a record's tag, whereas
        // a missing record would give -1.
        EXPECT_EQ(actionTagRecord(w), 0);
        EXPECT_EQ(w->getOpacity(), 255);
        EXPECT_TRUE(sameColour(w->getColor(), ccc3(1, 2, 3)));  // unchanged
        EXPECT_TRUE(near(w->getAnchorPoint(), CCPoint(row.anchor, row.anchor)));
        EXPECT_FALSE(w->isFlipX());
        EXPECT_FALSE(w->isFlipY());
    }
}

// Gives the keys values that differ from their defaults, and mostly from each other, so that a key
// that is skipped or stored in the wrong property shows up.
TEST_F(CommonKeysTest, JsonEveryKey) {
    Widget* w = Widget::create();
    JsonOptions json(options({{"ignoreSize", flag(false)}, {"sizeType", num(1)}, {"positionType", num(1)},
                              {"sizePercentX", num(0.25)}, {"sizePercentY", num(0.5)}, {"positionPercentX", num(0.1)},
                              {"positionPercentY", num(0.2)}, {"width", num(40)}, {"height", num(30)}, {"tag", num(7)},
                              {"actiontag", num(8)}, {"actionTag", num(9)}, {"touchAble", flag(true)}, {"name", str("w")},
                              {"x", num(11)}, {"y", num(12)}, {"scaleX", num(2)}, {"scaleY", num(3)}, {"rotation", num(45)},
                              {"visible", flag(false)}, {"ZOrder", num(4)}, {"opacity", num(300)}, {"colorR", num(10)},
                              {"colorG", num(20)}, {"colorB", num(30)}, {"anchorPointX", num(0.25)}, {"flipX", flag(true)},
                              {"flipY", flag(true)}}));
    WidgetReader::getInstance()->setPropsFromJsonDictionary(w, json.document);
    WidgetReader::getInstance()->setColorPropsFromJsonDictionary(w, json.document);
    EXPECT_FALSE(w->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(w->getSizeType(), engine::ui::kSizePercent);
    EXPECT_EQ(w->getPositionType(), engine::ui::kPositionPercent);
    EXPECT_TRUE(near(w->getSizePercent(), CCPoint(0.25f, 0.5f)));
    // The size type is percent, yet the plain width and height are still what this parentless
    // widget reports.
    EXPECT_TRUE(near(w->getSize(), CCSize(40, 30)));
    EXPECT_EQ(w->getTag(), 7);
    // Two keys that differ only in case go to different places: "actiontag" (8) to the widget's
    // own action tag, "actionTag" (9) to the record kept as its user object.
    EXPECT_EQ(w->getActionTag(), 8);
    EXPECT_EQ(actionTagRecord(w), 9);
    EXPECT_TRUE(w->isTouchEnabled());
    EXPECT_STREQ(w->getName(), "w");
    EXPECT_TRUE(near(w->getPosition(), CCPoint(11, 12)));
    EXPECT_EQ(w->getScaleX(), 2);
    EXPECT_EQ(w->getScaleY(), 3);
    EXPECT_EQ(w->getRotation(), 45);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->getZOrder(), 4);
    EXPECT_EQ(w->getOpacity(), 44);  // the low eight bits of 300
    EXPECT_TRUE(sameColour(w->getColor(), ccc3(10, 20, 30)));
    // Only the x anchor key is present: y takes a plain widget's 0.5.
    EXPECT_TRUE(near(w->getAnchorPoint(), CCPoint(0.25f, 0.5f)));
    EXPECT_TRUE(w->isFlipX());
    EXPECT_TRUE(w->isFlipY());
}

// The colour is all or nothing in JSON: with red and green but no blue, neither is applied and 1,
// 2, 3 stays. The staged binary read in StagingFrame differs, as a single channel there does take
// effect.
TEST_F(CommonKeysTest, JsonColourOnlyWithAllThreeKeys) {
    Widget* w = Widget::create();
    w->setColor(ccc3(1, 2, 3));
    JsonOptions json(options({{"colorR", num(10)}, {"colorG", num(20)}}));
    WidgetReader::getInstance()->setColorPropsFromJsonDictionary(w, json.document);
    EXPECT_TRUE(sameColour(w->getColor(), ccc3(1, 2, 3)));
}

// Reads the same three parameters from JSON and from the binary form, so the two readers are held
// to one result.
TEST_F(CommonKeysTest, LayoutParameters) {
    struct Row {
        const char* name;
        ExportValue parameter;
        int expectKind;  // 0 none, 1 linear, 2 relative
    };
    // The type is left at the spec's default, which must come out as a linear parameter.
    widgetwriters::LayoutParameterSpec linear;
    linear.gravity = 3;
    linear.marginLeft = 1;
    linear.marginDown = 4;
    widgetwriters::LayoutParameterSpec relative;
    relative.type = 2;
    relative.align = 5;
    relative.relativeName = "me";
    relative.relativeToName = "other";
    relative.marginLeft = 4;
    // A type that is neither linear nor relative must leave the widget without a parameter of
    // either kind.
    widgetwriters::LayoutParameterSpec none;
    none.type = 3;
    const Row rows[] = {{"linear", widgetwriters::layoutParameter(linear), 1},
                        {"relative", widgetwriters::layoutParameter(relative), 2},
                        {"type 3", widgetwriters::layoutParameter(none), 0}};
    for (Form form : {Form::Json, Form::Stored}) {
        for (const Row& row : rows) {
            // A fresh widget for each row, since a parameter left from the row before would be
            // found by the lookups below.
            Widget* w = Widget::create();
            const ExportValue opts = options({{"layoutParameter", row.parameter}});
            if (form == Form::Json) {
                JsonOptions json(opts);
                WidgetReader::getInstance()->setPropsFromJsonDictionary(w, json.document);
            } else {
                BinaryOptions binary(opts);
                WidgetReader::getInstance()->setPropsFromBinary(w, &binary.loader, binary.root());
            }
            // Both kinds are looked up whatever the row expects, so a parameter filed under the
            // wrong kind fails as well as a missing one.
            auto* lin = dynamic_cast<engine::ui::LinearLayoutParameter*>(w->getLayoutParameter(engine::ui::kLayoutParameterLinear));
            auto* rel = dynamic_cast<engine::ui::RelativeLayoutParameter*>(
                w->getLayoutParameter(engine::ui::kLayoutParameterRelative));
            const std::string what = std::string(row.name) + " " + formName(form);
            EXPECT_EQ(lin != nullptr, row.expectKind == 1) << what;
            EXPECT_EQ(rel != nullptr, row.expectKind == 2) << what;
            if (lin != nullptr) {
                EXPECT_EQ(lin->getGravity(), 3) << what;
                // The margin's arguments run left, top, right, bottom: marginLeft 1 and marginDown
                // 4 give (1, 0, 0, 4).
                EXPECT_TRUE(lin->getMargin().equals(engine::ui::Margin(1, 0, 0, 4))) << what;
            }
            if (rel != nullptr) {
                EXPECT_EQ(rel->getAlign(), 5) << what;
                EXPECT_STREQ(rel->getRelativeName(), "me") << what;
                EXPECT_STREQ(rel->getRelativeToWidgetName(), "other") << what;
                EXPECT_TRUE(rel->getMargin().equals(engine::ui::Margin(4, 0, 0, 0))) << what;
            }
        }
    }
}

// Binary values arrive as text and are applied key by key. Setting x must keep the y already read:
// "y" 5 followed by "x" 3 ends at (3, 5), and height keeps width in the same way. Unlike JSON, no
// user object is attached. Text that is no finite number, such as "abc", "nan" or the overflowing
// "1e999", reads as 0.
TEST_F(CommonKeysTest, BinaryDirectKeys) {
    struct Row {
        const char* name;
        ExportValue opts;
        std::function<bool(Widget*)> check;
    } rows[] = {
        {"visible true is false", options({{"visible", str("true")}}), [](Widget* w) { return !w->isVisible(); }},
        {"visible 1", options({{"visible", flag(true)}}), [](Widget* w) { return w->isVisible(); }},
        {"touch 1", options({{"touchAble", flag(true)}}), [](Widget* w) { return w->isTouchEnabled(); }},
        {"empty name", options({{"name", str("")}}), [](Widget* w) { return std::string(w->getName()) == "default"; }},
        {"x keeps y", options({{"y", num(5)}, {"x", num(3)}}), [](Widget* w) { return near(w->getPosition(), CCPoint(3, 5)); }},
        {"height keeps width", options({{"ignoreSize", flag(false)}, {"width", num(8)}, {"height", num(9)}}),
         [](Widget* w) { return near(w->getSize(), CCSize(8, 9)); }},
        {"no action tag record", options({{"actiontag", num(4)}}),
         [](Widget* w) { return w->getActionTag() == 4 && w->getUserObject() == nullptr; }},
        {"not a number", options({{"tag", str("abc")}, {"rotation", str("nan")}, {"scaleX", str("1e999")}}),
         [](Widget* w) { return w->getTag() == 0 && w->getRotation() == 0 && w->getScaleX() == 0; }},
    };
    for (const Row& row : rows) {
        Widget* w = Widget::create();
        // Visible beforehand, so the row with the text "true" passes only if the reader really
        // turns visibility off.
        w->setVisible(true);
        BinaryOptions binary(row.opts);
        WidgetReader::getInstance()->setPropsFromBinary(w, &binary.loader, binary.root());
        EXPECT_TRUE(row.check(w)) << row.name;
    }
}

TEST_F(CommonKeysTest, Conversions) {
    // An integer too large for int stops at the limit, unlike a float out of range, which becomes
    // 0 (see "1e300" below).
    EXPECT_EQ(WidgetReader::valueToInt("99999999999"), INT_MAX);
    // Leading blanks are skipped and reading stops at the first character that is not a digit.
    EXPECT_EQ(WidgetReader::valueToInt(" 12abc"), 12);
    EXPECT_EQ(WidgetReader::valueToFloat("12.5"), 12.5f);
    EXPECT_EQ(WidgetReader::valueToFloat("inf"), 0.0f);
    // 1e300 fits a double but not a float, whose largest value is about 3.4e38; it must give 0 and
    // not infinity.
    EXPECT_EQ(WidgetReader::valueToFloat("1e300"), 0.0f);
    EXPECT_FALSE(WidgetReader::valueToBool("true"));
    EXPECT_TRUE(WidgetReader::valueToBool("1"));
    // Only the text "1" among these counts as true; another non-zero number does not.
    EXPECT_FALSE(WidgetReader::valueToBool("2"));
    EXPECT_EQ(WidgetReader::floatToInt(2.9f), 2);
    // Truncation is towards zero, so -2.9 gives -2 where rounding down would give -3.
    EXPECT_EQ(WidgetReader::floatToInt(-2.9f), -2);
    // Converting a float outside int's range, or NaN, is undefined in C++, so these cases need a
    // defined result: the nearest limit, and 0 for NaN.
    EXPECT_EQ(WidgetReader::floatToInt(1e20f), INT_MAX);
    EXPECT_EQ(WidgetReader::floatToInt(-1e20f), INT_MIN);
    EXPECT_EQ(WidgetReader::floatToInt(NAN), 0);
}

// The staging frame: values land in a fixed order whatever the file's order; a colour
// channel alone keeps the others white; size, percents and adapt screen leak from one
// widget to the next of the same reader.
TEST_F(CommonKeysTest, StagingFrame) {
    engine::ui::Layout* first = engine::ui::Layout::create();
    // Y comes before x and height before width, to show that file order does not matter. Only the
    // y anchor is given, so x keeps a layout's 0.
    BinaryOptions a(options({{"y", num(7)}, {"x", num(6)}, {"anchorPointY", num(0.75)}, {"opacity", num(128)},
                             {"colorR", num(10)}, {"height", num(20)}, {"width", num(30)}}));
    engine::extension::LayoutReader::getInstance()->setPropsFromBinary(first, &a.loader, a.root());
    EXPECT_TRUE(near(first->getPosition(), CCPoint(6, 7)));
    EXPECT_TRUE(near(first->getAnchorPoint(), CCPoint(0, 0.75f)));
    EXPECT_EQ(first->getOpacity(), 128);
    EXPECT_TRUE(sameColour(first->getColor(), ccc3(10, 255, 255)));
    EXPECT_TRUE(near(first->getSize(), CCSize(30, 20)));

    engine::ui::Layout* second = engine::ui::Layout::create();
    // Names no size, position or colour, so whatever the widget shows for them comes from the
    // reader's staged values.
    BinaryOptions b(options({{"name", str("second")}}));
    engine::extension::LayoutReader::getInstance()->setPropsFromBinary(second, &b.loader, b.root());
    EXPECT_TRUE(near(second->getSize(), CCSize(30, 20)));  // the first widget's staged size
    // Position and colour start afresh for each widget, so the first one's (6, 7) and red 10 do
    // not carry over.
    EXPECT_TRUE(near(second->getPosition(), CCPoint(0, 0)));
    EXPECT_TRUE(sameColour(second->getColor(), ccc3(255, 255, 255)));

    engine::ui::Layout* adapted = engine::ui::Layout::create();
    // The adaptScreen key sits between width and height, yet the result is the full 480 x 320: the
    // flag wins over the 10 x 10 wherever it stands in the file.
    BinaryOptions c(options({{"width", num(10)}, {"adaptScreen", flag(true)}, {"height", num(10)}}));
    engine::extension::LayoutReader::getInstance()->setPropsFromBinary(adapted, &c.loader, c.root());
    EXPECT_TRUE(near(adapted->getSize(), CCSize(480, 320)));
    // The reader is a shared instance, so the staged flag and size would reach the next layout
    // read through it. Reading explicit false and zeros puts them back.
    BinaryOptions off(options({{"adaptScreen", flag(false)}, {"width", num(0)}, {"height", num(0)}}));
    engine::extension::LayoutReader::getInstance()->setPropsFromBinary(adapted, &off.loader, off.root());
}

// Resource nodes are read by position; a missing child reads as "" (a node with fewer than
// three children, or none, reads nothing past its own children).
TEST_F(CommonKeysTest, BinaryResourcePaths) {
    // Fatal on failure, because the paths expected below start with the folder that this read sets
    // up.
    ASSERT_NE(readOne("Layout", options(), Form::Json), nullptr);  // the folder: /bundle/ui/
    // Builds a resource node with exactly the given children, for the rows where some or all are
    // missing.
    auto byKeys = [](widgetwriters::Members members) { return options({{"fileNameData", ExportValue::object(std::move(members))}}); };
    struct Row {
        const char* name;
        ExportValue opts;
        int type;
        std::string path;
        bool refused;
    } rows[] = {
        {"two characters", options({{"fileNameData", widgetwriters::resource(0, "ab")}}), 0, "", false},
        {"type 0", options({{"fileNameData", widgetwriters::resource(0, "abc")}}), 0, "/bundle/ui/abc", false},
        {"type 1", options({{"fileNameData", widgetwriters::resource(1, "abc")}}), 1, "abc", false},
        {"type 2", options({{"fileNameData", widgetwriters::resource(2, "abc")}}), 2, "", false},
        {"parent segment", options({{"fileNameData", widgetwriters::resource(0, "../x.png")}}), 0, "", true},
        {"absolute", options({{"fileNameData", widgetwriters::resource(0, "/etc/x.png")}}), 0, "", true},
        {"frame names unchecked", options({{"fileNameData", widgetwriters::resource(1, "../x.png")}}), 1, "../x.png", false},
        {"no children", byKeys({}), 0, "", false},
        {"path only", byKeys({{"path", str("one.png")}}), 0, "/bundle/ui/one.png", false},
        {"path and plist", byKeys({{"path", str("two.png")}, {"plistFile", str("")}}), 0, "/bundle/ui/two.png", false},
        {"a scalar", options({{"fileNameData", str("three.png")}}), 0, "", false},
    };
    // For type 0 a name of two characters counts as no file, while "abc" is joined to the folder.
    // Type 1 is a frame name, returned as it stands with neither folder nor check, so "../x.png"
    // passes through. Type 2 gives an empty path. A scalar node has a value but no children, so it
    // reads as type 0 with no path.
    for (const Row& row : rows) {
        // Made anew for each row, so the message count below belongs to that row alone.
        enginetest::LogCapture log;
        BinaryOptions binary(row.opts);
        // The resource is the only option in each row, so the first child of the root is the node
        // to read.
        const ExportNode* resource = binary.root()->GetChildArray(&binary.loader);
        const int type = WidgetReader::getResourceType(&binary.loader, resource);
        EXPECT_EQ(type, row.type) << row.name;
        EXPECT_EQ(WidgetReader::getInstance()->getResourcePath(&binary.loader, resource, type), row.path) << row.name;
        // An empty path alone does not say why it is empty: a refused name must log once, while a
        // short name or an unknown type must stay silent.
        EXPECT_EQ(log.count("Widget file ui/test.json: the file name under \"fileNameData\" is not a safe relative name"),
                  row.refused ? 1u : 0u)
            << row.name;
    }
}

// The JSON counterpart of BinaryResourcePaths. Here the resource is found by its key, and a
// missing key gives an empty path.
TEST_F(CommonKeysTest, JsonResourcePaths) {
    ASSERT_NE(readOne("Layout", options(), Form::Json), nullptr);
    struct Row {
        const char* name;
        ExportValue opts;
        std::string path;
        bool refused;
    } rows[] = {
        {"type 0", options({{"fileNameData", widgetwriters::resource(0, "a.png")}}), "/bundle/ui/a.png", false},
        {"type 0 empty", options({{"fileNameData", widgetwriters::resource(0, "")}}), "", false},
        {"type 1", options({{"fileNameData", widgetwriters::resource(1, "frame")}}), "frame", false},
        {"type 2", options({{"fileNameData", widgetwriters::resource(2, "a.png")}}), "", false},
        {"parent segment", options({{"fileNameData", widgetwriters::resource(0, "../x.png")}}), "", true},
        {"absolute", options({{"fileNameData", widgetwriters::resource(0, "/etc/x.png")}}), "", true},
        {"missing", options(), "", false},
    };
    // An empty type 0 name must give an empty path and not the bare folder "/bundle/ui/". Parent
    // segments and absolute names are refused with one message, as in the binary form.
    for (const Row& row : rows) {
        enginetest::LogCapture log;
        JsonOptions json(row.opts);
        int type = -1;
        EXPECT_EQ(WidgetReader::getResourcePathFromJson(json.document, "fileNameData", &type), row.path) << row.name;
        EXPECT_EQ(log.count("is not a safe relative name"), row.refused ? 1u : 0u) << row.name;
    }
}

}  // namespace
}  // namespace readertest
