/*
 * Implements the timed actions: composites that run other actions one after the other, together or
 * endlessly, and tweens that move, turn, skew, scale, fade or tint a node. Where a tween has a
 * goal it is stored at init; startWithTarget reads the node's present state, and update writes the
 * value for a progress t, so starting has to come before updating. Sequences and spawns retain two
 * children and drive them through update, not step, with t remapped by the sequence to each
 * child's share. Copies are rebuilt from the goals and carry no running state, so a copy must be
 * started itself.
 */
#include "engine/actions/CCIntervalActions.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#include <emmintrin.h>
// Selects the vector branch of tintWord. That branch returns red in the lowest byte of the word,
// which matches memory order on a little-endian machine alone, hence the byte order test.
#define ENGINE_TINT_SSE2 1
#endif

#include "engine/base/CCArray.h"
#include "engine/base/CCNode.h"
#include "engine/base/CCProtocols.h"
#include "engine/support/CCAssert.h"

namespace engine {

namespace {

// x modulo `range` keeping x's sign (a positive value by range, others by -range).
float signedModulo(float x, float range) {
    // fmod takes its sign from x and ignores that of the divisor, so 450 gives 90 and -450 gives
    // -90 for a range of 360.
    return x > 0.0f ? std::fmod(x, range) : std::fmod(x, -range);
}

// The shorter way round: above 180 turns the other way, then below -180 too.
float shorterTurn(float diff) {
    // 270 becomes -90 and -270 becomes 90, while exactly 180 or -180 stays. At most one full turn
    // is taken off or added: a difference of 720 becomes 360.
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    return diff;
}

// An entry of another type comes back as null from the cast; the callers hand that on to
// createWithTwoActions, which refuses it.
CCFiniteTimeAction* actionAt(CCArray* actions, unsigned int index) {
    return dynamic_cast<CCFiniteTimeAction*>(actions->objectAtIndex(index));
}

}  // namespace

// Clamping comes before the cast because converting a float outside the integer's range is
// undefined in C++. Nothing is rounded: 127.5 gives 127.
uint8_t colorByteFromFloat(float value) {
    // Negatives and not-a-number give 0, 255 and above 255; the conversion truncates toward
    // zero.
    return static_cast<uint8_t>(static_cast<int>(selectBelow(selectAbove(value, 0.0f), 255.0f)));
}

// ---------------------------------------------------------------- ExtraAction

ExtraAction* ExtraAction::create() {
    ExtraAction* action = new ExtraAction();
    action->autorelease();
    return action;
}

// There is no state to carry over, so a fresh object serves as the copy. The zone is ignored,
// which means a subclass cannot have its own object filled in through it.
CCObject* ExtraAction::copyWithZone(CCZone*) {
    return new ExtraAction();
}

CCFiniteTimeAction* ExtraAction::reverse() {
    return ExtraAction::create();
}

// Being done from the start lets the filler stand as the second half of a pair without doing
// anything to the node.
void ExtraAction::update(float) {}

void ExtraAction::step(float) {}

bool ExtraAction::isDone() {
    return true;
}

// ---------------------------------------------------------------- CCSequence

CCSequence::CCSequence() : m_pActions{nullptr, nullptr}, m_split(0.0f), m_last(-1) {}

// The children are still null when the sequence was never initialised, so each is tested before
// its release.
CCSequence::~CCSequence() {
    if (m_pActions[0] != nullptr) m_pActions[0]->release();
    if (m_pActions[1] != nullptr) m_pActions[1]->release();
}

CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    CC_REFUSE_IF_RET(one == nullptr || two == nullptr, "a sequence needs two actions", nullptr);
    CCSequence* sequence = new CCSequence();
    sequence->initWithTwoActions(one, two);
    sequence->autorelease();
    return sequence;
}

bool CCSequence::initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    CC_REFUSE_IF_RET(one == nullptr || two == nullptr, "a sequence needs two actions", false);
    // Two children without duration add up to 0, which the base turns into the float epsilon;
    // startWithTarget can then divide by m_fDuration.
    CCActionInterval::initWithDuration(one->getDuration() + two->getDuration());
    // The new children are retained before the old ones go, so initialising again with a child
    // already held cannot destroy it in between.
    one->retain();
    two->retain();
    if (m_pActions[0] != nullptr) m_pActions[0]->release();
    if (m_pActions[1] != nullptr) m_pActions[1]->release();
    m_pActions[0] = one;
    m_pActions[1] = two;
    return true;
}

// Sequences and spawns of more than two actions nest pairs from the left; a single action
// is paired with an action that does nothing.
template <typename Pair>
Pair* chainList(CCFiniteTimeAction* first, va_list params) {
    // The argument list has to end with a null pointer, the one sign of its end. For a, b, c, null
    // the loop builds (a, b) and then ((a, b), c).
    if (first == nullptr) return nullptr;
    CCFiniteTimeAction* next = va_arg(params, CCFiniteTimeAction*);
    if (next == nullptr) return Pair::createWithTwoActions(first, ExtraAction::create());
    Pair* pair = nullptr;
    CCFiniteTimeAction* previous = first;
    while (next != nullptr) {
        // Each pair is autoreleased and is kept alive by the next pair, which retains it; the
        // outermost one is left to the caller to retain.
        pair = Pair::createWithTwoActions(previous, next);
        previous = pair;
        next = va_arg(params, CCFiniteTimeAction*);
    }
    return pair;
}

// Nests an array's entries in the same way as chainList; a null or empty array gives null. An
// entry that is not a finite-time action makes its pair null, which ends the loop, so the caller
// gets null and not a shortened chain.
template <typename Pair>
Pair* chainArray(CCArray* actions) {
    if (actions == nullptr || actions->count() == 0) return nullptr;
    CCFiniteTimeAction* previous = actionAt(actions, 0);
    if (actions->count() == 1) return Pair::createWithTwoActions(previous, ExtraAction::create());
    Pair* pair = nullptr;
    for (unsigned int i = 1; i < actions->count() && previous != nullptr; ++i) {
        pair = Pair::createWithTwoActions(previous, actionAt(actions, i));
        previous = pair;
    }
    return pair;
}

CCSequence* CCSequence::create(CCFiniteTimeAction* action1, ...) {
    va_list params;
    // chainList reads on through params, but va_end has to stay in the function that called
    // va_start.
    va_start(params, action1);
    CCSequence* result = chainList<CCSequence>(action1, params);
    va_end(params);
    return result;
}

CCSequence* CCSequence::createWithArray(CCArray* actions) {
    return chainArray<CCSequence>(actions);
}

CCObject* CCSequence::copyWithZone(CCZone* zone) {
    CCSequence* copy = zoneCopyTarget<CCSequence>(zone);
    // Passing the copy on in a new zone makes the base class fill in this object and not allocate
    // a plain interval. The other copyWithZone methods below use the same step.
    CCZone own(copy);
    CCActionInterval::copyWithZone(&own);
    // The children are copied too, because an action holds the state of its run and two sequences
    // sharing one child would disturb each other.
    CCObject* first = m_pActions[0]->copy();
    CCObject* second = m_pActions[1]->copy();
    copy->initWithTwoActions(static_cast<CCFiniteTimeAction*>(first),
                             static_cast<CCFiniteTimeAction*>(second));
    // copy() handed over a reference of its own and the new sequence has retained both children,
    // so these references are given back.
    first->release();
    second->release();
    return copy;
}

void CCSequence::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // The split is the first child's share of the whole: durations 1 and 3 give 0.25. Neither
    // child is started here; update starts each one when progress enters its part, so the second
    // reads the node as the first left it.
    m_split = m_pActions[0]->getDuration() / m_fDuration;
    m_last = -1;
}

void CCSequence::stop() {
    // m_last is the child that ran most recently, or -1 before the first update. The other child
    // was already stopped when update crossed the split.
    if (m_last != -1) m_pActions[m_last]->stop();
    CCActionInterval::stop();
}

void CCSequence::update(float t) {
    int found;
    float localTime;
    if (t < m_split) {
        found = 0;
        // With a split of 0 a t below it is negative; the first child then goes to its end, which
        // avoids a division by zero.
        localTime = m_split != 0.0f ? t / m_split : 1.0f;
        if (m_last == 1) {
            // Back below the split after the second action ran (an overshooting easing):
            // rewind the second action.
            m_pActions[1]->update(0.0f);
            // m_last is still 1 here, so the first action is started again further down.
            m_pActions[1]->stop();
        }
    } else {
        found = 1;
        // A split of 1 leaves the second child no time of its own: it goes straight to its end,
        // and 1 - m_split is not used as a divisor.
        localTime = m_split == 1.0f ? 1.0f : (t - m_split) / (1.0f - m_split);
        if (m_last == -1) {
            // Jumped past the split in one frame: the first action still runs to its end.
            m_pActions[0]->startWithTarget(m_pTarget);
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        } else if (m_last == 0) {
            // The last frame usually left the first child short of its end. It is brought to
            // exactly 1 before the second child starts, as that one may take its start values from
            // the node.
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        }
    }
    // Keeps a child that reports itself done, such as ExtraAction, from being updated again in
    // later frames. A plain interval child goes on, since its own elapsed time stays 0 while it is
    // driven through update.
    if (found == m_last && m_pActions[found]->isDone()) return;
    // Starting happens on entering a part, after the other child has been finished or rewound
    // above.
    if (found != m_last) m_pActions[found]->startWithTarget(m_pTarget);
    m_pActions[found]->update(localTime);
    m_last = found;
}

CCFiniteTimeAction* CCSequence::reverse() {
    // Both the order and the children are reversed: (a, b) becomes (reverse of b, reverse of a). A
    // child without a reverse returns null, and the pair is then refused.
    return createWithTwoActions(m_pActions[1]->reverse(), m_pActions[0]->reverse());
}

// ---------------------------------------------------------------- CCSpawn

CCSpawn::CCSpawn() : m_pOne(nullptr), m_pTwo(nullptr) {}

CCSpawn::~CCSpawn() {
    if (m_pOne != nullptr) m_pOne->release();
    if (m_pTwo != nullptr) m_pTwo->release();
}

CCSpawn* CCSpawn::createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    CC_REFUSE_IF_RET(one == nullptr || two == nullptr, "a spawn needs two actions", nullptr);
    CCSpawn* spawn = new CCSpawn();
    spawn->initWithTwoActions(one, two);
    spawn->autorelease();
    return spawn;
}

bool CCSpawn::initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    CC_REFUSE_IF_RET(one == nullptr || two == nullptr, "a spawn needs two actions", false);
    const float d1 = one->getDuration();
    const float d2 = two->getDuration();
    // The spawn lasts as long as its longer child.
    CCActionInterval::initWithDuration(d1 > d2 ? d1 : d2);
    CCFiniteTimeAction* first = one;
    CCFiniteTimeAction* second = two;
    // Both children receive the same t, so they must be equally long to keep their own pace. With
    // durations 2 and 5 the first becomes a sequence of itself and a delay of 3; its split of 0.4
    // ends it after 2 of the 5 seconds.
    if (d1 > d2) {
        second = CCSequence::createWithTwoActions(two, CCDelayTime::create(d1 - d2));
    } else if (d1 < d2) {
        first = CCSequence::createWithTwoActions(one, CCDelayTime::create(d2 - d1));
    }
    // Retaining first also keeps a freshly made padding sequence, which is autoreleased, and
    // protects a child that is passed in again.
    first->retain();
    second->retain();
    if (m_pOne != nullptr) m_pOne->release();
    if (m_pTwo != nullptr) m_pTwo->release();
    m_pOne = first;
    m_pTwo = second;
    return true;
}

CCSpawn* CCSpawn::create(CCFiniteTimeAction* action1, ...) {
    va_list params;
    va_start(params, action1);
    CCSpawn* result = chainList<CCSpawn>(action1, params);
    va_end(params);
    return result;
}

CCSpawn* CCSpawn::createWithArray(CCArray* actions) {
    return chainArray<CCSpawn>(actions);
}

CCObject* CCSpawn::copyWithZone(CCZone* zone) {
    CCSpawn* copy = zoneCopyTarget<CCSpawn>(zone);
    CCZone own(copy);
    CCActionInterval::copyWithZone(&own);
    CCObject* first = m_pOne->copy();
    CCObject* second = m_pTwo->copy();
    // The children copied are the padded ones, equally long up to float rounding, so init finds no
    // real gap left to fill.
    copy->initWithTwoActions(static_cast<CCFiniteTimeAction*>(first),
                             static_cast<CCFiniteTimeAction*>(second));
    first->release();
    second->release();
    return copy;
}

void CCSpawn::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // Both children are started before either is updated. They are used without a null test, so
    // the spawn must have been initialised.
    m_pOne->startWithTarget(target);
    m_pTwo->startWithTarget(target);
}

void CCSpawn::stop() {
    m_pOne->stop();
    m_pTwo->stop();
    CCActionInterval::stop();
}

void CCSpawn::update(float t) {
    // Within a frame the second child is updated after the first; where both set the same
    // property, the second one's value stays.
    if (m_pOne != nullptr) m_pOne->update(t);
    if (m_pTwo != nullptr) m_pTwo->update(t);
}

CCFiniteTimeAction* CCSpawn::reverse() {
    // A padded child is a sequence ending in a delay, so its reverse begins with that delay. The
    // shorter action thus waits first and finishes together with the longer one, as a mirror image
    // in time requires.
    return createWithTwoActions(m_pOne->reverse(), m_pTwo->reverse());
}

// ---------------------------------------------------------------- CCRepeatForever

CCRepeatForever::CCRepeatForever() : m_pInnerAction(nullptr) {}

CCRepeatForever::~CCRepeatForever() {
    if (m_pInnerAction != nullptr) m_pInnerAction->release();
}

CCRepeatForever* CCRepeatForever::create(CCActionInterval* inner) {
    CC_REFUSE_IF_RET(inner == nullptr, "nothing to repeat", nullptr);
    CCRepeatForever* repeat = new CCRepeatForever();
    repeat->initWithAction(inner);
    repeat->autorelease();
    return repeat;
}

bool CCRepeatForever::initWithAction(CCActionInterval* inner) {
    CC_REFUSE_IF_RET(inner == nullptr, "nothing to repeat", false);
    // The duration becomes the float epsilon and paces nothing, as step works with the inner
    // action's own clock and isDone does not look at it.
    CCActionInterval::initWithDuration(0.0f);
    inner->retain();
    if (m_pInnerAction != nullptr) m_pInnerAction->release();
    m_pInnerAction = inner;
    return true;
}

CCObject* CCRepeatForever::copyWithZone(CCZone* zone) {
    CCRepeatForever* copy = zoneCopyTarget<CCRepeatForever>(zone);
    CCZone own(copy);
    CCActionInterval::copyWithZone(&own);
    CCObject* inner = m_pInnerAction->copy();
    copy->initWithAction(static_cast<CCActionInterval*>(inner));
    inner->release();
    return copy;
}

void CCRepeatForever::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_pInnerAction->startWithTarget(target);
}

// Replaces the interval stepping altogether: this action's own elapsed time and first tick are not
// used, and the inner action is stepped with the full frame time.
void CCRepeatForever::step(float dt) {
    m_pInnerAction->step(dt);
    if (m_pInnerAction->isDone()) {
        // The time past the end is carried into the next run so that the loop does not drift. An
        // inner action of duration 1 that has reached 1.02 is restarted and stepped by 0.02. A
        // frame longer than a whole run causes one restart; what is still over remains in the
        // elapsed time for the next step.
        const float over = m_pInnerAction->getElapsed() - m_pInnerAction->getDuration();
        m_pInnerAction->startWithTarget(m_pTarget);
        m_pInnerAction->step(0.0f);  // consumes the first tick only
        m_pInnerAction->step(over);
    }
}

// The action manager therefore does not drop it as finished; it runs until somebody removes it.
bool CCRepeatForever::isDone() {
    return false;
}

// The work is done in step. CCSequence and CCSpawn drive their children through update, so as
// their child this action moves nothing.
void CCRepeatForever::update(float) {}

void CCRepeatForever::stop() {
    // The inner action is left as it is.
    CCAction::stop();
}

CCFiniteTimeAction* CCRepeatForever::reverse() {
    CCFiniteTimeAction* inner = m_pInnerAction->reverse();
    // When the inner action has no reverse, the cast passes the null on and create refuses it.
    return CCRepeatForever::create(dynamic_cast<CCActionInterval*>(inner));
}

// ---------------------------------------------------------------- CCDelayTime

CCDelayTime* CCDelayTime::create(float d) {
    CCDelayTime* action = new CCDelayTime();
    action->initWithDuration(d);
    action->autorelease();
    return action;
}

// The base already copies the duration, which is all a delay consists of.
CCObject* CCDelayTime::copyWithZone(CCZone* zone) {
    CCDelayTime* copy = zoneCopyTarget<CCDelayTime>(zone);
    CCZone own(copy);
    CCActionInterval::copyWithZone(&own);
    return copy;
}

// Waiting needs no work per frame: the time is counted by the base class, or by the sequence that
// holds the delay.
void CCDelayTime::update(float) {}

CCFiniteTimeAction* CCDelayTime::reverse() {
    return CCDelayTime::create(m_fDuration);
}

// ---------------------------------------------------------------- CCRotateTo

CCRotateTo::CCRotateTo()
    : m_fDstAngleX(0.0f),
      m_fStartAngleX(0.0f),
      m_fDiffAngleX(0.0f),
      m_fDstAngleY(0.0f),
      m_fStartAngleY(0.0f),
      m_fDiffAngleY(0.0f) {}

// Despite its name, deltaAngle is the angle to end at; startWithTarget works out the change from
// the node's rotation at that time. The one value is used for both axes.
CCRotateTo* CCRotateTo::create(float duration, float deltaAngle) {
    CCRotateTo* action = new CCRotateTo();
    action->initWithDuration(duration, deltaAngle, deltaAngle);
    action->autorelease();
    return action;
}

bool CCRotateTo::initWithDuration(float duration, float deltaAngleX, float deltaAngleY) {
    CCActionInterval::initWithDuration(duration);
    m_fDstAngleX = deltaAngleX;
    m_fDstAngleY = deltaAngleY;
    return true;
}

CCObject* CCRotateTo::copyWithZone(CCZone* zone) {
    CCRotateTo* copy = zoneCopyTarget<CCRotateTo>(zone);
    CCZone own(copy);
    CCActionInterval::copyWithZone(&own);
    copy->initWithDuration(m_fDuration, m_fDstAngleX, m_fDstAngleY);
    return copy;
}

void CCRotateTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // Without a node there is nothing to read the start from, and update does nothing either.
    if (target == nullptr) return;
    // From 350 to 10 the difference is -340, which becomes +20. The node turns on through 360 and
    // ends at 370, the same direction as 10, without swinging back almost a full turn.
    m_fStartAngleX = signedModulo(target->getRotationX(), 360.0f);
    m_fDiffAngleX = shorterTurn(m_fDstAngleX - m_fStartAngleX);
    m_fStartAngleY = signedModulo(target->getRotationY(), 360.0f);
    m_fDiffAngleY = shorterTurn(m_fDstAngleY - m_fStartAngleY);
}

void CCRotateTo::update(float t) {
    if (m_pTarget == nullptr) return;
    m_pTarget->setRotationX(m_fStartAngleX + m_fDiffAngleX * t);
    m_pTarget->setRotationY(m_fStartAngleY + m_fDiffAngleY * t);
}

// ---------------------------------------------------------------- CCRotateBy

CCRotateBy::CCRotateBy() : m_fAngleX(0.0f), m_fStartAngleX(0.0f), m_fAngleY(0.0f), m_fStartAngleY(0.0f) {}

CCRotateBy* CCRotateBy::create(float duration, float deltaAngle) {
    return createXY(duration, deltaAngle, deltaAngle);
}

CCRotateBy* CCRotateBy::createXY(float duration, float deltaAngleX, float deltaAngleY) {
    CCRotateBy* action = new CCRotateBy();
    action->initWithDuration(duration, deltaAngleX, deltaAngleY);
    action->autorelease();
    return action;
}

bool CCRotateBy::initWithDuration(float duration, float deltaAngleX, float deltaAngleY) {
    CCActionInterval::initWithDuration(duration);
    m_fAngleX = deltaAngleX;
    m_fAngleY = deltaAngleY;
    return true;
}

CCObject* CCRotateBy::copyWithZone(CCZone* zone) {
    CCRotateBy* copy = zoneCopyTarget<CCRotateBy>(zone);
    CCZone own(copy);
    CCActionInterval::copyWithZone(&own);
    copy->initWithDuration(m_fDuration, m_fAngleX, m_fAngleY);
    return copy;
}

void CCRotateBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    // Unlike in CCRotateTo the rotation is taken as it is and the change is not shortened, so an
    // angle of 720 makes two full turns.
    m_fStartAngleX = target->getRotationX();
    m_fStartAngleY = target->getRotationY();
}

void CCRotateBy::update(float t) {
    if (m_pTarget == nullptr) return;
    // Computed from the start value each time, not added to the present one, so rounding does not
    // build up. A rotation set by other code during the run is overwritten.
    m_pTarget->setRotationX(m_fStartAngleX + m_fAngleX * t);
    m_pTarget->setRotationY(m_fStartAngleY + m_fAngleY * t);
}

CCFiniteTimeAction* CCRotateBy::reverse() {
    // Turns back by the same amount from the rotation the node has when the reverse is started,
    // which need not be where this action ended.
    return CCRotateBy::createXY(m_fDuration, -m_fAngleX, -m_fAngleY);
}

// ---------------------------------------------------------------- CCMoveBy / CCMoveTo

CCMoveBy* CCMoveBy::create(float duration, const CCPoint& deltaPosition) {
    CCMoveBy* action = new CCMoveBy();
    action->initWithDuration(duration, deltaPosition);
    action->autorelease();
    return action;
}

bool CCMoveBy::initWithDuration(float duration, const CCPoint& deltaPosition) {
    CCActionInterval::initWithDuration(duration);
    m_positionDelta = deltaPosition;
    return true;
}

CCObject* CCMoveBy::copyWithZone(CCZone* zone) {
    CCMoveBy* copy = zoneCopyTarget<CCMoveBy>(zone);
    CCZone own(copy);
    CCActionInterval::copyWithZone(&own);
    copy->initWithDuration(m_fDuration, m_positionDelta);
    return copy;
}

void CCMoveBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    // Both begin at the node's position, so the first update sees no outside movement.
    m_previousPosition = m_startPosition = target->getPosition();
}

void CCMoveBy::update(float t) {
    if (m_pTarget == nullptr) return;
    const CCPoint current = m_pTarget->getPosition();
    // Whatever other code moved the node by since the last update is added to the start, so
    // several moves add up. Take a start of (0, 0) and a delta of (100, 0): at t = 0.5 the node is
    // at (50, 0). If it is then pushed to (50, 10), the start becomes (0, 10) and the move ends at
    // (100, 10).
    m_startPosition = m_startPosition + (current - m_previousPosition);
    const CCPoint next = m_startPosition + m_positionDelta * t;
    m_pTarget->setPosition(next);
    // The next update compares the node with this value; leaving it stale would count this
    // action's own movement as an outside one.
    m_previousPosition = next;
}

CCFiniteTimeAction* CCMoveBy::reverse() {
    return CCMoveBy::create(m_fDuration, CCPoint(-m_positionDelta.x, -m_positionDelta.y));
}

CCMoveTo* CCMoveTo::create(float duration, const CCPoint& position) {
    CCMoveTo* action = new CCMoveTo();
    action->initWithDuration(duration, position);
    action->autorelease();
    return action;
}

bool CCMoveTo::initWithDuration(float duration, const CCPoint& position) {
    // Only the end is known at this point; the delta waits for startWithTarget.
    CCActionInterval::initWithDuration(duration);
    m_endPosition = position;
    return true;
}

CCObject* CCMoveTo::copyWithZone(CCZone* zone) {
    CCMoveTo* copy = zoneCopyTarget<CCMoveTo>(zone);
    CCZone own(copy);
    CCMoveBy::copyWithZone(&own);
    // Comes after the base copy so that the end position set here is the one that stays. The delta
    // is worked out afresh when the copy is started.
    copy->initWithDuration(m_fDuration, m_endPosition);
    return copy;
}

void CCMoveTo::startWithTarget(CCNode* target) {
    CCMoveBy::startWithTarget(target);
    if (target == nullptr) return;
    // Set after the base has recorded the start: a node at (30, 0) sent to (100, 0) gets a delta
    // of (70, 0).
    m_positionDelta = m_endPosition - target->getPosition();
}

// ---------------------------------------------------------------- CCSkewTo

CCSkewTo::CCSkewTo()
    : m_fStartSkewX(0.0f),
      m_fStartSkewY(0.0f),
      m_fEndSkewX(0.0f),
      m_fEndSkewY(0.0f),
      m_fDeltaX(0.0f),
      m_fDeltaY(0.0f) {}

CCSkewTo* CCSkewTo::create(float duration, float sx, float sy) {
    CCSkewTo* action = new CCSkewTo();
    action->initWithDuration(duration, sx, sy);
    action->autorelease();
    return action;
}

bool CCSkewTo::initWithDuration(float duration, float sx, float sy) {
    CCActionInterval::initWithDuration(duration);
    m_fEndSkewX = sx;
    m_fEndSkewY = sy;
    return true;
}

CCObject* CCSkewTo::copyWithZone(CCZone* zone) {
    CCSkewTo* copy = zoneCopyTarget<CCSkewTo>(zone);
    CCZone own(copy);
    CCActionInterval::copyWithZone(&own);
    copy->initWithDuration(m_fDuration, m_fEndSkewX, m_fEndSkewY);
    return copy;
}

void CCSkewTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    // X by 180, Y by 360: the two axes have always been wrapped differently, and scene files
    // depend on it.
    m_fStartSkewX = signedModulo(target->getSkewX(), 180.0f);
    // A node skewed by 190 on both axes and sent to 20 starts from 10 in X and changes by 10, but
    // starts from 190 in Y and changes by -170.
    m_fDeltaX = shorterTurn(m_fEndSkewX - m_fStartSkewX);
    m_fStartSkewY = signedModulo(target->getSkewY(), 360.0f);
    m_fDeltaY = shorterTurn(m_fEndSkewY - m_fStartSkewY);
}

void CCSkewTo::update(float t) {
    if (m_pTarget == nullptr) return;
    // The first update, at t = 0, already writes the wrapped start values, so a node skewed by 190
    // in X is set to 10.
    m_pTarget->setSkewX(m_fStartSkewX + m_fDeltaX * t);
    m_pTarget->setSkewY(m_fStartSkewY + m_fDeltaY * t);
}

// ---------------------------------------------------------------- CCScaleTo

CCScaleTo::CCScaleTo()
    : m_fStartScaleX(0.0f),
      m_fStartScaleY(0.0f),
      m_fEndScaleX(0.0f),
      m_fEndScaleY(0.0f),
      m_fDeltaX(0.0f),
      m_fDeltaY(0.0f) {}

// One factor for both axes; createXY takes them apart.
CCScaleTo* CCScaleTo::create(float duration, float s) {
    return createXY(duration, s, s);
}

CCScaleTo* CCScaleTo::createXY(float duration, float sx, float sy) {
    CCScaleTo* action = new CCScaleTo();
    action->initWithDuration(duration, sx, sy);
    action->autorelease();
    return action;
}

bool CCScaleTo::initWithDuration(float duration, float sx, float sy) {
    CCActionInterval::initWithDuration(duration);
    m_fEndScaleX = sx;
    m_fEndScaleY = sy;
    return true;
}

CCObject* CCScaleTo::copyWithZone(CCZone* zone) {
    CCScaleTo* copy = zoneCopyTarget<CCScaleTo>(zone);
    CCZone own(copy);
    CCActionInterval::copyWithZone(&own);
    copy->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
    return copy;
}

void CCScaleTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    m_fStartScaleX = target->getScaleX();
    m_fStartScaleY = target->getScaleY();
    // The goal is absolute and the change is taken from the present scale: going from 1 to 3 gives
    // a delta of 2, and t = 0.25 sets 1.5. Starting the same action again from another scale still
    // ends at 3.
    m_fDeltaX = m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fEndScaleY - m_fStartScaleY;
}

void CCScaleTo::update(float t) {
    if (m_pTarget == nullptr) return;
    m_pTarget->setScaleX(m_fStartScaleX + m_fDeltaX * t);
    m_pTarget->setScaleY(m_fStartScaleY + m_fDeltaY * t);
}

// ---------------------------------------------------------------- fades and tint

void CCRGBATargetCache::reset(CCNode* target) {
    // Node and colour interface are stored together, so that a lookup can be matched to the node
    // it was made for. The interface may be null, in which case the colour actions leave the node
    // alone.
    m_pNode = target;
    m_pRGBA = target != nullptr ? target->getRGBAProtocol() : nullptr;
}

namespace {

// A colour action's update after its target changed: the lookup, then the class's own update
// again (it now finds the cache current).  Out of line and reached by a tail call, so that
// the usual update, which only reads the cache, needs no stack frame of its own.
template <class Action>
[[gnu::noinline]] void lookUpTargetThenUpdate(Action* action, CCRGBATargetCache* cache, CCNode* target, float t) {
    cache->reset(target);
    // The qualified name avoids the virtual call: a subclass whose own update calls this one would
    // otherwise run a second time from its beginning. As the cache now matches the target, the
    // lookup is not repeated.
    action->Action::update(t);
}

}  // namespace

CCFadeIn* CCFadeIn::create(float d) {
    CCFadeIn* action = new CCFadeIn();
    action->initWithDuration(d);
    action->autorelease();
    return action;
}

CCObject* CCFadeIn::copyWithZone(CCZone* zone) {
    CCFadeIn* copy = zoneCopyTarget<CCFadeIn>(zone);
    CCZone own(copy);
    CCActionInterval::copyWithZone(&own);
    return copy;
}

void CCFadeIn::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // Done at the start so that the updates of the run find the lookup ready. The node's opacity
    // is not read, because this fade has fixed ends.
    m_rgbaTarget.reset(target);
}

void CCFadeIn::update(float t) {
    if (!m_rgbaTarget.isFor(m_pTarget)) return lookUpTargetThenUpdate(this, &m_rgbaTarget, m_pTarget, t);
    if (CCRGBAProtocol* rgba = m_rgbaTarget.rgba()) {
        // The first update at t = 0 makes the node fully transparent whatever its opacity was. A t
        // outside 0..1 is held to the byte range by the conversion.
        rgba->setOpacity(colorByteFromFloat(t * 255.0f));
    }
}

CCFiniteTimeAction* CCFadeIn::reverse() {
    // The two fades run between the same fixed ends, so the duration is all the opposite one
    // needs.
    return CCFadeOut::create(m_fDuration);
}

CCFadeOut* CCFadeOut::create(float d) {
    CCFadeOut* action = new CCFadeOut();
    action->initWithDuration(d);
    action->autorelease();
    return action;
}

CCObject* CCFadeOut::copyWithZone(CCZone* zone) {
    CCFadeOut* copy = zoneCopyTarget<CCFadeOut>(zone);
    CCZone own(copy);
    CCActionInterval::copyWithZone(&own);
    return copy;
}

void CCFadeOut::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_rgbaTarget.reset(target);
}

void CCFadeOut::update(float t) {
    if (!m_rgbaTarget.isFor(m_pTarget)) return lookUpTargetThenUpdate(this, &m_rgbaTarget, m_pTarget, t);
    if (CCRGBAProtocol* rgba = m_rgbaTarget.rgba()) {
        // Runs from 255 down to 0: t = 0.25 gives 191.25, which is set as 191.
        rgba->setOpacity(colorByteFromFloat((1.0f - t) * 255.0f));
    }
}

CCFiniteTimeAction* CCFadeOut::reverse() {
    return CCFadeIn::create(m_fDuration);
}

CCFadeTo::CCFadeTo() : m_toOpacity(0), m_fromOpacity(0) {}

CCFadeTo* CCFadeTo::create(float duration, uint8_t opacity) {
    CCFadeTo* action = new CCFadeTo();
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

bool CCFadeTo::initWithDuration(float duration, uint8_t opacity) {
    CCActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

CCObject* CCFadeTo::copyWithZone(CCZone* zone) {
    CCFadeTo* copy = zoneCopyTarget<CCFadeTo>(zone);
    CCZone own(copy);
    CCActionInterval::copyWithZone(&own);
    copy->initWithDuration(m_fDuration, m_toOpacity);
    return copy;
}

void CCFadeTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_rgbaTarget.reset(target);
    if (CCRGBAProtocol* rgba = m_rgbaTarget.of(target)) {
        // Read when the action starts, not when it is made, so the fade sets out from the opacity
        // the node has by then. A node without a colour interface leaves the old value, which
        // update then does not use.
        m_fromOpacity = rgba->getOpacity();
    }
}

void CCFadeTo::update(float t) {
    if (!m_rgbaTarget.isFor(m_pTarget)) return lookUpTargetThenUpdate(this, &m_rgbaTarget, m_pTarget, t);
    if (CCRGBAProtocol* rgba = m_rgbaTarget.rgba()) {
        // Going from 200 to 50, t = 0.5 gives 200 + (-150) * 0.5 = 125.
        const float from = m_fromOpacity;
        const float to = m_toOpacity;
        rgba->setOpacity(colorByteFromFloat(from + (to - from) * t));
    }
}

// The spare byte after each colour is zeroed as well: the vector branch of tintWord loads both
// colours and their spare bytes in one go and computes on them as a fourth channel.
CCTintTo::CCTintTo() : m_ends{{0, 0, 0}, 0, {0, 0, 0}, 0} {}

CCTintTo* CCTintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    CCTintTo* action = new CCTintTo();
    action->initWithDuration(duration, red, green, blue);
    action->autorelease();
    return action;
}

bool CCTintTo::initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    CCActionInterval::initWithDuration(duration);
    m_ends.to = ccc3(red, green, blue);
    return true;
}

CCObject* CCTintTo::copyWithZone(CCZone* zone) {
    CCTintTo* copy = zoneCopyTarget<CCTintTo>(zone);
    CCZone own(copy);
    CCActionInterval::copyWithZone(&own);
    copy->initWithDuration(m_fDuration, m_ends.to.r, m_ends.to.g, m_ends.to.b);
    return copy;
}

void CCTintTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_rgbaTarget.reset(target);
    if (CCRGBAProtocol* rgba = m_rgbaTarget.of(target)) {
        // Assigns the colour alone; the spare byte beside it stays 0.
        m_ends.from = rgba->getColor();
    }
}

namespace {

// The tint's colour for progress t, channel by channel colorByteFromFloat(f + (e - f) * t),
// as one word that holds r, g and b in memory order (the fourth byte is not used).  Handing
// setColor a colour written with one store matters: three byte stores cannot be forwarded to
// the wider load with which a setter copies the colour, and that stall cost more than the rest
// of a tint step.
template <class Ends>
uint32_t tintWord(const Ends& ends, float t) {
#ifdef ENGINE_TINT_SSE2
    // The three channels side by side: each lane does the scalar operations in the same order
    // with the same single-precision rounding, so the bytes are those of the scalar formula.
    // max(v, 0) gives 0 for negatives and not-a-number (the second operand wins when either is
    // NaN), min(…, 255) caps, and the conversion truncates toward zero like the scalar cast.
    // Both colours come in one load; widened to 16 bits the end colour is the low half and
    // the start colour the high one, each with its spare byte (0) as the fourth lane.
    static_assert(sizeof ends == 8 && alignof(Ends) >= 1, "both colours in one 8-byte load");
    const __m128i zero = _mm_setzero_si128();
    // Interleaving with zero bytes turns each of the eight bytes into a 16-bit number; the two
    // lines below widen them to 32 bits, as the float conversion needs.
    const __m128i words = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&ends)), zero);
    const __m128 e = _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero));
    const __m128 f = _mm_cvtepi32_ps(_mm_unpackhi_epi16(words, zero));
    // From 100 to 200 at t = 0.5 a lane gives 150. The spare lane works on 0 and 0 and ends as 0.
    __m128 v = _mm_add_ps(f, _mm_mul_ps(_mm_sub_ps(e, f), _mm_set1_ps(t)));
    // The order of the operands matters: with those of max swapped, a not-a-number would reach
    // min, which would answer 255 in place of 0.
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    __m128i bytes = _mm_cvttps_epi32(v);
    // Narrows the four lanes to 16 and then to 8 bits, which leaves the colour in the lowest four
    // bytes. Both packs saturate, but the values are already within 0..255 and pass unchanged.
    bytes = _mm_packs_epi32(bytes, bytes);
    bytes = _mm_packus_epi16(bytes, bytes);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
#else
    // Goes through colorByteFromFloat, so that clamping and truncation are the same as for the
    // fades.
    const auto channel = [t](uint8_t fromByte, uint8_t toByte) -> uint32_t {
        const float f = fromByte;
        const float e = toByte;
        return colorByteFromFloat(f + (e - f) * t);
    };
    const ccColor3B& from = ends.from;
    const ccColor3B& to = ends.to;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    // The highest byte comes first in memory here, so red goes on top: red 1, green 2 and blue 3
    // make 0x01020300.
    return channel(from.r, to.r) << 24 | channel(from.g, to.g) << 16 | channel(from.b, to.b) << 8;
#else
    // The lowest byte comes first in memory, so the same colour makes 0x00030201.
    return channel(from.r, to.r) | channel(from.g, to.g) << 8 | channel(from.b, to.b) << 16;
#endif
#endif
}

void setColorWord(CCRGBAProtocol* rgba, uint32_t packed) {
    // The spare byte brings the three-byte colour up to a full word with the colour at its
    // beginning, which lets one four-byte copy fill it.
    struct alignas(4) Word {
        ccColor3B color;
        uint8_t unused;
    };
    static_assert(sizeof(Word) == 4, "a colour and one spare byte");
    Word word;
    // memcpy reinterprets the word without breaking the aliasing rules that a pointer cast would
    // run into.
    std::memcpy(&word, &packed, sizeof word);
    rgba->setColor(word.color);
}

}  // namespace

void CCTintTo::update(float t) {
    if (!m_rgbaTarget.isFor(m_pTarget)) return lookUpTargetThenUpdate(this, &m_rgbaTarget, m_pTarget, t);
    // A target without a colour interface is skipped before any colour is computed.
    if (CCRGBAProtocol* rgba = m_rgbaTarget.rgba()) setColorWord(rgba, tintWord(m_ends, t));
}

}  // namespace engine
