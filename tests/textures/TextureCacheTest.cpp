// CCTextureCache: one texture per file, keys by full path, routing by extension anywhere in
// the lower-cased path, removal, images handed in decoded, and the purge.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/PurgeRegistry.h"
#include "engine/support/Limits.h"
#include "engine/textures/ImageDecodeAhead.h"
#include "tests/support/writers/CompressionWriters.h"
#include "tests/support/writers/ImageWriters.h"
#include "tests/support/writers/PvrWriters.h"
#include "tests/textures/TextureTestSupport.h"

using engine::CCImage;
using engine::CCTexture2D;
using engine::CCTextureCache;
using engine::RefPtr;

namespace {

const std::vector<uint8_t> kOpaqueBlue = {0, 0, 255, 255};

// A folder for fixture files whose path holds no extension-like text of its own: the cache
// tests every extension anywhere in the full path, and the random letters of a temporary
// folder ("tmp.PVRx1a") could otherwise route a file.  Digits only, removed at the end.
class FixtureDir {
public:
    FixtureDir() {
        static unsigned counter = 0;
        path_ = (std::filesystem::temp_directory_path() /
                 ("texture-cache-" + std::to_string(getpid()) + "-" + std::to_string(++counter)))
                    .string();
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~FixtureDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FixtureDir(const FixtureDir&) = delete;
    FixtureDir& operator=(const FixtureDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

class TextureCacheTest : public texturetest::TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CCTextureCache::purgeSharedTextureCache();
        cache_ = CCTextureCache::sharedTextureCache();
    }

    enum class Content { Png, Webp, HalfPng, None };

    // Writes `relative` (folders made as needed) with the content; answers the full path.
    std::string fixture(const std::string& relative, Content content) {
        std::string path = dir_.path();
        size_t start = 0;
        for (size_t slash; (slash = relative.find('/', start)) != std::string::npos; start = slash + 1) {
            path += "/" + relative.substr(start, slash - start);
            mkdir(path.c_str(), 0755);
        }
        const std::string full = dir_.file(relative);
        const std::vector<uint8_t> pixels = enginetest::solidPixels(2, 2, kOpaqueBlue);
        switch (content) {
            case Content::Png:
                EXPECT_TRUE(enginetest::writePngPixels(full, 2, 2, 4, pixels));
                break;
            case Content::Webp:
                EXPECT_TRUE(enginetest::writeWebpFixture(full, 2, 2, pixels));
                break;
            case Content::HalfPng: {
                EXPECT_TRUE(enginetest::writePngPixels(full, 2, 2, 4, pixels));
                const std::string bytes = enginetest::readFile(full);
                EXPECT_TRUE(enginetest::writeFile(full, bytes.substr(0, bytes.size() / 2)));
                break;
            }
            case Content::None:
                break;
        }
        return full;
    }

    FixtureDir dir_;
    CCTextureCache* cache_ = nullptr;
};

TEST_F(TextureCacheTest, TheExtensionAnywhereInTheLowerCasedPathPicksTheLoader) {
    struct Row {
        const char* name;
        Content content;
        bool loads;
        const char* why;
    };
    const Row rows[] = {
        {"A.PNG", Content::Png, true, "upper-case extension"},
        {"B.WEBP", Content::Webp, true, "upper-case WebP goes to the WebP decoder"},
        {"photo.jpeg", Content::Png, true, "the platform decoder knows PNG by its bytes"},
        {"plain", Content::Png, true, "no extension: undetermined format, platform decoder"},
        {"plainwebp", Content::Webp, false, "no extension: the platform decoder refuses WebP"},
        {"x.png.webp", Content::Webp, false, "\".png\" comes first in the list"},
        {"x.pvrdata/b.png", Content::Png, false, "\".pvr\" in a folder name: the PVR loader"},
        {"a.PVR.png", Content::Png, false, "\".pvr\" before any image extension"},
        {"c.pkm", Content::Png, false, "ETC files are not supported"},
        {"missing.png", Content::None, false, "no such file"},
        {"half.png", Content::HalfPng, false, "undecodable"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string full = fixture(row.name, row.content);
        const unsigned before = cache_->count();
        CCTexture2D* texture = cache_->addImage(full.c_str());
        if (row.loads) {
            ASSERT_NE(texture, nullptr) << row.why;
            EXPECT_NE(texture->getName(), 0u);
            EXPECT_EQ(cache_->count(), before + 1);
            EXPECT_EQ(cache_->textureForKey(full.c_str()), texture);
            EXPECT_EQ(texture->retainCount(), 1u);  // the cache's reference only
        } else {
            EXPECT_EQ(texture, nullptr) << row.why;
            EXPECT_EQ(cache_->count(), before);
        }
    }
}

std::string smallPvr() {
    enginetest::PvrV2Writer writer;
    writer.width = writer.height = 2;
    writer.data = std::string(16, '\x7f');
    return writer.bytes();
}

TEST_F(TextureCacheTest, PvrFilesPlainAndInTheirContainersLoadThroughAddImage) {
    enginetest::CczWriter ccz;
    ccz.data = smallPvr();
    ASSERT_TRUE(enginetest::writeFile(dir_.file("a.pvr"), smallPvr()));
    ASSERT_TRUE(ccz.writeFile(dir_.file("b.pvr.ccz")));
    ASSERT_TRUE(enginetest::GzipWriter::writeFile(dir_.file("c.pvr.gz"), smallPvr()));
    ASSERT_TRUE(ccz.writeFile(dir_.file("D.PVR.CCZ")));
    for (const char* name : {"a.pvr", "b.pvr.ccz", "c.pvr.gz", "D.PVR.CCZ"}) {
        SCOPED_TRACE(name);
        const std::string full = dir_.file(name);
        CCTexture2D* texture = cache_->addImage(full.c_str());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), 2u);
        EXPECT_EQ(cache_->textureForKey(full.c_str()), texture);
        EXPECT_EQ(cache_->addImage(full.c_str()), texture);
        EXPECT_EQ(texture->retainCount(), 1u);
    }
    EXPECT_EQ(cache_->count(), 4u);
}

TEST_F(TextureCacheTest, AddPvrImageKeysThePathAsGiven) {
    ASSERT_TRUE(enginetest::writeFile(dir_.file("p.pvr"), smallPvr()));
    engine::CCFileUtils::sharedFileUtils()->addSearchPath(dir_.path().c_str());
    CCTexture2D* texture = cache_->addPVRImage("p.pvr");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache_->addPVRImage("p.pvr"), texture);
    EXPECT_EQ(cache_->count(), 1u);
    EXPECT_EQ(cache_->addPVRImage("missing.pvr"), nullptr);
    EXPECT_EQ(cache_->addETCImage("p.pvr"), texture);  // already stored under the path
    EXPECT_EQ(cache_->addETCImage("a.pkm"), nullptr);
    EXPECT_EQ(cache_->count(), 1u);
}

TEST_F(TextureCacheTest, KeysKeepTheCaseOfTheFullPath) {
    const std::string upper = fixture("A.PNG", Content::Png);
    CCTexture2D* texture = cache_->addImage(upper.c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache_->textureForKey(upper.c_str()), texture);
    EXPECT_EQ(cache_->textureForKey(dir_.file("a.png").c_str()), nullptr);
}

TEST_F(TextureCacheTest, OneFileGivesOneTextureHoweverItIsNamed) {
    const std::string full = fixture("art/hero.png", Content::Png);
    engine::CCFileUtils::sharedFileUtils()->addSearchPath((dir_.path() + "/art").c_str());

    CCTexture2D* first = cache_->addImage(full.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache_->addImage(full.c_str()), first);  // the same name again
    EXPECT_EQ(cache_->addImage("hero.png"), first);    // another name, the same full path
    EXPECT_EQ(cache_->textureForKey("hero.png"), first);
    EXPECT_EQ(cache_->count(), 1u);
    EXPECT_EQ(first->retainCount(), 1u);
}

// A name resolved before answers from the resolved path without copying it; when the search
// paths change, the same name finds the other folder's file, and a removed texture loads
// again.
TEST_F(TextureCacheTest, ARelativeNameFollowsItsCurrentResolution) {
    fixture("one/tile.png", Content::Png);
    fixture("two/tile.png", Content::Png);
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    const std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({dir_.path() + "/one"});
    CCTexture2D* first = cache_->addImage("tile.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache_->addImage("tile.png"), first);
    EXPECT_EQ(cache_->textureForKey(dir_.file("one/tile.png").c_str()), first);

    files->setSearchPaths({dir_.path() + "/two"});
    CCTexture2D* second = cache_->addImage("tile.png");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(cache_->textureForKey(dir_.file("two/tile.png").c_str()), second);
    EXPECT_EQ(cache_->count(), 2u);

    cache_->removeTexture(second);
    EXPECT_EQ(cache_->count(), 1u);
    CCTexture2D* again = cache_->addImage("tile.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(cache_->textureForKey(dir_.file("two/tile.png").c_str()), again);
    EXPECT_EQ(cache_->count(), 2u);
    files->setSearchPaths(saved);
}

TEST_F(TextureCacheTest, RemoveUnusedTexturesKeepsATextureHeldElsewhere) {
    CCTexture2D* held = cache_->addImage(fixture("held.png", Content::Png).c_str());
    CCTexture2D* unused = cache_->addImage(fixture("unused.png", Content::Png).c_str());
    ASSERT_NE(held, nullptr);
    ASSERT_NE(unused, nullptr);
    held->retain();  // as a sprite would
    cache_->removeUnusedTextures();
    EXPECT_EQ(cache_->count(), 1u);
    EXPECT_EQ(cache_->textureForKey(dir_.file("held.png").c_str()), held);
    EXPECT_EQ(cache_->textureForKey(dir_.file("unused.png").c_str()), nullptr);
    EXPECT_EQ(held->retainCount(), 2u);
    // Adding the file again finds the same object.
    EXPECT_EQ(cache_->addImage(dir_.file("held.png").c_str()), held);
    held->release();
}

TEST_F(TextureCacheTest, RemovingATextureRemovesItUnderEveryKey) {
    CCTexture2D* texture = cache_->addImage(fixture("two.png", Content::Png).c_str());
    CCTexture2D* other = cache_->addImage(fixture("other.png", Content::Png).c_str());
    ASSERT_NE(texture, nullptr);
    engine::CCTextureCacheTestAccess::store(cache_, texture, dir_.file("alias.png"));
    ASSERT_EQ(cache_->count(), 3u);
    RefPtr<CCTexture2D> keep(texture);  // survives the removal for the identity checks
    ASSERT_EQ(texture->retainCount(), 3u);

    cache_->removeTexture(texture);
    EXPECT_EQ(cache_->count(), 1u);
    EXPECT_EQ(cache_->textureForKey(dir_.file("two.png").c_str()), nullptr);
    EXPECT_EQ(cache_->textureForKey(dir_.file("alias.png").c_str()), nullptr);
    EXPECT_EQ(cache_->textureForKey(dir_.file("other.png").c_str()), other);
    EXPECT_EQ(texture->retainCount(), 1u);  // both of the cache's references released

    // Nothing happens for null or a texture that is not cached.
    cache_->removeTexture(nullptr);
    cache_->removeTexture(texture);
    cache_->removeTextureForKey(nullptr);
    cache_->removeTextureForKey(dir_.file("nothing.png").c_str());
    EXPECT_EQ(cache_->count(), 1u);
    cache_->removeTextureForKey(dir_.file("other.png").c_str());
    EXPECT_EQ(cache_->count(), 0u);
}

TEST_F(TextureCacheTest, DecodedImagesWithAndWithoutAKey) {
    auto image = texturetest::rgbaImage(enginetest::solidPixels(2, 2, kOpaqueBlue), 2, 2);
    const unsigned before = cache_->count();

    // Without a key: the caller's texture, outside the cache and not autoreleased.
    CCTexture2D* owned = cache_->addUIImage(image.get(), nullptr);
    ASSERT_NE(owned, nullptr);
    EXPECT_NE(owned->getName(), 0u);
    EXPECT_EQ(owned->retainCount(), 1u);
    EXPECT_EQ(owned->autoreleaseCount(), 0u);
    EXPECT_EQ(cache_->count(), before);
    owned->release();

    // With a key: stored under its full path; a second image under the key is not used.
    CCTexture2D* keyed = cache_->addUIImage(image.get(), "generated-key");
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(cache_->count(), before + 1);
    EXPECT_EQ(cache_->textureForKey("generated-key"), keyed);
    EXPECT_EQ(keyed->retainCount(), 1u);
    auto other = texturetest::rgbaImage(enginetest::solidPixels(4, 4, kOpaqueBlue), 4, 4);
    EXPECT_EQ(cache_->addUIImage(other.get(), "generated-key"), keyed);
    EXPECT_EQ(keyed->getPixelsWide(), 2u);
    EXPECT_EQ(cache_->addUIImage(nullptr, "generated-key"), keyed);
    EXPECT_EQ(cache_->addUIImage(nullptr, nullptr), nullptr);
}

// The diagnostic list: every key with its texture's size and bytes, the largest first, ties by
// key; a removed texture leaves it.
TEST_F(TextureCacheTest, EntriesListEveryKeyLargestFirst) {
    auto wide = texturetest::rgbaImage(enginetest::solidPixels(4, 2, kOpaqueBlue), 4, 2);
    auto small = texturetest::rgbaImage(enginetest::solidPixels(2, 2, kOpaqueBlue), 2, 2);
    ASSERT_NE(cache_->addUIImage(small.get(), "b-small"), nullptr);
    ASSERT_NE(cache_->addUIImage(wide.get(), "c-wide"), nullptr);
    ASSERT_NE(cache_->addUIImage(small.get(), "a-small"), nullptr);
    const std::vector<CCTextureCache::Entry> entries = cache_->entries();
    ASSERT_EQ(entries.size(), 3u);
    auto full = [](const char* key) { return engine::CCFileUtils::sharedFileUtils()->fullPathForFilename(key); };
    EXPECT_EQ(entries[0].key, full("c-wide"));
    EXPECT_EQ(entries[0].width, 4u);
    EXPECT_EQ(entries[0].height, 2u);
    EXPECT_EQ(entries[0].bytes, 32u);
    EXPECT_EQ(entries[1].key, full("a-small"));
    EXPECT_EQ(entries[1].bytes, 16u);
    EXPECT_EQ(entries[2].key, full("b-small"));
    cache_->removeTextureForKey("c-wide");
    ASSERT_EQ(cache_->entries().size(), 2u);
    EXPECT_EQ(cache_->entries()[0].key, full("a-small"));
}

TEST_F(TextureCacheTest, AnImageTheTextureRefusesGivesNullAndCachesNothing) {
    auto image = texturetest::rgbaImage(enginetest::solidPixels(8, 2, kOpaqueBlue), 8, 2);
    auto empty = RefPtr<CCImage>::adopt(new CCImage());
    texturetest::ScopedMaxTextureSize limit(4);
    const unsigned before = cache_->count();
    const int64_t objects = engine::CCObject::liveObjectCount();
    EXPECT_EQ(cache_->addUIImage(image.get(), "too-wide"), nullptr);
    EXPECT_EQ(cache_->addUIImage(empty.get(), "empty"), nullptr);
    EXPECT_EQ(cache_->addUIImage(image.get(), nullptr), nullptr);
    EXPECT_EQ(cache_->count(), before);
    EXPECT_EQ(cache_->textureForKey("too-wide"), nullptr);
    EXPECT_EQ(engine::CCObject::liveObjectCount(), objects);  // the refused textures are gone

    // A file the texture refuses, likewise.
    const std::string wide = dir_.file("wide.png");
    ASSERT_TRUE(enginetest::writePngPixels(wide, 8, 2, 4, enginetest::solidPixels(8, 2, kOpaqueBlue)));
    EXPECT_EQ(cache_->addImage(wide.c_str()), nullptr);
    EXPECT_EQ(cache_->count(), before);
}

TEST_F(TextureCacheTest, TheDirectorsPurgeReleasesTheCache) {
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    ASSERT_TRUE(engine::isPurgeRegistered(engine::PurgeRank::TextureCache));
    CCTexture2D* texture = cache_->addImage(fixture("kept.png", Content::Png).c_str());
    ASSERT_NE(texture, nullptr);
    texture->retain();
    ASSERT_EQ(texture->retainCount(), 2u);

    director->end();
    director->mainLoop();
    EXPECT_EQ(texture->retainCount(), 1u);  // the cache's reference is gone
    CCTextureCache* fresh = CCTextureCache::sharedTextureCache();
    EXPECT_EQ(fresh->count(), 0u);
    texture->release();
}

// ---- Pictures decoded ahead ----

// The lines logged but the object lines (every engine object made or freed logs one).
std::vector<std::string> said(const enginetest::LogCapture& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log.lines()) {
        if (line.find("++++++++ : ") == std::string::npos && line.find("-------- : ") == std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

// A texture drawn over the surface and read back, texel for texel.
enginetest::Image drawn(CCTexture2D* texture) {
    texture->setAliasTexParameters();
    engine::gl::api().glClear(GL_COLOR_BUFFER_BIT);
    enginetest::drawTextureFullscreen(texture);
    return enginetest::readPixels();
}

// Two translucent texels and two opaque ones: the premultiplied PNG and the straight WebP
// read back differently, so a decode ahead that lost the difference shows.
const std::vector<uint8_t> kTranslucent = {200, 40, 90, 128, 10, 220, 30, 255, 250, 250, 0, 60, 0, 0, 255, 255};

TEST_F(TextureCacheTest, APictureDecodedAheadBecomesTheTextureTheUsualLoadMakes) {
    for (const char* name : {"ahead.png", "ahead.webp"}) {
        SCOPED_TRACE(name);
        const std::string full = dir_.file(name);
        const bool webp = std::string(name).find(".webp") != std::string::npos;
        ASSERT_TRUE(webp ? enginetest::writeWebpFixture(full, 2, 2, kTranslucent)
                         : enginetest::writePngPixels(full, 2, 2, 4, kTranslucent));
        CCTexture2D* usual = cache_->addImage(full.c_str());
        ASSERT_NE(usual, nullptr);
        const bool premultiplied = usual->hasPremultipliedAlpha();
        const enginetest::Image expected = drawn(usual);
        cache_->removeTexture(usual);

        cache_->decodeAhead(full.c_str());
        ASSERT_NE(cache_->decodeAheadQueue(), nullptr);
        EXPECT_TRUE(cache_->decodeAheadQueue()->holds(full));
        CCTexture2D* ahead = cache_->addImage(full.c_str());
        ASSERT_NE(ahead, nullptr);
        const std::vector<std::string> taken = cache_->decodeAheadQueue()->taken();
        EXPECT_EQ(std::count(taken.begin(), taken.end(), full), 1) << "the upload took the decoded pixels";
        EXPECT_FALSE(cache_->decodeAheadQueue()->holds(full));
        EXPECT_EQ(ahead->getPixelsWide(), 2u);
        EXPECT_EQ(ahead->getPixelsHigh(), 2u);
        EXPECT_EQ(ahead->hasPremultipliedAlpha(), premultiplied);
        EXPECT_EQ(ahead->hasPremultipliedAlpha(), !webp);
        EXPECT_EQ(drawn(ahead).rgba, expected.rgba);
        EXPECT_EQ(cache_->textureForKey(full.c_str()), ahead);
        EXPECT_EQ(ahead->retainCount(), 1u);
    }
}

// A file whose decode ahead fails, or whose texture is refused after it, answers as the usual
// load does: null, nothing cached, and the same lines logged, each once.
TEST_F(TextureCacheTest, AFailedDecodeAheadAnswersAndLogsAsTheUsualLoad) {
    const std::string oversize = dir_.file("oversize.png");
    {
        // Sparse: over the read cap without writing its bytes.
        std::ofstream file(oversize, std::ios::binary);
        file << "\x89PNG";
    }
    std::filesystem::resize_file(oversize, engine::kMaxResourceBytes + 1);
    const std::string wide = dir_.file("wide.png");
    ASSERT_TRUE(enginetest::writePngPixels(wide, 8, 2, 4, enginetest::solidPixels(8, 2, kOpaqueBlue)));
    struct Row {
        const char* why;
        std::string path;
    };
    const Row rows[] = {
        {"no such file", dir_.file("missing.png")},
        {"cut short", fixture("half.png", Content::HalfPng)},
        {"over the read cap", oversize},
        {"WebP under a PNG name", fixture("webp.png", Content::Webp)},
        {"decoded, but wider than the texture allows", wide},
    };
    texturetest::ScopedMaxTextureSize limit(4);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        enginetest::LogCapture usualLog;
        EXPECT_EQ(cache_->addImage(row.path.c_str()), nullptr);
        const std::vector<std::string> usualLines = said(usualLog);

        const unsigned before = cache_->count();
        enginetest::LogCapture aheadLog;
        cache_->decodeAhead(row.path.c_str());
        EXPECT_EQ(cache_->addImage(row.path.c_str()), nullptr);
        EXPECT_EQ(said(aheadLog), usualLines);
        EXPECT_EQ(cache_->count(), before);
        EXPECT_EQ(cache_->decodeAheadQueue()->pending(), 0u);
    }
    // The one logged refusal, once.
    enginetest::LogCapture log;
    cache_->decodeAhead(oversize.c_str());
    EXPECT_EQ(cache_->addImage(oversize.c_str()), nullptr);
    EXPECT_EQ(log.count("refused file larger than"), 1u);
}

// What is not decoded ahead: a texture already cached, PVR and ETC files, a name that is not
// found.
TEST_F(TextureCacheTest, DecodeAheadSkipsCachedTexturesCompressedFilesAndUnknownNames) {
    const std::string cached = fixture("cached.png", Content::Png);
    ASSERT_NE(cache_->addImage(cached.c_str()), nullptr);
    ASSERT_TRUE(enginetest::writeFile(dir_.file("a.pvr"), smallPvr()));
    for (const std::string& name : {cached, dir_.file("a.pvr"), dir_.file("b.pkm"), std::string("nowhere.png")}) {
        SCOPED_TRACE(name);
        cache_->decodeAhead(name.c_str());
        EXPECT_TRUE(cache_->decodeAheadQueue() == nullptr || cache_->decodeAheadQueue()->pending() == 0u);
    }
    cache_->decodeAhead(nullptr);
    EXPECT_TRUE(cache_->decodeAheadQueue() == nullptr || cache_->decodeAheadQueue()->pending() == 0u);
}

// The cache released while pictures are still being decoded or wait untaken: the release waits
// for the worker and frees them (the leak check of the sanitizer build watches), and a cache
// made afterwards starts with nothing decoded.
TEST_F(TextureCacheTest, ReleasingTheCacheStopsTheWorkerAndFreesWhatNobodyTook) {
    for (const char* name : {"p1.png", "p2.png", "p3.png"}) {
        const std::string full = dir_.file(name);
        ASSERT_TRUE(enginetest::writePngPixels(full, 256, 256, 4, enginetest::solidPixels(256, 256, kOpaqueBlue)));
        cache_->decodeAhead(full.c_str());
    }
    CCTextureCache::purgeSharedTextureCache();
    cache_ = CCTextureCache::sharedTextureCache();
    EXPECT_EQ(cache_->decodeAheadQueue(), nullptr);
    EXPECT_NE(cache_->addImage(dir_.file("p1.png").c_str()), nullptr);
}

}  // namespace
