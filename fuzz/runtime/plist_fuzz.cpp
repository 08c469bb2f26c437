// The property-list reader on arbitrary bytes.  A failure always gives a reason; a dictionary
// that was read is written and read back with the same number of keys.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/CCDictionary.h"
#include "engine/platform/CCPlist.h"
#include "engine/support/ScopedLogSink.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace plist_fuzz {

ENGINE_FUZZ_INITIALIZE(plist_fuzz)(int*, char***) {
    static engine::ScopedLogSink quiet;  // objects log their construction
    return 0;
}

ENGINE_FUZZ_TARGET(plist_fuzz)(const uint8_t* data, size_t size) {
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

}  // namespace plist_fuzz
