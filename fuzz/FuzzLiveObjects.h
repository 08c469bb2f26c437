#pragma once
// The leak check of the fuzz targets over scene objects: an object left alive after an input
// (a forgotten release, a retain cycle) is no sanitizer report, so the count of live objects
// is compared instead.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/base/CCObject.h"

namespace fuzzsupport {

// Runs `input` and stops the process, naming `target`, when more or fewer objects are alive
// afterwards than before.
template <class Input>
void expectLiveObjectsBack(const char* target, Input&& input) {
    expectLiveObjectsBack(target, input, [] { return int64_t{0}; });
}

// As above, leaving out of both counts the objects `uncounted` answers for (a cache whose
// contents an input may change on purpose).
template <class Input, class Uncounted>
void expectLiveObjectsBack(const char* target, Input&& input, Uncounted&& uncounted) {
    const int64_t live = engine::CCObject::liveObjectCount() - uncounted();
    input();
    const int64_t after = engine::CCObject::liveObjectCount() - uncounted();
    if (after != live) {
        std::fprintf(stderr, "%s: %lld objects alive, %lld before\n", target, static_cast<long long>(after),
                     static_cast<long long>(live));
        std::abort();
    }
}

}  // namespace fuzzsupport
