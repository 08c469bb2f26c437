#pragma once
// The tween of one bone: given the bone's track of the movement being played, it rewrites the
// bone's tween data every frame.  Between two key frames it blends placement and colour with
// an easing curve; on reaching a key frame it switches the bone's display, z order and blend
// function, starts a movement on a child armature and raises the key frame's event.
#include "extensions/studio/Armature/animation/CCProcessBase.h"
#include "extensions/studio/Armature/datas/CCDatas.h"

namespace engine {
namespace extension {

class CCBone;
class CCArmatureAnimation;

class alignas(64) CCTween : public CCProcessBase {
public:
    // A new tween initialised with the bone, autoreleased.
    static CCTween* create(CCBone* bone);

    CCTween() = default;
    ~CCTween() override;
    CCTween(const CCTween&) = delete;
    CCTween& operator=(const CCTween&) = delete;

    // Makes the segment records and takes the bone's tween data; true.
    virtual bool init(CCBone* bone);
    // Starts the track (which holds at least one key frame).
    using CCProcessBase::play;
    virtual void play(CCMovementBoneData* movementBoneData, int durationTo, int durationTween, int loop,
                      int tweenEasing);
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);

    // Ask the memory system, ahead of time, for the tween's own three cache lines (what its
    // blend writes is the bone's to prefetch).
    void prefetch() const {
        __builtin_prefetch(reinterpret_cast<const char*>(this));
        __builtin_prefetch(reinterpret_cast<const char*>(this) + 64);
        __builtin_prefetch(reinterpret_cast<const char*>(this) + 128);
    }
    CCBone* getBone() const { return bone; }
    // Final, with the two below, so the per-frame step of every bone is one direct call.
    void update(float dt) final;
    void handleProgress() final;

    // The eased percent within the current segment for the process percent.
    float updateKeyFrames(float percent);
    virtual void setSegment(CCFrameData* start, CCFrameData* end, bool limit);
    // Writes the blended placement into node (null: the tween data) and returns it.
    virtual CCFrameData* blendNode(float percent, CCFrameData* node);
    virtual void blendColor(float percent, CCFrameData* node);
    virtual void applyKeyFrame(CCFrameData* keyFrameData);
    virtual CCMovementBoneData* getMovementBoneData() { return movementBoneData; }
    virtual void setMovementBoneData(CCMovementBoneData* data) { movementBoneData = data; }

    void setAnimation(CCArmatureAnimation* value) { animation = value; }
    CCArmatureAnimation* getAnimation() const { return animation; }
    int getFrameTweenEasing() const { return frameTweenEasing; }
    const CCFrameData* getFrom() const { return from; }
    const CCFrameData* getBetween() const { return between; }

private:
    // With the clock's fields, what every frame reads fills the first two cache lines of the
    // (64-byte aligned) tween; the key-frame walk's indexes and the player come after.
    CCMovementBoneData* movementBoneData = nullptr;
    CCFrameData* tweenData = nullptr;
    CCFrameData* from = nullptr;
    CCFrameData* between = nullptr;
    CCBone* bone = nullptr;
    int frameTweenEasing = 0;
    int segmentLength = 0;
    int segmentStart = 0;
    bool passedLastFrame = false;
    // from->isTween and between->useColorInfo, and below the placements of from and between:
    // copies kept by keepSegmentInTween whenever the records change (setSegment and init
    // write them, nothing else does), so the per-frame blend reads the tween alone.
    bool fromIsTween = true;
    bool betweenHasColour = false;
    int fromIndex = 0;
    int toIndex = 0;
    CCArmatureAnimation* animation = nullptr;
    struct Placement {
        float x = 0;
        float y = 0;
        float scaleX = 0;
        float scaleY = 0;
        float skewX = 0;
        float skewY = 0;
    };
    Placement fromPlacement;
    Placement betweenPlacement;

    void keepSegmentInTween();
};

}  // namespace extension
}  // namespace engine
