#pragma once
// The skeletal animated node.  Created by name from the armature and animation data registered
// in the data manager, it builds one bone per bone record (parents first), owns the animation
// player, updates once per frame while on stage (animation first, then the bone tree) and draws
// every bone's display itself, collecting sprite quads into per-texture atlases.  An armature
// can itself be the display of a bone of another armature (a child armature): it then draws
// into its top armature's atlases and is placed through that bone.
//
// The armature retains its armature data, so unloading a file while its armatures play (or a
// second blank armature replacing the "new_armature" records) leaves the bones reading a live
// record.
#include <string>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCNode.h"
#include "engine/base/CCProtocols.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "extensions/studio/Armature/CCBone.h"
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"
#include "extensions/studio/Armature/datas/CCDatas.h"

namespace engine {
namespace extension {

// Bones deeper than this in a hierarchy become top bones.
constexpr int kMaxBoneDepth = 64;

class CCArmature : public engine::CCNodeRGBA, public engine::CCBlendProtocol {
public:
    // A blank armature ("new_armature") for a null or empty name; null when the data manager
    // holds no armature of a non-empty name.
    static CCArmature* create();
    static CCArmature* create(const char* name);
    static CCArmature* create(const char* name, CCBone* parentBone);

    CCArmature() = default;
    ~CCArmature() override;
    CCArmature(const CCArmature&) = delete;
    CCArmature& operator=(const CCArmature&) = delete;

    bool init() override;
    virtual bool init(const char* name);
    virtual bool init(const char* name, CCBone* parentBone);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void draw() override;
    void visit() override;
    engine::CCRect boundingBox() override;
    engine::CCAffineTransform nodeToParentTransform() override;

    virtual void addBone(CCBone* bone, const char* parentName);
    virtual CCBone* getBone(const char* name) const;
    // Moves the bone under the named bone; a null or unknown name makes it a top bone.  A parent
    // inside the bone's own subtree, or one that would nest it too deep, is refused.
    virtual void changeBoneParent(CCBone* bone, const char* parentName);
    // Takes the bone out of the armature.  Without recursion its child bones become top bones;
    // with it they are detached from the hierarchy.
    virtual void removeBone(CCBone* bone, bool recursion);
    virtual void updateOffsetPoint();
    void setBlendFunc(engine::ccBlendFunc blendFunc) override { this->blendFunc = blendFunc; }
    engine::ccBlendFunc getBlendFunc() override { return blendFunc; }
    virtual void setAnimation(CCArmatureAnimation* value) { animation = value; }
    virtual CCArmatureAnimation* getAnimation() const { return animation; }
    // The atlas collecting quads of the texture (the top armature's for a child armature).
    virtual engine::CCTextureAtlas* getTextureAtlasForTexture(engine::CCTexture2D* texture);
    virtual void drawColliderContours();
    virtual CCArmatureData* getArmatureData() const { return armatureData; }
    // Retains the new record and releases the old one.
    virtual void setArmatureData(CCArmatureData* data);
    virtual engine::CCNode* getBatchNode() const { return batchNode; }
    virtual void setBatchNode(engine::CCNode* value) { batchNode = value; }
    virtual std::string getName() const { return name; }
    virtual void setName(const std::string& value) { name = value; }
    virtual engine::CCTextureAtlas* getTextureAtlas() const { return atlas; }
    virtual void setTextureAtlas(engine::CCTextureAtlas* value) { atlas = value; }
    virtual CCBone* getParentBone() const { return parentBone; }
    virtual void setParentBone(CCBone* bone);
    virtual float getVersion() const { return version; }
    virtual void setVersion(float value) { version = value; }
    virtual bool isArmatureTransformDirty() const { return armatureTransformDirty; }

    CCBone* createBone(const char* boneName);
    engine::CCDictionary* getBoneDictionary() const { return boneDic; }
    engine::CCArray* getTopBoneList() const { return topBoneList; }
    const engine::CCPoint& getOffsetPoint() const { return offsetPoint; }
    engine::CCDictionary* getTextureAtlasDictionary() const { return textureAtlasDic; }

private:
    CCBone* createBone(const std::string& boneName, int recursion);
    int boneDepth(CCBone* bone) const;
    void hierarchyWarning(const char* what, const std::string& boneName);
    // Enables the node's GL state, uses its program with the built-in uniforms and sets the
    // armature's blend function.
    void drawSetup();
    void flush(engine::CCTextureAtlas* target);

    CCArmatureData* armatureData = nullptr;
    engine::CCNode* batchNode = nullptr;
    std::string name;
    engine::CCTextureAtlas* atlas = nullptr;
    CCBone* parentBone = nullptr;
    float version = 0;
    bool armatureTransformDirty = true;
    engine::CCDictionary* boneDic = nullptr;
    engine::CCArray* topBoneList = nullptr;
    engine::ccBlendFunc blendFunc{1, 771};
    engine::CCPoint offsetPoint{0, 0};
    CCArmatureAnimation* animation = nullptr;
    engine::CCDictionary* textureAtlasDic = nullptr;
    // Bones whose parents are being built (cycle detection) and whether the hierarchy line
    // was logged for this armature.
    std::vector<std::string> bonesUnderConstruction;
    bool hierarchyWarned = false;
};

}  // namespace extension
}  // namespace engine
