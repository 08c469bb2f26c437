/*
 * Forwards each stage request to the matching virtual method of the action and keeps no state of
 * its own; a null action is passed over, and nothing reports the stage as finished in that case.
 */
#include "Classes/ui/battle/action/FightActionCenter.h"

#include "Classes/ui/battle/CCShake.h"
#include "Classes/ui/battle/action/ActionFramework.h"
#include "Classes/ui/battle/action/FightResManager.h"

FightActionCenter* FightActionCenter::create() {
    auto* center = new FightActionCenter();
    // The result can be ignored because init() has no way to fail.
    center->init();
    center->autorelease();
    return center;
}

// The resource keeper is a shared instance, so its life in the battle ends with this object.
FightActionCenter::~FightActionCenter() { FightResManager::destroyInstance(); }

void FightActionCenter::runMifa(FightActionFramework* action) {
    if (action != nullptr) action->mifaAction();
}
void FightActionCenter::runPrepare(FightActionFramework* action) {
    if (action != nullptr) action->prepareAction();
}
void FightActionCenter::runAttack(FightActionFramework* action) {
    if (action != nullptr) action->attackAction();
}
void FightActionCenter::runMoveBack(FightActionFramework* action) {
    if (action != nullptr) action->moveBackAction();
}
void FightActionCenter::runHurt(FightActionFramework* action) {
    if (action != nullptr) action->hurtAction();
}

engine::CCShake* FightActionCenter::createShake() { return engine::CCShake::create(0.3f, 10.0f, 0.0f); }
