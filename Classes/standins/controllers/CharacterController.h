#pragma once
// Stand-in for the character controller: created and kept by the game manager, observes nothing.
#include "Classes/standins/controllers/StandinCreationOrder.h"

class CharacterController : public engine::CCNode {
public:
    static CharacterController* create() {
        return standinCreateController<CharacterController>("CharacterController");
    }
};
