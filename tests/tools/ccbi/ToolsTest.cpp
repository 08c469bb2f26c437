// ccbc and ccbi-dump run as a user runs them: a fresh process, its output, its exit status
// and the files it leaves.
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"
#include "tests/tools/ccbi/Fixtures.h"
#include "tools/ccbi/Writer.h"

namespace enginetest {
namespace {

using ::testing::HasSubstr;

// Every test starts the tool through this wrapper or dump() below. Calls that pass dir.path() as
// workingDir can name their files relatively, which also fixes the names that appear in messages.
// Calls that leave it empty give full paths.
ToolRun ccbc(const std::vector<std::string>& args, const TempDir& dir, const std::string& workingDir = "") {
    return runTool(TOOL_CCBC, args, dir, workingDir);
}
ToolRun dump(const std::vector<std::string>& args, const TempDir& dir, const std::string& workingDir = "") {
    return runTool(TOOL_CCBI_DUMP, args, dir, workingDir);
}

// F_OK asks only whether the path is there, not whether it can be read. The lint test needs this
// to tell that no output was created at all.
bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The iterator range carries the length, so NUL bytes survive. Most binary data here contains
// them, and a conversion through a C string would cut it at the first one.
std::string bytesOf(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Only files directly in the folder are taken, since the iterator does not descend. It gives no
// particular order, so the sort keeps runs and their traces the same across machines.
std::vector<std::string> examples() {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR)) {
        if (entry.path().extension() == ".json") out.push_back(entry.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Each example goes JSON to a.ccbi to dump text to b.ccbi to dump text again. Equal binaries show
// that the dump loses nothing the format stores, and equal texts show that the dump is stable.
TEST(CcbcTool, EveryExampleCompilesAndRoundTripsByteForByte) {
    TempDir dir;
    const std::vector<std::string> files = examples();
    // Without a lower bound, an empty or wrong examples folder would let the loop run zero times
    // and the test pass.
    ASSERT_GE(files.size(), 7u);
    for (const std::string& json : files) {
        SCOPED_TRACE(json);
        // The relative output name lands in the working directory, so it is the same file that
        // dir.file("a.ccbi") reads further down. Each example overwrites it.
        ToolRun run = ccbc({json, "a.ccbi"}, dir, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        run = dump({"a.ccbi"}, dir, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_TRUE(writeFile(dir.file("a.dump.json"), run.out));
        // The lint is switched off so that only a structural error could stop the recompilation.
        // The subject here is the bytes, not the lint rules.
        const ToolRun back = ccbc({"--no-lint", dir.file("a.dump.json"), dir.file("b.ccbi")}, dir);
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(readFile(dir.file("b.ccbi")), readFile(dir.file("a.ccbi")));
        const ToolRun again = dump({dir.file("b.ccbi")}, dir);
        EXPECT_EQ(again.out, run.out) << "dumping the recompiled file gives the same text";
    }
}

// Compares the files the build left in DEMO_CCB_DIR with a fresh compilation of the same JSON.
// After a change to an example or to the compiler's output, this fails until the demo files are
// built again.
TEST(CcbcTool, TheBuildCompiledEveryExampleIntoTheDemoFolder) {
    TempDir dir;
    for (const std::string& json : examples()) {
        SCOPED_TRACE(json);
        // The stem links the two folders: menu_screen.json must have been built as
        // menu_screen.ccbi.
        const std::string name = std::filesystem::path(json).stem().string();
        const std::string built = readFile(std::string(DEMO_CCB_DIR) + "/" + name + ".ccbi");
        ASSERT_FALSE(built.empty());
        ASSERT_EQ(ccbc({json, dir.file("x.ccbi")}, dir).status, 0);
        EXPECT_EQ(built, readFile(dir.file("x.ccbi")));
    }
}

// Each golden name ties together three things: NAME.json as input, the hex bytes from the fixtures
// and NAME.dump.json as the expected text. A deliberate change of format or of dump layout has to
// update the matching ones together.
TEST(CcbcTool, GoldenJsonCompilesToTheGoldenBytesAndDumpsBack) {
    TempDir dir;
    for (const auto& golden : ccbitest::goldenFiles()) {
        SCOPED_TRACE(golden.name);
        const std::string out = dir.file(std::string(golden.name) + ".ccbi");
        const ToolRun run = ccbc({dataPath(std::string("scenefile/") + golden.name + ".json"), out}, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(readFile(out), bytesOf(ccbitest::hex(golden.hex)));
        const ToolRun dumped = dump({out}, dir);
        EXPECT_EQ(dumped.status, 0);
        EXPECT_EQ(dumped.out, readFile(dataPath(std::string("scenefile/") + golden.name + ".dump.json")));
    }
}

TEST(CcbcTool, LintErrorsExitOneWithThePathAndWriteNothing) {
    TempDir dir;
    // The text stops after "root": so that each case adds only its root node and the final brace.
    // It declares sequence "S" so that case 5 fails on the missing property and not on an unknown
    // sequence. Cases 6 and 8 set other top-level keys and therefore spell out the whole document.
    const std::string head = R"({"format": "ccbc-1", "sequences": [{"name": "S", "duration": 1}], "root": )";
    // Indexes in the expected paths count from zero. In case 2 the bad property is the first one
    // of the third child, hence root.children[2].props[0].
    const struct {
        const char* rule;
        std::string json;
        const char* message;
    } cases[] = {
        {"1", head + R"({"class": "Foo"}})", "root: \"Foo\" is not a standard class"},
        {"2", head + R"({"class": "CCSprite", "children": [{"class": "CCNode"}, {"class": "CCNode"}, {"class": "CCSprite",
                 "props": [{"name": "opacity", "type": "Float", "value": 1}]}]}})",
         "root.children[2].props[0] (\"opacity\"): CCSprite property \"opacity\" is Byte, not Float"},
        {"3", head + R"({"class": "CCSprite", "props": [{"name": "displayFrame", "value": {"file": "/etc/x.png"}}]}})",
         "root.props[0] (\"displayFrame\"): the image file \"/etc/x.png\" must be a relative name"},
        {"4", head + R"({"class": "CCNode", "children": [{"class": "CCBFile"}]}})", "root.children[0]: a CCBFile node needs exactly one \"ccbFile\" property"},
        {"5", head + R"({"class": "CCNode", "animations": [{"sequence": "S", "properties": [{"name": "rotation", "keyframes": []}]}]}})",
         "root.animations[0].properties[0] (\"rotation\"): the node has no property \"rotation\" to start from"},
        {"6", R"({"format": "ccbc-1", "autoPlay": 3, "root": {"class": "CCNode"}})", "autoPlay: no sequence has id 3"},
        {"7", head + R"({"class": "CCMenuItemImage", "props": [{"name": "block", "value": {"selector": "f", "target": "none"}}]}})",
         "root.props[0] (\"block\"): the target must be \"root\" or \"owner\""},
        {"8", R"({"format": "ccbc-1", "deferredBinding": true, "root": {"class": "CCNode"}})", "deferredBinding: deferred binding is not used by the game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ASSERT_TRUE(writeFile(dir.file("x.json"), c.json));
        const ToolRun run = ccbc({"x.json", "x.ccbi"}, dir, dir.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, HasSubstr(std::string("x.json: error: ") + c.message));
        EXPECT_FALSE(exists(dir.file("x.ccbi")));
        // The same JSON must compile once the lint is off. This shows that the lint alone refused
        // it, and not a structural check.
        EXPECT_EQ(ccbc({"--no-lint", "x.json", "x.ccbi"}, dir, dir.path()).status, 0);
        // The successful run above created x.ccbi. If it stayed, the check that nothing was
        // written would fail for the next case.
        ASSERT_EQ(unlink(dir.file("x.ccbi").c_str()), 0);
    }
}

// These faults make the JSON unreadable or impossible to write as a file, so --no-lint must not
// let them through. A failed run must also leave an existing output as it was.
TEST(CcbcTool, StructuralErrorsStayWithoutLintAndKeepAnOldOutput) {
    TempDir dir;
    const struct {
        std::string json;
        const char* message;
    } cases[] = {
        {R"({"format": "ccbc-1", "root": {"class": "A\u0000"}})", "root.class: a string cannot hold a NUL"},
        {R"({"format": "ccbc-1", "root": {"class": "CCNode", "props": [{"name": "t", "type": "Integer", "value": 1e10}]}})",
         "expects a whole number"},
        {R"({"format": "ccbc-1", "root": {"class": "CCNode", "props": [{"name": "t", "type": 28, "value": 1}]}})",
         "out of range (0 to 27)"},
        {R"({"format": "ccbc-1", "version": 4, "sequences": [{"name": "a", "sounds": []}], "root": {"class": "CCNode"}})",
         "need version 5"},
        {R"({"format": "ccbc-1", "root": {"class": "CCNode"}, "root": {"class": "CCNode"}})", "duplicate key \"root\""},
        {R"({"format": "ccbc-1", "root": {"class": "CCNode",)", "line 1, column 49"},
        // A misspelt name has no type to be written with, lint or not.
        {R"({"format": "ccbc-1", "root": {"class": "CCNode", "children": [{"class": "CCNode"}, {"class": "CCNode"},
            {"class": "CCSprite", "props": [{"name": "opacty", "value": 1}]}]}})",
         "x.json: error: root.children[2].props[0] (\"opacty\"): CCSprite has no property \"opacty\"; a custom "
         "property needs an explicit type"},
    };
    // Written once for all cases: each run has to fail without touching it, so the content never
    // needs restoring.
    ASSERT_TRUE(writeFile(dir.file("old.ccbi"), "old"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        ASSERT_TRUE(writeFile(dir.file("x.json"), c.json));
        const ToolRun run = ccbc({dir.file("x.json"), dir.file("old.ccbi"), "--no-lint"}, dir);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_EQ(readFile(dir.file("old.ccbi")), "old");
    }
}

TEST(CcbcTool, ListsReferencesAndBindings) {
    TempDir dir;
    const ToolRun run = ccbc({"--list", std::string(EXAMPLES_DIR) + "/menu_screen.json"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    // The comparison is exact, so order and repetition count. demo-ui.plist is listed four times,
    // once per reference, because the list is not reduced to distinct names.
    EXPECT_EQ(run.out,
              "callfunc-selector owner onOpened\n"
              "sound sound/open.wav\n"
              "member owner m_pTitle CCLabelTTF\n"
              "font fonts/title.ttf\n"
              "member owner m_pMenu CCMenu\n"
              "sheet demo-ui.plist\n"
              "sheet demo-ui.plist\n"
              "sheet demo-ui.plist\n"
              "menu-selector owner onAccount\n"
              "sheet demo-ui.plist\n"
              "menu-selector owner onStart\n");
}

// Status 2 means the command line itself was wrong and comes with the usage text. Status 1 means
// the arguments were accepted but a file could not be read or written.
TEST(CcbcTool, BadUsageExitsTwoAndUnreadableInputExitsOne) {
    TempDir dir;
    // A valid input that exists, so the usage cases naming it can fail only because of their
    // arguments.
    ASSERT_TRUE(writeFile(dir.file("ok.json"), R"({"format": "ccbc-1", "root": {"class": "CCNode"}})"));
    // Covers too few and too many files, --list without a file or with two, an unknown option
    // beside an otherwise valid pair, and an empty argument.
    const std::vector<std::vector<std::string>> usage = {
        {}, {"ok.json"}, {"ok.json", "a", "b"}, {"--list"}, {"--list", "ok.json", "x"}, {"--lint", "ok.json", "x"}, {""}};
    for (const auto& args : usage) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ToolRun run = ccbc(args, dir, dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, HasSubstr("usage: ccbc IN.json OUT.ccbi [--no-lint]"));
    }
    // The dump tool takes exactly one file. "--x" must be refused as an option and not tried as a
    // file name.
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"a", "b"}, {"--x"}}) {
        const ToolRun run = dump(args, dir);
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr("usage: ccbi-dump FILE.ccbi"));
    }
    ToolRun run = ccbc({"missing.json", "x.ccbi"}, dir, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("ccbc: missing.json: cannot read the file"));
    // The input is good, so the only obstacle is the missing output folder, which the tool must
    // not create.
    run = ccbc({"ok.json", "no/such/dir/x.ccbi"}, dir, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("ccbc: cannot write no/such/dir/x.ccbi"));
    run = dump({"missing.ccbi"}, dir, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "ccbi-dump: missing.ccbi: cannot read the file\n");
    // A directory exists and can often be opened for reading on POSIX systems, with the failure
    // coming only at the read. It must end in the same message as a missing file.
    run = dump({dir.path()}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("cannot read the file"));
    // Options may come before or after the files.
    run = ccbc({"ok.json", "--no-lint", "x.ccbi"}, dir, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST(CcbiDumpTool, PrintsTheErrorLineForMalformedFiles) {
    TempDir dir;
    std::vector<uint8_t> rich;
    ASSERT_EQ(ccbc({std::string(EXAMPLES_DIR) + "/menu_screen.json", dir.file("m.ccbi")}, dir).status, 0);
    const std::string m = readFile(dir.file("m.ccbi"));
    std::string large = m;
    // One byte over 16 MiB, that is 16777217. The front is still the valid example and the rest is
    // NUL padding; trailing bytes are otherwise ignored, so only the size can cause the error.
    large.resize(16u * 1024 * 1024 + 1);
    ccbi::File badText;
    badText.root.cls = "CCNode";
    // 0xC3 opens a two-byte UTF-8 sequence, but "(" is not a continuation byte. The writer accepts
    // such text, so the refusal has to come from the dump tool.
    badText.root.props.push_back(ccbitest::prop("s", ccbi::kString, ccbi::StringValue{"\xC3("}));
    std::vector<uint8_t> badBytes;
    std::string error;
    ASSERT_TRUE(ccbi::write(badText, badBytes, error));
    // "ibc" is shorter than the four-byte magic, so it counts as truncated and not as bad magic.
    // The truncated copy gives no offset because that depends on the example's content, which may
    // change.
    const struct {
        const char* name;
        std::string bytes;
        std::string line;
    } cases[] = {
        {"empty", "", "truncated at byte 0"},
        {"ibc", "ibc", "truncated at byte 0"},
        {"ibcd", "ibcd\x0C", "bad magic at byte 0"},
        {"version 6", bytesOf(ccbitest::hex("69 62 63 63 1C 00 01 01 02")), "version at byte 4"},
        {"33 zeros", bytesOf(ccbitest::hex("69 62 63 63 00 00 00 00 00 01")), "bad integer at byte 4"},
        {"count", bytesOf(ccbitest::hex("69 62 63 63 0C 00 00 00 00 80 00 00 00 40 00")), "count at byte 6"},
        {"index", bytesOf(ccbitest::hex("69 62 63 63 0C 00 01 01 02 02 01 01 01 01 01")), "string index at byte 9"},
        {"truncated copy", m.substr(0, m.size() - 3), "truncated at byte "},
        {"too large", large, "too large at byte 0"},
        {"bad text", bytesOf(badBytes), "bad text at byte 18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(dir.file("bad.ccbi"), c.bytes));
        const ToolRun run = dump({"bad.ccbi"}, dir, dir.path());
        EXPECT_EQ(run.status, 1);
        // A fault late in the file must not leave half a dump on standard output, so nothing may
        // be printed before the whole file has been decoded.
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, HasSubstr("ccbi-dump: bad.ccbi: " + c.line));
    }
}

// Files only escape hatches make, dumped exactly.
TEST(CcbiDumpTool, DumpsValidOdditiesExactly) {
    TempDir dir;
    using namespace ccbi;
    // Version 4 with sequences (no channel keys), deferred binding with controllers.
    File old;
    // Version 4 is the one that cannot carry channels: ccbc answers a "sounds" key there with
    // "need version 5". The expected dump therefore has no channel keys.
    old.version = 4;
    old.deferred = true;
    old.sequences.push_back({0.5f, "A", 4, 4, {}, {}});
    old.autoPlay = 4;
    old.root.cls = "CCLayer";
    old.root.controller = "MainController";
    old.root.children.emplace_back();
    old.root.children.back().cls = "CCNode";
    // Odd values: an explicit cache with unused and duplicate entries and "ab\0cd"; raw bytes
    // for type-6 and type-5 floats, a bool byte 2 and a 32-zero integer with a tail bit.
    File odd;
    // "p" stands at index 4 and again at 14, and nothing refers to "unused". The length 5 is
    // needed because a string built from the literal alone would end at the NUL, as "ab".
    odd.stringCache = std::vector<std::string>{"unused", "LoginPanel", "Foo", "m", "p", "b", "c", "d", "e",
                                               "f", "t", "s", std::string("ab\0cd", 5), "x", "p", "sheet"};
    odd.root.cls = "LoginPanel";
    odd.root.memberKind = 3;
    odd.root.member = "m";
    odd.root.props.push_back(ccbitest::prop("p", kPosition, FloatPairUnit{1, 2, 9}));
    odd.root.props.push_back(ccbitest::prop("b", kBlendFunc, UIntPair{1, 32769}));
    odd.root.props.push_back(ccbitest::prop("c", kBlockCCControl, ControlBlockValue{"x", kTargetOwner, 0}, 2));
    odd.root.props.push_back(ccbitest::prop("d", kBlockCCControl, ControlBlockValue{"x", kTargetRoot, 1024}));
    Property f6 = ccbitest::prop("f", kFloat, FloatValue{});
    f6.rawValue = std::vector<uint8_t>{0x06, 0x00, 0x00, 0x20, 0x41};
    odd.root.props.push_back(f6);
    Property pair5 = ccbitest::prop("e", kFloatXY, FloatPair{});
    // Each half of the pair carries its own type byte followed by four bytes of float, so the
    // value takes ten bytes.
    pair5.rawValue = std::vector<uint8_t>{0x05, 0x00, 0x00, 0x80, 0x3F, 0x05, 0x00, 0x00, 0x20, 0x41};
    odd.root.props.push_back(pair5);
    Property check2 = ccbitest::prop("t", kCheck, BoolValue{});
    // A bool can hold only true or false, so the byte 2 has to go in as a raw value.
    check2.rawValue = std::vector<uint8_t>{0x02};
    odd.root.props.push_back(check2);
    Property tag = ccbitest::prop("s", kInteger, IntValue{});
    // Thirty-two zeros, the marking one and 32 tail bits make 65 bits, which is why the value
    // needs a ninth byte.
    tag.rawValue = ccbitest::hex("00 00 00 00 03 00 00 00 00");
    odd.root.props.push_back(tag);
    AnimatedProperty seven{"x", kFloat, {{0.0f, 14, 0.0f, NoValue{}}}};
    // Type 99 is outside the range 0 to 27. On a node's property that is an error, but a keyframe
    // list without values must still dump.
    AnimatedProperty ninetyNine{"x", 99, {{1.0f, 1, 0.0f, NoValue{}}}};
    odd.root.timelines.push_back({0, {seven, ninetyNine}});
    Node foo;
    foo.cls = "Foo";
    foo.props.push_back(ccbitest::prop(std::string("ab\0cd", 5), kText, StringValue{"sheet"}));
    // The same cache entry "sheet" serves as a property name here and as a value both here and in
    // the property above.
    foo.props.push_back(ccbitest::prop("sheet", kSpriteFrame, StringPair{"sheet", "x"}));
    odd.root.children.push_back(foo);

    // The pairs hold pointers, so both files are written without copying them. The name also
    // selects the expected dump.
    for (const auto& c : {std::pair<const char*, File*>{"old", &old}, {"odd", &odd}}) {
        SCOPED_TRACE(c.first);
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(write(*c.second, bytes, error)) << error;
        bytes.push_back(0x00);  // trailing bytes are ignored
        bytes.push_back(0x42);
        ASSERT_TRUE(writeFile(dir.file("f.ccbi"), bytesOf(bytes)));
        const ToolRun run = dump({dir.file("f.ccbi")}, dir);
        EXPECT_EQ(run.status, 0) << run.err;
        // The match is exact, so the two extra bytes must leave no trace in the text.
        EXPECT_EQ(run.out, readFile(dataPath(std::string("scenefile/") + c.first + ".dump.json")));
    }
}

}  // namespace
}  // namespace enginetest
