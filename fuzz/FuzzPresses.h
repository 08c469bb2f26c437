#pragma once
// Presses of the screen fuzz targets: any menu item under a node, as a finger gives it.
#include <cstdint>
#include <vector>

#include "Classes/framework/uiControl/TableCell.h"
#include "engine/base/CCArray.h"
#include "engine/layers/CCMenu.h"
#include "engine/touch/CCTouch.h"

namespace fuzzsupport {

// Every menu item under `node`, the node itself included.
inline void menuItemsUnder(engine::CCNode* node, std::vector<engine::CCMenuItem*>& out) {
    if (node == nullptr) return;
    if (auto* item = dynamic_cast<engine::CCMenuItem*>(node)) out.push_back(item);
    engine::CCArray* children = node->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        menuItemsUnder(static_cast<engine::CCNode*>(children->objectAtIndex(i)), out);
    }
}

// A press of the item `choice` picks among those under `node` (nothing when there is none): the
// rows around it see the touch begin at its centre (their tap rule), then it activates.
inline void pressItemUnder(engine::CCNode* node, uint8_t choice) {
    std::vector<engine::CCMenuItem*> found;
    menuItemsUnder(node, found);
    if (found.empty()) return;
    engine::CCMenuItem* item = found[choice % found.size()];
    item->retain();
    const engine::CCSize size = item->getContentSize();
    const engine::CCPoint at = item->convertToWorldSpace(engine::CCPoint(size.width / 2, size.height / 2));
    auto* touch = new engine::CCTouch();
    touch->setTouchInfo(0, at.x, at.y);
    for (engine::CCNode* up = item->getParent(); up != nullptr; up = up->getParent()) {
        if (auto* cell = dynamic_cast<TableCell*>(up)) cell->ccTouchBegan(touch, nullptr);
    }
    item->activate();
    touch->release();
    item->release();
}

}  // namespace fuzzsupport
