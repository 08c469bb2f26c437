#pragma once
// The platform audio-engine object: wires the audio manager (with its music source), the
// manager's sound engine and a buffer manager together and maps every request onto them.
// Created on first use; end() tears the whole stack down.
#include <AL/al.h>

#include <memory>
#include <string>

#include "audio/CDAudioProtocols.h"

namespace audio {
namespace platform {

class CDAudioManager;
class CDBufferManager;
class CDSoundEngine;
class CDSoundSource;

class SimpleAudioEngine : public CDAudioInterruptProtocol {
public:
    // Under the class lock: creates the instance (and with it the audio stack) on first call.
    static SimpleAudioEngine* sharedEngine();
    static void end();

    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath);  // loops
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    bool willPlayBackgroundMusic();

    ALuint playEffect(const std::string& filePath, bool loop);
    ALuint playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain);
    void stopEffect(ALuint soundId);
    void pauseEffect(ALuint soundId);
    void resumeEffect(ALuint soundId);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& filePath);
    void unloadEffect(const std::string& filePath);

    bool mute() const override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabledValue) override;

    float backgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float effectsVolume();
    void setEffectsVolume(float volume);

    // A source reserved for the file's sound (group 0), or null.
    std::shared_ptr<CDSoundSource> soundSourceForFile(const std::string& filePath);

    // The stack's parts (valid until end()).
    CDBufferManager* bufferManager();
    CDAudioManager* audioManager();
    CDSoundEngine* soundEngine();

    // Delivers the music players' events on the calling (main) thread.
    void poll();

private:
    SimpleAudioEngine();
    ~SimpleAudioEngine() override;

    bool mute_ = false;
    bool enabled_ = true;
};

}  // namespace platform
}  // namespace audio
