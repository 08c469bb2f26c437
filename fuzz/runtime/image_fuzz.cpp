// Image decoders on arbitrary bytes: the first byte picks the format number (0, 1, 2, 3 or
// 5), the rest goes to CCImage::initWithImageData.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>

#include "engine/platform/CCImage.h"
#include "engine/support/ScopedLogSink.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace image_fuzz {

namespace {

volatile unsigned g_sink;

}  // namespace

ENGINE_FUZZ_INITIALIZE(image_fuzz)(int*, char***) {
    static engine::ScopedLogSink quiet;
    return 0;
}

ENGINE_FUZZ_TARGET(image_fuzz)(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const int kFormats[5] = {engine::CCImage::kFmtJpg, engine::CCImage::kFmtPng, engine::CCImage::kFmtTiff,
                                    engine::CCImage::kFmtWebp, engine::CCImage::kFmtUnKnown};
    const int format = kFormats[data[0] % 5];
    engine::CCImage* image = new engine::CCImage;
    if (image->initWithImageData(data + 1, static_cast<long>(size - 1), format)) {
        // Touch every byte, so a short buffer shows up under the sanitizers.
        const unsigned char* pixels = image->getData();
        unsigned sum = 0;
        for (int i = 0; i < image->getDataLen(); ++i) sum += pixels[i];
        g_sink = sum;
    }
    image->release();
    return 0;
}

}  // namespace image_fuzz
