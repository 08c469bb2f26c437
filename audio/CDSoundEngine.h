#pragma once
// Short sounds (effects) on OpenAL: a growable table of buffers addressed by sound id, and up
// to 32 sources divided into source groups.  A play answers the OpenAL name of the source it
// plays on, which is the sound id of the playing effect.
#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/AlcApi.h"
#include "audio/CDAudioProtocols.h"

namespace audio {
namespace platform {

class CDSoundSource;
class CDBufferLoadRequest;

// Play results besides a source name.
constexpr ALuint kCDSoundNothingPlayed = 0xFEEDBAB;  // not loaded, disabled, silenced, no device
constexpr ALuint kCDSoundNoSource = 0xFEEDFAC;       // no source free, or OpenAL refused to start

constexpr int kCDMaxSources = 32;
constexpr int kCDInitialBufferTotal = 64;
constexpr int kCDBufferGrowStep = 16;
// Sound ids from here on are refused instead of growing the table.
constexpr int kCDBufferIdLimit = 4096;

enum CDBufferState { CD_BS_EMPTY = 0, CD_BS_LOADED = 1, CD_BS_FAILED = 2 };

struct _bufferInfo {
    ALuint bufferId = 0;
    int bufferState = CD_BS_EMPTY;
    void* bufferData = nullptr;  // never used: OpenAL keeps its own copy
    ALenum format = 0;
    ALsizei sizeInBytes = 0;
    ALsizei frequencyInHertz = 0;
};

struct _sourceInfo {
    bool usable = false;
    ALuint sourceId = 0;
    ALuint attachedBufferId = 0;  // the buffer last attached, 0 once detached
};

struct _sourceGroup {
    int startIndex = 0;
    int currentIndex = 0;
    int totalSources = 0;
    bool enabled = false;  // true: silenced (play requests refused)
    bool nonInterruptible = false;
    // Source index << 1, with bit 0 set while a CDSoundSource holds the source.
    std::vector<int> sourceStatuses;
};

class CDSoundEngine : public CDAudioInterruptProtocol, public std::enable_shared_from_this<CDSoundEngine> {
public:
    // The mixer rate for engines created later (only used where OpenAL offers the mixer-rate
    // extension, which Linux does not).
    static void setMixerSampleRate(float sampleRate);

    // Opens the default device through `api` (AlcApi::current() when null).  Without a device
    // or a context the engine is not functioning: sound is silence, never a failure.
    static std::shared_ptr<CDSoundEngine> create(std::shared_ptr<AlcApi> api = nullptr);
    ~CDSoundEngine() override;
    CDSoundEngine(const CDSoundEngine&) = delete;
    CDSoundEngine& operator=(const CDSoundEngine&) = delete;

    ALuint playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
    std::shared_ptr<CDSoundSource> soundSourceForSound(int soundId, int sourceGroupId);
    void stopSound(ALuint sourceId);
    void pauseSound(ALuint sourceId);
    void resumeSound(ALuint sourceId);
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();

    void stopSourceGroup(int sourceGroupId);
    // true SILENCES the group (and stops it); false lets it play again.
    void setSourceGroupEnabled(int sourceGroupId, bool enabled);
    bool sourceGroupEnabled(int sourceGroupId) const;
    void setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible);
    // Replaces the groups; a negative size or a sum above sourceTotal() changes nothing and
    // answers false.
    bool defineSourceGroups(const int* sourceGroupDefinitions, int total);
    bool defineSourceGroups(const std::vector<int>& sourceGroupDefinitions);

    bool loadBuffer(int soundId, const std::string& filePath);
    bool loadBufferFromData(int soundId, const void* soundData, ALenum format, ALsizei size, ALsizei freq);
    bool unloadBuffer(int soundId);
    bool validateBufferId(int soundId);
    float bufferDurationInSeconds(int soundId);
    ALsizei bufferSizeInBytes(int soundId);
    ALsizei bufferFrequencyInHertz(int soundId);

    float masterGain() const;
    void setMasterGain(float newGainValue);
    bool mute() const override { return mute_; }
    void setMute(bool newMuteValue) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabledValue) override;

    // Loads the requests on a worker thread the engine keeps (joined by the destructor).
    void loadBuffersAsynchronously(const std::vector<CDBufferLoadRequest>& loadRequests);

    ALCcontext* openALContext() const { return context_; }
    ALenum lastErrorCode() const { return lastErrorCode_; }
    bool functioning() const { return functioning_; }
    float asynchLoadProgress() const { return asynchLoadProgress_.load(); }
    void setAsynchLoadProgress(float progress) { asynchLoadProgress_.store(progress); }
    bool getGainWorks() const { return getGainWorks_; }
    int sourceTotal() const { return sourceTotal_; }
    size_t sourceGroupTotal() const { return sourceGroups_.size(); }
    int bufferTotal();
    // The device, for the music players' own contexts; null when not functioning.
    std::shared_ptr<AlDevice> device() const { return device_; }
    AlcApi& alc() const { return *api_; }

    // Used by CDSoundSource.
    void _lockSource(int sourceIndex, bool lock);
    void _soundSourcePreRelease(CDSoundSource* soundSource);
    bool _soundSourceAttachToBuffer(CDSoundSource* soundSource, int soundId);

private:
    explicit CDSoundEngine(std::shared_ptr<AlcApi> api);
    bool initOpenAL();
    void generateBuffers(int startIndex, int endIndex);
    void generateSources();
    bool setUpSourceGroups(const int* definitions, int total);
    int sourceIndexForSourceGroup(int sourceGroupId);
    bool validateBufferIdLocked(int soundId) const;
    bool unloadBufferLocked(int soundId);
    void testGetGain();
    void joinLoaders();

    std::shared_ptr<AlcApi> api_;
    std::shared_ptr<AlDevice> device_;
    std::vector<_bufferInfo> buffers_;
    _sourceInfo sources_[kCDMaxSources];
    std::vector<_sourceGroup> sourceGroups_;
    ALCcontext* context_ = nullptr;
    float preMuteGain_ = 1.0f;
    // Serialises buffer loading (batch loads run on a worker) and guards the buffer table
    // and the sources' attached buffers.
    mutable std::mutex mutexBufferLoad_;
    bool mute_ = false;
    bool enabled_ = true;
    ALenum lastErrorCode_ = AL_NO_ERROR;
    bool functioning_ = false;
    std::atomic<float> asynchLoadProgress_{0.0f};
    bool getGainWorks_ = false;
    int sourceTotal_ = 0;

    std::mutex loaderMutex_;
    std::vector<std::thread> loaderThreads_;
    std::atomic<bool> cancelLoads_{false};
};

// A handle that keeps one source out of the play rotation until it is released.  It refers
// to its engine weakly: once the engine is gone every call answers false or 0.
class CDSoundSource : public CDAudioTransportProtocol, public CDAudioInterruptProtocol {
public:
    CDSoundSource(ALuint sourceId, int sourceIndex, std::weak_ptr<CDSoundEngine> engine);
    ~CDSoundSource() override;
    CDSoundSource(const CDSoundSource&) = delete;
    CDSoundSource& operator=(const CDSoundSource&) = delete;

    float pitch();
    void setPitch(float pitchValue);
    float gain();
    void setGain(float gainValue);
    float pan();
    void setPan(float panValue);
    bool looping();
    void setLooping(bool loopValue);
    bool isPlaying();

    bool play() override;
    bool pause() override;
    bool stop() override;
    bool rewind() override;

    bool setSoundId(int soundId);
    int soundId() const { return soundId_; }
    float durationInSeconds();

    bool mute() const override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabledValue) override;

    ALenum lastError() const { return lastError_; }
    ALuint sourceId() const { return sourceId_; }
    int sourceIndex() const { return sourceIndex_; }

private:
    friend class CDSoundEngine;
    std::shared_ptr<CDSoundEngine> liveEngine() const { return engine_.lock(); }
    void readError() { lastError_ = alGetError(); }

    ALenum lastError_ = AL_NO_ERROR;
    ALuint sourceId_;
    int sourceIndex_;
    std::weak_ptr<CDSoundEngine> engine_;
    int soundId_ = -1;
    float preMuteGain_ = 1.0f;
    bool enabled_ = true;
    bool mute_ = false;
};

class CDUtilities {
public:
    // A non-empty path starting with "/" is answered unchanged.  Otherwise the last component
    // is looked up in the bundle folder under the directory the other components name:
    // root/dir/name when that file exists, else the path as given.
    static std::string fullPathFromRelativePath(const std::string& relPath);
};

}  // namespace platform
}  // namespace audio
