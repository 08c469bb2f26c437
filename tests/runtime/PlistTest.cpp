/*
 * Checks property list reading and writing, first on text in memory and then through the file
 * utilities in a bundle folder. Reading builds a tree of dictionaries, arrays and strings in which
 * numbers and flags arrive as text, unsupported values are dropped, and a malformed document
 * yields no tree at all. The test owns the root it gets back, and the children are held by their
 * parents, so releasing the root ends the tree. Writing covers dictionaries, arrays and strings
 * and leaves out integer objects, so a round trip loses those.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCPlist.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/writers/PlistTexts.h"

using engine::CCArray;
using engine::CCDictionary;
using engine::CCInteger;
using engine::CCObject;
using engine::CCString;
using enginetest::BundleFixture;
using enginetest::LogCapture;
using enginetest::plistDocument;

namespace {

// The keys of a dictionary in walk order.
std::vector<std::string> keysOf(CCDictionary* dict) {
    // The walk follows the order in which entries were set, so comparing this list checks order
    // and dropped keys in one step.
    std::vector<std::string> keys;
    engine::CCDictElement* element = nullptr;
    CCDICT_FOREACH(dict, element) keys.emplace_back(element->getStrKey());
    return keys;
}

// Answers "<absent>" for a missing key and also for a value that is not a string, since the cast
// gives null in both cases. A comparison then fails with readable text instead of reading through
// null.
std::string textAt(CCDictionary* dict, const std::string& key) {
    auto* s = dynamic_cast<CCString*>(dict->objectForKey(key));
    return s != nullptr ? s->m_sString : "<absent>";
}

// The caller owns the result and must release it; null means the text was refused. The size goes
// along with the pointer, so zero bytes in the text do not cut it short.
CCObject* readText(const std::string& text, std::string* error = nullptr) {
    return engine::plist::read(text.data(), text.size(), error);
}

// A dictionary of string values, for writing.
void putText(CCDictionary* dict, const std::string& key, const std::string& value) {
    // The dictionary takes its own reference, so the one from new is given up here; otherwise each
    // string would leak.
    CCString* s = new CCString(value);
    dict->setObject(s, key);
    s->release();
}

}  // namespace

TEST(PlistRead, EveryKindMapsByTheTable) {
    CCObject* root = readText(enginetest::plistOfEveryKind());
    auto* dict = dynamic_cast<CCDictionary*>(root);
    ASSERT_NE(dict, nullptr);
    struct Case {
        const char* key;
        const char* text;
    };
    // The expected values show that numbers stay text: 18446744073709551615, the largest unsigned
    // 64-bit value, arrives in full and "1.50" keeps its last zero. Flags become "1" and "0". An
    // absent entry is dropped without failing the document.
    const Case cases[] = {
        {"name", "hero & co"}, {"count", "5"},      {"padded", "7"},      {"negative", "-12"},
        {"huge", "18446744073709551615"},           {"scale", "1.50"},    {"yes", "1"},
        {"no", "0"},           {"empty", ""},       {"when", "<absent>"}, {"blob", "<absent>"},
        {"odd", "<absent>"},   {"badInt", "<absent>"}, {"tooBig", "<absent>"}, {"badReal", "<absent>"},
    };
    // This alone cannot tell a dropped key from a value of another class, hence the comparison of
    // the key list after it.
    for (const auto& c : cases) EXPECT_EQ(textAt(dict, c.key), c.text) << c.key;
    // Document order, dropped entries leaving no key.
    EXPECT_EQ(keysOf(dict), (std::vector<std::string>{"name", "count", "padded", "negative", "huge", "scale", "yes",
                                                      "no", "empty"}));
    root->release();
}

TEST(PlistRead, NestingKeepsItsStructure) {
    CCObject* root = readText(plistDocument(
        "<dict><key>outer</key><array><string>first</string><dict><key>inner</key><integer>3</integer></dict>"
        "<date>2001-01-01T00:00:00Z</date></array></dict>"));
    auto* dict = dynamic_cast<CCDictionary*>(root);
    ASSERT_NE(dict, nullptr);
    auto* array = dynamic_cast<CCArray*>(dict->objectForKey(std::string("outer")));
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->count(), 2u);  // the date is dropped
    EXPECT_EQ(static_cast<CCString*>(array->objectAtIndex(0))->m_sString, "first");
    auto* inner = dynamic_cast<CCDictionary*>(array->objectAtIndex(1));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(textAt(inner, "inner"), "3");
    // Every object read is held once, by its parent only.
    EXPECT_EQ(array->retainCount(), 1u);
    EXPECT_EQ(inner->retainCount(), 1u);
    root->release();
}

TEST(PlistRead, BadDocumentsFailWhole) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The faults sit at different depths, yet each gives null: a lone key inside a nested
    // dictionary discards the array around it as well.
    const Case cases[] = {
        {"binary", std::string("bplist00\xd1\x01\x02", 11)},
        {"not xml", "hello"},
        {"not a plist", "<root><dict/></root>"},
        {"no container", plistDocument("<string>x</string>")},
        {"empty plist", plistDocument("")},
        {"key without value", plistDocument("<dict><key>a</key></dict>")},
        {"two keys", plistDocument("<dict><key>a</key><key>b</key><string>x</string></dict>")},
        {"value without key", plistDocument("<dict><string>x</string></dict>")},
        {"deep key without value", plistDocument("<array><dict><key>a</key></dict></array>")},
        {"nesting 65", enginetest::nestedArraysPlist(65)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        // Declared per row, so a message left by the previous row cannot pass for this one's.
        std::string error;
        EXPECT_EQ(readText(c.text, &error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // Together with the row for 65 this pins the depth limit from both sides: 64 nested arrays are
    // read, one more is refused.
    CCObject* deepest = readText(enginetest::nestedArraysPlist(64));
    EXPECT_NE(deepest, nullptr);
    if (deepest != nullptr) deepest->release();
}

TEST(PlistWrite, StandardTextWithTabsInElementOrder) {
    CCDictionary* dict = new CCDictionary();
    // Set before "a" and expected first in the output, so the writer must not sort the keys.
    putText(dict, "b", "two & <three>");
    // Each object is released as soon as its container holds it, so the final release of the
    // dictionary ends them all.
    CCArray* list = new CCArray();
    CCString* item = new CCString("i");
    list->addObject(item);
    item->release();
    dict->setObject(list, "a");
    list->release();
    // An integer object has no written form: its key must vanish along with it, or the output
    // would hold a key without a value, which the reader refuses.
    CCInteger* number = new CCInteger(5);
    dict->setObject(number, "dropped");
    number->release();

    // The whole text is compared, so the header, the tabs and the last line end are fixed too.
    EXPECT_EQ(engine::plist::write(dict),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "\t<dict>\n"
              "\t\t<key>b</key>\n"
              "\t\t<string>two &amp; &lt;three&gt;</string>\n"
              "\t\t<key>a</key>\n"
              "\t\t<array>\n"
              "\t\t\t<string>i</string>\n"
              "\t\t</array>\n"
              "\t</dict>\n"
              "</plist>\n");
    dict->release();
}

TEST(PlistText, BlanksAndLineEndsReadBackExactly) {
    for (const enginetest::ExactText& row : enginetest::exactTexts()) {
        SCOPED_TRACE(row.name);
        // The same text as a key, within the dictionary's 256 bytes.
        const std::string key = row.text.substr(0, 256);
        // The key as it should read back from the hand-written document, cut to the same 256
        // bytes.
        const std::string handKey = row.handWritten.substr(0, 256);
        CCDictionary* dict = new CCDictionary();
        // Goes in first because the plain parser below looks at the first string element and
        // expects this text there.
        putText(dict, "v", row.text);
        putText(dict, key, "key");
        const std::string written = engine::plist::write(dict);
        dict->release();

        CCObject* back = readText(written);
        ASSERT_NE(dynamic_cast<CCDictionary*>(back), nullptr);
        EXPECT_EQ(textAt(static_cast<CCDictionary*>(back), "v"), row.text);
        EXPECT_EQ(textAt(static_cast<CCDictionary*>(back), key), "key");
        back->release();

        // The file alone carries the text: a plain parser reads it back too.
        tinyxml2::XMLDocument plain(true, tinyxml2::PRESERVE_WHITESPACE);
        ASSERT_EQ(plain.Parse(written.data(), written.size()), tinyxml2::XML_SUCCESS);
        // The writer keeps insertion order, so the first string element is the value of "v".
        const tinyxml2::XMLElement* value = plain.RootElement()->FirstChildElement("dict")->FirstChildElement("string");
        ASSERT_NE(value, nullptr);
        // GetText answers null for an element without text, and a std::string must not be built
        // from null.
        EXPECT_EQ(std::string(value->GetText() != nullptr ? value->GetText() : ""), row.text);

        // Here the text goes in as it stands, with no writer to encode it, so the result is
        // compared with handWritten. The two can differ because XML reading turns a carriage
        // return and line feed pair into a single line feed.
        CCObject* hand = readText(plistDocument("<dict><key>v</key><string>" + row.text + "</string><key>" + key +
                                                "</key><string>key</string></dict>"));
        ASSERT_NE(dynamic_cast<CCDictionary*>(hand), nullptr);
        EXPECT_EQ(textAt(static_cast<CCDictionary*>(hand), "v"), row.handWritten);
        EXPECT_EQ(textAt(static_cast<CCDictionary*>(hand), handKey), "key");
        hand->release();
    }
}

TEST(PlistText, OnlyStringAndKeyTextsAreKept) {
    // Markup inside a CDATA section is text, a blank between containers is layout.
    CCObject* root = readText(plistDocument(
        "<dict> <key>c</key> <string><![CDATA[<string> </string>]]></string>\n"
        "<key>a</key><array> </array><key>d</key><dict>\t</dict></dict>"));
    auto* dict = dynamic_cast<CCDictionary*>(root);
    ASSERT_NE(dict, nullptr);
    // The blanks between the tags neither add entries nor upset the pairing of keys with values.
    EXPECT_EQ(keysOf(dict), (std::vector<std::string>{"c", "a", "d"}));
    // The section holds what looks like a string element, and all of it, the inner blank included,
    // arrives as characters.
    EXPECT_EQ(textAt(dict, "c"), "<string> </string>");
    auto* array = dynamic_cast<CCArray*>(dict->objectForKey(std::string("a")));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->count(), 0u);
    root->release();
}

// ---- through the file utilities ----

TEST_F(BundleFixture, WriteThenReadRoundTrips) {
    CCDictionary* dict = new CCDictionary();
    // The three escaped bytes are one UTF-8 character, so this value tests multi-byte text and
    // markup characters together.
    putText(dict, "title", "Kelvoran \xe2\x98\x85 <&>");
    // Blanks at both ends would be lost if either direction trimmed its text.
    putText(dict, "blank", "  spaced  ");
    CCDictionary* inner = new CCDictionary();
    putText(inner, "x", "1");
    CCArray* list = new CCArray();
    list->addObject(inner);
    inner->release();
    dict->setObject(list, "frames");
    list->release();
    CCInteger* number = new CCInteger(7);
    dict->setObject(number, "count");
    number->release();

    const std::string path = bundle.file("out.plist");
    // Writing takes the full path, while the reader below gets the bare name and finds the file in
    // the bundle.
    ASSERT_TRUE(utils->writeToFile(dict, path));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask strips the file type bits; what remains must be read and write for the owner and
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    CCDictionary* back = utils->createCCDictionaryWithContentsOfFile("out.plist");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(keysOf(back), (std::vector<std::string>{"title", "blank", "frames"}));  // "count" dropped
    EXPECT_EQ(textAt(back, "title"), "Kelvoran \xe2\x98\x85 <&>");
    EXPECT_EQ(textAt(back, "blank"), "  spaced  ");
    auto* frames = dynamic_cast<CCArray*>(back->objectForKey(std::string("frames")));
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->count(), 1u);
    EXPECT_EQ(textAt(static_cast<CCDictionary*>(frames->objectAtIndex(0)), "x"), "1");
    back->release();
    dict->release();
}

TEST_F(BundleFixture, WriteReportsFailure) {
    CCDictionary* dict = new CCDictionary();
    putText(dict, "k", "v");
    ASSERT_EQ(mkdir(bundle.file("taken").c_str(), 0700), 0);
    put("file", "x");
    // The first three targets fail at different stages of writing; the last is refused as a path
    // that is not absolute.
    const std::string targets[] = {
        bundle.file("no/such/folder/out.plist"),  // the temporary file cannot be made
        bundle.file("file/out.plist"),            // a file where a folder should be
        bundle.file("taken"),                     // the rename fails: a folder is there
        "relative.plist",
    };
    for (const auto& target : targets) EXPECT_FALSE(utils->writeToFile(dict, target)) << target;
    // Mode 0500 lets the owner list the folder but not create files in it. Root would succeed
    // regardless, so the check is skipped there.
    if (geteuid() != 0) {  // permissions do not hold back root
        ASSERT_EQ(mkdir(bundle.file("locked").c_str(), 0500), 0);
        EXPECT_FALSE(utils->writeToFile(dict, bundle.file("locked/out.plist")));
        chmod(bundle.file("locked").c_str(), 0700);
    }
    // A null dictionary counts as a failure and not as an empty one.
    EXPECT_FALSE(utils->writeToFile(nullptr, bundle.file("null.plist")));
    // Nothing is left behind by the failed rename.
    int leftovers = 0;
    // Looks at the bundle folder itself and not below it, which is where "taken" stands and where
    // its temporary file would remain.
    for (const auto& entry : std::filesystem::directory_iterator(bundle.path())) {
        if (entry.path().filename().string().find(".tmp") != std::string::npos) ++leftovers;
    }
    EXPECT_EQ(leftovers, 0);
    dict->release();
}

TEST_F(BundleFixture, ReadersReportBadFilesOnceAndMissingFilesNever) {
    // The length is given because the data contains a zero byte that would end a C string: 8
    // characters and 2 more bytes make 10.
    put("binary.plist", std::string("bplist00\x00\x01", 10));
    put("list.plist", plistDocument("<array><string>a</string><integer>2</integer><date>x</date></array>"));
    put("dict.plist", plistDocument("<dict><key>k</key><string>v</string></dict>"));
    {
        LogCapture log;
        EXPECT_EQ(utils->createCCDictionaryWithContentsOfFile("missing.plist"), nullptr);
        // Unlike the dictionary reader, this one answers an empty array when there is nothing to
        // read, and the caller must release it all the same.
        CCArray* none = utils->createCCArrayWithContentsOfFile("missing.plist");
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(none->count(), 0u);
        none->release();
        EXPECT_TRUE(enginetest::messageLines(log).empty());
    }
    {
        LogCapture log;
        EXPECT_EQ(utils->createCCDictionaryWithContentsOfFile("binary.plist"), nullptr);
        EXPECT_EQ(log.count("binary.plist"), 1u);
    }
    {
        LogCapture log;
        // A well-formed file with the wrong root is treated like a broken one: no content, and one
        // log line naming it.
        EXPECT_EQ(utils->createCCDictionaryWithContentsOfFile("list.plist"), nullptr);  // wrong root
        CCArray* fromDict = utils->createCCArrayWithContentsOfFile("dict.plist");
        ASSERT_NE(fromDict, nullptr);
        EXPECT_EQ(fromDict->count(), 0u);
        fromDict->release();
        EXPECT_EQ(log.count("list.plist"), 1u);
        EXPECT_EQ(log.count("dict.plist"), 1u);
    }
    CCArray* list = utils->createCCArrayWithContentsOfFile("list.plist");
    // Two of the three entries remain: the date is dropped and the integer becomes the string "2".
    ASSERT_EQ(list->count(), 2u);
    EXPECT_EQ(static_cast<CCString*>(list->objectAtIndex(1))->m_sString, "2");
    EXPECT_EQ(list->retainCount(), 1u);
    list->release();
}

TEST(PlistRead, RefusesMoreElementsThanTheCapAndNamesIt) {
    // <plist> and <array> count too; closing tags, comments and declarations do not.
    auto trues = [](size_t n) {
        std::string body = "<array><!-- a list of flags -->";
        // A flag takes 7 bytes and the closing tag 8, so the text of some 1.8 million bytes is
        // built without growing again.
        body.reserve(body.size() + n * 7 + 8);
        for (size_t i = 0; i < n; ++i) body += "<true/>";
        return plistDocument(body + "</array>");
    };
    // The bound comes from the constant but the message below spells out 262144, so a change of
    // the cap needs a change there as well.
    const size_t cap = engine::plist::kMaxPlistElements;
    std::string error;
    // The flags plus the plist and array elements make exactly 262144, the largest count accepted.
    CCObject* atCap = readText(trues(cap - 2), &error);
    auto* array = dynamic_cast<CCArray*>(atCap);
    ASSERT_NE(array, nullptr) << error;
    EXPECT_EQ(array->count(), cap - 2);
    atCap->release();

    // One flag more gives 262145 elements, and the whole document is refused.
    EXPECT_EQ(readText(trues(cap - 1), &error), nullptr);
    EXPECT_EQ(error, "more than 262144 elements (the cap on values in one list)");
}
