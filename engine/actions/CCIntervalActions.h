#pragma once
// The timed actions screens run on their nodes: composition (sequence, spawn, repeat forever,
// delay) and property tweens (move, rotate, scale, skew, fade, tint).  Each create answers an
// autoreleased action set up through CCActionInterval::initWithDuration, so a duration of 0
// becomes the float epsilon.  A copy has the same class and parameters (inner actions are
// copied too), a fresh elapsed time and no target.
#include "engine/actions/CCActionInterval.h"
#include "engine/base/CCProtocols.h"
#include "engine/base/ccTypes.h"
#include "engine/math/CCGeometry.h"

namespace engine {

class CCArray;

// A do-nothing action of duration 0 that pads sequences and spawns built from one action.
class ExtraAction : public CCFiniteTimeAction {
public:
    static ExtraAction* create();

    CCObject* copyWithZone(CCZone* zone) override;
    CCFiniteTimeAction* reverse() override;
    void update(float t) override;
    void step(float dt) override;
    bool isDone() override;
};

// Two actions one after the other; longer lists nest from the left: ((a, b), c).
class CCSequence : public CCActionInterval {
public:
    CCSequence();
    ~CCSequence() override;

    // A list ending with null.  Null when `action1` is null; (action1, ExtraAction) when it
    // is the only action.
    static CCSequence* create(CCFiniteTimeAction* action1, ...) __attribute__((sentinel));
    // Null for a null or empty array; (a0, ExtraAction) for one action.
    static CCSequence* createWithArray(CCArray* actions);
    // Null (refused) when either action is null.
    static CCSequence* createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    bool initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;

    CCFiniteTimeAction* getAction(int index) const { return m_pActions[index]; }
    // Fraction of the duration at which the second action begins (set when started).
    float getSplit() const { return m_split; }
    // Index of the action updated last, -1 before any.
    int getLast() const { return m_last; }

protected:
    CCFiniteTimeAction* m_pActions[2];  // retained
    float m_split;
    int m_last;
};

// Two actions at the same time; the shorter one is padded with a delay.
class CCSpawn : public CCActionInterval {
public:
    CCSpawn();
    ~CCSpawn() override;

    // A list ending with null, nested from the left like the sequence's.
    static CCSpawn* create(CCFiniteTimeAction* action1, ...) __attribute__((sentinel));
    static CCSpawn* createWithArray(CCArray* actions);
    // Null (refused) when either action is null.
    static CCSpawn* createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    bool initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;

    CCFiniteTimeAction* getOne() const { return m_pOne; }
    CCFiniteTimeAction* getTwo() const { return m_pTwo; }

protected:
    CCFiniteTimeAction* m_pOne;  // retained
    CCFiniteTimeAction* m_pTwo;  // retained
};

// Restarts its inner action whenever it ends, carrying the time past the end into the next
// repetition.  At most one restart per frame; never done.
class CCRepeatForever : public CCActionInterval {
public:
    CCRepeatForever();
    ~CCRepeatForever() override;

    // Null (refused) for a null inner action.
    static CCRepeatForever* create(CCActionInterval* inner);
    bool initWithAction(CCActionInterval* inner);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void step(float dt) override;
    bool isDone() override;
    void update(float t) override;
    void stop() override;
    CCFiniteTimeAction* reverse() override;

    CCActionInterval* getInnerAction() const { return m_pInnerAction; }

protected:
    CCActionInterval* m_pInnerAction;  // retained
};

class CCDelayTime : public CCActionInterval {
public:
    static CCDelayTime* create(float d);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

// Turns to an angle by the shorter way round (at most 180 degrees either way).
class CCRotateTo : public CCActionInterval {
public:
    CCRotateTo();

    // The same destination for both axes.
    static CCRotateTo* create(float duration, float deltaAngle);
    virtual bool initWithDuration(float duration, float deltaAngleX, float deltaAngleY);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;
    // None: null.

protected:
    float m_fDstAngleX;
    float m_fStartAngleX;
    float m_fDiffAngleX;
    float m_fDstAngleY;
    float m_fStartAngleY;
    float m_fDiffAngleY;
};

class CCRotateBy : public CCActionInterval {
public:
    CCRotateBy();

    static CCRotateBy* create(float duration, float deltaAngle);
    static CCRotateBy* createXY(float duration, float deltaAngleX, float deltaAngleY);
    bool initWithDuration(float duration, float deltaAngleX, float deltaAngleY);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;

protected:
    float m_fAngleX;
    float m_fStartAngleX;
    float m_fAngleY;
    float m_fStartAngleY;
};

// Moves by a delta.  Whatever else moved the node since the last update carries over, so
// two moves on one node add up.
class CCMoveBy : public CCActionInterval {
public:
    static CCMoveBy* create(float duration, const CCPoint& deltaPosition);
    bool initWithDuration(float duration, const CCPoint& deltaPosition);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;
    // A move by minus the delta known now.
    CCFiniteTimeAction* reverse() override;

protected:
    CCPoint m_positionDelta;
    CCPoint m_startPosition;
    CCPoint m_previousPosition;
};

// Moves to a position: a CCMoveBy whose delta is taken when it starts.
class CCMoveTo : public CCMoveBy {
public:
    static CCMoveTo* create(float duration, const CCPoint& position);
    bool initWithDuration(float duration, const CCPoint& position);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;

protected:
    CCPoint m_endPosition;
};

// Skews to angles by the shorter way; the start skew X is taken modulo 180, Y modulo 360.
class CCSkewTo : public CCActionInterval {
public:
    CCSkewTo();

    static CCSkewTo* create(float duration, float sx, float sy);
    virtual bool initWithDuration(float duration, float sx, float sy);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

protected:
    float m_fStartSkewX;
    float m_fStartSkewY;
    float m_fEndSkewX;
    float m_fEndSkewY;
    float m_fDeltaX;
    float m_fDeltaY;
};

class CCScaleTo : public CCActionInterval {
public:
    CCScaleTo();

    // The same scale for both axes.
    static CCScaleTo* create(float duration, float s);
    static CCScaleTo* createXY(float duration, float sx, float sy);
    bool initWithDuration(float duration, float sx, float sy);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

protected:
    float m_fStartScaleX;
    float m_fStartScaleY;
    float m_fEndScaleX;
    float m_fEndScaleY;
    float m_fDeltaX;
    float m_fDeltaY;
};

// Opacity and colour actions work on targets with colour (CCRGBAProtocol) and do nothing on
// others.  Their values are computed in float and saturated to 0..255 (not a number gives 0),
// so an easing that overshoots holds the end value instead of wrapping round.
uint8_t colorByteFromFloat(float value);

// The colour interface of a colour action's target, looked up when the action starts and
// again only when the action's target has changed since (stopped, or set by hand).
class CCRGBATargetCache {
public:
    void reset(CCNode* target);
    CCRGBAProtocol* of(CCNode* target) {
        if (target != m_pNode) reset(target);
        return m_pRGBA;
    }
    // Whether the cache answers for `target`, and its answer.
    bool isFor(const CCNode* target) const { return target == m_pNode; }
    CCRGBAProtocol* rgba() const { return m_pRGBA; }

private:
    CCNode* m_pNode = nullptr;
    CCRGBAProtocol* m_pRGBA = nullptr;
};

class CCFadeIn : public CCActionInterval {
public:
    static CCFadeIn* create(float d);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;

protected:
    CCRGBATargetCache m_rgbaTarget;
};

class CCFadeOut : public CCActionInterval {
public:
    static CCFadeOut* create(float d);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;

protected:
    CCRGBATargetCache m_rgbaTarget;
};

class CCFadeTo : public CCActionInterval {
public:
    CCFadeTo();

    static CCFadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

protected:
    uint8_t m_toOpacity;
    uint8_t m_fromOpacity;  // 0 until started on a target with colour
    CCRGBATargetCache m_rgbaTarget;
};

class CCTintTo : public CCActionInterval {
public:
    CCTintTo();

    static CCTintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

protected:
    // The end and the start colour side by side, each followed by a byte that stays 0: an
    // update reads all six channels with one 8-byte load.
    struct Ends {
        ccColor3B to;
        uint8_t toSpare;
        ccColor3B from;  // black until started on a target with colour
        uint8_t fromSpare;
    };
    static_assert(sizeof(Ends) == 8, "two colours and their spare bytes");
    alignas(8) Ends m_ends;
    CCRGBATargetCache m_rgbaTarget;
};

}  // namespace engine
