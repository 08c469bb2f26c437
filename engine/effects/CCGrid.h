#pragma once
// The grid effect a node can draw through.  A grid starts inactive; while it is inactive a
// node draws as if it had none.
#include "engine/base/CCObject.h"

namespace engine {

class CCNode;

class CCGridBase : public CCObject {
public:
    CCGridBase() = default;

    bool isActive() const { return m_bActive; }

    // Around the drawing of a node with an active grid.
    virtual void beforeDraw() {}
    virtual void afterDraw(CCNode* target) { (void)target; }

protected:
    bool m_bActive = false;
};

}  // namespace engine
