#pragma once
// Installs a recording glow player for a scope and puts the previous one back at its end.  It
// stands in for the effect: it records the node it plays on and adds one empty child to it,
// as the effect adds its own node, so a second "on" finds the holder busy.  For executables
// that link the node helpers (game_helpers_gl).
#include <functional>
#include <utility>
#include <vector>

#include "Classes/main/helper/GameHelper.h"
#include "engine/base/CCNode.h"

namespace modeltest {

class ScopedGlowPlayer {
public:
    ScopedGlowPlayer()
        : previous_(GameHelper::setGlowEffectPlayer([this](engine::CCNode* node) {
              played_.push_back(node);
              node->addChild(engine::CCNode::create());
          })) {}
    ~ScopedGlowPlayer() { GameHelper::setGlowEffectPlayer(std::move(previous_)); }
    ScopedGlowPlayer(const ScopedGlowPlayer&) = delete;
    ScopedGlowPlayer& operator=(const ScopedGlowPlayer&) = delete;

    // The nodes played on, in order (not retained).
    const std::vector<engine::CCNode*>& played() const { return played_; }
    // Whether a player was installed when the scope began.
    bool hadPrevious() const { return static_cast<bool>(previous_); }

private:
    std::vector<engine::CCNode*> played_;
    std::function<void(engine::CCNode*)> previous_;
};

}  // namespace modeltest
