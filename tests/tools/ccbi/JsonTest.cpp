// The JSON form both ways: the golden files, fromJson(toJson(D)) == D over seeded documents,
// number texts, the dump layout and the structural refusals that hold without lint.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "extensions/CCBReader/format/Decoder.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/ccbi/Fixtures.h"
#include "tools/ccbi/SceneJson.h"
#include "tools/ccbi/Writer.h"

namespace {

using namespace ccbi;
using ::testing::HasSubstr;

// One line per diagnostic and an empty text for none, so it serves both as a failure message and
// as the text searched for an expected reason.
std::string joined(const std::vector<Diagnostic>& diagnostics) {
    std::string out;
    for (const Diagnostic& d : diagnostics) out += formatDiagnostic(d) + "\n";
    return out;
}

// Checks three steps per golden file: the committed JSON reads as the built document, that
// document writes to the golden bytes, and the built document dumps as the committed dump text.
TEST(CcbiJson, GoldenJsonCompilesToTheGoldenBytesAndDumpsAsCommitted) {
    for (const auto& golden : ccbitest::goldenFiles()) {
        SCOPED_TRACE(golden.name);
        const std::string json = enginetest::readFile(enginetest::dataPath(std::string("scenefile/") + golden.name + ".json"));
        // Stops on an empty text here, so that a data file that yields nothing does not show up as
        // a confusing parse error.
        ASSERT_FALSE(json.empty());
        File file;
        std::vector<Diagnostic> diagnostics;
        // The last argument turns the lint on, so the golden files must obey its rules as well as
        // the structure. ASSERT leaves the whole test, so golden files after a failing one are not
        // checked.
        ASSERT_TRUE(fromJson(json, file, diagnostics, true)) << joined(diagnostics);
        EXPECT_TRUE(file == golden.document());
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(write(file, bytes, error)) << error;
        // The expected bytes go through hex and back, so spacing and letter case in the table do
        // not matter and a mismatch prints as hex text.
        EXPECT_EQ(ccbitest::toHex(bytes), ccbitest::toHex(ccbitest::hex(golden.hex)));

        std::string dump;
        // Dumps the built document and not the one just read, so an error in the reader cannot
        // hide one in the dump.
        ASSERT_TRUE(toJson(golden.document(), dump));
        EXPECT_EQ(dump, enginetest::readFile(enginetest::dataPath(std::string("scenefile/") + golden.name + ".dump.json")));
    }
}

TEST(CcbiJson, FromJsonOfToJsonGivesTheDocumentBack) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        File file = ccbitest::randomFile(seed);
        std::string dump;
        ASSERT_TRUE(toJson(file, dump));
        File back;
        std::vector<Diagnostic> diagnostics;
        // Lint is off because random files may refer to sequences that do not exist or repeat an
        // id.
        ASSERT_TRUE(fromJson(dump, back, diagnostics, false)) << joined(diagnostics) << dump;
        // The JSON form has a single "nan", which reads back as 0x7FC00000, so payload bits are
        // lost on the way. The original is brought to the same pattern before the comparison, but
        // only after it was dumped with its payloads.
        canonicalizeNaNs(file);
        EXPECT_TRUE(back == file);
        std::string again;
        ASSERT_TRUE(toJson(back, again));
        EXPECT_EQ(again, dump) << "the dump is stable";
    }
}

// A file whose root has one property written as `prop` (a JSON object text).
std::string withProp(const std::string& prop) {
    // The text is inserted as it is, so the caller must pass one complete JSON object.
    return R"({"format": "ccbc-1", "root": {"class": "CCNode", "props": [)" + prop + "]}}";
}

// Both at() and std::get throw when the property is absent or not a float, so a wrong document
// fails the test instead of yielding a stray number.
float rootFloat(const File& f) { return std::get<FloatValue>(f.root.props.at(0).value).v; }

// Accepted values are compared by bits, because -0 equals 0 and a NaN does not equal itself.
// Refused ones are matched by a part of their message.
TEST(CcbiJson, ReadsNumbersFromTheirText) {
    // The long decimal lies just above 1 + 2^-24, the midpoint between 1 and the next float. As a
    // double it rounds to exactly that midpoint, and a second rounding to float would go to the
    // even neighbour 1.0 (0x3F800000). Reading the text straight to a float gives 0x3F800001.
    const struct {
        const char* prop;
        uint32_t bits;
    } floats[] = {
        {R"({"name": "f", "type": "Float", "value": 0.1})", 0x3DCCCCCDu},
        {R"({"name": "f", "type": "Float", "value": -0})", 0x80000000u},
        {R"({"name": "f", "type": "Float", "value": 1e2})", 0x42C80000u},
        // The float nearest to the text, not the float nearest to the double nearest to it.
        {R"({"name": "f", "type": "Float", "value": 1.00000005960464477550})", 0x3F800001u},
        {R"({"name": "f", "type": "Float", "value": "nan"})", 0x7FC00000u},
        {R"({"name": "f", "type": "Float", "value": "-inf"})", 0xFF800000u},
    };
    for (const auto& c : floats) {
        SCOPED_TRACE(c.prop);
        File f;
        std::vector<Diagnostic> d;
        ASSERT_TRUE(fromJson(withProp(c.prop), f, d, false)) << joined(d);
        const float v = rootFloat(f);
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        EXPECT_EQ(bits, c.bits);
    }
    // 1.0 and 1e3 are refused for an Integer because of how they are written, although their
    // values are whole. The limits are tested one step outside: 2147483648 for a signed 32-bit
    // number, 256 for a byte and 28 for a type. 1e39 exceeds the largest float, about 3.4e38. A
    // quoted "1" is refused even though "nan" and "-inf" are accepted as strings.
    const struct {
        const char* prop;
        const char* message;
    } refused[] = {
        {R"({"name": "i", "type": "Integer", "value": 1.0})", "expects a whole number, not 1.0"},
        {R"({"name": "i", "type": "Integer", "value": 1e3})", "expects a whole number"},
        {R"({"name": "i", "type": "Integer", "value": 2147483648})", "out of range"},
        {R"({"name": "i", "type": "Integer", "value": -2147483649})", "out of range"},
        {R"({"name": "b", "type": "Byte", "value": 256})", "out of range (0 to 255)"},
        {R"({"name": "p", "type": "Check", "value": true, "platform": 256})", "out of range (0 to 255)"},
        {R"({"name": "f", "type": "Float", "value": 1e39})", "out of range for a float"},
        {R"({"name": "f", "type": "Float", "value": "1"})", "expects a number"},
        {R"({"name": "t", "type": 28, "value": 1})", "out of range (0 to 27)"},
        {R"({"name": "c", "type": "Color3", "value": [1, 2]})", "expects [r, g, b]"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.prop);
        File f;
        std::vector<Diagnostic> d;
        EXPECT_FALSE(fromJson(withProp(c.prop), f, d, false));
        EXPECT_THAT(joined(d), HasSubstr(c.message));
    }
}

// All of these are read with the lint off, so each refusal comes from the structure itself.
TEST(CcbiJson, RefusesWhatTheStreamCannotCarryEvenWithoutLint) {
    std::string deep = R"({"format": "ccbc-1", "root": )";
    // The loop opens 256 nodes and the innermost one makes 257 levels, one more than allowed.
    for (int i = 1; i < 257; ++i) deep += R"({"class": "CCNode", "children": [)";
    deep += R"({"class": "CCNode"})";
    for (int i = 1; i < 257; ++i) deep += "]}";
    deep += "}";
    // Several rows sit just past a limit: a class name of 65536 bytes against 65535, version 6
    // against 5. The stray x is the 51st character of its line, counted from 1. In the bad
    // encoding, 0xC3 starts a two-byte UTF-8 sequence that 0x28 cannot continue. The NUL is
    // appended to a std::string because a plain literal would be cut off there.
    const struct {
        std::string json;
        const char* message;
    } cases[] = {
        {R"({"format": "ccbc-1", "root": {"class": "CCNode"}, "extra": 1})", "unknown key \"extra\""},
        {R"({"format": "ccbc-1", "root": {"class": "CCNode", "class": "CCNode"}})", "root: duplicate key \"class\""},
        {R"({"format": "ccbc-2", "root": {"class": "CCNode"}})", "format: must be \"ccbc-1\""},
        {R"({"format": "ccbc-1"})", "\"root\" is missing"},
        {R"({"format": "ccbc-1", "version": 6, "root": {"class": "CCNode"}})", "version: 6 is out of range (0 to 5)"},
        {R"({"format": "ccbc-1", "version": 4, "sequences": [{"name": "a", "callbacks": []}], "root": {"class": "CCNode"}})",
         "sequences[0]: \"callbacks\" and \"sounds\" need version 5"},
        {R"({"format": "ccbc-1", "root": {"class": "A\u0000B"}})", "root.class: a string cannot hold a NUL"},
        {R"({"format": "ccbc-1", "root": {"class": ")" + std::string(65536, 'a') + "\"}}", "at most 65535 bytes"},
        {R"({"format": "ccbc-1", "root": {"class": "CCNode", "controller": "C"}})", "a controller needs"},
        {R"({"format": "ccbc-1", "root": {"class": "CCNode", "member": {"name": "m", "target": "none"}}})",
         "root.member.target: expects \"root\", \"owner\" or a number of at least 1"},
        {withProp(R"({"name": "opacty", "value": 1})"),
         "root.props[0] (\"opacty\"): CCNode has no property \"opacty\"; a custom property needs an explicit type"},
        {withProp(R"({"name": "position", "value": [1, 2], "scaleType": 0})"), "unknown key \"scaleType\""},
        {R"({"format": "ccbc-1", "root": {"class": "CCNode", "animations": [{"sequence": 0, "properties": [
            {"name": "rotation", "keyframes": [{"time": 0, "easing": "linear", "value": 1}]},
            {"name": "r", "type": 99, "keyframes": [{"time": 0, "value": 1}]},
            {"name": "rotation", "keyframes": [{"time": 0, "easing": {"type": "linear", "opt": 1}, "value": 1}]}]}]}})",
         "carries no value"},
        {R"({"format": "ccbc-1", "root": {"class": "CCNode", "animations": [{"sequence": 0, "properties": [
            {"name": "rotation", "keyframes": [{"time": 0, "easing": {"type": "linear", "opt": 1}, "value": 1}]}]}]}})",
         "easing 1 takes no \"opt\""},
        {R"({"format": "ccbc-1", "autoPlay": "nope", "root": {"class": "CCNode"}})", "autoPlay: no sequence is named"},
        {deep, "more than 256 node levels"},
        {R"({"format": "ccbc-1", "root": {"class": "CCNode"}} x)", "line 1, column 51"},
        {"{\"format\": \"ccbc-1\", \"root\": {\"class\": \"\xC3\x28\"}}", "Invalid encoding"},
        {std::string(R"({"format": "ccbc-1", "root": {"class": "CCNode"}})") + '\0' + "x", "a NUL byte"},
        {std::string(700, '[') + std::string(700, ']'), "nested deeper than 600"},
    };
    for (const auto& c : cases) {
        // Some of these texts are tens of thousands of characters long, so the trace shows only
        // the start.
        SCOPED_TRACE(c.json.substr(0, 120));
        File f;
        std::vector<Diagnostic> d;
        EXPECT_FALSE(fromJson(c.json, f, d, false));
        EXPECT_THAT(joined(d), HasSubstr(c.message));
    }
    // 256 levels are fine, and comments are allowed.
    std::string levels256 = "// a comment\n{\"format\": \"ccbc-1\", /* the root */ \"root\": ";
    // This loop runs 255 times, so with the innermost node there are exactly 256 levels, the
    // largest depth accepted.
    for (int i = 1; i < 256; ++i) levels256 += R"({"class": "CCNode", "children": [)";
    levels256 += R"({"class": "CCNode"})";
    for (int i = 1; i < 256; ++i) levels256 += "]}";
    levels256 += "}";
    File f;
    std::vector<Diagnostic> d;
    EXPECT_TRUE(fromJson(levels256, f, d, false)) << joined(d);
}

// Uses many numbers without a name, such as target 3, position type 9 and property type 99, to
// show that the dump keeps them as numbers instead of failing or dropping them.
TEST(CcbiJson, DumpsEnumerationsByNameAndOtherNumbersAsNumbers) {
    File f;
    f.root.cls = "LoginPanel";
    f.root.memberKind = 3;
    f.root.member = "m";
    // The float 0.1f has to appear as 0.1 and not as its longer double expansion, and the negative
    // zero has to keep its sign.
    f.root.props.push_back(ccbitest::prop("p", kPosition, FloatPairUnit{0.1f, -0.0f, 9}));
    f.root.props.push_back(ccbitest::prop("b", kBlendFunc, UIntPair{0x302, 32769}));
    // Event masks 0 and 1024 are dumped as numbers, while 257 = 256 + 1 splits into the two names
    // valueChanged and touchDown.
    f.root.props.push_back(ccbitest::prop("c", kBlockCCControl, ControlBlockValue{"on\"OK\"\n", 3, 0}, 2));
    f.root.props.push_back(ccbitest::prop("d", kBlockCCControl, ControlBlockValue{"x", kTargetOwner, 1024}));
    f.root.props.push_back(ccbitest::prop("e", kBlockCCControl, ControlBlockValue{"x", kTargetRoot, 257}));
    // An empty first string means that there is no sheet, so the dump writes a "file" key instead
    // of "sheet" and "frame".
    f.root.props.push_back(ccbitest::prop("s", kSpriteFrame, StringPair{"", "a.png"}));
    AnimatedProperty odd;
    odd.name = "x";
    odd.type = 99;
    // Type 99 carries no value, which the dump shows as null.
    odd.keyframes.push_back({1.0f, 14, 0.0f, NoValue{}});
    f.root.timelines.push_back({7, {odd}});
    std::string dump;
    ASSERT_TRUE(toJson(f, dump));
    // The expected pieces include line breaks and indentation, so a change of layout fails here as
    // well as a change of content.
    for (const char* expected : {
             "\"class\": \"LoginPanel\",\n    \"member\": {\n      \"name\": \"m\",\n      \"target\": 3\n    },",
             "\"value\": [0.1, -0],\n        \"positionType\": 9\n",
             "\"value\": [\"GL_SRC_ALPHA\", 32769]\n",
             "\"selector\": \"on\\\"OK\\\"\\n\",\n          \"target\": 3,\n          \"events\": 0\n        },\n        "
             "\"platform\": 2\n",
             "\"events\": 1024\n",
             "\"events\": [\"touchDown\", \"valueChanged\"]\n",
             "\"value\": {\n          \"file\": \"a.png\"\n        }",
             "\"sequence\": 7,",
             "\"type\": 99,",
             "\"easing\": {\n                  \"type\": 14\n                },\n                \"value\": null\n",
         }) {
        EXPECT_THAT(dump, HasSubstr(expected));
    }
    // Not UTF-8: refused, with the string named.
    f.root.props[5].value = StringPair{"", "\xC3("};
    // Index 5 above is the "s" property, the sixth one added, so inserting another before it
    // breaks this step. The third argument of toJson receives the string that could not be
    // written.
    std::string bad;
    EXPECT_FALSE(toJson(f, dump, &bad));
    EXPECT_EQ(bad, "\xC3(");
}

}  // namespace
