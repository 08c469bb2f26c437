#include "engine/base/CCAutoreleasePool.h"
#include "tests/support/TestSupport.h"

namespace enginetest {

void drainPool() {
    engine::CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace enginetest
