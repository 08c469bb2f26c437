// CCTextureCache: one texture per file, keys by full path, routing by extension anywhere in
// the lower-cased path, removal, images handed in decoded, and the purge.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/PurgeRegistry.h"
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

}  // namespace
