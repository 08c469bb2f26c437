/*
 * Decides which audio port callers get: the installed one or, while none is installed, a
 * file-local port that forwards each call to the shared audio engine.
 */
#include "Classes/main/manager/AudioPort.h"

#include "audio/SimpleAudioEngine.h"

namespace {

// Every call goes to the facade of the moment: end() frees it, and the next call makes a new one.
class FacadeAudioPort final : public AudioPort {
public:
    void preloadBackgroundMusic(const char* path) override { engine()->preloadBackgroundMusic(path); }
    void playBackgroundMusic(const char* path, bool loop) override { engine()->playBackgroundMusic(path, loop); }
    void stopBackgroundMusic(bool releaseData) override { engine()->stopBackgroundMusic(releaseData); }
    void pauseBackgroundMusic() override { engine()->pauseBackgroundMusic(); }
    void resumeBackgroundMusic() override { engine()->resumeBackgroundMusic(); }
    unsigned int playEffect(const char* path, bool loop) override { return engine()->playEffect(path, loop); }
    void stopEffect(unsigned int soundId) override { engine()->stopEffect(soundId); }
    void stopAllEffects() override { engine()->stopAllEffects(); }
    void unloadEffect(const char* path) override { engine()->unloadEffect(path); }
    // Calls the static function directly, because going through engine() could create a facade
    // just to end it.
    void end() override { audio::SimpleAudioEngine::end(); }

private:
    static audio::SimpleAudioEngine* engine() { return audio::SimpleAudioEngine::sharedEngine(); }
};

FacadeAudioPort g_facadePort;
// Whoever installs a port must keep it alive until another one, or null, takes its place.
AudioPort* g_installedPort = nullptr;

}  // namespace

AudioPort* AudioPort::current() {
    return g_installedPort != nullptr ? g_installedPort : &g_facadePort;
}

AudioPort* AudioPort::install(AudioPort* port) {
    // Read before the change. With nothing installed this is the facade port and not null, and
    // passing it back to install later restores the same behaviour.
    AudioPort* previous = current();
    g_installedPort = port;
    return previous;
}
