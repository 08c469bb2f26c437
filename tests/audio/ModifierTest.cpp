// Interpolation curves and the property modifiers (fades).
#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "audio/CDAudioManager.h"
#include "audio/CDSoundEngine.h"
#include "audio/CDXPropertyModifiers.h"
#include "tests/audio/support/AudioTestSupport.h"

using namespace audio::platform;

// Covers the curves that turn a time from 0 to 1 into a value, and the modifiers that write this
// value to a sound source, the music or the master gain. A modifier joins a target, a curve and an
// optional flag that stops the target once the time reaches 1. Each modify() call is given an
// absolute time, so the tests step fades by hand without a clock. The S-curve rows fit t*t*(3-2t):
// 0.25 gives 0.0625 * 2.5 = 0.15625. Times above 1, and NaN, give the end value.
TEST(FloatInterpolator, Table) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        int type;
        float start, end, t, expected;
    } rows[] = {
        {InterpolationLinear, 0, 10, 0.25f, 2.5f},
        {InterpolationSCurve, 0, 10, 0.5f, 5.0f},
        {InterpolationSCurve, 0, 1, 0.25f, 0.15625f},
        {InterpolationExponential, 1, 0, 0.5f, 0.03125f},
        {InterpolationExponential, 0, 1, 0.0f, 0.0f},
        {InterpolationExponential, 0, 1, 0.5f, std::pow(2.0f, -5.0f) - 0.001f},
        {InterpolationLinear, 3, 7, 1.0f, 7.0f},
        {InterpolationSCurve, 3, 7, 2.0f, 7.0f},
        {InterpolationExponential, 3, 7, nan, 7.0f},
        {InterpolationExponential, 7, 3, 1.0f, 3.0f},
        {7, 3, 7, 0.5f, 0.0f},   // unknown type: 0, not the start value
        {-1, 3, 7, 0.0f, 0.0f},
    };
    for (const Row& r : rows) {
        CDFloatInterpolator curve(r.type, r.start, r.end);
        EXPECT_FLOAT_EQ(curve.interpolate(r.t), r.expected) << r.type << " " << r.t;
    }
}

TEST(FloatInterpolator, RisingExponentialDipsBelowZeroJustAfterZero) {
    CDFloatInterpolator curve(InterpolationExponential, 0.0f, 1.0f);
    // Just above 0 the rising curve is about 2^-10 - 0.001 = 0.000977 - 0.001, slightly negative,
    // although the table expects exactly 0 at time 0.
    float v = curve.interpolate(1e-6f);
    EXPECT_LT(v, 0.0f);
    EXPECT_NEAR(v, std::pow(2.0, -10.0) - 0.001, 1e-6);
    // The same offset of 0.001 keeps the curve near 0.999 just before the end.
    EXPECT_NEAR(curve.interpolate(0.999999f), 0.999f, 1e-4);
}

TEST(PropertyModifier, LinearFaderOnASoundSourceStopsItAtTheEnd) {
    auto engine = CDSoundEngine::create();
    ASSERT_TRUE(engine->functioning());
    std::vector<unsigned char> pcm = audiotest::tonePcm(AL_FORMAT_MONO16, 22050, 50);
    ASSERT_TRUE(engine->loadBufferFromData(0, pcm.data(), AL_FORMAT_MONO16, static_cast<ALsizei>(pcm.size()), 22050));
    std::shared_ptr<CDSoundSource> source = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(source);
    // The tone is 50 ms long. Looping keeps it from running out by itself, so a stopped source
    // below means that the fader stopped it.
    source->setLooping(true);
    ASSERT_TRUE(source->play());
    CDSoundSourceFader fader(source, InterpolationLinear, 1.0f, 0.0f);
    fader.setStopTargetWhenComplete(true);
    fader.modify(0.5f);
    EXPECT_FLOAT_EQ(source->gain(), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    fader.modify(1.0f);
    EXPECT_FLOAT_EQ(source->gain(), 0.0f);
    EXPECT_FALSE(source->isPlaying());

    CDSoundSourcePanner panner(source, InterpolationLinear, -1.0f, 1.0f);
    // From -1 to 1 the range is 2, so time 0.75 gives -1 + 1.5 = 0.5.
    panner.modify(0.75f);
    EXPECT_FLOAT_EQ(source->pan(), 0.5f);
    CDSoundSourcePitchBender bender(source, InterpolationLinear, 1.0f, 2.0f);
    bender.modify(3.0f);  // above 1 behaves as 1
    EXPECT_FLOAT_EQ(source->pitch(), 2.0f);

    CDSoundEngineFader master(engine, InterpolationSCurve, 0.0f, 1.0f);
    // Replaces the end value given to the constructor, so the finished fade lands on 0.8 and not
    // on 1.0.
    master.setEndValue(0.8f);
    master.modify(1.0f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.8f);
}

// Stopping at the end stops the source and leaves the property at the end value, for each
// modifier of a source; without the flag the source plays on.
TEST(PropertyModifier, EachSourceModifierStopsItsSourceAtTheEndValue) {
    auto engine = CDSoundEngine::create();
    ASSERT_TRUE(engine->functioning());
    std::vector<unsigned char> pcm = audiotest::tonePcm(AL_FORMAT_MONO16, 22050, 50);
    ASSERT_TRUE(engine->loadBufferFromData(0, pcm.data(), AL_FORMAT_MONO16, static_cast<ALsizei>(pcm.size()), 22050));
    using Source = std::shared_ptr<CDSoundSource>;
    // Each row pairs a way to build one modifier with a way to read the property it changes, so a
    // single loop can test the three kinds.
    struct Row {
        const char* name;
        std::function<std::unique_ptr<CDPropertyModifier>(const Source&)> make;
        std::function<float(CDSoundSource&)> value;
        float end;
    };
    const Row rows[] = {
        {"fader", [](const Source& s) { return std::make_unique<CDSoundSourceFader>(s, InterpolationLinear, 1.0f, 0.25f); },
         [](CDSoundSource& s) { return s.gain(); }, 0.25f},
        {"panner", [](const Source& s) { return std::make_unique<CDSoundSourcePanner>(s, InterpolationLinear, -1.0f, 0.5f); },
         [](CDSoundSource& s) { return s.pan(); }, 0.5f},
        {"pitch", [](const Source& s) { return std::make_unique<CDSoundSourcePitchBender>(s, InterpolationLinear, 1.0f, 1.5f); },
         [](CDSoundSource& s) { return s.pitch(); }, 1.5f},
    };
    for (const Row& row : rows) {
        for (bool stop : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (stop ? " stopping" : " playing on"));
            Source source = engine->soundSourceForSound(0, 0);
            ASSERT_TRUE(source);
            // Without looping, the short tone could finish on its own and the playing-on case
            // would depend on timing.
            source->setLooping(true);
            ASSERT_TRUE(source->play());
            std::unique_ptr<CDPropertyModifier> modifier = row.make(source);
            modifier->setStopTargetWhenComplete(stop);
            // Halfway through, the source must still play even when the flag is set.
            modifier->modify(0.5f);
            EXPECT_TRUE(source->isPlaying());
            modifier->modify(1.0f);
            // The end values differ from the start values and are not 0, so a stop that reset the
            // property would be noticed.
            EXPECT_FLOAT_EQ(row.value(*source), row.end);
            EXPECT_EQ(source->isPlaying(), !stop);
            // In the playing-on case the source is still looping, so it is stopped before the next
            // round asks for another.
            source->stop();
        }
    }
}

TEST(PropertyModifier, AcceptsAnyTargetAndReinitialises) {
    auto music = std::make_shared<CDLongAudioSource>();
    // A fader meant for sound sources takes a long-audio source: nothing happens to it.
    CDSoundSourceFader wrongKind(music, InterpolationLinear, 1.0f, 0.0f);
    EXPECT_EQ(wrongKind.target(), music);
    wrongKind.setStopTargetWhenComplete(true);
    // The constructor accepts the target and target() returns it, but at the end neither the
    // volume nor an error shows any effect.
    wrongKind.modify(1.0f);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);

    CDLongAudioSourceFader fade(music, InterpolationLinear, 1.0f, 0.0f);
    fade.modify(0.25f);
    EXPECT_FLOAT_EQ(music->volume(), 0.75f);
    fade.setStopTargetWhenComplete(true);
    fade.modify(1.0f);
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    // For a long-audio source the stop at the end shows up as the paused state.
    EXPECT_TRUE(music->paused());

    // Changing the start, end and curve on a live fader takes effect at the next modify(): the
    // S-curve from 0 to 1 gives 0.5 at its midpoint.
    fade.setStartValue(0.0f);
    fade.setEndValue(1.0f);
    fade.setInterpolationType(InterpolationSCurve);
    fade.modify(0.5f);
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
    // init() reuses the object as if new: it sets the curve type again and clears the stop flag,
    // which was still set from the first fade.
    fade.init(music, InterpolationLinear, 0.0f, 0.2f);
    EXPECT_FALSE(fade.stopTargetWhenComplete());
    EXPECT_EQ(fade.interpolationType(), InterpolationLinear);
    fade.modify(0.5f);
    // Halfway from 0 to 0.2 is 0.1, so the new range is in use.
    EXPECT_FLOAT_EQ(music->volume(), 0.1f);
}
