// The item controller's handlers as HandlerCase rows, one test per topic: each row from the
// standard player (gear 31 worn by 1 and 32 unworn, items 41 × 3 of 40016 and 42 × 1 of 40013)
// and a fresh sale list, through the real dispatcher.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tests/Classes/main/manager/controllers/HolderCases.h"

namespace {

namespace pb = Q7::Protocol;
using gametest::HandlerCase;
using holdercases::given;

// Checks how server replies about equipment, items, worship and the sale list reach the model and
// the screens. Small builders fill the protobuf messages, gametest::body turns them into bytes,
// and a HandlerCase row names the reply and the effects to find afterwards: posts, toasts, log
// lines and the model paths that changed. Model checks run after the dispatch and look the player
// or the sale list up again through their singletons. Paths such as equip[1] count by position in
// the player's lists, so the order of the starting pieces and items matters to the expectations.
class ItemHandlerCases : public holdercases::HolderCaseTest {};

// Looks the person up at the time of the call, so a check that runs after the dispatch sees the
// current player. As a free function it can be used by the row lambdas, which capture nothing.
Person* player() { return PersonManager::getInstance()->getPerson(); }

// A negative off leaves unequipedequip out of the message, while 0 is sent as a real value.
// wear(32, 2, 0) therefore carries the field, and the handler has to read its 0 as no piece to
// take off.
pb::EquipEquip wear(int64_t piece, int64_t owner, int64_t off) {
    pb::EquipEquip message;
    message.set_label(1);
    message.set_equipid(piece);
    message.set_equiptorid(owner);
    if (off >= 0) message.set_unequipedequip(off);
    return message;
}

// Only attack and defence vary; maxhp and magic stay 0, so these two arguments decide which main
// stat the reply can set. strengthen(31, 0, 5) must pass over the attack of 0 and end with type 2
// and value "5".
pb::LevelUpEquip strengthen(int64_t piece, int attack, int defense) {
    pb::LevelUpEquip message;
    message.set_id(piece);
    message.set_newlevel(5);
    message.set_levelup(1);
    message.set_attack(attack);
    message.set_defense(defense);
    message.set_maxhp(0);
    message.set_magic(0);
    message.set_battlepower(900);
    return message;
}

// Id 33 belongs to none of the player's pieces. If the handler put the new piece into the
// equipment list, the list would grow and the row's empty set of changes would fail.
pb::EquipEvolve evolve() {
    pb::EquipEvolve message;
    message.set_issuccess(true);
    pb::Equip* piece = message.mutable_newequip();
    piece->set_id(33);
    piece->set_equiptorid(1);
    piece->set_typeid_(30006);
    piece->set_level(3);
    piece->set_battlepower(40);
    piece->set_satisfied(true);
    return message;
}

TEST_F(ItemHandlerCases, Wear) {
    // Shared by the two rows that strengthen piece 31: the piece itself is posted first, then the
    // plain refresh. The row for piece 999 expects just the refresh, since there is no record to
    // send along.
    const std::vector<gametest::PostMatch> strengthened = {
        gametest::postedRecord<Equipe>("UIQianghuaUpdate", "piece 31", [](const Equipe& e) { return e.id == "31"; }),
        gametest::posted("UIUpdateEquip")};
    // Piece 31 sits at equip[0] and piece 32 at equip[1]. Putting 32 on touches one path when
    // nothing comes off, and both when 31 is named as the piece to remove.
    runEach({
        HandlerCase("unequipped 0 takes nothing off", "EquipEquip", "wear", gametest::body(wear(32, 2, 0)))
            .expectPosts({gametest::posted("uiBackPanel")})
            .expectChanged({"equip[1]"})
            .expectModel([] {
                // The message carries numeric ids, the model keeps them as text, hence the
                // comparison with "2" and "1".
                return GameInfo::getInstance()->isRedDotDirty() && player()->findEquipById("32")->equiptorid == "2" &&
                       player()->findEquipById("31")->equiptorid == "1";
            }),
        HandlerCase("a named piece comes off first", "EquipEquip", "wear", gametest::body(wear(32, 1, 31)))
            .expectPosts({gametest::posted("uiBackPanel")})
            .expectChanged({"equip[0]", "equip[1]"})
            .expectModel([] {
                // An owner of "0" marks a piece that nobody wears, so 31 stays in the list and
                // merely loses its wearer.
                return player()->findEquipById("32")->equiptorid == "1" &&
                       player()->findEquipById("31")->equiptorid == "0";
            }),
        HandlerCase("defence 5 after attack 0 sets the defence", "LvUpEquip", "wear",
                    gametest::body(strengthen(31, 0, 5)))
            .expectPosts(strengthened)
            .expectChanged({"equip[0]"})
            .expectModel([] {
                Equipe* piece = player()->findEquipById("31");
                return piece->level == "5" && piece->mainAttrType == 2 && piece->mainAttrValue == "5";
            }),
        HandlerCase("all stats 0 keep the shown stat", "LvUpEquip", "wear", gametest::body(strengthen(31, 0, 0)))
            .withGiven(given([](controllerprobe::ModelSeed& seed) {
                // A stat of type 4 and value "70" cannot come from the reply, whose stats are all
                // 0. The level still moves to 5, so equip[0] changes either way; the model check
                // is what proves that the stat was kept.
                Equipe* piece = seed.person()->findEquipById("31");
                piece->mainAttrType = 4;
                piece->mainAttrValue = "70";
            }))
            .expectPosts(strengthened)
            .expectChanged({"equip[0]"})
            .expectModel([] {
                Equipe* piece = player()->findEquipById("31");
                return piece->level == "5" && piece->mainAttrType == 4 && piece->mainAttrValue == "70";
            }),
        HandlerCase("an evolved piece is shown, not added", "DataEquipEvolve", "wear", gametest::body(evolve()))
            .expectPosts({gametest::postedRecord<Equipe>("UIShowQualityUpEqip", "template 30006",
                                                         [](const Equipe& e) { return e.typeID == "30006"; }),
                          gametest::posted("UIUpdateEquipPanelList")})
            .expectChanged({}),
        HandlerCase("a piece the player lacks: logged, the list still refreshed", "LvUpEquip", "wear",
                    gametest::body(strengthen(999, 3, 0)))
            .expectPosts({gametest::posted("UIUpdateEquip")})
            .expectChanged({})
            .expectLog("LvUpEquip: no equipment 999 held"),
    });
}

// The count is what remains after the use, not how many were used: with 3 held, use(41, 2) leaves
// two and use(41, 0) removes the item.
pb::UseItem use(int64_t item, int count) {
    pb::UseItem message;
    message.set_itemid(item);
    message.set_newcount(count);
    return message;
}

// With gift set, the id is what the player's record of bought gifts receives; the template id is
// the same for both purchases.
pb::Buy buy(int64_t id, bool gift) {
    pb::Buy message;
    message.set_itemid(id);
    message.set_isvipgift(gift);
    message.set_itemtypeid(40001);
    return message;
}

TEST_F(ItemHandlerCases, Items) {
    const std::string bought = LangMgr::getInstance()->getText(324);
    // Removing item 41 from position 0 moves 42 up, so item[0] now holds another item and item[1]
    // is gone: one removal, two changed paths. In the last row gift 7 is already recorded, so the
    // toast and the bag refresh still come but no model path changes.
    runEach({
        HandlerCase("count 0 takes the item out before the bag is redrawn", "ItemUse", "items",
                    gametest::body(use(41, 0)))
            .expectPosts({gametest::postedArray("UIGetAwardRemind", {}), gametest::posted("uiUpdataBag")})
            .expectChanged({"item[0]", "item[1]"})
            .expectModel([] { return player()->findItemById("41") == nullptr && player()->getItemList()->count() == 1; }),
        HandlerCase("count 2 keeps it", "ItemUse", "items", gametest::body(use(41, 2)))
            .expectPosts({gametest::postedArray("UIGetAwardRemind", {}), gametest::posted("uiUpdataBag")})
            .expectChanged({"item[0]"}),
        HandlerCase("a VIP gift is recorded", "ItemBuy", "items", gametest::body(buy(7, true)))
            .expectPosts({gametest::posted("uiUpdataBag")})
            .expectToasts({bought})
            .expectChanged({"vipgift[0]"}),
        HandlerCase("the same gift again is recorded once", "ItemBuy", "items", gametest::body(buy(7, true)))
            .withGiven(given([](controllerprobe::ModelSeed& seed) { seed.person()->addBoughtVipGift(7); }))
            .expectPosts({gametest::posted("uiUpdataBag")})
            .expectToasts({bought})
            .expectChanged({}),
    });
}

// Coins travel in their own field and ignore id; other types carry a template id and a count in
// the shadow entity. The returned award belongs to status and must not be deleted.
pb::Award* worshipAward(pb::FenbaoStatus* status, int type, int64_t id, int amount) {
    pb::Award* award = status->add_awards();
    award->set_entitytype(static_cast<pb::EntityType>(type));
    award->set_preview(true);
    award->set_satisfied(true);
    if (type == pb::ENTITY_TYPE_COIN) {
        award->set_coin(amount);
    } else {
        // The first mutable call creates the nested entity and the second returns the same one, so
        // both values land in one message.
        award->mutable_shadowentity()->set_typeid_(id);
        award->mutable_shadowentity()->set_count(amount);
    }
    return award;
}

TEST_F(ItemHandlerCases, Worship) {
    pb::FenbaoResult result;
    pb::FenbaoStatus* status = result.mutable_status();
    // The row lists these values among the changed paths, so they have to differ from what the
    // starting model holds. A value equal to the starting one would drop its path from the
    // changes.
    status->set_totaldays(7);
    status->set_accdays(3);
    status->set_canfenbao(false);
    worshipAward(status, pb::ENTITY_TYPE_COIN, 0, 50);
    worshipAward(status, pb::ENTITY_TYPE_ITEM, 40001, 2);
    result.set_exp(30);
    // Accepts whatever object it is given, so {any, any} checks that two awards were posted, one
    // for the coins and one for the item, without looking into them.
    const auto any = [](engine::CCObject*) { return true; };
    runEach({
        HandlerCase("coins and an item shown, the experience told", "GetFenbaoResult",
                    "worship", gametest::body(result))
            .expectPosts({gametest::postedArray("UIGetAwardRemind", {}),
                          gametest::postedArray("UIGetFenbaoStatus", {any, any})})
            .expectToasts({LangMgr::getInstance()->formatText(491, "d", 256, 30)})
            .expectChanged({"gameinfo.canfenbao", "gameinfo.totaldays", "gameinfo.accdays", "gameinfo.exp"}),
    });
}

// The template id comes before the offer's own id, and both are int64_t, so swapped arguments
// would still compile.
pb::SaleItem* offer(pb::SaleList* list, int64_t itemId, int64_t id) {
    pb::SaleItem* item = list->add_items();
    item->set_itemid(itemId);
    item->set_dollar(10);
    item->set_coin(0);
    item->set_remainingcount(3);
    item->set_remainingquota(1);
    item->set_id(id);
    return item;
}

TEST_F(ItemHandlerCases, Sale) {
    pb::SaleList empty;
    empty.set_saleremainingseconds(60);
    // Copying the empty list keeps its 60 seconds, which is why both list rows expect
    // sale.refreshTime to change.
    pb::SaleList two = empty;
    offer(&two, 40001, 1);
    // No item template exists for 99999. Of the two offers sent one is kept, and the posted text
    // is "1", the number kept rather than the number received.
    offer(&two, 99999, 2);
    // Only the id is set and the list stays out, so the message is incomplete and has to be
    // written with partialBody. The handler must refuse it as a whole.
    pb::BuySaleItem noList;
    noList.set_id(1);
    runEach({
        HandlerCase("an empty list posts 0", "DataSaleList", "sale", gametest::body(empty))
            .expectPosts({gametest::postedText("UIUpdateSaleList", "0")})
            .expectChanged({"sale.refreshTime"}),
        HandlerCase("an offer without an item template is left out", "DataSaleList", "sale", gametest::body(two))
            .expectPosts({gametest::postedText("UIUpdateSaleList", "1")})
            .expectChanged({"sale.refreshTime", "sale[0]"})
            .expectModel([] { return ItemManager::getInstance()->getSaleItems()->count() == 1; }),
        HandlerCase("a purchase without the list changes nothing", "DataBuySaleItem", "sale",
                    gametest::partialBody(noList))
            .expectChanged({})
            .expectLog("not applied"),
    });
}

}  // namespace
