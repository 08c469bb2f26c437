// The ".ccz" container reader on arbitrary bytes, with a lowered output cap.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/support/ZipUtils.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace ccz_fuzz {

ENGINE_FUZZ_TARGET(ccz_fuzz)(const uint8_t* data, size_t size) {
    const size_t cap = 4u * 1024u * 1024u;
    unsigned char* out = nullptr;
    const int length = engine::ZipUtils::inflateCCZBuffer(data, size, &out, cap);
    if (length >= 0) {
        if (out == nullptr || static_cast<size_t>(length) > cap) abort();
        if (length > 0) {  // touch both ends of the buffer
            volatile unsigned char sink = static_cast<unsigned char>(out[0] ^ out[length - 1]);
            (void)sink;
        }
    } else if (out != nullptr) {
        abort();
    }
    free(out);
    return 0;
}

}  // namespace ccz_fuzz
