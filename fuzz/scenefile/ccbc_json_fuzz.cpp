// Scene descriptions through the compiler without lint: whatever compiles must decode to the
// same document, and its dump must compile to it again.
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
namespace ccbc_json_fuzz {

ENGINE_FUZZ_INITIALIZE(ccbc_json_fuzz)(int*, char***) {
    static engine::DiscardLogSink discard;
    engine::setLogSink(&discard);
    return 0;
}

ENGINE_FUZZ_TARGET(ccbc_json_fuzz)(const uint8_t* data, size_t size) {
    ccbi::File file;
    std::vector<ccbi::Diagnostic> diagnostics;
    if (!ccbi::fromJson(std::string(reinterpret_cast<const char*>(data), size), file, diagnostics, false)) return 0;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ccbi::write(file, bytes, error)) {
        if (error.find("16 MiB") != std::string::npos) return 0;
        abort();
    }
    ccbi::File decoded;
    ccbi::Error decodeError;
    if (!ccbi::decode(bytes.data(), bytes.size(), decoded, decodeError) || decoded != file) abort();

    std::string json;
    if (!ccbi::toJson(file, json)) abort();  // the parser checked the text's UTF-8
    ccbi::File back;
    diagnostics.clear();
    if (!ccbi::fromJson(json, back, diagnostics, false) || back != file) abort();
    return 0;
}

}  // namespace ccbc_json_fuzz
