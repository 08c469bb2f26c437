#pragma once
// The strip of heads at the top of the line-up screen: one item per open line-up position (the
// member's head on its quality frame, or an empty frame with a blinking plus), then, below the
// top level, a locked item naming the level of the next opening, and a fixed button that opens
// the line-up arrangement.  Tapping a member selects it on the line-up screen (the strip's
// parent's parent, a panel of type 1) and keeps its index as the line-up screen's sub-page;
// tapping an empty position opens the arrangement in add mode (the index kept too), the button
// in rearrange mode; the locked item toasts "<level>级可解锁".
//
// The items are fixed for the player level at creation; refreshHeads replaces only what the
// member and empty items show.  Main thread only.
#include "engine/layers/CCLayer.h"

namespace engine {
class CCArray;
class CCSprite;
namespace extension {
class CCScrollView;
}  // namespace extension
}  // namespace engine

class DiziListLayer : public engine::CCLayer {
public:
    static constexpr int kItemWidth = 115;
    static constexpr int kItemHeight = 118;
    // The child of an item that shows its head, plus or lock.
    static constexpr int kContentTag = 100;
    static constexpr int kScrollPriority = -613;
    static constexpr int kButtonPriority = -612;

    static DiziListLayer* create();
    ~DiziListLayer() override;
    bool init() override;
    void onExit() override;

    // (Re)builds the heads and the pluses from the current line-up.
    void refreshHeads();
    // The shared selection shadow behind item `index` (a missing item changes nothing).
    void selectItem(int index);
    void markItem(int index);
    // Marks item `index` and scrolls so that, from the fourth on, it is the fourth visible item.
    void scrollToItem(int index);
    void onItemClick(engine::CCObject* item);

    int getItemCount() const;
    // The item of `index`, or null.
    engine::CCSprite* itemAt(int index) const;
    int getMemberCount() const { return m_nMemberCount; }
    int getOpenCount() const { return m_nOpenCount; }
    engine::extension::CCScrollView* getScrollView() const { return m_pScrollView; }

private:
    DiziListLayer() = default;
    void addLockLabel(engine::CCSprite* item);
    // The arrangement screen in `mode`, opened from this strip.
    void openArrangement(int mode);

    engine::extension::CCScrollView* m_pScrollView = nullptr;  // a child
    engine::CCArray* m_pItems = nullptr;                       // retained
    int m_nMemberCount = 0;
    int m_nOpenCount = 0;
};
