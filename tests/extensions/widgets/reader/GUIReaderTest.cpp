// The widget file reader: versions and the generation choice, file entries, design sizes,
// malformed files, and the tree walk of the 0.3 generation.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/support/Limits.h"
#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/ListView.h"
#include "extensions/widgets/PageView.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/reader/ObjectFactory.h"
#include "extensions/widgets/reader/WidgetPropertiesReader.h"
#include "extensions/widgets/reader/actions/ActionManager.h"
#include "extensions/widgets/reader/actions/ActionObject.h"
#include "tests/extensions/widgets/reader/ReaderFixture.h"
#include "tests/support/BundleFixture.h"
#include "tools/widgets/WidgetDemoFile.h"
#include "tools/widgets/WidgetsDemo.h"

namespace readertest {
namespace {

using engine::extension::ActionManager;
using engine::extension::GUIReader;
using engine::ui::Widget;
using widgetwriters::widget;

// What the reader wrote on standard output while `body` ran.
template <class F>
std::string stdoutOf(F body) {
    // Text already waiting in the stdio buffer would otherwise be flushed into the capture and
    // counted as output of `body`. Googletest allows one capture of standard output at a time, so
    // calls to this helper must not nest.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    body();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

TEST(GUIReaderVersion, Table) {
    struct Row {
        const char* text;
        int value;
    } rows[] = {
        {"1.2.0.0", 1200}, {"0.2.5.0", 250}, {"0.2.4.9", 249}, {"1.0", 0}, {"", 0}, {"1.10.0.0", 2000},
        // Fields beyond int, and their sum, saturate instead of overflowing.
        {"99999999999.0.0.0", INT_MAX}, {"-99999999999.0.0.0", INT_MIN}, {"2147483647.9.9.9", INT_MAX},
    };
    for (const Row& row : rows) EXPECT_EQ(GUIReader::getVersionInteger(row.text), row.value) << row.text;
    // A null text has the same value as an empty one, so a file without a version can be compared
    // like any other.
    EXPECT_EQ(GUIReader::getVersionInteger(nullptr), 0);
}

// The folder keeps its trailing slash, so a file name can be appended to it directly. A name
// without a slash gives an empty folder, which leaves the appended name unchanged.
TEST(GUIReaderVersion, FolderOf) {
    EXPECT_EQ(GUIReader::folderOf("/bundle/ui/main.json"), "/bundle/ui/");
    EXPECT_EQ(GUIReader::folderOf("main.json"), "");
}

// Adds nothing to the fixture; the separate type gives these tests a suite name of their own.
class GUIReaderTest : public ReaderTest {};

TEST_F(GUIReaderTest, GenerationChosenByVersion) {
    // "Panel" is a layout in both generations; "Layout" only in the 0.3 one.  The old
    // generation reads no binary files, silently.
    struct Row {
        const char* version;  // null: no "version" member
        const char* classname;
        // Whether the JSON form of the file must give a widget; `readBinary` says the same for the
        // stored form.
        bool readJson;
        bool readBinary;
    } rows[] = {{"1.0.0.0", "Layout", true, true},  {"0.2.5.0", "Layout", true, true},
                {"0.2.4.9", "Panel", true, false},  {nullptr, "Panel", true, false},
                {"0.2.4.9", "Layout", false, false}, {nullptr, "Layout", false, false}};
    for (const Row& row : rows) {
        for (Form form : {Form::Json, Form::Stored}) {
            SCOPED_TRACE(std::string(row.version ? row.version : "none") + " " + row.classname + " " + formName(form));
            ExportValue file = fileWith(widget(row.classname, options({{"name", str("root")}})));
            // `fileWith` has already put a version into the file, so the rows without one have to
            // take it out again.
            if (row.version == nullptr) {
                file.erase("version");
            } else {
                file["version"] = str(row.version);
            }
            // A new capture for each read keeps messages of one case out of the next. A refused
            // file must leave it as empty as one that was read.
            enginetest::LogCapture log;
            Widget* root = readFile(file, form);
            EXPECT_EQ(root != nullptr, form == Form::Json ? row.readJson : row.readBinary);
            EXPECT_TRUE(enginetest::messageLines(log).empty());
        }
    }
}

TEST_F(GUIReaderTest, DesignSizeTextAndReplacement) {
    GUIReader* reader = GUIReader::getInstance();
    // Sizes are kept under the file name, and a second store under the same name replaces the
    // first. The text has six decimals; 320.5 has an exact float value, so its digits can be
    // compared literally.
    reader->storeFileDesignSize("ds.json", engine::CCSize(960, 640));
    EXPECT_STREQ(reader->storedDesignSize("ds.json"), "{960.000000,640.000000}");
    reader->storeFileDesignSize("ds.json", engine::CCSize(480, 320.5f));
    EXPECT_STREQ(reader->storedDesignSize("ds.json"), "{480.000000,320.500000}");
}

TEST_F(GUIReaderTest, ParseMapsEmptyUnlessFilled) {
    EXPECT_TRUE(GUIReader::getInstance()->getParseObjectMap().empty());
    EXPECT_TRUE(GUIReader::getInstance()->getParseCallBackMap().empty());
}

// A design width of 0 is not usable, so the reader records the window size, 480 by 320, and still
// builds the widget. The JSON path prints a message about it, the binary path does the same
// fallback without a word.
TEST_F(GUIReaderTest, BadDesignSizeRecordsWindowSize) {
    ExportValue file = fileWith(widget("Layout", options()));
    file["designWidth"] = num(0);
    // A failed ASSERT_NE returns from the lambda only, so the checks after it still run.
    std::string out = stdoutOf([&] { ASSERT_NE(readFile(file, Form::Json, "bad-design.json"), nullptr); });
    EXPECT_EQ(out, "Read design size error!\n");
    EXPECT_STREQ(GUIReader::getInstance()->storedDesignSize("bad-design.json"), "{480.000000,320.000000}");
    out = stdoutOf([&] { ASSERT_NE(readFile(file, Form::Stored, "bad-design.csb"), nullptr); });
    EXPECT_EQ(out, "");
    EXPECT_STREQ(GUIReader::getInstance()->storedDesignSize("bad-design.csb"), "{480.000000,320.000000}");
}

// A broken file under the name of a good one changes nothing recorded for that name.
TEST_F(GUIReaderTest, TextThatDoesNotParseKeepsEarlierActions) {
    using namespace widgetwriters;
    FrameSpec spec;
    spec.move = true;
    // The widget's action tag 1 is the number `actionNode` is given, which ties the "slide" action
    // to this widget.
    ExportValue file = fileWith(widget("Layout", options({{"actiontag", num(1)}})),
                                animation({action("slide", false, 0.1, {actionNode(1, {widgetwriters::frame(spec)})})}));
    const std::string good = toWidgetJson(file);
    ASSERT_NE(readBytes(good, Form::Json, "ui/keep.json"), nullptr);
    // Copied into a string, so the later check compares the earlier text itself and does not
    // depend on what the reader's storage holds by then.
    const std::string before = GUIReader::getInstance()->storedDesignSize("ui/keep.json");
    // The action manager knows the file by its bare name: "ui/keep.json" is stored as "keep.json".
    ASSERT_EQ(ActionManager::getInstance()->getActionList("keep.json")->count(), 1u);

    // Half of the text leaves the outer object unclosed, so it cannot parse as JSON.
    const std::string truncated = good.substr(0, good.size() / 2);
    Widget* root = nullptr;
    const std::string out = stdoutOf([&] { root = readBytes(truncated, Form::Json, "ui/keep.json"); });
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(out, "read json file[ui/keep.json] error!\n");
    // The failed read must stop before it reaches the action manager or the design sizes, since
    // both are keyed by a name that still belongs to the good file.
    EXPECT_EQ(ActionManager::getInstance()->getActionList("keep.json")->count(), 1u);
    EXPECT_EQ(GUIReader::getInstance()->storedDesignSize("ui/keep.json"), before);
}

// Each row breaks the file at a different stage: the JSON parse, the type of the root or of
// "widgetTree", the binary header, the offsets in it, or decompression. A reader that got past one
// of these would go on to use data that is not there.
TEST_F(GUIReaderTest, MalformedFilesGiveNull) {
    const std::string json = widgetwriters::toWidgetJson(fileWith(widget("Layout", options())));
    const std::string csb = widgetwriters::toWidgetCsb(fileWith(widget("Layout", options())), false);
    std::string zlib = widgetwriters::toWidgetCsb(fileWith(widget("Layout", options())), true);
    // XOR with a nonzero value is certain to change a byte, whatever it held, so the data differs
    // in two places in the middle while its start and length stay as written.
    zlib[zlib.size() / 2] ^= 0x5a;
    zlib[zlib.size() / 2 + 1] ^= 0xa5;
    // A copy, because the "short header" row still needs the intact bytes.
    std::string badOffsets = csb;
    // The node area's offset (header bytes 76..79) far outside the body.
    badOffsets[77] = '\x7f';
    struct Row {
        const char* name;
        std::string bytes;
        Form form;
        const char* printed;  // on standard output, or null for nothing
    } rows[] = {
        {"empty json", "", Form::Json, "read json file[bad.json] error!\n"},
        {"truncated json", json.substr(0, 20), Form::Json, "read json file[bad.json] error!\n"},
        {"array root", "[1, 2]", Form::Json, nullptr},
        {"widgetTree not an object", R"({"version":"1.2.0.0","designWidth":480,"designHeight":320,"widgetTree":5})",
         Form::Json, nullptr},
        {"short header", csb.substr(0, 87), Form::Stored, nullptr},
        {"offsets outside", badOffsets, Form::Stored, nullptr},
        {"bad zlib stream", zlib, Form::Compressed, nullptr},
        {"empty binary", "", Form::Stored, nullptr},
    };
    for (const Row& row : rows) {
        // Starts as a non-null marker, so the null check passes only if `readBytes` really
        // returned null. The marker is compared and never dereferenced.
        Widget* root = reinterpret_cast<Widget*>(1);
        // All rows are read under one name, binary ones too, which is why the expected messages
        // mention "bad.json".
        const std::string out = stdoutOf([&] { root = readBytes(row.bytes, row.form, "bad.json"); });
        EXPECT_EQ(root, nullptr) << row.name;
        // Rows with a null `printed` are checked for the null result alone; their output is not
        // compared.
        if (row.printed != nullptr) {
            EXPECT_EQ(out, row.printed) << row.name;
        }
    }
}

TEST_F(GUIReaderTest, BinaryRootOfAnotherType) {
    // A file whose root is a string.
    const std::string bytes = widgetwriters::toWidgetCsb(str("1.2.0.0"), false);
    // Unlike the damaged files above, these bytes come straight from the writer. It is the type of
    // the root value that makes the reader refuse them.
    EXPECT_EQ(readBytes(bytes, Form::Stored), nullptr);
}

// 257 widgets nested: JSON reads 256 levels and logs once; the binary form of such a tree
// (two nodes per level) is past the loader's own depth limit and is refused whole.
TEST_F(GUIReaderTest, DepthBeyondTheLimit) {
    ExportValue tree = widget("Layout", options());
    // The innermost widget exists before the loop, so counting from 1 adds 256 parents and gives
    // 257 levels. Each pass moves the tree built so far into a new parent.
    for (int i = 1; i < 257; ++i) tree = widget("Layout", options(), {std::move(tree)});
    const ExportValue file = fileWith(std::move(tree));
    enginetest::LogCapture log;
    Widget* root = readFile(file, Form::Json, "deep.json");
    ASSERT_NE(root, nullptr);
    int depth = 1;
    // Every widget in this file has at most one child, so following index 0 walks the whole chain.
    // The root counts as level 1; the 257th widget is dropped, so the walk ends at 256.
    for (Widget* w = root; w->getChildrenCount() > 0; ++depth) {
        w = static_cast<Widget*>(w->getChildren()->objectAtIndex(0));
    }
    EXPECT_EQ(depth, 256);
    // One message for the whole file, with the limit in its text.
    EXPECT_EQ(log.count("nested deeper than 256 levels"), 1u);
    EXPECT_EQ(readFile(file, Form::Stored, "deep.csb"), nullptr);
}

// These tests write real files into a temporary bundle and open them by name, so they also cover
// path lookup and file access, which reads from bytes in memory leave out.
class GUIReaderFileTest : public ReaderBundleTest {};

TEST_F(GUIReaderFileTest, FileEntriesKeepTheFolder) {
    const ExportValue file = fileWith(widget("Layout", options({{"name", str("root")}})));
    put("ui/main.json", widgetwriters::toWidgetJson(file));
    put("ui/main.csb", widgetwriters::toWidgetCsb(file, true));
    GUIReader* reader = GUIReader::getInstance();
    Widget* root = reader->widgetFromJsonFile("ui/main.json");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->getName(), "root");
    // The name passed in was relative, but the folder kept is that of the resolved path, with its
    // trailing slash.
    EXPECT_EQ(reader->getFilePath(), bundle.path() + "/ui/");
    root = reader->widgetFromBinaryFile("ui/main.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->getName(), "root");
    EXPECT_EQ(reader->getFilePath(), bundle.path() + "/ui/");
}

// For JSON, a file of zero bytes and a missing one print the same message, naming the file as the
// caller gave it. The binary entry returns null without printing.
TEST_F(GUIReaderFileTest, MissingAndZeroByteFiles) {
    put("ui/empty.json", "");
    GUIReader* reader = GUIReader::getInstance();
    std::string out = stdoutOf([&] { EXPECT_EQ(reader->widgetFromJsonFile("ui/empty.json"), nullptr); });
    EXPECT_EQ(out, "read json file[ui/empty.json] error!\n");
    out = stdoutOf([&] { EXPECT_EQ(reader->widgetFromJsonFile("ui/none.json"), nullptr); });
    EXPECT_EQ(out, "read json file[ui/none.json] error!\n");
    out = stdoutOf([&] { EXPECT_EQ(reader->widgetFromBinaryFile("ui/none.csb"), nullptr); });
    EXPECT_EQ(out, "");
}

// A read that gives no widget says why, in the words the tools print: missing, unreadable,
// malformed or of an older version; a read that gives one leaves no reason behind.
TEST_F(GUIReaderFileTest, AReadWithoutAWidgetSaysWhy) {
    const ExportValue good = fileWith(widget("Layout", options()));
    put("ui/good.json", widgetwriters::toWidgetJson(good));
    put("ui/empty.json", "");
    put("ui/text.json", "not a JSON text");
    put("ui/array.json", "[1, 2]");
    put("ui/junk.csb", "junk, not an export");
    put("ui/old.csb", widgetwriters::toWidgetCsb(widgetwriters::widgetFile("0.2.4.0", 480, 320, {}, widget("Layout", options())),
                                                false));
    put("ui/string.csb", widgetwriters::toWidgetCsb(str("1.2.0.0"), false));
    // A directory with a file's name: the path exists, yet there is no regular file to read.
    ASSERT_EQ(mkdir((bundle.path() + "/ui/folder.json").c_str(), 0700), 0);
    const std::string locked = put("ui/locked.json", widgetwriters::toWidgetJson(good));
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    const std::string huge = put("ui/huge.csb", "x");
    // Sets the length to one byte over the limit, 67108865, without writing that much data. The
    // reader must refuse it on size.
    ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(engine::kMaxResourceBytes) + 1), 0);
    // A relative name that is not found is reported against the search paths, while an absolute
    // one gets "no such file", because no search is made for it.
    const struct {
        std::string name;
        bool binary;
        std::string problem;
    } rows[] = {
        {"ui/none.json", false, "missing (not found in the search paths)"},
        {bundle.path() + "/ui/none.csb", true, "missing (no such file)"},
        {"ui/folder.json", false, "unreadable (not a regular file)"},
        {"ui/locked.json", false, "unreadable (Permission denied)"},
        {"ui/huge.csb", true, "unreadable (larger than 67108864 bytes)"},
        {"ui/empty.json", false, "malformed (empty)"},
        {"ui/text.json", false, "malformed (not a JSON document)"},
        {"ui/array.json", false, GUIReader::kNoTreeProblem},
        {"ui/junk.csb", true, "malformed (not a binary widget export)"},
        {"ui/string.csb", true, "malformed (not a binary widget export)"},
        {"ui/old.csb", true, "of an older version (0.2.4.0; that generation is read from JSON files only)"},
    };
    GUIReader* reader = GUIReader::getInstance();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Root is not held back by file modes, so the read would succeed and the expected reason
        // would never appear.
        if (row.name == "ui/locked.json" && geteuid() == 0) {
            std::printf("[ note ] %s: skipped, root reads a file of mode 000\n", row.name.c_str());
            continue;
        }
        // The captured text is thrown away; the wrapper only keeps the reader's messages out of
        // the test log.
        stdoutOf([&] {
            EXPECT_EQ(row.binary ? reader->widgetFromBinaryFile(row.name.c_str())
                                 : reader->widgetFromJsonFile(row.name.c_str()),
                      nullptr);
        });
        EXPECT_EQ(reader->lastProblem(), row.problem);
        // A good read after every failure shows that the reason is cleared, and so the next row
        // cannot pass on a reason left over from this one.
        ASSERT_NE(reader->widgetFromJsonFile("ui/good.json"), nullptr);
        EXPECT_EQ(reader->lastProblem(), "");
    }
    chmod(locked.c_str(), 0600);
}

// ---- the tree walk ----

class TreeWalkTest : public ReaderTest {};

TEST_F(TreeWalkTest, OldNamesAndUnknownClasses) {
    for (Form form : {Form::Json, Form::Stored}) {
        // "Panel" is an old name and becomes a Layout. The "orphan" node has a class the reader
        // knows, but it sits below "LabelArea" and goes with it; it is not moved up to the root.
        Widget* root = readFile(fileWith(widget("Panel", options({{"name", str("p")}}),
                                                {widget("LabelArea", options({{"name", str("gone")}}),
                                                        {widget("Layout", options({{"name", str("orphan")}}))}),
                                                 widget("Layout", options({{"name", str("kept")}}))})),
                                form);
        ASSERT_NE(root, nullptr) << formName(form);
        EXPECT_EQ(root->getDescription(), "Layout");
        EXPECT_STREQ(root->getName(), "p");
        // "LabelArea" names no widget: it and its subtree are skipped.
        ASSERT_EQ(root->getChildrenCount(), 1u) << formName(form);
        EXPECT_STREQ(static_cast<Widget*>(root->getChildren()->objectAtIndex(0))->getName(), "kept");
    }
}

// List and page views keep their content in their own collections, so the walk has to hand
// children over as items or pages. The counts are therefore taken from `getItems` and `getPages`.
TEST_F(TreeWalkTest, ListAndPageChildren) {
    for (Form form : {Form::Json, Form::Stored}) {
        Widget* root = readFile(
            fileWith(widget("Layout", options({{"width", num(300)}, {"height", num(200)}}),
                            {widget("ListView", options({{"name", str("list")}, {"width", num(100)}, {"height", num(100)}}),
                                    {widget("Layout", options({{"width", num(50)}, {"height", num(20)}})),
                                     widget("ImageView", options())}),
                             widget("PageView", options({{"name", str("pages")}, {"width", num(100)}, {"height", num(100)}}),
                                    {widget("Layout", options()), widget("Layout", options())})})),
            form);
        ASSERT_NE(root, nullptr);
        // The lookup by name and the cast together check that the child exists and has the right
        // class; either failure gives null.
        auto* list = dynamic_cast<engine::ui::ListView*>(root->getChildByName("list"));
        auto* pages = dynamic_cast<engine::ui::PageView*>(root->getChildByName("pages"));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(list->getItems()->count(), 2u) << formName(form);
        EXPECT_EQ(pages->getPages()->count(), 2u) << formName(form);
    }
}

TEST_F(TreeWalkTest, RootSizing) {
    // JSON: any zero-size root takes the design size; binary: only a Layout.
    struct Row {
        const char* classname;
        Form form;
        float expectedWidth;
    } rows[] = {
        {"Layout", Form::Json, 480}, {"Layout", Form::Stored, 480}, {"ImageView", Form::Json, 480}, {"ImageView", Form::Stored, 0},
    };
    for (const Row& row : rows) {
        // (The binary size is staged: without keys it would be the previous widget's.)
        Widget* root = readOne(row.classname, options({{"ignoreSize", flag(false)}, {"width", num(0)}, {"height", num(0)}}), row.form);
        ASSERT_NE(root, nullptr);
        // The 480 is the design width that `fileWith` sets. A stored ImageView keeps its 0 because
        // the binary path resizes only layouts.
        EXPECT_EQ(root->getSize().width, row.expectedWidth) << row.classname << " " << formName(row.form);
    }
    // A root with a size keeps it.
    Widget* sized = readOne("Layout", options({{"width", num(100)}, {"height", num(50)}}), Form::Json);
    EXPECT_EQ(sized->getSize().width, 100);
}

TEST_F(TreeWalkTest, BinaryDesignSizeAfterTree) {
    ExportValue file = fileWith(widget("Layout", options({{"width", num(0)}, {"height", num(0)}})));
    // Built member by member because the order is the point of the test: the binary reader takes
    // members as they come, and here the design size follows the tree.
    ExportValue reordered = ExportValue::object();
    reordered.add("version", file["version"]);
    reordered.add("widgetTree", file["widgetTree"]);
    reordered.add("designWidth", num(800));
    reordered.add("designHeight", num(600));
    Widget* root = readBytes(widgetwriters::toWidgetCsb(reordered, false), Form::Stored, "late.csb");
    ASSERT_NE(root, nullptr);
    // Not 800 by 600: without a design size ahead of the tree, the recorded value is the window
    // size, as for an unusable one.
    EXPECT_STREQ(GUIReader::getInstance()->storedDesignSize("late.csb"), "{480.000000,320.000000}");
    // A stored Layout of zero size normally takes the design size, as in RootSizing. Here it stays
    // at zero, since no design size had been read when the root was built.
    EXPECT_EQ(root->getSize().width, 0);
    EXPECT_EQ(root->getSize().height, 0);
}

TEST_F(TreeWalkTest, ActionsHandedOn) {
    using namespace widgetwriters;
    FrameSpec spec;
    spec.move = true;
    // JSON without animation stores an empty list.
    ASSERT_NE(readFile(fileWith(widget("Layout", options())), Form::Json, "ui/none.json"), nullptr);
    // An empty list and no list are different answers: null means that nothing was ever stored
    // under this name.
    ASSERT_NE(ActionManager::getInstance()->getActionList("none.json"), nullptr);
    EXPECT_EQ(ActionManager::getInstance()->getActionList("none.json")->count(), 0u);
    // Binary without animation does not call the manager.
    ASSERT_NE(readFile(fileWith(widget("Layout", options())), Form::Stored, "ui/none.csb"), nullptr);
    EXPECT_EQ(ActionManager::getInstance()->getActionList("none.csb"), nullptr);
    // Binary with two animation nodes: only the first counts.
    ExportValue file = fileWith(widget("Layout", options()), animation({action("a", false, 0.1, {}), action("b", false, 0.1, {})}));
    // `add` appends a second member with the same key. The counts tell the outcomes apart: 2 means
    // the first node was used, 1 would mean the second, and 3 would mean both were merged.
    file.add("animation", animation({action("c", false, 0.1, {})}));
    ASSERT_NE(readFile(file, Form::Stored, "ui/two.csb"), nullptr);
    EXPECT_EQ(ActionManager::getInstance()->getActionList("two.csb")->count(), 2u);
}

// A custom widget class: a layout registered under a name without a reader of its own.
class CustomPanel : public engine::ui::Layout {
public:
    // Follows the engine's two-step creation. The new object holds one reference, which
    // `autorelease` passes to the pool, so the caller does not own the result and must retain it
    // to keep it.
    static engine::CCObject* createInstance() {
        CustomPanel* panel = new CustomPanel();
        // The panel is not in the pool yet, so a failed `init` can delete it directly.
        if (!panel->init()) {
            delete panel;
            return nullptr;
        }
        panel->autorelease();
        return panel;
    }
};

// Records what the reader passes to a custom parser. It derives from CCObject because the reader
// stores the target and its member function in terms of that base.
class CustomParser : public engine::CCObject {
public:
    void parse(const std::string& classType, engine::CCObject* widget, const rapidjson::Value& custom) {
        ++calls;
        lastClass = classType;
        lastWidget = widget;
        wasNull = custom.IsNull();
        // Each step guards the next: rapidjson requires an object before a member lookup, an
        // existing member before `operator[]`, and an int before `GetInt`. Otherwise `speed` stays
        // at 0.
        if (custom.IsObject() && custom.HasMember("speed") && custom["speed"].IsInt()) speed = custom["speed"].GetInt();
    }
    int calls = 0;
    std::string lastClass;
    // Kept for comparing addresses only; it holds no reference on the widget.
    engine::CCObject* lastWidget = nullptr;
    bool wasNull = false;
    int speed = 0;
};

TEST_F(TreeWalkTest, CustomWidgets) {
    // Static, so the class is registered once even if the test runs repeatedly in one process, and
    // the record outlives the test body.
    static const engine::extension::ObjectFactory::TInfo record("CustomPanel", &CustomPanel::createInstance);
    CustomParser parser;
    GUIReader* reader = GUIReader::getInstance();
    for (Form form : {Form::Json, Form::Stored}) {
        // Without a parser set the custom properties are dropped.
        Widget* plain = readOne("CustomPanel", options({{"name", str("c")}, {"customProperty", str(R"({"speed":7})")}}), form);
        ASSERT_NE(plain, nullptr);
        EXPECT_STREQ(plain->getName(), "c");  // read by the layout reader, found by kind
        reader->setCustomWidgetParser("CustomPanel", &parser,
                                      static_cast<GUIReader::ParseCallBack>(&CustomParser::parse));
        // Resets the counters in place. The object keeps its address, so the registration made
        // just before still points to it.
        parser = CustomParser();
        Widget* custom = readOne("CustomPanel", options({{"customProperty", str(R"({"speed":7})")}}), form);
        EXPECT_EQ(parser.calls, 1);
        EXPECT_EQ(parser.lastClass, "CustomPanel");
        EXPECT_EQ(parser.lastWidget, custom);
        // "customProperty" is a string that itself holds JSON text; the reader parses it and
        // passes on the resulting object, from which the 7 is taken.
        EXPECT_EQ(parser.speed, 7);
        // Without "customProperty" the parser gets the null value.
        parser = CustomParser();
        readOne("CustomPanel", options({{"name", str("x")}}), form);
        EXPECT_EQ(parser.calls, 1);
        EXPECT_TRUE(parser.wasNull);
        // The parser is a local object, so it has to be unregistered before it goes out of scope.
        // This also lets the next form start without a parser.
        reader->setCustomWidgetParser("CustomPanel", nullptr, nullptr);
    }
    // Setting a null parser removes the entry instead of leaving a null one under the class name.
    EXPECT_TRUE(reader->getParseObjectMap().empty());
}

TEST_F(TreeWalkTest, NodeWithoutOptions) {
    for (Form form : {Form::Json, Form::Stored}) {
        // The node has a class and an empty child list but no "options". The widget is still
        // built, and its name falls back to "default".
        ExportValue node = ExportValue::object({{"classname", str("Layout")}, {"children", ExportValue::array()}});
        Widget* root = readFile(fileWith(std::move(node)), form);
        ASSERT_NE(root, nullptr) << formName(form);
        EXPECT_STREQ(root->getName(), "default");
    }
}

TEST_F(TreeWalkTest, NameHelpers) {
    using engine::extension::WidgetPropertiesReader;
    // Old class names are translated before "Reader" is added: "LabelArea" becomes "LabelReader"
    // and "Panel" becomes "LayoutReader". A name without a translation just gets the suffix, so
    // "TextArea" gives "TextAreaReader", for which the next lookup finds no reader and returns
    // null.
    EXPECT_EQ(WidgetPropertiesReader::getWidgetReaderClassName("LabelArea"), "LabelReader");
    EXPECT_EQ(WidgetPropertiesReader::getWidgetReaderClassName("Panel"), "LayoutReader");
    EXPECT_EQ(WidgetPropertiesReader::getWidgetReaderClassName("TextArea"), "TextAreaReader");
    EXPECT_EQ(WidgetPropertiesReader::createWidgetReaderProtocol("TextAreaReader"), nullptr);
    // Two calls return the same pointer, so a reader is shared between widgets, and state left in
    // it can reach the next one.
    EXPECT_EQ(WidgetPropertiesReader::createWidgetReaderProtocol("LayoutReader"),
              WidgetPropertiesReader::createWidgetReaderProtocol("LayoutReader"));
    // Reader names and widget names are separate: a reader's name does not create a widget.
    EXPECT_EQ(WidgetPropertiesReader::createGUI("LayoutReader"), nullptr);
    EXPECT_EQ(WidgetPropertiesReader::getWidgetReaderClassName(static_cast<Widget*>(nullptr)), "");
    // Every object here is also a Widget, so the specific kinds have to be recognised first and
    // "WidgetReader" left as the last resort.
    struct Row {
        Widget* widget;
        const char* reader;
    } rows[] = {
        {engine::ui::ListView::create(), "ListViewReader"},   {engine::ui::PageView::create(), "PageViewReader"},
        {engine::ui::ScrollView::create(), "ScrollViewReader"}, {engine::ui::Layout::create(), "LayoutReader"},
        {engine::ui::ImageView::create(), "ImageViewReader"}, {Widget::create(), "WidgetReader"},
    };
    for (const Row& row : rows) EXPECT_EQ(WidgetPropertiesReader::getWidgetReaderClassName(row.widget), row.reader);
}

}  // namespace
}  // namespace readertest

namespace readertest {
namespace {

// The demo file as gen_widget_assets writes it, read from both forms.
TEST_F(TreeWalkTest, DemoFileInBothForms) {
    const ExportValue file = widgetdemo::demoFileTree();
    for (Form form : {Form::Json, Form::Compressed}) {
        Widget* root = readFile(file, form, "widgets/demo.json", "/demo/widgets/");
        ASSERT_NE(root, nullptr) << formName(form);
        // 16 containers and image views, and the 17 plain widgets (4 buttons, 3 check boxes,
        // 2 sliders, 3 loading bars, 3 labels, a bitmap-font and an atlas label).
        EXPECT_EQ(root->getChildrenCount(), 33u) << formName(form);
        // One or two names from the different kinds of plain widget, so a kind that fails to load
        // is named in the failure, which the count above cannot do.
        for (const char* name : {widgetdemo::kButtonTitledName, widgetdemo::kCheckSelectedName,
                                 widgetdemo::kSliderNineSliceName, widgetdemo::kBarRightName, widgetdemo::kLabelTouchName,
                                 widgetdemo::kBitmapLabelName, widgetdemo::kAtlasLabelName}) {
            EXPECT_NE(root->getChildByName(name), nullptr) << name << " " << formName(form);
        }
        auto* list = dynamic_cast<engine::ui::ListView*>(root->getChildByName(widgetdemo::kListName));
        auto* pages = dynamic_cast<engine::ui::PageView*>(root->getChildByName(widgetdemo::kPageName));
        ASSERT_NE(list, nullptr) << formName(form);
        ASSERT_NE(pages, nullptr) << formName(form);
        EXPECT_EQ(list->getItems()->count(), static_cast<unsigned>(widgetdemo::kListItems)) << formName(form);
        EXPECT_EQ(list->getDirection(), engine::ui::kScrollViewDirectionVertical) << formName(form);
        EXPECT_EQ(pages->getPages()->count(), 3u) << formName(form);
        // Both forms are read under the same name. The count must be 1 each time, so the second
        // read does not add its action to the list of the first.
        engine::CCArray* actions = ActionManager::getInstance()->getActionList("demo.json");
        ASSERT_NE(actions, nullptr);
        ASSERT_EQ(actions->count(), 1u);
        // The array holds untyped objects and this cast is not checked at run time, so it relies
        // on the manager storing nothing but ActionObjects.
        auto* pulse = static_cast<engine::extension::ActionObject*>(actions->objectAtIndex(0));
        EXPECT_STREQ(pulse->getName(), widgetdemo::kPulseAction);
        EXPECT_TRUE(pulse->getLoop());
        ASSERT_EQ(pulse->getActionNodeList().size(), 1u);
        // A non-null target shows that the action's tag was matched to a widget in the tree just
        // built; without it the action would have nothing to move.
        EXPECT_NE(pulse->getActionNodeList()[0]->getTargetNode(), nullptr) << formName(form);
    }
}

}  // namespace
}  // namespace readertest
