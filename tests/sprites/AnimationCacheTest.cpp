// Animations and the animation cache without a context: both plist versions over a frame
// cache filled from a sheet, their edge cases, copies, and refused sheet names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCPlist.h"
#include "engine/sprites/CCAnimationCache.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTexture2D.h"
#include "tests/support/TestSupport.h"
#include "tools/sprites/SpriteWriters.h"

using engine::CCAnimation;
using engine::CCAnimationCache;
using engine::CCAnimationFrame;
using engine::CCSpriteFrameCache;
using engine::RefPtr;
using spritewriters::AnimationSpec;

namespace {

// Runs plist text through the shared animation cache, which looks its frame names up in the shared
// sprite frame cache. SetUp fills that one from a sheet written to a temporary directory, so it
// must succeed before add() can find any frame. The tests then fetch animations by name and check
// frames, loops, delays and copies. Both caches outlive a test, so TearDown purges them before
// draining the pool. The texture is a bare object with no image, which is enough because frames
// are compared by rectangle and nothing is drawn.
class AnimationCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        texture_ = RefPtr<engine::CCTexture2D>::adopt(new engine::CCTexture2D());
        const std::string sheet = dir_.file("sheet.plist");
        spritewriters::SheetOptions options;
        ASSERT_TRUE(spritewriters::writeText(sheet, spritewriters::sheetPlist(spritewriters::standardSheet(), options)));
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithTexture(sheet.c_str(), texture_.get());
    }
    void TearDown() override {
        CCAnimationCache::purgeSharedAnimationCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        enginetest::drainPool();
    }
    // Adds the animations of a plist text (read as the file reader would).
    void add(const std::string& text) {
        auto dict = RefPtr<engine::CCObject>::adopt(engine::plist::read(text.data(), text.size()));
        // Text that does not parse to a dictionary stops here, before the static_cast below. A
        // failed ASSERT only leaves add(), so the calling test carries on and its own lookups have
        // to notice.
        ASSERT_NE(dynamic_cast<engine::CCDictionary*>(dict.get()), nullptr);
        CCAnimationCache::sharedAnimationCache()->addAnimationsWithDictionary(
            static_cast<engine::CCDictionary*>(dict.get()), dir_.file("anim.plist").c_str());
    }
    // Gives null for an unknown name. The pointer is borrowed from the cache, so callers do not
    // release it.
    CCAnimation* byName(const char* name) { return CCAnimationCache::sharedAnimationCache()->animationByName(name); }

    enginetest::TempDir dir_;
    RefPtr<engine::CCTexture2D> texture_;
};

// A loops value of -1 is the "loops absent" case in the table below, which version 2 reads as one
// loop.
AnimationSpec spec(const std::string& name, std::vector<std::string> frames, int loops = -1) {
    AnimationSpec a;
    a.name = name;
    a.frames = std::move(frames);
    a.loops = loops;
    return a;
}

}  // namespace

TEST_F(AnimationCacheTest, EdgeCasesOfBothVersions) {
    struct Row {
        const char* name;
        int version;
        AnimationSpec animation;
        bool added;
        unsigned int frames;
        unsigned int loops;
    };
    // The cache is not purged between rows, so each animation needs its own name or a row could
    // find its predecessor's. The versions differ when no frame is found: version 1 adds nothing,
    // while version 2 adds an animation with 0 frames. Missing frames are otherwise dropped one by
    // one, so "x", "plain.png", "z" leaves 1.
    const std::vector<Row> rows = {
        {"v1 all frames missing", 1, spec("gone", {"x", "y", "z"}), false, 0, 0},
        {"v1 one frame present", 1, spec("one", {"x", "plain.png", "z"}), true, 1, 1},
        {"v1 frames through an alias", 1, spec("alias", {"p", "flip.png"}), true, 2, 1},
        {"v2 no frames found", 2, spec("empty", {"x"}), true, 0, 1},
        {"v2 loops absent", 2, spec("absent", {"plain.png"}), true, 1, 1},
        {"v2 loops 0", 2, spec("zero", {"plain.png"}, 0), true, 1, 0},
        {"v2 loops 3", 2, spec("three", {"plain.png", "flip.png"}, 3), true, 2, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        add(spritewriters::animationPlist(row.version, {row.animation}, {}));
        CCAnimation* animation = byName(row.animation.name.c_str());
        ASSERT_EQ(animation != nullptr, row.added);
        // Reached with null only when the row expects it, since the check above has already
        // compared the two.
        if (animation == nullptr) continue;
        EXPECT_EQ(animation->getFrames()->count(), row.frames);
        EXPECT_EQ(animation->getLoops(), row.loops);
        // No row sets delays, so every frame counts as one unit. Loops do not multiply the total:
        // "three" has 2 frames and 3 loops, and gives 2.
        EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), static_cast<float>(row.frames));
    }
}

TEST_F(AnimationCacheTest, DurationUserInfoAndFormatZero) {
    AnimationSpec walk = spec("walk", {"plain.png", "flip.png", "trimmed.png"});
    walk.delayUnits = {1, 2, 1};
    walk.delay = 0.1f;
    walk.restoreOriginalFrame = true;
    add(spritewriters::animationPlist(2, {walk}, {}));
    ASSERT_NE(byName("walk"), nullptr);
    // The delays add up to 1 + 2 + 1 = 4 units, and 4 units of 0.1 seconds make 0.4.
    EXPECT_NEAR(byName("walk")->getDuration(), 0.4f, 1e-6);
    EXPECT_TRUE(byName("walk")->getRestoreOriginalFrame());
    // Index 1 is flip.png, the only frame with a delay of 2, so a mix-up in the order of frames or
    // delays would show.
    auto* second = static_cast<CCAnimationFrame*>(byName("walk")->getFrames()->objectAtIndex(1));
    // The animation holds copies of the cached frames.
    EXPECT_TRUE(second->getSpriteFrame()->getRect().equals(
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("flip.png")->getRect()));
    EXPECT_FLOAT_EQ(second->getDelayUnits(), 2);

    // "properties" without "format" is format 0: nothing is added.
    add(spritewriters::PlistText()
            .beginDict()
            .key("animations").beginDict().key("zero").beginDict()
            .key("frames").beginArray().string("plain.png").endArray()
            .endDict().endDict()
            .key("properties").beginDict().endDict()
            .endDict()
            .document());
    // The sheet does have plain.png, so a missing frame cannot be the reason for the null.
    EXPECT_EQ(byName("zero"), nullptr);
    // No "animations": nothing.
    add(spritewriters::PlistText().beginDict().key("x").string("y").endDict().document());
}

TEST_F(AnimationCacheTest, CopiesAreIndependent) {
    add(spritewriters::animationPlist(1, {spec("walk", {"plain.png", "flip.png"})}, {}));
    CCAnimation* source = byName("walk");
    ASSERT_NE(source, nullptr);
    // copy() hands its reference to the caller, and adopt() takes it over without adding another.
    auto copy = RefPtr<CCAnimation>::adopt(static_cast<CCAnimation*>(source->copy()));
    ASSERT_EQ(copy->getFrames()->count(), 2u);
    auto* copied = static_cast<CCAnimationFrame*>(copy->getFrames()->objectAtIndex(0));
    auto* original = static_cast<CCAnimationFrame*>(source->getFrames()->objectAtIndex(0));
    EXPECT_NE(copied, original);
    // The copy goes down to the sprite frames: they are separate objects with equal rectangles, so
    // changing one leaves the other as it was.
    EXPECT_NE(copied->getSpriteFrame(), original->getSpriteFrame());
    EXPECT_TRUE(copied->getSpriteFrame()->getRect().equals(original->getSpriteFrame()->getRect()));
    copy->getFrames()->removeAllObjects();
    // Emptying the array may have released the last reference to this frame, so the pointer must
    // not be used again.
    copied = nullptr;
    // Had the two animations shared one array, this would now be 0.
    EXPECT_EQ(source->getFrames()->count(), 2u);
    EXPECT_EQ(source->getLoops(), copy->getLoops());
}

TEST_F(AnimationCacheTest, RefusedSheetNamesAndUnreadableFilesAddNothing) {
    enginetest::LogCapture log;
    add(spritewriters::animationPlist(1, {spec("walk", {"plain.png"})}, {"../outside.plist", "/abs.plist"}));
    // One message for each name: the first climbs out of the directory with "..", the second is an
    // absolute path.
    EXPECT_EQ(log.count("refused sprite sheet name"), 2u);
    EXPECT_NE(byName("walk"), nullptr) << "the animations themselves still load";
    CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile(dir_.file("missing.plist").c_str());
    // A null animation is accepted without a crash and leaves no entry under its name.
    CCAnimationCache::sharedAnimationCache()->addAnimation(nullptr, "x");
    EXPECT_EQ(byName("x"), nullptr);
}
