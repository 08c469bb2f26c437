#pragma once
// A component giving a node a sound: its editor record preloads the file, and a background-
// music record ("CCBackgroundAudio") starts the music at once.  Removing the component stops
// the music and every effect.  Registered as "CCComAudio".
#include <string>

#include "engine/base/CCComponent.h"

namespace engine {
namespace extension {

class CCComAudio : public CCComponent {
public:
    // Where the sound requests go: the sound engine's facade unless a test installs another.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void preloadBackgroundMusic(const char* path) = 0;
        virtual void playBackgroundMusic(const char* path, bool loop) = 0;
        virtual void stopBackgroundMusic(bool releaseData) = 0;
        virtual void stopAllEffects() = 0;
        virtual void preloadEffect(const char* path) = 0;
    };
    // Installs a sink (null: the facade again); returns the one before.
    static Sink* setSink(Sink* sink);

    CCComAudio();
    ~CCComAudio() override;
    static CCComAudio* create();
    static CCObject* createInstance();

    bool init() override;
    void onEnter() override;
    // Stops the music (releasing it) and every effect, all of them: effects are global.
    void onExit() override;
    bool serialize(void* record) override;

    void preloadBackgroundMusic(const char* path);
    void playBackgroundMusic(const char* path, bool loop);
    void stopBackgroundMusic(bool releaseData);
    void stopAllEffects();
    void preloadEffect(const char* path);
    void setLoop(bool loop) { m_bLoop = loop; }
    bool isLoop() const { return m_bLoop; }
    void setFile(const char* path) { m_strFilePath = path != nullptr ? path : ""; }
    const char* getFile() const { return m_strFilePath.c_str(); }

private:
    std::string m_strFilePath;
    bool m_bLoop = false;
};

}  // namespace extension
}  // namespace engine
