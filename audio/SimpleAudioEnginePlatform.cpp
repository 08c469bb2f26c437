/*
 * Gives the program one object for music and effects, and forwards its requests to the manager,
 * sound engine and buffer manager held in the pointers below. sharedEngine() builds the object,
 * whose constructor fills those pointers, and end() empties them again. Effects take two steps:
 * the buffer manager turns a path into a sound number, then the sound engine plays that number.
 * Music paths go straight to the manager. Apart from poll(), the forwarding methods use the
 * pointers unchecked, so they need an earlier sharedEngine() call with no end() since.
 */
#include "audio/SimpleAudioEnginePlatform.h"

#include <mutex>

#include "audio/CDAudioManager.h"
#include "audio/CDBufferManager.h"
#include "audio/CDSoundEngine.h"

namespace audio {
namespace platform {

namespace {

// The class lock and the stack's process-wide references.
std::recursive_mutex g_classMutex;
// Owned through this raw pointer: made in sharedEngine(), deleted in end().
SimpleAudioEngine* g_sharedEngine = nullptr;
std::shared_ptr<CDAudioManager> g_audioManager;
std::shared_ptr<CDSoundEngine> g_soundEngine;
std::unique_ptr<CDBufferManager> g_bufferManager;

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    std::lock_guard<std::recursive_mutex> lock(g_classMutex);
    if (g_sharedEngine == nullptr) g_sharedEngine = new SimpleAudioEngine;
    return g_sharedEngine;
}

void SimpleAudioEngine::end() {
    std::lock_guard<std::recursive_mutex> lock(g_classMutex);
    // Dropped before CDAudioManager::end(), so this file no longer keeps the manager alive when
    // that runs.
    g_audioManager.reset();
    CDAudioManager::end();
    // Built on g_soundEngine, so it goes first; the destructor run by the delete below drops the
    // engine reference afterwards.
    g_bufferManager.reset();
    delete g_sharedEngine;
    // Cleared so that the next sharedEngine() builds a new stack instead of returning a deleted
    // object.
    g_sharedEngine = nullptr;
}

SimpleAudioEngine::SimpleAudioEngine() {
    // The order matters: the engine comes from the manager, and the buffer manager is built on the
    // engine.
    g_audioManager = CDAudioManager::sharedManager();
    g_soundEngine = g_audioManager->soundEngine();
    g_bufferManager = std::make_unique<CDBufferManager>(g_soundEngine);
    mute_ = false;
    enabled_ = true;
}

SimpleAudioEngine::~SimpleAudioEngine() {
    g_audioManager.reset();
    g_soundEngine.reset();
}

void SimpleAudioEngine::poll() {
    if (g_audioManager) g_audioManager->poll();
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& filePath) {
    g_audioManager->preloadBackgroundMusic(filePath);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath) {
    g_audioManager->playBackgroundMusic(filePath, true);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop) {
    g_audioManager->playBackgroundMusic(filePath, loop);
}

void SimpleAudioEngine::stopBackgroundMusic() {
    g_audioManager->stopBackgroundMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    g_audioManager->pauseBackgroundMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    g_audioManager->resumeBackgroundMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    g_audioManager->rewindBackgroundMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
    return g_audioManager->isBackgroundMusicPlaying();
}

bool SimpleAudioEngine::willPlayBackgroundMusic() {
    return g_audioManager->willPlayBackgroundMusic();
}

ALuint SimpleAudioEngine::playEffect(const std::string& filePath, bool loop) {
    return playEffect(filePath, loop, 1.0f, 0.0f, 1.0f);
}

ALuint SimpleAudioEngine::playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain) {
    int soundId = g_bufferManager->bufferForFile(filePath, true);
    // -1 means there is no buffer for the file, so it must not reach playSound() as a sound
    // number.
    if (soundId == -1) return kCDSoundNothingPlayed;
    return g_soundEngine->playSound(soundId, 0, pitch, pan, gain, loop);
}

void SimpleAudioEngine::stopEffect(ALuint soundId) {
    g_soundEngine->stopSound(soundId);
}

void SimpleAudioEngine::pauseEffect(ALuint soundId) {
    g_soundEngine->pauseSound(soundId);
}

void SimpleAudioEngine::resumeEffect(ALuint soundId) {
    g_soundEngine->resumeSound(soundId);
}

void SimpleAudioEngine::stopAllEffects() {
    g_soundEngine->stopAllSounds();
}

void SimpleAudioEngine::pauseAllEffects() {
    g_soundEngine->pauseAllSounds();
}

void SimpleAudioEngine::resumeAllEffects() {
    g_soundEngine->resumeAllSounds();
}

void SimpleAudioEngine::preloadEffect(const std::string& filePath) {
    // The same lookup as in playEffect(), with the number ignored and nothing played.
    g_bufferManager->bufferForFile(filePath, true);
}

void SimpleAudioEngine::unloadEffect(const std::string& filePath) {
    g_bufferManager->releaseBufferForFile(filePath);
}

void SimpleAudioEngine::setMute(bool muteValue) {
    // Compared with this object's own copy, so the manager hears only of changes.
    if (muteValue == mute_) return;
    mute_ = muteValue;
    g_audioManager->setMute(muteValue);
}

void SimpleAudioEngine::setEnabled(bool enabledValue) {
    // enabled_ starts true, so a first setEnabled(true) forwards nothing.
    if (enabledValue == enabled_) return;
    enabled_ = enabledValue;
    g_audioManager->setEnabled(enabledValue);
}

float SimpleAudioEngine::backgroundMusicVolume() {
    // Music volume sits on the manager's music source and effects volume on the sound engine's
    // master gain, so each is set without touching the other.
    return g_audioManager->backgroundMusic()->volume();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    g_audioManager->backgroundMusic()->setVolume(volume);
}

float SimpleAudioEngine::effectsVolume() {
    return g_soundEngine->masterGain();
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    g_soundEngine->setMasterGain(volume);
}

std::shared_ptr<CDSoundSource> SimpleAudioEngine::soundSourceForFile(const std::string& filePath) {
    int soundId = g_bufferManager->bufferForFile(filePath, true);
    if (soundId == -1) return nullptr;
    return g_soundEngine->soundSourceForSound(soundId, 0);
}

CDBufferManager* SimpleAudioEngine::bufferManager() {
    return g_bufferManager.get();
}

CDAudioManager* SimpleAudioEngine::audioManager() {
    return g_audioManager.get();
}

CDSoundEngine* SimpleAudioEngine::soundEngine() {
    return g_soundEngine.get();
}

}  // namespace platform
}  // namespace audio
