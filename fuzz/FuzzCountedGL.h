#pragma once
// For fuzz targets that make textures without a GL context: the counted GL has no limits to
// ask, and a texture refuses every picture while the largest size is unknown, so each read
// would decode its pictures again, keep nothing and find no sprite frame.  This answers a
// phone's limits instead.  Install it (with a counting gl::ScopedRecorder alive) before the
// first picture is loaded.
#include "engine/base/CCConfiguration.h"

namespace fuzzsupport {

inline void answerPhoneGPULimits() {
    engine::CCConfiguration::setGPUInfoProvider([](engine::GPUInfo& info) {
        info.vendor = "fuzz";
        info.renderer = "fuzz";
        info.version = "OpenGL ES 2.0";
        info.maxTextureSize = 4096;
        info.maxTextureUnits = 8;
        return true;
    });
    engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
}

}  // namespace fuzzsupport
