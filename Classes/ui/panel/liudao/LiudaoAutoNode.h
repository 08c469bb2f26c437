#pragma once
// The base of the level run's pages (the play page, the two buff pages and the award page):
// a plain node that, once its scene file is read, spreads three stacked layers of the layout
// over a screen taller than the 960-point design height.  Its children tagged 0, 1 and 2 move
// up by 3/4, 1/2 and 1/4 of the extra height (each only when present); nothing else moves, and
// nodes added later are not adjusted.
#include "engine/base/CCNode.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

class LiudaoAutoNode : public engine::CCNode, public engine::CCNodeLoaderListener {
public:
    void onEnter() override { engine::CCNode::onEnter(); }
    void onExit() override { engine::CCNode::onExit(); }
    // A page that overrides the loaded signal runs this first.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // The layout step itself, for an extra height `offsetY` (SmartRes::positionOffsetY).
    void spreadOver(float offsetY);
};
