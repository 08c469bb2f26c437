// Sound figures, each with its baseline in the same run:
//  - MP3 decoding speed as a real-time factor (counter "x_realtime": audio seconds decoded per
//    second; target at least 50);
//  - a cached playEffect against the bare OpenAL sequence on one source (target at most 3x);
//  - playBackgroundMusic of a 30 s MP3 until the source plays, against decoding the whole
//    file (target at most 0.1x).
// OpenAL uses its null driver unless ALSOFT_DRIVERS says otherwise.
#include <AL/al.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "audio/CDAudioLoader.h"
#include "audio/CDAudioManager.h"
#include "audio/CDSoundEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "audio/SimpleAudioEnginePlatform.h"
#include "audio/StreamingPlayer.h"
#include "bench/BenchRatio.h"
#include "tools/audio/AudioWriters.h"

namespace {

struct Fixtures {
    std::string dir;
    std::vector<unsigned char> stereo2s;
    std::vector<unsigned char> music30s;
    std::string effect;
    std::string musicA;
    std::string musicB;

    Fixtures() {
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        char pattern[] = "/tmp/audio-bench-XXXXXX";
        dir = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        stereo2s = audiowriters::makeToneMp3(440, 2000, 44100, 2);
        music30s = audiowriters::makeToneMp3(440, 30000, 44100, 2);
        effect = dir + "/effect.mp3";
        musicA = dir + "/a.mp3";
        musicB = dir + "/b.mp3";
        audiowriters::writeToneMp3(effect, 1000, 200, 22050, 1);
        write(musicA, music30s);
        write(musicB, music30s);
    }
    ~Fixtures() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static void write(const std::string& path, const std::vector<unsigned char>& bytes) {
        FILE* f = fopen(path.c_str(), "wb");
        if (f == nullptr) return;
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
};

Fixtures& fixtures() {
    static Fixtures f;
    return f;
}

void BM_DecodeMp3Stereo2s(benchmark::State& state) {
    const auto& mp3 = fixtures().stereo2s;
    for (auto _ : state) {
        audio::platform::PcmData pcm;
        bool ok = audio::platform::decodeMp3Memory(mp3.data(), mp3.size(), &pcm);
        benchmark::DoNotOptimize(ok);
    }
    // Audio seconds per wall second: the real-time factor.
    state.counters["x_realtime"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeMp3Stereo2s)->Unit(benchmark::kMillisecond);

void BM_PlayEffectCached(benchmark::State& state) {
    fixtures();  // first: it selects the null driver
    audio::SimpleAudioEngine* sound = audio::SimpleAudioEngine::sharedEngine();
    sound->preloadEffect(fixtures().effect.c_str());
    bool functioning = audio::platform::SimpleAudioEngine::sharedEngine()->soundEngine()->functioning();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sound->playEffect(fixtures().effect.c_str()));
    }
    if (!functioning) state.SkipWithError("no sound device");
    audio::SimpleAudioEngine::end();
}
BENCHMARK(BM_PlayEffectCached);

// Baseline: stop, attach the buffer, set the gain and play, on one source.
void BM_BareOpenALPlay(benchmark::State& state) {
    fixtures();  // first: it selects the null driver
    auto engine = audio::platform::CDSoundEngine::create();
    if (!engine->functioning()) {
        state.SkipWithError("no sound device");
        return;
    }
    audio::platform::PcmData pcm;
    audio::platform::CDLoadAudioFileForOpenAL(fixtures().effect, &pcm);
    ALuint buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, pcm.format, pcm.bytes.data(), pcm.size, pcm.frequency);
    alGenSources(1, &source);
    for (auto _ : state) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(source, AL_GAIN, 1.0f);
        alSourcePlay(source);
    }
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
}
BENCHMARK(BM_BareOpenALPlay);

// Each start is measured beside one whole decode of the same file (`ratio`).
void BM_MusicStart30s(benchmark::State& state) {
    const Fixtures& f = fixtures();  // first: it selects the null driver
    audio::SimpleAudioEngine* sound = audio::SimpleAudioEngine::sharedEngine();
    auto* manager = audio::platform::SimpleAudioEngine::sharedEngine()->audioManager();
    bool flip = false;
    bool opened = true;
    runAgainstBaseline(
        state,
        [&] {
            // Alternate two names so every start opens its file.
            flip = !flip;
            sound->playBackgroundMusic((flip ? f.musicA : f.musicB).c_str(), false);
            auto* player = dynamic_cast<audio::platform::StreamingPlayer*>(
                manager->backgroundMusic()->audioSourcePlayer());
            if (player == nullptr) {
                opened = false;
                return;
            }
            while (!player->sourceStarted()) std::this_thread::yield();
        },
        [&] {
            audio::platform::PcmData pcm;
            benchmark::DoNotOptimize(audio::platform::decodeMp3Memory(f.music30s.data(), f.music30s.size(), &pcm));
        });
    if (!opened) state.SkipWithError("music did not open (no sound device?)");
    audio::SimpleAudioEngine::end();
}
BENCHMARK(BM_MusicStart30s)->Unit(benchmark::kMillisecond)->UseManualTime();

// Baseline: decoding the same whole 30 s file.
void BM_DecodeMp3Whole30s(benchmark::State& state) {
    const auto& mp3 = fixtures().music30s;
    for (auto _ : state) {
        audio::platform::PcmData pcm;
        benchmark::DoNotOptimize(audio::platform::decodeMp3Memory(mp3.data(), mp3.size(), &pcm));
    }
}
BENCHMARK(BM_DecodeMp3Whole30s)->Unit(benchmark::kMillisecond);

}  // namespace
