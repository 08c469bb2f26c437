// PVR unpacking (versions 2 and 3) on arbitrary bytes, without GL.  The configuration reports
// PVRTC and BGRA support and a 4096 maximum texture size, so every layout is reachable.  A
// successful unpack must record between 1 and 16 levels, each inside the buffer, one after
// the other, and every uncompressed one at least as long as GL would read.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/base/CCConfiguration.h"
#include "engine/support/ScopedLogSink.h"
#include "engine/textures/CCTexturePVR.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace pvr_fuzz {

namespace {

constexpr int kMaxTextureSize = 4096;

volatile unsigned g_sink;

void check(bool condition) {
    if (!condition) abort();
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(pvr_fuzz)(int*, char***) {
    static engine::ScopedLogSink quiet;
    engine::CCConfiguration::setGPUInfoProvider([](engine::GPUInfo& info) {
        info.vendor = "fuzz";
        info.renderer = "fuzz";
        info.version = "OpenGL ES 2.0";
        info.extensions = "GL_IMG_texture_compression_pvrtc GL_IMG_texture_format_BGRA888";
        info.maxTextureSize = kMaxTextureSize;
        info.maxTextureUnits = 8;
        return true;
    });
    engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    return 0;
}

ENGINE_FUZZ_TARGET(pvr_fuzz)(const uint8_t* data, size_t size) {
    auto* pvr = new engine::CCTexturePVR();
    const unsigned char* begin = data;
    const unsigned char* end = data + size;
    if (pvr->unpackData(data, size)) {
        const unsigned levels = pvr->getNumberOfMipmaps();
        check(levels >= 1 && levels <= engine::CC_PVRMIPMAP_MAX);
        check(pvr->getWidth() >= 1 && pvr->getWidth() <= static_cast<unsigned>(kMaxTextureSize));
        check(pvr->getHeight() >= 1 && pvr->getHeight() <= static_cast<unsigned>(kMaxTextureSize));
        const engine::ccPVRTexturePixelFormatInfo* info = pvr->getPixelFormatInfo();
        check(info != nullptr && info->ccPixelFormat == pvr->getFormat());
        const unsigned char* expected = nullptr;
        unsigned w = pvr->getWidth();
        unsigned h = pvr->getHeight();
        unsigned sum = 0;
        for (unsigned i = 0; i < levels; ++i) {
            const engine::ccPVRMipmap level = pvr->getMipmap(i);
            check(level.address != nullptr && level.address >= begin + 52 && level.address <= end);
            check(level.len <= static_cast<size_t>(end - level.address));
            check(expected == nullptr || level.address == expected);
            if (!info->compressed) check(uint64_t{level.len} >= uint64_t{w} * h * info->bpp / 8);
            // Touch the level's ends, so a bad address shows up under the sanitizers too.
            if (level.len > 0) sum += level.address[0] + level.address[level.len - 1];
            expected = level.address + level.len;
            w = w / 2 > 0 ? w / 2 : 1;
            h = h / 2 > 0 ? h / 2 : 1;
        }
        g_sink = sum;
    } else {
        check(pvr->getNumberOfMipmaps() == 0 && pvr->getPixelFormatInfo() == nullptr);
    }
    pvr->release();
    return 0;
}

}  // namespace pvr_fuzz
