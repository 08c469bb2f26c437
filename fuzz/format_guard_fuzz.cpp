// The format guard on arbitrary texts.  The first byte picks one of a few fixed argument
// lists; the rest is the format.  A format the guard accepts is formatted with dummy
// arguments of exactly those kinds, so vsnprintf runs under ASan; a refused one comes back
// unchanged.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/support/ScopedLogSink.h"
#include "engine/support/FormatGuard.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace format_guard_fuzz {

namespace {

const char* const kKinds[] = {"", "d", "s", "u", "l", "f", "c", "ds", "sd", "dsulfc", "ss", "ff"};

std::string run(unsigned which, const char* fmt) {
    const char* k = kKinds[which];
    const char* s = "text";
    switch (which) {
        case 0: return engine::formatChecked(fmt, k);
        case 1: return engine::formatChecked(fmt, k, -12345);
        case 2: return engine::formatChecked(fmt, k, s);
        case 3: return engine::formatChecked(fmt, k, 4000000000u);
        case 4: return engine::formatChecked(fmt, k, -9000000000000LL);
        case 5: return engine::formatChecked(fmt, k, 1.5e300);
        case 6: return engine::formatChecked(fmt, k, 'x');
        case 7: return engine::formatChecked(fmt, k, 7, s);
        case 8: return engine::formatChecked(fmt, k, s, 7);
        case 9: return engine::formatChecked(fmt, k, -1, s, 1u, 1LL << 40, -0.0, 'q');
        case 10: return engine::formatChecked(fmt, k, s, "");
        default: return engine::formatChecked(fmt, k, 3.25, -1e-300);
    }
}

}  // namespace

ENGINE_FUZZ_TARGET(format_guard_fuzz)(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static engine::ScopedLogSink quiet;
    const unsigned which = data[0] % (sizeof kKinds / sizeof kKinds[0]);
    const std::string fmt(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool accepted = engine::formatMatches(fmt.c_str(), kKinds[which]);
    const std::string out = run(which, fmt.c_str());
    if (!accepted && out != fmt.substr(0, fmt.find('\0'))) abort();
    if (out.size() > engine::kFormatCheckedLimit) abort();
    return 0;
}

}  // namespace format_guard_fuzz
