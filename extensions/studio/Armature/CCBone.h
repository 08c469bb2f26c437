#pragma once
// One joint of an armature: a scene child of its armature node with a place in the bone
// hierarchy (an optional parent bone and child bones).  It joins its setup data, its animated
// state (the tween data its tween rewrites), its display manager and its placement relative
// to the armature, computed once per frame in update, parents before children.
//
// Child bones live in the bone's own node child list but stay scene children of the
// armature: the bone never draws or visits them, and their node parent stays the armature.
#include <string>

#include "engine/base/CCNode.h"
#include "engine/math/CCAffineTransform.h"
#include "extensions/studio/Armature/datas/CCDatas.h"

namespace engine {
namespace extension {

class CCArmature;
class CCDisplayManager;
class CCTween;

class alignas(64) CCBone : public engine::CCNodeRGBA {
public:
    // A new bone, autoreleased.
    static CCBone* create();
    static CCBone* create(const char* name);

    CCBone() = default;
    ~CCBone() override;
    CCBone(const CCBone&) = delete;
    CCBone& operator=(const CCBone&) = delete;

    bool init() override;
    virtual bool init(const char* name);

    void update(float dt) override;
    void setZOrder(int z) override;
    engine::CCAffineTransform nodeToWorldTransform() override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setColor(const engine::ccColor3B& color) override;
    void updateDisplayedColor(const engine::ccColor3B& parentColor) override;

    // The bone's own recompute flag (not the node's cached-transform flag).
    virtual void setTransformDirty(bool dirty) { boneTransformDirty = dirty; }
    virtual bool isTransformDirty() const { return boneTransformDirty; }
    // Stores and marks the blend dirty only when a factor differs.
    virtual void setBlendFunc(const engine::ccBlendFunc& blendFunc);
    virtual engine::ccBlendFunc getBlendFunc() const { return blendFunc; }
    virtual void setBlendDirty(bool dirty) { blendDirty = dirty; }
    virtual bool isBlendDirty() const { return blendDirty; }
    virtual engine::CCAffineTransform getNodeToArmatureTransform() const { return worldTransform; }
    // The bodies of the current display's collider detector, or null.
    virtual engine::CCArray* getColliderBodyList();
    virtual CCBoneData* getBoneData() const { return boneData; }
    virtual void setBoneData(CCBoneData* data);
    virtual CCArmature* getArmature() const { return armature; }
    virtual void setArmature(CCArmature* value);
    virtual CCArmature* getChildArmature() const { return childArmature; }
    virtual void setChildArmature(CCArmature* value);
    virtual CCDisplayManager* getDisplayManager() const { return displayManager; }
    virtual void setDisplayManager(CCDisplayManager* value);
    // Called by a display manager whose render node changed.
    void displayNodeChanged(const CCDisplayManager* manager);
    virtual bool isIgnoreMovementBoneData() const { return ignoreMovementBoneData; }
    virtual void setIgnoreMovementBoneData(bool value) { ignoreMovementBoneData = value; }
    virtual void applyParentTransform(CCBone* parent);
    virtual CCFrameData* getTweenData() const { return tweenData; }
    // True once update has added the setup pose to the tween data (export version 0.3 on) and
    // nothing has written relative values since: a second add would move the bone again.
    // Every writer of relative placement into the tween data clears it.
    bool isTweenDataAbsolute() const { return tweenDataAbsolute; }

    // Ask the memory system, ahead of time, for what the next step of this bone touches
    // first: its update (the node's placement and child list, the per-frame fields, the
    // world matrix, then the records those fields point at), or the tween's blend (the tween
    // data and the flags it sets).
    void prefetchForUpdate() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&tweenData);
        __builtin_prefetch(&worldTransform, 1);
    }
    void prefetchRecords() const {
        __builtin_prefetch(tweenData);
        __builtin_prefetch(worldInfo, 1);
    }
    void prefetchTweenTargets() const {
        __builtin_prefetch(tweenData, 1);
        __builtin_prefetch(&boneTransformDirty, 1);
    }
    void setTweenDataAbsolute(bool absolute) { tweenDataAbsolute = absolute; }
    virtual std::string getName() const { return name; }
    virtual void setName(const std::string& value) { name = value; }
    virtual CCBaseData* getWorldInfo() const { return worldInfo; }

    // The display's colour and opacity: displayed x animated / 255, cut to a byte.
    void updateColor();
    void updateZOrder();
    void addChildBone(CCBone* child);
    void removeChildBone(CCBone* bone, bool recursion);
    void removeFromParentBone(bool recursion);
    CCBone* getParentBone() const { return parentBone; }
    void setParentBone(CCBone* parent) { parentBone = parent; }
    CCTween* getTween() const { return tween; }
    engine::CCNode* getDisplayRenderNode();
    int getDisplayRenderNodeType();
    void changeDisplayWithIndex(int index, bool force);
    float getDataVersion() const { return dataVersion; }
    CCBone* getArmatureParentBone() const { return armatureParentBone; }

private:
    // Ordered for the per-frame walk: what the tween and the walk read and write for every
    // bone sits in one cache line of the (64-byte aligned) bone, the world matrix in the next.
    CCTween* tween = nullptr;
    CCFrameData* tweenData = nullptr;
    CCBaseData* worldInfo = nullptr;
    CCBone* parentBone = nullptr;
    CCBone* armatureParentBone = nullptr;
    CCBoneData* boneData = nullptr;
    CCDisplayManager* displayManager = nullptr;
    float dataVersion = 0;
    bool boneTransformDirty = true;
    bool tweenDataAbsolute = false;
    // Whether the display manager has a render node: the walk asks for every bone, and the
    // manager tells its bone when that changes.
    bool displayShown = false;
    CCArmature* armature = nullptr;
    engine::CCAffineTransform worldTransform = engine::CCAffineTransformMakeIdentity();
    CCArmature* childArmature = nullptr;
    engine::ccBlendFunc blendFunc{1, 771};
    std::string name;
    bool blendDirty = false;
    bool ignoreMovementBoneData = false;
};

}  // namespace extension
}  // namespace engine
