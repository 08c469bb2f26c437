#pragma once
// The queue of one action: its buff effects before it, its stages, all its consequences (each
// in a queue of its own, child of this one, played at the same time), the buff effects after
// it, then the completion callback with this queue as its object.  A queue shows nothing
// itself: each stage is a step record handed to an action object and a notification.
//
// An action of a kind without stages (anything but 1, 2 and 3) plays only its consequences
// and buff effects; each such kind is logged once per battle.  A callback that arrives for a
// stage the queue is not in (late, repeated, or after the queue left the scene) is ignored.
#include "Classes/ui/battle/data/BattleRecords.h"
#include "engine/base/CCNode.h"

class FightActionFramework;
class FightActionMifa;

class FDActionCenter : public engine::CCNode {
public:
    static FDActionCenter* create();
    bool init() override { return true; }
    ~FDActionCenter() override;
    void onEnter() override;
    void onExit() override;

    virtual engine::CCCallFuncO* getCbk() { return m_cbk; }
    virtual void setCbk(engine::CCCallFuncO* cbk);
    virtual DT_BattleActionResult* getParentData() { return m_parentData; }
    virtual void setParentData(DT_BattleActionResult* parent) { m_parentData = parent; }
    void setActionData(DT_BattleActionResult* action);
    DT_BattleActionResult* getActionData() const { return m_actionData; }
    FightActionFramework* getAction() const { return m_action; }
    FightActionMifa* getMifaFrame() const { return m_mifaFrame; }

    void execute();

    // Forgets which stage-less kinds were logged (the driver calls it when a battle starts).
    static void resetLoggedKinds();

private:
    enum class Stage { Idle, PreBuff, Prepare, Attack, Hurt, Consequences, PostBuff, Done, Gone };

    DT_UIBattleOPT* newOpt(engine::SEL_CallFuncO handler, engine::CCObject* data);
    void postMifa(engine::CCArray* effects, engine::SEL_CallFuncO handler);
    void optAction();
    void startConsequences();
    void onPreBuffDone(engine::CCObject* unused);
    void onPrepareDone(engine::CCObject* unused);
    void onStageDone(engine::CCObject* unused);
    void onConsequenceDone(engine::CCObject* child);
    void onPostBuffDone(engine::CCObject* unused);
    void releaseAll();

    engine::CCCallFuncO* m_cbk = nullptr;
    DT_BattleActionResult* m_parentData = nullptr;
    DT_BattleActionResult* m_actionData = nullptr;
    FightActionFramework* m_action = nullptr;
    FightActionMifa* m_mifaFrame = nullptr;
    Stage m_stage = Stage::Idle;
    bool m_starting = false;
};
