// Every bone's world placement and matrix, frame after frame, equal bit for bit to what the
// placement rule gives from the bone's own inputs: its tween data, its node's position, scale,
// skew and rotation, and its parent's world placement and matrix.  The rig mixes sheared bones,
// pure rotations (skewX == -skewY, the one sine/cosine path), bones holding still, a bone without
// a track, and NaN and infinities set on bones' nodes mid-play, so any shortcut in the per-frame
// path (cached sines, skipped matrices, reordered arithmetic) that changes a single bit shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "extensions/studio/Armature/utils/CCTransformMath.h"
#include "tests/extensions/studio/Armature/support/RuntimeFixture.h"

namespace {

using namespace engine::extension;
using namespace armaturetest;

uint32_t bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// root turns purely; "spin" under it turns purely too, so its world placement stays a pure
// rotation; "shear" and "tip" shear, their world skews growing down the chain; "hold" keeps one
// pose between equal key frames; "free" has no track in the movement; "lean" keeps its skewX
// while its skewY turns; "still" holds one placement whole.
ArmatureSpec worldSpec(const std::string& version) {
    ArmatureSpec spec;
    spec.name = "world";
    spec.version = version;
    spec.bones = {{"root", "", 3, 5, 0, {}},   {"spin", "root", 0, 12, 0, {}}, {"shear", "root", 10, 0, 0, {}},
                  {"tip", "shear", 8, 2, 0, {}}, {"hold", "tip", 4, -3, 0, {}}, {"free", "spin", -6, 1, 0, {}},
                  {"lean", "", -9, 0, 0, {}},  {"still", "", 20, 20, 0, {}}};
    MovementSpec mix{"mix", 23, true, 0, 0, 0, 1, {}, {}};
    FrameSpec eased = key(9, 14, -2, 0.9, 0.35);
    eased.tweenEasing = 3;
    mix.tracks = {
        {"root", {key(0, 0, 0, 0.1, -0.1), key(9, 5, 1, 0.6, -0.6), key(22, -4, 2, -0.3, 0.3)}},
        {"spin", {key(0, 0, 0, 0, 0), key(22, 0, 0, 2.5, -2.5)}},
        {"shear", {key(0, 1, 1, 0.2, -0.7), eased, key(22, 0, 0, 1.7, 0.4)}},
        {"tip", {key(0, 0, 0, 0.3, -0.4), key(22, 2, 3, 1.9, 0.6)}},
        {"hold", {key(0, 7, 7, 0.25, 0.5), key(22, 7, 7, 0.25, 0.5)}},
        {"lean", {key(0, 0, 0, 0.3, 0), key(22, 0, 0, 0.3, 1.1)}},
        {"still", {key(0, 1, 2, 0.4, 0.2), key(22, 1, 2, 0.4, 0.2)}},
    };
    spec.movements = {mix};
    return spec;
}

class BoneWorldTransformTest : public RuntimeFixture, public ::testing::WithParamInterface<const char*> {};

// The placement rule applied to the bone's inputs after its update, compared bit for bit.
void expectWorldFromInputs(CCBone* bone, const std::string& at) {
    SCOPED_TRACE(at + " " + bone->getName());
    const CCFrameData* tween = bone->getTweenData();
    CCBaseData expected;
    expected.x = tween->x + bone->getPosition().x;
    expected.y = tween->y + bone->getPosition().y;
    expected.scaleX = tween->scaleX * bone->getScaleX();
    expected.scaleY = tween->scaleY * bone->getScaleY();
    expected.skewX = tween->skewX + bone->getSkewX() + bone->getRotationX();
    expected.skewY = tween->skewY + bone->getSkewY() - bone->getRotationY();
    if (CCBone* parent = bone->getParentBone()) {
        const engine::CCAffineTransform p = parent->getNodeToArmatureTransform();
        const CCBaseData* w = parent->getWorldInfo();
        const float x = expected.x;
        const float y = expected.y;
        expected.x = x * p.a + y * p.c + w->x;
        expected.y = x * p.b + y * p.d + w->y;
        expected.scaleX = expected.scaleX * w->scaleX;
        expected.scaleY = expected.scaleY * w->scaleY;
        expected.skewX = expected.skewX + w->skewX;
        expected.skewY = expected.skewY + w->skewY;
    }
    engine::CCAffineTransform matrix;
    CCTransformMath::baseDataToMatrix(&expected, matrix);

    const CCBaseData* world = bone->getWorldInfo();
    const float gotInfo[6] = {world->x, world->y, world->scaleX, world->scaleY, world->skewX, world->skewY};
    const float wantInfo[6] = {expected.x, expected.y, expected.scaleX, expected.scaleY, expected.skewX, expected.skewY};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bits(gotInfo[i]), bits(wantInfo[i])) << "world field " << i;
    const engine::CCAffineTransform got = bone->getNodeToArmatureTransform();
    const float gotMatrix[6] = {got.a, got.b, got.c, got.d, got.tx, got.ty};
    const float wantMatrix[6] = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bits(gotMatrix[i]), bits(wantMatrix[i])) << "matrix entry " << i;
}

TEST_P(BoneWorldTransformTest, EveryBoneFollowsThePlacementRuleBitForBitOverFourHundredFrames) {
    load(exportTree({worldSpec(GetParam())}, false), "world.ExportJson");
    // Two armatures of one record, out of step, so a value kept from one cannot serve the other.
    CCArmature* first = make("world");
    CCArmature* second = make("world");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->getAnimation()->play("mix");
    const float steps[] = {1.0f / 30, 1.0f / 60, 0.021f, 1.0f / 30, 0.0f, 0.05f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const char* const names[] = {"root", "spin", "shear", "tip", "hold", "free", "lean", "still"};
    int checked = 0;
    int pureRotations = 0;
    int sheared = 0;
    int repeated = 0;
    std::vector<std::pair<uint32_t, uint32_t>> lastSkews(16);
    for (int frame = 0; frame < 400; ++frame) {
        if (frame == 3) second->getAnimation()->play("mix");
        // Values from outside on the bones' nodes, on and off again.
        if (frame == 120) first->getBone("shear")->setSkewX(nan);
        if (frame == 160) first->getBone("shear")->setSkewX(0);
        if (frame == 200) second->getBone("spin")->setScaleY(inf);
        if (frame == 230) second->getBone("spin")->setScaleY(1);
        if (frame == 260) first->getBone("tip")->setRotation(37);
        if (frame == 280) first->getBone("root")->setPosition(engine::CCPoint(-inf, 2));
        if (frame == 300) first->getBone("root")->setPosition(engine::CCPoint(0, 0));
        if (frame == 320) second->getBone("hold")->setSkewY(-inf);
        // Only the scale or only the position of a bone that otherwise holds still.
        if (frame == 100) first->getBone("still")->setScaleX(2);
        if (frame == 110) first->getBone("still")->setScaleY(-0.5f);
        if (frame == 130) first->getBone("still")->setPosition(engine::CCPoint(4, 4));
        const float dt = steps[frame % 6];
        first->update(dt);
        second->update(dt);
        const std::string at = "frame " + std::to_string(frame);
        int slot = 0;
        for (CCArmature* armature : {first, second}) {
            for (const char* name : names) {
                CCBone* bone = armature->getBone(name);
                expectWorldFromInputs(bone, at);
                const CCBaseData* w = bone->getWorldInfo();
                pureRotations += w->skewX == -w->skewY ? 1 : 0;
                sheared += w->skewX != -w->skewY ? 1 : 0;
                // World skews bit-equal to the previous frame's.
                const std::pair<uint32_t, uint32_t> skews{bits(w->skewX), bits(w->skewY)};
                repeated += skews == lastSkews[static_cast<size_t>(slot)] ? 1 : 0;
                lastSkews[static_cast<size_t>(slot++)] = skews;
                ++checked;
            }
        }
        if (HasFailure()) return;
    }
    EXPECT_EQ(checked, 400 * 16);
    // The rig reaches both matrix paths, and many frames repeat a bone's skews ("still", steps of 0).
    EXPECT_GT(pureRotations, 400);
    EXPECT_GT(sheared, 400);
    EXPECT_GT(repeated, 1000);
}

// "2": the setup pose is added to the tween data in every frame; "0.2": the tween data is the pose.
INSTANTIATE_TEST_SUITE_P(Versions, BoneWorldTransformTest, ::testing::Values("2", "0.2"));

}  // namespace
