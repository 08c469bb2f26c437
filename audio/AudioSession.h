#pragma once
// How the program's sound shares the device with other programs.  On Linux there is no
// audio session: LinuxAudioSession answers success to everything, reports no other audio and
// the route "default", and never interrupts.
#include <string>

namespace audio {
namespace platform {

class IAudioSessionListener {
public:
    virtual ~IAudioSessionListener() = default;
    virtual void beginInterruption() = 0;
    virtual void endInterruption() = 0;
};

class IAudioSession {
public:
    virtual ~IAudioSession() = default;
    virtual bool setCategory(const std::string& category) = 0;
    virtual bool setActive(bool active) = 0;
    virtual bool isOtherAudioPlaying() = 0;
    // The output route's name; "" when there is none.
    virtual std::string routeName() = 0;
    virtual void setInterruptionListener(IAudioSessionListener* listener) = 0;
};

class LinuxAudioSession : public IAudioSession {
public:
    bool setCategory(const std::string&) override { return true; }
    bool setActive(bool) override { return true; }
    bool isOtherAudioPlaying() override { return false; }
    std::string routeName() override { return "default"; }
    void setInterruptionListener(IAudioSessionListener*) override {}
};

// Category names chosen by the manager modes.
extern const char* const AVAudioSessionCategoryAmbient;
extern const char* const AVAudioSessionCategorySoloAmbient;
extern const char* const AVAudioSessionCategoryPlayback;
extern const char* const AVAudioSessionCategoryPlayAndRecord;

}  // namespace platform
}  // namespace audio
