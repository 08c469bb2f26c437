// Pixels after N frames on the headless harness: the rig on its own sheet (body 32 x 32 red,
// arm 24 x 8 green pivoted at its left middle, hat 8 x 8 blue) playing "swing" at (64, 64),
// updated by the scheduler; then draw calls and atlas growth, a nested armature, colour,
// colliders and unloading while playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/particles/CCParticleSystem.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/GLRecorder.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/display/CCDecorativeDisplay.h"
#include "extensions/studio/Armature/display/CCDisplayManager.h"
#include "extensions/studio/Armature/display/CCSkin.h"
#include "extensions/studio/Armature/physics/CCColliderDetector.h"
#include "tests/extensions/studio/Armature/support/RuntimeRig.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/sprites/SpriteWriters.h"
#include "tools/world/ParticleWriters.h"

namespace {

using namespace engine::extension;
using namespace armaturetest;
using enginetest::Rgba;

// Draws armatures off screen and compares pixels, draw calls, skins and collider vertices with
// values worked out from the elapsed animation frames. SetUp writes a small sprite sheet to a
// temporary folder, load writes an export beside it and reads it through the data manager, and
// stage puts the named armature in a running scene. A test then plays a movement and steps the
// harness, adding up what step returns to get the progress p = f / 20 that the expected positions
// depend on. Data must be loaded before an armature is created, and the harness ends before the
// shared caches are purged.
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

class ArmatureDrawGLTest : public enginetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // This asks the GL driver for its limits, so it has to follow the base SetUp, which
        // provides the context.
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        engine::CCFileUtilsLinux::setBundleRoot(bundle_.path());
        // The shared file utils are dropped after the root changes, so the next use starts afresh
        // with the temporary folder.
        engine::CCFileUtils::purgeFileUtils();
        enginetest::ensurePool();
        resetArmatureDataForTesting();
        engine::resetRefusalOnceFlags();
        spritewriters::Sheet sheet;
        sheet.width = 64;
        sheet.height = 64;
        auto solid = [](const char* name, int x, int y, int w, int h, spritewriters::Rgba c) {
            // The same colour goes in twice, which keeps the frame one flat colour, so any pixel
            // inside it can be compared.
            return spritewriters::sheetFrame(name, x, y, w, h, c, c);
        };
        // The frames do not overlap on the 64 x 64 sheet: body fills x 0 to 31, arm x 32 to 55 in
        // rows 0 to 7, and hat starts at row 16 under the arm.
        sheet.frames = {solid("body.png", 0, 0, 32, 32, {255, 0, 0, 255}), solid("arm.png", 32, 0, 24, 8, {0, 255, 0, 255}),
                        solid("hat.png", 32, 16, 8, 8, {0, 0, 255, 255})};
        spritewriters::SheetOptions options;
        options.textureFileName = "";
        ASSERT_TRUE(spritewriters::writeSheet(bundle_.path(), "rig0", sheet, options));
    }
    void TearDown() override {
        // The running scene still uses the sprites, frames and textures, so it goes first; the
        // caches are purged next, and the pool is drained after them to free what was
        // autoreleased.
        harness_.end();
        resetArmatureDataForTesting();
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine::CCTextureCache::purgeSharedTextureCache();
        enginetest::drainPool();
        engine::CCFileUtils::purgeFileUtils();
        engine::CCFileUtilsLinux::setBundleRoot("");
    }

    void load(const std::vector<ArmatureSpec>& armatures, const std::string& file = "rig.ExportJson") {
        // A failed ASSERT leaves this helper but not the calling test, so the test has to check
        // the armature it gets from stage.
        ASSERT_TRUE(enginetest::writeFile(bundle_.file(file), armaturewriters::toExportJson(exportTree(armatures))));
        // The manager reads a path once, so a test that loads a second export needs another file
        // name or a reset in between.
        CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(file.c_str());
    }

    // The harness running a scene with the armature at (64, 64); one frame is stepped so the
    // armature is on stage and scheduled before the test plays.
    CCArmature* stage(const char* name = "rig") {
        // expectAt counts on this 128 x 128 size, with one point to a pixel and 127 as the last
        // row.
        EXPECT_TRUE(harness_.begin(128, 128, 128, 128));
        engine::CCScene* scene = engine::CCScene::create();
        CCArmature* armature = CCArmature::create(name);
        EXPECT_NE(armature, nullptr);
        // EXPECT_NE does not stop the function, so this return keeps the lines below from using a
        // null armature.
        if (armature == nullptr) return nullptr;
        armature->setPosition(engine::CCPoint(64, 64));
        scene->addChild(armature);
        engine::CCDirector::sharedDirector()->runWithScene(scene);
        harness_.step(1.0 / 30);
        return armature;
    }

    // Steps one frame; answers the frames the scheduler's delta added.
    float step() {
        harness_.step(1.0 / 30);
        const float dt = engine::CCDirector::sharedDirector()->getDeltaTime();
        // The delta is divided by 1/60 second, so a step of 1/30 second counts as about 2 frames.
        // A delta above one second is counted as no progress.
        return dt > 1 ? 0.0f : dt / 0.016666668f;
    }

    // The image pixel at armature point (x, y) of an armature placed at (64, 64).
    void expectAt(float x, float y, Rgba colour, int tolerance = 2) {
        const int px = static_cast<int>(std::floor(64 + x));
        // Points count upwards and image rows downwards, so y is flipped. The hat at (0, 24) gives
        // px = 64 and py = 127 - 88 = 39.
        const int py = 127 - static_cast<int>(std::floor(64 + y));
        enginetest::expectPixelNear(harness_.frame(), px, py, colour, tolerance);
    }

    // The corner pixel lies well outside the area the rig sweeps, so it shows the clear colour.
    Rgba background() const { return harness_.frame().at(3, 3); }

    void expectRig(float p, Rgba bodyColour = kRed) {
        const float phi = 1.5707964f * p;
        SCOPED_TRACE(testing::Message() << "p = " << p);
        expectAt(40 * p, 0, bodyColour);
        // The pixel is the middle of the 24 long arm, 12 from its pivot, which sits 16 to the
        // right of the body's centre. It starts at (28, 0) for p = 0 and ends at (56, 12) for p =
        // 1.
        expectAt(40 * p + 16 + 12 * std::cos(phi), 12 * std::sin(phi), kGreen);
        // The hat rides 24 above the body and does not turn with the arm. Its lower edge at 20 is
        // clear of the body's top at 16.
        expectAt(40 * p, 24, kBlue);
    }

    // Members are destroyed in reverse order, so the harness goes before the folder that holds its
    // files.
    enginetest::TempDir bundle_;
    enginetest::FrameHarness harness_;
};

TEST_F(ArmatureDrawGLTest, SwingPixelsFollowTheBones) {
    load({rigSpec()});
    CCArmature* armature = stage();
    ASSERT_NE(armature, nullptr);
    const Rgba clear = background();
    // The clear colour must differ from the body's red, or a missing body could pass as drawn.
    EXPECT_NE(clear.r, 255);
    armature->getAnimation()->play("swing");
    float f = 0;
    // k = 0: the first key frame.
    harness_.step(0);
    expectRig(0);
    // Five steps add about 10 frames, so p is near 0.5: the body is at x = 20, the arm is turned
    // by 45 degrees, and its middle is near (44.5, 8.5).
    for (int k = 1; k <= 5; ++k) f += step();
    // The linear formula holds before the movement ends; past 20 frames the rig rests on its last
    // key and f / 20 would go on growing.
    ASSERT_LT(f, 20);
    expectRig(f / 20);
    while (!armature->getAnimation()->isComplete()) step();
    // One more frame is drawn, so the image that is read shows the rig at rest.
    step();
    expectRig(1);
    enginetest::expectPixelNear(harness_.frame(), 3, 3, clear, 0);
}

// Runs the drawing fixture with a flag: true gives the arm a blend of its own, false leaves the
// default everywhere.
class ArmatureBlendGLTest : public ArmatureDrawGLTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ArmatureBlendGLTest, OneDrawCallPerFrameAndCustomBlendSplitsIt) {
    const bool custom = GetParam();
    ArmatureSpec spec = rigSpec();
    if (custom) {
        for (auto& track : spec.movements[0].tracks) {
            if (track.first != "arm") continue;
            // Each key frame of the arm gets the pair, so the blend holds whichever key the step
            // lands on.
            for (FrameSpec& frame : track.second) {
                frame.blendSrc = 770;
                frame.blendDst = 1;
            }
        }
    }
    load({spec});
    CCArmature* armature = stage();
    ASSERT_NE(armature, nullptr);
    armature->getAnimation()->play("swing");
    // The counter is reset after stage has drawn its frame, so the check below sees the one frame
    // stepped here.
    engine::drawCallCount() = 0;
    engine::gl::ScopedRecorder recorder;
    step();
    // All three skins come from one sheet and fit in one batch. A different blend on the arm,
    // which is drawn between the other two, cuts that batch in three.
    EXPECT_EQ(engine::drawCallCount(), custom ? 3u : 1u);
    std::vector<std::string> calls;
    for (const std::string& text : recorder.texts()) {
        // rfind with position 0 matches at the start of the text only, so this is a prefix test.
        if (text.rfind("glBlendFunc", 0) == 0) calls.push_back(text);
        if (text.rfind("glDrawElements", 0) == 0) calls.push_back("draw");
    }
    if (custom) {
        // body flushed, arm drawn alone under its blend, then the default again for hat.
        const std::vector<std::string> expected{"draw", "glBlendFunc(770, 1)", "draw", "glBlendFunc(1, 771)", "draw"};
        // The five calls must stand next to each other in the filtered list; blend calls before or
        // after them do not matter.
        auto at = std::search(calls.begin(), calls.end(), expected.begin(), expected.end());
        EXPECT_NE(at, calls.end()) << testing::PrintToString(calls);
    }
}

INSTANTIATE_TEST_SUITE_P(Blend, ArmatureBlendGLTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Custom" : "Default"; });

TEST_F(ArmatureDrawGLTest, FiveBonesOnOneSheetGrowTheAtlasAndInvisibleSkinsTakeASlot) {
    ArmatureSpec spec;
    // Five bones at x = 0, 2, 4, 6 and 8 all show the same frame, so they share one texture and
    // one atlas.
    for (int i = 0; i < 5; ++i) spec.bones.push_back(BoneSpec{"b" + std::to_string(i), "", i * 2.0, 0, i, {{"hat.png", 0}}});
    spec.movements = {MovementSpec{"m", 2, true, 0, 0, 0, 1, {}, {}}};
    for (int i = 0; i < 5; ++i) spec.movements[0].tracks.push_back({"b" + std::to_string(i), {key(0), key(1)}});
    load({spec});
    CCArmature* armature = stage();
    ASSERT_NE(armature, nullptr);
    armature->getAnimation()->play("m");
    // A hidden skin still goes into the batch, so five quads need room even though four can be
    // seen.
    armature->getBone("b4")->getDisplayManager()->setVisible(false);
    engine::drawCallCount() = 0;
    step();
    EXPECT_EQ(engine::drawCallCount(), 1u);
    ASSERT_EQ(armature->getTextureAtlasDictionary()->count(), 1u);
    engine::CCDictElement* element = nullptr;
    CCDICT_FOREACH(armature->getTextureAtlasDictionary(), element) {
        // With b4 counted there are five quads, and the atlas has grown to 8 slots to hold them.
        EXPECT_EQ(static_cast<engine::CCTextureAtlas*>(element->getObject())->getCapacity(), 8u);
    }
}

TEST_F(ArmatureDrawGLTest, NestedArmatureDrawsInTheSameBatchAndFollowsItsBone) {
    ArmatureSpec rig = rigSpec();
    // The hat's sprite gives way to a display of type 1, which names another armature instead of a
    // sheet frame.
    rig.bones[2].displays = {{"sub", 1}};
    ArmatureSpec sub;
    sub.name = "sub";
    sub.bones = {BoneSpec{"s", "", 0, 0, 0, {{"hat.png", 0}}}};
    sub.movements = {MovementSpec{"idle", 2, true, 0, 0, 0, 1, {{"s", {key(0), key(1)}}}, {}}};
    // Both armatures must be in the export, because the nested one is looked up by the name "sub"
    // when the rig is built.
    load({rig, sub});
    CCArmature* armature = stage();
    ASSERT_NE(armature, nullptr);
    armature->getAnimation()->play("swing");
    float f = 0;
    engine::drawCallCount() = 0;
    for (int k = 0; k < 5; ++k) f += step();
    // Five frames make five calls: the nested armature uses the same sheet and adds no batch of
    // its own.
    EXPECT_EQ(engine::drawCallCount(), 5u);
    expectRig(f / 20);  // the hat pixels now come from the nested armature's bone
}

TEST_F(ArmatureDrawGLTest, ArmatureColourReachesEverySkin) {
    load({rigSpec()});
    CCArmature* armature = stage();
    ASSERT_NE(armature, nullptr);
    armature->setColor(engine::ccColor3B{128, 128, 128});
    // The colours are read before any step, so setColor has to reach the skins at once and not in
    // the next update.
    for (const char* name : {"body", "arm", "hat"}) {
        auto* skin = dynamic_cast<CCSkin*>(armature->getBone(name)->getDisplayRenderNode());
        ASSERT_NE(skin, nullptr) << name;
        EXPECT_EQ(skin->getColor().r, 128);
        EXPECT_EQ(skin->getColor().g, 128);
        EXPECT_EQ(skin->getColor().b, 128);
    }
    step();
    // The red of the body is scaled by the armature's colour: 255 * 128 / 255 = 128.
    expectAt(0, 0, Rgba{128, 0, 0, 255}, 3);
}

TEST_F(ArmatureDrawGLTest, SkinsTakeTheirNamesAnchorsAndPlacements) {
    ArmatureSpec spec;
    // The first two names both end up as arm.png: an extension is cut off if there is one, and
    // ".png" is added. The third has its last dot in the folder part, so the cut falls there.
    spec.bones = {BoneSpec{"a", "", 0, 0, 0, {{"arm.psd", 0}}}, BoneSpec{"b", "", 0, 0, 0, {{"arm", 0}}},
                  BoneSpec{"c", "", 0, 0, 0, {{"dir.old/arm", 0}}}};
    load({spec});
    // No scene is needed here, since the skins and colliders exist as soon as the armature is
    // created.
    CCArmature* armature = CCArmature::create("rig");
    ASSERT_NE(armature, nullptr);
    for (const char* name : {"a", "b"}) {
        auto* entry = armature->getBone(name)->getDisplayManager()->getDecorativeDisplayByIndex(0);
        auto* skin = dynamic_cast<CCSkin*>(entry->getDisplay());
        ASSERT_NE(skin, nullptr) << name;
        EXPECT_EQ(skin->getAnchorPoint().x, 0.0f);  // the "arm" texture data
        EXPECT_EQ(skin->getAnchorPoint().y, 0.5f);
        ASSERT_NE(entry->getColliderDetector(), nullptr);
        // The arm's texture data carries two contours, and each becomes one collider body.
        EXPECT_EQ(entry->getColliderDetector()->getColliderBodyList()->count(), 2u);
    }
    // dir.old/arm is cut at its last "." and looked up as dir.png: no such frame.
    EXPECT_EQ(armature->getBone("c")->getDisplayManager()->getDecorativeDisplayByIndex(0)->getDisplay(), nullptr);

    CCSkin* skin = CCSkin::createWithSpriteFrameName("hat.png");
    ASSERT_NE(skin, nullptr);
    CCBaseData data;
    data.skewX = 0.5f;
    data.skewY = -0.5f;
    skin->setSkinData(data);
    // 0.5 radians is 0.5 * 180 / pi = 28.64789 degrees. skewY counts with the opposite sign, so
    // -0.5 gives the same positive angle and the pair amounts to a plain rotation.
    EXPECT_NEAR(skin->getRotationX(), 28.64789, 1e-4);
    EXPECT_NEAR(skin->getRotationY(), 28.64789, 1e-4);
}

TEST_F(ArmatureDrawGLTest, ColliderBodiesFollowTheArm) {
    load({rigSpec()});
    CCArmature* armature = stage();
    ASSERT_NE(armature, nullptr);
    armature->getAnimation()->play("swing");
    float f = 0;
    for (int k = 0; k < 5; ++k) f += step();
    // The quarter turn is spread over 20 frames, so f = 10 gives 45 degrees.
    const float phi = 1.5707964f * f / 20;
    engine::CCArray* bodies = armature->getBone("arm")->getColliderBodyList();
    ASSERT_NE(bodies, nullptr);
    ASSERT_EQ(bodies->count(), 2u);
    // The contour is relative to the skin's anchor, which sits on the bone: a contour point
    // is turned by phi, placed at the bone and then with the armature.
    const engine::CCAffineTransform armatureToParent = armature->nodeToParentTransform();
    for (unsigned int b = 0; b < 2; ++b) {
        auto* body = static_cast<ColliderBody*>(bodies->objectAtIndex(b));
        engine::CCArray* contour = &body->getContourData()->vertexList;
        // The calculated list matches the contour point for point, which lets the loop below
        // compare by index.
        ASSERT_EQ(body->getCalculatedVertexList()->count(), contour->count());
        for (unsigned int i = 0; i < contour->count(); ++i) {
            auto* source = static_cast<CCContourVertex2*>(contour->objectAtIndex(i));
            auto* vertex = static_cast<CCContourVertex2*>(body->getCalculatedVertexList()->objectAtIndex(i));
            // This turns the contour point by phi and moves it to the bone. At f = 10 the point
            // (24, 0) would land at 36 + 16.97 = 52.97 and 16.97 in the armature.
            const engine::CCPoint inArmature(40 * f / 20 + 16 + source->x * std::cos(phi) - source->y * std::sin(phi),
                                             source->x * std::sin(phi) + source->y * std::cos(phi));
            const engine::CCPoint expected = engine::CCPointApplyAffineTransform(inArmature, armatureToParent);
            EXPECT_NEAR(vertex->x, expected.x, 1e-3) << b << " " << i;
            EXPECT_NEAR(vertex->y, expected.y, 1e-3) << b << " " << i;
        }
    }
    // The recorder starts after the frames are drawn, so it sees the contour drawing alone: one
    // call per body.
    engine::gl::ScopedRecorder recorder;
    armature->drawColliderContours();
    EXPECT_EQ(recorder.count("glDrawArrays"), 2u);
}

TEST_F(ArmatureDrawGLTest, ParticleDisplayRestartsAndDrawsNearTheHat) {
    worldwriters::ParticleSpec sparks;
    sparks.maxParticles = 40;
    sparks.particleLifespan = 2;
    sparks.startParticleSize = 6;
    sparks.textureFileName = "rig0.png";
    // The particle file has to be on disk before stage creates the armature, which builds all
    // displays of the hat at once.
    ASSERT_TRUE(worldwriters::writeParticlePlist(bundle_.file("sparks.plist"), sparks));
    load({rigSpec(true)});
    CCArmature* armature = stage();
    ASSERT_NE(armature, nullptr);
    CCBone* hat = armature->getBone("hat");
    auto* system = dynamic_cast<engine::CCParticleSystem*>(
        hat->getDisplayManager()->getDecorativeDisplayByIndex(1)->getDisplay());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getParent(), armature);
    EXPECT_EQ(armature->getChildrenCount(), 3u);  // a parent link only, no child entry
    step();
    // The clear colour is taken before the particles are shown, to compare against below.
    const Rgba clear = background();
    hat->changeDisplayWithIndex(1, true);
    EXPECT_EQ(hat->getDisplayRenderNodeType(), CS_DISPLAY_PARTICLE);
    EXPECT_TRUE(system->isActive());
    int frames = 0;
    bool seen = false;
    // Where a particle appears is not fixed, so the test searches an area and allows up to 10
    // frames instead of checking one pixel at one moment.
    while (!seen && frames < 10) {
        step();
        ++frames;
        for (int dy = -6; dy <= 6 && !seen; ++dy) {
            for (int dx = -6; dx <= 6 && !seen; ++dx) {
                // The search covers 13 x 13 pixels around the hat at (0, 24), which are columns 58
                // to 70 and rows 33 to 45.
                const Rgba pixel = harness_.frame().at(64 + dx, 127 - (64 + 24) + dy);
                seen = pixel.r != clear.r || pixel.g != clear.g || pixel.b != clear.b;
            }
        }
    }
    EXPECT_TRUE(seen) << "no particle pixels near the hat after " << frames << " frames";
    // Destroyed with the scene in TearDown, under ASan.
}

TEST_F(ArmatureDrawGLTest, MovingTheArmatureRefreshesIdleBonesInTheNextUpdate) {
    load({rigSpec()});
    CCArmature* armature = stage();
    ASSERT_NE(armature, nullptr);
    armature->getAnimation()->play("swing");
    while (!armature->getAnimation()->isComplete()) step();
    step();
    auto firstVertex = [&] {
        auto* body = static_cast<ColliderBody*>(armature->getBone("arm")->getColliderBodyList()->objectAtIndex(0));
        auto* vertex = static_cast<CCContourVertex2*>(body->getCalculatedVertexList()->objectAtIndex(0));
        // The result is a copy, because later updates write new values to the vertices.
        return engine::CCPoint(vertex->x, vertex->y);
    };
    const engine::CCPoint before = firstVertex();
    // No bone moves any more; the node transform is recomputed in the drawing pass and the
    // next update refreshes every display.
    armature->setPosition(engine::CCPoint(74, 60));
    step();
    // The first step draws with the new position and so brings the node transform up to date; it
    // takes the update of the second step to carry it to the colliders.
    step();
    const engine::CCPoint after = firstVertex();
    // The move from (64, 64) to (74, 60) must show up unchanged in the vertex: 10 to the right and
    // 4 down.
    EXPECT_NEAR(after.x - before.x, 10, 1e-3);
    EXPECT_NEAR(after.y - before.y, -4, 1e-3);
}

TEST_F(ArmatureDrawGLTest, OldArmaturesPlaceSkinsByTheirBoneData) {
    // The arm bone sits at x = 16. Version 2 leaves the skin at its own offset of 0, while version
    // 0.25 takes the 16 from the bone.
    const struct {
        const char* version;
        float skinX;
    } rows[] = {{"2", 0}, {"0.25", 16}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        // Both rows use the armature name "rig", so the registries are emptied to keep the second
        // row from meeting records of the first.
        resetArmatureDataForTesting();
        ArmatureSpec spec = rigSpec();
        spec.version = row.version;
        spec.movements.clear();
        load({spec}, std::string("v") + row.version + ".ExportJson");
        CCArmature* armature = CCArmature::create("rig");
        ASSERT_NE(armature, nullptr);
        auto* skin = dynamic_cast<CCSkin*>(
            armature->getBone("arm")->getDisplayManager()->getDecorativeDisplayByIndex(0)->getDisplay());
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->getSkinData().x, row.skinX);
        EXPECT_EQ(skin->getPositionX(), row.skinX);
    }
}

TEST_F(ArmatureDrawGLTest, UnloadingWhilePlayingKeepsDrawing) {
    load({rigSpec()});
    CCArmature* armature = stage();
    ASSERT_NE(armature, nullptr);
    armature->getAnimation()->play("swing");
    step();
    // The data goes away while the armature is in use, so the armature has to hold references of
    // its own to what it still plays and draws.
    CCArmatureDataManager::sharedArmatureDataManager()->removeArmatureFileInfo("rig.ExportJson");
    // Draining the pool drops pending autoreleased references, which could otherwise keep the
    // removed records alive and hide a missing retain.
    enginetest::drainPool();
    // Thirty steps make about 60 frames, far past the 20 the movement lasts, so the rig must have
    // reached its last key.
    for (int k = 0; k < 30; ++k) step();
    expectRig(1);
}

}  // namespace
