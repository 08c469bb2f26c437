#pragma once
// Stand-in for the UI toolkit's pop-up host until the toolkit lands: one plain layer that
// pop-ups are added to by tag.  It has no touch priorities and draws nothing of its own.
#include "Classes/Singleton.h"

namespace engine {
class CCLayer;
class CCNode;
}  // namespace engine

class TipManager : public Singleton<TipManager> {
public:
    // The host layer, made on first use and retained until releaseTipLayer.
    engine::CCLayer* getTipLayer();
    // Adds `tip` to the host under `tag`; nothing for null.
    void addTip(engine::CCNode* tip, int tag);
    void removeTipByTag(int tag);
    void removeAllTips();
    // Removes every pop-up, takes the host off its parent and drops it.
    void releaseTipLayer();

    // Stand-in only: whether the host exists.
    bool standinHasLayer() const { return m_layer != nullptr; }

private:
    friend class Singleton<TipManager>;
    TipManager() = default;

    engine::CCLayer* m_layer = nullptr;
};
