#include "tools/account-server/ShopReplies.h"

#include <algorithm>
#include <cstdlib>

#include "Classes/main/protocol/Kelvoran.pb.h"

namespace accountloop {

namespace {

using namespace Q7::Protocol;

// The sample item table's rows the shop sells or the bag opens.
const std::vector<ShopRow> kRows = {
    {40006, 3000, 0, 0, 0, false}, {40007, 0, 20, 0, 0, false},  {40008, 800, 0, 0, 0, false},
    {40013, 60, 30, 0, 0, false},  {40016, 70, 35, 0, 0, false}, {40017, 80, 40, 0, 0, false},
    {40021, 110, 55, 0, 0, false}, {40009, 0, 50, 0, 0, true},   {40010, 0, 300, 0, 0, true},
    {40011, 0, 0, 40012, 20, false},
};

const ShopRow* rowOf(int64_t templateId) {
    for (const ShopRow& row : kRows) {
        if (row.templateId == templateId) return &row;
    }
    return nullptr;
}

// A decimal argument of at most 18 digits, or -1.
int64_t number(const std::vector<std::string>& arguments, size_t index) {
    if (index >= arguments.size()) return -1;
    const std::string& text = arguments[index];
    if (text.empty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    return std::atoll(text.c_str());
}

GameItem* heldById(GameCharacter& character, int64_t id) {
    for (GameItem& item : character.items) {
        if (item.id == id) return &item;
    }
    return nullptr;
}

GameItem* heldByTemplate(GameCharacter& character, int64_t templateId) {
    for (GameItem& item : character.items) {
        if (item.templateId == templateId) return &item;
    }
    return nullptr;
}

void fillRecruitInfo(GetRecruitInfo* info, const GameCharacter& character) {
    info->set_donefirstrecruitmiddle(true);
    info->set_donefirstrecruithigh(true);
    info->set_nextrecruitlowtime(0);
    info->set_nextrecruitmiddletime(kMiddleDrawCountdown);
    info->set_nextrecruithightime(kHighDrawCountdown);
    info->set_todayrecruitlowcount(character.lowDrawsToday);
    info->set_highrecruititemcount(0);
    info->set_midrecruititemcount(0);
    info->set_lowrecruititemcount(0);
}

void settled(Award* award) {
    award->set_preview(false);
    award->set_satisfied(true);
}

// The purse as the client reads it after a change.
GameReply purseReply(const GameCharacter& character) {
    UpdateCharacterProperty update;
    CharacterInfo* info = update.mutable_character();
    info->set_id(character.id);
    info->set_coin(character.coin);
    info->set_dollar(character.dollar);
    info->set_horseinterferecount(0);
    info->set_horsegeniusinterferecount(0);
    return makeReply("CharacterUpProperty", update);
}

std::vector<GameReply> boughtVipGifts(GameCharacter& character, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) return {};
    BoughtVipGifts reply;
    for (int64_t id : character.giftsBought) reply.add_itemid(id);
    return {makeReply("DataBoughtVipGifts", reply)};
}

std::vector<GameReply> saleList(GameCharacter&, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) return {};
    SaleList reply;
    reply.set_saleremainingseconds(0);
    return {makeReply("DataSaleList", reply)};
}

std::vector<GameReply> recruit(GameCharacter& character, const std::vector<std::string>& arguments) {
    const int64_t tier = number(arguments, 0);
    if (arguments.size() != 2 || tier < 0 || tier > 2 || (arguments[1] != "true" && arguments[1] != "false")) {
        return {};
    }
    const bool free = arguments[1] == "true";
    if (free && tier == 0) {
        if (character.lowDrawsToday >= kFreeLowDraws) return {};
        ++character.lowDrawsToday;
    } else if (!free) {
        const int price = tier == 0 ? 50 : tier == 1 ? 100 : 300;
        if (character.dollar < price) return {};
        character.dollar -= price;
    }
    RecruitNpc reply;
    fillRecruitInfo(reply.mutable_recruitinfo(), character);
    Award* award = reply.add_awardlist();
    award->set_entitytype(ENTITY_TYPE_NPC);
    settled(award);
    Npc* npc = award->mutable_npc();
    npc->set_id(character.id * 100 + 1 + character.lowDrawsToday);
    npc->set_typeid_(kDrawnCompanion);
    npc->set_level(1);
    npc->set_ismain(false);
    npc->set_relation(0);
    npc->set_battlepower(300);
    npc->set_potential(0);
    npc->set_evolvelevel(0);
    npc->set_inxiulian(false);
    npc->set_inhufa(false);
    npc->set_activatedmifaindex(0);
    std::vector<GameReply> frames = {makeReply("DataRecruitNpc", reply)};
    if (!free) frames.push_back(purseReply(character));
    return frames;
}

std::vector<GameReply> recruitTen(GameCharacter& character, const std::vector<std::string>& arguments) {
    if (arguments.size() != 1 || number(arguments, 0) != 2) return {};
    // The high tier's free draw is counting down: each of the ten is paid for.
    const int price = 10 * kTenDrawUnitGold;
    if (character.dollar < price) return {};
    character.dollar -= price;
    RecruitNpcsList reply;
    fillRecruitInfo(reply.mutable_recruitinfo(), character);
    const int64_t companions[] = {10001, 10002, 10003};
    for (int i = 0; i < 10; ++i) reply.add_npcids(companions[i % 3]);
    for (int i = 0; i < 3; ++i) {
        Award* award = reply.add_awardlist();
        award->set_entitytype(ENTITY_TYPE_SPIRIT);
        settled(award);
        ShadowEntity* stone = award->mutable_shadowentity();
        stone->set_typeid_(companions[i]);
        stone->set_count(i + 1);
    }
    return {makeReply("DataShilianchou", reply), purseReply(character)};
}

std::vector<GameReply> buy(GameCharacter& character, const std::vector<std::string>& arguments) {
    const int64_t templateId = number(arguments, 0);
    const int64_t count = number(arguments, 1);
    const ShopRow* row = rowOf(templateId);
    if (arguments.size() != 2 || row == nullptr || count < 1 || count > 999) return {};
    if (row->gold > 0) {
        if (character.dollar < row->gold * count) return {};
        character.dollar -= static_cast<int>(row->gold * count);
    } else if (row->coins > 0) {
        if (character.coin < row->coins * count) return {};
        character.coin -= static_cast<int>(row->coins * count);
    } else {
        return {};
    }
    if (row->giftPack) character.giftsBought.push_back(templateId);
    GameItem* held = heldByTemplate(character, templateId);
    if (held != nullptr) {
        held->count += static_cast<int>(count);
    } else {
        GameItem item;
        item.id = kFirstItemId + 1000 + static_cast<int64_t>(character.items.size());
        item.templateId = templateId;
        item.count = static_cast<int>(count);
        character.items.push_back(item);
        held = &character.items.back();
    }
    Buy reply;
    reply.set_itemid(held->id);
    reply.set_isvipgift(row->giftPack);
    reply.set_itemtypeid(templateId);
    return {makeReply("ItemBuy", reply), purseReply(character)};
}

// Opens or uses `count` pieces of the stack `id`.
std::vector<GameReply> use(GameCharacter& character, int64_t id, int64_t count) {
    GameItem* held = heldById(character, id);
    if (held == nullptr || count < 1 || count > held->count) return {};
    const ShopRow* row = rowOf(held->templateId);
    UseItem reply;
    if (row != nullptr && row->keyTemplate != 0) {
        GameItem* keys = heldByTemplate(character, row->keyTemplate);
        if (keys != nullptr && keys->count >= count) {
            keys->count -= static_cast<int>(count);
            reply.set_consumeditemid(keys->id);
            reply.set_consumeditemnewcount(keys->count);
        } else {
            const int price = static_cast<int>(row->keyGold * count);
            if (character.dollar < price) return {};
            character.dollar -= price;
        }
    }
    held->count -= static_cast<int>(count);
    reply.set_itemid(held->id);
    reply.set_newcount(held->count);
    Award* coins = reply.add_awardlist();
    coins->set_entitytype(ENTITY_TYPE_COIN);
    coins->set_coin(kOpenedCoins);
    settled(coins);
    Award* item = reply.add_awardlist();
    item->set_entitytype(ENTITY_TYPE_ITEM);
    settled(item);
    Entity* entity = item->mutable_entity();
    entity->set_id(kFirstItemId + 2000);
    entity->set_entitytype(ENTITY_TYPE_ITEM);
    entity->set_type(kOpenedItem);
    entity->set_count(static_cast<int32_t>(count));
    character.coin += kOpenedCoins;
    if (held->count == 0) {
        character.items.erase(std::remove_if(character.items.begin(), character.items.end(),
                                             [id](const GameItem& each) { return each.id == id; }),
                              character.items.end());
    }
    return {makeReply("ItemUse", reply)};
}

std::vector<GameReply> useOne(GameCharacter& character, const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) return {};
    return use(character, number(arguments, 0), 1);
}

std::vector<GameReply> useBatch(GameCharacter& character, const std::vector<std::string>& arguments) {
    if (arguments.size() != 2) return {};
    return use(character, number(arguments, 0), number(arguments, 1));
}

}  // namespace

const std::vector<ShopRow>& shopRows() { return kRows; }

std::vector<GameReply> shopLoginFrames(const GameCharacter& character) {
    GetRecruitInfo info;
    fillRecruitInfo(&info, character);
    return {makeReply("DataGetRecruitInfo", info)};
}

const std::vector<std::pair<std::string, ReplyHandler>>& shopReplyHandlers() {
    static const std::vector<std::pair<std::string, ReplyHandler>> handlers = {
        {"BoughtVipGifts", boughtVipGifts}, {"GetSaleList", saleList}, {"RecruitNpc", recruit},
        {"RecruitNpcInBatch", recruitTen},  {"Buy", buy},              {"UseItem", useOne},
        {"UseItemInBatch", useBatch},
    };
    return handlers;
}

bool addShopReplies(GameScript& script) {
    bool ok = true;
    for (const auto& entry : shopReplyHandlers()) ok = script.addReplies(entry.first, entry.second) && ok;
    script.addLoginFrames(&shopLoginFrames);
    return ok;
}

}  // namespace accountloop
