#pragma once
// The timelines of one scene file: its sequences, the keyframes of every animated property
// per node and sequence, and each animated property's base value.  Running a sequence turns
// them into ordinary actions on the nodes, plus a callback and a sound channel on the root;
// a completed sequence starts its chained successor.
//
// The manager retains every node it keys except its root (the root holds the manager as its
// user object).  It does not retain its owner: the owner holds the root, which holds the
// manager.  A looping timeline runs until its root leaves the scene with clean-up.
#include <set>
#include <string>
#include <vector>

#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCActionInterval.h"
#include "engine/base/CCObject.h"
#include "engine/base/CCSelectors.h"
#include "engine/math/CCGeometry.h"

namespace engine {

class CCArray;
class CCBKeyframe;
class CCBSequence;
class CCBSequenceProperty;
class CCDictionary;
class CCNode;
class CCSpriteFrame;

class CCBAnimationManagerDelegate {
public:
    virtual ~CCBAnimationManagerDelegate() = default;
    virtual void completedAnimationSequenceNamed(const char* name) = 0;
};

class CCBAnimationManager : public CCObject {
public:
    CCBAnimationManager();
    ~CCBAnimationManager() override;
    virtual bool init();

    // The containers below are made when first asked for or written: most reads record
    // nothing in most of them.  A getter always gives a container.
    CCArray* getSequences() { return mSequences != nullptr ? mSequences : made(mSequences); }
    int getAutoPlaySequenceId() const { return mAutoPlaySequenceId; }
    void setAutoPlaySequenceId(int id) { mAutoPlaySequenceId = id; }
    CCNode* getRootNode() { return mRootNode; }
    // The root is not retained; a root that was keyed stops being retained.
    void setRootNode(CCNode* pRootNode);
    const CCSize& getRootContainerSize() const { return mRootContainerSize; }
    void setRootContainerSize(const CCSize& size) { mRootContainerSize = size; }
    // The node's content size, or the root container size for null.
    CCSize getContainerSize(CCNode* pNode);
    CCObject* getOwner() { return mOwner; }
    void setOwner(CCObject* owner) { mOwner = owner; }
    bool isDeferredBinding() const { return mJSControlled; }
    void setDeferredBinding(bool deferred) { mJSControlled = deferred; }

    void setControllerName(const std::string& name) { mDocumentControllerName = name; }
    const std::string& getDocumentControllerName() const { return mDocumentControllerName; }
    void addDocumentOutletName(const std::string& name);
    void addDocumentOutletNode(CCNode* node);
    void addDocumentCallbackName(const std::string& name);
    void addDocumentCallbackNode(CCNode* node);
    void addDocumentCallbackControlEvents(int eventType);
    CCArray* getDocumentOutletNames() {
        return mDocumentOutletNames != nullptr ? mDocumentOutletNames : made(mDocumentOutletNames);
    }
    // New autoreleased arrays of the recorded nodes, in order.
    CCArray* getDocumentOutletNodes();
    CCArray* getDocumentCallbackNames() {
        return mDocumentCallbackNames != nullptr ? mDocumentCallbackNames : made(mDocumentCallbackNames);
    }
    CCArray* getDocumentCallbackNodes();
    CCArray* getDocumentCallbackControlEvents() {
        return mDocumentCallbackControlEvents != nullptr ? mDocumentCallbackControlEvents
                                                         : made(mDocumentCallbackControlEvents);
    }
    CCArray* getKeyframeCallbacks() {
        return mKeyframeCallbacks != nullptr ? mKeyframeCallbacks : made(mKeyframeCallbacks);
    }
    CCDictionary* getKeyframeCallFuncs() {
        return mKeyframeCallFuncs != nullptr ? mKeyframeCallFuncs : made(mKeyframeCallFuncs);
    }
    const char* getLastCompletedSequenceName() const { return mLastCompletedSequenceName.c_str(); }
    CCBSequence* getRunningSequence() { return mRunningSequence; }

    CCBAnimationManagerDelegate* getDelegate() { return mDelegate; }
    // Retains the new delegate and releases the old one, through their CCObject side.
    void setDelegate(CCBAnimationManagerDelegate* pDelegate);
    // Called after the delegate when a sequence completes; the target is retained.
    void setAnimationCompletedCallback(CCObject* target, SEL_CallFunc callbackFunc);

    // Stores the node's sequences (sequence id to a dictionary of CCBSequenceProperty).
    void addNode(CCNode* pNode, CCDictionary* pSeq);
    void setBaseValue(CCObject* pValue, CCNode* pNode, const char* pPropName);
    CCObject* getBaseValue(CCNode* pNode, const char* pPropName);
    // The node's sequences dictionary, or null.
    CCDictionary* getNodeSequences(CCNode* pNode);
    // Whether the manager keys (and so holds) the node.
    bool keysNode(CCNode* pNode) const { return mKeyedNodes.count(pNode) != 0; }
    // The first sequence with the id, or null.
    CCBSequence* getSequence(int nSequenceId);
    int getSequenceId(const char* pSequenceName);
    // The sequences and base values of `pFromNode` move to `pToNode`.
    void moveAnimationsFromNode(CCNode* pFromNode, CCNode* pToNode);
    // Drops everything recorded for the node.
    void removeNode(CCNode* pNode);

    void runAnimationsForSequenceId(int nSeqId, float fTweenDuration);
    void runAnimationsForSequenceNamed(const char* pName, float fTweenDuration);
    void runAnimationsForSequenceNamed(const char* pName);

    // The delay step of a running sequence ends here.
    void sequenceCompleted();

private:
    CCActionInterval* getAction(CCBKeyframe* pKeyframe0, CCBKeyframe* pKeyframe1, const char* pPropName,
                                CCNode* pNode);
    void setAnimatedProperty(const char* pPropName, CCNode* pNode, CCObject* pValue, float fTweenDuraion);
    void setFirstFrame(CCNode* pNode, CCBSequenceProperty* pSeqProp, float fTweenDuration);
    CCActionInterval* getEaseAction(CCActionInterval* pAction, int nEasingType, float fEasingOpt);
    void runAction(CCNode* pNode, CCBSequenceProperty* pSeqProp, float fTweenDuration);
    CCObject* actionForCallbackChannel(CCBSequenceProperty* channel);
    CCObject* actionForSoundChannel(CCBSequenceProperty* channel);
    // The position or scale type recorded in the node's base value; 0 without one.
    int baseUnit(CCNode* pNode, const char* pPropName);
    void keyNode(CCNode* pNode);
    // Makes the container in the slot, which is empty.
    static CCArray* made(CCArray*& slot);
    static CCDictionary* made(CCDictionary*& slot);
    void unkeyNode(CCNode* pNode);

    CCArray* mSequences = nullptr;
    CCDictionary* mNodeSequences = nullptr;
    CCDictionary* mBaseValues = nullptr;
    int mAutoPlaySequenceId = 0;
    CCNode* mRootNode = nullptr;
    CCSize mRootContainerSize;
    CCBAnimationManagerDelegate* mDelegate = nullptr;
    CCBSequence* mRunningSequence = nullptr;
    CCArray* mDocumentOutletNames = nullptr;
    // Nodes recorded for deferred binding, each with whether the manager holds a reference:
    // never on the root, which holds the manager.
    struct NodeEntry {
        CCNode* node;
        bool held;
    };
    void recordNode(std::vector<NodeEntry>& list, CCNode* node);
    static CCArray* nodesOf(const std::vector<NodeEntry>& list);
    std::vector<NodeEntry> mDocumentOutletNodes;
    CCArray* mDocumentCallbackNames = nullptr;
    std::vector<NodeEntry> mDocumentCallbackNodes;
    CCArray* mDocumentCallbackControlEvents = nullptr;
    CCArray* mKeyframeCallbacks = nullptr;
    CCDictionary* mKeyframeCallFuncs = nullptr;
    std::string mDocumentControllerName;
    std::string mLastCompletedSequenceName;
    SEL_CallFunc mAnimationCompleteCallbackFunc = nullptr;
    CCObject* mTarget = nullptr;
    bool mJSControlled = false;
    CCObject* mOwner = nullptr;
    // The nodes the manager keys and retains (never the root).
    std::set<CCNode*> mKeyedNodes;
};

// Turns to an angle by the plain difference (no wrap to the shorter side).
class CCBRotateTo : public CCActionInterval {
public:
    static CCBRotateTo* create(float fDuration, float fAngle);
    bool initWithDuration(float fDuration, float fAngle);
    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pNode) override;
    void update(float time) override;

protected:
    virtual float currentAngle(CCNode* pNode);
    virtual void applyAngle(CCNode* pNode, float angle);
    float mStartAngle = 0;
    float mDstAngle = 0;
    float mDiffAngle = 0;
};

class CCBRotateXTo : public CCBRotateTo {
public:
    static CCBRotateXTo* create(float fDuration, float fAngle);
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float currentAngle(CCNode* pNode) override;
    void applyAngle(CCNode* pNode, float angle) override;
};

class CCBRotateYTo : public CCBRotateTo {
public:
    static CCBRotateYTo* create(float fDuration, float fAngle);
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float currentAngle(CCNode* pNode) override;
    void applyAngle(CCNode* pNode, float angle) override;
};

class CCBSetSpriteFrame : public CCActionInstant {
public:
    ~CCBSetSpriteFrame() override;
    static CCBSetSpriteFrame* create(CCSpriteFrame* pSpriteFrame);
    bool initWithSpriteFrame(CCSpriteFrame* pSpriteFrame);
    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;

private:
    CCSpriteFrame* mSpriteFrame = nullptr;
};

// Plays a sound file through the audio facade; pitch, pan and gain are kept but not passed.
class CCBSoundEffect : public CCActionInstant {
public:
    static CCBSoundEffect* create(const char* file, float pitch, float pan, float gain);
    bool initWithSoundFile(const std::string& file, float pitch, float pan, float gain);
    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;

private:
    std::string mSoundFile;
    float mPitch = 1, mPan = 0, mGain = 1;
};

// Jumps: the inner action gets 0 before the step's start and 1 from it on.
class CCBEaseInstant : public CCActionEase {
public:
    static CCBEaseInstant* create(CCActionInterval* pAction);
    void update(float dt) override;
};

}  // namespace engine
