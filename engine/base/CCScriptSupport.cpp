/*
 * Hands out the shared script manager and builds autoreleased handler entries, numbered from one
 * atomic counter. An entry carries its handler id until destruction, when it offers the id back to
 * whatever engine the manager reports. Touch entries add only their touch settings and leave
 * numbering and hand-back to the base class.
 */
#include "engine/base/CCScriptSupport.h"

#include <atomic>

namespace engine {

namespace {
// The last entry id handed out; the first entry gets 1.
std::atomic<int> newEntryId{0};
}  // namespace

CCScriptEngineManager* CCScriptEngineManager::sharedManager() {
    static CCScriptEngineManager manager;
    return &manager;
}

// fetch_add returns the value before the addition, so the + 1 gives the first entry 1. Relaxed
// order is enough, since only the uniqueness of the number matters.
CCScriptHandlerEntry::CCScriptHandlerEntry(int nHandler)
    : m_nHandler(nHandler), m_nEntryId(newEntryId.fetch_add(1, std::memory_order_relaxed) + 1) {}

CCScriptHandlerEntry* CCScriptHandlerEntry::create(int nHandler) {
    CCScriptHandlerEntry* entry = new CCScriptHandlerEntry(nHandler);
    entry->autorelease();
    return entry;
}

CCScriptHandlerEntry::~CCScriptHandlerEntry() {
    if (m_nHandler != 0) {
        if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine()) {
            engine->removeScriptHandler(m_nHandler);
        }
        m_nHandler = 0;
    }
}

CCTouchScriptHandlerEntry::CCTouchScriptHandlerEntry(int nHandler, bool bIsMultiTouches,
                                                     int nPriority, bool bSwallowsTouches)
    : CCScriptHandlerEntry(nHandler),
      m_bIsMultiTouches(bIsMultiTouches),
      m_nPriority(nPriority),
      m_bSwallowsTouches(bSwallowsTouches) {}

CCTouchScriptHandlerEntry* CCTouchScriptHandlerEntry::create(int nHandler, bool bIsMultiTouches,
                                                             int nPriority, bool bSwallowsTouches) {
    CCTouchScriptHandlerEntry* entry =
        new CCTouchScriptHandlerEntry(nHandler, bIsMultiTouches, nPriority, bSwallowsTouches);
    entry->autorelease();
    return entry;
}

}  // namespace engine
