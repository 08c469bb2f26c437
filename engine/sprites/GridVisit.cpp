/*
 * Brackets a node's own drawing with a matrix push and pop and, for an active grid, its before and
 * after hooks.
 */
#include "engine/sprites/GridVisit.h"

#include "engine/base/CCNode.h"
#include "engine/effects/CCGrid.h"
#include "engine/math/kmGLMatrix.h"

namespace engine {

bool beginGridVisit(CCNode* node) {
    kmGLPushMatrix();
    CCGridBase* grid = node->getGrid();
    const bool gridActive = grid != nullptr && grid->isActive();
    if (gridActive) {
        grid->beforeDraw();
        node->transformAncestors();
    }
    return gridActive;
}

void endGridVisit(CCNode* node, bool gridActive) {
    // The caller passes the earlier answer, so afterDraw stays paired with beforeDraw.
    if (gridActive) node->getGrid()->afterDraw(node);
    kmGLPopMatrix();
    node->setOrderOfArrival(0);
}

}  // namespace engine
