#pragma once
// The full-screen banner of the battle screen: kind 1 announces the start, 2 a victory, 3 a
// defeat.  It darkens the screen, plays the banner effect with its sound and, for the results,
// shows the result picture and the pulsing "tap to continue" line.  The start banner posts
// "UI_Fight_BattleStart" at each loop; a start banner that is not loaded, or whose movement
// never loops, posts it once after 3 s instead.
#include "engine/layers/CCLayerColor.h"
#include "extensions/studio/Armature/CCArmature.h"

class FightTip : public engine::CCLayerColor {
public:
    static constexpr float kStartDeadlineSeconds = 3.0f;

    static FightTip* create(int type);
    bool init() override;
    void onEnter() override;
    void onExit() override;

    int getType() const { return m_type; }
    unsigned int getSoundId() const { return m_soundId; }
    engine::extension::CCArmature* getBanner() const { return m_banner; }

    void onStartBanner(engine::extension::CCArmature* armature, engine::extension::MovementEventType type,
                       const char* movementId);

private:
    explicit FightTip(int type) : m_type(type) {}
    void optData(int type);
    std::string optEndData(int type);
    void onStartDeadline(float dt);
    void postStart();

    int m_type;
    unsigned int m_soundId = 0;
    bool m_started = false;
    engine::extension::CCArmature* m_banner = nullptr;  // a child
};
