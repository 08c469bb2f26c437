/*
 * Plays sound effects through OpenAL: the engine owns a context, a fixed pool of sources split
 * into groups, and a growing table of buffers indexed by sound id. A sound must be loaded into its
 * slot before playSound picks a source from a group, attaches the buffer and starts it. Callers
 * who want lasting control reserve a source as a CDSoundSource, which locks it out of that picking
 * until the object dies. The buffer table is shared with loader threads and guarded by
 * mutexBufferLoad_. OpenAL keeps an error until it is read, so many calls here read alGetError
 * just to clear it.
 */
#include "audio/CDSoundEngine.h"

#include <sys/stat.h>

#include <cmath>
#include <mutex>

#include "audio/AudioPaths.h"
#include "audio/CDAudioLoader.h"
#include "audio/NotificationHub.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"

namespace audio {
namespace platform {

namespace {

float g_mixerOutputRate = 44100.0f;
bool g_mixerRateIsSet = false;  // kept for parity: the rate only matters where the extension exists

using MixerOutputRateFn = ALvoid(AL_APIENTRY*)(const ALdouble value);

// "alcMacOSXMixerOutputRate" is looked up once; OpenAL Soft does not offer it.
MixerOutputRateFn mixerOutputRateFunction() {
    static MixerOutputRateFn fn = reinterpret_cast<MixerOutputRateFn>(
        alcGetProcAddress(nullptr, "alcMacOSXMixerOutputRate"));
    return fn;
}

// Turns bytes per hertz into seconds, as one over the bytes in a sample frame: 1 for mono 8-bit, 2
// for mono 16-bit or stereo 8-bit, 4 for stereo 16-bit. An unknown format gives 0 and so a
// duration of 0.
float formatFactor(ALenum format) {
    switch (format) {
        case AL_FORMAT_MONO8:
            return 1.0f;
        case AL_FORMAT_MONO16:
        case AL_FORMAT_STEREO8:
            return 0.5f;
        case AL_FORMAT_STEREO16:
            return 0.25f;
        default:
            return 0.0f;
    }
}

}  // namespace

void CDSoundEngine::setMixerSampleRate(float sampleRate) {
    g_mixerRateIsSet = true;
    // Read by initOpenAL, so the rate counts for engines created afterwards, not for one already
    // running.
    g_mixerOutputRate = sampleRate;
}

std::shared_ptr<CDSoundEngine> CDSoundEngine::create(std::shared_ptr<AlcApi> api) {
    // The engine has to live in a shared_ptr because soundSourceForSound hands out
    // weak_from_this(). A null api falls back to the current one.
    return std::shared_ptr<CDSoundEngine>(new CDSoundEngine(api ? std::move(api) : AlcApi::current()));
}

CDSoundEngine::CDSoundEngine(std::shared_ptr<AlcApi> api) : api_(std::move(api)) {
    // The table is sized first because initOpenAL generates one buffer name for each slot in it.
    buffers_.resize(kCDInitialBufferTotal);
    if (!initOpenAL()) {
        functioning_ = false;
        CCLog("audio: no sound device, sound is off");
        return;
    }
    // Until defineSourceGroups is called, group 0 holds all the sources.
    int all = sourceTotal_;
    setUpSourceGroups(&all, 1);
    // Set before masterGain(), which reads the listener only while the engine is functioning and
    // would otherwise answer 0.
    functioning_ = true;
    preMuteGain_ = masterGain();
    mute_ = false;
    enabled_ = true;
    testGetGain();
}

bool CDSoundEngine::initOpenAL() {
    context_ = nullptr;
    if (MixerOutputRateFn fn = mixerOutputRateFunction()) fn(g_mixerOutputRate);
    ALCdevice* device = api_->openDevice(nullptr);
    if (device == nullptr) return false;
    // From here the shared AlDevice owns the handle, so the failure path below only resets it.
    device_ = std::make_shared<AlDevice>(api_, device);
    context_ = api_->createContext(device, nullptr);
    if (context_ == nullptr || !api_->makeCurrent(context_)) {
        // Without a context nothing can play: creation has failed.
        if (context_ != nullptr) api_->destroyContext(context_);
        context_ = nullptr;
        device_.reset();
        return false;
    }
    // Buffers and sources belong to a context, so they can be generated only once it is current.
    generateBuffers(0, static_cast<int>(buffers_.size()) - 1);
    generateSources();
    alGetError();
    return true;
}

// Covers startIndex to endIndex inclusive. Each slot gets its own error check, so one failure
// marks only that slot, and a later load into it first tries to get a fresh buffer name.
void CDSoundEngine::generateBuffers(int startIndex, int endIndex) {
    for (int i = startIndex; i <= endIndex; ++i) {
        alGetError();
        alGenBuffers(1, &buffers_[i].bufferId);
        buffers_[i].bufferData = nullptr;
        buffers_[i].bufferState = alGetError() == AL_NO_ERROR ? CD_BS_EMPTY : CD_BS_FAILED;
    }
}

// Takes sources one at a time until OpenAL refuses or kCDMaxSources is reached, because the number
// a device grants is not known beforehand. sourceTotal_ then bounds every loop over sources_.
void CDSoundEngine::generateSources() {
    sourceTotal_ = 0;
    alGetError();
    while (sourceTotal_ < kCDMaxSources) {
        _sourceInfo& s = sources_[sourceTotal_];
        alGenSources(1, &s.sourceId);
        if (alGetError() != AL_NO_ERROR) {
            s.usable = false;
            break;
        }
        alSourcei(s.sourceId, AL_BUFFER, 0);
        if (alGetError() != AL_NO_ERROR) break;
        s.usable = true;
        s.attachedBufferId = 0;
        ++sourceTotal_;
    }
    for (int i = sourceTotal_; i < kCDMaxSources; ++i) sources_[i].usable = false;
}

// Finds out whether a source's gain can be read back: it writes 0, then 0.7, and compares what
// returns within a small tolerance. The first source keeps the 0.7, which does no harm because
// playSound and soundSourceForSound set the gain on each use.
void CDSoundEngine::testGetGain() {
    if (sourceTotal_ == 0) return;
    ALuint first = sources_[0].sourceId;
    alSourcef(first, AL_GAIN, 0.0f);
    alSourcef(first, AL_GAIN, 0.7f);
    float back = 0.0f;
    alGetSourcef(first, AL_GAIN, &back);
    getGainWorks_ = std::fabs(back - 0.7f) < 1e-6f;
    alGetError();
}

CDSoundEngine::~CDSoundEngine() {
    // No loader may touch the engine once it starts going away.
    joinLoaders();
    // When initialisation failed, initOpenAL has already given back the context and device.
    if (!functioning_) return;
    // Our own objects can only be deleted in our own context; whatever was current before
    // is put back afterwards (or nothing, when that was ours).
    ALCcontext* previous = api_->currentContext();
    api_->makeCurrent(context_);
    stopAllSounds();
    sourceGroups_.clear();
    for (int i = 0; i < sourceTotal_; ++i) {
        // The buffer is detached and the source deleted before the buffers go, since OpenAL
        // refuses to delete a buffer that a source still uses.
        alSourcei(sources_[i].sourceId, AL_BUFFER, 0);
        alDeleteSources(1, &sources_[i].sourceId);
        lastErrorCode_ = alGetError();
    }
    for (_bufferInfo& b : buffers_) alDeleteBuffers(1, &b.bufferId);
    alGetError();
    buffers_.clear();
    // Must come before destroyContext: a context should not be current while it is destroyed.
    api_->makeCurrent(previous == context_ ? nullptr : previous);
    api_->destroyContext(context_);
    context_ = nullptr;
    device_.reset();  // closes the device once the music contexts are gone too
}

// Raises the cancel flag and waits for every loader thread. A batch looks at the flag between
// loads, so the wait lasts at most for the load each thread is in.
void CDSoundEngine::joinLoaders() {
    cancelLoads_.store(true);
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(loaderMutex_);
        // The threads are moved out so that joining happens without holding loaderMutex_.
        threads.swap(loaderThreads_);
    }
    for (std::thread& t : threads) {
        if (t.joinable()) t.join();
    }
}

// ---- groups -------------------------------------------------------------------------------

bool CDSoundEngine::setUpSourceGroups(const int* definitions, int total) {
    std::vector<_sourceGroup> groups(static_cast<size_t>(total));
    int sum = 0;
    for (int i = 0; i < total; ++i) {
        _sourceGroup& g = groups[i];
        g.totalSources = definitions[i];
        g.sourceStatuses.resize(static_cast<size_t>(definitions[i]));
        // A status holds the source index shifted left by one, with bit 0 as the lock flag. For
        // sizes {2, 3} the second group gets 4, 6 and 8, meaning sources 2, 3 and 4, all unlocked.
        for (int j = 0; j < definitions[i]; ++j) g.sourceStatuses[j] = (sum + j) << 1;
        sum += definitions[i];
    }
    sourceGroups_ = std::move(groups);
    return true;
}

bool CDSoundEngine::defineSourceGroups(const int* sourceGroupDefinitions, int total) {
    CC_REFUSE_IF_RET(total < 0 || (total > 0 && sourceGroupDefinitions == nullptr), "bad source group list",
                     false);
    // The whole list is checked before anything changes, so a refused definition leaves the
    // present groups and their sounds alone. The sum may be below sourceTotal_; the sources left
    // over then belong to no group and are not picked.
    long sum = 0;
    for (int i = 0; i < total; ++i) {
        CC_REFUSE_IF_RET(sourceGroupDefinitions[i] < 0, "negative source group size", false);
        sum += sourceGroupDefinitions[i];
    }
    CC_REFUSE_IF_RET(sum > sourceTotal_, "source groups need more sources than exist", false);
    if (!sourceGroups_.empty()) {
        stopAllSounds();
        sourceGroups_.clear();
    }
    return setUpSourceGroups(sourceGroupDefinitions, total);
}

bool CDSoundEngine::defineSourceGroups(const std::vector<int>& sourceGroupDefinitions) {
    return defineSourceGroups(sourceGroupDefinitions.data(), static_cast<int>(sourceGroupDefinitions.size()));
}

// Picks the next unlocked source round robin and answers its index in sources_, or -1. In a group
// of 3 with startIndex 2, a free last entry is returned and startIndex becomes 3, which wraps to 0
// for the next call. The search gives up after one full turn.
int CDSoundEngine::sourceIndexForSourceGroup(int sourceGroupId) {
    if (sourceGroupId < 0 || sourceGroupId >= static_cast<int>(sourceGroups_.size())) return -1;
    _sourceGroup& g = sourceGroups_[sourceGroupId];
    // An empty group must leave here: it has no status to read, and the modulo below would divide
    // by zero.
    if (g.totalSources <= 0) return -1;
    int found = -1;
    g.currentIndex = g.startIndex;
    for (;;) {
        int status = g.sourceStatuses[g.currentIndex];
        if ((status & 1) == 0) {
            int index = status >> 1;
            // A non-interruptible group passes over playing sources and can come up empty. Other
            // groups may return a playing source, which the caller then stops.
            if (g.nonInterruptible) {
                ALint state = 0;
                alGetSourcei(sources_[index].sourceId, AL_SOURCE_STATE, &state);
                found = state == AL_PLAYING ? -1 : index;
            } else {
                found = index;
            }
            if (found != -1) {
                g.startIndex = g.currentIndex + 1;
                break;
            }
        }
        g.currentIndex = (g.currentIndex + 1) % g.totalSources;
        if (g.currentIndex == g.startIndex) break;
    }
    if (g.startIndex >= g.totalSources) g.startIndex = 0;
    return found;
}

void CDSoundEngine::stopSourceGroup(int sourceGroupId) {
    if (!functioning_ || sourceGroupId < 0 || sourceGroupId >= static_cast<int>(sourceGroups_.size())) return;
    // The shift drops the lock bit, so reserved sources of the group are stopped too.
    for (int status : sourceGroups_[sourceGroupId].sourceStatuses) alSourceStop(sources_[status >> 1].sourceId);
    alGetError();
}

void CDSoundEngine::setSourceGroupEnabled(int sourceGroupId, bool enabled) {
    if (sourceGroupId < 0 || sourceGroupId >= static_cast<int>(sourceGroups_.size())) return;
    sourceGroups_[sourceGroupId].enabled = enabled;
    if (enabled) stopSourceGroup(sourceGroupId);
}

bool CDSoundEngine::sourceGroupEnabled(int sourceGroupId) const {
    if (sourceGroupId < 0 || sourceGroupId >= static_cast<int>(sourceGroups_.size())) return false;
    return sourceGroups_[sourceGroupId].enabled;
}

void CDSoundEngine::setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible) {
    if (sourceGroupId < 0 || sourceGroupId >= static_cast<int>(sourceGroups_.size())) return;
    sourceGroups_[sourceGroupId].nonInterruptible = isNonInterruptible;
}

// ---- playing ------------------------------------------------------------------------------

ALuint CDSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop) {
    // Held to the end so that a loader thread cannot unload or replace the buffer between the
    // check and the start of play.
    std::lock_guard<std::mutex> lock(mutexBufferLoad_);
    if (!enabled_ || !functioning_ || !validateBufferIdLocked(soundId) || sourceGroupEnabled(sourceGroupId)) {
        return kCDSoundNothingPlayed;
    }
    int index = sourceIndexForSourceGroup(sourceGroupId);
    if (index < 0) return kCDSoundNoSource;
    _sourceInfo& source = sources_[index];
    alGetError();
    ALint state = 0;
    alGetSourcei(source.sourceId, AL_SOURCE_STATE, &state);
    // OpenAL does not let the buffer of a playing source be changed, so the old sound ends first.
    if (state == AL_PLAYING) alSourceStop(source.sourceId);
    alSourcei(source.sourceId, AL_BUFFER, static_cast<ALint>(buffers_[soundId].bufferId));
    alSourcef(source.sourceId, AL_PITCH, pitch);
    alSourcei(source.sourceId, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source.sourceId, AL_GAIN, gain);
    // Pan is the x position of the source. OpenAL positions only mono buffers, so stereo sounds do
    // not pan.
    alSource3f(source.sourceId, AL_POSITION, pan, 0.0f, 0.0f);
    // Drops errors from the settings above, so that lastErrorCode_ speaks only for the start of
    // play.
    alGetError();
    alSourcePlay(source.sourceId);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ == AL_NO_ERROR) {
        // Recorded so that unloadBufferLocked can find and stop the sources that use a buffer.
        source.attachedBufferId = buffers_[soundId].bufferId;
        return source.sourceId;
    }
    // Tells listeners when the failure comes with no current context, as opposed to one bad play.
    if (api_->currentContext() == nullptr) NotificationHub::shared().post(kCDN_BadAlContext);
    return kCDSoundNoSource;
}

void CDSoundEngine::stopSound(ALuint sourceId) {
    if (!functioning_) return;
    alSourceStop(sourceId);
    alGetError();
}

void CDSoundEngine::pauseSound(ALuint sourceId) {
    if (!functioning_) return;
    alSourcePause(sourceId);
    alGetError();
}

void CDSoundEngine::resumeSound(ALuint sourceId) {
    if (!functioning_) return;
    ALint state = 0;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    // Only a paused source is started: alSourcePlay would restart a playing one from the beginning
    // and set a stopped one going again.
    if (state == AL_PAUSED) alSourcePlay(sourceId);
    alGetError();
}

void CDSoundEngine::stopAllSounds() {
    for (int i = 0; i < sourceTotal_; ++i) alSourceStop(sources_[i].sourceId);
    alGetError();
}

void CDSoundEngine::pauseAllSounds() {
    for (int i = 0; i < sourceTotal_; ++i) pauseSound(sources_[i].sourceId);
}

void CDSoundEngine::resumeAllSounds() {
    // Resumes whatever is paused, including sources paused singly before pauseAllSounds.
    for (int i = 0; i < sourceTotal_; ++i) resumeSound(sources_[i].sourceId);
}

// ---- buffers ------------------------------------------------------------------------------

int CDSoundEngine::bufferTotal() {
    // Locked even for a size, because a load on another thread may be growing the table.
    std::lock_guard<std::mutex> lock(mutexBufferLoad_);
    return static_cast<int>(buffers_.size());
}

// The caller must hold mutexBufferLoad_. Methods that already hold it use this form, since
// validateBufferId would lock the same std::mutex a second time.
bool CDSoundEngine::validateBufferIdLocked(int soundId) const {
    return soundId >= 0 && soundId < static_cast<int>(buffers_.size()) &&
           buffers_[soundId].bufferState == CD_BS_LOADED;
}

bool CDSoundEngine::validateBufferId(int soundId) {
    std::lock_guard<std::mutex> lock(mutexBufferLoad_);
    return validateBufferIdLocked(soundId);
}

// Answers -1 for a sound that is not loaded and 0 when the rate or format gives no length. For
// example, 176400 bytes of stereo 16-bit at 44100 Hz make 4 * 0.25 = 1 second.
float CDSoundEngine::bufferDurationInSeconds(int soundId) {
    std::lock_guard<std::mutex> lock(mutexBufferLoad_);
    if (!validateBufferIdLocked(soundId)) return -1.0f;
    const _bufferInfo& b = buffers_[soundId];
    if (b.frequencyInHertz <= 0) return 0.0f;
    return static_cast<float>(b.sizeInBytes) / static_cast<float>(b.frequencyInHertz) * formatFactor(b.format);
}

ALsizei CDSoundEngine::bufferSizeInBytes(int soundId) {
    std::lock_guard<std::mutex> lock(mutexBufferLoad_);
    return validateBufferIdLocked(soundId) ? buffers_[soundId].sizeInBytes : -1;
}

ALsizei CDSoundEngine::bufferFrequencyInHertz(int soundId) {
    std::lock_guard<std::mutex> lock(mutexBufferLoad_);
    return validateBufferIdLocked(soundId) ? buffers_[soundId].frequencyInHertz : -1;
}

bool CDSoundEngine::loadBufferFromData(int soundId, const void* soundData, ALenum format, ALsizei size,
                                       ALsizei freq) {
    std::lock_guard<std::mutex> lock(mutexBufferLoad_);
    if (!functioning_ || soundId < 0) return false;
    if (soundId >= static_cast<int>(buffers_.size())) {
        CC_REFUSE_IF_RET(soundId >= kCDBufferIdLimit, "sound id too large for the buffer table", false);
        int oldTotal = static_cast<int>(buffers_.size());
        int missing = soundId - oldTotal + 1;
        // The missing slots are rounded up to whole grow steps. If the step were 10 and the table
        // had 100 slots, id 112 would miss 13, add 20 and give 120.
        int newTotal = oldTotal + (missing + kCDBufferGrowStep - 1) / kCDBufferGrowStep * kCDBufferGrowStep;
        buffers_.resize(static_cast<size_t>(newTotal));
        generateBuffers(oldTotal, newTotal - 1);
    }
    // Taken only after the growth, because resizing may move the table and leave an earlier
    // reference dangling.
    _bufferInfo& b = buffers_[soundId];
    // loadBuffer passes null when decoding failed, which marks the slot so that the sound does not
    // validate.
    if (soundData == nullptr) {
        b.bufferState = CD_BS_FAILED;
        return false;
    }
    // A slot that was loaded or has failed gets a fresh buffer first; this also frees sources
    // still holding the old one, as OpenAL will not refill a buffer in use.
    if (b.bufferState != CD_BS_EMPTY && !unloadBufferLocked(soundId)) return false;
    alGetError();
    alBufferData(b.bufferId, format, soundData, size, freq);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR) {
        b.bufferState = CD_BS_FAILED;
        return false;
    }
    b.format = format;
    b.sizeInBytes = size;
    b.frequencyInHertz = freq;
    b.bufferState = CD_BS_LOADED;
    return true;
}

bool CDSoundEngine::loadBuffer(int soundId, const std::string& filePath) {
    std::string path = CDUtilities::fullPathFromRelativePath(filePath);
    if (path.empty()) return false;
    // Decoding runs outside the load lock; only the upload takes it.
    PcmData pcm;
    if (!CDLoadAudioFileForOpenAL(path, &pcm)) return loadBufferFromData(soundId, nullptr, 0, 0, 0);
    return loadBufferFromData(soundId, pcm.bytes.data(), pcm.format, pcm.size, pcm.frequency);
}

bool CDSoundEngine::unloadBuffer(int soundId) {
    std::lock_guard<std::mutex> lock(mutexBufferLoad_);
    return unloadBufferLocked(soundId);
}

// Empties a slot by deleting its buffer and generating a new one, so the sound id stays usable.
// The caller must hold mutexBufferLoad_.
bool CDSoundEngine::unloadBufferLocked(int soundId) {
    if (soundId < 0 || soundId >= static_cast<int>(buffers_.size())) return false;
    _bufferInfo& b = buffers_[soundId];
    for (int i = 0; i < sourceTotal_; ++i) {
        _sourceInfo& s = sources_[i];
        if (s.attachedBufferId != b.bufferId) continue;
        // Stop and detach come first, since the delete below fails while any source holds the
        // buffer.
        alSourceStop(s.sourceId);
        alGetError();
        alSourcei(s.sourceId, AL_BUFFER, 0);
        if (alGetError() == AL_NO_ERROR) s.attachedBufferId = 0;
    }
    alDeleteBuffers(1, &b.bufferId);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR) {
        b.bufferState = CD_BS_FAILED;
        return false;
    }
    alGenBuffers(1, &b.bufferId);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR) {
        // The slot has no valid buffer now; CD_BS_FAILED keeps it from being played, and the next
        // load tries again.
        b.bufferState = CD_BS_FAILED;
        return false;
    }
    b.bufferState = CD_BS_EMPTY;
    return true;
}

// ---- gain, mute, enable -------------------------------------------------------------------

float CDSoundEngine::masterGain() const {
    // While muted the listener's gain is 0, so the answer is the gain that unmuting will restore.
    if (mute_) return preMuteGain_;
    float gain = 0.0f;
    if (functioning_) alGetListenerf(AL_GAIN, &gain);
    return gain;
}

void CDSoundEngine::setMasterGain(float newGainValue) {
    if (mute_) {
        // A change made while muted stays silent and takes effect at the unmute.
        preMuteGain_ = newGainValue;
    } else if (functioning_) {
        alListenerf(AL_GAIN, newGainValue);
        alGetError();
    }
}

void CDSoundEngine::setMute(bool newMuteValue) {
    if (newMuteValue == mute_) return;
    if (newMuteValue) {
        // Read before mute_ is set, because afterwards masterGain() would only return the old
        // preMuteGain_.
        preMuteGain_ = masterGain();
        mute_ = true;
        if (functioning_) alListenerf(AL_GAIN, 0.0f);
    } else {
        // Cleared first, otherwise setMasterGain would just store the value and leave the listener
        // at 0.
        mute_ = false;
        setMasterGain(preMuteGain_);
    }
}

void CDSoundEngine::setEnabled(bool enabledValue) {
    if (enabledValue == enabled_) return;
    enabled_ = enabledValue;
    // Enabling again restarts nothing; it only lets playSound work.
    if (!enabled_) stopAllSounds();
}

// ---- reserved sources -------------------------------------------------------------------

void CDSoundEngine::_lockSource(int sourceIndex, bool lock) {
    for (_sourceGroup& g : sourceGroups_) {
        for (int& status : g.sourceStatuses) {
            if ((status >> 1) == sourceIndex) {
                status = lock ? (status | 1) : (status & ~1);
                return;
            }
        }
    }
}

// Called by the destructor of CDSoundSource to return the source to its group. It does not stop a
// sound still playing.
void CDSoundEngine::_soundSourcePreRelease(CDSoundSource* soundSource) {
    _lockSource(soundSource->sourceIndex(), false);
}

// Points a reserved source at another loaded sound, stopping it first if it plays. On failure
// soundId_ keeps its old value.
bool CDSoundEngine::_soundSourceAttachToBuffer(CDSoundSource* soundSource, int soundId) {
    std::lock_guard<std::mutex> lock(mutexBufferLoad_);
    if (!validateBufferIdLocked(soundId)) return false;
    _sourceInfo& s = sources_[soundSource->sourceIndex()];
    ALint state = 0;
    alGetSourcei(s.sourceId, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) alSourceStop(s.sourceId);
    alGetError();
    alSourcei(s.sourceId, AL_BUFFER, static_cast<ALint>(buffers_[soundId].bufferId));
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR) return false;
    s.attachedBufferId = buffers_[soundId].bufferId;
    soundSource->soundId_ = soundId;
    return true;
}

std::shared_ptr<CDSoundSource> CDSoundEngine::soundSourceForSound(int soundId, int sourceGroupId) {
    if (!functioning_) return nullptr;
    int index = sourceIndexForSourceGroup(sourceGroupId);
    if (index < 0) return nullptr;
    auto source = std::make_shared<CDSoundSource>(sources_[index].sourceId, index, weak_from_this());
    // Locked before the attach, so both outcomes meet the same unlock in the CDSoundSource
    // destructor.
    _lockSource(index, true);
    if (!_soundSourceAttachToBuffer(source.get(), soundId)) return nullptr;  // the release unlocks it
    // The source may have been used by playSound before and still carry its settings, so all four
    // are set to defaults.
    source->setPitch(1.0f);
    source->setPan(0.0f);
    source->setGain(1.0f);
    source->setLooping(false);
    return source;
}

// ---- CDSoundSource --------------------------------------------------------------------------

CDSoundSource::CDSoundSource(ALuint sourceId, int sourceIndex, std::weak_ptr<CDSoundEngine> engine)
    : sourceId_(sourceId), sourceIndex_(sourceIndex), engine_(std::move(engine)) {
    preMuteGain_ = gain();
}

CDSoundSource::~CDSoundSource() {
    if (auto engine = liveEngine()) engine->_soundSourcePreRelease(this);
}

float CDSoundSource::pitch() {
    if (!liveEngine()) return 0.0f;
    float value = 0.0f;
    alGetSourcef(sourceId_, AL_PITCH, &value);
    readError();
    return value;
}

void CDSoundSource::setPitch(float pitchValue) {
    if (!liveEngine()) return;
    alSourcef(sourceId_, AL_PITCH, pitchValue);
    readError();
}

float CDSoundSource::gain() {
    if (!liveEngine()) return 0.0f;
    if (mute_) return preMuteGain_;
    float value = 0.0f;
    alGetSourcef(sourceId_, AL_GAIN, &value);
    readError();
    return value;
}

void CDSoundSource::setGain(float gainValue) {
    if (!liveEngine()) return;
    // While muted the new gain is only stored, and setMute(false) applies it.
    if (mute_) {
        preMuteGain_ = gainValue;
        return;
    }
    alSourcef(sourceId_, AL_GAIN, gainValue);
    readError();
}

float CDSoundSource::pan() {
    if (!liveEngine()) return 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    alGetSource3f(sourceId_, AL_POSITION, &x, &y, &z);
    readError();
    return x;
}

void CDSoundSource::setPan(float panValue) {
    if (!liveEngine()) return;
    alSource3f(sourceId_, AL_POSITION, panValue, 0.0f, 0.0f);
    readError();
}

bool CDSoundSource::looping() {
    if (!liveEngine()) return false;
    ALint value = 0;
    alGetSourcei(sourceId_, AL_LOOPING, &value);
    readError();
    return value != 0;
}

void CDSoundSource::setLooping(bool loopValue) {
    if (!liveEngine()) return;
    alSourcei(sourceId_, AL_LOOPING, loopValue ? AL_TRUE : AL_FALSE);
    readError();
}

bool CDSoundSource::isPlaying() {
    if (!liveEngine()) return false;
    ALint state = 0;
    alGetSourcei(sourceId_, AL_SOURCE_STATE, &state);
    readError();
    return state == AL_PLAYING;
}

// Starts the source, or continues it when paused; a source already playing begins again. Refused
// while this object is disabled.
bool CDSoundSource::play() {
    auto engine = liveEngine();
    if (!engine || !enabled_) return false;
    alSourcePlay(sourceId_);
    readError();
    if (lastError_ != AL_NO_ERROR) {
        if (engine->alc().currentContext() == nullptr) NotificationHub::shared().post(kCDN_BadAlContext);
        return false;
    }
    return true;
}

bool CDSoundSource::pause() {
    if (!liveEngine()) return false;
    alSourcePause(sourceId_);
    readError();
    return lastError_ == AL_NO_ERROR;
}

bool CDSoundSource::stop() {
    if (!liveEngine()) return false;
    alSourceStop(sourceId_);
    readError();
    return lastError_ == AL_NO_ERROR;
}

// Puts the source back to its beginning and ends playback, so play() is needed to hear it again.
bool CDSoundSource::rewind() {
    if (!liveEngine()) return false;
    alSourceRewind(sourceId_);
    readError();
    return lastError_ == AL_NO_ERROR;
}

bool CDSoundSource::setSoundId(int soundId) {
    auto engine = liveEngine();
    if (!engine) return false;
    return engine->_soundSourceAttachToBuffer(this, soundId);
}

float CDSoundSource::durationInSeconds() {
    auto engine = liveEngine();
    if (!engine) return 0.0f;
    // Answers -1 when the sound is no longer loaded.
    return engine->bufferDurationInSeconds(soundId_);
}

// Order matters around mute_, as setGain only stores while it is true. Muting at gain 0.8 saves
// 0.8, sends 0 and then sets the flag; setGain(0.5) meanwhile replaces the saved value, and
// unmuting clears the flag and sends 0.5.
void CDSoundSource::setMute(bool muteValue) {
    if (!liveEngine()) return;
    if (muteValue == mute_) return;
    if (!muteValue) {
        mute_ = false;
        setGain(preMuteGain_);
    } else {
        preMuteGain_ = gain();
        setGain(0.0f);
        mute_ = true;
    }
}

void CDSoundSource::setEnabled(bool enabledValue) {
    if (!liveEngine()) return;
    if (enabledValue == enabled_) return;
    enabled_ = enabledValue;
    // Playback ends here, and enabling again does not resume it.
    if (!enabled_) stop();
}

// ---- CDUtilities ----------------------------------------------------------------------------

std::string CDUtilities::fullPathFromRelativePath(const std::string& relPath) {
    if (!relPath.empty() && relPath[0] == '/') return relPath;
    std::string root = bundleRoot();
    if (root.empty()) return relPath;
    size_t slash = relPath.rfind('/');
    std::string name = slash == std::string::npos ? relPath : relPath.substr(slash + 1);
    std::string dir = slash == std::string::npos ? std::string() : relPath.substr(0, slash);
    if (name.empty()) return relPath;
    std::string candidate = root + "/" + (dir.empty() ? std::string() : dir + "/") + name;
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return candidate;
    return relPath;
}

}  // namespace platform
}  // namespace audio
