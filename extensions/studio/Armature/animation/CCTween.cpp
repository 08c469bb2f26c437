#include "extensions/studio/Armature/animation/CCTween.h"

#include <cmath>
#include <cstdint>

#include "engine/support/CCAssert.h"
#include "engine/support/Saturate.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "extensions/studio/Armature/CCBone.h"
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"
#include "extensions/studio/Armature/display/CCDisplayManager.h"
#include "extensions/studio/Armature/utils/CCTransformMath.h"
#include "extensions/studio/Armature/utils/CCTweenEasing.h"

namespace engine {
namespace extension {

namespace {

CCFrameData* frameAt(CCMovementBoneData* track, int index) {
    // Callers pass indexes below the count.
    return static_cast<CCFrameData*>(track->frameList.data->arr[index]);
}

}  // namespace

CCTween* CCTween::create(CCBone* bone) {
    CCTween* tween = new CCTween();
    if (tween->init(bone)) {
        tween->autorelease();
        return tween;
    }
    delete tween;
    return nullptr;
}

CCTween::~CCTween() {
    delete from;
    delete between;
}

bool CCTween::init(CCBone* owner) {
    delete from;
    delete between;
    from = new CCFrameData();
    between = new CCFrameData();
    keepSegmentInTween();
    bone = owner;
    tweenData = bone->getTweenData();
    tweenData->displayIndex = -1;
    animation = bone->getArmature() != nullptr ? bone->getArmature()->getAnimation() : nullptr;
    return true;
}

void CCTween::play(CCMovementBoneData* track, int durationTo, int durationTweenArg, int loop, int easing) {
    CC_REFUSE_IF(track == nullptr || track->frameList.count() == 0, "a tween plays a track with key frames");
    CCProcessBase::play(durationTo, durationTweenArg, loop, easing);
    loopType = loop != 0 ? LeadInThenLoop : LeadInThenOnce;
    segmentStart = segmentLength = toIndex = fromIndex = 0;

    const bool changed = track != movementBoneData;
    setMovementBoneData(track);
    totalFrames = engine::truncToInt(track->duration);

    CCFrameData* first = frameAt(track, 0);
    tweenData->displayIndex = first->displayIndex;

    CCArmature* armature = bone->getArmature();
    if (armature != nullptr && armature->getArmatureData() != nullptr &&
        armature->getArmatureData()->dataVersion >= 0.3f && bone->isTweenDataAbsolute()) {
        // The bone's update wrote the absolute pose; the key frames are relative to the setup.
        // A movement started after this tween wrote and before the bone recomputed (from an
        // event callback) finds relative values, which hold no setup pose to take out.
        CCTransformMath::subtractBaseData(tweenData, bone->getBoneData());
        tweenData->scaleX += 1;
        tweenData->scaleY += 1;
        bone->setTweenDataAbsolute(false);
    }

    const unsigned int frameCount = track->frameList.count();
    if (totalFrames == 0 || frameCount == 1) {
        loopType = SingleFrame;
        setSegment(durationTo == 0 ? first : tweenData, first, true);
        frameTweenEasing = 0;
    } else {
        durationTween = engine::truncToInt(static_cast<float>(durationTweenArg) * track->scale);
        if (loop != 0 && track->delay != 0) {
            // A delayed looping track starts from its pose at the delay point.
            const float p = updateKeyFrames(1 - track->delay);
            CCFrameData* node = blendNode(p, between);
            setSegment(tweenData, node, true);
        } else if (!changed || durationTo == 0) {
            setSegment(first, first, true);
        } else {
            setSegment(tweenData, first, true);
        }
    }
    blendNode(0, nullptr);
}

void CCTween::gotoAndPlay(int frameIndex) {
    CCProcessBase::gotoFrame(frameIndex);
    segmentStart = segmentLength = toIndex = fromIndex = 0;
    playing = true;
    paused = false;
    complete = false;
    // One frame has no span to divide: the position is its start.
    currentPercent = totalFrames > 1 ? static_cast<float>(currentFrameIndex) / static_cast<float>(totalFrames - 1) : 0.0f;
    currentFrame = static_cast<float>(phaseFrames) * currentPercent;
}

void CCTween::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    pause();
}

void CCTween::update(float dt) {
    if (advance(dt)) handleProgress();
}

void CCTween::handleProgress() {
    if (currentPercent >= 1) {
        switch (loopType) {
        case SingleFrame:
            currentPercent = 1;
            playing = false;
            break;
        case LeadInThenOnce:
            loopType = Once;
            if (durationTween <= 0) {
                currentPercent = 1;
            } else {
                currentPercent = (currentPercent - 1) * static_cast<float>(phaseFrames) / static_cast<float>(durationTween);
            }
            if (currentPercent >= 1) {
                currentPercent = 1;
                complete = true;
                playing = false;
            } else {
                phaseFrames = durationTween;
                currentFrame = currentPercent * static_cast<float>(phaseFrames);
                segmentStart = segmentLength = toIndex = fromIndex = 0;
            }
            break;
        case LeadInThenLoop:
            loopType = Looping;
            phaseFrames = durationTween > 0 ? durationTween : 1;
            if (movementBoneData != nullptr && movementBoneData->delay != 0) {
                currentFrame = (1 - movementBoneData->delay) * static_cast<float>(phaseFrames);
                currentPercent = currentFrame / static_cast<float>(phaseFrames);
            } else {
                currentPercent = 0;
                currentFrame = 0;
            }
            segmentStart = segmentLength = toIndex = fromIndex = 0;
            break;
        case Once:
            currentPercent = 1;
            complete = true;
            playing = false;
            break;
        default:
            // The key-frame search continues from where it was.
            if (phaseFrames > 0) currentFrame = wrapFrame(currentFrame, phaseFrames);
            segmentStart = 0;
            segmentLength = 0;
            break;
        }
    }

    if (currentPercent < 1 && loopType < 0) {
        // The lead-in eases out along a quarter sine.
        currentPercent = static_cast<float>(std::sin(static_cast<double>(currentPercent) * 1.5707963267948966));
    }

    float percent = currentPercent;
    if (loopType >= 0) percent = updateKeyFrames(percent);
    if (frameTweenEasing != EaseUnset) blendNode(percent, nullptr);
}

float CCTween::updateKeyFrames(float percent) {
    CCMovementBoneData* track = movementBoneData;
    if (track == nullptr) return currentPercent;
    if (percent > 1 && track->delay != 0) percent = std::fmod(percent, 1.0f);

    // Frame arithmetic is widened: any int a file or a caller stored stays exact.
    const float played = static_cast<float>(int64_t{totalFrames} - 1) * percent;
    // Inside the current segment the track's frames are not read: a segment of non-zero length
    // only comes from a walk over two or more key frames.
    if (played < static_cast<float>(segmentStart) ||
        played >= static_cast<float>(int64_t{segmentStart} + segmentLength)) {
        if (track->frameList.count() == 0) return currentPercent;
        const int n = static_cast<int>(track->frameList.count());
        CCFrameData* firstFrame = frameAt(track, 0);
        CCFrameData* lastFrame = frameAt(track, n - 1);
        if (played < static_cast<float>(firstFrame->frameID)) {
            setSegment(firstFrame, firstFrame, true);
            return currentPercent;
        }
        if (played >= static_cast<float>(lastFrame->frameID)) {
            if (passedLastFrame) {
                setSegment(lastFrame, lastFrame, true);
                return currentPercent;
            }
            passedLastFrame = true;
        } else {
            passedLastFrame = false;
        }

        CCFrameData* start = nullptr;
        CCFrameData* end = nullptr;
        // Each step passes one key frame, so a full turn visits every segment once; key-frame
        // starts that do not increase (damaged files) may match no segment, and the bound ends
        // the walk there.
        for (int steps = 0; steps <= n; ++steps) {
            fromIndex = toIndex;
            start = frameAt(track, fromIndex);
            segmentStart = start->frameID;
            toIndex = fromIndex + 1 >= n ? 0 : fromIndex + 1;
            end = frameAt(track, toIndex);

            if (!start->eventName.empty() && animation != nullptr && !animation->isIgnoreFrameEvent()) {
                animation->queueFrameEvent(bone, start->eventName.c_str(), start->frameID, engine::truncToInt(played));
            }
            if (played == static_cast<float>(start->frameID) || (passedLastFrame && fromIndex == n - 1)) break;
            if (!(played < static_cast<float>(start->frameID) || played >= static_cast<float>(end->frameID))) break;
        }
        segmentLength = engine::truncToInt(static_cast<double>(int64_t{end->frameID} - start->frameID));
        frameTweenEasing = start->tweenEasing;
        setSegment(start, end, false);
    }

    float p = segmentLength != 0 ? (played - static_cast<float>(segmentStart)) / static_cast<float>(segmentLength) : 0.0f;
    const int type = frameTweenEasing != EaseLinear ? frameTweenEasing : tweenEasing;
    if (type != EaseUnset && type != EaseLinear && !passedLastFrame) {
        p = CCTweenEasing::apply(type, from->easingParams, from->easingParamNumber, p);
    }
    return p;
}

void CCTween::setSegment(CCFrameData* start, CCFrameData* end, bool limit) {
    if (start->displayIndex < 0 && end->displayIndex >= 0) {
        from->copyFrame(end);
        between->subtract(end, end, limit);
    } else if (end->displayIndex < 0 && start->displayIndex >= 0) {
        from->copyFrame(start);
        between->subtract(end, end, limit);
    } else {
        from->copyFrame(start);
        between->subtract(start, end, limit);
    }
    keepSegmentInTween();
    if (!start->isTween) {
        tweenData->copyFrame(start);
        tweenData->isTween = true;
        bone->setTweenDataAbsolute(false);
    }
    applyKeyFrame(start);
}

void CCTween::keepSegmentInTween() {
    fromIsTween = from->isTween;
    betweenHasColour = between->useColorInfo;
    fromPlacement = Placement{from->x, from->y, from->scaleX, from->scaleY, from->skewX, from->skewY};
    betweenPlacement =
        Placement{between->x, between->y, between->scaleX, between->scaleY, between->skewX, between->skewY};
}

CCFrameData* CCTween::blendNode(float percent, CCFrameData* node) {
    if (node == nullptr) node = tweenData;
    if (!fromIsTween) percent = 0;
    const Placement& f = fromPlacement;
    const Placement& b = betweenPlacement;
    node->x = f.x + percent * b.x;
    node->y = f.y + percent * b.y;
    node->scaleX = f.scaleX + percent * b.scaleX;
    node->scaleY = f.scaleY + percent * b.scaleY;
    node->skewX = f.skewX + percent * b.skewX;
    node->skewY = f.skewY + percent * b.skewY;
    if (node == tweenData) bone->setTweenDataAbsolute(false);
    bone->setTransformDirty(true);
    if (betweenHasColour) blendColor(percent, node);
    return node;
}

void CCTween::blendColor(float percent, CCFrameData* node) {
    node->a = engine::truncToInt(static_cast<float>(from->a) + percent * static_cast<float>(between->a));
    node->r = engine::truncToInt(static_cast<float>(from->r) + percent * static_cast<float>(between->r));
    node->g = engine::truncToInt(static_cast<float>(from->g) + percent * static_cast<float>(between->g));
    node->b = engine::truncToInt(static_cast<float>(from->b) + percent * static_cast<float>(between->b));
    bone->updateColor();
}

void CCTween::applyKeyFrame(CCFrameData* keyFrameData) {
    if (keyFrameData == nullptr) return;
    CCDisplayManager* displayManager = bone->getDisplayManager();
    // A display chosen by hand with the force flag is not replaced by the animation.
    if (!displayManager->getForceChangeDisplay()) displayManager->changeDisplayWithIndex(keyFrameData->displayIndex, false);
    tweenData->zOrder = keyFrameData->zOrder;
    bone->updateZOrder();
    bone->setBlendFunc(keyFrameData->blendFunc);
    CCArmature* childArmature = bone->getChildArmature();
    if (childArmature != nullptr && !keyFrameData->movementName.empty()) {
        // The child's callbacks run inside play and may remove this bone, which owns this tween
        // and its tween data, while the tween's update is still using both: the bone stays
        // alive until the autorelease pool drains.  Only key frames that start a movement pay.
        bone->retain();
        bone->autorelease();
        childArmature->getAnimation()->play(keyFrameData->movementName.c_str(), -1, -1, -1, EaseUnset);
    }
}

}  // namespace extension
}  // namespace engine
