// The memory inflate on arbitrary bytes (zlib and gzip wrappings are detected from the data).
// The first byte picks the size hint; the output cap is lowered so bombs stay cheap.
#include "fuzz/FuzzTarget.h"
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/support/ZipUtils.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace inflate_fuzz {

ENGINE_FUZZ_TARGET(inflate_fuzz)(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const unsigned int hint = 1u << (data[0] % 20);
    const size_t cap = 4u * 1024u * 1024u;
    unsigned char* out = nullptr;
    unsigned int outLength = 0;
    const int status = engine::ZipUtils::inflateMemoryWithHintCore(
        data + 1, static_cast<unsigned int>(size - 1), &out, &outLength, hint, cap);
    if (status == Z_OK) {
        if (out == nullptr || outLength > cap) abort();
        volatile unsigned char sink = 0;
        for (unsigned int i = 0; i < outLength; i += 4096) sink = sink ^ out[i];
        (void)sink;
    } else if (out != nullptr || outLength != 0) {
        abort();
    }
    delete[] out;
    return 0;
}

}  // namespace inflate_fuzz
