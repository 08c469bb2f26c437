/*
 * Runs music playback and its policy on top of the effects engine. A path given to the manager
 * goes to one of two sources, whose factory opens a player; finished events come back when poll()
 * is called, through the source to the manager's completion listener. The session category and the
 * permission to play music are worked out together in setMode and worked out again when the
 * application returns to the foreground. Pausing for the user and stopping for the system are
 * recorded in separate flags, so each is undone by its own path. Creation, configuration and
 * release of the shared instance go through one mutex.
 */
#include "audio/CDAudioManager.h"

#include <chrono>

#include "audio/AlcApi.h"
#include "audio/CDSoundEngine.h"
#include "audio/NotificationHub.h"
#include "audio/StreamingPlayer.h"

namespace audio {
namespace platform {

const char* const AVAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
const char* const AVAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
const char* const AVAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
const char* const AVAudioSessionCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";

// Observers are registered under these strings, so whoever posts to the hub has to use the same
// text.
const char* const CDAudioManager::kWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
const char* const CDAudioManager::kDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
const char* const CDAudioManager::kWillTerminateNotification = "UIApplicationWillTerminateNotification";

// ---- CDLongAudioSource ----------------------------------------------------------------------

CDLongAudioSource::CDLongAudioSource() = default;

CDLongAudioSource::~CDLongAudioSource() = default;

void CDLongAudioSource::load(const std::string& filePath) {
    // The same file is only restarted when it is open; a file that failed to open is tried
    // again under its name.
    if (state_ == kLAS_Loaded && player_ && filePath == audioSourceFilePath_) {
        // Pausing sets paused_ and rewinding clears it again, so a reloaded source counts as not
        // paused and resumeBackgroundMusic() will not start it; play() is needed.
        pause();
        rewind();
    } else {
        if (state_ == kLAS_Loaded) {
            audioSourceFilePath_.clear();
            // A finished listener may load another file while the old player delivers.
            if (polling_) {
                // The call may come from inside player_->poll(), where destroying the player would
                // pull the object out from under its own running method. It is parked here and
                // poll() frees it once that call has returned.
                retired_ = std::move(player_);
            } else {
                player_.reset();
            }
        }
        audioSourceFilePath_ = filePath;
        std::string fullPath = CDUtilities::fullPathFromRelativePath(filePath);
        player_ = playerFactory_ ? playerFactory_(fullPath) : nullptr;
        if (player_) {
            // The callback holds a raw pointer to this source, which owns the player that stores
            // it.
            player_->setFinishedCallback([this] { audioPlayerDidFinishPlaying(); });
            if (delegate_ != nullptr) delegate_->cdAudioSourceFileDidChange(this);
        }
    }
    if (player_) {
        // A reload while muted stays silent.
        player_->setVolume(mute_ ? 0.0f : volume_);
        // Volume and loop count belong to the source and are handed to each new player, so they
        // can be set before a file is loaded.
        player_->setNumberOfLoops(numberOfLoops_);
    }
    // Set even when no player could be opened, so this state does not prove that there is
    // something to play; the transport methods test player_ for that.
    state_ = kLAS_Loaded;
}

// Clears systemPaused_ as well, so a source started by hand is not started a second time when the
// application becomes active.
void CDLongAudioSource::play() {
    if (!enabled_) return;
    systemPaused_ = false;
    paused_ = false;
    if (player_) player_->play();
}

// Leaves systemPaused_ alone, because applicationWillResignActive() sets that flag just before it
// calls this.
void CDLongAudioSource::stop() {
    paused_ = false;
    if (player_) player_->stop();
}

void CDLongAudioSource::pause() {
    paused_ = true;
    if (player_) player_->pause();
}

void CDLongAudioSource::rewind() {
    paused_ = false;
    if (player_) player_->setCurrentTimeZero();
}

void CDLongAudioSource::resume() {
    paused_ = false;
    if (player_) player_->play();
}

bool CDLongAudioSource::isPlaying() const {
    if (state_ == kLAS_Init) return false;
    return player_ && player_->isPlaying();
}

// While muted the value is just stored: mute, setVolume(0.3), unmute gives the player 0.0 and then
// 0.3.
void CDLongAudioSource::setVolume(float newVolume) {
    volume_ = newVolume;
    if (state_ == kLAS_Loaded && !mute_ && player_) player_->setVolume(newVolume);
}

void CDLongAudioSource::setMute(bool muteValue) {
    if (muteValue == mute_) return;
    if (player_) player_->setVolume(muteValue ? 0.0f : volume_);
    mute_ = muteValue;
}

// Disabling halts the player and returns it to the start. Enabling again does not start it; that
// takes a new play().
void CDLongAudioSource::setEnabled(bool enabledValue) {
    if (enabledValue == enabled_) return;
    enabled_ = enabledValue;
    if (!enabled_) {
        pause();
        rewind();
    }
}

void CDLongAudioSource::setNumberOfLoops(long long loops) {
    if (player_) player_->setNumberOfLoops(loops);
    numberOfLoops_ = loops;
}

// polling_ marks the time in which the player may call back into load(). The retired player is
// released after the flag is cleared, when no method of it is running here any more.
void CDLongAudioSource::poll() {
    if (!player_) return;
    polling_ = true;
    player_->poll();
    polling_ = false;
    retired_.reset();
}

void CDLongAudioSource::audioPlayerDidFinishPlaying() {
    if (delegate_ != nullptr) delegate_->cdAudioSourceDidFinishPlaying(this);
}

// Only a background music source asks for permission; a source without a query, or with another
// role, goes straight back to playing.
void CDLongAudioSource::audioPlayerEndInterruption() {
    if (backgroundMusic_ && musicAllowed_ && !musicAllowed_()) return;
    if (player_) player_->play();
}

// ---- CDAudioManager: the class ------------------------------------------------------------

namespace {

// Guards all the variables below it. It is not recursive, so nothing that calls sharedManager()
// may run while it is held.
std::mutex g_managerMutex;
std::shared_ptr<CDAudioManager> g_sharedManager;
int g_configuredMode = AudioModeYieldToOtherAudio;
bool g_modeConfigured = false;
int g_managerState = kAMStateUninitialised;
CDAudioManagerServices g_services;
std::thread g_asynchInitialiser;

}  // namespace

// The manager is built under the lock, so threads arriving together wait and get the same
// instance. After end() the next call builds a new one from the current mode and services.
std::shared_ptr<CDAudioManager> CDAudioManager::sharedManager() {
    std::shared_ptr<CDAudioManager> created;
    {
        std::lock_guard<std::mutex> lock(g_managerMutex);
        if (g_sharedManager) return g_sharedManager;
        int mode = g_modeConfigured ? g_configuredMode : AudioModeYieldToOtherAudio;
        g_sharedManager = std::make_shared<CDAudioManager>(mode, g_services);
        g_managerState = kAMStateInitialised;
        created = g_sharedManager;
    }
    // Posted after the lock is released, so an observer can call sharedManager() without deadlock.
    // The local pointer keeps the manager alive even if end() runs meanwhile.
    NotificationHub::shared().post(kCDN_AudioManagerInitialised);
    return created;
}

int CDAudioManager::sharedManagerState() {
    std::lock_guard<std::mutex> lock(g_managerMutex);
    return g_managerState;
}

void CDAudioManager::configure(int mode) {
    std::lock_guard<std::mutex> lock(g_managerMutex);
    g_configuredMode = mode;
    g_modeConfigured = true;
}

// Does nothing once creation has begun or finished. No code sets the state back to uninitialised,
// so the thread is assigned at most once; assigning over a joinable std::thread would terminate
// the process.
void CDAudioManager::initAsynchronously(int mode) {
    std::lock_guard<std::mutex> lock(g_managerMutex);
    if (g_managerState != kAMStateUninitialised) return;
    g_managerState = kAMStateInitialising;
    g_configuredMode = mode;
    g_modeConfigured = true;
    g_asynchInitialiser = std::thread([] { sharedManager(); });
}

void CDAudioManager::end() {
    std::thread initialiser;
    std::shared_ptr<CDAudioManager> dying;
    {
        std::lock_guard<std::mutex> lock(g_managerMutex);
        initialiser.swap(g_asynchInitialiser);
    }
    // Joined without the lock, because the initialiser needs it inside sharedManager(). Joining
    // before the instance is taken ensures that a manager still being created is released too.
    if (initialiser.joinable()) initialiser.join();
    {
        std::lock_guard<std::mutex> lock(g_managerMutex);
        // This drops the class's own reference; the manager is destroyed when the last caller
        // holding one lets go.
        dying.swap(g_sharedManager);
    }
    dying.reset();  // outside the class lock: the manager's teardown joins its players
}

void CDAudioManager::setServices(CDAudioManagerServices services) {
    std::lock_guard<std::mutex> lock(g_managerMutex);
    g_services = std::move(services);
}

// ---- CDAudioManager: an instance ----------------------------------------------------------

CDAudioManager::CDAudioManager(int mode, CDAudioManagerServices services) : services_(std::move(services)) {
    // The session and the sleeper are later called without a null check, so both are filled in
    // here, before setMode() first asks the session about other audio.
    if (!services_.session) services_.session = std::make_shared<LinuxAudioSession>();
    if (!services_.sleeper) {
        services_.sleeper = [](double seconds) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        };
    }
    // Without a factory of the caller's, each source streams through a music channel of its
    // own: one context and one worker, made at the first open and kept until the manager ends.
    const bool ownChannels = !services_.musicPlayerFactory;
    services_.session->setInterruptionListener(this);
    mode_ = mode;
    setMode(mode);
    soundEngine_ = CDSoundEngine::create(services_.alc);

    // A weak reference keeps the players' factory from prolonging the engine's life; once the
    // engine is gone, lock() hands the factory a null pointer.
    std::weak_ptr<CDSoundEngine> weakEngine = soundEngine_;
    MusicPlayerFactory factory = services_.musicPlayerFactory;
    for (int channel = 0; channel < 2; ++channel) {
        auto source = std::make_unique<CDLongAudioSource>();
        source->setBackgroundMusic(channel == kASC_Left);
        if (ownChannels) {
            source->setPlayerFactory([this, channel](const std::string& fullPath) -> std::unique_ptr<ILongAudioPlayer> {
                // Without a working sound engine the music is silently not loaded.
                if (!soundEngine_ || !soundEngine_->functioning()) return nullptr;
                // A reference to the member, so the channel made here is found again at the next
                // open. If creation fails the slot stays empty and the next load tries again.
                std::shared_ptr<MusicChannel>& slot = musicChannels_[channel];
                if (!slot) slot = MusicChannel::create(soundEngine_->device());
                if (!slot) return nullptr;
                return StreamingPlayer::openOnChannel(slot, fullPath);
            });
        } else {
            source->setPlayerFactory([weakEngine, factory](const std::string& fullPath) {
                return factory(weakEngine.lock(), fullPath);
            });
        }
        source->setMusicAllowedQuery([this] { return willPlayBackgroundMusic_; });
        audioSourceChannels_.push_back(std::move(source));
    }
    // A plain pointer into the vector's first source. The source lives on the heap, so it stays
    // put when the vector grows for the second one.
    backgroundMusic_ = audioSourceChannels_[kASC_Left].get();
    // The second source gets no delegate, so its finished events do not reach the completion
    // listener.
    backgroundMusic_->setDelegate(this);
    NotificationHub::shared().addObserver(this, kCDN_BadAlContext, [this] { badAlContextHandler(); });
}

// Observers and the session listener are detached before anything is torn down, so that neither
// can call into a manager whose sources or engine are gone.
CDAudioManager::~CDAudioManager() {
    stopBackgroundMusic();
    NotificationHub::shared().removeObserver(this);
    services_.session->setInterruptionListener(nullptr);
    audioSessionSetActive(false);
    // The music contexts go before the effects context; the device closes after both.
    backgroundMusic_ = nullptr;
    audioSourceChannels_.clear();
    for (auto& channel : musicChannels_) channel.reset();
    soundEngine_.reset();
}

// Category and music permission change together. The yielding mode, and an unknown value such as
// 7, depends on whether other audio plays at the moment of the call; the answer is kept until
// setMode() runs again. Music already playing is not stopped here.
void CDAudioManager::setMode(int mode) {
    mode_ = mode;
    const char* category;
    switch (mode) {
        case AudioModeAmbientEffects:
            category = AVAudioSessionCategoryAmbient;
            willPlayBackgroundMusic_ = false;
            break;
        case AudioModeSoloWithMusic:
            category = AVAudioSessionCategorySoloAmbient;
            willPlayBackgroundMusic_ = true;
            break;
        case AudioModePlayback:
            category = AVAudioSessionCategoryPlayback;
            willPlayBackgroundMusic_ = true;
            break;
        case AudioModePlayAndRecord:
            category = AVAudioSessionCategoryPlayAndRecord;
            willPlayBackgroundMusic_ = true;
            break;
        default:  // AudioModeYieldToOtherAudio and any unknown value
            if (isOtherAudioPlaying()) {
                category = AVAudioSessionCategoryAmbient;
                willPlayBackgroundMusic_ = false;
            } else {
                category = AVAudioSessionCategorySoloAmbient;
                willPlayBackgroundMusic_ = true;
            }
            break;
    }
    audioSessionCategory_ = category;
    audioSessionSetCategory(category);
}

bool CDAudioManager::audioSessionSetCategory(const std::string& category) {
    return services_.session->setCategory(category);
}

// The recorded flag follows the session only on success; after a refusal it keeps its former
// value.
bool CDAudioManager::audioSessionSetActive(bool active) {
    if (!services_.session->setActive(active)) return false;
    audioSessionActive_ = active;
    return true;
}

bool CDAudioManager::isOtherAudioPlaying() {
    return services_.session->isOtherAudioPlaying();
}

// An empty route name is taken to mean that the device is muted.
bool CDAudioManager::isDeviceMuted() {
    return services_.session->routeName().empty();
}

void CDAudioManager::preloadBackgroundMusic(const std::string& filePath) {
    backgroundMusic_->load(filePath);
}

// The file is loaded even when music is not allowed or is muted, so it is ready but does not
// start. Unmuting later restores the volume without starting it. The loop count is set after the
// load, replacing the one the load applied: -1 for looping, 0 for a single pass.
void CDAudioManager::playBackgroundMusic(const std::string& filePath, bool loop) {
    backgroundMusic_->load(filePath);
    backgroundMusic_->setNumberOfLoops(loop ? -1 : 0);
    if (willPlayBackgroundMusic_ && !mute_) backgroundMusic_->play();
}

void CDAudioManager::stopBackgroundMusic() {
    if (backgroundMusic_ != nullptr) backgroundMusic_->stop();
}

void CDAudioManager::pauseBackgroundMusic() {
    backgroundMusic_->pause();
}

void CDAudioManager::rewindBackgroundMusic() {
    backgroundMusic_->rewind();
}

// Works only after a pause, since stop and rewind both clear the paused flag.
void CDAudioManager::resumeBackgroundMusic() {
    if (!willPlayBackgroundMusic_ || mute_) return;
    if (backgroundMusic_->paused()) backgroundMusic_->resume();
}

bool CDAudioManager::isBackgroundMusicPlaying() const {
    return backgroundMusic_->isPlaying();
}

CDLongAudioSource* CDAudioManager::audioSourceForChannel(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(audioSourceChannels_.size())) return nullptr;
    return audioSourceChannels_[channel].get();
}

// Returns the source whenever the channel exists, even if the file did not open; null means a
// channel outside 0 and 1.
CDLongAudioSource* CDAudioManager::audioSourceLoad(const std::string& filePath, int channel) {
    CDLongAudioSource* source = audioSourceForChannel(channel);
    if (source != nullptr) source->load(filePath);
    return source;
}

// Muted sources keep running at volume zero, so playback has moved on by the time they are
// unmuted.
void CDAudioManager::setMute(bool muteValue) {
    if (muteValue == mute_) return;
    mute_ = muteValue;
    soundEngine_->setMute(muteValue);
    for (auto& channel : audioSourceChannels_) channel->setMute(muteValue);
}

void CDAudioManager::setEnabled(bool enabledValue) {
    if (enabledValue == enabled_) return;
    enabled_ = enabledValue;
    soundEngine_->setEnabled(enabledValue);
    for (auto& channel : audioSourceChannels_) channel->setEnabled(enabledValue);
}

void CDAudioManager::setBackgroundMusicCompletionListener(std::function<void()> listener) {
    backgroundMusicCompletionListener_ = std::move(listener);
}

void CDAudioManager::cdAudioSourceDidFinishPlaying(CDLongAudioSource*) {
    if (backgroundMusicCompletionListener_) backgroundMusicCompletionListener_();
}

// The observers are added once, however often this is called. A later call with autoHandle false
// changes the behavior but leaves them registered; the destructor removes them.
void CDAudioManager::setResignBehavior(int behavior, bool autoHandle) {
    if (autoHandle && !isObservingAppEvents_) {
        NotificationHub& hub = NotificationHub::shared();
        hub.addObserver(this, kWillResignActiveNotification, [this] { applicationWillResignActive(); });
        hub.addObserver(this, kDidBecomeActiveNotification, [this] { applicationDidBecomeActive(); });
        hub.addObserver(this, kWillTerminateNotification, [this] { applicationWillTerminate(); });
        isObservingAppEvents_ = true;
    }
    resignBehavior_ = behavior;
}

void CDAudioManager::applicationWillResignActive() {
    resigned_ = true;
    // mode_ is left as it was, so the return to the foreground can derive the proper category from
    // it.
    audioSessionSetCategory(AVAudioSessionCategoryAmbient);
    audioSessionCategory_ = AVAudioSessionCategoryAmbient;
    if (resignBehavior_ == ResignStopAll) {
        for (auto& channel : audioSourceChannels_) channel->stop();
    } else if (resignBehavior_ == ResignStopAndResume) {
        for (auto& channel : audioSourceChannels_) {
            // Has to be recorded before the stop, which would otherwise make the source look idle
            // and keep it from being resumed.
            channel->setSystemPaused(channel->isPlaying());
            channel->stop();
        }
    }
}

void CDAudioManager::applicationDidBecomeActive() {
    if (!resigned_) return;
    resigned_ = false;
    // Comes before the permission test below because it may change the answer: in the yielding
    // mode, audio started by another application meanwhile keeps the music stopped.
    setMode(mode_);
    if (resignBehavior_ == ResignStopAndResume && willPlayBackgroundMusic_) {
        for (auto& channel : audioSourceChannels_) {
            if (channel->systemPaused()) {
                channel->resume();
                channel->setSystemPaused(false);
            }
        }
    }
}

void CDAudioManager::applicationWillTerminate() {
    stopBackgroundMusic();
}

void CDAudioManager::audioSessionInterrupted() {
    // A repeated interruption is ignored, so session and context are given up once for each
    // resumption.
    if (interrupted_) return;
    interrupted_ = true;
    audioSessionSetActive(false);
    AlcApi& alc = soundEngine_->alc();
    if (alc.currentContext() != nullptr) {
        alc.makeCurrent(nullptr);
        alGetError();
    }
}

// Activation is tried once and then up to 10 more times, 0.5 seconds apart, so with the default
// sleeper the caller can be blocked for about 5 seconds. The context is restored even if every
// attempt is refused.
void CDAudioManager::audioSessionResumed() {
    if (!interrupted_) return;
    interrupted_ = false;
    bool active = audioSessionSetActive(true);
    for (int retries = 0; !active && retries < 10; ++retries) {
        services_.sleeper(0.5);
        active = audioSessionSetActive(true);
    }
    AlcApi& alc = soundEngine_->alc();
    // A context that is already current is left in place; the engine's own is put back only where
    // there is none.
    if (alc.currentContext() == nullptr && soundEngine_->openALContext() != nullptr) {
        alc.makeCurrent(soundEngine_->openALContext());
        // Reading the error clears it, so a leftover one is not blamed on the next OpenAL call.
        alGetError();
    }
}

// Recovers when a bad context is reported while the interruption still counts as ongoing. Outside
// an interruption, or with a context current, the report is ignored.
void CDAudioManager::badAlContextHandler() {
    if (interrupted_ && soundEngine_->alc().currentContext() == nullptr) audioSessionResumed();
}

// Finished callbacks run on the calling thread, inside this loop, and may load the next file.
void CDAudioManager::poll() {
    for (auto& channel : audioSourceChannels_) channel->poll();
}

}  // namespace platform
}  // namespace audio
