#pragma once
// Plays a battle record from its first round to its end: per round the round's buff effects,
// then one queue per action, strictly one after the other; after each round the round count,
// after the last "UI_Fight_Finish".  Rounds and turns are consumed from copies, so the record
// is never changed.
//
// Steps may complete inside the post that started them (an empty buff list does); the driver
// advances in a loop, and a completion arriving while it is inside that loop only marks the
// step done, so no battle nests calls per round or turn.  A callback reaching a driver that
// has left the scene does nothing.
#include "Classes/ui/battle/data/BattleRecords.h"
#include "Classes/ui/battle/data/FDTool.h"
#include "engine/base/CCNode.h"

class FightActionMifa;

class FightDataCenter : public engine::CCNode {
public:
    static FightDataCenter* create();
    bool init() override { return true; }
    ~FightDataCenter() override;
    void onEnter() override;
    void onExit() override;

    virtual DT_BattleResult* getData() { return m_data; }
    virtual void setData(DT_BattleResult* data);

    // Starts the replay; once per node.
    void execute();
    // Posts "UI_Fight_Finish" without playing a round (a record over the limits).
    void finishWithoutRounds();

    FightActionMifa* getMifaFrame() const { return m_mifaFrame; }
    bool isFinished() const { return m_state == State::Finished; }

private:
    enum class State { Idle, NeedRound, WaitRoundBuffs, NeedTurn, WaitTurn, Finished, Gone };

    void advance();
    void onRoundBuffsDone(engine::CCObject* unused);
    void onTurnDone(engine::CCObject* queue);
    void stepDone(State waiting);
    void releaseArrays();

    DT_BattleResult* m_data = nullptr;
    engine::CCArray* m_roundsArr = nullptr;
    engine::CCArray* m_turnsArr = nullptr;
    FightActionMifa* m_mifaFrame = nullptr;
    FDTool m_tool;
    State m_state = State::Idle;
    bool m_advancing = false;
    bool m_stepDone = false;
};
