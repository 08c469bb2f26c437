#pragma once
// One hit taken by one fighter: a damage number pops over the cell on a background showing the
// element of the attack, the cell's hit points drop at once, and 0.6 s later the queue goes on.
#include "Classes/ui/battle/action/ActionFramework.h"

class FightActionHurt : public FightActionFramework {
public:
    static FightActionHurt* create() { return createAction<FightActionHurt>(); }
    bool init() override { return FightActionFramework::init(); }
    void hurtAction() override;

    // The background image of a hurt caused by `parent` (null: a physical hurt).
    static std::string backgroundFor(DT_BattleActionResult* parent);
    // The amount shown and taken: the record's value held to [0, INT_MAX].
    static int amountOf(DT_BattleActionResult* hurt);

private:
    void onStageDone(engine::CCObject* unused);
};
