#pragma once
// Stand-in for the battle controller: created and kept by the game manager, observes nothing.
#include "Classes/standins/controllers/StandinCreationOrder.h"

class BattleController : public engine::CCNode {
public:
    static BattleController* create() {
        return standinCreateController<BattleController>("BattleController");
    }
};
