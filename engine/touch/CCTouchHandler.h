#pragma once
// The dispatcher's record of one registered delegate.  A handler keeps its delegate alive
// (one reference on the delegate's CCObject side) for as long as the handler lives.
#include "engine/base/CCObject.h"

namespace engine {

class CCSet;
class CCTouchDelegate;

class CCTouchHandler : public CCObject {
public:
    CCTouchHandler() = default;
    CCTouchHandler(const CCTouchHandler&) = delete;
    CCTouchHandler& operator=(const CCTouchHandler&) = delete;
    ~CCTouchHandler() override;

    // Retains the delegate through its CCObject side: a delegate that is not a CCObject
    // stops the program.  Answers true.
    virtual bool initWithDelegate(CCTouchDelegate* delegate, int priority);

    CCTouchDelegate* getDelegate() const { return m_pDelegate; }
    // Lower values are served first.
    int getPriority() const { return m_nPriority; }

private:
    CCTouchDelegate* m_pDelegate = nullptr;
    CCObject* m_pDelegateObject = nullptr;
    int m_nPriority = 0;
};

// Receives every touch set that no targeted handler swallowed.
class CCStandardTouchHandler : public CCTouchHandler {
public:
    // Autoreleased.
    static CCStandardTouchHandler* handlerWithDelegate(CCTouchDelegate* delegate, int priority);
};

// Receives touches one at a time; follows the touches its delegate claimed at began.
class CCTargetedTouchHandler : public CCTouchHandler {
public:
    CCTargetedTouchHandler();
    ~CCTargetedTouchHandler() override;

    // Autoreleased.
    static CCTargetedTouchHandler* handlerWithDelegate(CCTouchDelegate* delegate, int priority,
                                                       bool swallowsTouches);
    bool initWithDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches);
    using CCTouchHandler::initWithDelegate;

    bool isSwallowsTouches() const { return m_bSwallowsTouches; }
    void setSwallowsTouches(bool swallows) { m_bSwallowsTouches = swallows; }
    // The touches this handler's delegate claimed and that have not ended.
    CCSet* getClaimedTouches() const { return m_pClaimedTouches; }

private:
    bool m_bSwallowsTouches = false;
    CCSet* m_pClaimedTouches;
};

}  // namespace engine
