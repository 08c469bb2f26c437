#pragma once
// Releases what earlier cases of the process left in the autorelease pools and leaves one
// empty pool, so that a count of live objects taken next sees only the case's own objects (a
// later drain would otherwise destroy a pool an earlier case pushed, and its objects).
#include "engine/base/CCAutoreleasePool.h"
#include "tests/support/TestSupport.h"

namespace modeltest {

inline void settlePools() {
    enginetest::ensurePool();
    engine::CCPoolManager* pools = engine::CCPoolManager::sharedPoolManager();
    while (pools->poolCount() > 1) pools->pop();
    pools->finalize();
}

}  // namespace modeltest
