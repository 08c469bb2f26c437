// The language file parser on any bytes: no crash, no hang.
#include <cstddef>
#include <cstdint>

#include "Classes/main/manager/LangMgr.h"
#include "engine/support/CCLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::DiscardLogSink quiet;
    engine::setLogSink(&quiet);
    LangMgr::parse(reinterpret_cast<const char*>(data), size);
    return 0;
}
