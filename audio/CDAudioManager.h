#pragma once
// The process-wide owner of the sound stack: the effects engine, two long-audio sources
// (channel 0 plays the background music), the audio-session policy of the manager modes, and
// the reactions to interruptions and to the application leaving and re-entering the
// foreground.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/AudioSession.h"
#include "audio/CDAudioProtocols.h"
#include "audio/LongAudioPlayer.h"

namespace audio {
namespace platform {

class CDSoundEngine;
class AlcApi;
class CDLongAudioSource;
class MusicChannel;

// Both operations are optional.
class CDLongAudioSourceDelegate {
public:
    virtual ~CDLongAudioSourceDelegate() = default;
    virtual void cdAudioSourceDidFinishPlaying(CDLongAudioSource*) {}
    virtual void cdAudioSourceFileDidChange(CDLongAudioSource*) {}
};

enum CDLongAudioSourceState { kLAS_Init = 0, kLAS_Loaded = 1 };

// One streamed file with transport, volume, mute and loop control.
class CDLongAudioSource : public CDAudioInterruptProtocol {
public:
    CDLongAudioSource();
    ~CDLongAudioSource() override;
    CDLongAudioSource(const CDLongAudioSource&) = delete;
    CDLongAudioSource& operator=(const CDLongAudioSource&) = delete;

    // How players are opened (a source without one opens nothing).
    void setPlayerFactory(LongAudioPlayerFactory factory) { playerFactory_ = std::move(factory); }
    // Asked on the end of a player interruption whether background music may play.
    void setMusicAllowedQuery(std::function<bool()> query) { musicAllowed_ = std::move(query); }

    void load(const std::string& filePath);
    void play();
    void stop();
    void pause();
    void rewind();
    void resume();
    bool isPlaying() const;

    float volume() const { return volume_; }
    void setVolume(float newVolume);
    bool mute() const override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabledValue) override;
    long long numberOfLoops() const { return numberOfLoops_; }
    void setNumberOfLoops(long long loops);

    ILongAudioPlayer* audioSourcePlayer() const { return player_.get(); }
    const std::string& audioSourceFilePath() const { return audioSourceFilePath_; }
    // Not owned; the manager, which owns its sources, is their delegate.
    CDLongAudioSourceDelegate* delegate() const { return delegate_; }
    void setDelegate(CDLongAudioSourceDelegate* delegate) { delegate_ = delegate; }
    bool backgroundMusic() const { return backgroundMusic_; }
    void setBackgroundMusic(bool value) { backgroundMusic_ = value; }
    bool paused() const { return paused_; }
    bool systemPaused() const { return systemPaused_; }
    void setSystemPaused(bool value) { systemPaused_ = value; }
    int state() const { return state_; }

    // Delivers the player's pending events (main thread).
    void poll();

    // Player events.
    void audioPlayerDidFinishPlaying();
    void audioPlayerBeginInterruption() {}
    void audioPlayerEndInterruption();

private:
    std::unique_ptr<ILongAudioPlayer> player_;
    std::unique_ptr<ILongAudioPlayer> retired_;  // replaced while it was delivering events
    bool polling_ = false;
    std::string audioSourceFilePath_;
    long long numberOfLoops_ = 0;
    float volume_ = 1.0f;
    CDLongAudioSourceDelegate* delegate_ = nullptr;
    bool mute_ = false;
    bool enabled_ = true;
    bool backgroundMusic_ = false;
    bool paused_ = false;
    bool systemPaused_ = false;
    int state_ = kLAS_Init;
    LongAudioPlayerFactory playerFactory_;
    std::function<bool()> musicAllowed_;
};

enum CDAudioManagerMode {
    AudioModeAmbientEffects = 0,
    AudioModeSoloWithMusic = 1,
    AudioModeYieldToOtherAudio = 2,
    AudioModePlayback = 3,
    AudioModePlayAndRecord = 4,
};

enum CDAudioManagerResignBehavior { ResignNoAction = 0, ResignStopAndResume = 1, ResignStopAll = 2 };

enum CDAudioManagerChannel { kASC_Left = 0, kASC_Right = 1 };

enum CDAudioManagerState { kAMStateUninitialised = 0, kAMStateInitialising = 1, kAMStateInitialised = 2 };

// Opens the music player for a full path on the engine's device.
using MusicPlayerFactory = std::function<std::unique_ptr<ILongAudioPlayer>(
    const std::shared_ptr<CDSoundEngine>& engine, const std::string& fullPath)>;

// What the manager is built on; empty members take the Linux defaults.
struct CDAudioManagerServices {
    std::shared_ptr<IAudioSession> session;    // LinuxAudioSession
    MusicPlayerFactory musicPlayerFactory;     // StreamingPlayer on a music channel per source
    std::function<void(double)> sleeper;       // sleeps the calling thread for that many seconds
    std::shared_ptr<AlcApi> alc;               // AlcApi::current()
};

class CDAudioManager : public CDLongAudioSourceDelegate,
                       public CDAudioInterruptProtocol,
                       public IAudioSessionListener {
public:
    // Created on first use in the configured mode (2 when never configured).
    static std::shared_ptr<CDAudioManager> sharedManager();
    static int sharedManagerState();
    static void initAsynchronously(int mode);
    static void configure(int mode);
    // Releases the instance (the creation state stays).
    static void end();
    // The services of managers created by sharedManager from now on.
    static void setServices(CDAudioManagerServices services);

    explicit CDAudioManager(int mode, CDAudioManagerServices services = {});
    ~CDAudioManager() override;
    CDAudioManager(const CDAudioManager&) = delete;
    CDAudioManager& operator=(const CDAudioManager&) = delete;

    void setMode(int mode);
    int mode() const { return mode_; }
    const std::string& audioSessionCategory() const { return audioSessionCategory_; }
    bool audioSessionSetCategory(const std::string& category);
    bool audioSessionSetActive(bool active);
    bool audioSessionActive() const { return audioSessionActive_; }
    bool isOtherAudioPlaying();
    bool isDeviceMuted();

    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void rewindBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool willPlayBackgroundMusic() const { return willPlayBackgroundMusic_; }
    CDLongAudioSource* backgroundMusic() const { return backgroundMusic_; }
    const std::shared_ptr<CDSoundEngine>& soundEngine() const { return soundEngine_; }
    CDLongAudioSource* audioSourceForChannel(int channel) const;
    CDLongAudioSource* audioSourceLoad(const std::string& filePath, int channel);

    bool mute() const override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabledValue) override;

    void setBackgroundMusicCompletionListener(std::function<void()> listener);
    void cdAudioSourceDidFinishPlaying(CDLongAudioSource* source) override;

    void setResignBehavior(int behavior, bool autoHandle);
    int resignBehavior() const { return resignBehavior_; }
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();
    bool resigned() const { return resigned_; }

    void beginInterruption() override { audioSessionInterrupted(); }
    void endInterruption() override { audioSessionResumed(); }
    void audioSessionInterrupted();
    void audioSessionResumed();
    bool interrupted() const { return interrupted_; }
    void badAlContextHandler();

    // Delivers the players' events (music finished) on the main thread.  The facade calls it
    // at the start of every call; the application may call it once per frame.
    void poll();

    // Application notifications observed with setResignBehavior(..., true).
    static const char* const kWillResignActiveNotification;
    static const char* const kDidBecomeActiveNotification;
    static const char* const kWillTerminateNotification;

private:
    std::shared_ptr<CDSoundEngine> soundEngine_;
    CDLongAudioSource* backgroundMusic_ = nullptr;
    std::vector<std::unique_ptr<CDLongAudioSource>> audioSourceChannels_;
    // The default players' channels, one per source, made at its first open.
    std::shared_ptr<MusicChannel> musicChannels_[2];
    std::string audioSessionCategory_;
    int mode_ = AudioModeYieldToOtherAudio;
    std::function<void()> backgroundMusicCompletionListener_;
    bool willPlayBackgroundMusic_ = false;
    bool mute_ = false;
    bool resigned_ = false;
    bool interrupted_ = false;
    bool audioSessionActive_ = false;
    bool enabled_ = true;
    bool isObservingAppEvents_ = false;
    int resignBehavior_ = ResignNoAction;
    CDAudioManagerServices services_;
};

}  // namespace platform
}  // namespace audio
