// The texture atlas without a context: slot edits, capacity changes, the index pattern in
// both widths, refused indices, and no GL call before the first draw.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/platform/GLRecorder.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/textures/CCTexture2D.h"
#include "tests/sprites/SpriteTestSupport.h"
#include "tests/support/TestSupport.h"

using engine::CCTextureAtlas;
using engine::CCTextureAtlasTestAccess;
using spritetest::tagOf;
using spritetest::taggedQuad;

namespace {

engine::RefPtr<CCTextureAtlas> makeAtlas(unsigned int capacity) {
    auto texture = engine::RefPtr<engine::CCTexture2D>::adopt(new engine::CCTexture2D());
    auto atlas = engine::RefPtr<CCTextureAtlas>::adopt(new CCTextureAtlas());
    // EXPECT is used because ASSERT can only return from a void function, so a failed init is
    // recorded and the atlas is returned all the same.
    EXPECT_TRUE(atlas->initWithTexture(texture.get(), capacity));
    return atlas;
}

// Fills slots 0..n-1 with quads tagged 0..n-1.
void fill(CCTextureAtlas* atlas, unsigned int n) {
    // Slots go in rising order, so each update lands at the current total and raises it by one.
    // Keep n within the capacity, since an update at the capacity is refused and the atlas would
    // hold fewer quads than the test expects.
    for (unsigned int i = 0; i < n; ++i) {
        const engine::ccSpriteQuad q = taggedQuad(static_cast<float>(i));
        atlas->updateQuad(&q, i);
    }
}

// Reads the slots below the total only, so the length of the result checks the total as well. It
// goes through getQuads, which marks the atlas dirty, so don't call it between clearing the flag
// and testing it.
std::vector<float> tags(CCTextureAtlas* atlas) {
    std::vector<float> out;
    engine::ccSpriteQuad* quads = atlas->getQuads();
    for (unsigned int i = 0; i < atlas->getTotalQuads(); ++i) out.push_back(tagOf(quads[i]));
    return out;
}

}  // namespace

// Each row builds its own atlas, fills it with tags 0 to filled - 1, applies one edit, then
// compares total, capacity and the tags in slot order. An update past the total raises it to the
// index plus one: at 5 in an empty atlas the total becomes 6, and the skipped slots 0 to 4 read as
// tag 0.
TEST(TextureAtlas, SlotEditsAndCapacityChanges) {
    struct Case {
        const char* name;
        unsigned int capacity;
        unsigned int filled;
        std::function<void(CCTextureAtlas*)> edit;
        unsigned int total;
        unsigned int capacityAfter;
        std::vector<float> tags;
    };
    // The lambdas capture this quad by reference, so it has to outlive the table. No row fills
    // more than 8 slots, which gives tags up to 7, so a 9 can only come from the edit.
    const engine::ccSpriteQuad q9 = taggedQuad(9);
    const std::vector<Case> cases = {
        {"update at 5 of an empty atlas", 10, 0, [&](CCTextureAtlas* a) { a->updateQuad(&q9, 5); }, 6, 10,
         {0, 0, 0, 0, 0, 9}},
        {"update inside keeps the total", 10, 4, [&](CCTextureAtlas* a) { a->updateQuad(&q9, 1); }, 4, 10,
         {0, 9, 2, 3}},
        {"insert at the total moves nothing", 10, 3, [&](CCTextureAtlas* a) { a->insertQuad(&q9, 3); }, 4, 10,
         {0, 1, 2, 9}},
        {"insert at 1 moves the rest up", 10, 3, [&](CCTextureAtlas* a) { a->insertQuad(&q9, 1); }, 4, 10,
         {0, 9, 1, 2}},
        {"remove at 1 moves the rest down", 10, 4, [&](CCTextureAtlas* a) { a->removeQuadAtIndex(1); }, 3, 10,
         {0, 2, 3}},
        {"remove the last", 10, 4, [&](CCTextureAtlas* a) { a->removeQuadAtIndex(3); }, 3, 10, {0, 1, 2}},
        {"shrinking cuts the total", 10, 8, [&](CCTextureAtlas* a) { EXPECT_TRUE(a->resizeCapacity(5)); }, 5, 5,
         {0, 1, 2, 3, 4}},
        {"growing keeps the quads", 4, 4, [&](CCTextureAtlas* a) { EXPECT_TRUE(a->resizeCapacity(9)); }, 4, 9,
         {0, 1, 2, 3}},
        {"removeAllQuads empties", 10, 4, [&](CCTextureAtlas* a) { a->removeAllQuads(); }, 0, 10, {}},
        {"increaseTotalQuadsWith adds", 10, 2, [&](CCTextureAtlas* a) { a->increaseTotalQuadsWith(3); }, 5, 10,
         {0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RefPtr<CCTextureAtlas> atlas = makeAtlas(c.capacity);
        fill(atlas.get(), c.filled);
        c.edit(atlas.get());
        EXPECT_EQ(atlas->getTotalQuads(), c.total);
        EXPECT_EQ(atlas->getCapacity(), c.capacityAfter);
        EXPECT_EQ(tags(atlas.get()), c.tags);
    }
}

// Growing from 2 to 5 must clear the new slots and write indices for the new quads as well as the
// old ones.
TEST(TextureAtlas, GrownSlotsAreZeroAndIndicesFollowThePattern) {
    engine::RefPtr<CCTextureAtlas> atlas = makeAtlas(2);
    fill(atlas.get(), 2);
    ASSERT_TRUE(atlas->resizeCapacity(5));
    // Raises the total from 2 to 5 without writing any quad, so slot 4 still holds what the resize
    // left there.
    atlas->increaseTotalQuadsWith(3);
    EXPECT_EQ(atlas->getQuads()[4].tl.colors.a, 0);
    for (unsigned int i = 0; i < 5; ++i) {
        // Quad i owns vertices 4i to 4i + 3, and its two triangles share the edge between b + 1
        // and b + 2. Quad 2, for example, has the indices 8, 9, 10, 11, 10, 9.
        const uint32_t b = 4 * i;
        const std::vector<uint32_t> expected = {b, b + 1, b + 2, b + 3, b + 2, b + 1};
        for (size_t k = 0; k < 6; ++k) EXPECT_EQ(CCTextureAtlasTestAccess::index(atlas.get(), 6 * i + k), expected[k]);
    }
}

// Goes over the limit and back, checking the index width and the values of the last quad each
// time, because a changed width means every index has to be written anew.
TEST(TextureAtlas, IndicesWidenPastTheShortRange) {
    const unsigned int limit = CCTextureAtlas::kMaxShortIndexQuads;
    engine::RefPtr<CCTextureAtlas> atlas = makeAtlas(limit);
    EXPECT_FALSE(atlas->usesWideIndices());
    // Offset 3 within a quad holds its highest vertex, 4 × (limit - 1) + 3. That equals 65535, the
    // largest 16-bit value, so the limit is 16384 quads and a capacity of exactly that many still
    // fits short indices.
    EXPECT_EQ(CCTextureAtlasTestAccess::index(atlas.get(), 6 * (limit - 1) + 3), 65535u);
    ASSERT_TRUE(atlas->resizeCapacity(16400));
    EXPECT_TRUE(atlas->usesWideIndices());
    // Quad 16 399 would wrap to 16-bit 4 × 16399 − 65536 = 60; it must read 65596.
    EXPECT_EQ(CCTextureAtlasTestAccess::index(atlas.get(), 6 * 16399), 4u * 16399u);
    EXPECT_EQ(CCTextureAtlasTestAccess::index(atlas.get(), 6 * 16399 + 3), 4u * 16399u + 3u);
    ASSERT_TRUE(atlas->resizeCapacity(100));
    EXPECT_FALSE(atlas->usesWideIndices());
    // Quad 99 starts at vertex 396, and its second index is one more.
    EXPECT_EQ(CCTextureAtlasTestAccess::index(atlas.get(), 6 * 99 + 1), 397u);
}

// Every row starts with 3 quads in 4 slots and goes just past one bound: index 4 is the capacity
// for an update and one beyond the total for an insert, index 3 is the total for a removal, and 3
// + 2 exceeds the capacity.
TEST(TextureAtlas, BadIndicesAreRefusedWithoutWriting) {
    struct Case {
        const char* name;
        std::function<void(CCTextureAtlas*)> edit;
        const char* logged;
    };
    const engine::ccSpriteQuad q9 = taggedQuad(9);
    const std::vector<Case> cases = {
        {"update at the capacity", [&](CCTextureAtlas* a) { a->updateQuad(&q9, 4); }, "updateQuad"},
        {"insert beyond the total", [&](CCTextureAtlas* a) { a->insertQuad(&q9, 4); }, "insertQuad"},
        {"remove at the total", [&](CCTextureAtlas* a) { a->removeQuadAtIndex(3); }, "removeQuadAtIndex"},
        {"increase beyond the capacity", [&](CCTextureAtlas* a) { a->increaseTotalQuadsWith(2); },
         "increaseTotalQuadsWith"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RefPtr<CCTextureAtlas> atlas = makeAtlas(4);
        fill(atlas.get(), 3);
        // Capturing starts after the fill, so the count covers the edit alone.
        enginetest::LogCapture log;
        c.edit(atlas.get());
        EXPECT_EQ(log.count(c.logged), 1u);
        EXPECT_EQ(atlas->getTotalQuads(), 3u);
        EXPECT_EQ(tags(atlas.get()), (std::vector<float>{0, 1, 2}));
    }
    // A full atlas refuses an insert; the callers grow it first.
    engine::RefPtr<CCTextureAtlas> full = makeAtlas(3);
    fill(full.get(), 3);
    enginetest::LogCapture log;
    // Index 1 is valid here, so only the missing free slot can cause the refusal.
    full->insertQuad(&q9, 1);
    EXPECT_TRUE(log.contains("insertQuad"));
    EXPECT_EQ(tags(full.get()), (std::vector<float>{0, 1, 2}));
}

TEST(TextureAtlas, GetQuadsMarksDirtyAndNothingTouchesGLBeforeADraw) {
    // Declared before the atlas so that it records from the atlas's creation on.
    engine::gl::ScopedRecorder recorder;
    engine::RefPtr<CCTextureAtlas> atlas = makeAtlas(10);
    fill(atlas.get(), 6);
    ASSERT_TRUE(atlas->resizeCapacity(40));
    atlas->removeQuadAtIndex(0);
    atlas->removeAllQuads();
    // Cleared first, so that only the getQuads call below can have set the flag again.
    atlas->setDirty(false);
    atlas->getQuads();
    EXPECT_TRUE(atlas->isDirty());
    // Count 0 draws nothing, dirty or not.
    atlas->drawNumberOfQuads(0, 0);
    // Destroyed before the count is read, so the destructor is covered too.
    atlas.reset();
    EXPECT_EQ(recorder.count(), 0u);
}

TEST(TextureAtlas, ResizeToZeroAndFailedSizesLeaveAnEmptyAtlas) {
    engine::RefPtr<CCTextureAtlas> atlas = makeAtlas(4);
    fill(atlas.get(), 4);
    // Capacity 0 is a valid request that reports success, and the total drops with it.
    EXPECT_TRUE(atlas->resizeCapacity(0));
    EXPECT_EQ(atlas->getTotalQuads(), 0u);
    EXPECT_EQ(atlas->getCapacity(), 0u);
    // Growing again from nothing allocates afresh.
    EXPECT_TRUE(atlas->resizeCapacity(3));
    fill(atlas.get(), 3);
    EXPECT_EQ(tags(atlas.get()), (std::vector<float>{0, 1, 2}));
}
