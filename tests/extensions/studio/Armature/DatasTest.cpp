// The data records: initial values, placement differences (wrap, extra turns, colour rules
// and saturation), frame copies with their easing parameters, colour bytes, and the
// containers' replacement rules.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/base/RefPtr.h"
#include "extensions/studio/Armature/datas/CCDatas.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace engine::extension;

// Fills records by hand, runs one operation on them and compares the resulting fields. The rules
// of subtract and of the two frame copies are laid out as tables of rows, each run on fresh
// records. Targets are often given odd values beforehand, so that a field an operation must leave
// alone can be told from one it resets. Records handed to a container are created on the heap and
// released right after the add, which leaves the container holding them.
class DatasTest : public testing::Test {
protected:
    void SetUp() override { enginetest::ensurePool(); }
    void TearDown() override { enginetest::drainPool(); }
};

TEST_F(DatasTest, InitialValues) {
    CCBaseData base;
    EXPECT_EQ(base.scaleX, 1.0f);
    EXPECT_EQ(base.scaleY, 1.0f);
    // The four channels are checked by their sum, which is 1020 when each is 255.
    EXPECT_EQ(base.a + base.r + base.g + base.b, 4 * 255);
    EXPECT_FALSE(base.useColorInfo);

    CCFrameData frame;
    EXPECT_EQ(frame.duration, 1);
    EXPECT_TRUE(frame.isTween);
    EXPECT_EQ(frame.blendFunc.src, 1u);
    EXPECT_EQ(frame.blendFunc.dst, 771u);
    // No array exists until setEasingParams is called or a copy brings parameters along.
    EXPECT_EQ(frame.easingParams, nullptr);

    CCTextureData texture;
    EXPECT_EQ(texture.pivotX, 0.5f);
    EXPECT_EQ(texture.pivotY, 0.5f);
    CCArmatureData armature;
    EXPECT_EQ(armature.dataVersion, 0.1f);
    CCDisplayData display;
    // The plain record starts at 3, which none of the three derived records uses, so it cannot
    // pass for a sprite, an armature or a particle.
    EXPECT_EQ(display.displayType, 3);
    EXPECT_EQ(CCSpriteDisplayData().displayType, 0);
    EXPECT_EQ(CCArmatureDisplayData().displayType, 1);
    EXPECT_EQ(CCParticleDisplayData().displayType, 2);
    CCMovementData movement;
    EXPECT_TRUE(movement.loop);
    EXPECT_EQ(movement.scale, 1.0f);
}

// The difference is to minus from. With the limit on, a skew step longer than half a turn is
// replaced by the short way round: 3 to -3 gives -6, and adding 2pi makes it about 0.283. A whole
// turn then gives 6.566 on skewX and -6.0 on skewY. Wrapping after the turn instead would take the
// requested turn away again.
TEST_F(DatasTest, SubtractWrapsSkewsAndAddsTurnsAfterTheWrap) {
    struct Row {
        float fromSkew, toSkew, toTurns;
        bool limit;
        double expectX, expectY;
    };
    // This is 2pi rounded to float, while the turns below use the double M_PI; the tolerance of
    // 1e-5 covers the gap.
    const double twoPi = 6.2831855f;
    const Row rows[] = {
        {3.0f, -3.0f, 0, true, -6.0 + twoPi, -6.0 + twoPi},
        {3.0f, -3.0f, 0, false, -6.0, -6.0},
        {-3.0f, 3.0f, 0, true, 6.0 - twoPi, 6.0 - twoPi},
        {0.0f, 1.0f, 0, true, 1.0, 1.0},
        // One turn: +2pi on skewX, -2pi on skewY, after the wrap.
        {3.0f, -3.0f, 1, true, -6.0 + twoPi + 2 * M_PI, -6.0 + twoPi - 2 * M_PI},
        {0.0f, 0.0f, 1, true, 2 * M_PI, -2 * M_PI},
    };
    for (const Row& row : rows) {
        CCBaseData from, to, diff;
        // Both skews get the same values, so only the turns can make the two results differ.
        from.skewX = from.skewY = row.fromSkew;
        to.skewX = to.skewY = row.toSkew;
        to.tweenRotate = row.toTurns;
        // These two fields are set beforehand to show that subtract leaves them alone. The turns
        // must come from the target placement: the 3 held here would add three turns if it were
        // read by mistake.
        diff.zOrder = 7;
        diff.tweenRotate = 3;
        diff.subtract(&from, &to, row.limit);
        EXPECT_NEAR(diff.skewX, row.expectX, 1e-5) << row.fromSkew << " -> " << row.toSkew;
        EXPECT_NEAR(diff.skewY, row.expectY, 1e-5) << row.fromSkew << " -> " << row.toSkew;
        EXPECT_EQ(diff.zOrder, 7);
        EXPECT_EQ(diff.tweenRotate, 3.0f);
    }
}

TEST_F(DatasTest, SubtractPositionsAndScales) {
    CCBaseData from, to, diff;
    from.x = 1; from.y = 2; from.scaleX = 0.5f; from.scaleY = 2;
    to.x = 4; to.y = -2; to.scaleX = 1.5f; to.scaleY = 1;
    // Scales are subtracted like positions, not divided: 1.5 - 0.5 gives 1, and 1 - 2 gives -1.
    diff.subtract(&from, &to, false);
    EXPECT_EQ(diff.x, 3.0f);
    EXPECT_EQ(diff.y, -4.0f);
    EXPECT_EQ(diff.scaleX, 1.0f);
    EXPECT_EQ(diff.scaleY, -1.0f);
}

// Colour takes part when at least one of the three records has its flag set, and the difference
// then carries the flag too. Without a flag, the channels come out as 0.
TEST_F(DatasTest, SubtractColourRules) {
    struct Row {
        bool selfHas, fromHas, toHas;
        int fromValue, toValue;
        int expected;
        bool expectFlag;
    };
    // Results are limited to the int range, not to bytes: 300 to -5 gives -305, while INT_MIN to
    // INT_MAX, whose true difference does not fit an int, stops at INT_MAX.
    const Row rows[] = {
        {false, false, false, 255, 255, 0, false},
        {false, true, false, 255, 255, 0, true},   // only from has colour
        {false, false, true, 100, 40, -60, true},
        {true, false, false, 10, 30, 20, true},    // a difference that had colour keeps it
        // File values at the int limits saturate instead of overflowing.
        {false, true, true, INT_MIN, INT_MAX, INT_MAX, true},
        {false, true, true, INT_MAX, INT_MIN, INT_MIN, true},
        {false, true, true, 300, -5, -305, true},
    };
    for (const Row& row : rows) {
        CCBaseData from, to, diff;
        // The difference's own flag is an input as well as a result, so it has to be set before
        // the call.
        diff.useColorInfo = row.selfHas;
        from.useColorInfo = row.fromHas;
        to.useColorInfo = row.toHas;
        from.a = from.r = from.g = from.b = row.fromValue;
        to.a = to.r = to.g = to.b = row.toValue;
        diff.subtract(&from, &to, true);
        EXPECT_EQ(diff.a, row.expected) << row.fromValue << " -> " << row.toValue;
        EXPECT_EQ(diff.r, row.expected);
        EXPECT_EQ(diff.g, row.expected);
        EXPECT_EQ(diff.b, row.expected);
        EXPECT_EQ(diff.useColorInfo, row.expectFlag);
    }
}

// Each channel keeps only its low eight bits and is not clamped: 300 - 256 gives 44, -1 gives 255
// and 256 gives 0.
TEST_F(DatasTest, ColourBytes) {
    CCBaseData data;
    data.r = 300;
    data.g = -1;
    data.b = 7;
    data.a = 256;
    const engine::ccColor4B colour = data.getColor();
    EXPECT_EQ(colour.r, 44);
    EXPECT_EQ(colour.g, 255);
    EXPECT_EQ(colour.b, 7);
    EXPECT_EQ(colour.a, 0);

    data.useColorInfo = false;
    // setColor writes the channels but does not switch colour on, so code that wants the colour to
    // count in subtract has to set useColorInfo itself.
    data.setColor(engine::ccc4(1, 2, 3, 4));
    EXPECT_EQ(data.r, 1);
    EXPECT_EQ(data.g, 2);
    EXPECT_EQ(data.b, 3);
    EXPECT_EQ(data.a, 4);
    EXPECT_FALSE(data.useColorInfo);
}

TEST_F(DatasTest, BaseCopyTakesAllFields) {
    // The numeric fields hold 1 to 12 without repeats, so two fields swapped in the copy would
    // show.
    CCBaseData source;
    source.x = 1; source.y = 2; source.zOrder = 3; source.skewX = 4; source.skewY = 5;
    source.scaleX = 6; source.scaleY = 7; source.tweenRotate = 8; source.useColorInfo = true;
    source.a = 9; source.r = 10; source.g = 11; source.b = 12;
    CCBaseData target;
    target.copy(&source);
    EXPECT_EQ(target.x, 1.0f); EXPECT_EQ(target.y, 2.0f); EXPECT_EQ(target.zOrder, 3);
    EXPECT_EQ(target.skewX, 4.0f); EXPECT_EQ(target.skewY, 5.0f);
    EXPECT_EQ(target.scaleX, 6.0f); EXPECT_EQ(target.scaleY, 7.0f);
    EXPECT_EQ(target.tweenRotate, 8.0f); EXPECT_TRUE(target.useColorInfo);
    EXPECT_EQ(target.a, 9); EXPECT_EQ(target.r, 10); EXPECT_EQ(target.g, 11); EXPECT_EQ(target.b, 12);
}

TEST_F(DatasTest, FrameCopy) {
    CCFrameData source;
    source.x = 5;
    source.frameID = 10;
    source.duration = 4;
    source.displayIndex = 2;
    source.tweenEasing = -1;
    source.blendFunc = {770, 1};
    source.isTween = false;
    source.eventName = "hit";
    source.movementName = "m";
    source.soundName = "s";
    source.soundEffectName = "e";
    const float params[3] = {0.1f, 0.2f, 0.3f};
    source.setEasingParams(params, 3);

    CCFrameData copy;
    // Given different values from the source, so that an overwritten start or name would be
    // noticed.
    copy.frameID = 99;
    copy.eventName = "own";
    copy.copy(&source);
    EXPECT_EQ(copy.x, 5.0f);
    EXPECT_EQ(copy.duration, 4);
    EXPECT_EQ(copy.displayIndex, 2);
    EXPECT_EQ(copy.tweenEasing, -1);
    EXPECT_EQ(copy.blendFunc.src, 770u);
    EXPECT_EQ(copy.blendFunc.dst, 1u);
    EXPECT_FALSE(copy.isTween);
    // Its own start and names stay.
    EXPECT_EQ(copy.frameID, 99);
    EXPECT_EQ(copy.eventName, "own");
    EXPECT_EQ(copy.movementName, "");
    EXPECT_EQ(copy.soundName, "");
    EXPECT_EQ(copy.soundEffectName, "");
    // Its own array of three floats.
    ASSERT_EQ(copy.easingParamNumber, 3);
    ASSERT_NE(copy.easingParams, nullptr);
    // Each record frees its own array in its destructor, so a shared pointer would be freed twice.
    EXPECT_NE(copy.easingParams, source.easingParams);
    EXPECT_EQ(copy.easingParams[2], 0.3f);

    // A source with a count of 0 leaves the copy without parameters, even with an array.
    CCFrameData zeroCount;
    // The count decides, not the pointer. The target still holds three parameters from the copy
    // above, so this also shows that a copy drops the old ones.
    zeroCount.setEasingParams(params, 3);
    zeroCount.easingParamNumber = 0;
    copy.copy(&zeroCount);
    EXPECT_EQ(copy.easingParams, nullptr);
    EXPECT_EQ(copy.easingParamNumber, 0);
    zeroCount.easingParamNumber = 3;  // so its destructor frees the array it owns

    // From a plain placement only the placement is taken.
    CCBaseData plain;
    plain.x = -1;
    copy.duration = 6;
    // copy() looks at the kind of source it is given. A plain placement has no duration, so the 6
    // set above must stay and not fall back to the initial 1.
    copy.copy(&plain);
    EXPECT_EQ(copy.x, -1.0f);
    EXPECT_EQ(copy.duration, 6);

    // Copying from itself keeps its parameters.
    source.copy(&source);
    ASSERT_EQ(source.easingParamNumber, 3);
    EXPECT_EQ(source.easingParams[0], 0.1f);
}

// The typed copy the tween uses gives exactly what copy() gives for a frame source.
TEST_F(DatasTest, FrameCopyWithoutTypeCheckMatchesCopy) {
    const float params[2] = {0.25f, -4.0f};
    // Sets the fields a copy must take, and also frameID and eventName, which it must not take.
    // The count is zeroed after the array is made, so the array stays allocated beneath it.
    auto fill = [&](CCFrameData& f, int paramCount, bool countZeroed) {
        f.x = 1.5f; f.y = -2; f.zOrder = 7; f.skewX = 0.4f; f.skewY = -0.3f;
        f.scaleX = 2; f.scaleY = 0.5f; f.tweenRotate = 1; f.useColorInfo = true;
        f.a = 10; f.r = 20; f.g = 30; f.b = 300;
        f.frameID = 12; f.duration = 9; f.displayIndex = -1; f.tweenEasing = 4;
        f.blendFunc = {770, 771}; f.isTween = false; f.eventName = "e";
        f.setEasingParams(params, paramCount);
        if (countZeroed) f.easingParamNumber = 0;
    };
    struct Row {
        const char* what;
        int paramCount;
        bool countZeroed;
    };
    const Row rows[] = {
        {"with parameters", 2, false},
        {"without parameters", 0, false},
        {"an array under a count of 0", 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CCFrameData source;
        fill(source, row.paramCount, row.countZeroed);
        CCFrameData viaCopy;
        CCFrameData viaTyped;
        // Both targets start out alike with one parameter of their own, so the rows that end
        // without parameters show that an existing array is removed.
        for (CCFrameData* target : {&viaCopy, &viaTyped}) {
            target->frameID = 99;
            target->eventName = "own";
            target->setEasingParams(params, 1);
        }
        viaCopy.copy(&source);
        viaTyped.copyFrame(&source);
        EXPECT_EQ(viaTyped.x, viaCopy.x); EXPECT_EQ(viaTyped.y, viaCopy.y);
        EXPECT_EQ(viaTyped.zOrder, viaCopy.zOrder);
        EXPECT_EQ(viaTyped.skewX, viaCopy.skewX); EXPECT_EQ(viaTyped.skewY, viaCopy.skewY);
        EXPECT_EQ(viaTyped.scaleX, viaCopy.scaleX); EXPECT_EQ(viaTyped.scaleY, viaCopy.scaleY);
        EXPECT_EQ(viaTyped.tweenRotate, viaCopy.tweenRotate);
        EXPECT_EQ(viaTyped.useColorInfo, viaCopy.useColorInfo);
        // Alpha is compared as a byte but blue as the full int: its 300 would read as 44 through
        // getColor, hiding a copy that cut it short.
        EXPECT_EQ(viaTyped.getColor().a, viaCopy.getColor().a);
        EXPECT_EQ(viaTyped.b, viaCopy.b);
        EXPECT_EQ(viaTyped.frameID, 99);
        EXPECT_EQ(viaTyped.eventName, "own");
        EXPECT_EQ(viaTyped.duration, viaCopy.duration);
        EXPECT_EQ(viaTyped.displayIndex, viaCopy.displayIndex);
        EXPECT_EQ(viaTyped.tweenEasing, viaCopy.tweenEasing);
        EXPECT_EQ(viaTyped.blendFunc.src, viaCopy.blendFunc.src);
        EXPECT_EQ(viaTyped.blendFunc.dst, viaCopy.blendFunc.dst);
        EXPECT_EQ(viaTyped.isTween, viaCopy.isTween);
        ASSERT_EQ(viaTyped.easingParamNumber, viaCopy.easingParamNumber);
        // Each target owns its array, so the pointers differ by design; only their being null or
        // not can be compared, and then the contents.
        EXPECT_EQ(viaTyped.easingParams == nullptr, viaCopy.easingParams == nullptr);
        for (int i = 0; i < viaTyped.easingParamNumber; ++i) EXPECT_EQ(viaTyped.easingParams[i], params[i]);
        if (row.countZeroed) source.easingParamNumber = row.paramCount;  // its destructor frees its array
    }

    // Onto itself: the parameters stay.
    CCFrameData self;
    self.setEasingParams(params, 2);
    // As with copy(), the source's array must survive until it has been read.
    self.copyFrame(&self);
    ASSERT_EQ(self.easingParamNumber, 2);
    EXPECT_EQ(self.easingParams[1], -4.0f);
}

// The name and display type are taken from either kind of source, but the skin only from a sprite.
// After the armature copy the target reports type 1 and still holds the skin from the earlier
// sprite copy, x = 3.
TEST_F(DatasTest, SpriteDisplayCopyTakesTheSkinFromSpritesOnly) {
    CCSpriteDisplayData source;
    source.displayName = "arm.png";
    source.skinData.x = 3;
    CCSpriteDisplayData target;
    target.copy(&source);
    EXPECT_EQ(target.displayName, "arm.png");
    EXPECT_EQ(target.skinData.x, 3.0f);

    CCArmatureDisplayData armature;
    armature.displayName = "nested";
    target.copy(&armature);
    EXPECT_EQ(target.displayName, "nested");
    EXPECT_EQ(target.displayType, 1);
    EXPECT_EQ(target.skinData.x, 3.0f);
}

// Adding a second record under the same name replaces the first in the lookup, so the bone found
// has zOrder 2 and the movement has duration 9.
TEST_F(DatasTest, ContainersReplaceByNameAndListMovementsTwice) {
    auto armature = engine::RefPtr<CCArmatureData>::adopt(new CCArmatureData());
    auto* first = new CCBoneData();
    first->init();
    first->name = "arm";
    first->zOrder = 1;
    auto* second = new CCBoneData();
    second->init();
    second->name = "arm";
    second->zOrder = 2;
    armature->addBoneData(first);
    first->release();
    armature->addBoneData(second);
    second->release();
    EXPECT_EQ(armature->boneDataDic.count(), 1u);
    EXPECT_EQ(armature->getBoneData("arm")->zOrder, 2);
    // An unknown name gives null, so callers must check the result.
    EXPECT_EQ(armature->getBoneData("leg"), nullptr);

    auto animation = engine::RefPtr<CCAnimationData>::adopt(new CCAnimationData());
    for (int duration : {5, 9}) {
        auto* movement = new CCMovementData();
        movement->name = "swing";
        movement->duration = duration;
        animation->addMovement(movement);
        movement->release();
    }
    EXPECT_EQ(animation->getMovementCount(), 1);
    EXPECT_EQ(animation->getMovement("swing")->duration, 9);
    // The name list grows with every add, even when the movement replaces an earlier one. It holds
    // two entries here while getMovementCount gives 1, so the two must not be used as the same
    // range.
    ASSERT_EQ(animation->movementNames.size(), 2u);
    EXPECT_EQ(animation->movementNames[1], "swing");
}

TEST_F(DatasTest, TrackRefusesFramesOutsideTheList) {
    CCMovementBoneData track;
    track.init();
    auto* frame = new CCFrameData();
    track.addFrameData(frame);
    frame->release();
    // The pointer is still valid after the release above because the track holds the frame.
    EXPECT_EQ(track.getFrameData(0), frame);
    // The capture has to exist before the refused lookups, since the message is logged during the
    // call. With one frame only index 0 is valid; both 1 and -1 give null instead of reading past
    // the list.
    enginetest::LogCapture log;
    EXPECT_EQ(track.getFrameData(1), nullptr);
    EXPECT_EQ(track.getFrameData(-1), nullptr);
    EXPECT_TRUE(log.contains("refused"));
}

TEST_F(DatasTest, ContourVerticesInOrder) {
    CCContourData contour;
    contour.init();
    contour.addVertex(engine::CCPoint(1, 2));
    contour.addVertex(engine::CCPoint(3, 4));
    ASSERT_EQ(contour.vertexList.count(), 2u);
    // The vertices are stored as objects in an untyped array, so reading one back needs this cast.
    auto* second = static_cast<CCContourVertex2*>(contour.vertexList.objectAtIndex(1));
    EXPECT_EQ(second->x, 3.0f);
    EXPECT_EQ(second->y, 4.0f);
    // init empties the list again.
    contour.init();
    EXPECT_EQ(contour.vertexList.count(), 0u);
}

}  // namespace
