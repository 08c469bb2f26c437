#pragma once
// One entry of a bone's display list: the display record, the node built for it (a skin, an
// armature or a particle system; null when it cannot be built) and an optional collider
// detector.
#include "engine/base/CCNode.h"
#include "extensions/studio/Armature/datas/CCDatas.h"

namespace engine {
namespace extension {

class CCColliderDetector;

class CCDecorativeDisplay : public engine::CCObject {
public:
    // A new entry, autoreleased.
    static CCDecorativeDisplay* create();

    CCDecorativeDisplay() = default;
    ~CCDecorativeDisplay() override;
    CCDecorativeDisplay(const CCDecorativeDisplay&) = delete;
    CCDecorativeDisplay& operator=(const CCDecorativeDisplay&) = delete;

    virtual bool init() { return true; }
    // Each setter retains the new value and releases the old one.
    virtual engine::CCNode* getDisplay() { return display; }
    virtual void setDisplay(engine::CCNode* value);
    virtual CCDisplayData* getDisplayData() { return displayData; }
    virtual void setDisplayData(CCDisplayData* value);
    virtual CCColliderDetector* getColliderDetector() { return colliderDetector; }
    virtual void setColliderDetector(CCColliderDetector* value);

private:
    engine::CCNode* display = nullptr;
    CCDisplayData* displayData = nullptr;
    CCColliderDetector* colliderDetector = nullptr;
};

}  // namespace extension
}  // namespace engine
