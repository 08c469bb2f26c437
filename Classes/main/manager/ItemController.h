#pragma once
// Applies the server's replies about equipment, magic weapons, mounts and items (equipping,
// strengthening, using, buying, bulk updates), the worship event and the special sale to the
// player model and the item tables, and tells the open screens.
//
// Every handler parses its body through parseMsgBody under its own name constant; a body that
// does not parse changes nothing and posts nothing.  A handler that needs the player and finds
// none is refused with one log line.  Awards a message carries are announced with
// GameHelper::takeAwards (kind 0, "UIGetAwardRemind"), which changes nothing in the model.
//
// The observers are one static table (observerTable), registered in its order by init and kept
// for the run.  Created third of the six controllers by the game manager.  Main thread only;
// nothing here sends a command.
#include <cstddef>

#include "Classes/main/manager/Controller.h"

namespace Q7 {
namespace Protocol {
class Equip;
class FenbaoStatus;
class Horse;
class Magic;
class SaleItem;
class SaleList;
}  // namespace Protocol
}  // namespace Q7
namespace engine {
class CCArray;
}
namespace sClient {
class SaleItemData;
}
class Equipe;
class HorseOne;
class MagicWeapon;

class ItemController : public Controller {
public:
    static ItemController* create();
    ItemController() = default;

    // Controller::init, then one observer per row of observerTable, in its order.  True.
    bool init() override;

    // The observed messages, as static data in registration order.
    using ObserverRow = ControllerObserverRow<ItemController>;
    static const ObserverRow* observerTable(size_t* count);

    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    // ---- Wearing and strengthening ----
    void getEquipEquipData(engine::CCObject* object);
    void getMagicEquipData(engine::CCObject* object);
    // Strengthening a piece the player does not hold shows no piece ("UIQianghuaUpdate" is not
    // posted, one log line) but still refreshes the equipment screens.
    void getLvUpEquipData(engine::CCObject* object);
    void getEquipEvolveData(engine::CCObject* object);

    // ---- Items ----
    void getItemUseData(engine::CCObject* object);
    // A VIP gift is recorded as bought once, however often the reply comes.
    void getItemBuyData(engine::CCObject* object);

    // ---- Bulk updates: records the player holds are overwritten, others skipped ----
    void getUpdateMagicData(engine::CCObject* object);
    void getUpdateEquipData(engine::CCObject* object);
    void getUpdateHorseData(engine::CCObject* object);

    // ---- Worship ----
    void getFenbaoStatusData(engine::CCObject* object);
    void getFenbaoResultData(engine::CCObject* object);
    // Appends a display record per award of a shown type (coins, companions, souls, magic
    // weapons, equipment, items, mounts), in order; other types are left out.
    void fillFenbaoAwards(const Q7::Protocol::FenbaoStatus& status, engine::CCArray* array);

    // ---- The special sale ----
    void getSaleListData(engine::CCObject* object);
    void getBuySaleItemData(engine::CCObject* object);
    void fillSaleItem(sClient::SaleItemData* record, const Q7::Protocol::SaleItem& item);

    // ---- Conversions, as the character controller makes them ----
    void fillMagicWeapon(MagicWeapon* magic, const Q7::Protocol::Magic& message);
    void fillEquipe(Equipe* equip, const Q7::Protocol::Equip& message);
    void fillHorse(HorseOne* horse, const Q7::Protocol::Horse& message);

private:
    // The sale list replaced by the reply's; "UIUpdateSaleList" says whether it has entries.
    void applySaleList(const Q7::Protocol::SaleList& list);
};
