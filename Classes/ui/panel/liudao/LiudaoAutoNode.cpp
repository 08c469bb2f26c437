#include "Classes/ui/panel/liudao/LiudaoAutoNode.h"

#include "Classes/SmartRes.h"

void LiudaoAutoNode::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    spreadOver(SmartRes::getInstance()->positionOffsetY());
}

void LiudaoAutoNode::spreadOver(float offsetY) {
    // The top layer moves most, so the layers keep their order and spread evenly.
    const float shares[3] = {offsetY * 3 / 4, offsetY / 2, offsetY / 4};
    for (int tag = 0; tag < 3; ++tag) {
        engine::CCNode* child = getChildByTag(tag);
        if (child == nullptr) continue;
        child->setPositionY(child->getPositionY() + shares[tag]);
    }
}
