#include "tools/account-server/TopupReplies.h"

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tools/account-server/PlayerState.h"

namespace accountloop {

namespace {

using namespace Q7::Protocol;

// The goods' prices in yuan; each gives ten times its price in gold and as much VIP experience.
constexpr int kPrices[kGoodsCount] = {6, 30, 68, 128, 198, 328, 648, 998};
constexpr int kBonusGoods = 2;

// Grants `grants` into the character, each as an award of `list`; answers the records of what
// the client learns of by its own message.
std::vector<GameReply> grantInto(GameCharacter& character, const std::vector<Grant>& grants,
                                 google::protobuf::RepeatedPtrField<Award>* list) {
    std::vector<GameReply> records;
    for (const Grant& each : grants) {
        if (!grant(PlayerTables::shared(), character, each, list->Add(), &records)) list->RemoveLast();
    }
    return records;
}

std::vector<GameReply> useActivationCode(GameCharacter& character, const std::vector<std::string>& arguments) {
    UseActivationCode reply;
    const bool accepted = arguments.size() == 1 && arguments[0] == kGiftCode;
    if (accepted) {
        reply.set_result(USE_ACTIVATION_CODE_RESULT_ACCEPTED);
        grantInto(character, {{kGrantItem, kGiftItem, kGiftCount}}, reply.mutable_awardlist());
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
    if (!arguments.empty() || character.firstTopUpTaken) return {};
    character.firstTopUpTaken = true;
    // The record's flag first, as a server that keeps it would: the screen the awards refresh
    // then offers the second award.
    UpdateCharacterProperty update;
    CharacterInfo* info = update.mutable_character();
    info->set_id(character.id);
    info->set_hastakenfirsttopupaward(true);
    info->set_horseinterferecount(0);
    info->set_horsegeniusinterferecount(0);
    // The gift page's own row of the top-up gift table (its first), granted.
    GetFirstTopUpAward reply;
    const std::vector<std::vector<Grant>>& gifts = PlayerTables::shared().topUpGifts;
    std::vector<GameReply> records =
        grantInto(character, gifts.empty() ? std::vector<Grant>() : gifts.front(), reply.mutable_awardlist());
    std::vector<GameReply> frames = {makeReply("CharacterUpProperty", update), makeReply("DataGetFirstTopUpAward", reply)};
    frames.insert(frames.end(), records.begin(), records.end());
    return frames;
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
