/*
 * Plays the movements of one armature's animation data, alone or as a list. Starting a movement
 * fixes its durations, loop mode and speed, hands each bone's track to that bone's tween and keeps
 * those tweens in tweenList. Each update advances the player's own clock, then the listed tweens,
 * and only then delivers the frame and movement events queued so far. handleProgress moves
 * playback from the lead-in to the movement, its loops or its end, where a movement list takes its
 * next step. Callbacks can run inside play, so methods that go on working after it hold the
 * armature and read shared state again.
 */
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"

#include <cmath>

#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/support/CCAssert.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "extensions/studio/Armature/CCBone.h"
#include "extensions/studio/Armature/animation/CCTween.h"
#include "extensions/studio/Armature/display/CCDisplayManager.h"

namespace engine {
namespace extension {

namespace {

// Keeps an object alive for a scope.  The release is the scope's last action: it may free the
// object and, with it, whoever opened the scope, which is then not touched again.
class Hold {
public:
    // Accepts null, so a player without an armature can open a scope too. Locals are destroyed in
    // reverse order, so a Hold has to be declared before any local whose destructor still needs
    // the held object.
    explicit Hold(engine::CCObject* object) : m_object(object) {
        if (m_object != nullptr) m_object->retain();
    }
    ~Hold() {
        if (m_object != nullptr) m_object->release();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    engine::CCObject* m_object;
};

constexpr const char* kIndexCondition = "(animationIndex > -1) && ((unsigned int)animationIndex < movName.size())";

}  // namespace

CCArmatureAnimation* CCArmatureAnimation::create(CCArmature* armature) {
    CCArmatureAnimation* player = new CCArmatureAnimation();
    if (player->init(armature)) {
        player->autorelease();
        return player;
    }
    delete player;
    return nullptr;
}

CCArmatureAnimation::~CCArmatureAnimation() {
    if (tweenList != nullptr) tweenList->release();
    if (animationData != nullptr) animationData->release();
    if (userObject != nullptr) userObject->release();
    // Events still queued are never delivered now; their records are freed.
    for (CCFrameEvent* event : frameEventQueue) delete event;
    for (CCMovementEvent* event : movementEventQueue) delete event;
}

// The armature is stored without a retain. It owns this player, so a retain back would form a
// cycle and neither would be freed.
bool CCArmatureAnimation::init(CCArmature* owner) {
    armature = owner;
    if (tweenList != nullptr) tweenList->release();
    tweenList = new engine::CCArray();
    tweenList->initWithCapacity(4);
    return true;
}

void CCArmatureAnimation::setAnimationScale(float animationScale) { setSpeedScale(animationScale); }

float CCArmatureAnimation::getAnimationScale() const { return getSpeedScale(); }

// An unchanged scale returns at once and leaves processScale alone, which is why play computes
// processScale itself. A child armature receives the product as its speed scale and multiplies it
// by its own movement's scale: speed 2 with a movement scale of 0.5 runs this armature's tweens at
// 1 and passes 1 to the child.
void CCArmatureAnimation::setSpeedScale(float scale) {
    if (scale == speedScale) return;
    speedScale = scale;
    processScale = movementData != nullptr ? scale * movementData->scale : scale;
    if (armature == nullptr) return;
    engine::CCDictElement* element = nullptr;
    CCDICT_FOREACH(armature->getBoneDictionary(), element) {
        CCBone* bone = static_cast<CCBone*>(element->getObject());
        bone->getTween()->setProcessScale(processScale);
        if (CCArmature* child = bone->getChildArmature()) child->getAnimation()->setSpeedScale(processScale);
    }
}

float CCArmatureAnimation::getSpeedScale() const { return speedScale; }

void CCArmatureAnimation::setAnimationInterval(float /*animationInterval*/) {}

// Reaches only the tweens in tweenList, that is the bones that have a track in the current
// movement.
void CCArmatureAnimation::pause() {
    engine::CCObject* object = nullptr;
    CCARRAY_FOREACH(tweenList, object) static_cast<CCTween*>(object)->pause();
    CCProcessBase::pause();
}

void CCArmatureAnimation::resume() {
    engine::CCObject* object = nullptr;
    CCARRAY_FOREACH(tweenList, object) static_cast<CCTween*>(object)->resume();
    CCProcessBase::resume();
}

// Emptying the list after stopping the tweens means a later resume or update finds none of them;
// play fills the list again.
void CCArmatureAnimation::stop() {
    engine::CCObject* object = nullptr;
    CCARRAY_FOREACH(tweenList, object) static_cast<CCTween*>(object)->stop();
    tweenList->removeAllObjects();
    CCProcessBase::stop();
}

// Starts one movement from the beginning. For durationTo and durationTweenArg, -1 takes the
// movement's own value; 10000 does so for easing, and any negative number for loop. The armature
// must already hold its bones, because tweens are matched to tracks by bone name here.
void CCArmatureAnimation::play(const char* animationName, int durationTo, int durationTweenArg, int loop,
                               int easing) {
    CC_REFUSE_IF(animationData == nullptr, "play: the armature has no animation data");
    CCMovementData* movement = animationName != nullptr ? animationData->getMovement(animationName) : nullptr;
    CC_REFUSE_IF(movement == nullptr, "play: the animation data holds no movement of that name");
    Hold hold(armature);

    movementData = movement;
    totalFrames = movementData->duration;
    movementID = std::string(animationName);
    processScale = speedScale * movementData->scale;

    if (durationTo == -1) durationTo = movementData->durationTo;
    // The two tests must stay in this order, as the movement's own value may itself be 0. With a
    // duration of 20 and a durationTween of 0, an argument of -1 becomes 0 here and 20 on the next
    // line. handleProgress later divides by this number.
    if (durationTweenArg == -1) durationTweenArg = movementData->durationTween;
    if (durationTweenArg == 0) durationTweenArg = movementData->duration;
    if (easing == 10000) easing = movementData->tweenEasing;
    if (loop < 0) loop = movementData->loop ? 1 : 0;

    // A movement started directly ends any running list. playNextInList also comes through here
    // and sets the flag again afterwards.
    onMovementList = false;
    CCProcessBase::play(durationTo, durationTweenArg, loop, easing);
    // A movement of zero duration has no lead-in stage: handleProgress completes it the first time
    // the percent reaches 1, without a MovementStart event. The others begin in a LeadIn type and
    // change to Once or Looping when the lead-in is over.
    if (totalFrames == 0) {
        loopType = SingleFrame;
    } else {
        loopType = loop != 0 ? LeadInThenLoop : LeadInThenOnce;
        durationTween = durationTweenArg;
    }

    tweenList->removeAllObjects();
    if (armature != nullptr) {
        engine::CCDictElement* element = nullptr;
        CCDICT_FOREACH(armature->getBoneDictionary(), element) {
            CCBone* bone = static_cast<CCBone*>(element->getObject());
            CCTween* tween = bone->getTween();
            CCMovementBoneData* track = movementData->getMovementBoneData(bone->getName().c_str());
            if (track != nullptr && track->frameList.count() > 0) {
                tweenList->addObject(tween);
                // The movement's length is written into the shared track record before the tween
                // receives that track.
                track->duration = static_cast<float>(movementData->duration);
                tween->play(track, durationTo, durationTweenArg, loop, easing);
                tween->setProcessScale(processScale);
                if (CCArmature* child = bone->getChildArmature()) child->getAnimation()->setSpeedScale(processScale);
            } else if (!bone->isIgnoreMovementBoneData()) {
                bone->getDisplayManager()->changeDisplayWithIndex(-1, false);
                tween->stop();
            }
        }
        // A step of zero time applies the first pose now instead of a frame later. It also runs
        // this player's update, so queued events may be delivered, and their callbacks entered,
        // before play returns.
        armature->update(0);
    }
}

void CCArmatureAnimation::playByIndex(int animationIndex, int durationTo, int durationTweenArg, int loop, int easing) {
    playWithIndex(animationIndex, durationTo, durationTweenArg, loop, easing);
}

void CCArmatureAnimation::playWithIndex(int animationIndex, int durationTo, int durationTweenArg, int loop,
                                        int easing) {
    CC_REFUSE_IF(animationData == nullptr, "play: the armature has no animation data");
    const std::vector<std::string>& movName = animationData->movementNames;
    CC_REFUSE_IF(!((animationIndex > -1) && (static_cast<unsigned int>(animationIndex) < movName.size())),
                 kIndexCondition);
    // The name is copied: a callback inside play may replace the animation data.
    const std::string name = movName[static_cast<size_t>(animationIndex)];
    play(name.c_str(), durationTo, durationTweenArg, loop, easing);
}

// Plays the movements one after another, each with the same durationTo. The list fields are set
// before the first step because playNextInList does nothing while onMovementList is false. An
// empty list starts nothing and leaves the current movement running.
void CCArmatureAnimation::playWithNames(const std::vector<std::string>& movementNames, int durationTo, bool loop) {
    Hold hold(armature);
    movementList = movementNames;
    movementListLoop = loop;
    movementListDurationTo = durationTo;
    onMovementList = true;
    movementIndex = 0;
    playNextInList();
}

void CCArmatureAnimation::playWithIndexes(const std::vector<int>& movementIndexes, int durationTo, bool loop) {
    CC_REFUSE_IF(animationData == nullptr, "play: the armature has no animation data");
    const std::vector<std::string>& movName = animationData->movementNames;
    // Every index is checked before any field changes, so one bad index leaves a running list as
    // it was.
    for (int animationIndex : movementIndexes) {
        CC_REFUSE_IF(!((animationIndex > -1) && (static_cast<unsigned int>(animationIndex) < movName.size())),
                     kIndexCondition);
    }
    Hold hold(armature);
    movementList.clear();
    movementListLoop = loop;
    movementListDurationTo = durationTo;
    onMovementList = true;
    movementIndex = 0;
    for (int index : movementIndexes) movementList.push_back(movName[static_cast<size_t>(index)]);
    playNextInList();
}

void CCArmatureAnimation::playWithNameArray(engine::CCArray* movementNames, int durationTo, bool loop) {
    std::vector<std::string> names;
    engine::CCObject* object = nullptr;
    // Elements that are not strings are left out, so later names move up in the list.
    CCARRAY_FOREACH(movementNames, object) {
        if (auto* text = dynamic_cast<engine::CCString*>(object)) names.emplace_back(text->getCString());
    }
    playWithNames(names, durationTo, loop);
}

void CCArmatureAnimation::playWithIndexArray(engine::CCArray* movementIndexes, int durationTo, bool loop) {
    std::vector<int> indexes;
    engine::CCObject* object = nullptr;
    // Elements that are not CCInteger are skipped before the indexes are checked.
    CCARRAY_FOREACH(movementIndexes, object) {
        if (auto* value = dynamic_cast<engine::CCInteger*>(object)) indexes.push_back(value->getValue());
    }
    playWithIndexes(indexes, durationTo, loop);
}

// Called to begin a list and again by handleProgress each time a movement completes. A looping
// list wraps around; one that does not loop stops advancing once movementIndex equals its size.
void CCArmatureAnimation::playNextInList() {
    if (!onMovementList) return;
    Hold hold(armature);
    if (movementListLoop) {
        if (!movementList.empty()) {
            if (movementIndex >= movementList.size()) movementIndex = 0;
            const std::string name = movementList[movementIndex];
            // Loop is passed as 0 even for a looping list: a looping movement never reaches the
            // completion that triggers the next step. The -1 and 10000 take tween duration and
            // easing from the movement.
            play(name.c_str(), movementListDurationTo, -1, 0, 10000);
            // A callback inside play may have replaced the list.
            movementIndex = movementList.empty() ? 0 : (movementIndex + 1) % static_cast<unsigned int>(movementList.size());
        }
    } else if (movementIndex < movementList.size()) {
        const std::string name = movementList[movementIndex];
        play(name.c_str(), movementListDurationTo, -1, 0, 10000);
        ++movementIndex;
    }
    // play cleared this flag, and without setting it again the list would end after one movement.
    onMovementList = true;
}

// Seeks within the current movement, for frames 0 to duration - 1; other indexes, or no movement
// yet, change nothing. Frame events are ignored during the seek.
void CCArmatureAnimation::gotoAndPlay(int frameIndex) {
    if (movementData == nullptr || frameIndex < 0 || frameIndex >= movementData->duration) return;
    Hold hold(armature);
    // The old value is saved because a frame event callback runs with the flag already true, and a
    // seek made from there must leave it true.
    const bool ignoreBefore = ignoreFrameEvent;
    ignoreFrameEvent = true;
    playing = true;
    paused = false;
    complete = false;
    CCProcessBase::gotoFrame(frameIndex);
    // A movement of one frame has no span to divide: the position is its start.
    const int duration = movementData->duration;
    // Frames are counted from 0, so the last one is duration - 1. Frame 5 of 11 gives 5 / 10 =
    // 0.5, and with phaseFrames at 11 currentFrame becomes 5.5.
    currentPercent = duration > 1 ? static_cast<float>(currentFrameIndex) / static_cast<float>(duration - 1) : 0.0f;
    currentFrame = static_cast<float>(phaseFrames) * currentPercent;
    engine::CCObject* object = nullptr;
    CCARRAY_FOREACH(tweenList, object) static_cast<CCTween*>(object)->gotoAndPlay(frameIndex);
    if (armature != nullptr) armature->update(0);
    ignoreFrameEvent = ignoreBefore;
}

void CCArmatureAnimation::gotoAndPause(int frameIndex) {
    // gotoAndPlay releases its own hold on return, which could free the armature and this player
    // before pause runs. A refused frame index still pauses.
    Hold hold(armature);
    gotoAndPlay(frameIndex);
    pause();
}

void CCArmatureAnimation::update(float dt) {
    CCProcessBase::update(dt);
    // The tweens' records are scattered over the heap: ask for each two steps ahead, and for
    // what the next one writes.
    for (unsigned int i = 0; i < 2 && i < tweenList->count(); ++i) static_cast<CCTween*>(tweenList->data->arr[i])->prefetch();
    // Read the count each time: a list step inside the clock's update may have refilled it.
    for (unsigned int i = 0; i < tweenList->count(); ++i) {
        if (i + 2 < tweenList->count()) static_cast<CCTween*>(tweenList->data->arr[i + 2])->prefetch();
        if (i + 1 < tweenList->count()) {
            if (CCBone* next = static_cast<CCTween*>(tweenList->data->arr[i + 1])->getBone()) next->prefetchTweenTargets();
        }
        static_cast<CCTween*>(tweenList->data->arr[i])->update(dt);
    }

    while (!frameEventQueue.empty()) {
        CCFrameEvent* event = frameEventQueue.front();
        // The event leaves the queue before its callback runs, so an update nested in that
        // callback cannot deliver it twice. It is deleted only afterwards, because the callback is
        // given a pointer into its name.
        frameEventQueue.pop_front();
        ignoreFrameEvent = true;
        if (frameEventTarget != nullptr && frameEventCallFunc != nullptr) {
            (frameEventTarget->*frameEventCallFunc)(event->bone, event->frameEventName.c_str(), event->originFrameIndex,
                                                    event->currentFrameIndex);
        }
        ignoreFrameEvent = false;
        delete event;
    }

    while (!movementEventQueue.empty()) {
        CCMovementEvent* event = movementEventQueue.front();
        movementEventQueue.pop_front();
        // The target is tested again here, since it may have been cleared after the event was
        // queued.
        if (movementEventTarget != nullptr && movementEventCallFunc != nullptr) {
            (movementEventTarget->*movementEventCallFunc)(event->armature, event->movementType, event->movementID.c_str());
        }
        delete event;
    }
}

// Acts only once currentPercent has reached 1, then picks the next stage from loopType.
void CCArmatureAnimation::handleProgress() {
    if (currentPercent < 1) return;
    switch (loopType) {
    case LeadInThenOnce:
        loopType = Once;
        // Time past the end of the lead-in is carried into the movement. At percent 1.25 with a
        // lead-in of 8 frames, currentFrame is 0.25 * 8 = 2, and a movement of 20 frames starts at
        // 2 / 20 = 0.1.
        currentFrame = (currentPercent - 1) * static_cast<float>(phaseFrames);
        currentPercent = currentFrame / static_cast<float>(durationTween);
        if (currentPercent >= 1) break;  // completes in the next update
        phaseFrames = durationTween;
        queueMovementEvent(armature, MovementStart, movementID.c_str());
        break;
    case SingleFrame:
    case Once:
        currentPercent = 1;
        complete = true;
        playing = false;
        // Queued before the list advances: the event copies movementID, which play overwrites with
        // the next movement's name.
        queueMovementEvent(armature, MovementComplete, movementID.c_str());
        playNextInList();
        break;
    case LeadInThenLoop:
        loopType = Looping;
        currentPercent = std::fmod(currentPercent, 1.0f);
        // Keeps the frames past the lead-in: frame 10 with a lead-in of 8 becomes 2. A lead-in of
        // zero frames has no remainder to take, so it starts at 0.
        currentFrame = phaseFrames != 0 ? std::fmod(currentFrame, static_cast<float>(phaseFrames)) : 0.0f;
        phaseFrames = durationTween > 0 ? durationTween : 1;
        queueMovementEvent(armature, MovementStart, movementID.c_str());
        break;
    default:
        if (phaseFrames != 0) currentFrame = std::fmod(currentFrame, static_cast<float>(phaseFrames));
        queueMovementEvent(armature, MovementLoopComplete, movementID.c_str());
        break;
    }
}

void CCArmatureAnimation::setUserObject(engine::CCObject* object) {
    // Retained before the old one is released, so setting the same object again cannot free it in
    // between.
    if (object != nullptr) object->retain();
    if (userObject != nullptr) userObject->release();
    userObject = object;
}

void CCArmatureAnimation::setAnimationData(CCAnimationData* data) {
    if (data == animationData) return;
    if (data != nullptr) data->retain();
    if (animationData != nullptr) animationData->release();
    animationData = data;
}

// The target is not retained, so it has to be cleared here before it is destroyed. Events are
// queued only while both target and function are set.
void CCArmatureAnimation::setMovementEventCallFunc(engine::CCObject* target, SEL_MovementEventCallFunc callFunc) {
    movementEventTarget = target;
    movementEventCallFunc = callFunc;
}

void CCArmatureAnimation::setFrameEventCallFunc(engine::CCObject* target, SEL_FrameEventCallFunc callFunc) {
    frameEventTarget = target;
    frameEventCallFunc = callFunc;
}

// Without a listener nothing is queued, so a listener set later does not receive earlier events.
// The id is copied, so the caller's string may change before delivery.
void CCArmatureAnimation::queueMovementEvent(CCArmature* owner, MovementEventType type, const char* id) {
    if (movementEventTarget == nullptr || movementEventCallFunc == nullptr) return;
    movementEventQueue.push_back(new CCMovementEvent{owner, type, std::string(id != nullptr ? id : "")});
}

void CCArmatureAnimation::queueFrameEvent(CCBone* bone, const char* name, int originFrameIndex, int currentFrameIndex) {
    if (frameEventTarget == nullptr || frameEventCallFunc == nullptr) return;
    frameEventQueue.push_back(new CCFrameEvent{bone, std::string(name != nullptr ? name : ""), originFrameIndex,
                                               currentFrameIndex});
}

}  // namespace extension
}  // namespace engine
