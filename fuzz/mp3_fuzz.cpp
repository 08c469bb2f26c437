// The MP3 memory decoder over arbitrary bytes, with a small output cap so long streams end
// in the cap's refusal rather than in slow decoding.
#include "fuzz/FuzzTarget.h"
#include <AL/al.h>

#include <cstddef>
#include <cstdint>

#include "audio/CDAudioLoader.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace mp3_fuzz {

namespace {
constexpr size_t kFuzzCap = 64 * 1024;
}

ENGINE_FUZZ_TARGET(mp3_fuzz)(const uint8_t* data, size_t size) {
    audio::platform::PcmData out;
    if (audio::platform::decodeMp3Memory(data, size, &out, kFuzzCap)) {
        size_t frame = out.format == AL_FORMAT_MONO16 ? 2 : 4;
        if (out.bytes.size() != static_cast<size_t>(out.size) || out.bytes.size() > kFuzzCap ||
            out.bytes.size() % frame != 0) {
            __builtin_trap();
        }
    }
    return 0;
}

}  // namespace mp3_fuzz
