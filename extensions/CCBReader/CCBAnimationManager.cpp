/*
 * Plays the named timelines of a scene file on a node tree by turning keyframes into engine
 * actions. Sequences and base values are stored per node, keyed by the node's address, and
 * starting a sequence sets each node's first frame, queues its tweens and resets the properties it
 * does not animate. A timed action on the root node then reports completion, which notifies the
 * delegate and the callback target and starts the chained sequence if there is one. The action
 * classes at the end supply the rotation, frame change, sound and instant easing that the
 * timelines use.
 */
#include "extensions/CCBReader/CCBAnimationManager.h"

#include <cstdlib>
#include <cstring>

#include "audio/SimpleAudioEngine.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCNode.h"
#include "engine/base/CCProtocols.h"
#include "engine/base/CCString.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCMacros.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCBValue.h"

namespace engine {

namespace {

// The (x, y) of a two-float value (an array of float CCBValues); false when it is not one.
bool floatPair(CCObject* value, float& x, float& y) {
    CCArray* array = dynamic_cast<CCArray*>(value);
    if (array == nullptr || array->count() < 2) return false;
    CCBValue* a = dynamic_cast<CCBValue*>(array->objectAtIndex(0));
    CCBValue* b = dynamic_cast<CCBValue*>(array->objectAtIndex(1));
    if (a == nullptr || b == nullptr || a->getType() != CCBValue::kFloatValue ||
        b->getType() != CCBValue::kFloatValue) {
        return false;
    }
    x = a->getFloatValue();
    y = b->getFloatValue();
    return true;
}

CCBValue* scalar(CCObject* value, int type) {
    CCBValue* v = dynamic_cast<CCBValue*>(value);
    return v != nullptr && v->getType() == type ? v : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- CCBAnimationManager

CCBAnimationManager::CCBAnimationManager() { init(); }

// Gives back the references the manager took: one per keyed node, the containers made on first
// use, the recorded nodes marked as held, the delegate and the callback target. The mRootNode
// pointer holds no reference, so it is not released.
CCBAnimationManager::~CCBAnimationManager() {
    for (CCNode* node : mKeyedNodes) node->release();
    mKeyedNodes.clear();
    CC_SAFE_RELEASE(mNodeSequences);
    CC_SAFE_RELEASE(mBaseValues);
    CC_SAFE_RELEASE(mSequences);
    CC_SAFE_RELEASE(mDocumentOutletNames);
    CC_SAFE_RELEASE(mDocumentCallbackNames);
    for (auto* list : {&mDocumentOutletNodes, &mDocumentCallbackNodes}) {
        for (const NodeEntry& entry : *list) {
            if (entry.held) entry.node->release();
        }
    }
    CC_SAFE_RELEASE(mDocumentCallbackControlEvents);
    CC_SAFE_RELEASE(mKeyframeCallbacks);
    CC_SAFE_RELEASE(mKeyframeCallFuncs);
    if (CCObject* delegate = dynamic_cast<CCObject*>(mDelegate)) delegate->release();
    CC_SAFE_RELEASE(mTarget);
}

bool CCBAnimationManager::init() {
    // Every container is made on first use (see the getters).
    return true;
}

// Overwrites the slot without releasing what it held, so the slot must be null beforehand. The new
// container's initial reference belongs to the manager and is given back in the destructor.
CCArray* CCBAnimationManager::made(CCArray*& slot) {
    slot = new CCArray();
    return slot;
}

CCDictionary* CCBAnimationManager::made(CCDictionary*& slot) {
    slot = new CCDictionary();
    return slot;
}

// The pointer is stored without a retain. If the node was keyed earlier, as an ordinary node, the
// reference taken then is dropped; it stays usable as a key but must be kept alive from outside.
void CCBAnimationManager::setRootNode(CCNode* pRootNode) {
    mRootNode = pRootNode;
    // The root holds the manager; holding the root back would keep both alive for ever.
    if (pRootNode != nullptr && mKeyedNodes.erase(pRootNode) != 0) pRootNode->release();
}

// A null node stands for the parent of a node at the top of the tree, whose positions are then
// measured against the root container size.
CCSize CCBAnimationManager::getContainerSize(CCNode* pNode) {
    if (pNode != nullptr) return pNode->getContentSize();
    return mRootContainerSize;
}

void CCBAnimationManager::addDocumentOutletName(const std::string& name) {
    getDocumentOutletNames()->addObject(CCString::create(name));
}

// Takes a reference on ordinary nodes but not on the root, which would form a cycle. The choice is
// stored with the entry so that the destructor undoes exactly what was done here, even if the root
// has changed since.
void CCBAnimationManager::recordNode(std::vector<NodeEntry>& list, CCNode* node) {
    if (node == nullptr) return;
    const bool held = node != mRootNode;
    if (held) node->retain();
    list.push_back({node, held});
}

CCArray* CCBAnimationManager::nodesOf(const std::vector<NodeEntry>& list) {
    CCArray* nodes = CCArray::create();
    for (const NodeEntry& entry : list) nodes->addObject(entry.node);
    return nodes;
}

void CCBAnimationManager::addDocumentOutletNode(CCNode* node) { recordNode(mDocumentOutletNodes, node); }

CCArray* CCBAnimationManager::getDocumentOutletNodes() { return nodesOf(mDocumentOutletNodes); }

CCArray* CCBAnimationManager::getDocumentCallbackNodes() { return nodesOf(mDocumentCallbackNodes); }

void CCBAnimationManager::addDocumentCallbackName(const std::string& name) {
    getDocumentCallbackNames()->addObject(CCString::create(name));
}

void CCBAnimationManager::addDocumentCallbackNode(CCNode* node) { recordNode(mDocumentCallbackNodes, node); }

void CCBAnimationManager::addDocumentCallbackControlEvents(int eventType) {
    getDocumentCallbackControlEvents()->addObject(CCInteger::create(eventType));
}

// A delegate that is a CCObject is retained, and the new one is retained before the old is
// released so that setting the same delegate again cannot destroy it. A delegate of another kind
// is not kept alive: its owner must set null here before it goes away.
void CCBAnimationManager::setDelegate(CCBAnimationManagerDelegate* pDelegate) {
    if (CCObject* object = dynamic_cast<CCObject*>(pDelegate)) object->retain();
    if (CCObject* old = dynamic_cast<CCObject*>(mDelegate)) old->release();
    mDelegate = pDelegate;
}

void CCBAnimationManager::setAnimationCompletedCallback(CCObject* target, SEL_CallFunc callbackFunc) {
    CC_SAFE_RETAIN(target);
    CC_SAFE_RELEASE(mTarget);
    mTarget = target;
    mAnimationCompleteCallbackFunc = callbackFunc;
}

// Holds a node while its address serves as a dictionary key; otherwise a freed node's address
// could be reused by a new node, which would inherit its animations. The set gives each node a
// single reference even when it appears in both dictionaries.
void CCBAnimationManager::keyNode(CCNode* pNode) {
    if (pNode == nullptr || pNode == mRootNode) return;
    if (mKeyedNodes.insert(pNode).second) pNode->retain();
}

// Drops the reference taken by keyNode, but not while either dictionary still has an entry for the
// node. The root is not in the set, so nothing is released for it.
void CCBAnimationManager::unkeyNode(CCNode* pNode) {
    const intptr_t key = reinterpret_cast<intptr_t>(pNode);
    if ((mNodeSequences != nullptr && mNodeSequences->objectForKey(key) != nullptr) ||
        (mBaseValues != nullptr && mBaseValues->objectForKey(key) != nullptr)) {
        return;
    }
    if (mKeyedNodes.erase(pNode) != 0) pNode->release();
}

void CCBAnimationManager::addNode(CCNode* pNode, CCDictionary* pSeq) {
    if (pNode == nullptr || pSeq == nullptr) return;
    keyNode(pNode);
    if (mNodeSequences == nullptr) made(mNodeSequences);
    mNodeSequences->setObject(pSeq, reinterpret_cast<intptr_t>(pNode));
}

// Values are stored in two levels, node address and then property name, so a second value for the
// same property replaces the first. The node is keyed when its inner dictionary is made, which its
// later properties reuse.
void CCBAnimationManager::setBaseValue(CCObject* pValue, CCNode* pNode, const char* pPropName) {
    if (pValue == nullptr || pNode == nullptr || pPropName == nullptr) return;
    const intptr_t key = reinterpret_cast<intptr_t>(pNode);
    if (mBaseValues == nullptr) made(mBaseValues);
    CCDictionary* props = static_cast<CCDictionary*>(mBaseValues->objectForKey(key));
    if (props == nullptr) {
        props = CCDictionary::create();
        keyNode(pNode);
        mBaseValues->setObject(props, key);
    }
    props->setObject(pValue, pPropName);
}

CCObject* CCBAnimationManager::getBaseValue(CCNode* pNode, const char* pPropName) {
    if (mBaseValues == nullptr) return nullptr;
    CCDictionary* props = static_cast<CCDictionary*>(mBaseValues->objectForKey(reinterpret_cast<intptr_t>(pNode)));
    return props != nullptr ? props->objectForKey(pPropName) : nullptr;
}

CCDictionary* CCBAnimationManager::getNodeSequences(CCNode* pNode) {
    if (mNodeSequences == nullptr) return nullptr;
    return static_cast<CCDictionary*>(mNodeSequences->objectForKey(reinterpret_cast<intptr_t>(pNode)));
}

CCBSequence* CCBAnimationManager::getSequence(int nSequenceId) {
    CCObject* object = nullptr;
    CCARRAY_FOREACH(mSequences, object) {
        CCBSequence* seq = static_cast<CCBSequence*>(object);
        if (seq->getSequenceId() == nSequenceId) return seq;
    }
    return nullptr;
}

// Answers -1 for a null or unknown name. sequenceCompleted uses the same number to mean that no
// sequence is chained.
int CCBAnimationManager::getSequenceId(const char* pSequenceName) {
    CCObject* object = nullptr;
    CCARRAY_FOREACH(mSequences, object) {
        CCBSequence* seq = static_cast<CCBSequence*>(object);
        if (pSequenceName != nullptr && std::strcmp(pSequenceName, seq->getName()) == 0) return seq->getSequenceId();
    }
    return -1;
}

// Hands over the sequences and the base values separately, since a node may have either without
// the other. Entries of the same kind already stored for the receiving node are replaced.
void CCBAnimationManager::moveAnimationsFromNode(CCNode* pFromNode, CCNode* pToNode) {
    if (pFromNode == nullptr || pToNode == nullptr || pFromNode == pToNode) return;
    const intptr_t from = reinterpret_cast<intptr_t>(pFromNode);
    const intptr_t to = reinterpret_cast<intptr_t>(pToNode);
    if (CCObject* seqs = mNodeSequences != nullptr ? mNodeSequences->objectForKey(from) : nullptr) {
        // Removing the entry may drop the last reference to the dictionary, so it is held until it
        // has been stored under the new key.
        seqs->retain();
        mNodeSequences->removeObjectForKey(from);
        keyNode(pToNode);
        mNodeSequences->setObject(seqs, to);
        seqs->release();
    }
    if (CCObject* values = mBaseValues != nullptr ? mBaseValues->objectForKey(from) : nullptr) {
        values->retain();
        mBaseValues->removeObjectForKey(from);
        keyNode(pToNode);
        mBaseValues->setObject(values, to);
        values->release();
    }
    // This has to come last: unkeyNode keeps its reference for as long as it finds an entry under
    // the old key.
    unkeyNode(pFromNode);
}

// The entries go first, because unkeyNode would otherwise see them and keep the node. That release
// may be the last one, so a caller must not use the node afterwards without a reference of its
// own.
void CCBAnimationManager::removeNode(CCNode* pNode) {
    const intptr_t key = reinterpret_cast<intptr_t>(pNode);
    if (mNodeSequences != nullptr) mNodeSequences->removeObjectForKey(key);
    if (mBaseValues != nullptr) mBaseValues->removeObjectForKey(key);
    unkeyNode(pNode);
}

// ---------------------------------------------------------------- actions of keyframes

int CCBAnimationManager::baseUnit(CCNode* pNode, const char* pPropName) {
    // A node animated without a base value (only a hand-made file can do that) uses type 0.
    CCArray* base = dynamic_cast<CCArray*>(getBaseValue(pNode, pPropName));
    // The unit type is the third entry of the base value; keyframe values are read for x and y
    // alone, so they are interpreted in the base value's unit.
    if (base == nullptr || base->count() < 3) return 0;
    CCBValue* unit = scalar(base->objectAtIndex(2), CCBValue::kIntValue);
    return unit != nullptr ? unit->getIntValue() : 0;
}

// Builds the action that brings a property to the value of the second keyframe. The first one
// contributes only its time: keyframes at 1.0 and 1.5 seconds give a duration of 0.5, and a null
// first keyframe counts as time 0. Null comes back for an unknown property or a value of the wrong
// type, and callers must check for it.
CCActionInterval* CCBAnimationManager::getAction(CCBKeyframe* pKeyframe0, CCBKeyframe* pKeyframe1,
                                                 const char* pPropName, CCNode* pNode) {
    const float duration = pKeyframe1->getTime() - (pKeyframe0 != nullptr ? pKeyframe0->getTime() : 0);
    CCObject* value = pKeyframe1->getValue();
    const std::string name = pPropName;

    if (name == "rotation" || name == "rotationX" || name == "rotationY") {
        CCBValue* angle = scalar(value, CCBValue::kFloatValue);
        if (angle == nullptr) return nullptr;
        if (name == "rotation") return CCBRotateTo::create(duration, angle->getFloatValue());
        if (name == "rotationX") return CCBRotateXTo::create(duration, angle->getFloatValue());
        return CCBRotateYTo::create(duration, angle->getFloatValue());
    }
    if (name == "opacity") {
        CCBValue* opacity = scalar(value, CCBValue::kUnsignedCharValue);
        return opacity != nullptr ? CCFadeTo::create(duration, opacity->getByteValue()) : nullptr;
    }
    if (name == "color") {
        ccColor3BWapper* color = dynamic_cast<ccColor3BWapper*>(value);
        if (color == nullptr) return nullptr;
        const ccColor3B c = color->getColor();
        return CCTintTo::create(duration, c.r, c.g, c.b);
    }
    // Visibility has nothing to interpolate, so the node waits out the interval and changes at its
    // end. The sequence made here is also what getEaseAction recognises and leaves uneased.
    if (name == "visible") {
        CCBValue* visible = scalar(value, CCBValue::kBoolValue);
        if (visible == nullptr) return nullptr;
        CCFiniteTimeAction* show = visible->getBoolValue() ? static_cast<CCFiniteTimeAction*>(CCShow::create())
                                                           : static_cast<CCFiniteTimeAction*>(CCHide::create());
        return CCSequence::createWithTwoActions(CCDelayTime::create(duration), show);
    }
    if (name == "displayFrame") {
        CCSpriteFrame* frame = dynamic_cast<CCSpriteFrame*>(value);
        if (frame == nullptr) return nullptr;
        return CCSequence::createWithTwoActions(CCDelayTime::create(duration), CCBSetSpriteFrame::create(frame));
    }
    if (name == "position") {
        float x = 0, y = 0;
        if (!floatPair(value, x, y)) return nullptr;
        const CCSize containerSize = getContainerSize(pNode->getParent());
        const CCPoint absPos =
            CCBReader::getAbsolutePosition(CCPoint(x, y), baseUnit(pNode, pPropName), containerSize, pPropName);
        return CCMoveTo::create(duration, absPos);
    }
    if (name == "scale") {
        float x = 0, y = 0;
        if (!floatPair(value, x, y)) return nullptr;
        // With a resolution scale of 2, a keyframe of (1.5, 1) becomes a scale of (3, 2). Other
        // unit types use the numbers as they are.
        if (baseUnit(pNode, pPropName) == kCCBScaleTypeMultiplyResolution) {
            x *= CCBReader::getResolutionScale();
            y *= CCBReader::getResolutionScale();
        }
        return CCScaleTo::createXY(duration, x, y);
    }
    if (name == "skew") {
        float x = 0, y = 0;
        if (!floatPair(value, x, y)) return nullptr;
        return CCSkewTo::create(duration, x, y);
    }
    CCLog("CCBReader: Failed to create animation for property: %s", pPropName);
    return nullptr;
}

// Brings a property to a value, as a tween when the duration is positive and at once otherwise.
// Both routes convert positions with the same unit and container size, so they end at the same
// place. A value of the wrong type leaves the property alone.
void CCBAnimationManager::setAnimatedProperty(const char* pPropName, CCNode* pNode, CCObject* pValue,
                                              float fTweenDuration) {
    if (fTweenDuration > 0) {
        // Tween from the current value to this one, linearly.
        CCBKeyframe* kf1 = new CCBKeyframe();
        kf1->autorelease();
        kf1->setValue(pValue);
        kf1->setTime(fTweenDuration);
        kf1->setEasingType(1);
        CCActionInterval* tweenAction = getAction(nullptr, kf1, pPropName, pNode);
        if (tweenAction != nullptr) pNode->runAction(tweenAction);
        return;
    }
    const std::string name = pPropName;
    if (name == "position") {
        float x = 0, y = 0;
        if (!floatPair(pValue, x, y)) return;
        pNode->setPosition(CCBReader::getAbsolutePosition(CCPoint(x, y), baseUnit(pNode, pPropName),
                                                          getContainerSize(pNode->getParent()), pPropName));
    } else if (name == "scale") {
        float x = 0, y = 0;
        if (!floatPair(pValue, x, y)) return;
        CCBReader::setRelativeScale(pNode, x, y, baseUnit(pNode, pPropName), pPropName);
    } else if (name == "skew") {
        float x = 0, y = 0;
        if (!floatPair(pValue, x, y)) return;
        pNode->setSkewX(x);
        pNode->setSkewY(y);
    } else if (name == "rotation" || name == "rotationX" || name == "rotationY") {
        CCBValue* angle = scalar(pValue, CCBValue::kFloatValue);
        if (angle == nullptr) return;
        if (name == "rotation") {
            pNode->setRotation(angle->getFloatValue());
        } else if (name == "rotationX") {
            pNode->setRotationX(angle->getFloatValue());
        } else {
            pNode->setRotationY(angle->getFloatValue());
        }
    } else if (name == "opacity") {
        CCBValue* opacity = scalar(pValue, CCBValue::kUnsignedCharValue);
        CCRGBAProtocol* rgba = pNode->getRGBAProtocol();
        if (opacity != nullptr && rgba != nullptr) rgba->setOpacity(opacity->getByteValue());
    } else if (name == "displayFrame") {
        CCSprite* sprite = dynamic_cast<CCSprite*>(pNode);
        CCSpriteFrame* frame = dynamic_cast<CCSpriteFrame*>(pValue);
        if (sprite != nullptr && frame != nullptr) sprite->setDisplayFrame(frame);
    } else if (name == "color") {
        ccColor3BWapper* color = dynamic_cast<ccColor3BWapper*>(pValue);
        CCRGBAProtocol* rgba = pNode->getRGBAProtocol();
        if (color != nullptr && rgba != nullptr) rgba->setColor(color->getColor());
    } else if (name == "visible") {
        CCBValue* visible = scalar(pValue, CCBValue::kBoolValue);
        if (visible != nullptr) pNode->setVisible(visible->getBoolValue());
    } else {
        CCLog("unsupported property name is %s", pPropName);
    }
}

// Puts the property in its starting state: the first keyframe if there is one, else the base
// value. runAction relies on this, since its own tweens lead from the first keyframe to the second
// and onward.
void CCBAnimationManager::setFirstFrame(CCNode* pNode, CCBSequenceProperty* pSeqProp, float fTweenDuration) {
    CCArray* keyframes = pSeqProp->getKeyframes();
    if (keyframes->count() == 0) {
        // No keyframes and no base value: nothing to set.
        CCObject* baseValue = getBaseValue(pNode, pSeqProp->getName());
        if (baseValue != nullptr) setAnimatedProperty(pSeqProp->getName(), pNode, baseValue, fTweenDuration);
    } else {
        CCBKeyframe* keyframe = static_cast<CCBKeyframe*>(keyframes->objectAtIndex(0));
        setAnimatedProperty(pSeqProp->getName(), pNode, keyframe->getValue(), fTweenDuration);
    }
}

// Wraps an action in the easing chosen by a keyframe. Types 2 to 7 also use the option value, as a
// rate for the first three and as a period for the elastic ones. An unknown type is logged and the
// action runs without easing.
CCActionInterval* CCBAnimationManager::getEaseAction(CCActionInterval* pAction, int nEasingType, float fEasingOpt) {
    // A delayed show, hide or frame change is never eased.
    if (dynamic_cast<CCSequence*>(pAction) != nullptr) return pAction;
    switch (nEasingType) {
        case 0: return CCBEaseInstant::create(pAction);
        case 1: return pAction;
        case 2: return CCEaseIn::create(pAction, fEasingOpt);
        case 3: return CCEaseOut::create(pAction, fEasingOpt);
        case 4: return CCEaseInOut::create(pAction, fEasingOpt);
        case 5: return CCEaseElasticIn::createWithPeriod(pAction, fEasingOpt);
        case 6: return CCEaseElasticOut::createWithPeriod(pAction, fEasingOpt);
        case 7: return CCEaseElasticInOut::createWithPeriod(pAction, fEasingOpt);
        case 8: return CCEaseBounceIn::create(pAction);
        case 9: return CCEaseBounceOut::create(pAction);
        case 10: return CCEaseBounceInOut::create(pAction);
        case 11: return CCEaseBackIn::create(pAction);
        case 12: return CCEaseBackOut::create(pAction);
        case 13: return CCEaseBackInOut::create(pAction);
        default:
            CCLog("CCBReader: Unkown easing type %d", nEasingType);
            return pAction;
    }
}

// Queues the tweens between neighbouring keyframes as one sequence; three keyframes make two
// tweens. A single keyframe needs none, since setFirstFrame has already applied it.
void CCBAnimationManager::runAction(CCNode* pNode, CCBSequenceProperty* pSeqProp, float fTweenDuration) {
    CCArray* keyframes = pSeqProp->getKeyframes();
    const unsigned int numKeyframes = keyframes->count();
    if (numKeyframes < 2) return;

    CCArray* actions = CCArray::create();
    CCBKeyframe* first = static_cast<CCBKeyframe*>(keyframes->objectAtIndex(0));
    // The wait covers the lead-in tween and the time before the first keyframe: a first keyframe
    // at 0.5 with a tween of 0.2 gives 0.7 seconds.
    const float timeFirst = first->getTime() + fTweenDuration;
    if (timeFirst > 0) actions->addObject(CCDelayTime::create(timeFirst));

    for (unsigned int i = 0; i + 1 < numKeyframes; ++i) {
        CCBKeyframe* kf0 = static_cast<CCBKeyframe*>(keyframes->objectAtIndex(i));
        CCBKeyframe* kf1 = static_cast<CCBKeyframe*>(keyframes->objectAtIndex(i + 1));
        CCActionInterval* action = getAction(kf0, kf1, pSeqProp->getName(), pNode);
        if (action != nullptr) {
            // Easing belongs to the keyframe that opens the interval, not to the one it leads to.
            action = getEaseAction(action, kf0->getEasingType(), kf0->getEasingOpt());
            actions->addObject(action);
        }
    }
    if (actions->count() == 0) return;
    if (CCSequence* seq = CCSequence::createWithArray(actions)) pNode->runAction(seq);
}

namespace {

// The steps of a channel: a delay up to each keyframe, then what `step` appends for it.  Null
// when nothing was appended.
template <class Step>
CCObject* channelAction(CCBSequenceProperty* channel, Step step) {
    // Keyframes at 0.5, 0.5 and 1.25 give a wait of 0.5, two steps in a row, a wait of 0.75 and
    // the third step. A step that appends nothing leaves its wait in place, so later ones keep
    // their time.
    float lastKeyframeTime = 0;
    CCArray* actions = CCArray::create();
    CCObject* object = nullptr;
    CCARRAY_FOREACH(channel->getKeyframes(), object) {
        CCBKeyframe* keyframe = static_cast<CCBKeyframe*>(object);
        const float timeSinceLastKeyframe = keyframe->getTime() - lastKeyframeTime;
        lastKeyframeTime = keyframe->getTime();
        if (timeSinceLastKeyframe > 0) actions->addObject(CCDelayTime::create(timeSinceLastKeyframe));
        step(dynamic_cast<CCArray*>(keyframe->getValue()), actions);
    }
    if (actions->count() < 1) return nullptr;
    return CCSequence::createWithArray(actions);
}

}  // namespace

// Each keyframe value names a function and a target type. When mJSControlled is set the pair
// selects a registered action; otherwise the target itself resolves the name to a member function.
// An entry that cannot be resolved adds nothing.
CCObject* CCBAnimationManager::actionForCallbackChannel(CCBSequenceProperty* channel) {
    return channelAction(channel, [this](CCArray* keyVal, CCArray* actions) {
        if (keyVal == nullptr || keyVal->count() < 2) return;
        CCString* nameText = dynamic_cast<CCString*>(keyVal->objectAtIndex(0));
        CCString* typeText = dynamic_cast<CCString*>(keyVal->objectAtIndex(1));
        if (nameText == nullptr || typeText == nullptr) return;
        const std::string selectorName = nameText->getCString();
        const int selectorTarget = static_cast<int>(std::strtol(typeText->getCString(), nullptr, 10));

        if (mJSControlled) {
            // Target type 1 and the name onHit give the key 1:onHit.
            CCString* callbackKey = CCString::createWithFormat("%d:%s", selectorTarget, selectorName.c_str());
            CCObject* callback =
                mKeyframeCallFuncs != nullptr ? mKeyframeCallFuncs->objectForKey(callbackKey->getCString()) : nullptr;
            if (callback != nullptr) {
                // The registered action stays in the dictionary for later runs, so the sequence
                // gets a copy with its own running state. The copy arrives with a reference that
                // autorelease gives back.
                CCObject* copy = callback->copy();
                if (copy != nullptr) {
                    copy->autorelease();
                    actions->addObject(copy);
                }
            }
            return;
        }
        CCObject* target = nullptr;
        if (selectorTarget == kCCBTargetTypeDocumentRoot) {
            target = mRootNode;
        } else if (selectorTarget == kCCBTargetTypeOwner) {
            target = mOwner;
        }
        if (target == nullptr || selectorName.empty()) return;
        CCBSelectorResolver* resolver = dynamic_cast<CCBSelectorResolver*>(target);
        if (resolver == nullptr) return;
        SEL_CallFuncN selCallFunc = resolver->onResolveCCBCCCallFuncSelector(target, selectorName.c_str());
        if (selCallFunc != nullptr) actions->addObject(CCCallFuncN::create(target, selCallFunc));
    });
}

// A keyframe value lists the file name, then pitch, pan and gain as text. A number that is missing
// or not a string counts as 0.
CCObject* CCBAnimationManager::actionForSoundChannel(CCBSequenceProperty* channel) {
    return channelAction(channel, [](CCArray* keyVal, CCArray* actions) {
        CCString* file = keyVal != nullptr && keyVal->count() > 0 ? dynamic_cast<CCString*>(keyVal->objectAtIndex(0))
                                                                  : nullptr;
        if (file == nullptr) return;
        auto number = [keyVal](unsigned int i) {
            CCString* text = keyVal->count() > i ? dynamic_cast<CCString*>(keyVal->objectAtIndex(i)) : nullptr;
            return text != nullptr ? text->floatValue() : 0.0f;
        };
        actions->addObject(CCBSoundEffect::create(file->getCString(), number(1), number(2), number(3)));
    });
}

// Starts a sequence in place of whatever is running. Apart from the root, only nodes with an entry
// in mNodeSequences are visited; one that merely has base values is left alone. An unknown id
// still stops the old actions and restores base values, but starts no completion timer and leaves
// no running sequence.
void CCBAnimationManager::runAnimationsForSequenceId(int nSeqId, float fTweenDuration) {
    // The completion timer and the callback and sound channels of the previous sequence run on the
    // root, so this cancels them even when the root has no animated properties.
    if (mRootNode != nullptr) mRootNode->stopAllActions();

    CCDictElement* element = nullptr;
    CCDICT_FOREACH(mNodeSequences, element) {
        CCNode* node = reinterpret_cast<CCNode*>(element->getIntKey());
        node->stopAllActions();

        CCDictionary* seqs = static_cast<CCDictionary*>(element->getObject());
        CCDictionary* seqNodeProps = static_cast<CCDictionary*>(seqs->objectForKey(static_cast<intptr_t>(nSeqId)));
        std::set<std::string> seqNodePropNames;
        if (seqNodeProps != nullptr) {
            CCDictElement* propElement = nullptr;
            CCDICT_FOREACH(seqNodeProps, propElement) {
                CCBSequenceProperty* seqProp = static_cast<CCBSequenceProperty*>(propElement->getObject());
                // Names are collected so that the base value pass below skips these properties; it
                // would otherwise override the first frame just set.
                seqNodePropNames.insert(seqProp->getName());
                setFirstFrame(node, seqProp, fTweenDuration);
                runAction(node, seqProp, fTweenDuration);
            }
        }
        // Properties this sequence does not animate go back to their base values.
        CCDictionary* nodeBaseValues =
            mBaseValues != nullptr
                ? static_cast<CCDictionary*>(mBaseValues->objectForKey(reinterpret_cast<intptr_t>(node)))
                : nullptr;
        if (nodeBaseValues != nullptr) {
            CCDictElement* baseElement = nullptr;
            CCDICT_FOREACH(nodeBaseValues, baseElement) {
                if (seqNodePropNames.count(baseElement->getStrKey()) == 0) {
                    setAnimatedProperty(baseElement->getStrKey(), node, baseElement->getObject(), fTweenDuration);
                }
            }
        }
    }

    CCBSequence* seq = getSequence(nSeqId);
    if (seq == nullptr || mRootNode == nullptr) {
        mRunningSequence = nullptr;
        return;
    }
    // The timer goes on the root only after the loop, because the root may itself be among the
    // nodes there and stopAllActions would remove it. A sequence of 2 seconds with a tween of 0.2
    // completes after 2.2.
    CCAction* completeAction = CCSequence::createWithTwoActions(
        CCDelayTime::create(seq->getDuration() + fTweenDuration),
        CCCallFunc::create(this, callfunc_selector(CCBAnimationManager::sequenceCompleted)));
    mRootNode->runAction(completeAction);

    if (seq->getCallbackChannel() != nullptr) {
        if (CCAction* action = static_cast<CCAction*>(actionForCallbackChannel(seq->getCallbackChannel()))) {
            mRootNode->runAction(action);
        }
    }
    if (seq->getSoundChannel() != nullptr) {
        if (CCAction* action = static_cast<CCAction*>(actionForSoundChannel(seq->getSoundChannel()))) {
            mRootNode->runAction(action);
        }
    }
    mRunningSequence = seq;
}

void CCBAnimationManager::runAnimationsForSequenceNamed(const char* pName, float fTweenDuration) {
    runAnimationsForSequenceId(getSequenceId(pName), fTweenDuration);
}

void CCBAnimationManager::runAnimationsForSequenceNamed(const char* pName) {
    runAnimationsForSequenceNamed(pName, 0);
}

// Ends the running sequence: delegate first, then callback target, then the chained sequence. The
// name and the next id are copied and mRunningSequence cleared beforehand, because a callback may
// start another sequence, which sets that field anew.
void CCBAnimationManager::sequenceCompleted() {
    if (mRunningSequence == nullptr) return;
    const std::string runningSequenceName = mRunningSequence->getName();
    const int nextSeqId = mRunningSequence->getChainedSequenceId();
    mRunningSequence = nullptr;
    mLastCompletedSequenceName = runningSequenceName;
    if (mDelegate != nullptr) mDelegate->completedAnimationSequenceNamed(runningSequenceName.c_str());
    if (mTarget != nullptr && mAnimationCompleteCallbackFunc != nullptr) (mTarget->*mAnimationCompleteCallbackFunc)();
    if (nextSeqId != -1) runAnimationsForSequenceId(nextSeqId, 0);
}

// ---------------------------------------------------------------- timeline actions

CCBRotateTo* CCBRotateTo::create(float fDuration, float fAngle) {
    CCBRotateTo* action = new CCBRotateTo();
    action->initWithDuration(fDuration, fAngle);
    action->autorelease();
    return action;
}

bool CCBRotateTo::initWithDuration(float fDuration, float fAngle) {
    CCActionInterval::initWithDuration(fDuration);
    mDstAngle = fAngle;
    return true;
}

// The zone built here carries the copy already made, so that the base class fills in that object
// rather than allocating another. The starting angle is not passed on, since startWithTarget reads
// it from the node.
CCObject* CCBRotateTo::copyWithZone(CCZone* pZone) {
    CCBRotateTo* copy = zoneCopyTarget<CCBRotateTo>(pZone);
    CCZone own(copy);
    CCActionInterval::copyWithZone(&own);
    copy->initWithDuration(m_fDuration, mDstAngle);
    return copy;
}

// The start angle is read when the action begins, not when it is created, so it picks up where the
// previous tween left the node.
void CCBRotateTo::startWithTarget(CCNode* pNode) {
    CCActionInterval::startWithTarget(pNode);
    if (pNode == nullptr) return;
    mStartAngle = currentAngle(pNode);
    // The turn follows the plain difference and not the shorter way round: from 350 to 10 degrees
    // it is -340, passing 180 at half time.
    mDiffAngle = mDstAngle - mStartAngle;
}

void CCBRotateTo::update(float time) {
    if (m_pTarget != nullptr) applyAngle(m_pTarget, mStartAngle + mDiffAngle * time);
}

// Reading and writing the angle are kept apart from the tween so that the X and Y forms replace
// just these two functions.
float CCBRotateTo::currentAngle(CCNode* pNode) { return pNode->getRotation(); }

void CCBRotateTo::applyAngle(CCNode* pNode, float angle) { pNode->setRotation(angle); }

CCBRotateXTo* CCBRotateXTo::create(float fDuration, float fAngle) {
    CCBRotateXTo* action = new CCBRotateXTo();
    action->initWithDuration(fDuration, fAngle);
    action->autorelease();
    return action;
}

// Creates an object of this class and lets the base copy duration and angle into it; without this
// step a copy would be a plain CCBRotateTo, which turns the node through setRotation.
CCObject* CCBRotateXTo::copyWithZone(CCZone* pZone) {
    CCBRotateXTo* copy = zoneCopyTarget<CCBRotateXTo>(pZone);
    CCZone own(copy);
    return CCBRotateTo::copyWithZone(&own);
}

float CCBRotateXTo::currentAngle(CCNode* pNode) { return pNode->getRotationX(); }

void CCBRotateXTo::applyAngle(CCNode* pNode, float angle) { pNode->setRotationX(angle); }

CCBRotateYTo* CCBRotateYTo::create(float fDuration, float fAngle) {
    CCBRotateYTo* action = new CCBRotateYTo();
    action->initWithDuration(fDuration, fAngle);
    action->autorelease();
    return action;
}

CCObject* CCBRotateYTo::copyWithZone(CCZone* pZone) {
    CCBRotateYTo* copy = zoneCopyTarget<CCBRotateYTo>(pZone);
    CCZone own(copy);
    return CCBRotateTo::copyWithZone(&own);
}

float CCBRotateYTo::currentAngle(CCNode* pNode) { return pNode->getRotationY(); }

void CCBRotateYTo::applyAngle(CCNode* pNode, float angle) { pNode->setRotationY(angle); }

CCBSetSpriteFrame::~CCBSetSpriteFrame() { CC_SAFE_RELEASE(mSpriteFrame); }

CCBSetSpriteFrame* CCBSetSpriteFrame::create(CCSpriteFrame* pSpriteFrame) {
    CCBSetSpriteFrame* action = new CCBSetSpriteFrame();
    action->initWithSpriteFrame(pSpriteFrame);
    action->autorelease();
    return action;
}

// Retains before releasing, so the frame survives being set to itself. A null frame is accepted
// and makes update do nothing.
bool CCBSetSpriteFrame::initWithSpriteFrame(CCSpriteFrame* pSpriteFrame) {
    CC_SAFE_RETAIN(pSpriteFrame);
    CC_SAFE_RELEASE(mSpriteFrame);
    mSpriteFrame = pSpriteFrame;
    return true;
}

CCObject* CCBSetSpriteFrame::copyWithZone(CCZone* pZone) {
    CCBSetSpriteFrame* copy = zoneCopyTarget<CCBSetSpriteFrame>(pZone);
    CCZone own(copy);
    CCActionInstant::copyWithZone(&own);
    copy->initWithSpriteFrame(mSpriteFrame);
    return copy;
}

void CCBSetSpriteFrame::update(float) {
    CCSprite* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    if (sprite != nullptr && mSpriteFrame != nullptr) sprite->setDisplayFrame(mSpriteFrame);
}

CCBSoundEffect* CCBSoundEffect::create(const char* file, float pitch, float pan, float gain) {
    CCBSoundEffect* action = new CCBSoundEffect();
    action->initWithSoundFile(file != nullptr ? file : "", pitch, pan, gain);
    action->autorelease();
    return action;
}

bool CCBSoundEffect::initWithSoundFile(const std::string& file, float pitch, float pan, float gain) {
    mSoundFile = file;
    mPitch = pitch;
    mPan = pan;
    mGain = gain;
    return true;
}

CCObject* CCBSoundEffect::copyWithZone(CCZone* pZone) {
    CCBSoundEffect* copy = zoneCopyTarget<CCBSoundEffect>(pZone);
    CCZone own(copy);
    CCActionInstant::copyWithZone(&own);
    copy->initWithSoundFile(mSoundFile, mPitch, mPan, mGain);
    return copy;
}

void CCBSoundEffect::update(float) {
    // The file name comes from the scene file: only a safe name reaches the sound engine.
    if (!CCBReader::acceptResourceName(mSoundFile)) return;
    audio::SimpleAudioEngine::sharedEngine()->playEffect(mSoundFile.c_str());
}

CCBEaseInstant* CCBEaseInstant::create(CCActionInterval* pAction) {
    CCBEaseInstant* action = new CCBEaseInstant();
    if (!action->initWithAction(pAction)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

// Any time from 0 upward finishes the inner action: 0, 0.3 and 1 all apply 1, and a negative time
// applies 0.
void CCBEaseInstant::update(float dt) {
    if (m_pInner == nullptr) return;
    m_pInner->update(dt < 0 ? 0 : 1);
}

}  // namespace engine
