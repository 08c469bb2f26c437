#pragma once
// The battle screen's one entry into the action objects: it runs the stage a notification
// names, makes the screen shake of a hurt, and its destruction ends the battle's resource
// keeper (the screen releases it when it leaves the scene).
#include "engine/base/CCObject.h"

class FightActionFramework;
namespace engine {
class CCShake;
}

class FightActionCenter : public engine::CCObject {
public:
    static FightActionCenter* create();
    bool init() { return true; }
    ~FightActionCenter() override;

    void runMifa(FightActionFramework* action);
    void runPrepare(FightActionFramework* action);
    void runAttack(FightActionFramework* action);
    void runMoveBack(FightActionFramework* action);
    void runHurt(FightActionFramework* action);
    // 0.3 s, start radius 10, end radius 0.
    engine::CCShake* createShake();
};
