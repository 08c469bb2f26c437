#pragma once
// The sprite of a sprite display.  It is never a scene child: the armature draws it by
// appending its quad to the atlas of its texture, placed by the bone's matrix.
#include <string>

#include "engine/sprites/CCSprite.h"
#include "extensions/studio/Armature/datas/CCDatas.h"

namespace engine {
namespace extension {

class CCArmature;
class CCBone;

class CCSkin : public engine::CCSprite {
public:
    // An untextured skin (the shared white texture), autoreleased; null on failure.
    static CCSkin* create();
    // The frame of that name from the shared sprite frame cache; null when there is none.
    static CCSkin* createWithSpriteFrameName(const char* frameName);

    CCSkin() = default;
    ~CCSkin() override;

    bool initWithSpriteFrameName(const char* frameName) override;
    using CCSprite::initWithFile;
    bool initWithFile(const char* file) override;
    // Writes the quad (all corners zero while invisible) at the atlas's current quad count.
    void updateTransform() override;
    engine::CCAffineTransform nodeToWorldTransform() override;

    virtual const CCBaseData& getSkinData() const { return skinData; }
    virtual void setSkinData(const CCBaseData& data);
    virtual CCBone* getBone() const { return bone; }
    virtual void setBone(CCBone* value);
    virtual std::string getDisplayName() const { return displayName; }

    // The cached node transform becomes skin-to-armature: skin, then bone.
    void updateArmatureTransform();
    const engine::CCAffineTransform& getSkinTransform() const { return skinTransform; }

private:
    CCBaseData skinData;
    CCBone* bone = nullptr;
    CCArmature* armature = nullptr;
    engine::CCAffineTransform skinTransform = engine::CCAffineTransformMakeIdentity();
    std::string displayName;
};

}  // namespace extension
}  // namespace engine
