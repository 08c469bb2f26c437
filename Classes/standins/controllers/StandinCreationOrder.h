#pragma once
// What the controller stand-ins share: the order in which they were created, and the body of
// their create().  A stand-in controller observes nothing; it only exists, so the game
// manager can create and keep the six controllers before their owners land.
#include <string>
#include <vector>

#include "engine/base/CCNode.h"

// Stand-in only: the class names of the stand-in controllers created so far, in order.
std::vector<std::string>& standinCreationOrder();
// Logs the first stand-in controller of the run and appends `name` to the creation order.
void standinNoteCreated(const char* name);

// create() of a stand-in controller: new, init, autoreleased; null (and deleted) when init
// fails.
template <class Controller>
Controller* standinCreateController(const char* name) {
    Controller* controller = new Controller();
    if (!controller->init()) {
        delete controller;
        return nullptr;
    }
    controller->autorelease();
    standinNoteCreated(name);
    return controller;
}
