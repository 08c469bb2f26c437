#pragma once
// The action base classes.  An action is started on a node (startWithTarget), stepped once
// per frame by the action manager (step) until isDone, then stopped (stop).
#include "engine/base/CCObject.h"

namespace engine {

class CCNode;

// The tag of an action that has none.
constexpr int kCCActionTagInvalid = -1;

class CCAction : public CCObject {
public:
    CCAction();
    ~CCAction() override;
    // An autoreleased plain action.
    static CCAction* create();

    // Copies the tag only (into the zone's object when a subclass copies).
    CCObject* copyWithZone(CCZone* zone) override;

    // Progress t in [0, 1] for finite actions; the base class does nothing.
    void update(float t) override;
    virtual bool isDone();
    // Start target = target = `target`.
    virtual void startWithTarget(CCNode* target);
    // Target = null; the start target stays.
    virtual void stop();
    // One frame; dt in seconds.  The base class does nothing.
    virtual void step(float dt);

    CCNode* getTarget() const { return m_pTarget; }
    void setTarget(CCNode* target) { m_pTarget = target; }
    CCNode* getStartTarget() const { return m_pStartTarget; }
    void setStartTarget(CCNode* target) { m_pStartTarget = target; }
    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }

protected:
    CCNode* m_pStartTarget;  // not retained; kept after stop
    CCNode* m_pTarget;       // not retained
    int m_nTag;

private:
    friend class CCActionManager;
    // Set by the action manager when it adds the action: the action is exactly one of the
    // engine's interval classes, whose step and done check are the interval ones, so the
    // manager runs those without the two virtual calls per frame.
    bool m_bIntervalStepping = false;
};

// An action with a duration in seconds.
class CCFiniteTimeAction : public CCAction {
public:
    CCFiniteTimeAction();

    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }

    // A new autoreleased action that plays this one backwards, or null when there is none.
    virtual CCFiniteTimeAction* reverse();

protected:
    float m_fDuration;
};

}  // namespace engine
