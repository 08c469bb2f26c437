// The property-list reader on arbitrary bytes.  A failure always gives a reason; a dictionary
// that was read is written and read back with the same number of keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/CCDictionary.h"
#include "engine/platform/CCPlist.h"
#include "engine/support/ScopedLogSink.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static engine::ScopedLogSink quiet;  // objects log their construction
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    engine::CCObject* root = engine::plist::read(reinterpret_cast<const char*>(data), size, &error);
    if (root == nullptr) {
        if (error.empty()) abort();
        return 0;
    }
    if (auto* dict = dynamic_cast<engine::CCDictionary*>(root)) {
        const std::string text = engine::plist::write(dict);
        engine::CCObject* again = engine::plist::read(text.data(), text.size());
        auto* back = dynamic_cast<engine::CCDictionary*>(again);
        if (back == nullptr || back->count() != dict->count()) abort();
        again->release();
    }
    root->release();
    return 0;
}
