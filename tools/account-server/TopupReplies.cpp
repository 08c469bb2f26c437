#include "tools/account-server/TopupReplies.h"

#include "Classes/main/protocol/Kelvoran.pb.h"

namespace accountloop {

namespace {

using namespace Q7::Protocol;

// The goods' prices in yuan; each gives ten times its price in gold and as much VIP experience.
constexpr int kPrices[kGoodsCount] = {6, 30, 68, 128, 198, 328, 648, 998};
constexpr int kBonusGoods = 2;

void itemAward(Award* award, int64_t item, int count) {
    award->set_entitytype(ENTITY_TYPE_ITEM);
    award->mutable_shadowentity()->set_typeid_(item);
    award->mutable_shadowentity()->set_count(count);
    award->set_preview(false);
    award->set_satisfied(true);
}

std::vector<GameReply> useActivationCode(GameCharacter& character, const std::vector<std::string>& arguments) {
    UseActivationCode reply;
    const bool accepted = arguments.size() == 1 && arguments[0] == kGiftCode;
    if (accepted) {
        reply.set_result(USE_ACTIVATION_CODE_RESULT_ACCEPTED);
        itemAward(reply.add_awardlist(), kGiftItem, kGiftCount);
        character.items.push_back({kFirstItemId + 9000 + static_cast<int64_t>(character.items.size()), kGiftItem, kGiftCount});
    } else {
        reply.set_result(USE_ACTIVATION_CODE_RESULT_3);
    }
    return {makeReply("UseActivationCode", reply)};
}

std::vector<GameReply> topUpGoodList(GameCharacter&, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) return {};
    TopUpGoodList reply;
    for (int i = 0; i < kGoodsCount; ++i) {
        TopUpGood* goods = reply.add_goods();
        goods->set_id("gold" + std::to_string(kPrices[i] * 10));
        goods->set_price(kPrices[i]);
        goods->set_dollar(kPrices[i] * 10);
        goods->set_vipexp(kPrices[i] * 10);
        goods->set_firsttopup(i < kBonusGoods);
    }
    return {makeReply("DataTopUpGoodList", reply)};
}

std::vector<GameReply> getFirstTopUpAward(GameCharacter& character, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) return {};
    // The record's flag first, as a server that keeps it would: the screen the awards refresh
    // then offers the second award.
    UpdateCharacterProperty update;
    CharacterInfo* info = update.mutable_character();
    info->set_id(character.id);
    info->set_hastakenfirsttopupaward(true);
    info->set_horseinterferecount(0);
    info->set_horsegeniusinterferecount(0);
    GetFirstTopUpAward reply;
    itemAward(reply.add_awardlist(), 40001, 1000);
    itemAward(reply.add_awardlist(), 40013, 2);
    itemAward(reply.add_awardlist(), 40016, 3);
    return {makeReply("CharacterUpProperty", update), makeReply("DataGetFirstTopUpAward", reply)};
}

}  // namespace

const std::vector<std::pair<std::string, ReplyHandler>>& topupReplyHandlers() {
    static const std::vector<std::pair<std::string, ReplyHandler>> handlers = {
        {"UseActivationCode", &useActivationCode},
        {"TopUpGoodList", &topUpGoodList},
        {"GetFirstTopUpAward", &getFirstTopUpAward},
    };
    return handlers;
}

bool addTopupReplies(GameScript& script) {
    bool ok = true;
    for (const auto& entry : topupReplyHandlers()) ok = script.addReplies(entry.first, entry.second) && ok;
    return ok;
}

}  // namespace accountloop
