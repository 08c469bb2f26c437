/*
 * Creates sound files and PCM tones for the sound tests and replaces the audio platform's device
 * calls, path hooks, music player and session with controllable ones. File helpers throw when a
 * write fails, so a test cannot go on without its file. The path hooks and the current AlcApi are
 * global and are reset by the destructors of their scope objects. Fake players write into one
 * script owned by the test, which must outlive them and their factory. A finished event is only
 * queued at first; poll delivers it.
 */
#include "tests/audio/support/AudioTestSupport.h"

#include <filesystem>
#include <stdexcept>

namespace audiotest {

namespace {
void makeParent(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
}
}  // namespace

AudioBundle::AudioBundle() {}

AudioBundle::~AudioBundle() {}

std::string AudioBundle::wav(const std::string& name, const audiowriters::WavSpec& spec) {
    std::string p = path(name);
    makeParent(p);
    if (!audiowriters::writeWav(p, spec)) throw std::runtime_error("cannot write " + p);
    return p;
}

std::string AudioBundle::mp3(const std::string& name, int hz, int ms, int rate, int channels) {
    std::string p = path(name);
    makeParent(p);
    if (!audiowriters::writeToneMp3(p, hz, ms, rate, channels)) throw std::runtime_error("cannot write " + p);
    return p;
}

std::string AudioBundle::raw(const std::string& name, const std::string& bytes) {
    std::string p = path(name);
    makeParent(p);
    if (!enginetest::writeFile(p, bytes)) throw std::runtime_error("cannot write " + p);
    return p;
}

}  // namespace audiotest

#include <cmath>

#include "audio/AudioPaths.h"

namespace audiotest {

// A forced failure does not reach the library. Only devices that really opened are counted, so the
// number can be compared with the closes.
ALCdevice* CountingAlc::openDevice(const ALCchar* name) {
    if (failDevice) return nullptr;
    ALCdevice* d = AlcApi::openDevice(name);
    if (d != nullptr) ++devicesOpened;
    return d;
}

ALCcontext* CountingAlc::createContext(ALCdevice* device, const ALCint* attributes) {
    // The device passed in stays open on this path, so closing it is left to the caller.
    if (failContext) return nullptr;
    ALCcontext* c = AlcApi::createContext(device, attributes);
    if (c != nullptr) ++contextsCreated;
    return c;
}

void CountingAlc::destroyContext(ALCcontext* context) {
    ++contextsDestroyed;
    AlcApi::destroyContext(context);
}

bool CountingAlc::closeDevice(ALCdevice* device) {
    ++devicesClosed;
    return AlcApi::closeDevice(device);
}

ScopedAlcApi::ScopedAlcApi(std::shared_ptr<audio::platform::AlcApi> api) {
    audio::platform::AlcApi::setCurrent(std::move(api));
}

// This sets null and not the api that was installed before, so the scopes must not be nested.
ScopedAlcApi::~ScopedAlcApi() {
    audio::platform::AlcApi::setCurrent(nullptr);
}

ScopedBundlePaths::ScopedBundlePaths(const AudioBundle& bundle) {
    std::string root = bundle.root();
    // The root is copied into both hooks, so they hold no reference to the bundle.
    audio::setBundleRootProvider([root] { return root; });
    // With root /tmp/b, "sub/a.wav" becomes /tmp/b/sub/a.wav and "/x.wav" stays as it is. The name
    // must not be null, because a std::string is built from it.
    audio::setPathResolver([root](const char* name) {
        std::string n(name);
        return (!n.empty() && n[0] == '/') ? n : root + "/" + n;
    });
}

ScopedBundlePaths::~ScopedBundlePaths() {
    audio::setBundleRootProvider(nullptr);
    audio::setPathResolver(nullptr);
}

std::vector<unsigned char> tonePcm(ALenum format, int rate, int ms) {
    int channels = (format == AL_FORMAT_STEREO8 || format == AL_FORMAT_STEREO16) ? 2 : 1;
    bool sixteen = format == AL_FORMAT_MONO16 || format == AL_FORMAT_STEREO16;
    // Integer division drops a partial frame: 22050 * 50 / 1000 gives 1102, not 1102.5.
    size_t frames = static_cast<size_t>(rate) * static_cast<size_t>(ms) / 1000;
    std::vector<unsigned char> out;
    for (size_t f = 0; f < frames; ++f) {
        double s = 0.5 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(f) / rate);
        for (int c = 0; c < channels; ++c) {
            if (sixteen) {
                int v = static_cast<int>(std::lround(s * 32767));
                // Samples are stored low byte first, the order OpenAL expects on a little-endian
                // machine. For example, -2 becomes FE FF.
                out.push_back(static_cast<unsigned char>(v & 0xFF));
                out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
            } else {
                // 8-bit OpenAL samples are unsigned with silence at 128, so the half-amplitude
                // tone stays within about 64 of it.
                out.push_back(static_cast<unsigned char>(128 + std::lround(s * 127)));
            }
        }
    }
    return out;
}

}  // namespace audiotest

#include <algorithm>
#include <sstream>

namespace audiotest {

FakePlayer::FakePlayer(PlayerScript* script) : script_(script) {
    ++script_->players;
    script_->last = this;
}

FakePlayer::~FakePlayer() {
    --script_->players;
    // A new player may be created before the old one is destroyed. The script then already points
    // to the new one, and that pointer must stay.
    if (script_->last == this) script_->last = nullptr;
}

bool FakePlayer::play() {
    script_->calls.push_back("play");
    playing_ = true;
    // A finish queued before this start belongs to the earlier playback and is dropped, so the
    // next poll does not end the new one.
    finishPending_ = false;
    return true;
}

void FakePlayer::pause() {
    script_->calls.push_back("pause");
    playing_ = false;
}

void FakePlayer::stop() {
    script_->calls.push_back("stop");
    playing_ = false;
}

void FakePlayer::setCurrentTimeZero() {
    script_->calls.push_back("time0");
}

void FakePlayer::setVolume(float volume) {
    std::ostringstream s;
    s << "volume " << volume;
    script_->calls.push_back(s.str());
    volume_ = volume;
}

void FakePlayer::setNumberOfLoops(long long loops) {
    script_->calls.push_back("loops " + std::to_string(loops));
    loops_ = loops;
}

void FakePlayer::poll() {
    // A finish queued while paused is held back, as only a playing player can end.
    if (!finishPending_ || !playing_) return;
    // Both flags are cleared before the callback runs, so it sees a stopped player and may call
    // play() without having the new state overwritten.
    finishPending_ = false;
    playing_ = false;
    if (finished_) finished_();
}

audio::platform::MusicPlayerFactory fakePlayerFactory(PlayerScript* script) {
    return [script](const std::shared_ptr<audio::platform::CDSoundEngine>&,
                    const std::string& fullPath) -> std::unique_ptr<audio::platform::ILongAudioPlayer> {
        // The path is recorded before the failure check, so attempts that do not open are listed
        // too.
        script->opened.push_back(fullPath);
        if (std::find(script->failPaths.begin(), script->failPaths.end(), fullPath) != script->failPaths.end()) {
            return nullptr;
        }
        return std::make_unique<FakePlayer>(script);
    };
}

bool FakeAudioSession::setCategory(const std::string& category) {
    categories.push_back(category);
    return true;
}

bool FakeAudioSession::setActive(bool active) {
    // Refused requests are recorded as well: with failActivations at 2, three calls answer false,
    // false, true and leave three entries.
    activations.push_back(active);
    if (failActivations > 0) {
        --failActivations;
        return false;
    }
    return true;
}

}  // namespace audiotest
