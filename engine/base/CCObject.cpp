#include "engine/base/CCObject.h"

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDataVisitor.h"
#include "engine/base/CCScriptSupport.h"
#include "engine/support/CCLog.h"

namespace {
// Constant-initialised: objects may be made before main and on any thread.
std::atomic<int64_t> g_liveObjects{0};
std::atomic<uint32_t> g_lastObjectId{0};
}  // namespace

namespace engine {

CCObject* CCCopying::copyWithZone(CCZone*) {
    return nullptr;
}

CCObject::CCObject() : m_uID(0), m_nLuaID(0), m_uReference(1), m_uAutoReleaseCount(0) {
    int64_t live = g_liveObjects.fetch_add(1, std::memory_order_relaxed) + 1;
    CCLog("++++++++ : %ld", static_cast<long>(live));
    m_uID = g_lastObjectId.fetch_add(1, std::memory_order_relaxed) + 1;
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
    int64_t live = g_liveObjects.fetch_sub(1, std::memory_order_relaxed) - 1;
    CCLog("-------- : %ld", static_cast<long>(live));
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
    return g_liveObjects.load(std::memory_order_relaxed);
}

}  // namespace engine
