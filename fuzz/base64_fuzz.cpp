// Base64 decoding of arbitrary bytes: the decoded length never exceeds the buffer the decoder
// sizes for the input, and the buffer is an array allocation (ASan checks the delete[]).
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/support/Base64.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace base64_fuzz {

ENGINE_FUZZ_TARGET(base64_fuzz)(const uint8_t* data, size_t size) {
    unsigned char* out = nullptr;
    const size_t length = engine::base64Decode(data, size, &out);
    if (out == nullptr) {
        if (length != 0) abort();
        return 0;
    }
    if (length >= engine::base64DecodedCapacity(size)) abort();
    // Touch every written byte so ASan sees any overrun of the allocation.
    volatile unsigned char sink = 0;
    for (size_t i = 0; i < length; ++i) sink = sink ^ out[i];
    (void)sink;
    delete[] out;
    return 0;
}

}  // namespace base64_fuzz
