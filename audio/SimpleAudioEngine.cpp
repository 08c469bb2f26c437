/*
 * Forwards each sound request to the platform engine object and keeps no playback state of its
 * own. Calls that name a file resolve it to a full path first, and every forwarded call goes
 * through platformEngine(), which polls before the request is made. The facade and the platform
 * object are separate singletons, and end() disposes of both.
 */
#include "audio/SimpleAudioEngine.h"

#include <mutex>
#include <string>

#include "audio/AudioPaths.h"
#include "audio/SimpleAudioEnginePlatform.h"

namespace audio {

namespace {

std::mutex g_facadeMutex;
SimpleAudioEngine* g_facade = nullptr;

// Every forwarded call starts here: the platform object (built on first use), with the
// music players' pending events delivered first.
platform::SimpleAudioEngine* platformEngine() {
    platform::SimpleAudioEngine* engine = platform::SimpleAudioEngine::sharedEngine();
    // Polling first lets a track that has just finished update its state before a query such as
    // isBackgroundMusicPlaying() reads it. Finished callbacks therefore run inside whichever
    // facade call comes next, on its thread.
    engine->poll();
    return engine;
}

std::string fullPath(const char* name) {
    return fullPathForFilename(name);
}

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    std::lock_guard<std::mutex> lock(g_facadeMutex);
    if (g_facade == nullptr) g_facade = new SimpleAudioEngine;
    return g_facade;
}

// Pointers obtained from sharedEngine() earlier are invalid after this, so callers should fetch
// the facade anew rather than store it.
void SimpleAudioEngine::end() {
    {
        // The inner scope releases the facade lock before the platform teardown, which thus never
        // runs with g_facadeMutex held.
        std::lock_guard<std::mutex> lock(g_facadeMutex);
        delete g_facade;
        g_facade = nullptr;
    }
    platform::SimpleAudioEngine::end();
}

long SimpleAudioEngine::getClassTypeInfo() {
    // The literal is the mangled class name, each part preceded by its length (5 for audio, 17 for
    // SimpleAudioEngine). It does not follow a rename of the class, and changing it changes the
    // id.
    static const long id = static_cast<long>(engine::typeNameHash("N5audio17SimpleAudioEngineE"));
    return id;
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* pszFilePath) {
    platformEngine()->preloadBackgroundMusic(fullPath(pszFilePath));
}

void SimpleAudioEngine::playBackgroundMusic(const char* pszFilePath, bool bLoop) {
    platformEngine()->playBackgroundMusic(fullPath(pszFilePath), bLoop);
}

void SimpleAudioEngine::stopBackgroundMusic(bool) {
    platformEngine()->stopBackgroundMusic();
}

void SimpleAudioEngine::stopBackgroundMusic() {
    stopBackgroundMusic(false);
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    platformEngine()->pauseBackgroundMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    platformEngine()->resumeBackgroundMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    platformEngine()->rewindBackgroundMusic();
}

bool SimpleAudioEngine::willPlayBackgroundMusic() {
    return platformEngine()->willPlayBackgroundMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
    return platformEngine()->isBackgroundMusicPlaying();
}

// Even a plain query like this one builds the platform object if none exists yet.
float SimpleAudioEngine::getBackgroundMusicVolume() {
    return platformEngine()->backgroundMusicVolume();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    platformEngine()->setBackgroundMusicVolume(volume);
}

unsigned int SimpleAudioEngine::playEffect(const char* pszFilePath, bool bLoop) {
    return platformEngine()->playEffect(fullPath(pszFilePath), bLoop);
}

unsigned int SimpleAudioEngine::playEffect(const char* pszFilePath) {
    return playEffect(pszFilePath, false);
}

// Takes the id that playEffect() answered for one playing effect, whereas preloading and unloading
// go by file name.
void SimpleAudioEngine::stopEffect(unsigned int nSoundId) {
    platformEngine()->stopEffect(nSoundId);
}

void SimpleAudioEngine::pauseEffect(unsigned int nSoundId) {
    platformEngine()->pauseEffect(nSoundId);
}

void SimpleAudioEngine::resumeEffect(unsigned int nSoundId) {
    platformEngine()->resumeEffect(nSoundId);
}

void SimpleAudioEngine::stopAllEffects() {
    platformEngine()->stopAllEffects();
}

void SimpleAudioEngine::pauseAllEffects() {
    platformEngine()->pauseAllEffects();
}

void SimpleAudioEngine::resumeAllEffects() {
    platformEngine()->resumeAllEffects();
}

void SimpleAudioEngine::preloadEffect(const char* pszFilePath) {
    platformEngine()->preloadEffect(fullPath(pszFilePath));
}

// The name must resolve to the same full path as when the effect was loaded, because the path is
// all that is passed on to identify it.
void SimpleAudioEngine::unloadEffect(const char* pszFilePath) {
    platformEngine()->unloadEffect(fullPath(pszFilePath));
}

float SimpleAudioEngine::getEffectsVolume() {
    return platformEngine()->effectsVolume();
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    platformEngine()->setEffectsVolume(volume);
}

}  // namespace audio
