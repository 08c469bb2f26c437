// System-font text on arbitrary bytes.  Byte 0: bit 0 stroke, bit 1 shadow, bits 2-5 pick one
// of the nine alignments; byte 1: font size 1-64; bytes 2 and 3: box width and height (0 is
// unlimited); the rest is the text (cut at its first zero byte).  Inputs over 512 bytes are skipped;
// run with a small -max_len.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/CCImage.h"
#include "engine/support/ScopedLogSink.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace text_layout_fuzz {

namespace {

volatile unsigned g_sink;

}  // namespace

ENGINE_FUZZ_INITIALIZE(text_layout_fuzz)(int*, char***) {
    static engine::ScopedLogSink quiet;
    return 0;
}

ENGINE_FUZZ_TARGET(text_layout_fuzz)(const uint8_t* data, size_t size) {
    // Layout cost grows with the text; long texts add nothing the short ones do not reach.
    if (size < 4 || size > 512) return 0;
    static const int kAlignments[9] = {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x31, 0x32, 0x33};
    const bool stroke = (data[0] & 1) != 0;
    const bool shadow = (data[0] & 2) != 0;
    const int alignment = kAlignments[((data[0] >> 2) & 0x0F) % 9];
    const int fontSize = 1 + data[1] % 64;
    const int width = data[2];
    const int height = data[3];
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
    engine::CCImage* image = new engine::CCImage;
    if (image->initWithStringShadowStroke(text.c_str(), width, height, alignment, "Arial", fontSize, 1, 0.5f, 0,
                                          shadow, 3, -2, 0, 1, stroke, 0, 0, 1, 1.5f)) {
        const unsigned char* pixels = image->getData();
        unsigned sum = 0;
        for (int i = 0; i < image->getDataLen(); ++i) sum += pixels[i];
        g_sink = sum;
    }
    image->release();
    return 0;
}

}  // namespace text_layout_fuzz
