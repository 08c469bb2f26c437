// The item controller: wearing, strengthening, using and buying, the bulk updates, worship and
// the special sale, each row dispatched through the real dispatcher onto a fresh player built
// on the sample tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/manager/ItemController.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCSelectors.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/ControllerFixture.h"
#include "tests/support/game/ProtoFactories.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/model/RecordBuild.h"

namespace {

namespace pb = Q7::Protocol;
using Post = gametest::PostRecorder::Post;

// Sends equipment, item, sale and worship replies through the dispatcher by message name, then
// checks the player's records, the posts and the toasts. The hold helpers put records into the
// player first, and the pointers they return let a test see what a handler did to them. The
// recorder is built from this list of names, so a further screen post has to be added here before
// names() can show it. Posts are compared in order and pile up until the recorder is cleared,
// which matters in tests that dispatch more than once.
const std::vector<std::string> kItemPosts = {
    "uiBackPanel",       "UIQianghuaUpdate", "UIUpdateEquip",       "UIGetAwardRemind",
    "uiUpdataBag",       "UIGetFenbaoStatus", "UIUpdateSaleList",   "UIShowQualityUpEqip",
    "UIUpdateEquipPanelList"};

// gtest builds a new fixture for each test, so the recorder starts empty every time; a test that
// loops over rows must reset the model and clear the recorder itself.
class ItemControllerTest : public gametest::ModelControllerFixture {
protected:
    // Looked up on each call, not kept, because a test may reset or drop the player midway.
    static Person* person() { return PersonManager::getInstance()->getPerson(); }
    // Names without payloads, in the order posted; recorder.posts() gives the payload summaries as
    // well.
    std::vector<std::string> names() const { return recorder.names(); }

    // The player takes its own reference in addEquip and the creating one is released, so the
    // returned pointer is borrowed: use it only while the player still holds the piece. An owner
    // of "0" means that nobody wears it.
    static Equipe* holdEquip(const std::string& id, const std::string& owner) {
        Equipe* piece = modeltest::equip(id, "30001", owner);
        person()->addEquip(piece);
        piece->release();
        return piece;
    }
    // Ownership passes to the player as in holdEquip, so the pointer must not be used once a
    // handler has taken the item out of the bag. The count is text, as in the model.
    static sClient::Item* holdItem(const std::string& id, const std::string& count) {
        sClient::Item* item = modeltest::item(id, "40001");
        item->count = count;
        person()->addItem(item);
        item->release();
        return item;
    }
    // Gives the ids in bag order, or nothing when there is no list. It is static so that an
    // observer without a pointer to the fixture can call it.
    static std::vector<std::string> itemIds() {
        std::vector<std::string> out;
        engine::CCArray* list = person()->getItemList();
        for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
            out.push_back(static_cast<sClient::Item*>(list->objectAtIndex(i))->id);
        }
        return out;
    }

    gametest::PostRecorder recorder{kItemPosts};
};

using ItemControllerTables = ItemControllerTest;

TEST_F(ItemControllerTables, ObserverTableInRegistrationOrder) {
    // The whole list is compared, order included, so a handler that is added, dropped or moved
    // shows up here.
    EXPECT_EQ(gametest::observedNames<ItemController>(), (std::vector<std::string>{"EquipEquip", "MagicEquip", "LvUpEquip", "ItemUse", "ItemBuy",
                                             "DataUpdateMagic", "UpdateEquip", "UpdateHorse", "GetFenbaoStatus",
                                             "GetFenbaoResult", "DataSaleList", "DataBuySaleItem",
                                             "DataEquipEvolve"}));
}

// ---- Wearing ----

TEST_F(ItemControllerTables, EquippingMovesThePieceAndFreesTheOldOneOnlyWhenNamed) {
    struct Row {
        int64_t unequipped;
        const char* oldOwner;
    };
    // In the first row the reply names no old piece, so 11 keeps owner "5" even though 12 now has
    // the same owner. In the second it names 11, whose owner becomes "0".
    for (const Row& row : {Row{0, "5"}, Row{11, "0"}}) {
        SCOPED_TRACE(row.unequipped);
        resetModel();
        recorder.clear();
        Equipe* old = holdEquip("11", "5");
        Equipe* fresh = holdEquip("12", "0");
        // Lowered after the pieces are in place, so that a raised flag at the end can only come
        // from the dispatch.
        GameInfo::getInstance()->setRedDotDirty(false);
        pb::EquipEquip message;
        message.set_label(1);
        // For 0 the field is left unset, which is not the same as sending a zero.
        if (row.unequipped != 0) message.set_unequipedequip(row.unequipped);
        message.set_equiptorid(5);
        message.set_equipid(12);
        gametest::dispatch("EquipEquip", message);
        EXPECT_EQ(old->equiptorid, row.oldOwner);
        EXPECT_EQ(fresh->equiptorid, "5");
        EXPECT_EQ(names(), std::vector<std::string>{"uiBackPanel"});
        EXPECT_TRUE(GameInfo::getInstance()->isRedDotDirty());
    }
}

TEST_F(ItemControllerTables, MagicWeaponsMoveWithTheirSlot) {
    // Piece 21 starts with owner 5 in slot 2, and piece 22 with neither. The reply must clear both
    // values on the old weapon and set both on the new one; an owner without its slot would be
    // half a move.
    MagicWeapon* old = modeltest::magic("21", "20003", "5", "2");
    person()->addMagic(old);
    old->release();
    MagicWeapon* fresh = modeltest::magic("22", "20004", "0", "0");
    person()->addMagic(fresh);
    fresh->release();
    pb::EquipMagic message;
    message.set_label(1);
    message.set_unequipedequip(21);
    message.set_equiptorid(5);
    message.set_equipid(22);
    // The slot travels as an enum value and ends up in the model as the text "2".
    message.set_equippart(static_cast<pb::MagicPart>(2));
    gametest::dispatch("MagicEquip", message);
    EXPECT_EQ(old->equiptorid, "0");
    EXPECT_EQ(old->equippart, "0");
    EXPECT_EQ(fresh->equiptorid, "5");
    EXPECT_EQ(fresh->equippart, "2");
    EXPECT_EQ(names(), std::vector<std::string>{"uiBackPanel"});
}

TEST_F(ItemControllerTables, StrengtheningShowsTheFirstPositiveStat) {
    struct Row {
        const char* what;
        int attack, defense, magic, maxhp;
        int kind;
        const char* value;
    };
    // The stats are tried in the order of the columns and the first above zero wins, not the
    // largest. In the first row attack is 0 and defence 5, so the result is kind 2 with "5",
    // although magic and hit points are both 9.
    const Row rows[] = {
        {"defence after a zero attack", 0, 5, 9, 9, 2, "5"},
        {"attack first", 3, 5, 0, 0, 1, "3"},
        {"hit points last", 0, 0, 0, 8, 4, "8"},
        {"all zero: the old stat stays", 0, 0, 0, 0, 3, "77"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        resetModel();
        recorder.clear();
        Equipe* piece = holdEquip("11", "5");
        // A starting stat that no row sends, so the all-zero row can tell a value that was kept
        // from one that was written again.
        piece->mainAttrType = 3;
        piece->mainAttrValue = "77";
        pb::LevelUpEquip message;
        message.set_id(11);
        message.set_newlevel(9);
        message.set_levelup(1);
        message.set_attack(row.attack);
        message.set_defense(row.defense);
        message.set_magic(row.magic);
        message.set_maxhp(row.maxhp);
        message.set_battlepower(1234);
        gametest::dispatch("LvUpEquip", message);
        EXPECT_EQ(piece->level, "9");
        EXPECT_EQ(piece->battlepower, "1234");
        EXPECT_EQ(piece->mainAttrType, row.kind);
        EXPECT_EQ(piece->mainAttrValue, row.value);
        // The strengthening post comes before the list refresh, and both are expected even when
        // the shown stat did not change.
        EXPECT_EQ(recorder.posts(),
                  (std::vector<Post>{{"UIQianghuaUpdate", "other", ""}, {"UIUpdateEquip", "none", ""}}));
    }
}

TEST_F(ItemControllerTables, StrengtheningAPieceThePlayerLacksStillRefreshesTheList) {
    // The capture has to exist before the dispatch to catch the line. With no piece to show,
    // UIQianghuaUpdate is left out, but the refresh still goes out and the log names the id.
    enginetest::LogCapture log;
    pb::LevelUpEquip message;
    message.set_id(999);
    message.set_newlevel(2);
    message.set_levelup(1);
    message.set_attack(4);
    gametest::dispatch("LvUpEquip", message);
    EXPECT_EQ(names(), std::vector<std::string>{"UIUpdateEquip"});
    EXPECT_TRUE(log.contains("LvUpEquip: no equipment 999 held"));
}

TEST_F(ItemControllerTables, AnEvolvedPieceIsShownButNotAdded) {
    // A second recorder, because this test needs the posted object itself and not only its name.
    modeltest::NotificationRecorder shown({"UIShowQualityUpEqip"});
    holdEquip("11", "5");
    pb::EquipEvolve message;
    message.set_issuccess(true);
    *message.mutable_newequip() = gametest::equip(11, 30002, 5);
    // The reply reuses id 11 with another type and level, so writing it over the held piece or
    // adding it as a second one would show in the checks below.
    message.mutable_newequip()->set_level(7);
    gametest::dispatch("DataEquipEvolve", message);
    EXPECT_EQ(names(), (std::vector<std::string>{"UIShowQualityUpEqip", "UIUpdateEquipPanelList"}));
    ASSERT_EQ(shown.entries().size(), 1u);
    auto* evolved = dynamic_cast<Equipe*>(shown.entries()[0].object);
    ASSERT_NE(evolved, nullptr);
    EXPECT_EQ(evolved->level, "7");
    EXPECT_EQ(evolved->typeID, "30002");
    // The player still has one piece, of the old type 30001: this reply feeds the screen and
    // leaves the held equipment as it was.
    EXPECT_EQ(person()->getEquipList()->count(), 1u);
    EXPECT_EQ(person()->findEquipById("11")->typeID, "30001");

    // Without its piece the reply does nothing.
    recorder.clear();
    pb::EquipEvolve empty;
    empty.set_issuccess(true);
    // The required piece is missing, and normal protobuf serialization insists on required fields,
    // so the partial form is sent as raw bytes.
    gametest::dispatchBytes("DataEquipEvolve", empty.SerializePartialAsString());
    EXPECT_TRUE(names().empty());
}

// ---- Items ----

TEST_F(ItemControllerTables, UsingAnItemToZeroTakesItOutBeforeTheBagIsRedrawn) {
    // Item 31 goes from 1 to 0 and must leave the bag; item 32 goes from 5 to 3 and must stay with
    // its new count.
    holdItem("31", "1");
    sClient::Item* consumed = holdItem("32", "5");
    pb::UseItem message;
    message.set_itemid(31);
    message.set_newcount(0);
    message.set_consumeditemid(32);
    message.set_consumeditemnewcount(3);
    gametest::award(message.mutable_awardlist(), 7, 40001, 2);
    // The bag as the screen finds it when it redraws.
    struct BagWatcher : engine::CCObject {
        std::vector<std::string> seen;
        // Reads the bag during the post itself. A look afterwards could not tell whether item 31
        // was removed before the redraw or only after it.
        void onPost(engine::CCObject*) { seen = itemIds(); }
    };
    auto* watcher = new BagWatcher();
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        watcher, callfuncO_selector(BagWatcher::onPost), "uiUpdataBag", nullptr);
    gametest::dispatch("ItemUse", message);
    // The watcher is taken off the centre before its release, so no later post can reach a freed
    // object.
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(watcher);
    EXPECT_EQ(watcher->seen, std::vector<std::string>{"32"});
    watcher->release();
    EXPECT_EQ(itemIds(), std::vector<std::string>{"32"});
    EXPECT_EQ(consumed->count, "3");
    EXPECT_EQ(names(), (std::vector<std::string>{"UIGetAwardRemind", "uiUpdataBag"}));
    // This reply carries no message text, so there is nothing to show as a toast.
    EXPECT_TRUE(boxes.toasts().empty());

    // A message is shown as a toast; an unknown item changes nothing.
    recorder.clear();
    pb::UseItem text;
    // Item 777 is not held. A new count of 0 would remove a held item, yet here the bag must stay
    // as it is while the message is still shown.
    text.set_itemid(777);
    text.set_newcount(0);
    text.set_message("opened");
    gametest::dispatch("ItemUse", text);
    EXPECT_EQ(itemIds(), std::vector<std::string>{"32"});
    EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"opened"});
}

TEST_F(ItemControllerTables, AVipGiftIsRecordedOnceWhateverTheRepliesSay) {
    pb::Buy gift;
    gift.set_itemid(8);
    gift.set_isvipgift(true);
    gift.set_itemtypeid(40001);
    gametest::dispatch("ItemBuy", gift);
    // The same gift again: it is toasted and redrawn a second time but recorded once, so the list
    // ends with one entry after three replies.
    gametest::dispatch("ItemBuy", gift);
    // Copied from the gift so that only the id and the gift flag differ; item 9 must then not be
    // recorded.
    pb::Buy plain = gift;
    plain.set_itemid(9);
    plain.set_isvipgift(false);
    gametest::dispatch("ItemBuy", plain);
    EXPECT_TRUE(person()->isVipGiftBought("8"));
    EXPECT_FALSE(person()->isVipGiftBought("9"));
    ASSERT_NE(person()->boughtVipGiftList, nullptr);
    EXPECT_EQ(person()->boughtVipGiftList->count(), 1u);
    EXPECT_EQ(boxes.toasts(), (std::vector<std::string>{"购买成功", "购买成功", "购买成功"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"uiUpdataBag", "uiUpdataBag", "uiUpdataBag"}));
}

// ---- Bulk updates ----

TEST_F(ItemControllerTables, BulkUpdatesOverwriteHeldRecordsAndAddNothing) {
    // Each of the three updates sends one id that the player holds and one that it lacks. The held
    // record is overwritten in place, so the old pointer sees the new values, and the count stays
    // at 1.
    Equipe* piece = holdEquip("11", "0");
    pb::UpdateEquip equips;
    *equips.add_equip() = gametest::equip(11, 30001, 6);
    // Level 4 is set on the message entry so that the check on the held piece has a value of its
    // own to find.
    equips.mutable_equip(0)->set_level(4);
    *equips.add_equip() = gametest::equip(99, 30001, 6);
    gametest::dispatch("UpdateEquip", equips);
    EXPECT_EQ(piece->level, "4");
    EXPECT_EQ(piece->equiptorid, "6");
    EXPECT_EQ(person()->getEquipList()->count(), 1u);

    MagicWeapon* weapon = modeltest::magic("21", "20003", "0", "0");
    person()->addMagic(weapon);
    weapon->release();
    pb::UpdateMagic magics;
    *magics.add_magic() = gametest::magic(21, 20003, 7);
    *magics.add_magic() = gametest::magic(98, 20003, 7);
    gametest::dispatch("DataUpdateMagic", magics);
    EXPECT_EQ(weapon->equiptorid, "7");
    EXPECT_EQ(person()->getMagicList()->count(), 1u);

    HorseOne* horse = modeltest::horse("41", "50001", "0");
    person()->addHorse(horse);
    horse->release();
    pb::UpdateHorse horses;
    *horses.add_horse() = gametest::horse(41, 50001, 8);
    *horses.add_horse() = gametest::horse(97, 50001, 8);
    gametest::dispatch("UpdateHorse", horses);
    EXPECT_EQ(horse->equiptorid, "8");
    EXPECT_EQ(person()->getHorseList(1)->count(), 1u);

    // Only the equipment update is announced.
    EXPECT_EQ(names(), std::vector<std::string>{"UIUpdateEquip"});
}

// ---- Worship ----

TEST_F(ItemControllerTables, WorshipShowsTheMappedAwardsAndTheExperience) {
    modeltest::NotificationRecorder status({"UIGetFenbaoStatus"});
    pb::FenbaoResult message;
    pb::FenbaoStatus* state = message.mutable_status();
    state->set_totaldays(7);
    state->set_accdays(3);
    state->set_canfenbao(false);
    // The coin award has a count of 0 and carries its amount in the coin field; the screen's
    // record must show that amount, "250", as its count.
    gametest::award(state->mutable_awards(), 101, 0, 0)->set_coin(250);
    gametest::award(state->mutable_awards(), 6, 40001, 1);  // a type worship does not show
    gametest::award(state->mutable_awards(), 7, 40001, 6);
    // This list is apart from the status awards: it feeds UIGetAwardRemind, which is expected
    // first, while the status awards go out with UIGetFenbaoStatus.
    gametest::award(message.mutable_awardlist(), 7, 40001, 1);
    message.set_exp(35);
    gametest::dispatch("GetFenbaoResult", message);

    GameInfo* info = GameInfo::getInstance();
    // The flag and the two day counts come from the nested status, the experience from the outer
    // message.
    EXPECT_FALSE(info->canfenbao);
    EXPECT_EQ(info->totaldays, 7);
    EXPECT_EQ(info->accdays, 3);
    EXPECT_EQ(info->exp, 35);
    EXPECT_EQ(names(), (std::vector<std::string>{"UIGetAwardRemind", "UIGetFenbaoStatus"}));
    ASSERT_EQ(status.entries().size(), 1u);
    auto* awards = dynamic_cast<engine::CCArray*>(status.entries()[0].object);
    ASSERT_NE(awards, nullptr);
    // Three status awards went in. The one of type 6 is left out and the other two keep their
    // order, coins first.
    ASSERT_EQ(awards->count(), 2u);
    auto* coin = static_cast<AwardData*>(awards->objectAtIndex(0));
    EXPECT_EQ(coin->type, 101);
    EXPECT_EQ(coin->count, "250");
    EXPECT_EQ(coin->code, "item026");
    EXPECT_EQ(coin->name, "银币");
    auto* item = static_cast<AwardData*>(awards->objectAtIndex(1));
    EXPECT_EQ(item->type, 7);
    EXPECT_EQ(item->count, "6");
    EXPECT_EQ(item->code, "item40001");
    EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"拜神成功，获得35点经验"});
}

TEST_F(ItemControllerTables, AWorshipTextThatDoesNotFitItsNumberIsShownAsItIs) {
    // The text now asks for a string where the handler has the number 35. Formatting it that way
    // would make printf treat the number as a pointer, so the text is expected unfilled, with a
    // line in the log.
    rewrite("lang/zh.xml", "<s>拜神成功，获得%d点经验</s>", "<s>拜神成功，获得%s点经验</s>");
    // The tables are loaded again so that the rewritten text is the one in use.
    load();
    enginetest::LogCapture log;
    pb::FenbaoResult message;
    message.mutable_status()->set_totaldays(1);
    message.mutable_status()->set_accdays(1);
    message.mutable_status()->set_canfenbao(true);
    message.set_exp(35);
    gametest::dispatch("GetFenbaoResult", message);
    EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"拜神成功，获得%s点经验"});
    EXPECT_FALSE(log.lines().empty());
}

TEST_F(ItemControllerTables, AWorshipStatusStoresTheFlagsAndShowsItsAwards) {
    pb::FenbaoStatus message;
    message.set_totaldays(5);
    message.set_accdays(5);
    message.set_canfenbao(true);
    gametest::award(message.mutable_awards(), 6, 40001, 1);
    gametest::dispatch("GetFenbaoStatus", message);
    // The only award is of the type that is not shown, so the post carries an empty array, not
    // null, and is still sent. Nothing else is posted, since a status on its own hands out no
    // awards.
    EXPECT_EQ(recorder.posts(), (std::vector<Post>{{"UIGetFenbaoStatus", "CCArray", "0"}}));
    EXPECT_EQ(GameInfo::getInstance()->accdays, 5);
}

// ---- The special sale ----

TEST_F(ItemControllerTables, TheSaleListIsReplacedAndSaysWhetherItHasEntries) {
    ItemManager* items = ItemManager::getInstance();
    pb::SaleList list;
    list.set_saleremainingseconds(3600);
    // Each entry has two ids: the item id names the template, and the sale id names the offer and
    // is the one a purchase sends back. The record keeps them apart as itemid and saleId.
    auto sale = [&](int64_t itemId, int64_t saleId) {
        pb::SaleItem* entry = list.add_items();
        entry->set_itemid(itemId);
        entry->set_dollar(30);
        entry->set_coin(900);
        entry->set_remainingcount(4);
        entry->set_remainingquota(2);
        entry->set_id(saleId);
    };
    sale(40001, 71);
    sale(123456, 72);  // no item template: not on sale
    gametest::dispatch("DataSaleList", list);
    EXPECT_EQ(items->getSaleRefreshTime(), 3600);
    ASSERT_NE(items->getSaleItems(), nullptr);
    // Two entries were sent and one is kept, since 123456 has no template to show.
    ASSERT_EQ(items->getSaleItems()->count(), 1u);
    auto* record = static_cast<sClient::SaleItemData*>(items->getSaleItems()->objectAtIndex(0));
    EXPECT_EQ(record->itemid, "40001");
    EXPECT_EQ(record->saleDollar, "30");
    EXPECT_EQ(record->coin, "900");
    EXPECT_EQ(record->remainingcount, "4");
    EXPECT_EQ(record->remainingquota, "2");
    EXPECT_EQ(record->saleId, "71");

    // A purchase brings an empty list: emptied, "0", then the bought awards.
    pb::BuySaleItem bought;
    bought.set_id(71);
    bought.mutable_list()->set_saleremainingseconds(10);
    gametest::award(bought.mutable_items(), 7, 40001, 1);
    gametest::dispatch("DataBuySaleItem", bought);
    EXPECT_EQ(items->getSaleItems()->count(), 0u);
    // The recorder was not cleared between the replies, so the first post belongs to the list and
    // the other two to the purchase. The text is "1" when the list has entries and "0" when it has
    // none; the last "1" is the number of awards in the array.
    EXPECT_EQ(recorder.posts(), (std::vector<Post>{{"UIUpdateSaleList", "CCString", "1"},
                                                   {"UIUpdateSaleList", "CCString", "0"},
                                                   {"UIGetAwardRemind", "CCArray", "1"}}));
    // Without its list a purchase does nothing.
    recorder.clear();
    pb::BuySaleItem broken;
    broken.set_id(71);
    // The list is a required part, so the incomplete message has to go out as partial bytes.
    // Neither a sale update nor an award may follow.
    gametest::dispatchBytes("DataBuySaleItem", broken.SerializePartialAsString());
    EXPECT_TRUE(names().empty());
}

TEST_F(ItemControllerTables, HandlersThatNeedThePlayerRefuseWithoutOne) {
    dropPerson();
    // Both messages are complete, so the missing player is the only reason to refuse. The purchase
    // must not even show its toast, which otherwise appears for each reply.
    pb::EquipEquip message;
    message.set_label(1);
    message.set_equiptorid(5);
    message.set_equipid(12);
    gametest::dispatch("EquipEquip", message);
    pb::Buy gift;
    gift.set_itemid(8);
    gift.set_isvipgift(true);
    gift.set_itemtypeid(40001);
    gametest::dispatch("ItemBuy", gift);
    EXPECT_TRUE(names().empty());
    EXPECT_TRUE(boxes.toasts().empty());
}

}  // namespace
