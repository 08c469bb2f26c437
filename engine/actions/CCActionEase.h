#pragma once
// Ease actions wrap an inner interval action and reshape its time: same duration, and each
// update(t) passes eased(t) to the inner action.  The eased value may leave 0..1 (back and
// elastic easings overshoot).
//
// The easing maths is single precision throughout (powf, exp2f, sinf, cosf; the engine is
// built with -ffp-contract=off), so a table of eased values is reproducible to the bit.
#include "engine/actions/CCActionInterval.h"

namespace engine {

class CCActionEase : public CCActionInterval {
public:
    CCActionEase();
    ~CCActionEase() override;

    // Null (the object released) when the inner action is null.
    static CCActionEase* create(CCActionInterval* inner);
    bool initWithAction(CCActionInterval* inner);

    // Tag and duration, over a copy of the inner action.
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    // No easing: passes t on.
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;

    virtual CCActionInterval* getInnerAction();

protected:
    CCActionInterval* m_pInner;  // retained
};

// A copy of any easing class below is a new action of the same class over a copy of the
// inner action with the same rate or period; it does not carry the tag over.

class CCEaseRateAction : public CCActionEase {
public:
    CCEaseRateAction();

    bool initWithAction(CCActionInterval* inner, float rate);
    using CCActionEase::initWithAction;

    float getRate() const { return m_fRate; }
    void setRate(float rate) { m_fRate = rate; }

protected:
    float m_fRate;
};

// t to the power rate.
class CCEaseIn : public CCEaseRateAction {
public:
    static CCEaseIn* create(CCActionInterval* inner, float rate);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

// t to the power 1 / rate.
class CCEaseOut : public CCEaseRateAction {
public:
    static CCEaseOut* create(CCActionInterval* inner, float rate);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseInOut : public CCEaseRateAction {
public:
    static CCEaseInOut* create(CCActionInterval* inner, float rate);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

// Ends at 0.999, not 1.
class CCEaseExponentialIn : public CCActionEase {
public:
    static CCEaseExponentialIn* create(CCActionInterval* inner);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseExponentialOut : public CCActionEase {
public:
    static CCEaseExponentialOut* create(CCActionInterval* inner);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

// Starts at 0.5 * 2^-10, not 0.
class CCEaseExponentialInOut : public CCActionEase {
public:
    static CCEaseExponentialInOut* create(CCActionInterval* inner);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseSineIn : public CCActionEase {
public:
    static CCEaseSineIn* create(CCActionInterval* inner);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseSineOut : public CCActionEase {
public:
    static CCEaseSineOut* create(CCActionInterval* inner);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseSineInOut : public CCActionEase {
public:
    static CCEaseSineInOut* create(CCActionInterval* inner);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

// The default period (the float 0.3).
constexpr float kCCEaseElasticDefaultPeriod = 0.3f;

class CCEaseElastic : public CCActionEase {
public:
    CCEaseElastic();

    bool initWithAction(CCActionInterval* inner, float period);
    using CCActionEase::initWithAction;

    float getPeriod() const { return m_fPeriod; }
    void setPeriod(float period) { m_fPeriod = period; }

protected:
    float m_fPeriod;
};

// A period of exactly 0 (scene timelines pass their easing option as the period) is used as
// the default 0.3 instead of dividing by it.
class CCEaseElasticIn : public CCEaseElastic {
public:
    static CCEaseElasticIn* create(CCActionInterval* inner);
    static CCEaseElasticIn* createWithPeriod(CCActionInterval* inner, float period);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseElasticOut : public CCEaseElastic {
public:
    static CCEaseElasticOut* create(CCActionInterval* inner);
    static CCEaseElasticOut* createWithPeriod(CCActionInterval* inner, float period);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

// A period of 0 is replaced by 0.45000002 (0.3f * 1.5f, stored) at the first update between
// the ends.
class CCEaseElasticInOut : public CCEaseElastic {
public:
    static CCEaseElasticInOut* create(CCActionInterval* inner);
    static CCEaseElasticInOut* createWithPeriod(CCActionInterval* inner, float period);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseBounce : public CCActionEase {
public:
    // The bounce curve; its thresholds are compared in double precision.
    static float bounceTime(float t);
};

class CCEaseBounceIn : public CCEaseBounce {
public:
    static CCEaseBounceIn* create(CCActionInterval* inner);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseBounceOut : public CCEaseBounce {
public:
    static CCEaseBounceOut* create(CCActionInterval* inner);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseBounceInOut : public CCEaseBounce {
public:
    static CCEaseBounceInOut* create(CCActionInterval* inner);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseBackIn : public CCActionEase {
public:
    static CCEaseBackIn* create(CCActionInterval* inner);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseBackOut : public CCActionEase {
public:
    static CCEaseBackOut* create(CCActionInterval* inner);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseBackInOut : public CCActionEase {
public:
    static CCEaseBackInOut* create(CCActionInterval* inner);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

}  // namespace engine
