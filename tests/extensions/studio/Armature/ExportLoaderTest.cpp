// The binary export loader: node kinds, names and values of a small hand-laid file, stored
// and compressed, at an odd address; refused files (each malformed shape of the table),
// which leave a null root; and "null" strings read as empty without touching the buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/support/Limits.h"
#include "extensions/studio/Armature/utils/ExportLoader.h"
#include "tools/armature/CsbLayout.h"

namespace {

using armaturewriters::RawCsb;
using engine::extension::ExportFileHeader;
using engine::extension::ExportLoader;
using engine::extension::ExportNode;

// root {"name": "rig", "n": 1.5, "list": [1, "a"], "flag": true, "off": false,
//       "child": {"s": "null"}, "nothing": null, "num": null-as-number}
RawCsb sample() {
    RawCsb f;
    // Each letter fixes the kind of its member. As expectSample shows, the kind's number is the
    // letter's distance from N: N is 0 for null, O 1 for false, P 2 for true, Q 3 for object, R 4
    // for array, S 5 for string and T 6 for number.
    const int root = f.object("Root", {{'S', "name"}, {'T', "n"}, {'R', "list"}, {'P', "flag"},
                                       {'O', "off"}, {'Q', "child"}, {'N', "nothing"}, {'T', "num"}});
    const int child = f.object("Child", {{'S', "s"}});
    // Children are a count plus the offset of the first one, so siblings must lie next to each
    // other: the root's 8 children are nodes 1 to 8. Adding or moving a node shifts the numbers
    // behind it, and the nodeOffset arguments, as well as tests that index f.nodes, must follow.
    f.node(root, -1, 8, "", RawCsb::nodeOffset(1));      // 0 root
    f.node(root, 0, 0, "rig");                           // 1
    f.node(root, 1, 0, "1.5");                           // 2
    f.node(root, 2, 2, "", RawCsb::nodeOffset(9));       // 3 list
    f.node(root, 3, 0, "1");                             // 4
    f.node(root, 4, 0, "0");                             // 5
    f.node(root, 5, 1, "", RawCsb::nodeOffset(11));      // 6 child
    f.node(root, 6, 0, "null");                          // 7
    f.node(root, 7, 0, "null");                          // 8 a number reading "null"
    // Elements of an array have no attribute to give them a name or kind. For such a scalar the
    // third argument is the kind itself, 6 for a number, and the last one, otherwise a child
    // offset, is the offset of its name.
    f.node(-1, 0, 6, "1", f.str("first"));               // 9 list[0]
    f.node(-1, 0, 5, "a", f.str(""));                    // 10 list[1]
    f.node(child, 0, 0, "null");                         // 11 child.s
    return f;
}

// Shared by the stored, compressed and odd-address tests, so the same answers are demanded however
// the body is held in memory.
void expectSample(const ExportLoader& loader) {
    const ExportNode* root = loader.GetRootExportNode();
    EXPECT_EQ(root->GetType(&loader), 3);
    EXPECT_STREQ(root->GetName(&loader), "Root");
    // The count must be right before going on, because the loop below indexes the child array from
    // 0 to 7 without further checks.
    ASSERT_EQ(root->GetChildNum(&loader), 8);
    const ExportNode* m = root->GetChildArray(&loader);
    ASSERT_NE(m, nullptr);
    struct Row {
        const char* name;
        int type;
        const char* value;
        int children;
    };
    // Two members hold the text "null" here and both give it back unchanged, one being a null and
    // the other a number. Only the string child.s, checked further down, reads as empty.
    const Row rows[] = {{"name", 5, "rig", 0}, {"n", 6, "1.5", 0},   {"list", 4, "", 2},
                        {"flag", 2, "1", 0},   {"off", 1, "0", 0},   {"child", 3, "", 1},
                        {"nothing", 0, "null", 0}, {"num", 6, "null", 0}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(m[i].GetName(&loader), rows[i].name);
        EXPECT_EQ(m[i].GetType(&loader), rows[i].type) << rows[i].name;
        EXPECT_STREQ(m[i].GetValue(&loader), rows[i].value) << rows[i].name;
        EXPECT_EQ(m[i].GetChildNum(&loader), rows[i].children) << rows[i].name;
        // A node without children has to answer nullptr and not a pointer to some other node, even
        // though its offset field holds a value.
        if (rows[i].children == 0) {
            EXPECT_EQ(m[i].GetChildArray(&loader), nullptr) << rows[i].name;
        }
    }
    const ExportNode* list = m[2].GetChildArray(&loader);
    EXPECT_EQ(list[0].GetType(&loader), 6);
    EXPECT_STREQ(list[0].GetName(&loader), "first");
    EXPECT_STREQ(list[0].GetValue(&loader), "1");
    EXPECT_EQ(list[1].GetType(&loader), 5);
    EXPECT_STREQ(list[1].GetValue(&loader), "a");
    // A scalar element's type byte is no child count.
    EXPECT_EQ(list[0].GetChildNum(&loader), 0);
    const ExportNode* s = m[5].GetChildArray(&loader);
    EXPECT_STREQ(s->GetName(&loader), "s");
    EXPECT_STREQ(s->GetValue(&loader), "");
    EXPECT_STREQ(loader.GetExportObjectDescArray()[1].GetName(&loader), "Child");
    EXPECT_STREQ(loader.GetExportObjectDescArray()[0].GetAttribDescArray(&loader)[2].GetName(&loader), "list");
}

TEST(ExportLoaderTest, StoredBodyIsReadInPlace) {
    const std::string file = sample().file(false);
    // A string copy has its own storage, so a write by the loader into the caller's buffer would
    // show up in the comparison at the end.
    const std::string before = file;
    ExportLoader loader;
    ASSERT_TRUE(loader.ReadBinaryBuffer(file.data(), file.size()));
    // Without a body of its own the loader points into the caller's bytes, so the buffer must
    // outlive both the loader and the nodes taken from it.
    EXPECT_FALSE(loader.ownsBody());
    EXPECT_EQ(loader.GetFileHeader(), reinterpret_cast<const ExportFileHeader*>(file.data()));
    expectSample(loader);
    // Reading "null" strings left the caller's bytes alone.
    EXPECT_EQ(file, before);
}

TEST(ExportLoaderTest, CompressedBodyIsInflatedOnce) {
    const RawCsb f = sample();
    const std::string file = f.file(true);
    ExportLoader loader;
    ASSERT_TRUE(loader.ReadBinaryBuffer(file.data(), file.size()));
    EXPECT_TRUE(loader.ownsBody());
    EXPECT_EQ(loader.bodySize(), f.body().size());
    expectSample(loader);

    // A second file changes nothing.
    const std::string other = RawCsb().file(false);
    // The call succeeds but the loader keeps its first file, so reading another one takes a new
    // loader. The empty file passed here would fail expectSample if it had been taken over.
    EXPECT_TRUE(loader.ReadBinaryBuffer(other.data(), other.size()));
    expectSample(loader);
}

TEST(ExportLoaderTest, OddAddress) {
    for (bool compressed : {false, true}) {
        const std::string file = sample().file(compressed);
        // Allocated memory is aligned for ordinary types, so starting one byte in gives an odd
        // address. A stored body is then read in place with its records unaligned, while for the
        // compressed one this concerns the header and the packed bytes.
        std::vector<char> shifted(file.size() + 1);
        std::memcpy(shifted.data() + 1, file.data(), file.size());
        ExportLoader loader;
        ASSERT_TRUE(loader.ReadBinaryBuffer(shifted.data() + 1, file.size()));
        expectSample(loader);
    }
}

// The sample file (stored or compressed) with its header changed.
std::string withHeader(bool compressed, const std::function<void(ExportFileHeader&)>& change) {
    // The header is copied out, changed and written back, and the body stays as it was. The file
    // is therefore wrong in just the fields that the change touched.
    std::string file = sample().file(compressed);
    ExportFileHeader h = armaturewriters::headerOf(file);
    change(h);
    armaturewriters::setHeader(file, h);
    return file;
}

// One malformed file per row: each is refused, and the loader then answers a null root.
TEST(ExportLoaderTest, MalformedFilesAreRefused) {
    using Mutator = std::function<std::string()>;
    // The records are changed before the file is laid out, so the header still fits the areas and
    // only the altered record can cause the refusal.
    const auto withNodes = [](const std::function<void(RawCsb&)>& change) {
        RawCsb f = sample();
        change(f);
        return f.file(false);
    };
    struct Row {
        const char* what;
        Mutator make;
    };
    const std::vector<Row> rows = {
        {"60-byte header", [] { return sample().file(false).substr(0, 60); }},
        {"empty", [] { return std::string(); }},
        {"stored body past the end", [] { std::string f = sample().file(false); f.pop_back(); return f; }},
        {"compressed size past the end", [&] { return withHeader(true, [](ExportFileHeader& h) { h.compressedSize += 1; }); }},
        {"failed inflation", [] {
             std::string f = sample().file(true);
             // The flip starts after the header, so the sizes and offsets stay valid and it is the
             // inflation that has to fail.
             for (size_t i = sizeof(ExportFileHeader); i < f.size(); ++i) f[i] = static_cast<char>(f[i] ^ 0x5a);
             return f;
         }},
        {"inflation one byte short", [&] { return withHeader(true, [](ExportFileHeader& h) { h.bodySize += 1; }); }},
        {"inflation one byte long", [&] { return withHeader(true, [](ExportFileHeader& h) { h.bodySize -= 1; }); }},
        {"body size beyond the cap", [&] {
             return withHeader(true, [](ExportFileHeader& h) {
                 h.bodySize = static_cast<uint32_t>(engine::kMaxResourceBytes + 1);
             });
         }},
        {"body size beyond any inflation ratio", [&] {
             // Deflate cannot expand data by more than about 1032 to 1, so a body size of 2000
             // times the compressed size is impossible and can be refused from the header alone.
             return withHeader(true, [](ExportFileHeader& h) { h.bodySize = h.compressedSize * 2000; });
         }},
        {"node area past the body", [&] { return withHeader(false, [](ExportFileHeader& h) { h.nodeAreaOffset = h.bodySize - 8; }); }},
        {"attribute area past the body", [&] { return withHeader(false, [](ExportFileHeader& h) { h.attribAreaOffset = h.bodySize + 1; }); }},
        {"string area past the body", [&] { return withHeader(false, [](ExportFileHeader& h) { h.stringAreaOffset = h.bodySize; }); }},
        {"child range past the body", [&] { return withNodes([](RawCsb& f) { f.nodes[3].childCountOrType = 200; }); }},
        {"child offset past the body", [&] { return withNodes([](RawCsb& f) { f.nodes[6].childOffset = 0xFFFFFFF0u; }); }},
        {"object index past the body", [&] { return withNodes([](RawCsb& f) { f.nodes[11].objectIndex = 3000; }); }},
        {"attribute index past the body", [&] { return withNodes([](RawCsb& f) { f.nodes[1].attribIndex = 30000; }); }},
        {"type letter Z", [&] { return withNodes([](RawCsb& f) { f.attribs[1].typeLetter = 'Z'; }); }},
        {"scalar type 7", [&] { return withNodes([](RawCsb& f) { f.nodes[9].childCountOrType = 7; }); }},
        {"scalar type 3", [&] { return withNodes([](RawCsb& f) { f.nodes[10].childCountOrType = 3; }); }},
        {"string area without NUL", [&] {
             return withNodes([](RawCsb& f) {
                 // With no NUL left, a string read as C text could run past the end of the area,
                 // so the file has to be refused before a name or value is handed out.
                 for (char& c : f.strings) if (c == '\0') c = 'x';
             });
         }},
        {"300-deep chain", [] {
             RawCsb f;
             f.str("x");
             // Each node is an array whose one child is the next node. The 300 arrays exceed the
             // 256 levels named in the refusal text, though every single range lies within the
             // body.
             for (int i = 0; i < 300; ++i) f.node(-1, -1, 1, "", RawCsb::nodeOffset(i + 1));
             f.node(-1, 0, 6, "1");
             return f.file(true);
         }},
        {"self-referencing node", [] {
             RawCsb f;
             // The node's only child is the node itself. Its range is valid, so a check of bounds
             // alone would pass it and a walk without a limit would not end.
             f.node(-1, -1, 1, "", RawCsb::nodeOffset(0));
             return f.file(false);
         }},
        {"shared child ranges", [] {
             // Each level's two arrays both hold the next level's two: 2^40 visits.
             RawCsb f;
             f.node(-1, -1, 2, "", RawCsb::nodeOffset(1));
             // Nodes 1 and 2 both point at 3 and 4, those at 5 and 6, and so on up to the two
             // numbers at 81 and 82. That is 83 records and only 42 levels, so the depth limit
             // does not catch it; the number of visits has to be bounded as well.
             for (int level = 0; level < 40; ++level) {
                 f.node(-1, -1, 2, "", RawCsb::nodeOffset(3 + 2 * level));
                 f.node(-1, -1, 2, "", RawCsb::nodeOffset(3 + 2 * level));
             }
             f.node(-1, 0, 6, "1");
             f.node(-1, 0, 6, "2");
             return f.file(false);
         }},
    };
    for (const Row& row : rows) {
        const std::string file = row.make();
        // A new loader for each row is needed, since a loader that has accepted a file ignores
        // later ones and would hide a wrong result.
        ExportLoader loader;
        EXPECT_FALSE(loader.ReadBinaryBuffer(file.data(), file.size())) << row.what;
        // Even after a refusal the root is a real node of type null with empty texts and no
        // children, so a caller can walk it without testing the pointer. GetFileHeader is the
        // exception and answers nullptr.
        const ExportNode* root = loader.GetRootExportNode();
        ASSERT_NE(root, nullptr) << row.what;
        EXPECT_EQ(root->GetType(&loader), 0) << row.what;
        EXPECT_EQ(root->GetChildNum(&loader), 0) << row.what;
        EXPECT_EQ(root->GetChildArray(&loader), nullptr) << row.what;
        EXPECT_STREQ(root->GetName(&loader), "") << row.what;
        EXPECT_STREQ(root->GetValue(&loader), "") << row.what;
        EXPECT_EQ(loader.GetFileHeader(), nullptr) << row.what;
    }
}

// A refused file says which check failed and where, for the reader's log line.
TEST(ExportLoaderTest, ARefusalNamesTheCheckAndItsOffset) {
    std::string truncated = sample().file(false);
    truncated.pop_back();
    RawCsb wide = sample();
    // Node 3 is the list with two elements. Claiming 200 makes its child range run past the end of
    // the body.
    wide.nodes[3].childCountOrType = 200;
    RawCsb deep;
    deep.str("x");
    for (int i = 0; i < 300; ++i) deep.node(-1, -1, 1, "", RawCsb::nodeOffset(i + 1));
    deep.node(-1, 0, 6, "1");
    const struct {
        std::string file;
        std::string reason;
    } rows[] = {
        {sample().file(false).substr(0, 60), "60 bytes, shorter than the 88-byte header"},
        {truncated, "the header's body size (offset 64) is "},
        {withHeader(true, [](ExportFileHeader& h) { h.bodySize += 1; }), "the compressed body at offset 88 does not inflate"},
        {withHeader(false, [](ExportFileHeader& h) { h.stringAreaOffset = h.bodySize; }),
         "the string area (header offset 84) starts at "},
        {wide.file(false), " has 200 children at body offset "},
        {deep.file(true), "is nested deeper than 256 levels"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        ExportLoader loader;
        EXPECT_FALSE(loader.ReadBinaryBuffer(row.file.data(), row.file.size()));
        // Only a part of the message is compared, so the sizes and offsets that follow from the
        // sample's layout can change without touching these rows.
        EXPECT_NE(loader.refusal().find(row.reason), std::string::npos) << loader.refusal();
    }
    const std::string good = sample().file(false);
    ExportLoader loader;
    EXPECT_TRUE(loader.ReadBinaryBuffer(good.data(), good.size()));
    // The reason stays empty for an accepted file, so a filled one always means that this loader
    // refused its input.
    EXPECT_EQ(loader.refusal(), "");
}

TEST(ExportLoaderTest, NestingAtTheLimitIsAccepted) {
    RawCsb f;
    // kMaxDepth - 1 nested arrays and the number inside them make exactly kMaxDepth levels, the
    // deepest tree still accepted. The 300-deep row covers the other side of the limit.
    for (int i = 0; i < ExportLoader::kMaxDepth - 1; ++i) f.node(-1, -1, 1, "", RawCsb::nodeOffset(i + 1));
    f.node(-1, 0, 6, "1");
    const std::string file = f.file(false);
    ExportLoader loader;
    EXPECT_TRUE(loader.ReadBinaryBuffer(file.data(), file.size()));
}

TEST(ExportLoaderTest, BadStringOffsetsReadEmpty) {
    RawCsb f = sample();
    // Added to the start of the string area in 32 bits, an offset this large could wrap round to a
    // place inside the body, so the bound has to be checked without such a sum.
    f.nodes[1].valueOffset = 0xFFFFFF00u;                        // far past the area
    // The size of the area is the first offset outside it, so this catches a comparison that lets
    // the end itself through.
    f.nodes[2].valueOffset = static_cast<uint32_t>(f.strings.size());  // just past its end
    f.attribs[0].nameOffset = 0x7FFFFFFFu;
    f.nodes[9].childOffset = 0xFFFFFFFFu;                        // a scalar element's name
    f.objects[0].nameOffset = 0xFFFFFFF0u;
    const std::string file = f.file(false);
    ExportLoader loader;
    // A bad string offset does not refuse the file, unlike a bad node range. The damage stays with
    // the one name or value, which reads as empty, and the rest of the tree remains usable.
    ASSERT_TRUE(loader.ReadBinaryBuffer(file.data(), file.size()));
    const ExportNode* m = loader.GetRootExportNode()->GetChildArray(&loader);
    EXPECT_STREQ(m[0].GetValue(&loader), "");
    EXPECT_STREQ(m[0].GetName(&loader), "");
    EXPECT_STREQ(m[1].GetValue(&loader), "");
    EXPECT_STREQ(m[2].GetChildArray(&loader)[0].GetName(&loader), "");
    EXPECT_STREQ(loader.GetRootExportNode()->GetName(&loader), "");
    // The last string still reads whole.
    EXPECT_STREQ(m[5].GetChildArray(&loader)[0].GetName(&loader), "s");
}

}  // namespace
