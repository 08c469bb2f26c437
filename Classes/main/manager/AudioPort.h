#pragma once
// The audio operations the sound manager asks for: the audio engine's facade operations it
// uses, and its end.  The port in use is the facade itself unless a test installs a recorder.
//
// Main thread only.
class AudioPort {
public:
    virtual ~AudioPort() = default;

    virtual void preloadBackgroundMusic(const char* path) = 0;
    virtual void playBackgroundMusic(const char* path, bool loop) = 0;
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // The id of the playing sound.
    virtual unsigned int playEffect(const char* path, bool loop) = 0;
    virtual void stopEffect(unsigned int soundId) = 0;
    virtual void stopAllEffects() = 0;
    virtual void unloadEffect(const char* path) = 0;
    // Frees the facade and ends the audio engine; the next request makes a new facade.
    virtual void end() = 0;

    // The port in use.
    static AudioPort* current();
    // Makes `port` (not owned) the port in use; null puts the facade back.  Answers the port
    // that was in use before.
    static AudioPort* install(AudioPort* port);
};
