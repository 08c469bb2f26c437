#pragma once
// Stand-in for the item controller: created and kept by the game manager, observes nothing.
#include "Classes/standins/controllers/StandinCreationOrder.h"

class ItemController : public engine::CCNode {
public:
    static ItemController* create() {
        return standinCreateController<ItemController>("ItemController");
    }
};
