#pragma once
// Keeps the temple run and the sect game: the ghosts sent to friends' temples and those in the
// player's own, their returns and escapes, kicked ghosts, the tower and actor ranks; the sect
// choice, jobs, shop, titles and credit awards, the temple maps, attacks, strike-backs and
// attack reports.
//
// Every handler parses its body through parseMsgBody under its own name constant; a body that
// does not parse changes nothing and posts nothing, except the three replies that read no
// field ("LevelUpTower", "DataAttackTempleNeedRefresh", "DataTakeSectTitleAward"), which act
// whatever the parse gave.  Awards are announced with GameHelper::takeAwards (kind 0).
//
// init registers the observers of the static table (observerTable) on the shared notification
// centre without the base's init; they stay registered for the run, also past the destructor.
// Created fifth of the six controllers by the game manager.  Main thread only; nothing here
// sends a command.
#include <cstddef>

#include "Classes/main/manager/Controller.h"

namespace Q7 {
namespace Protocol {
class CharacterSectInfo;
class GetSectShopItemList;
class MapTempleCount;
class SectCreditAward;
}  // namespace Protocol
}  // namespace Q7
class TempleOneInfoData;

class TempleController : public Controller {
public:
    static TempleController* create();
    TempleController() = default;

    // One observer per row of observerTable, in its order, on the shared centre.  True.
    bool init() override;

    // The observed messages, as static data in registration order.
    using ObserverRow = ControllerObserverRow<TempleController>;
    static const ObserverRow* observerTable(size_t* count);

    // ---- Ghosts, tower and actor ranks ----
    void getGhostStatusData(engine::CCObject* object);
    void getSendGhostResultData(engine::CCObject* object);
    void getKickGhostData(engine::CCObject* object);
    void getLevelUpTowerData(engine::CCObject* object);
    void getUpgradeActorRankData(engine::CCObject* object);
    void getReduceActorRankData(engine::CCObject* object);
    void getTakeBelieverRankAwardData(engine::CCObject* object);

    // ---- Sect and temple maps ----
    void getTempleListOfMapData(engine::CCObject* object);
    void getSelectSectData(engine::CCObject* object);
    void getChangeSectData(engine::CCObject* object);
    void getSectAllJobInfoData(engine::CCObject* object);
    void getSectItemListData(engine::CCObject* object);
    void getBuySectItemData(engine::CCObject* object);
    void getTakeSectTitleAwardData(engine::CCObject* object);
    void getChangeTempleMapData(engine::CCObject* object);
    void getSectRankInfoData(engine::CCObject* object);
    void getTakeSectCreditAwardData(engine::CCObject* object);
    void getClearChangeTempleMapTimeData(engine::CCObject* object);
    void getAttackTempleData(engine::CCObject* object);
    void getBuyTaoFaLingData(engine::CCObject* object);
    void getMapTempleCountData(engine::CCObject* object);
    void getSectAttackReportListData(engine::CCObject* object);
    void getSectStrikebackData(engine::CCObject* object);
    void getAttackTempleNeedRefreshData(engine::CCObject* object);
    void getSectStrikebackResultData(engine::CCObject* object);
    void getSectTempleReturnToBaseData(engine::CCObject* object);

    // A player's temple and sect standing; a null record is ignored.
    void fillTempleInfo(const Q7::Protocol::CharacterSectInfo& info, TempleOneInfoData* record);

private:
    // The temple count of a sect map; a map without a row is skipped (false).
    bool applyTempleCount(const Q7::Protocol::MapTempleCount& entry);
    void fillSectShop(const Q7::Protocol::GetSectShopItemList& list);
    void fillCreditAwards(const Q7::Protocol::SectCreditAward& status);
};
