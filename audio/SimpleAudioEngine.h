#pragma once
// The one door through which the rest of the system plays sound.  Every operation resolves
// the file name to a full path (audio::setPathResolver) and forwards one request to the
// platform audio-engine object, which builds the whole audio stack on first use.
// File names are UTF-8 C strings; sound ids are the OpenAL source an effect plays on, or
// 0xFEEDBAB (nothing played) or 0xFEEDFAC (no source free).
#include "engine/support/TypeInfo.h"

namespace audio {

using ::TypeInfo;

class SimpleAudioEngine : public TypeInfo {
public:
    // The facade instance, created on first call (and again after end()).
    static SimpleAudioEngine* sharedEngine();
    // Deletes the facade and tears the audio stack down; the next call builds a fresh one.
    static void end();

    // engine::typeNameHash("N5audio17SimpleAudioEngineE") = 2610844080.
    long getClassTypeInfo() override;

    void preloadBackgroundMusic(const char* pszFilePath);
    void playBackgroundMusic(const char* pszFilePath, bool bLoop = false);
    // The release flag is not passed on: the music stays loaded.
    void stopBackgroundMusic(bool bReleaseData);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    // Continues only a paused track.
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic();
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);

    unsigned int playEffect(const char* pszFilePath, bool bLoop);
    unsigned int playEffect(const char* pszFilePath);
    void stopEffect(unsigned int nSoundId);
    void pauseEffect(unsigned int nSoundId);
    void resumeEffect(unsigned int nSoundId);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const char* pszFilePath);
    void unloadEffect(const char* pszFilePath);
    float getEffectsVolume();
    void setEffectsVolume(float volume);

private:
    SimpleAudioEngine() = default;
    ~SimpleAudioEngine() override = default;
};

}  // namespace audio
