// The string, dictionary and array factories that read files, and the file forms of the
// ".ccz" reader and the SAX parser: all go through the file utilities' lookup.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/support/CCSAXParser.h"
#include "engine/support/ZipUtils.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/writers/CompressionWriters.h"
#include "tests/support/writers/PlistTexts.h"

using engine::CCArray;
using engine::CCDictionary;
using engine::CCString;
using engine::ZipUtils;
using enginetest::BundleFixture;
using enginetest::LogCapture;
using enginetest::plistDocument;

namespace {

class FileFactories : public BundleFixture {
protected:
    // The base fixture runs first because it provides the file utilities used below. Only "res" is
    // added to the search paths, so files put under "res/" are found by their bare names.
    void SetUp() override {
        BundleFixture::SetUp();
        enginetest::drainPool();
        utils->setSearchPaths({"res"});
    }
    // Pooled objects are released while the base fixture is still set up, and only then is that
    // torn down.
    void TearDown() override {
        enginetest::drainPool();
        BundleFixture::TearDown();
    }
};

// Flattens the parser's callbacks into one ordered list: "<" marks a start, "/" an end, and text
// is kept as it is. Attributes are not recorded.
class Events : public engine::CCSAXDelegator {
public:
    void startElement(void*, const char* name, const char**) override { seen.push_back(std::string("<") + name); }
    void endElement(void*, const char* name) override { seen.push_back(std::string("/") + name); }
    // The text comes with a length and need not end in a zero byte, so the length decides where it
    // stops.
    void textHandler(void*, const char* s, int len) override { seen.emplace_back(s, static_cast<size_t>(len)); }
    std::vector<std::string> seen;
};

}  // namespace

TEST_F(FileFactories, StringFromFile) {
    // The explicit length of 10 (5 + 1 + 4) keeps the zero byte and the tail in the file. Without
    // it the string would already end at "hello".
    put("res/a.txt", std::string("hello\0tail", 10));
    put("res/empty.txt", "");
    CCString* s = CCString::createWithContentsOfFile("a.txt");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_sString, "hello");  // cut at the first zero byte
    // One pending autorelease means that the pool owns the reference, so the test must not release
    // the string.
    EXPECT_EQ(s->autoreleaseCount(), 1u);
    CCString* empty = CCString::createWithContentsOfFile("empty.txt");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->length(), 0u);
    EXPECT_EQ(CCString::createWithContentsOfFile("missing.txt"), nullptr);
    // Followed literally from the "res" folder, this name leads to a file that exists, so the null
    // comes from the parent segment and not from a missing file.
    EXPECT_EQ(CCString::createWithContentsOfFile("../res/a.txt"), nullptr);
}

// The thread-safe form returns one reference that is not in any pool and that the caller must
// release. The plain form leaves that to the pool. A file that is missing gives null in both.
TEST_F(FileFactories, DictionaryFromFileInBothOwnerships) {
    put("res/d.plist", plistDocument("<dict><key>k</key><integer>5</integer></dict>"));
    CCDictionary* owned = CCDictionary::createWithContentsOfFileThreadSafe("d.plist");
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->retainCount(), 1u);
    EXPECT_EQ(owned->autoreleaseCount(), 0u);
    // The plist integer is read back as text.
    EXPECT_EQ(owned->valueForKey("k")->m_sString, "5");
    owned->release();

    CCDictionary* pooled = CCDictionary::createWithContentsOfFile("d.plist");
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(pooled->autoreleaseCount(), 1u);
    EXPECT_EQ(pooled->count(), 1u);

    EXPECT_EQ(CCDictionary::createWithContentsOfFile("missing.plist"), nullptr);
    EXPECT_EQ(CCDictionary::createWithContentsOfFileThreadSafe("missing.plist"), nullptr);
    EXPECT_EQ(CCDictionary::createWithContentsOfFileThreadSafe(nullptr), nullptr);
}

// Unlike the dictionary factories, the pooled array factory answers a missing file or a null name
// with an empty array, so an empty result does not prove that the file was there.
TEST_F(FileFactories, ArrayFromFileIsNeverNull) {
    put("res/l.plist", plistDocument("<array><string>a</string><true/></array>"));
    CCArray* owned = CCArray::createWithContentsOfFileThreadSafe("l.plist");
    ASSERT_EQ(owned->count(), 2u);
    // The plist's true element is stored as the string "1".
    EXPECT_EQ(static_cast<CCString*>(owned->objectAtIndex(1))->m_sString, "1");
    EXPECT_EQ(owned->autoreleaseCount(), 0u);
    owned->release();

    CCArray* pooled = CCArray::createWithContentsOfFile("l.plist");
    EXPECT_EQ(pooled->count(), 2u);
    EXPECT_EQ(pooled->autoreleaseCount(), 1u);
    // The cast gives both elements the type const char*. With a bare nullptr the type of the list
    // could not be deduced.
    for (const char* name : {"missing.plist", static_cast<const char*>(nullptr)}) {
        CCArray* none = CCArray::createWithContentsOfFile(name);
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(none->count(), 0u);
    }
}

TEST_F(FileFactories, CczFileIsFoundThroughTheSearchPaths) {
    enginetest::CczWriter ccz;
    ccz.data = "packed texture bytes";
    put("res/t.pvr.ccz", ccz.bytes());
    put("res/empty.ccz", "");
    unsigned char* out = nullptr;
    const int n = ZipUtils::inflateCCZFile("t.pvr.ccz", &out);
    ASSERT_EQ(n, static_cast<int>(ccz.data.size()));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n)), ccz.data);
    // The buffer belongs to the caller and is released with free, not delete[].
    std::free(out);

    LogCapture log;
    for (const char* name : {"missing.ccz", "empty.ccz"}) {
        // Starting from a pointer that is not null shows that a failure really writes null, so a
        // caller can free the result either way.
        out = reinterpret_cast<unsigned char*>(&log);  // must be overwritten
        EXPECT_EQ(ZipUtils::inflateCCZFile(name, &out), -1) << name;
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_TRUE(enginetest::messageLines(log).empty());
}

TEST_F(FileFactories, SaxParsesAFileFoundThroughTheSearchPaths) {
    put("res/map.tmx", "<map a=\"1\"><layer>hi &amp; bye</layer></map>");
    put("res/empty.tmx", "");
    engine::CCSAXParser parser;
    Events events;
    parser.setDelegator(&events);
    EXPECT_TRUE(parser.parse("map.tmx"));
    // The entity is decoded and the text around it arrives as one piece, so a delegate sees a
    // single text event here.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"<map", "<layer", "hi & bye", "/layer", "/map"}));

    LogCapture log;
    // The successful parse filled the list, so it is emptied to show that the failing ones send no
    // events.
    events.seen.clear();
    EXPECT_FALSE(parser.parse("missing.tmx"));
    EXPECT_FALSE(parser.parse("empty.tmx"));
    EXPECT_TRUE(events.seen.empty());
    EXPECT_TRUE(enginetest::messageLines(log).empty());
}
