#pragma once
// The seam through which the sound classes open devices and manage OpenAL contexts, so that
// tests can make each step fail.  Everything else calls OpenAL directly.
#include <AL/alc.h>

#include <memory>

namespace audio {
namespace platform {

class AlcApi {
public:
    virtual ~AlcApi() = default;
    virtual ALCdevice* openDevice(const ALCchar* name) { return alcOpenDevice(name); }
    virtual ALCcontext* createContext(ALCdevice* device, const ALCint* attributes) {
        return alcCreateContext(device, attributes);
    }
    virtual bool makeCurrent(ALCcontext* context) { return alcMakeContextCurrent(context) == ALC_TRUE; }
    virtual ALCcontext* currentContext() { return alcGetCurrentContext(); }
    virtual void destroyContext(ALCcontext* context) { alcDestroyContext(context); }
    virtual bool closeDevice(ALCdevice* device) { return alcCloseDevice(device) == ALC_TRUE; }

    // The real library.
    static std::shared_ptr<AlcApi> standard();
    // The one used by engines created from now on (the real library unless replaced).
    static std::shared_ptr<AlcApi> current();
    // Replaces it; null restores the real library.
    static void setCurrent(std::shared_ptr<AlcApi> api);
};

// An open device, shared by the effects context and the music contexts.  It is closed when
// the last holder lets go, which is after every context on it was destroyed.
class AlDevice {
public:
    AlDevice(std::shared_ptr<AlcApi> api, ALCdevice* device) : api_(std::move(api)), device_(device) {}
    ~AlDevice() {
        if (device_ != nullptr) api_->closeDevice(device_);
    }
    AlDevice(const AlDevice&) = delete;
    AlDevice& operator=(const AlDevice&) = delete;

    ALCdevice* get() const { return device_; }
    AlcApi& api() const { return *api_; }
    const std::shared_ptr<AlcApi>& apiPtr() const { return api_; }

private:
    std::shared_ptr<AlcApi> api_;
    ALCdevice* device_;
};

}  // namespace platform
}  // namespace audio
