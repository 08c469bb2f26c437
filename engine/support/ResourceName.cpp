/*
 * Checks a resource name by its characters and slash-separated segments, without touching the file
 * system.
 */
#include "engine/support/ResourceName.h"

namespace engine {

bool isSafeResourceName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\0') != std::string_view::npos) return false;
    if (name.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string_view::npos) slash = name.size();
        // Only a whole segment counts: "a/.." yields "a" and then "..", while "a..b" is one
        // harmless segment.
        if (name.substr(start, slash - start) == "..") return false;
        start = slash + 1;
    }
    return true;
}

}  // namespace engine
