#include "tools/account-server/EventReplies.h"

#include <cstdlib>

#include "tools/screen-replies/EventBodies.h"

namespace accountloop {

namespace {

namespace bodies = eventbodies;

template <class Message>
ReplyHandler answerWith(const char* name, Message (*body)()) {
    return [name, body](GameCharacter&, const std::vector<std::string>&) {
        return std::vector<GameReply>{makeReply(name, body())};
    };
}

bodies::pb::VipSalaryStatus salaryNotTaken() { return bodies::vipSalaryStatus(false); }

// "TakeTopUpAward INDEX": INDEX one of the sample's milestones, in decimal.
std::vector<GameReply> takeTopUpAward(GameCharacter&, const std::vector<std::string>& arguments) {
    const bodies::pb::TopUpAwardList sample = bodies::sampleTopUpAwards();
    if (arguments.size() != 1 || arguments[0].empty() || arguments[0].size() > 3 ||
        arguments[0].find_first_not_of("0123456789") != std::string::npos) {
        return {};
    }
    const int index = std::atoi(arguments[0].c_str());
    if (index >= sample.taken_size()) return {};
    std::vector<bool> taken(sample.taken().begin(), sample.taken().end());
    taken[static_cast<size_t>(index)] = true;
    return {makeReply("TakeTopUpAward", bodies::takeTopUpAward(taken, {{7, 40002, 88}}))};
}

}  // namespace

std::vector<std::pair<std::string, ReplyHandler>> eventReplyHandlers() {
    return {
        {"GetCollectionAchievementStatus",
         answerWith("CollectionAchievementStatus", &bodies::sampleCollection)},
        {"GetVipSalaryStatus", answerWith("VipSalaryStatus", &salaryNotTaken)},
        {"GetTopUpAwardList", answerWith("TopUpAwardList", &bodies::sampleTopUpAwards)},
        {"GetConsumptionAwardList", answerWith("GetConsumptionAwardList", &bodies::sampleConsumptionAwards)},
        {"GetVIPShopItemList", answerWith("DataGetVIPShopItems", &bodies::sampleVipShop)},
        {"GetMonthVipStatus", answerWith("MonthVipStatus", &bodies::sampleMonthCard)},
        {"GetTreasureAwardsList", answerWith("DataGetTreasureAwardsList", &bodies::sampleTreasureAwards)},
        {"JubaopenStatus", answerWith("DataJubaopenStatus", &bodies::sampleBowl)},
        {"LevelUpJubaopen", answerWith("DataLevelUpJubaopen", &bodies::sampleBowlLevelUp)},
        {"TakeTopUpAward", &takeTopUpAward},
    };
}

bool addEventReplies(GameScript& script) {
    bool all = true;
    for (auto& [word, handler] : eventReplyHandlers())
        all = script.addReplies(word, std::move(handler)) && all;
    return all;
}

}  // namespace accountloop
