#pragma once
// The buff and secret-art effects of one list (before a round, before or after a step): every
// effect plays its armature on its fighter and a glow on the fighter's buff plate, all at
// once; the list completes when the last effect armature has played through.  The unyielding
// effect revives its fighter when it ends.
//
// The armatures a list counts are kept in a side table (list serial, actor id, unyielding), so
// an event of an earlier list never counts toward the current one, whatever the actor ids.  A
// list whose armatures never report completes 4 s after it started.
#include <cstdint>
#include <map>

#include "Classes/ui/battle/action/ActionFramework.h"

class FightCell;

class FightActionMifa : public FightActionFramework {
public:
    static constexpr float kDeadlineSeconds = 4.0f;

    static FightActionMifa* create() { return createAction<FightActionMifa>(); }
    bool init() override { return FightActionFramework::init(); }
    void mifaAction() override;
    void optMifaAction(engine::CCObject* effect);
    void onArmatureOver(engine::extension::CCArmature* armature, engine::extension::MovementEventType type,
                        const char* movementId) override;

    int getPending() const { return m_pending; }

private:
    struct Counted {
        int serial;
        int64_t actorId;
        bool unyielding;
    };

    FightCell* cellOf(int64_t actorId);
    void countDown();
    void onDeadline(engine::CCObject* serial);

    int m_pending = 0;
    int m_serial = 0;
    bool m_starting = false;
    std::map<engine::extension::CCArmature*, Counted> m_counted;
};
