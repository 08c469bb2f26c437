#pragma once
// The animation player of one armature: plays a named movement (lead-in, length, loop flag and
// easing resolved from the movement), starts the tween of every bone the movement animates,
// keeps the movement's own frame clock, and reports progress through two callbacks fed from
// two queues: movement events (start, complete, loop complete) and frame events (named key
// frames).  It also plays lists of movements, seeks, pauses, resumes, stops and changes speed.
#include <deque>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "extensions/studio/Armature/animation/CCProcessBase.h"
#include "extensions/studio/Armature/datas/CCDatas.h"

namespace engine {
namespace extension {

class CCArmature;
class CCBone;

// The number movement callbacks receive.
enum MovementEventType {
    MovementStart = 0,
    MovementComplete = 1,
    MovementLoopComplete = 2,
};

typedef void (engine::CCObject::*SEL_MovementEventCallFunc)(CCArmature*, MovementEventType, const char*);
typedef void (engine::CCObject::*SEL_FrameEventCallFunc)(CCBone*, const char*, int, int);

struct CCMovementEvent {
    CCArmature* armature;
    MovementEventType movementType;
    std::string movementID;
};

struct CCFrameEvent {
    CCBone* bone;
    std::string frameEventName;
    int originFrameIndex;
    int currentFrameIndex;
};

class CCArmatureAnimation : public CCProcessBase {
public:
    // A new player initialised with the armature, autoreleased.
    static CCArmatureAnimation* create(CCArmature* armature);

    CCArmatureAnimation() = default;
    ~CCArmatureAnimation() override;
    CCArmatureAnimation(const CCArmatureAnimation&) = delete;
    CCArmatureAnimation& operator=(const CCArmatureAnimation&) = delete;

    virtual bool init(CCArmature* armature);
    virtual void setAnimationScale(float animationScale);
    virtual float getAnimationScale() const;
    virtual void setSpeedScale(float speedScale);
    virtual float getSpeedScale() const;
    // The frame interval is fixed at 1/60 s: nothing.
    virtual void setAnimationInterval(float animationInterval);

    // -1 for durationTo, durationTween and loop, and 10000 for the easing, take the movement's
    // own value.  A name the animation data does not hold is refused (the current movement
    // goes on).
    using CCProcessBase::play;
    virtual void play(const char* animationName, int durationTo = -1, int durationTween = -1, int loop = -1,
                      int tweenEasing = 10000);
    virtual void playByIndex(int animationIndex, int durationTo = -1, int durationTween = -1, int loop = -1,
                             int tweenEasing = 10000);
    virtual void playWithIndex(int animationIndex, int durationTo = -1, int durationTween = -1, int loop = -1,
                               int tweenEasing = 10000);
    virtual void playWithNames(const std::vector<std::string>& movementNames, int durationTo = -1, bool loop = true);
    virtual void playWithIndexes(const std::vector<int>& movementIndexes, int durationTo = -1, bool loop = true);
    virtual void playWithNameArray(engine::CCArray* movementNames, int durationTo = -1, bool loop = true);
    virtual void playWithIndexArray(engine::CCArray* movementIndexes, int durationTo = -1, bool loop = true);
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);

    void pause() override;
    void resume() override;
    void stop() override;
    void update(float dt) override;
    void handleProgress() override;

    virtual engine::CCObject* getUserObject() { return userObject; }
    virtual void setUserObject(engine::CCObject* object);
    virtual CCAnimationData* getAnimationData() { return animationData; }
    virtual void setAnimationData(CCAnimationData* data);

    // Neither target is retained: it must outlive the registration.
    void setMovementEventCallFunc(engine::CCObject* target, SEL_MovementEventCallFunc callFunc);
    void setFrameEventCallFunc(engine::CCObject* target, SEL_FrameEventCallFunc callFunc);
    bool isIgnoreFrameEvent() const { return ignoreFrameEvent; }
    void queueMovementEvent(CCArmature* armature, MovementEventType type, const char* movementID);
    void queueFrameEvent(CCBone* bone, const char* frameEventName, int originFrameIndex, int currentFrameIndex);
    void playNextInList();

    std::string getCurrentMovementID() const { return movementID; }
    CCMovementData* getMovementData() const { return movementData; }
    engine::CCArray* getTweenList() const { return tweenList; }
    bool isOnMovementList() const { return onMovementList; }

private:
    // Runs the armature's update with delta 0 while holding the armature, so a callback that
    // drops the last other reference does not free it under this call.
    void updateArmatureNow();

    CCAnimationData* animationData = nullptr;
    float speedScale = 1;
    CCMovementData* movementData = nullptr;
    CCArmature* armature = nullptr;
    std::string movementID;
    engine::CCArray* tweenList = nullptr;
    bool ignoreFrameEvent = false;
    std::deque<CCFrameEvent*> frameEventQueue;
    std::deque<CCMovementEvent*> movementEventQueue;
    std::vector<std::string> movementList;
    bool onMovementList = false;
    bool movementListLoop = false;
    unsigned int movementIndex = 0;
    int movementListDurationTo = -1;
    engine::CCObject* userObject = nullptr;
    SEL_MovementEventCallFunc movementEventCallFunc = nullptr;
    SEL_FrameEventCallFunc frameEventCallFunc = nullptr;
    engine::CCObject* movementEventTarget = nullptr;
    engine::CCObject* frameEventTarget = nullptr;
};

}  // namespace extension
}  // namespace engine

#define movementEvent_selector(_SELECTOR) \
    static_cast<::engine::extension::SEL_MovementEventCallFunc>(&_SELECTOR)
#define frameEvent_selector(_SELECTOR) static_cast<::engine::extension::SEL_FrameEventCallFunc>(&_SELECTOR)
