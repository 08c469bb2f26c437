#pragma once
// Stand-in for the temple controller: created and kept by the game manager, observes nothing.
#include "Classes/standins/controllers/StandinCreationOrder.h"

class TempleController : public engine::CCNode {
public:
    static TempleController* create() {
        return standinCreateController<TempleController>("TempleController");
    }
};
