#pragma once
// Stand-in for the activity controller: created and kept by the game manager, observes nothing.
#include "Classes/standins/controllers/StandinCreationOrder.h"

class ActivityController : public engine::CCNode {
public:
    static ActivityController* create() {
        return standinCreateController<ActivityController>("ActivityController");
    }
};
