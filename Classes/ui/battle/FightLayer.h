#pragma once
// The battle screen: the two sides of fighter cells, the leaders' names and battle power, the
// round counter, the skip button, the start and result tips; and the flow that answers the
// replay's notifications by giving each action its cells and starting its stage.
//
// The stage's talks are spoken before the fight and, after a victory, after it; the same record
// never speaks twice.  The hand-over puts the settlement screen in the screen's place (z-order
// and tag 15) and removes the screen.
//
// Fighters are found by (side, 64-bit actor id) in one map, never by their cut-down tags.  A
// record over the limits is laid out (at most eight cells a side) but not replayed: at the
// start signal the driver finishes at once, so the result still shows.  Shakes start from the
// screen's home position, so overlapping hurts never leave it displaced.
#include <cstdint>
#include <map>
#include <utility>

#include "Classes/RootScreens.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/battle/BattleLimits.h"
#include "Classes/ui/battle/BattleRelease.h"
#include "Classes/ui/battle/FightCell.h"
#include "Classes/ui/battle/data/BattleRecords.h"
#include "engine/layers/CCMenu.h"

class FightActionCenter;
class FightActionFramework;
class FightCell;
class FightDataCenter;

// The root layer's Battle slot makes it and hands it the record and its finish handler
// through BattleScreenPort.
class FightLayer : public TipLayer, public BattleScreenPort {
public:
    static constexpr int kShakeTag = 0x5ae;

    static FightLayer* create();
    ~FightLayer() override;
    bool init() override;
    using TipLayer::init;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;

    virtual engine::CCCallFuncO* getFinishCallback() { return m_finishCbk; }
    void setFinishCallback(engine::CCCallFuncO* cbk) override;

    void setBattleData(engine::CCObject* data) override;
    FightDataCenter* getFightDataCenter();
    FightActionCenter* getFightActionCenter();

    // The cell of the record's fighter: the attacker side when its leader matches, else the
    // defender side; null when absent.
    template <class T>
    engine::CCSprite* getBattleCell(T* record) {
        return record != nullptr ? cellOf(record->getLeaderId(), record->getActorId()) : nullptr;
    }
    FightCell* cellOf(int64_t leaderId, int64_t actorId);

    void onSkip(engine::CCObject* item);
    void optSkipBtn(int type);

    engine::CCNode* getAttackerSide() const { return m_attackerSide; }
    engine::CCNode* getDefenderSide() const { return m_defenderSide; }
    engine::CCMenu* getSkipMenu() const { return m_skipMenu; }
    const battle::LimitCheck& getLimits() const { return m_limits; }
    const engine::CCPoint& getHome() const { return m_home; }

private:
    FightLayer() = default;
    void setGroupData(DT_BattleGroup* group, int side);
    void speakBeforeBattle();
    void optSpeak(engine::CCObject* unused);
    void endTalkPhase();
    void showFightResult(DT_BattleResult* record);
    void setActionCells(FightActionFramework* action, bool raise);
    void onCellHurt(engine::CCObject* report);
    void onFightFinish(engine::CCObject* record);
    void showSettlement(DT_BattleResult* record);
    void onSkipTimer(float dt);

    void onBattleStart(engine::CCObject* unused);
    void onMifa(engine::CCObject* action);
    void onPrepare(engine::CCObject* action);
    void onAttack(engine::CCObject* action);
    void onHurt(engine::CCObject* action);
    void onMoveBack(engine::CCObject* action);
    void onRoundCount(engine::CCObject* count);

    // First, so the battle's starting point is taken before the screen reads anything.
    battle::OpenScreen m_open;
    engine::CCCallFuncO* m_finishCbk = nullptr;
    int m_phase = 0;
    engine::CCNode* m_attackerSide = nullptr;
    engine::CCNode* m_defenderSide = nullptr;
    engine::CCMenu* m_skipMenu = nullptr;
    FightActionCenter* m_actionCenter = nullptr;
    engine::CCArray* m_talks = nullptr;
    // Leader ids in full; tags keep the cut-down values for display.
    int64_t m_attackerLeader = 0;
    int64_t m_defenderLeader = 0;
    std::map<std::pair<int, int64_t>, FightCell*> m_cells;  // cells are children of the sides
    battle::LimitCheck m_limits;
    bool m_replayStarted = false;
    bool m_unresolvedLogged = false;
    bool m_settled = false;  // the settlement has taken the screen's place
    engine::CCPoint m_home;
};
