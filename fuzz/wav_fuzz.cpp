// The RIFF/WAVE reader over arbitrary bytes: a clean answer or none, never a bad read or an
// allocation larger than the cap.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>

#include "audio/CDAudioLoader.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace wav_fuzz {

ENGINE_FUZZ_TARGET(wav_fuzz)(const uint8_t* data, size_t size) {
    audio::platform::PcmData out;
    if (audio::platform::decodeWavMemory(data, size, &out)) {
        if (out.bytes.size() != static_cast<size_t>(out.size) || out.size <= 0 ||
            out.bytes.size() > audio::platform::kAudioByteCap) {
            __builtin_trap();
        }
    }
    return 0;
}

}  // namespace wav_fuzz
