#pragma once
// Turns the server's resolved battles into the record tree the battle screen replays, and keeps
// the player-versus-player modes: the arena figures and list, the level run (its status, summary,
// attacks, revivals and rank list) and the ghost lords.
//
// Every handler parses its body through parseMsgBody under its own name constant; a body that
// does not parse changes nothing and posts nothing.  Awards a message carries are announced
// with GameHelper::takeAwards (kind 0, "UIGetAwardRemind"), which changes nothing in the model.
//
// The observers are one static table (observerTable), registered in its order by init and
// removed by the destructor.  Created fourth of the six controllers by the game manager and
// kept for the run.  Main thread only; nothing here sends a command.
#include <cstddef>

#include "Classes/main/manager/Controller.h"

namespace Q7 {
namespace Protocol {
class LiudaoStatus;
class MyArenaData;
}  // namespace Protocol
}  // namespace Q7

class BattleController : public Controller {
public:
    static BattleController* create();
    BattleController() = default;
    ~BattleController() override;

    // Controller::init, then one observer per row of observerTable, in its order.  True.
    bool init() override;

    // The observed messages, as static data in registration order.
    using ObserverRow = ControllerObserverRow<BattleController>;
    static const ObserverRow* observerTable(size_t* count);

    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    // "BattleResult": marks the run as in battle, announces the extra awards and posts
    // "UI_Battle_Start" with the record tree.  Also called directly by the tutorial with a Msg
    // that has no name.
    void getBattleResultData(engine::CCObject* object);

    // ---- Arena ----
    void getArenaDataGetData(engine::CCObject* object);
    void getAttackArenaData(engine::CCObject* object);
    void getArenaDataPointsGetData(engine::CCObject* object);
    void getArenaDataAwardGetData(engine::CCObject* object);
    void getTakeTopArenaAwardData(engine::CCObject* object);

    // ---- Level run ----
    void getLiudaoStatusData(engine::CCObject* object);
    void getLiudaoSummaryData(engine::CCObject* object);
    void getAttackLiudaoData(engine::CCObject* object);
    void getBuyLiudaoReviveTimeData(engine::CCObject* object);
    void getLiudaoRankListData(engine::CCObject* object);
    // Copies a run status into the level-run figures.  Without the level's row the level index
    // and the levels left keep their values (one log line); everything else is copied.
    void fillLiudaoStatus(const Q7::Protocol::LiudaoStatus& status);

    // ---- Ghost lords ----
    void getGhostLordListData(engine::CCObject* object);
    void getFightGhostLordData(engine::CCObject* object);
    void getSummonGhostLordData(engine::CCObject* object);

private:
    // The arena figures and the list: opponents, the player's own row, then the losers.
    void rebuildArena(const Q7::Protocol::MyArenaData& data);
};
