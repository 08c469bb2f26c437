#pragma once
// For programs that run on the counting recorder without a GL context (fuzz targets,
// benchmarks): the counted GL has no limits to ask, and a texture refuses every picture while
// the largest size is unknown, so each load would decode its picture again, keep nothing and
// find no sprite frame.  This answers a phone's limits instead.  Call it before the first
// picture is loaded.
#include "engine/base/CCConfiguration.h"

namespace engine::gl {

inline void answerPhoneLimits() {
    CCConfiguration::setGPUInfoProvider([](GPUInfo& info) {
        info.vendor = "recorder";
        info.renderer = "recorder";
        info.version = "OpenGL ES 2.0";
        info.maxTextureSize = 4096;
        info.maxTextureUnits = 8;
        return true;
    });
    CCConfiguration::sharedConfiguration()->gatherGPUInfo();
}

}  // namespace engine::gl
