#pragma once
// The node tree of the scene benchmarks: a root, then groups of 10 under it, each group with
// leaves.  Node i (from 1) gets a position, rotation and scale of its own.
#include "engine/base/CCNode.h"

namespace scenebench {

// The index of node i's parent (0 is the root).
inline int treeParentOf(int i) { return i <= 10 ? 0 : 1 + (i - 11) % 10; }

// Gives node i its transform inputs.
inline void placeTreeNode(engine::CCNode* node, int i) {
    node->setPosition(engine::CCPoint(static_cast<float>(i % 97), static_cast<float>(i % 53)));
    node->setRotation(static_cast<float>(i % 360));
    node->setScale(1.0f + static_cast<float>(i % 5) * 0.1f);
    node->setContentSize(engine::CCSize(10, 10));
    node->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
}

}  // namespace scenebench
