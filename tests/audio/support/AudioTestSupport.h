#pragma once
// Shared helpers of the sound tests: a temporary bundle folder with generated sound files.
#include <string>

#include "tests/support/TestSupport.h"
#include "tools/audio/AudioWriters.h"

namespace audiotest {

// A temporary folder standing in for the application bundle.  While it lives it is the
// bundle root of CDUtilities, and the facade resolves names relative to it (absolute names
// stay as they are).
class AudioBundle {
public:
    AudioBundle();
    ~AudioBundle();
    AudioBundle(const AudioBundle&) = delete;
    AudioBundle& operator=(const AudioBundle&) = delete;

    const std::string& root() const { return dir_.path(); }
    std::string path(const std::string& name) const { return dir_.file(name); }
    // Writes a WAV file (sub-folders are created); answers its full path.
    std::string wav(const std::string& name, const audiowriters::WavSpec& spec = {});
    // Writes a tone MP3; answers its full path.
    std::string mp3(const std::string& name, int hz = 1000, int ms = 100, int rate = 22050, int channels = 1);
    // Writes arbitrary bytes; answers the full path.
    std::string raw(const std::string& name, const std::string& bytes);

private:
    enginetest::TempDir dir_;
};

}  // namespace audiotest

#include <AL/al.h>

#include <memory>
#include <vector>

#include "audio/AlcApi.h"

namespace audiotest {

// An AlcApi over the real library that counts calls and can make steps fail.
class CountingAlc : public audio::platform::AlcApi {
public:
    bool failDevice = false;
    bool failContext = false;
    int devicesOpened = 0;
    int devicesClosed = 0;
    int contextsCreated = 0;
    int contextsDestroyed = 0;

    ALCdevice* openDevice(const ALCchar* name) override;
    ALCcontext* createContext(ALCdevice* device, const ALCint* attributes) override;
    void destroyContext(ALCcontext* context) override;
    bool closeDevice(ALCdevice* device) override;
};

// Installs an AlcApi as the current one for the scope.
class ScopedAlcApi {
public:
    explicit ScopedAlcApi(std::shared_ptr<audio::platform::AlcApi> api);
    ~ScopedAlcApi();
};

// Installs the bundle folder as bundle root and resolves names relative to it for the scope.
class ScopedBundlePaths {
public:
    explicit ScopedBundlePaths(const AudioBundle& bundle);
    ~ScopedBundlePaths();
};

// `ms` milliseconds of a 440 Hz tone in the given OpenAL format at `rate` Hz.
std::vector<unsigned char> tonePcm(ALenum format, int rate, int ms);

}  // namespace audiotest

#include <functional>
#include <string>

#include "audio/AudioSession.h"
#include "audio/CDAudioManager.h"
#include "audio/LongAudioPlayer.h"

namespace audiotest {

// What the scripted players did, shared by every player of one factory.
struct PlayerScript {
    std::vector<std::string> opened;  // full paths passed to the factory
    std::vector<std::string> calls;   // "play", "pause", "stop", "time0", "volume 0.5", "loops -1"
    std::vector<std::string> failPaths;  // paths that do not open
    int players = 0;                  // players alive
    class FakePlayer* last = nullptr;
    void clearCalls() { calls.clear(); }
};

// A scripted player: records calls, keeps the logical playing state, and reports "finished"
// at the next poll after finish().
class FakePlayer : public audio::platform::ILongAudioPlayer {
public:
    explicit FakePlayer(PlayerScript* script);
    ~FakePlayer() override;
    bool play() override;
    void pause() override;
    void stop() override;
    void setCurrentTimeZero() override;
    void setVolume(float volume) override;
    float volume() const override { return volume_; }
    void setNumberOfLoops(long long loops) override;
    long long numberOfLoops() const override { return loops_; }
    bool isPlaying() const override { return playing_; }
    void setFinishedCallback(std::function<void()> callback) override { finished_ = std::move(callback); }
    void poll() override;
    // Queues the finished event (delivered by the next poll).
    void finish() { finishPending_ = true; }

private:
    PlayerScript* script_;
    float volume_ = 1.0f;
    long long loops_ = 0;
    bool playing_ = false;
    bool finishPending_ = false;
    std::function<void()> finished_;
};

// A factory of FakePlayers over `script`.
audio::platform::MusicPlayerFactory fakePlayerFactory(PlayerScript* script);

// A scripted audio session.
class FakeAudioSession : public audio::platform::IAudioSession {
public:
    bool otherAudio = false;
    int failActivations = 0;  // the next N setActive calls fail
    std::string route = "default";
    std::vector<std::string> categories;
    std::vector<bool> activations;  // every setActive request
    audio::platform::IAudioSessionListener* listener = nullptr;

    bool setCategory(const std::string& category) override;
    bool setActive(bool active) override;
    bool isOtherAudioPlaying() override { return otherAudio; }
    std::string routeName() override { return route; }
    void setInterruptionListener(audio::platform::IAudioSessionListener* l) override { listener = l; }
};

}  // namespace audiotest
