// The particle simulation on the GL-free base class: emission, motion, the pool, auto
// removal, configuration from property lists without textures, and the pool size rules.
#include <cmath>
#include <limits>

#include "engine/base/CCNode.h"
#include "engine/particles/CCParticleSystemQuad.h"
#include "tests/particles/ParticleTestSupport.h"

namespace particletest {
namespace {

using engine::CCPoint;
using engine::CCParticleSystem;
using engine::RefPtr;

// ---- emission ----

struct EmissionCase {
    // One row: the emitter's settings, the length and number of the frames, and the state expected
    // after the last frame.
    const char* name;
    unsigned int total;
    float rate;  // particles per second
    float life;
    float dt;
    int frames;
    // Particles alive after the last frame, which is fewer than were emitted when some have died.
    unsigned int live;
    float elapsed;
};

class EmissionTest : public ParticleTest, public ::testing::WithParamInterface<EmissionCase> {};

// Runs equal frames on an emitter without a time limit, so the live count depends on rate, life
// and pool size alone.
TEST_P(EmissionTest, LiveCountAndElapsedAfterFrames) {
    const EmissionCase& c = GetParam();
    auto system = RecordingSystem::make(c.total);
    system->setDuration(engine::kCCParticleDurationInfinity);
    system->setLife(c.life);
    system->setEmissionRate(c.rate);
    // Keeps the size constant over the life, as size plays no part in these rows.
    system->setEndSize(engine::kCCParticleStartSizeEqualToEndSize);
    for (int i = 0; i < c.frames; ++i) system->update(c.dt);
    EXPECT_EQ(system->getParticleCount(), c.live);
    EXPECT_FLOAT_EQ(system->getElapsed(), c.elapsed);
    // The hook after an update runs once per frame even if nothing is alive: the rows with rate 0
    // and with an empty pool expect it too.
    EXPECT_EQ(system->afterUpdates, c.frames);
}

// Makes the emission period 1 / infinity = 0, so the first positive step fills the pool. The tests
// below use it to get a particle at once without working out a rate.
const float kInfiniteRate = std::numeric_limits<float>::infinity();

// Steady traced: frame 1 has 0.5 on the counter, emits one and stops at 0.25, which is not above
// the period. Frames 2 and 3 start from 0.25 + 0.5 = 0.75 and emit two each, so 1 + 2 + 2 = 5. In
// ShortLivesDie the same emissions lose one particle in frame 2 and two in frame 3, which leaves
// 2.
INSTANTIATE_TEST_SUITE_P(
    Table, EmissionTest,
    ::testing::Values(
        // Period 0.25 s: a frame of 0.5 s emits while the counter is strictly above it.
        EmissionCase{"Steady", 8, 4, 2, 0.5f, 3, 5, 1.5f},
        // Lives of 0.75 s: particles die in their second frame after emission.
        EmissionCase{"ShortLivesDie", 8, 4, 0.75f, 0.5f, 3, 2, 1.5f},
        EmissionCase{"TotalReached", 4, 100, 10, 0.5f, 2, 4, 1.0f},
        // A lifespan of 0 in a list gives an infinite rate: every free record at once.
        EmissionCase{"InfiniteRateFillsAtOnce", 5, kInfiniteRate, 10, 1.0f / 30, 1, 5, 1.0f / 30},
        // Rate 0: nothing emitted and the clock does not run, so a duration never expires.
        EmissionCase{"RateZeroStopsTheClock", 8, 0, 1, 0.5f, 4, 0, 0.0f},
        EmissionCase{"EmptyPoolIdles", 0, 4, 1, 0.5f, 2, 0, 1.0f}),
    [](const ::testing::TestParamInfo<EmissionCase>& info) { return std::string(info.param.name); });

// On paper 15 frames of 1/30 s make exactly 0.5 s, but the float sum may land on either side of
// it, so the stop frame is computed and not written down.
TEST_F(ParticleTest, DurationStopsInTheFrameTheFloatSumFirstExceedsIt) {
    auto system = RecordingSystem::make(10);
    system->setDuration(0.5f);
    system->setLife(1);
    system->setEmissionRate(1);
    const float dt = 1.0f / 30;
    int stopFrame = 0;
    // Repeats the system's own addition in float, in the same order, and counts the additions
    // until the sum is strictly above the duration. Using double or a multiplication here could
    // pick another frame.
    for (float sum = 0; !(sum > 0.5f); ++stopFrame) sum += dt;
    for (int frame = 1; frame <= stopFrame; ++frame) {
        // Checked before the update, so the system must still be active on entering the stop frame
        // and inactive only after it.
        EXPECT_TRUE(system->isActive()) << "frame " << frame;
        system->update(dt);
    }
    EXPECT_FALSE(system->isActive());
    // Stopping sets the clock to the duration itself, not to the sum that passed it, and clears
    // the emit counter; both are exact, so plain equality holds.
    EXPECT_EQ(system->getElapsed(), 0.5f);
    EXPECT_EQ(system->getEmitCounter(), 0.0f);
}

// A reset does not empty the pool at once: it sets the remaining life of the live particles to
// zero and leaves it to the next step to remove them.
TEST_F(ParticleTest, ResetRestartsKillsLiveParticlesAndLeavesTheEmitCounter) {
    auto system = RecordingSystem::make(4);
    system->setLife(10);
    system->setEmissionRate(2);  // one every 0.5 s
    system->setDuration(1.0f);
    // 0.625 is above the period of 0.5, so one particle leaves and 0.125 remains. These values are
    // exact in binary, which allows the equality checks.
    system->update(0.625f);  // one particle, counter 0.125
    ASSERT_EQ(system->getParticleCount(), 1u);
    ASSERT_EQ(system->getEmitCounter(), 0.125f);
    // Deactivates the system without the stop by duration, which would clear the emit counter and
    // hide that a reset leaves it alone.
    system->setActiveForTest(false);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getElapsed(), 0.0f);
    EXPECT_EQ(system->getEmitCounter(), 0.125f);
    EXPECT_EQ(system->getParticles()[0].timeToLive, 0.0f);
    // The counter reaches 0.125 + 0.25 = 0.375, still under the period, so no new particle can
    // make up for the one that dies.
    system->update(0.25f);
    EXPECT_EQ(system->getParticleCount(), 0u);  // the live particle died in the next step
    EXPECT_EQ(system->getEmitCounter(), 0.375f);
}

// While hidden, the system skips the pass over live particles but not the emission, so the pool
// fills up and stays as emitted.
TEST_F(ParticleTest, InvisibleSystemEmitsButNeitherAgesNorMoves) {
    auto system = RecordingSystem::make(3);
    system->setLife(1);
    system->setEmissionRate(100);
    system->setSpeed(10);
    system->setVisible(false);
    system->update(0.5f);
    system->update(0.5f);
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), 3u);
    // No particle was handed over for drawing in any of the three frames.
    EXPECT_TRUE(system->calls.empty());
    EXPECT_EQ(system->getParticleIndex(), 0u);
    // Still the full life after 1.5 s of updates, which is longer than the life of 1 s; had the
    // particles aged, they would be dead.
    EXPECT_EQ(system->getParticles()[0].timeToLive, 1.0f);
    EXPECT_EQ(system->getParticles()[0].pos.y, 0.0f);
}

// ---- motion ----

struct GravityCase {
    // One row of gravity mode: where the particle starts, what accelerates it, and where it must
    // be after the given number of half-second steps.
    const char* name;
    CCPoint source;
    float angle, speed;
    CCPoint gravity;
    float radial, tangential;
    int steps;
    CCPoint expected;
};

class GravityMotionTest : public ParticleTest, public ::testing::WithParamInterface<GravityCase> {};

// Follows a single particle through the positions that the system hands over for drawing.
TEST_P(GravityMotionTest, PositionAfterSteps) {
    const GravityCase& c = GetParam();
    // With one record and an infinite rate, exactly one particle is emitted in the first step, and
    // the full pool blocks further ones.
    auto system = RecordingSystem::make(1);
    // Grouped positions are drawn without any correction for node movement, so the recorded
    // position is the particle's own.
    system->setPositionType(engine::kCCPositionTypeGrouped);
    // Far longer than the steps of any row, so the particle cannot die and be replaced midway.
    system->setLife(100);
    system->setEmissionRate(kInfiniteRate);
    system->setSourcePosition(c.source);
    system->setAngle(c.angle);
    system->setSpeed(c.speed);
    system->setGravity(c.gravity);
    system->setRadialAccel(c.radial);
    system->setTangentialAccel(c.tangential);
    for (int i = 0; i < c.steps; ++i) system->update(0.5f);
    // One call per step, the first included: a particle is already moved in the frame that emits
    // it.
    ASSERT_EQ(system->calls.size(), static_cast<size_t>(c.steps));
    EXPECT_NEAR(system->calls.back().position.x, c.expected.x, 1e-4);
    EXPECT_NEAR(system->calls.back().position.y, c.expected.y, 1e-4);
}

// GravityOnly traced with steps of 0.5 s: the direction becomes −5 and the position −2.5, then −10
// and −7.5. Moving before accelerating would end at −2.5. Radial goes the same way: direction 2,
// position 11, then direction 4, position 13.
INSTANTIATE_TEST_SUITE_P(
    Table, GravityMotionTest,
    ::testing::Values(
        // Emitted and stepped in the same frame: direction first, then position.
        GravityCase{"GravityOnly", CCPoint(0, 0), 0, 0, CCPoint(0, -10), 0, 0, 2, CCPoint(0, -7.5f)},
        GravityCase{"SpeedAlongTheAngle", CCPoint(0, 0), 90, 10, CCPoint(0, 0), 0, 0, 2, CCPoint(0, 10)},
        GravityCase{"SpeedAngleZero", CCPoint(0, 0), 0, 4, CCPoint(0, 0), 0, 0, 1, CCPoint(2, 0)},
        // Radial pushes away from the origin: (1, 0) × 4 per second.
        GravityCase{"Radial", CCPoint(10, 0), 0, 0, CCPoint(0, 0), 4, 0, 2, CCPoint(13, 0)},
        // No radial direction at the origin itself.
        GravityCase{"RadialAtTheOrigin", CCPoint(0, 0), 0, 0, CCPoint(0, 0), 4, 3, 2, CCPoint(0, 0)},
        // Tangential turns the radial direction a quarter turn anticlockwise: (0, 1) × 4.
        GravityCase{"Tangential", CCPoint(10, 0), 0, 0, CCPoint(0, 0), 0, 4, 1, CCPoint(10, 1)}),
    [](const ::testing::TestParamInfo<GravityCase>& info) { return std::string(info.param.name); });

// The angle counts anticlockwise and the rotation clockwise, so a direction of 45 degrees gives a
// rotation of −45.
TEST_F(ParticleTest, RotationIsDirectionFollowsTheFirstDirection) {
    auto system = RecordingSystem::make(1);
    system->setLife(10);
    system->setEmissionRate(kInfiniteRate);
    system->setAngle(45);
    system->setSpeed(10);
    system->setRotationIsDir(true);
    // A short step, so that the rotation is read practically as it was set at emission.
    system->update(0.01f);
    EXPECT_NEAR(system->getParticles()[0].rotation, -45.0f, 1e-4);
}

// One row of radius mode. The inputs are in degrees, the expected angle in radians.
struct RadiusCase {
    const char* name;
    float startRadius, endRadius, rotatePerSecond, angle;
    float expectedRadius, expectedAngle;
};

class RadiusMotionTest : public ParticleTest, public ::testing::WithParamInterface<RadiusCase> {};

// In this mode the particle keeps an angle and a radius, and its position is worked out from them
// in each step.
TEST_P(RadiusMotionTest, AngleAndRadiusAfterOneStep) {
    const RadiusCase& c = GetParam();
    auto system = RecordingSystem::make(1);
    system->setEmitterMode(engine::kCCParticleModeRadius);
    system->setPositionType(engine::kCCPositionTypeGrouped);
    // One step of 0.5 s is a quarter of this life, so the radius covers a quarter of the way from
    // start to end.
    system->setLife(2);
    system->setEmissionRate(kInfiniteRate);
    system->setStartRadius(c.startRadius);
    system->setEndRadius(c.endRadius);
    system->setRotatePerSecond(c.rotatePerSecond);
    system->setAngle(c.angle);
    system->update(0.5f);
    const engine::CCParticleRecord& p = system->getParticles()[0];
    EXPECT_NEAR(p.radius, c.expectedRadius, 1e-4);
    EXPECT_NEAR(p.angle, c.expectedAngle, 1e-5);
    ASSERT_EQ(system->calls.size(), 1u);
    // Both signs are negative: the particle sits opposite to its angle. In StartAngle, 90 degrees
    // with radius 7.5 puts it at (0, −7.5), below the centre.
    EXPECT_NEAR(system->calls[0].position.x, -std::cos(c.expectedAngle) * c.expectedRadius, 1e-4);
    EXPECT_NEAR(system->calls[0].position.y, -std::sin(c.expectedAngle) * c.expectedRadius, 1e-4);
}

// Growing: 10 + (20 − 10) / 4 = 12.5, and 90 degrees per second for 0.5 s is 45 degrees, or
// 0.7853982. StartAngle shrinks from 10 towards 0 and reaches 7.5 without turning.
INSTANTIATE_TEST_SUITE_P(
    Table, RadiusMotionTest,
    ::testing::Values(
        // Radius 10 → 20 over a life of 2 s; 90 °/s for 0.5 s is π/8 + the start angle.
        RadiusCase{"Growing", 10, 20, 90, 0, 12.5f, 0.7853982f},
        RadiusCase{"StartAngle", 10, 0, 0, 90, 7.5f, 1.5707964f},
        // An end radius of −1 keeps the start radius.
        RadiusCase{"EndEqualsStart", 10, -1, 180, 0, 10.0f, 1.5707964f}),
    [](const ::testing::TestParamInfo<RadiusCase>& info) { return std::string(info.param.name); });

// One row: a position type, which of the two nodes moves after the emission, and the particle's
// position in the system's own space afterwards.
struct PositionTypeCase {
    const char* name;
    int type;
    bool moveNode;  // else the parent moves
    CCPoint expected;
};

class PositionTypeTest : public ParticleTest, public ::testing::WithParamInterface<PositionTypeCase> {};

// Emits a particle, moves the node or its parent, then looks at how much of that move the drawing
// position takes back.
TEST_P(PositionTypeTest, DrawingPositionAfterAMove) {
    const PositionTypeCase& c = GetParam();
    auto parent = RefPtr<engine::CCNode>::adopt(new engine::CCNode());
    parent->setPosition(CCPoint(100, 0));
    auto system = RecordingSystem::make(1);
    parent->addChild(system.get());
    system->setPosition(CCPoint(10, 0));
    system->setPositionType(c.type);
    system->setLife(100);
    system->setEmissionRate(kInfiniteRate);
    system->update(0.01f);  // emits (an infinite rate still needs a positive step)
    if (c.moveNode) {
        system->setPosition(CCPoint(20, 0));
    } else {
        parent->setPosition(CCPoint(200, 0));
    }
    // A step of zero seconds neither ages nor moves the particle but still hands it over for
    // drawing, so any change comes from the moved node alone.
    system->update(0.0f);
    ASSERT_EQ(system->calls.size(), 2u);
    EXPECT_FLOAT_EQ(system->calls[1].position.x, c.expected.x);
    EXPECT_FLOAT_EQ(system->calls[1].position.y, c.expected.y);
    parent->removeAllChildren();
}

// Free particles keep their place in the world: the system goes from 110 to 120 or to 210, so they
// fall back by 10 or by 100. Relative ones keep their place in the parent, so they take back the
// node's move of 10 but follow the parent. Grouped ones follow both.
INSTANTIATE_TEST_SUITE_P(
    Table, PositionTypeTest,
    ::testing::Values(PositionTypeCase{"FreeNodeMoves", engine::kCCPositionTypeFree, true, CCPoint(-10, 0)},
                      PositionTypeCase{"FreeParentMoves", engine::kCCPositionTypeFree, false, CCPoint(-100, 0)},
                      PositionTypeCase{"RelativeNodeMoves", engine::kCCPositionTypeRelative, true, CCPoint(-10, 0)},
                      PositionTypeCase{"RelativeParentMoves", engine::kCCPositionTypeRelative, false, CCPoint(0, 0)},
                      PositionTypeCase{"GroupedNodeMoves", engine::kCCPositionTypeGrouped, true, CCPoint(0, 0)},
                      PositionTypeCase{"GroupedParentMoves", engine::kCCPositionTypeGrouped, false, CCPoint(0, 0)}),
    [](const ::testing::TestParamInfo<PositionTypeCase>& info) { return std::string(info.param.name); });

// One row: the end size is the only input that varies; the rest is expected after half a life.
struct DeltaCase {
    const char* name;
    float endSize;
    float size, r, g, a, rotation;
};

class DeltaTest : public ParticleTest, public ::testing::WithParamInterface<DeltaCase> {};

TEST_P(DeltaTest, SizeColourAndSpinAfterHalfALife) {
    const DeltaCase& c = GetParam();
    auto system = RecordingSystem::make(1);
    system->setLife(2);
    system->setEmissionRate(kInfiniteRate);
    system->setStartSize(10);
    system->setEndSize(c.endSize);
    system->setStartColor(engine::ccc4f(1, 0, 0, 1));
    system->setEndColor(engine::ccc4f(0, 1, 0, 0));
    system->setStartSpin(0);
    system->setEndSpin(90);
    // Emits the particle and ages it by 1 s of its 2 s in the same call, so each value is halfway
    // between start and end.
    system->update(1.0f);
    const engine::CCParticleRecord& p = system->getParticles()[0];
    EXPECT_FLOAT_EQ(p.size, c.size);
    EXPECT_FLOAT_EQ(p.color.r, c.r);
    EXPECT_FLOAT_EQ(p.color.g, c.g);
    EXPECT_FLOAT_EQ(p.color.a, c.a);
    EXPECT_FLOAT_EQ(p.rotation, c.rotation);
}

// TowardsTheEnd goes from 10 to 20 and stands at 15; the spin from 0 to 90 stands at 45. The −1 is
// a marker, not a target: treated as a size it would give 4.5.
INSTANTIATE_TEST_SUITE_P(
    Table, DeltaTest,
    ::testing::Values(DeltaCase{"TowardsTheEnd", 20, 15, 0.5f, 0.5f, 0.5f, 45},
                      // An end size of −1 keeps the start size.
                      DeltaCase{"EndSizeMinusOneKeepsStart", -1, 10, 0.5f, 0.5f, 0.5f, 45},
                      DeltaCase{"Shrinking", 0, 5, 0.5f, 0.5f, 0.5f, 45}),
    [](const ::testing::TestParamInfo<DeltaCase>& info) { return std::string(info.param.name); });

// The same seed must give the same particles, another seed must not, and the values must stay
// inside base ± variance.
TEST_F(ParticleTest, SeededSourceReproducesTheStreamWithinTheVariances) {
    auto run = [](uint32_t seed) {
        ScopedSeededRandom random(seed);
        auto system = RecordingSystem::make(50);
        system->setLife(5);
        system->setLifeVar(1);
        system->setAngle(90);
        system->setAngleVar(10);
        system->setSpeed(100);
        system->setSpeedVar(20);
        system->setStartSize(8);
        system->setStartSizeVar(2);
        system->setEmissionRate(kInfiniteRate);
        system->update(0.01f);
        // Copies the records out, because the system and its pool are gone once the lambda
        // returns.
        return std::vector<engine::CCParticleRecord>(system->getParticles(), system->getParticles() + 50);
    };
    const auto first = run(7);
    const auto again = run(7);
    const auto other = run(8);
    bool differs = false;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].timeToLive, again[i].timeToLive);
        EXPECT_EQ(first[i].dir.x, again[i].dir.x);
        // The life is 5 ± 1, and the step that emitted the particle has already taken 0.01 off it.
        EXPECT_GE(first[i].timeToLive, 4.0f - 0.01f);
        EXPECT_LE(first[i].timeToLive, 6.0f);
        EXPECT_GE(first[i].size, 6.0f);
        EXPECT_LE(first[i].size, 10.0f);
        // No acceleration is set, so the length of the direction is still the speed drawn at
        // emission, 100 ± 20.
        const float speed = std::hypot(first[i].dir.x, first[i].dir.y);
        EXPECT_GE(speed, 80.0f - 1e-3f);
        EXPECT_LE(speed, 120.0f + 1e-3f);
        // 57.29578 is 180 / π and turns radians into degrees.
        const float angle = std::atan2(first[i].dir.y, first[i].dir.x) * 57.29578f;
        EXPECT_GE(angle, 80.0f - 1e-3f);
        EXPECT_LE(angle, 100.0f + 1e-3f);
        // A single differing life is enough; two seeds may agree on some particles by chance.
        differs = differs || first[i].timeToLive != other[i].timeToLive;
    }
    EXPECT_TRUE(differs);
}

// ---- pool ----

TEST_F(ParticleTest, ADeathIsReplacedByTheLastLiveParticleStepInTheSamePass) {
    // Live particles occupy the front of the pool without gaps. A death is filled with the last
    // live record, which must then be stepped in the same slot before the pass goes on.
    auto system = RecordingSystem::make(3);
    system->setPositionType(engine::kCCPositionTypeGrouped);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(system->addParticle());
    // All three records are taken, so a further particle is refused.
    EXPECT_FALSE(system->addParticle());
    engine::CCParticleRecord* records = system->getParticles();
    for (int i = 0; i < 3; ++i) {
        // The x values 0, 1 and 2 serve as labels that show which record ends up in which slot.
        records[i].pos = CCPoint(static_cast<float>(i), 0);
        records[i].timeToLive = 10;
    }
    records[0].timeToLive = 0.25f;
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), 2u);
    ASSERT_EQ(system->calls.size(), 2u);
    EXPECT_EQ(system->calls[0].position.x, 2.0f);  // the last one, moved into slot 0
    EXPECT_EQ(system->calls[1].position.x, 1.0f);
    EXPECT_EQ(records[0].pos.x, 2.0f);
    // 10 − 0.5: the moved particle was stepped exactly once, neither skipped nor stepped again.
    EXPECT_EQ(records[0].timeToLive, 9.5f);
    // After the pass the index has come to rest at the live count.
    EXPECT_EQ(system->getParticleIndex(), 2u);
}

// The system leaves its parent from inside its own update, while the scheduler is still calling
// it, so the object has to outlive that call.
TEST_F(ParticleTest, AutoRemoveOnFinishOutlivesTheSchedulerStep) {
    bool destroyed = false;
    auto parent = RefPtr<engine::CCNode>::adopt(new engine::CCNode());
    {
        auto system = RecordingSystem::make(1);
        // Lets the test see the destruction after its own reference is gone.
        system->destroyed = &destroyed;
        system->setAutoRemoveOnFinish(true);
        system->setLife(0.25f);
        system->setEmissionRate(kInfiniteRate);
        // Shorter than one step of 0.2 s, so the emitter stops in the first step and the dead
        // particle is not replaced in the second.
        system->setDuration(0.1f);
        parent->addChild(system.get());
        scheduler()->scheduleUpdateForTarget(system.get(), 1, false);
    }  // the parent holds the last reference
    scheduler()->update(0.2f);  // emits one; the emitter stops
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    // The life of 0.25 s has 0.05 s left after the first step and runs out in this one.
    scheduler()->update(0.2f);  // the particle dies: the system leaves its parent
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_FALSE(destroyed);  // kept by the pool until the frame ends
    // One more step after the removal, before the pool is drained: the scheduler has to get
    // through it with the system already detached.
    scheduler()->update(0.2f);
    enginetest::drainPool();
    EXPECT_TRUE(destroyed);
}

// With no parent to leave, the system still cuts the step short at the death of its last particle.
TEST_F(ParticleTest, AutoRemoveWithoutAParentOnlyStops) {
    auto system = RecordingSystem::make(1);
    system->setAutoRemoveOnFinish(true);
    system->addParticle();
    system->getParticles()[0].timeToLive = 0.1f;
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    // A completed update would have counted one here, as in the emission tests.
    EXPECT_EQ(system->afterUpdates, 0);  // the step ended at the removal
}

// The cap is checked both when the pool is made and when the total is changed; each refusal logs
// once and answers or keeps the old value.
TEST_F(ParticleTest, PoolSizeIsCapped) {
    enginetest::LogCapture log;
    auto system = RefPtr<CCParticleSystem>::adopt(new CCParticleSystem());
    // Zero is a valid size and gives an empty pool. The same object is then initialised again with
    // other sizes.
    EXPECT_TRUE(system->initWithTotalParticles(0));
    EXPECT_TRUE(system->initWithTotalParticles(CCParticleSystem::kMaxParticles));
    EXPECT_EQ(system->getTotalParticles(), CCParticleSystem::kMaxParticles);
    EXPECT_FALSE(system->initWithTotalParticles(CCParticleSystem::kMaxParticles + 1));
    EXPECT_EQ(log.count("refused: initWithTotalParticles"), 1u);
    // The base class cannot grow its pool: a larger total is refused.
    ASSERT_TRUE(system->initWithTotalParticles(10));
    // Lowering the total stays within the ten records. The 11 that follows does not fit them, so
    // the total stays at 5 and does not go back to 10.
    system->setTotalParticles(5);
    EXPECT_EQ(system->getTotalParticles(), 5u);
    system->setTotalParticles(11);
    EXPECT_EQ(system->getTotalParticles(), 5u);
    EXPECT_EQ(log.count("refused: setTotalParticles"), 1u);
}

// ---- blending (without a texture) ----

TEST_F(ParticleTest, BlendRulesWithoutATexture) {
    // Switching additive blending off sets a fixed pair, ONE with ONE_MINUS_SRC_ALPHA, when there
    // is no texture to choose by.
    auto system = RecordingSystem::make(1);
    system->setBlendAdditive(true);
    EXPECT_TRUE(system->isBlendAdditive());
    EXPECT_EQ(system->getBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(system->getBlendFunc().dst, static_cast<GLenum>(GL_ONE));
    system->setBlendAdditive(false);
    EXPECT_FALSE(system->isBlendAdditive());
    EXPECT_EQ(system->getBlendFunc().src, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(system->getBlendFunc().dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    // Without a texture setBlendFunc stores the pair as given.
    system->setBlendFunc(engine::_ccBlendFunc{GL_DST_COLOR, GL_ZERO});
    EXPECT_EQ(system->getBlendFunc().src, static_cast<GLenum>(GL_DST_COLOR));
    EXPECT_FALSE(system->isOpacityModifyRGB());
}

// ---- configuration without textures ----

struct ListCase {
    // One row: the contents of a property list and whether a system accepts it.
    const char* name;
    worldwriters::ParticleSpec spec;
    bool ok;
};

// Related fields such as the two sizes, the two coordinates and the angle with its variance get
// different values, so that keys read into the wrong field are noticed.
worldwriters::ParticleSpec gravitySpec() {
    worldwriters::ParticleSpec spec;
    spec.maxParticles = 40;
    spec.angle = 30;
    spec.angleVariance = 5;
    spec.duration = 2.5;
    spec.blendFuncSource = 1;
    spec.blendFuncDestination = 1;
    spec.startColor[0] = 0.25;
    spec.finishColorVariance[3] = 0.5;
    spec.startParticleSize = 7;
    spec.finishParticleSize = 3;
    spec.sourcePositionx = 11;
    spec.sourcePositiony = 12;
    spec.sourcePositionVariancex = 3;
    spec.rotationEnd = 45;
    spec.gravityx = 1;
    spec.gravityy = -9;
    spec.speed = 33;
    spec.radialAcceleration = 2;
    spec.tangentialAccelVariance = 4;
    spec.rotationIsDir = true;
    spec.particleLifespan = 2;
    return spec;
}

// Emitter type 1 selects radius mode. Ten particles with a life of 4 s give the rate of 2.5 that
// is checked further down.
worldwriters::ParticleSpec radiusSpec() {
    worldwriters::ParticleSpec spec;
    spec.emitterType = 1;
    spec.maxParticles = 10;
    spec.maxRadius = 50;
    spec.maxRadiusVariance = 5;
    spec.minRadius = 4;
    spec.rotatePerSecond = 90;
    spec.rotatePerSecondVariance = 9;
    spec.particleLifespan = 4;
    return spec;
}

// Takes the spec by value, so each row changes its own copy. The value is property list text, tag
// included; the refused rows rely on it counting instead of the spec's own field for that key.
worldwriters::ParticleSpec withRaw(worldwriters::ParticleSpec spec, const std::string& key, const std::string& value) {
    spec.raw.emplace_back(key, value);
    return spec;
}

class ListTest : public ParticleTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListTest, InitWithDictionary) {
    const ListCase& c = GetParam();
    auto dictionary = dictionaryOf(worldwriters::particlePlist(c.spec));
    auto system = RefPtr<CCParticleSystem>::adopt(new CCParticleSystem());
    EXPECT_EQ(system->initWithDictionary(dictionary.get(), ""), c.ok);
    // The lists name no texture, and that alone does not make a system refuse them.
    EXPECT_EQ(system->getTexture(), nullptr);
}

// 16384 is the largest accepted count, and a negative count is refused instead of turning into a
// huge unsigned one.
INSTANTIATE_TEST_SUITE_P(
    Table, ListTest,
    ::testing::Values(ListCase{"Gravity", gravitySpec(), true}, ListCase{"Radius", radiusSpec(), true},
                      ListCase{"EmitterTypeTwo", withRaw(gravitySpec(), "emitterType", "<integer>2</integer>"), false},
                      ListCase{"MaxParticlesMinusOne", withRaw(gravitySpec(), "maxParticles", "<integer>-1</integer>"),
                               false},
                      ListCase{"MaxParticlesAboveTheCap",
                               withRaw(gravitySpec(), "maxParticles", "<integer>20000</integer>"), false},
                      ListCase{"MaxParticlesAtTheCap", withRaw(gravitySpec(), "maxParticles", "<integer>16384</integer>"),
                               true},
                      // Missing keys read as 0: an empty, idle gravity system.
                      ListCase{"MissingCountTypeAndLife", [] {
                                   // A lambda called on the spot, because the list of left-out
                                   // keys has to be assigned to a spec before it goes into the
                                   // row.
                                   worldwriters::ParticleSpec spec;
                                   spec.omit = {"maxParticles", "emitterType", "particleLifespan"};
                                   return spec;
                               }(), true}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// Compares with plain equality: the numbers used are whole or binary fractions such as 0.25 and
// 2.5, so they pass through text and float unchanged.
TEST_F(ParticleTest, GravityListSetsEveryField) {
    auto dictionary = dictionaryOf(worldwriters::particlePlist(gravitySpec()));
    auto system = RefPtr<CCParticleSystem>::adopt(new CCParticleSystem());
    ASSERT_TRUE(system->initWithDictionary(dictionary.get(), "particles/"));
    EXPECT_EQ(system->getTotalParticles(), 40u);
    EXPECT_EQ(system->getAngle(), 30.0f);
    EXPECT_EQ(system->getAngleVar(), 5.0f);
    EXPECT_EQ(system->getDuration(), 2.5f);
    // The list holds the numeric GL values, and 1 is GL_ONE.
    EXPECT_EQ(system->getBlendFunc().src, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(system->getBlendFunc().dst, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(system->getStartColor().r, 0.25f);
    EXPECT_EQ(system->getEndColorVar().a, 0.5f);
    EXPECT_EQ(system->getStartSize(), 7.0f);
    EXPECT_EQ(system->getEndSize(), 3.0f);
    // "sourcePosition" sets the node's own position, not the source position.
    EXPECT_EQ(system->getPosition().x, 11.0f);
    EXPECT_EQ(system->getPosition().y, 12.0f);
    EXPECT_EQ(system->getSourcePosition().x, 0.0f);
    EXPECT_EQ(system->getPosVar().x, 3.0f);
    EXPECT_EQ(system->getEndSpin(), 45.0f);
    EXPECT_EQ(system->getEmitterMode(), engine::kCCParticleModeGravity);
    EXPECT_EQ(system->getGravity().y, -9.0f);
    EXPECT_EQ(system->getSpeed(), 33.0f);
    EXPECT_EQ(system->getRadialAccel(), 2.0f);
    EXPECT_EQ(system->getTangentialAccelVar(), 4.0f);
    EXPECT_TRUE(system->getRotationIsDir());
    EXPECT_EQ(system->getLife(), 2.0f);
    // The rate is not in the list; it is the count divided by the life, 40 / 2.
    EXPECT_EQ(system->getEmissionRate(), 20.0f);
}

TEST_F(ParticleTest, RadiusListSetsItsFieldsAndZeroesTheEndRadiusVariance) {
    auto dictionary = dictionaryOf(worldwriters::particlePlist(radiusSpec()));
    auto system = RefPtr<CCParticleSystem>::adopt(new CCParticleSystem());
    // Set beforehand so that the 0 expected below proves a write and not just an untouched
    // default.
    system->setEndRadiusVar(3);
    ASSERT_TRUE(system->initWithDictionary(dictionary.get(), ""));
    EXPECT_EQ(system->getEmitterMode(), engine::kCCParticleModeRadius);
    // The particle travels from the list's maximum radius to its minimum: the first becomes the
    // start radius, the second the end radius.
    EXPECT_EQ(system->getStartRadius(), 50.0f);
    EXPECT_EQ(system->getStartRadiusVar(), 5.0f);
    EXPECT_EQ(system->getEndRadius(), 4.0f);
    EXPECT_EQ(system->getEndRadiusVar(), 0.0f);
    EXPECT_EQ(system->getRotatePerSecond(), 90.0f);
    EXPECT_EQ(system->getRotatePerSecondVar(), 9.0f);
    EXPECT_EQ(system->getEmissionRate(), 2.5f);
}

TEST_F(ParticleTest, LifespanZeroInAListFillsEveryFreeRecordInTheFirstStep) {
    worldwriters::ParticleSpec spec;
    spec.maxParticles = 5;
    // The derived rate is 5 / 0, which is infinity in floating point and has to be accepted as
    // such.
    spec.particleLifespan = 0;
    auto dictionary = dictionaryOf(worldwriters::particlePlist(spec));
    auto system = RefPtr<CCParticleSystem>::adopt(new CCParticleSystem());
    ASSERT_TRUE(system->initWithDictionary(dictionary.get(), ""));
    EXPECT_EQ(system->getEmissionRate(), kInfiniteRate);
    // Changing the life afterwards leaves the emission rate as it was derived from the list.
    system->setLife(10);  // so that the particles outlive the step
    system->update(1.0f / 30);
    EXPECT_EQ(system->getParticleCount(), 5u);
}

TEST_F(ParticleTest, UnreadableFileMakesCreateAnswerNull) {
    enginetest::TempDir dir;
    EXPECT_EQ(engine::CCParticleSystemQuad::create(dir.file("missing.plist").c_str()), nullptr);
    // The text breaks off with its tags still open, so the file exists but does not parse.
    ASSERT_TRUE(enginetest::writeFile(dir.file("broken.plist"), "<plist><dict><key>a</key>"));
    EXPECT_EQ(engine::CCParticleSystemQuad::create(dir.file("broken.plist").c_str()), nullptr);
    // Refused counts are freed once, by the creator.
    ASSERT_TRUE(worldwriters::writeParticlePlist(dir.file("huge.plist"),
                                                 withRaw(gravitySpec(), "maxParticles", "<integer>-1</integer>")));
    EXPECT_EQ(engine::CCParticleSystemQuad::create(dir.file("huge.plist").c_str()), nullptr);
}

}  // namespace
}  // namespace particletest
