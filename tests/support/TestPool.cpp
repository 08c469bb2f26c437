/*
 * Works on the shared pool manager: draining pops a pool, and one is pushed only when none is
 * current.
 */
#include "engine/base/CCAutoreleasePool.h"
#include "tests/support/TestSupport.h"

namespace enginetest {

void drainPool() {
    engine::CCPoolManager::sharedPoolManager()->pop();
}

void ensurePool() {
    engine::CCPoolManager* manager = engine::CCPoolManager::sharedPoolManager();
    if (manager->getCurrentPool() == nullptr) manager->push();
}

}  // namespace enginetest
