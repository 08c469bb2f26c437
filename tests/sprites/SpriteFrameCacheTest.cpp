// Sprite frames and the frame cache without a context: sheets of every format read with a
// texture made beforehand (an empty one here), names, aliases, removal, scale, and sheets
// read once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/GLRecorder.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTexture2D.h"
#include "tests/support/TestSupport.h"
#include "tools/sprites/SpriteWriters.h"

using engine::CCSpriteFrame;
using engine::CCSpriteFrameCache;
using engine::CCRect;
using engine::RefPtr;
using spritewriters::SheetOptions;

namespace {

// The texture has no pixels and is handed to the cache with each sheet, so neither an image file
// nor a context is needed. GoogleTest builds a new fixture for each test, which gives it its own
// directory, but the frame cache is shared by the process and has to be purged.
class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override { texture_ = RefPtr<engine::CCTexture2D>::adopt(new engine::CCTexture2D()); }
    void TearDown() override {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        enginetest::drainPool();
    }
    // Looked up at each use and not stored, because some tests purge the cache halfway and a
    // stored pointer would then dangle.
    CCSpriteFrameCache* cache() { return CCSpriteFrameCache::sharedSpriteFrameCache(); }

    // Returns the full path, which is also the name the tests use to ask whether the sheet is
    // loaded. Writing the same name again replaces the file, which ASheetIsReadOnce relies on. The
    // check is EXPECT_TRUE because ASSERT_TRUE works only in functions returning void.
    std::string writePlist(const std::string& name, const spritewriters::Sheet& sheet, const SheetOptions& options) {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(spritewriters::writeText(path, spritewriters::sheetPlist(sheet, options)));
        return path;
    }

    enginetest::TempDir dir_;
    RefPtr<engine::CCTexture2D> texture_;
};

SheetOptions format(int f) {
    SheetOptions o;
    o.format = f;
    return o;
}

void expectRect(const CCRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.origin.x, x);
    EXPECT_FLOAT_EQ(r.origin.y, y);
    EXPECT_FLOAT_EQ(r.size.width, w);
    EXPECT_FLOAT_EQ(r.size.height, h);
}

}  // namespace

TEST_F(SpriteFrameCacheTest, EveryFormatGivesTheFrameValues) {
    // Formats 0 and 1 give a frame without its rotation flag, 2 and 3 keep it; the rects, offsets
    // and sizes must come out equal whatever the format.
    struct Row {
        int format;
        bool rotatedKept;
    };
    for (const Row row : {Row{0, false}, Row{1, false}, Row{2, true}, Row{3, true}}) {
        SCOPED_TRACE(row.format);
        const std::string plist =
            writePlist("f" + std::to_string(row.format) + ".plist", spritewriters::standardSheet(), format(row.format));
        cache()->addSpriteFramesWithTexture(plist.c_str(), texture_.get());
        CCSpriteFrame* trimmed = cache()->spriteFrameByName("trimmed.png");
        ASSERT_NE(trimmed, nullptr);
        expectRect(trimmed->getRectInPixels(), 64, 0, 20, 12);
        // The offset runs from the centre of the original 32 x 32 box to the centre of the trimmed
        // 20 x 12 rect: 16 + 4 = 20 and 16 - 6 = 10, so the frame covers 10 to 30 across and 4 to
        // 16 up.
        EXPECT_FLOAT_EQ(trimmed->getOffsetInPixels().x, 4);
        EXPECT_FLOAT_EQ(trimmed->getOffsetInPixels().y, -6);
        EXPECT_FLOAT_EQ(trimmed->getOriginalSizeInPixels().width, 32);
        EXPECT_FLOAT_EQ(trimmed->getOriginalSizeInPixels().height, 32);
        EXPECT_EQ(trimmed->getTexture(), texture_.get());
        CCSpriteFrame* rotated = cache()->spriteFrameByName("rotated.png");
        ASSERT_NE(rotated, nullptr);
        EXPECT_EQ(rotated->isRotated(), row.rotatedKept);
        expectRect(rotated->getRect(), 32, 0, 16, 32);
        EXPECT_EQ(cache()->spriteFrameByName("p") != nullptr, row.format == 3) << "aliases only in format 3";
        EXPECT_TRUE(cache()->isLoaded(plist));
        // The four sheets share their frame names and the first definition of a name wins, so
        // without this purge the later passes would read the frames of format 0.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    }
}

TEST_F(SpriteFrameCacheTest, SpecialValuesOfTheSheet) {
    // Format 0: a negative "originalWidth" counts as its absolute value.
    SheetOptions negative = format(0);
    negative.negativeOriginalWidth = true;
    cache()->addSpriteFramesWithTexture(writePlist("neg.plist", spritewriters::standardSheet(), negative).c_str(),
                                        texture_.get());
    EXPECT_FLOAT_EQ(cache()->spriteFrameByName("trimmed.png")->getOriginalSizeInPixels().width, 32);
    // The frames of "neg.plist" have the same names as those below; left in the cache, they would
    // make the check for a null "plain.png" fail.
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();

    // An unknown format adds nothing; a sheet without metadata reads as format 0.
    SheetOptions unknown = format(7);
    cache()->addSpriteFramesWithTexture(writePlist("seven.plist", spritewriters::standardSheet(), unknown).c_str(),
                                        texture_.get());
    EXPECT_EQ(cache()->spriteFrameByName("plain.png"), nullptr);
    SheetOptions bare = format(0);
    bare.withMetadata = false;
    cache()->addSpriteFramesWithTexture(writePlist("bare.plist", spritewriters::standardSheet(), bare).c_str(),
                                        texture_.get());
    ASSERT_NE(cache()->spriteFrameByName("plain.png"), nullptr);
    expectRect(cache()->spriteFrameByName("plain.png")->getRect(), 0, 0, 32, 32);

    // An unreadable plist changes nothing and stays unmarked.
    const std::string missing = dir_.file("missing.plist");
    cache()->addSpriteFramesWithTexture(missing.c_str(), texture_.get());
    EXPECT_FALSE(cache()->isLoaded(missing));
    const std::string garbage = dir_.file("garbage.plist");
    ASSERT_TRUE(spritewriters::writeText(garbage, "not a property list"));
    cache()->addSpriteFramesWithTexture(garbage.c_str(), texture_.get());
    EXPECT_FALSE(cache()->isLoaded(garbage));
    // The "plain.png" of "bare.plist" serves as the witness: neither the failed loads nor the
    // removal of an unreadable sheet may take it away.
    cache()->removeSpriteFramesFromFile(garbage.c_str());
    EXPECT_NE(cache()->spriteFrameByName("plain.png"), nullptr);
}

// A format-0 original size is read without its sign; one whose magnitude is beyond any
// texture (16,384) refuses its frame with one line, the most negative integer included.
TEST_F(SpriteFrameCacheTest, FormatZeroOriginalSizesBeyondATextureRefuseTheirFrame) {
    // The sizes are text because they go into the plist as written, and one is beyond 32 bits. The
    // rows stand on both sides of the bound: 16384 and -16384 are kept as 16384, 16385 is refused,
    // and -1 reads as 1. A width or a height can refuse the frame, while the value kept is that of
    // the width. Since 0 is accepted, refusal is marked by -1.
    const struct {
        const char* width;
        const char* height;
        float kept;  // the original width read, or -1 when the frame is refused
    } rows[] = {
        {"-2147483648", "32", -1},  {"-99999999999", "32", -1}, {"16385", "32", -1},
        {"32", "-2147483648", -1},  {"2147483647", "32", -1},   {"-1", "32", 1},
        {"-16384", "32", 16384},    {"16384", "16384", 16384},  {"0", "32", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.width) + " x " + row.height);
        spritewriters::Sheet sheet = spritewriters::standardSheet();
        sheet.frames[2].originalWidth = 11111;  // "trimmed.png", marked for the edit below
        sheet.frames[2].originalHeight = 22222;
        std::string text = spritewriters::sheetPlist(sheet, format(0));
        // Replaces the first match only, so the text searched for has to be unique: the marker
        // numbers are set on one frame, and the tags keep them from matching inside a longer
        // number. A failed ASSERT leaves just the lambda.
        const auto replace = [&text](const std::string& from, const std::string& to) {
            const size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        };
        replace("<integer>11111</integer>", std::string("<integer>") + row.width + "</integer>");
        replace("<integer>22222</integer>", std::string("<integer>") + row.height + "</integer>");
        const std::string plist = dir_.file("sizes.plist");
        ASSERT_TRUE(spritewriters::writeText(plist, text));
        enginetest::LogCapture log;
        cache()->addSpriteFramesWithTexture(plist.c_str(), texture_.get());
        CCSpriteFrame* frame = cache()->spriteFrameByName("trimmed.png");
        EXPECT_NE(cache()->spriteFrameByName("plain.png"), nullptr) << "the other frames are added";
        if (row.kept < 0) {
            EXPECT_EQ(frame, nullptr);
            EXPECT_EQ(log.count("CCSpriteFrameCache: " + plist + ": frame \"trimmed.png\" refused: original size"), 1u);
            EXPECT_EQ(log.count("is outside 0 to 16384"), 1u);
        } else {
            ASSERT_NE(frame, nullptr);
            EXPECT_FLOAT_EQ(frame->getOriginalSizeInPixels().width, row.kept);
            EXPECT_EQ(log.count("refused"), 0u);
        }
        // Each row writes its sheet to the same path, so with the cache kept the next row's sheet
        // would be skipped as already loaded.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    }
}

TEST_F(SpriteFrameCacheTest, AnUnknownFormatAddsNoFramesWithALineNamingTheSheet) {
    // The last value is the smallest int, written as a subtraction because 2147483648 does not fit
    // an int literal. The log line has to repeat each number with its sign.
    for (const int f : {99, 4, -1, -2147483647 - 1}) {
        SCOPED_TRACE(f);
        const std::string plist = writePlist("unknown.plist", spritewriters::standardSheet(), format(f));
        enginetest::LogCapture log;
        cache()->addSpriteFramesWithTexture(plist.c_str(), texture_.get());
        EXPECT_EQ(cache()->spriteFrameByName("plain.png"), nullptr);
        EXPECT_EQ(log.count("CCSpriteFrameCache: " + plist + ": unknown format " + std::to_string(f) +
                            ", no frames added"),
                  1u);
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    }
}

TEST_F(SpriteFrameCacheTest, FirstDefinitionWinsLaterAliasWinsAndAliasesGoStale) {
    spritewriters::Sheet first = spritewriters::standardSheet();
    spritewriters::Sheet second = spritewriters::standardSheet();
    second.frames[0].x = 99;                // "plain.png" again, elsewhere
    second.frames[3].name = "flip2.png";    // a new frame that takes the alias "p"
    second.frames[3].aliases = {"p"};
    const std::string a = writePlist("a.plist", first, format(3));
    const std::string b = writePlist("b.plist", second, format(3));
    cache()->addSpriteFramesWithTexture(a.c_str(), texture_.get());
    cache()->addSpriteFramesWithTexture(b.c_str(), texture_.get());
    EXPECT_FLOAT_EQ(cache()->spriteFrameByName("plain.png")->getRect().origin.x, 0) << "first definition kept";
    EXPECT_EQ(cache()->spriteFrameByName("p"), cache()->spriteFrameByName("flip2.png")) << "later alias wins";
    EXPECT_EQ(cache()->spriteFrameByName("plain-alias"), cache()->spriteFrameByName("plain.png"));

    // Removing a sheet removes the frames it names and forgets it; its aliases stay but
    // resolve to nothing.
    RefPtr<CCSpriteFrame> kept(cache()->spriteFrameByName("plain.png"));
    cache()->removeSpriteFramesFromFile(a.c_str());
    EXPECT_FALSE(cache()->isLoaded(a));
    EXPECT_TRUE(cache()->isLoaded(b));
    // "b.plist" names "plain.png" too and is still loaded, but its definition was passed over when
    // it was read and does not step in now.
    EXPECT_EQ(cache()->spriteFrameByName("plain.png"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("plain-alias"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("nothing"), nullptr);
    EXPECT_FLOAT_EQ(kept->getRect().size.width, 32) << "a removed frame stays valid for its holders";
    // The sheet can be loaded again.
    cache()->addSpriteFramesWithTexture(a.c_str(), texture_.get());
    EXPECT_EQ(cache()->spriteFrameByName("plain-alias"), cache()->spriteFrameByName("plain.png"));
}

TEST_F(SpriteFrameCacheTest, ASheetIsReadOnce) {
    spritewriters::Sheet sheet = spritewriters::standardSheet();
    const std::string plist = writePlist("once.plist", sheet, format(2));
    cache()->addSpriteFramesWithTexture(plist.c_str(), texture_.get());
    spritewriters::SheetFrame extra = sheet.frames[0];
    extra.name = "extra.png";
    sheet.frames.push_back(extra);
    // The file changes without the cache being told. The first check of "extra.png" shows that the
    // second add does not read it again, the last one that a removal lifts the mark and the new
    // text is read.
    writePlist("once.plist", sheet, format(2));
    cache()->addSpriteFramesWithTexture(plist.c_str(), texture_.get());
    EXPECT_EQ(cache()->spriteFrameByName("extra.png"), nullptr);
    cache()->removeSpriteFramesFromFile(plist.c_str());
    cache()->addSpriteFramesWithTexture(plist.c_str(), texture_.get());
    EXPECT_NE(cache()->spriteFrameByName("extra.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, ContentScaleTwoHalvesThePointValues) {
    // Declared first, the recorder lives to the end of the test and so also covers the shutdown of
    // the director below.
    engine::gl::ScopedRecorder gl(engine::gl::ScopedRecorder::Mode::Count);
    engine::CCDirector::sharedDirector()->setContentScaleFactor(2);
    RefPtr<CCSpriteFrame> frame = CCSpriteFrame::createWithTexture(texture_.get(), CCRect(0, 0, 100, 60), false,
                                                                   engine::CCPoint(10, -4), engine::CCSize(120, 80));
    // This creator takes pixels, and factor 2 halves them into points: 100 x 60 becomes 50 x 30,
    // the offset 10 becomes 5 and the original height 80 becomes 40.
    expectRect(frame->getRect(), 0, 0, 50, 30);
    expectRect(frame->getRectInPixels(), 0, 0, 100, 60);
    EXPECT_FLOAT_EQ(frame->getOffset().x, 5);
    EXPECT_FLOAT_EQ(frame->getOriginalSize().height, 40);
    // The rect-in-points creator converts the other way.
    RefPtr<CCSpriteFrame> fromPoints = CCSpriteFrame::createWithTexture(texture_.get(), CCRect(1, 2, 3, 4));
    expectRect(fromPoints->getRectInPixels(), 2, 4, 6, 8);
    expectRect(fromPoints->getRect(), 1, 2, 3, 4);
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    // The factor was set on the shared director, so the director is shut down here; otherwise
    // scale 2 would reach the tests that follow in the same process. The order matters: end, then
    // one turn of the main loop, then the caller object destroyed.
    director->end();
    director->mainLoop();
    engine::CCDirectorCaller::destroy();
}

TEST_F(SpriteFrameCacheTest, ACopyKeepsTheFileNameAndTheTexture) {
    RefPtr<CCSpriteFrame> byName = CCSpriteFrame::createWithTextureFilename("nowhere.png", CCRect(1, 2, 3, 4), true,
                                                                            engine::CCPoint(5, 6), engine::CCSize(7, 8));
    // No texture set: asked from the texture cache each time (which has none for this name).
    EXPECT_EQ(byName->getTexture(), nullptr);
    // The new reference that copy() returns is taken over by adopt. This first copy is made while
    // no texture is set and has to carry the file name; the second is made after setTexture and
    // has to point to the very same texture, not to a duplicate.
    auto copy = RefPtr<CCSpriteFrame>::adopt(static_cast<CCSpriteFrame*>(byName->copy()));
    EXPECT_EQ(copy->getTextureFilename(), "nowhere.png");
    EXPECT_TRUE(copy->isRotated());
    expectRect(copy->getRectInPixels(), 1, 2, 3, 4);
    byName->setTexture(texture_.get());
    auto second = RefPtr<CCSpriteFrame>::adopt(static_cast<CCSpriteFrame*>(byName->copy()));
    EXPECT_EQ(second->getTexture(), texture_.get());
}
