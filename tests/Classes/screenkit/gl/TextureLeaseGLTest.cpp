// The texture lease with real textures: replacing a slot's file takes the previous one out of
// the texture cache, the lease's end takes out everything it held, and a sprite still showing
// an evicted texture keeps it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/ui/kit/Views.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "tests/Classes/screenkit/gl/KitGLTest.h"
#include "tests/support/TestSupport.h"
#include "tests/support/writers/ImageWriters.h"

namespace {

class TextureLeaseGLTest : public screenkittest::KitGLTest {
protected:
    // A return inside KitGLTest::SetUp() leaves only that function, so the skip or failure has to
    // be asked for again here before any file is written. The three files are 2 by 2 pixels of one
    // colour, enough for a texture to be made from each.
    void SetUp() override {
        KitGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* name : {"portrait_a.png", "portrait_b.png", "sheet.png"}) {
            ASSERT_TRUE(enginetest::writePngPixels(dir.file(name), 2, 2, 4,
                                                   enginetest::solidPixels(2, 2, {10, 20, 30, 255})));
        }
    }
    void TearDown() override {
        // The cache gives up its textures before the pool is drained, so that a file loaded by one
        // test is not found by the next.
        engine::CCTextureCache::purgeSharedTextureCache();
        enginetest::drainPool();
    }
    std::string file(const char* name) const { return dir.file(name); }
    engine::CCTexture2D* load(const char* name) {
        return engine::CCTextureCache::sharedTextureCache()->addImage(file(name).c_str());
    }
    // Asks with the same full path that load() gave to addImage(), so the answer concerns that
    // very entry.
    bool cached(const char* name) {
        return engine::CCTextureCache::sharedTextureCache()->textureForKey(file(name).c_str()) != nullptr;
    }

    enginetest::TempDir dir;
};

TEST_F(TextureLeaseGLTest, ReplaceEvictsThePreviousFileAndTheEndEvictsTheRest) {
    auto lease = std::make_unique<screenkit::TextureLease>();
    ASSERT_NE(load("portrait_a.png"), nullptr);
    lease->replace(file("portrait_a.png"));
    ASSERT_NE(load("sheet.png"), nullptr);
    lease->hold(file("sheet.png"));

    // Naming the current file again must not count as a change. Only portrait_a.png is asked about
    // here; sheet.png is looked at after the change to portrait_b.png.
    lease->replace(file("portrait_a.png"));
    EXPECT_TRUE(cached("portrait_a.png")) << "the same file again stays";

    ASSERT_NE(load("portrait_b.png"), nullptr);
    lease->replace(file("portrait_b.png"));
    EXPECT_FALSE(cached("portrait_a.png"));
    EXPECT_FALSE(cached("sheet.png")) << "what the slot held before goes with it";
    EXPECT_TRUE(cached("portrait_b.png"));
    EXPECT_EQ(lease->files(), (std::vector<std::string>{file("portrait_b.png")}));

    ASSERT_NE(load("sheet.png"), nullptr);
    lease->hold(file("sheet.png"));
    // The lease lives in a unique_ptr so that it can end here, with the cache still at hand to be
    // asked.
    lease.reset();
    EXPECT_FALSE(cached("portrait_b.png"));
    EXPECT_FALSE(cached("sheet.png"));
}

TEST_F(TextureLeaseGLTest, ASpriteKeepsTheTextureTheCacheLetGo) {
    // Declared outside the block so that the sprite outlives the lease.
    engine::RefPtr<engine::CCSprite> sprite;
    {
        screenkit::TextureLease lease;
        engine::CCTexture2D* texture = load("portrait_a.png");
        ASSERT_NE(texture, nullptr);
        sprite = engine::CCSprite::createWithTexture(texture);
        lease.replace(file("portrait_a.png"));
    }
    EXPECT_FALSE(cached("portrait_a.png"));
    ASSERT_NE(sprite->getTexture(), nullptr);
    // A count of 1 means that neither the cache nor the lease kept a reference. The name that is
    // not 0 shows that the GL texture still exists too.
    EXPECT_EQ(sprite->getTexture()->retainCount(), 1u) << "the sprite alone holds it now";
    EXPECT_NE(sprite->getTexture()->getName(), 0u);

    screenkit::TextureLease empty;
    // An empty path and a release with nothing held must both leave the list of files empty.
    empty.replace("");
    empty.releaseAll();
    EXPECT_TRUE(empty.files().empty());
}

}  // namespace
