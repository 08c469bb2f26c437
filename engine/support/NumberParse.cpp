#include "engine/support/NumberParse.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace engine {

namespace {
locale_t cLocale() {
    // Created once and kept for the life of the process.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}
}  // namespace

double c_strtod(const char* text, char** end) {
    if (text == nullptr) {
        if (end != nullptr) *end = nullptr;
        return 0.0;
    }
    return strtod_l(text, end, cLocale());
}

double c_atof(const char* text) {
    return c_strtod(text, nullptr);
}

}  // namespace engine
