// Percent-encoding and URL redaction over arbitrary bytes: decoding never crashes, encoding
// round-trips and yields only unreserved bytes and %XX, and a redacted URL shows no query
// value.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "extensions/network/HttpUtil.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace percent_codec_fuzz {

namespace {

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool isUpperHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

}  // namespace

ENGINE_FUZZ_TARGET(percent_codec_fuzz)(const uint8_t* data, size_t size) {
    using namespace engine::extension;
    std::string_view input(reinterpret_cast<const char*>(data), size);

    std::string decoded;
    (void)percentDecode(input, decoded);

    std::string encoded = percentEncode(input);
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (isUnreserved(encoded[i])) continue;
        if (encoded[i] != '%' || i + 2 >= encoded.size() || !isUpperHex(encoded[i + 1]) ||
            !isUpperHex(encoded[i + 2])) {
            abort();
        }
        i += 2;
    }
    std::string back;
    if (!percentDecode(encoded, back) || back != input) abort();

    std::string redacted = redactedUrl(input);
    if (redacted != "(invalid URL)") {
        size_t query = redacted.find('?');
        if (query != std::string::npos) {
            for (size_t eq = redacted.find('=', query); eq != std::string::npos; eq = redacted.find('=', eq + 1)) {
                if (redacted.compare(eq + 1, 3, "***") != 0) abort();
            }
        }
    }
    return 0;
}

}  // namespace percent_codec_fuzz
