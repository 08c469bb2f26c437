/*
 * Actions that finish in a single step: show or hide a node, or call a member function on an
 * object. isDone is true from the start, and step runs update, where the subclasses put their
 * effect. The call actions route update to execute, so each variant changes only what it passes to
 * the receiver. They retain the receiver, while the node an action runs on is only borrowed
 * between start and stop.
 */
#include "engine/actions/CCActionInstant.h"

#include "engine/base/CCNode.h"
#include "engine/base/CCScriptSupport.h"

namespace engine {

namespace {

void removeScriptHandler(int handler) {
    // Handle 0 stands for no handler. Without a script engine there is nothing to unregister from,
    // so the call does nothing.
    if (handler == 0) return;
    if (CCScriptEngineProtocol* script = CCScriptEngineManager::sharedManager()->getScriptEngine()) {
        script->removeScriptHandler(handler);
    }
}

}  // namespace

// ---------------------------------------------------------------- CCActionInstant

CCObject* CCActionInstant::copyWithZone(CCZone* zone) {
    CCActionInstant* copy = zoneCopyTarget<CCActionInstant>(zone);
    // The second zone carries the object made here down to CCAction::copyWithZone, which then
    // writes the tag into it instead of making a plain CCAction. The subclasses below pass theirs
    // down the same way.
    CCZone own(copy);
    CCFiniteTimeAction::copyWithZone(&own);
    return copy;
}

bool CCActionInstant::isDone() {
    return true;
}

void CCActionInstant::step(float) {
    // The overrides in the subclasses ignore the value, so a direct call to update with any other
    // t triggers the effect as well.
    update(1.0f);
}

void CCActionInstant::update(float) {}

CCFiniteTimeAction* CCActionInstant::reverse() {
    // An action that keeps this reverse repeats its own effect when reversed. The autorelease
    // gives up the reference that copy() returned.
    CCObject* copy = this->copy();
    copy->autorelease();
    return static_cast<CCFiniteTimeAction*>(copy);
}

// ---------------------------------------------------------------- CCShow / CCHide

CCShow* CCShow::create() {
    CCShow* action = new CCShow();
    action->autorelease();
    return action;
}

CCObject* CCShow::copyWithZone(CCZone* zone) {
    CCShow* copy = zoneCopyTarget<CCShow>(zone);
    CCZone own(copy);
    CCActionInstant::copyWithZone(&own);
    return copy;
}

void CCShow::update(float) {
    // The target is null before startWithTarget and after stop, so an update at those times
    // changes nothing.
    if (m_pTarget != nullptr) m_pTarget->setVisible(true);
}

CCFiniteTimeAction* CCShow::reverse() {
    return CCHide::create();
}

CCHide* CCHide::create() {
    CCHide* action = new CCHide();
    action->autorelease();
    return action;
}

CCObject* CCHide::copyWithZone(CCZone* zone) {
    CCHide* copy = zoneCopyTarget<CCHide>(zone);
    CCZone own(copy);
    CCActionInstant::copyWithZone(&own);
    return copy;
}

void CCHide::update(float) {
    if (m_pTarget != nullptr) m_pTarget->setVisible(false);
}

CCFiniteTimeAction* CCHide::reverse() {
    return CCShow::create();
}

// ---------------------------------------------------------------- CCCallFunc

CCCallFunc::CCCallFunc() : m_pSelectorTarget(nullptr), m_nScriptHandler(0), m_pCallFunc(nullptr) {}

CCCallFunc::~CCCallFunc() {
    removeScriptHandler(m_nScriptHandler);
    if (m_pSelectorTarget != nullptr) m_pSelectorTarget->release();
}

CCCallFunc* CCCallFunc::create(CCObject* selectorTarget, SEL_CallFunc selector) {
    CCCallFunc* action = new CCCallFunc();
    if (!action->initWithTarget(selectorTarget)) {
        delete action;
        return nullptr;
    }
    action->m_pCallFunc = selector;
    action->autorelease();
    return action;
}

bool CCCallFunc::initWithTarget(CCObject* selectorTarget) {
    // Retaining the new receiver first keeps it alive when it is the same object as the old one.
    // Null is accepted; execute then does nothing.
    if (selectorTarget != nullptr) selectorTarget->retain();
    if (m_pSelectorTarget != nullptr) m_pSelectorTarget->release();
    m_pSelectorTarget = selectorTarget;
    return true;
}

// The calls go through locals: GCC's vptr check of a member read inside a pointer-to-member
// call checks a wrong address in classes with a second base.
void CCCallFunc::execute() {
    CCObject* receiver = m_pSelectorTarget;
    const SEL_CallFunc selector = m_pCallFunc;
    if (selector != nullptr && receiver != nullptr) (receiver->*selector)();
    // A script handler would get its call-function event here; no script engine exists.
}

CCObject* CCCallFunc::copyWithZone(CCZone* zone) {
    CCCallFunc* copy = zoneCopyTarget<CCCallFunc>(zone);
    CCZone own(copy);
    CCActionInstant::copyWithZone(&own);
    copy->initWithTarget(m_pSelectorTarget);
    copy->m_pCallFunc = m_pCallFunc;
    // A script handler would be registered anew for the copy; without a script engine there
    // is none to carry over.
    return copy;
}

void CCCallFunc::update(float) {
    // The subclasses override execute and not update, so this one entry point serves them too.
    execute();
}

// ---------------------------------------------------------------- CCCallFuncN

CCCallFuncN::CCCallFuncN() : m_pCallFuncN(nullptr) {}

CCCallFuncN* CCCallFuncN::create(CCObject* selectorTarget, SEL_CallFuncN selector) {
    CCCallFuncN* action = new CCCallFuncN();
    if (!action->initWithTarget(selectorTarget, selector)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool CCCallFuncN::initWithTarget(CCObject* selectorTarget, SEL_CallFuncN selector) {
    if (!CCCallFunc::initWithTarget(selectorTarget)) return false;
    m_pCallFuncN = selector;
    return true;
}

long CCCallFuncN::getClassTypeInfo() {
    return static_cast<long>(kTypeId);
}

CCObject* CCCallFuncN::copyWithZone(CCZone* zone) {
    CCCallFuncN* copy = zoneCopyTarget<CCCallFuncN>(zone);
    CCZone own(copy);
    // Goes straight to the CCActionInstant copy and skips CCCallFunc's: this class's execute does
    // not use m_pCallFunc, so only the receiver and m_pCallFuncN need setting.
    CCActionInstant::copyWithZone(&own);
    copy->initWithTarget(m_pSelectorTarget, m_pCallFuncN);
    return copy;
}

void CCCallFuncN::execute() {
    CCObject* receiver = m_pSelectorTarget;
    const SEL_CallFuncN selector = m_pCallFuncN;
    // The node is read at call time and passed on unchecked: the receiver gets null if update runs
    // before start or after stop.
    CCNode* node = m_pTarget;
    if (selector != nullptr && receiver != nullptr) (receiver->*selector)(node);
    // A script handler would get its call-function event (with the target node) here.
}

// ---------------------------------------------------------------- CCCallFuncND

CCCallFuncND::CCCallFuncND() : m_pCallFuncND(nullptr), m_pData(nullptr) {}

CCCallFuncND* CCCallFuncND::create(CCObject* selectorTarget, SEL_CallFuncND selector, void* data) {
    CCCallFuncND* action = new CCCallFuncND();
    if (!action->initWithTarget(selectorTarget, selector, data)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool CCCallFuncND::initWithTarget(CCObject* selectorTarget, SEL_CallFuncND selector, void* data) {
    if (!CCCallFunc::initWithTarget(selectorTarget)) return false;
    m_pCallFuncND = selector;
    // Stored as a bare pointer: no reference is taken, nothing here frees it, and copies share it.
    // The caller must keep the data valid for as long as the action or a copy may run.
    m_pData = data;
    return true;
}

CCObject* CCCallFuncND::copyWithZone(CCZone* zone) {
    CCCallFuncND* copy = zoneCopyTarget<CCCallFuncND>(zone);
    CCZone own(copy);
    CCActionInstant::copyWithZone(&own);
    copy->initWithTarget(m_pSelectorTarget, m_pCallFuncND, m_pData);
    return copy;
}

void CCCallFuncND::execute() {
    CCObject* receiver = m_pSelectorTarget;
    const SEL_CallFuncND selector = m_pCallFuncND;
    CCNode* node = m_pTarget;
    void* data = m_pData;
    if (selector != nullptr && receiver != nullptr) (receiver->*selector)(node, data);
}

// ---------------------------------------------------------------- CCCallFuncO

CCCallFuncO::CCCallFuncO() : m_pCallFuncO(nullptr), m_pObject(nullptr) {}

CCCallFuncO::~CCCallFuncO() {
    if (m_pObject != nullptr) m_pObject->release();
}

CCCallFuncO* CCCallFuncO::create(CCObject* selectorTarget, SEL_CallFuncO selector, CCObject* object) {
    CCCallFuncO* action = new CCCallFuncO();
    if (!action->initWithTarget(selectorTarget, selector, object)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool CCCallFuncO::initWithTarget(CCObject* selectorTarget, SEL_CallFuncO selector, CCObject* object) {
    if (!CCCallFunc::initWithTarget(selectorTarget)) return false;
    // Goes through setObject so that an object from an earlier init is released. A copy passes the
    // same object here, so it is shared and not duplicated.
    setObject(object);
    m_pCallFuncO = selector;
    return true;
}

long CCCallFuncO::getClassTypeInfo() {
    return static_cast<long>(kTypeId);
}

CCObject* CCCallFuncO::copyWithZone(CCZone* zone) {
    CCCallFuncO* copy = zoneCopyTarget<CCCallFuncO>(zone);
    CCZone own(copy);
    CCActionInstant::copyWithZone(&own);
    copy->initWithTarget(m_pSelectorTarget, m_pCallFuncO, m_pObject);
    return copy;
}

void CCCallFuncO::execute() {
    CCObject* receiver = m_pSelectorTarget;
    const SEL_CallFuncO selector = m_pCallFuncO;
    CCObject* object = m_pObject;
    if (selector != nullptr && receiver != nullptr) (receiver->*selector)(object);
}

void CCCallFuncO::setObject(CCObject* object) {
    if (object == m_pObject) return;
    // Retain comes before release because the old object may hold the last reference to the new
    // one; releasing first could then destroy the new object.
    if (object != nullptr) object->retain();
    if (m_pObject != nullptr) m_pObject->release();
    m_pObject = object;
}

}  // namespace engine
