#pragma once
// The short banner that tells the player the battle power rose or fell and by how much: the
// rising or falling title with the amount in coloured digits, a small drop and bounce, a sound,
// and after 1.15 s it removes itself.  With no change it removes itself as it enters.
//
// Only the hub's effect layer makes it (through the toolkit's registry, filled by
// wireGameServices): it reads the pair the player model keeps for that layer, the battle power
// last shown (`Person::battlePowerBefore`) and the latest (`Person::battlePowerAfter`), when it
// is made.  The difference is taken in 64 bits and shown clamped to INT_MAX, so no pair of
// texts overflows it.
//
// The sheet "image/ui/common/powerChangeRes.plist" stays in the frame cache while a pop-up
// lives; the last one destroyed removes its frames and its texture.
//
// Main thread only.
#include <cstdint>

#include "engine/layers/CCLayer.h"

namespace engine {
class CCSprite;
}  // namespace engine

class BattlePowerChangeLayer : public engine::CCLayer {
public:
    static constexpr const char* kSheet = "image/ui/common/powerChangeRes.plist";
    static constexpr const char* kSheetTexture = "image/ui/common/powerChangeRes.png";
    // The title's drop and bounce, then the stay; the pop-up lasts their sum, 1.15 s.
    static constexpr float kDropSeconds = 0.05f;
    static constexpr float kBounceSeconds = 0.1f;
    static constexpr float kStaySeconds = 1.0f;

    static BattlePowerChangeLayer* create();
    ~BattlePowerChangeLayer() override;
    bool init() override;
    void onEnter() override;

    // Shows the title with `amount` beside it; when the kept change is 0 the layer removes
    // itself instead.
    void showChange(int amount);

    int getChange() const { return m_change; }
    bool isUp() const { return m_up; }
    // The title sprite (the digits are its children), or null before it shows.
    engine::CCSprite* getTitle() const { return m_title; }

    // The change of `after` over `before`, both decimal texts read with engine::c_atol: its
    // size clamped to INT_MAX, and whether it rose.
    static int changeOf(const char* before, const char* after, bool* up);

    // How many pop-ups are alive (tests).
    static int liveCount();

private:
    BattlePowerChangeLayer() = default;
    void removeSelf();

    int32_t m_change = 0;
    bool m_up = true;
    engine::CCSprite* m_title = nullptr;  // a child
};
