#pragma once
// The displays of one bone: the list of decorative displays mirrored from the bone data, the
// current one and its scene node (the render node), visibility, the force flag that stops
// the animation from switching displays, point containment and bounding box.
#include "engine/base/CCArray.h"
#include "engine/base/CCNode.h"
#include "extensions/studio/Armature/datas/CCDatas.h"

namespace engine {
namespace extension {

class CCBone;
class CCDecorativeDisplay;

// Whether the sprite's own rectangle (edges included) holds the world point; outPoint gets the
// point in the sprite's space.
bool spriteContainsPoint(engine::CCNode* sprite, const engine::CCPoint& point, engine::CCPoint& outPoint);

class CCDisplayManager : public engine::CCObject {
public:
    // A new manager initialised with the bone, autoreleased.
    static CCDisplayManager* create(CCBone* bone);

    CCDisplayManager() = default;
    ~CCDisplayManager() override;
    CCDisplayManager(const CCDisplayManager&) = delete;
    CCDisplayManager& operator=(const CCDisplayManager&) = delete;

    bool init(CCBone* bone);
    // Rebuilds the list from the bone data's display records (none for null).
    virtual void initDisplayList(CCBoneData* boneData);
    virtual void setCurrentDecorativeDisplay(CCDecorativeDisplay* decoDisplay);
    virtual CCDecorativeDisplay* getCurrentDecorativeDisplay() { return currentDecoDisplay; }
    // Null outside the list.
    virtual CCDecorativeDisplay* getDecorativeDisplayByIndex(int index);
    // Applied to the render node; forgotten when there is none.
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return visible; }
    virtual bool containPoint(const engine::CCPoint& point);
    virtual bool containPoint(float x, float y);
    virtual bool getForceChangeDisplay() const { return forceChangeDisplay; }
    virtual void setForceChangeDisplay(bool force) { forceChangeDisplay = force; }

    // -1 shows nothing; an index past the list acts as -1 (one log line).
    void changeDisplayWithIndex(int index, bool force);
    engine::CCNode* getDisplayRenderNode() const { return displayRenderNode; }
    int getDisplayRenderNodeType() const { return displayRenderNodeType; }
    int getCurrentDisplayIndex() const { return displayIndex; }
    engine::CCArray* getDecorativeDisplayList() const { return decoDisplayList; }
    engine::CCRect getBoundingBox();

private:
    engine::CCArray* decoDisplayList = nullptr;
    engine::CCNode* displayRenderNode = nullptr;
    int displayRenderNodeType = CS_DISPLAY_MAX;
    CCDecorativeDisplay* currentDecoDisplay = nullptr;
    int displayIndex = -1;
    bool forceChangeDisplay = false;
    bool visible = true;
    CCBone* bone = nullptr;
};

}  // namespace extension
}  // namespace engine
