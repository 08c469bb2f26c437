// Scene files through the decoder: validate must agree with decode, and a decoded file's dump
// must compile back (without lint) to the same document, which must write and decode again.
#include "fuzz/FuzzTarget.h"
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/support/CCLog.h"
#include "extensions/CCBReader/format/Decoder.h"
#include "tools/ccbi/SceneJson.h"
#include "tools/ccbi/Writer.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace ccbi_decode_fuzz {

ENGINE_FUZZ_INITIALIZE(ccbi_decode_fuzz)(int*, char***) {
    static engine::DiscardLogSink discard;
    engine::setLogSink(&discard);
    return 0;
}

ENGINE_FUZZ_TARGET(ccbi_decode_fuzz)(const uint8_t* data, size_t size) {
    ccbi::File file;
    ccbi::Error error;
    const bool decoded = ccbi::decode(data, size, file, error);
    std::vector<ccbi::NodeExtent> extents;
    ccbi::Error validated;
    const bool valid = ccbi::validate(data, size, extents, validated);
    if (decoded != valid || error.kind != validated.kind || error.offset != validated.offset) abort();
    if (!decoded) return 0;

    std::string json;
    if (!ccbi::toJson(file, json)) return 0;  // text that is not UTF-8 cannot be dumped
    ccbi::File back;
    std::vector<ccbi::Diagnostic> diagnostics;
    // The only refusal allowed is the JSON size cap, which a large enough file can pass.
    if (!ccbi::fromJson(json, back, diagnostics, false)) {
        if (json.size() > 16u * 1024 * 1024) return 0;
        abort();
    }
    ccbi::canonicalizeNaNs(file);
    if (back != file) abort();

    std::vector<uint8_t> bytes;
    std::string writeError;
    // Canonical floats can be longer than the input's: only the size cap may refuse.
    if (!ccbi::write(back, bytes, writeError)) {
        if (writeError.find("16 MiB") != std::string::npos) return 0;
        abort();
    }
    ccbi::File again;
    if (!ccbi::decode(bytes.data(), bytes.size(), again, error) || again != back) abort();
    return 0;
}

}  // namespace ccbi_decode_fuzz
