/*
 * Holds the process-wide device facts and derives a DPI from them on request.
 */
#include "engine/platform/CCDevice.h"

namespace engine {
namespace {

DeviceInfo g_info;
// Negative means not computed yet.
int g_dpi = -1;

}  // namespace

const DeviceInfo& deviceInfo() {
    return g_info;
}

void setDeviceInfo(const DeviceInfo& info) {
    g_info = info;
    g_dpi = -1;
}

int CCDevice::getDPI() {
    if (g_dpi < 0) {
        float scale = g_info.screenScale > 0.0f ? g_info.screenScale : 1.0f;
        float base = 163.0f;
        if (g_info.idiom == DeviceInfo::Pad) {
            base = 132.0f;
        } else if (g_info.idiom == DeviceInfo::Other) {
            base = 160.0f;
        }
        // The cast drops the fraction: a phone at scale 1.5 gives 244.5, stored as 244.
        g_dpi = static_cast<int>(scale * base);
    }
    return g_dpi;
}

}  // namespace engine
