#pragma once
// Actions that complete in one step: show, hide and the callbacks a screen uses to learn
// that an animation ended.  A callback keeps its selector target (and the object of
// CCCallFuncO) alive until the action is destroyed; the data pointer of CCCallFuncND is not
// owned.
#include "engine/actions/CCAction.h"
#include "engine/base/CCSelectors.h"
#include "engine/support/TypeInfo.h"

namespace engine {

class CCActionInstant : public CCFiniteTimeAction {
public:
    CCObject* copyWithZone(CCZone* zone) override;
    bool isDone() override;
    // update(1).
    void step(float dt) override;
    void update(float t) override;
    // An autoreleased copy of this action.
    CCFiniteTimeAction* reverse() override;
};

class CCShow : public CCActionInstant {
public:
    static CCShow* create();

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCHide : public CCActionInstant {
public:
    static CCHide* create();

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

// Calls a member function of its selector target.  A null selector (or a null selector
// target) calls nothing and the action still completes.
class CCCallFunc : public CCActionInstant {
public:
    CCCallFunc();
    ~CCCallFunc() override;

    static CCCallFunc* create(CCObject* selectorTarget, SEL_CallFunc selector);
    // Retains the new selector target, releases the previous one.
    virtual bool initWithTarget(CCObject* selectorTarget);
    // The call, then the script event when a handler is set (no script engine is ever
    // installed, so the handler stays 0).
    virtual void execute();

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;

    CCObject* getTargetCallback() const { return m_pSelectorTarget; }
    int getScriptHandler() const { return m_nScriptHandler; }

    // The class id shared by the callback classes, from the type name of CCCallFunc.
    static constexpr uint32_t kTypeId = typeNameHash("N6engine10CCCallFuncE");

protected:
    CCObject* m_pSelectorTarget;  // retained
    int m_nScriptHandler;
    SEL_CallFunc m_pCallFunc;
};

// Calls a member function with the action's target node.
class CCCallFuncN : public CCCallFunc, public TypeInfo {
public:
    CCCallFuncN();

    static CCCallFuncN* create(CCObject* selectorTarget, SEL_CallFuncN selector);
    virtual bool initWithTarget(CCObject* selectorTarget, SEL_CallFuncN selector);
    using CCCallFunc::initWithTarget;

    long getClassTypeInfo() override;
    CCObject* copyWithZone(CCZone* zone) override;
    void execute() override;

protected:
    SEL_CallFuncN m_pCallFuncN;
};

// Calls a member function with the action's target node and a data pointer (not owned).
class CCCallFuncND : public CCCallFuncN {
public:
    CCCallFuncND();

    static CCCallFuncND* create(CCObject* selectorTarget, SEL_CallFuncND selector, void* data);
    virtual bool initWithTarget(CCObject* selectorTarget, SEL_CallFuncND selector, void* data);
    using CCCallFuncN::initWithTarget;

    CCObject* copyWithZone(CCZone* zone) override;
    void execute() override;

protected:
    SEL_CallFuncND m_pCallFuncND;
    void* m_pData;
};

// Calls a member function with an object, which it keeps alive.
class CCCallFuncO : public CCCallFunc, public TypeInfo {
public:
    CCCallFuncO();
    ~CCCallFuncO() override;

    static CCCallFuncO* create(CCObject* selectorTarget, SEL_CallFuncO selector, CCObject* object);
    virtual bool initWithTarget(CCObject* selectorTarget, SEL_CallFuncO selector, CCObject* object);
    using CCCallFunc::initWithTarget;

    long getClassTypeInfo() override;
    CCObject* copyWithZone(CCZone* zone) override;
    void execute() override;

    CCObject* getObject() const { return m_pObject; }
    // Retains the new object and releases the old one, unless they are the same.
    void setObject(CCObject* object);

protected:
    SEL_CallFuncO m_pCallFuncO;
    CCObject* m_pObject;  // retained
};

}  // namespace engine
