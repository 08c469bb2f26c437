// The frame clock: frames of 1/60 s whatever the update rate, the dropped long step, the
// percent taken before the wrap, the phase-less clock, the state switches and the frame index.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "extensions/studio/Armature/animation/CCProcessBase.h"

namespace {

using engine::extension::CCProcessBase;
namespace ex = engine::extension;

// Counts the progress hand-offs so a test sees which updates were effective.
class CountingClock : public CCProcessBase {
public:
    // update calls this when a step took effect, so the count tells an ignored update from one
    // that moved by nothing.
    void handleProgress() override { ++progressCalls; }
    int progressCalls = 0;
};

// A clock running a phase of `phase` frames over a play of `total` frames.
void start(CountingClock& clock, int phase, int total = 100) {
    // An update does nothing while the total is zero or negative, so a total is needed even in
    // tests that only look at the phase.
    clock.setTotalFrames(total);
    clock.play(phase, 0, 0, 0);
}

// A new clock is both paused and complete, so setting a total is not enough to make it run; play
// has to clear both flags.
TEST(ProcessBaseTest, StartsInactiveWithTheDocumentedValues) {
    CountingClock clock;
    EXPECT_TRUE(clock.isPause());
    EXPECT_TRUE(clock.isComplete());
    EXPECT_FALSE(clock.isPlaying());
    EXPECT_EQ(clock.getProcessScale(), 1.0f);
    EXPECT_EQ(clock.getLoopType(), 1);
    EXPECT_EQ(clock.getTotalFrames(), 0);
    EXPECT_EQ(clock.getFrameInterval(), 1.0f / 60.0f);
    // Pins the float that 1/60 rounds to, because later tests divide by this literal and compare
    // exactly.
    EXPECT_EQ(clock.getFrameInterval(), 0.016666668f);
    // An inactive clock ignores updates until play.
    clock.setTotalFrames(10);
    clock.update(0.1f);
    EXPECT_EQ(clock.progressCalls, 0);
    EXPECT_EQ(clock.getCurrentFrame(), 0.0f);
}

TEST(ProcessBaseTest, PlaySetsTheStateAndThePhase) {
    CountingClock clock;
    clock.setTotalFrames(50);
    clock.setCurrentPercent(0.7f);
    clock.play(12, 40, 1, 7);
    EXPECT_FALSE(clock.isComplete());
    EXPECT_FALSE(clock.isPause());
    EXPECT_TRUE(clock.isPlaying());
    EXPECT_EQ(clock.getCurrentFrame(), 0.0f);
    EXPECT_EQ(clock.getPhaseFrames(), 12);
    EXPECT_EQ(clock.getTweenEasing(), 7);
    // durationTween and loop belong to the subclasses.
    EXPECT_EQ(clock.getDurationTween(), 0);
    EXPECT_EQ(clock.getLoopType(), 1);
}

// percent is the value before the wrap and can pass 1; frame is the position after it. Rows that
// are not effective expect both to stay at 0.
struct StepRow {
    const char* what;
    int phase;
    float scale;
    float dt;
    bool effective;
    float percent;
    float frame;
};

TEST(ProcessBaseTest, UpdateAdvancesInFramesOfOneSixtiethSecond) {
    const StepRow rows[] = {
        // 0.6 s is 36 frames: the phase of 30 ends, the percent is taken before the wrap.
        {"0.6 s ends a 30-frame phase", 30, 1, 0.6f, true, 1.2f, 6.0f},
        // 0.5 / 0.016666668 is 29.999998 in float: not the end of the phase.
        {"0.5 s stays inside it", 30, 1, 0.5f, true, 29.999998f / 30, 29.999998f},
        {"1.5 s is dropped", 30, 1, 1.5f, false, 0, 0},
        // 1 / 0.016666668 is 59.999996 frames: just short of two whole phases.
        {"exactly 1 s is played", 30, 1, 1.0f, true, 2.0f, 29.999996f},
        {"1/30 s is two frames", 30, 1, 1.0f / 30, true, 2.0f / 30, 2.0f},
        {"speed 2 doubles the frames", 30, 2, 1.0f / 30, true, 4.0f / 30, 4.0f},
        {"speed 0.5 halves them", 30, 0.5f, 1.0f / 30, true, 1.0f / 30, 1.0f},
        {"a zero phase completes at once", 0, 1, 1.0f / 30, true, 1.0f, 0.0f},
        {"a negative phase as well", -3, 1, 1.0f / 30, true, 1.0f, 0.0f},
    };
    // A new clock for each row, so every row is a single step from frame 0.
    for (const StepRow& row : rows) {
        SCOPED_TRACE(row.what);
        CountingClock clock;
        start(clock, row.phase);
        clock.setProcessScale(row.scale);
        clock.update(row.dt);
        EXPECT_EQ(clock.progressCalls, row.effective ? 1 : 0);
        // Tolerances are needed because some rows are rounded: the one-second row expects 2.0,
        // while 59.999996 / 30 is slightly less.
        EXPECT_NEAR(clock.getCurrentPercent(), row.percent, 1e-5);
        EXPECT_NEAR(clock.getCurrentFrame(), row.frame, 1e-4);
    }
}

// The exact form of the half-second row. The quotient falls just short of 30, so the phase doesn't
// end; code that waits for a percent of 1 needs another update.
TEST(ProcessBaseTest, HalfSecondAdvancesJustUnderThirtyFrames) {
    CountingClock clock;
    start(clock, 30);
    clock.update(0.5f);
    EXPECT_EQ(clock.getCurrentFrame(), 0.5f / 0.016666668f);
    EXPECT_LT(clock.getCurrentPercent(), 1.0f);
}

// The loop repeats the clock's arithmetic: add the step, take the percent, then wrap. Steps are
// two frames, so the fifth update reaches 10, giving a percent of 1 and a frame of 0, and the
// eighth ends at 6.
TEST(ProcessBaseTest, FramesAccumulateAndWrapAcrossUpdates) {
    CountingClock clock;
    start(clock, 10);
    float expected = 0;
    for (int i = 0; i < 8; ++i) {
        clock.update(1.0f / 30);
        expected += 1.0f / 30 / 0.016666668f;
        const float percent = expected / 10;
        expected = std::fmod(expected, 10.0f);
        EXPECT_FLOAT_EQ(clock.getCurrentPercent(), percent) << "update " << i;
        EXPECT_FLOAT_EQ(clock.getCurrentFrame(), expected) << "update " << i;
    }
    // The update that wraps counts once, like the others.
    EXPECT_EQ(clock.progressCalls, 8);
}

// The wrap answers exactly what fmod answers, inside the phase (where it skips the call),
// on its edges and for values fmod has to handle.
class WrapProbe : public CCProcessBase {
public:
    using CCProcessBase::wrapFrame;
};

// wrapFrame is called without a clock, through the class that makes it public, so values can be
// tried that are hard to reach by updates.
TEST(ProcessBaseTest, WrapIsBitIdenticalToFmod) {
    const float inf = std::numeric_limits<float>::infinity();
    const float frames[] = {0.0f, -0.0f, 0.5f, 9.999999f, 10.0f, 10.000001f, 25.5f, -3.0f, -9.999999f, -10.0f,
                            -25.5f, 1e30f, -1e30f, std::numeric_limits<float>::denorm_min(), 16777216.0f, inf,
                            -inf, std::numeric_limits<float>::quiet_NaN()};
    // 16777217 has no exact float and rounds to 16777216 in the cast. The frame 16777216 therefore
    // lies on the end of that phase and must wrap to 0, though as integers it is still inside.
    const int phases[] = {1, 10, 20, 16777217};
    for (int phase : phases) {
        for (float frame : frames) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " phase " << phase);
            const float expected = std::fmod(frame, static_cast<float>(phase));
            const float got = WrapProbe::wrapFrame(frame, phase);
            // NaN never equals itself, so it needs its own check. fmod gives it for the infinite
            // frames as well as for the NaN one.
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(got));
            } else {
                EXPECT_EQ(got, expected);
                // -0.0 and 0.0 compare equal, so the sign is checked separately: -10 over a phase
                // of 10 must give -0.0.
                EXPECT_EQ(std::signbit(got), std::signbit(expected));
            }
        }
    }
}

// Through the clock: a backwards speed keeps the sign fmod keeps, and a step that lands
// on the end of the phase wraps to 0.
TEST(ProcessBaseTest, ClockWrapsLikeFmodForwardsAndBackwards) {
    struct Row {
        const char* what;
        float scale;
        int phase;
    };
    // A step is two frames times the speed. Speed 1 lands on 10 after five updates; speed -7 moves
    // -14 frames, which leaves -2 in a phase of 3; speed 9 moves 18, which leaves 2 in a phase of
    // 4.
    const Row rows[] = {
        {"forwards, landing on the end", 1, 10},
        {"backwards", -1, 10},
        {"backwards past whole phases", -7, 3},
        {"forwards past whole phases", 9, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CountingClock clock;
        start(clock, row.phase);
        clock.setProcessScale(row.scale);
        float expected = 0;
        for (int i = 0; i < 12; ++i) {
            clock.update(1.0f / 30);
            // The comparisons below are exact, so the operations follow the clock's order: seconds
            // to frames first, then the speed. Another grouping could round differently.
            expected += row.scale * (1.0f / 30 / clock.getFrameInterval());
            const float percent = expected / static_cast<float>(row.phase);
            expected = std::fmod(expected, static_cast<float>(row.phase));
            EXPECT_EQ(clock.getCurrentPercent(), percent) << "update " << i;
            EXPECT_EQ(clock.getCurrentFrame(), expected) << "update " << i;
            EXPECT_EQ(std::signbit(clock.getCurrentFrame()), std::signbit(expected)) << "update " << i;
        }
    }
}

// Each row blocks a running clock in one way, through a flag or through the total, and the update
// must leave the count, the frame and the percent at 0.
TEST(ProcessBaseTest, NothingMovesWhilePausedCompleteOrWithoutFrames) {
    struct Row {
        const char* what;
        void (*prepare)(CountingClock&);
    };
    const Row rows[] = {
        {"paused", [](CountingClock& c) { c.pause(); }},
        {"stopped", [](CountingClock& c) { c.stop(); }},
        {"complete set by hand", [](CountingClock& c) { c.setIsComplete(true); }},
        {"no frames", [](CountingClock& c) { c.setTotalFrames(0); }},
        {"negative frames", [](CountingClock& c) { c.setTotalFrames(-5); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CountingClock clock;
        start(clock, 30);
        // This comes after start because play clears the paused and complete flags and would undo
        // the preparation.
        row.prepare(clock);
        clock.update(0.1f);
        EXPECT_EQ(clock.progressCalls, 0);
        EXPECT_EQ(clock.getCurrentFrame(), 0.0f);
        EXPECT_EQ(clock.getCurrentPercent(), 0.0f);
    }
}

// pause and stop use separate flags: pause leaves the clock incomplete, and stop completes it
// without pausing. Either flag alone makes isPlaying false.
TEST(ProcessBaseTest, PauseResumeAndStopSwitchTheFlags) {
    CountingClock clock;
    start(clock, 30);
    clock.pause();
    EXPECT_TRUE(clock.isPause());
    EXPECT_FALSE(clock.isPlaying());
    EXPECT_FALSE(clock.isComplete());
    clock.resume();
    EXPECT_FALSE(clock.isPause());
    EXPECT_TRUE(clock.isPlaying());
    clock.update(1.0f / 60);
    EXPECT_EQ(clock.progressCalls, 1);
    clock.stop();
    EXPECT_TRUE(clock.isComplete());
    EXPECT_FALSE(clock.isPlaying());
    EXPECT_FALSE(clock.isPause());
    clock.update(1.0f / 60);
    // Still 1 from the update before stop, so the last one was ignored.
    EXPECT_EQ(clock.progressCalls, 1);
}

// Only the two lead-in types change, each to the type of its main pass. The other values,
// including plain 1 and -1, come through untouched.
TEST(ProcessBaseTest, GotoFrameLeavesTheLeadIn) {
    const struct {
        int before;
        int after;
    } rows[] = {
        {ex::LeadInThenOnce, ex::Once}, {ex::LeadInThenLoop, ex::Looping}, {ex::SingleFrame, ex::SingleFrame},
        {ex::Once, ex::Once},           {ex::Looping, ex::Looping},         {1, 1},
        {-1, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.before);
        CountingClock clock;
        // The phase of 7 differs from the 0 expected below, so the check shows that gotoFrame
        // replaced it.
        start(clock, 7);
        clock.setLoopType(row.before);
        clock.gotoFrame(4);
        EXPECT_EQ(clock.getLoopType(), row.after);
        // The main pass's length replaces the lead-in's (durationTween is still 0 here).
        EXPECT_EQ(clock.getPhaseFrames(), 0);
    }
}

TEST(ProcessBaseTest, CurrentFrameIndexIsThePositionTruncated) {
    const struct {
        int total;
        float percent;
        int index;
    } rows[] = {
        {31, 0.5f, 15}, {31, 0.0f, 0},  {31, 1.0f, 30},   {20, 0.999f, 18}, {10, 1.3f, 11},
        {1, 0.7f, 0},   {0, 0.5f, 0},   {10, -0.5f, -4},  {2, 0.49f, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.total << " at " << row.percent);
        CountingClock clock;
        clock.setTotalFrames(row.total);
        // The percent is set directly, so the clock needs neither play nor update here.
        clock.setCurrentPercent(row.percent);
        EXPECT_EQ(clock.getCurrentFrameIndex(), row.index);
    }
}

// Converting a float outside the int range, or NaN, is undefined behaviour in C++, so these values
// must be caught before the cast.
TEST(ProcessBaseTest, CurrentFrameIndexOfAWildPercentStaysDefined) {
    // A fuzzed speed can drive the percent anywhere; the conversion saturates and maps NaN to 0.
    CountingClock clock;
    clock.setTotalFrames(1000);
    clock.setCurrentPercent(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(clock.getCurrentFrameIndex(), 0);
    clock.setCurrentPercent(std::numeric_limits<float>::infinity());
    EXPECT_EQ(clock.getCurrentFrameIndex(), std::numeric_limits<int>::max());
    // This one stays finite after the multiplication by 999 but is far beyond an int, so a check
    // for infinity alone would not catch it.
    clock.setCurrentPercent(1e30f);
    EXPECT_EQ(clock.getCurrentFrameIndex(), std::numeric_limits<int>::max());
}

}  // namespace
