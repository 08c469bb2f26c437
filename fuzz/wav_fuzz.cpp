// The RIFF/WAVE reader over arbitrary bytes: a clean answer or none, never a bad read or an
// allocation larger than the cap.
#include <cstddef>
#include <cstdint>

#include "audio/CDAudioLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    audio::platform::PcmData out;
    if (audio::platform::decodeWavMemory(data, size, &out)) {
        if (out.bytes.size() != static_cast<size_t>(out.size) || out.size <= 0 ||
            out.bytes.size() > audio::platform::kAudioByteCap) {
            __builtin_trap();
        }
    }
    return 0;
}
