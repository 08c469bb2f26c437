#pragma once
// Screen and device facts.  On Linux they come from a seam that tests (and later a real
// screen query) can set: by default a phone-sized screen at scale 1.
namespace engine {

struct DeviceInfo {
    enum Idiom { Unknown = -1, Phone = 0, Pad = 1, Other = 2 };
    float screenScale = 1.0f;
    Idiom idiom = Phone;
};

// The current facts, and a setter that also forgets the cached DPI.
const DeviceInfo& deviceInfo();
void setDeviceInfo(const DeviceInfo& info);

class CCDevice {
public:
    // Screen scale (1 when not positive) times 132 on a pad, 160 on another non-phone idiom,
    // 163 on a phone or when the idiom is unknown; truncated, computed once and cached.
    static int getDPI();
};

}  // namespace engine
