#include "tools/account-server/ShopReplies.h"

#include <algorithm>
#include <cstdlib>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tools/account-server/PlayerState.h"

namespace accountloop {

namespace {

using namespace Q7::Protocol;

// The item table's rows the shop sells or the bag opens: its prices, key and contents.
std::vector<ShopRow> rowsOfTables() {
    std::vector<ShopRow> rows;
    const PlayerTables& tables = PlayerTables::shared();
    for (const auto& [id, item] : tables.items) {
        if (!item.inShop && !item.giftPack && item.key == 0) continue;
        ShopRow row;
        row.templateId = id;
        row.coins = item.coins;
        row.gold = item.gold;
        row.keyTemplate = item.key;
        const PlayerTables::ItemRow* key = tables.item(item.key);
        row.keyGold = key != nullptr ? key->gold : 0;
        row.giftPack = item.giftPack;
        rows.push_back(row);
    }
    return rows;
}

const ShopRow* rowOf(int64_t templateId) {
    for (const ShopRow& row : shopRows()) {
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

// The draw table's next row for the character: the companion table's templates in turn, from
// the first of `tier` quality up (a higher tier skips the plainer ones).
int64_t drawnCompanion(GameCharacter& character, int tier) {
    const std::vector<int64_t>& templates = PlayerTables::shared().companionTemplates;
    if (templates.empty()) return kDrawnCompanion;
    const size_t skip = std::min(static_cast<size_t>(tier), templates.size() - 1);
    const size_t span = templates.size() - skip;
    return templates[skip + static_cast<size_t>(character.draws++ % static_cast<int64_t>(span))];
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
        if (!pay(character, Purse::Dollar, kDrawGold[tier])) return {};
    }
    RecruitNpc reply;
    fillRecruitInfo(reply.mutable_recruitinfo(), character);
    // The drawn companion joins the reserve; the client learns of it by its own message.
    std::vector<GameReply> records;
    grant(PlayerTables::shared(), character, {kGrantCompanion, drawnCompanion(character, static_cast<int>(tier)), 1},
          reply.add_awardlist(), &records);
    std::vector<GameReply> frames = {makeReply("DataRecruitNpc", reply)};
    frames.insert(frames.end(), records.begin(), records.end());
    return frames;
}

std::vector<GameReply> recruitTen(GameCharacter& character, const std::vector<std::string>& arguments) {
    if (arguments.size() != 1 || number(arguments, 0) != 2) return {};
    // The high tier's free draw is counting down: each of the ten is paid for.
    if (!pay(character, Purse::Dollar, 10 * kTenDrawUnitGold)) return {};
    RecruitNpcsList reply;
    fillRecruitInfo(reply.mutable_recruitinfo(), character);
    std::vector<GameReply> records;
    std::vector<int64_t> drawn;
    for (int i = 0; i < 10; ++i) {
        drawn.push_back(drawnCompanion(character, 2));
        reply.add_npcids(drawn.back());
        grant(PlayerTables::shared(), character, {kGrantCompanion, drawn.back(), 1}, nullptr, &records);
    }
    // And soul stones of the first three drawn, one, two and three.
    for (int i = 0; i < 3; ++i) {
        grant(PlayerTables::shared(), character, {kGrantSoul, drawn[static_cast<size_t>(i)], i + 1},
              reply.add_awardlist(), nullptr);
    }
    std::vector<GameReply> frames = {makeReply("DataShilianchou", reply)};
    frames.insert(frames.end(), records.begin(), records.end());
    return frames;
}

std::vector<GameReply> buy(GameCharacter& character, const std::vector<std::string>& arguments) {
    const int64_t templateId = number(arguments, 0);
    const int64_t count = number(arguments, 1);
    const ShopRow* row = rowOf(templateId);
    if (arguments.size() != 2 || row == nullptr || count < 1 || count > 999) return {};
    // The client's rule: the ingot price when the row has one, else the coin price.
    if (row->gold > 0) {
        if (!pay(character, Purse::Dollar, row->gold * count)) return {};
    } else if (row->coins > 0) {
        if (!pay(character, Purse::Coin, row->coins * count)) return {};
    } else {
        return {};
    }
    if (row->giftPack) character.giftsBought.push_back(templateId);
    const GameItem& held = addItem(character, templateId, static_cast<int>(count));
    Buy reply;
    reply.set_itemid(held.id);
    reply.set_isvipgift(row->giftPack);
    reply.set_itemtypeid(templateId);
    return {makeReply("ItemBuy", reply)};
}

// What opening `count` pieces of `row` gives: every entry of its contents a piece, or for a
// chest (whose table row lists what may come out) one entry a piece, in turn from where the
// character's last opening stopped.  Entries of one kind and template are summed.
std::vector<Grant> contentsOf(GameCharacter& character, const PlayerTables::ItemRow& row, int64_t count) {
    std::vector<Grant> given;
    auto add = [&given](const Grant& g, int64_t times) {
        for (Grant& held : given) {
            if (held.type == g.type && held.templateId == g.templateId && g.type != kGrantCompanion) {
                held.count = static_cast<int>(std::min<int64_t>(held.count + g.count * times, kMaxFigure));
                return;
            }
        }
        for (int64_t i = 0; i < (g.type == kGrantCompanion ? times : 1); ++i) {
            given.push_back({g.type, g.templateId,
                             static_cast<int>(std::min<int64_t>(g.count * (g.type == kGrantCompanion ? 1 : times), kMaxFigure))});
        }
    };
    if (row.contents.empty()) return given;
    if (row.key == 0) {
        for (const Grant& g : row.contents) add(g, count);
        return given;
    }
    for (int64_t i = 0; i < count; ++i) {
        add(row.contents[static_cast<size_t>(character.draws++ % static_cast<int64_t>(row.contents.size()))], 1);
    }
    return given;
}

// Opens or uses `count` pieces of the stack `id`.
std::vector<GameReply> use(GameCharacter& character, int64_t id, int64_t count) {
    GameItem* held = heldById(character, id);
    if (held == nullptr || count < 1 || count > held->count) return {};
    const PlayerTables& tables = PlayerTables::shared();
    const PlayerTables::ItemRow* row = tables.item(held->templateId);
    if (row == nullptr || row->contents.empty()) return {};
    UseItem reply;
    if (row->key != 0) {
        GameItem* keys = itemOf(character, row->key);
        if (keys != nullptr && keys->count >= count) {
            const int64_t keysId = keys->id;
            takeItem(character, keysId, static_cast<int>(count));
            GameItem* left = heldById(character, keysId);
            reply.set_consumeditemid(keysId);
            reply.set_consumeditemnewcount(left != nullptr ? left->count : 0);
        } else {
            const PlayerTables::ItemRow* key = tables.item(row->key);
            if (key == nullptr || !pay(character, Purse::Dollar, key->gold * count)) return {};
        }
    }
    held = heldById(character, id);
    const int64_t templateId = held->templateId;
    takeItem(character, id, static_cast<int>(count));
    held = heldById(character, id);
    reply.set_itemid(id);
    reply.set_newcount(held != nullptr ? held->count : 0);
    std::vector<GameReply> records;
    for (const Grant& g : contentsOf(character, *tables.item(templateId), count)) {
        Award* award = reply.add_awardlist();
        if (!grant(tables, character, g, award, &records)) reply.mutable_awardlist()->RemoveLast();
    }
    std::vector<GameReply> frames = {makeReply("ItemUse", reply)};
    frames.insert(frames.end(), records.begin(), records.end());
    return frames;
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

const std::vector<ShopRow>& shopRows() {
    static const std::vector<ShopRow> rows = rowsOfTables();
    return rows;
}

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
