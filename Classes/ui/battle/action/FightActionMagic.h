#pragma once
// An attack with a magic weapon: the charge plays on the attacker with the weapon's name banner
// and sound, the launch plays when the charge has played through, and the preparation ends at
// the launch's loop; the attack puts a hit on every target at once and completes 0.6 s later.
// An effect that is not loaded counts as played at once; a preparation whose launch never
// reports completes 4 s after it started.
#include "Classes/ui/battle/action/ActionFramework.h"

class WuGong;

// Removes each hit armature when it has played through; the armature keeps it alive.
class FightActionArmatureCbk : public engine::CCObject {
public:
    static FightActionArmatureCbk* create();
    void onArmatureEvent(engine::extension::CCArmature* armature, engine::extension::MovementEventType type,
                         const char* movementId);
};

class FightActionMagic : public FightActionFramework {
public:
    static constexpr float kDeadlineSeconds = 4.0f;

    static FightActionMagic* create(engine::CCObject* record);
    bool initWithData(engine::CCObject* record);
    ~FightActionMagic() override;

    void prepareAction() override;
    void attackAction() override;
    void onArmatureOver(engine::extension::CCArmature* armature, engine::extension::MovementEventType type,
                        const char* movementId) override;
    void onChargeOver(engine::extension::CCArmature* armature, engine::extension::MovementEventType type,
                      const char* movementId);
    void playLaunchEffect();
    void onHitDelayOver(engine::CCObject* unused);

    int getStage() const { return m_stage; }
    WuGong* getMagic() const { return m_magic; }

private:
    void onPrepareDeadline(engine::CCObject* unused);

    int m_stage = 0;
    DT_BattleActionResult* m_record = nullptr;
    WuGong* m_magic = nullptr;
};
