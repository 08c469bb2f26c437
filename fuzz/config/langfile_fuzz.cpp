// The language file parser on any bytes: no crash, no hang.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>

#include "Classes/main/manager/LangMgr.h"
#include "engine/support/CCLog.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace langfile_fuzz {

ENGINE_FUZZ_TARGET(langfile_fuzz)(const uint8_t* data, size_t size) {
    static engine::DiscardLogSink quiet;
    engine::setLogSink(&quiet);
    LangMgr::parse(reinterpret_cast<const char*>(data), size);
    return 0;
}

}  // namespace langfile_fuzz
