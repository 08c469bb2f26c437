#include "engine/base/CCObject.h"

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDataVisitor.h"
#include "engine/base/CCScriptSupport.h"
#include "engine/support/CCLog.h"

namespace {
// The live-object count (low 32 bits) and the last object id (high 32 bits, wrapping like a
// 32-bit counter) in one word, so that a construction takes both with one atomic add.  The
// count never goes below zero (only constructed objects are destroyed), so a decrement never
// borrows from the id.  Constant-initialised: objects may be made before main and on any
// thread.
std::atomic<uint64_t> g_objectCounters{0};
constexpr uint64_t kOneObject = 1;
constexpr uint64_t kOneId = uint64_t{1} << 32;

long liveCountOf(uint64_t counters) { return static_cast<long>(static_cast<uint32_t>(counters)); }
}  // namespace

namespace engine {

CCObject* CCCopying::copyWithZone(CCZone*) {
    return nullptr;
}

CCObject::CCObject() : m_uID(0), m_nLuaID(0), m_uReference(1), m_uAutoReleaseCount(0) {
    const uint64_t counters = g_objectCounters.fetch_add(kOneId + kOneObject, std::memory_order_relaxed) + kOneId + kOneObject;
    logLabelledNumber("++++++++ : ", liveCountOf(counters));
    m_uID = static_cast<uint32_t>(counters >> 32);
}

CCObject::CCObject(const CCObject&) : CCObject() {}

CCObject& CCObject::operator=(const CCObject&) {
    return *this;
}

CCObject::~CCObject() {
    if (m_uAutoReleaseCount != 0) CCPoolManager::sharedPoolManager()->removeObject(this);
    // A script engine would be told that its object is gone; none is ever installed, so this
    // only costs a pointer test.
    if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine()) {
        if (m_nLuaID != 0 || engine->getScriptType() == kScriptTypeJavascript) {
            engine->removeScriptObjectByCCObject(this);
        }
    }
    const uint64_t counters = g_objectCounters.fetch_sub(kOneObject, std::memory_order_relaxed) - kOneObject;
    logLabelledNumber("-------- : ", liveCountOf(counters));
}

CCObject* CCObject::autorelease() {
    CCPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

CCObject* CCObject::copy() {
    return copyWithZone(nullptr);
}

bool CCObject::isEqual(const CCObject* object) {
    return this == object;
}

void CCObject::acceptVisitor(CCDataVisitor& visitor) {
    visitor.visitObject(this);
}

void CCObject::update(float) {}

int64_t CCObject::liveObjectCount() {
    return liveCountOf(g_objectCounters.load(std::memory_order_relaxed));
}

}  // namespace engine
