#pragma once
// The window-sized root node the director runs.
#include "engine/base/CCNode.h"

namespace engine {

class CCScene : public CCNode {
public:
    // Anchor (0.5, 0.5), ignoring the anchor for its position.
    CCScene();
    ~CCScene() override;
    static CCScene* create();

    // Content size = the director's window size.
    bool init() override;
};

}  // namespace engine
