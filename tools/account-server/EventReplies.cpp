#include "tools/account-server/EventReplies.h"

#include <algorithm>
#include <cstdlib>

#include "tools/account-server/PlayerState.h"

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

// A whole decimal argument of at most three digits, or -1.
int indexArgument(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1 || arguments[0].empty() || arguments[0].size() > 3 ||
        arguments[0].find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::atoi(arguments[0].c_str());
}

// The sample's milestones with the character's claims marked.
bodies::pb::TopUpAwardList topUpAwardsOf(const GameCharacter& character) {
    bodies::pb::TopUpAwardList list = bodies::sampleTopUpAwards();
    for (int index : character.topUpAwardsTaken) {
        if (index >= 0 && index < list.taken_size()) list.set_taken(index, true);
    }
    return list;
}

std::vector<GameReply> topUpAwardList(GameCharacter& character, const std::vector<std::string>&) {
    return {makeReply("TopUpAwardList", topUpAwardsOf(character))};
}

// "TakeTopUpAward INDEX": a milestone of the sample reached by its top-ups and not taken yet;
// its awards are granted.
std::vector<GameReply> takeTopUpAward(GameCharacter& character, const std::vector<std::string>& arguments) {
    const bodies::pb::TopUpAwardList list = topUpAwardsOf(character);
    const int index = indexArgument(arguments);
    if (index < 0 || index >= list.taken_size() || index >= list.awardlist_size() || list.taken(index) ||
        list.dollar(index) > list.toppedup()) {
        return {};
    }
    character.topUpAwardsTaken.push_back(index);
    bodies::pb::TakeTopUpAward reply;
    for (int i = 0; i < list.taken_size(); ++i) reply.add_taken(list.taken(i) || i == index);
    const bodies::pb::TopUpAward& awards = list.awardlist(index);
    std::vector<GameReply> records;
    for (int k = 0; k < awards.entityidlist_size() && k < awards.entitycount_size() && k < awards.entitytypelist_size();
         ++k) {
        const Grant each{static_cast<int>(awards.entitytypelist(k)), awards.entityidlist(k), awards.entitycount(k)};
        if (!grant(PlayerTables::shared(), character, each, reply.add_awards(), &records)) {
            reply.mutable_awards()->RemoveLast();
        }
    }
    std::vector<GameReply> frames = {makeReply("TakeTopUpAward", reply)};
    frames.insert(frames.end(), records.begin(), records.end());
    return frames;
}

// The treasure bowl at the character's level: the sample's countdown and top, a level-up
// costing kBowlFirstCost ingots at level 1, twice that each level up.
bodies::pb::JubaopenStatus bowlOf(const GameCharacter& character) {
    const bodies::pb::JubaopenStatus sample = bodies::sampleBowl();
    const int level = std::clamp(character.bowlLevel, 1, sample.maxlevel());
    return bodies::jubaopenStatus(level, kBowlFirstCost << (level - 1), sample.remainingseconds(), sample.maxlevel());
}

std::vector<GameReply> bowlStatus(GameCharacter& character, const std::vector<std::string>&) {
    return {makeReply("DataJubaopenStatus", bowlOf(character))};
}

// "LevelUpJubaopen": the level's cost paid, the sample's win of ingots granted, one level up.
std::vector<GameReply> levelUpBowl(GameCharacter& character, const std::vector<std::string>&) {
    const bodies::pb::JubaopenStatus before = bowlOf(character);
    if (before.level() >= before.maxlevel() || !pay(character, Purse::Dollar, before.coin())) return {};
    character.bowlLevel = before.level() + 1;
    // The win is announced by the bowl itself (the reply's first award's ingots), so it goes
    // into the purse here rather than as an award of the award list.
    character.dollar = static_cast<int>(std::min<int64_t>(int64_t{character.dollar} + bodies::kSampleWin, kMaxFigure));
    return {makeReply("DataLevelUpJubaopen", bodies::levelUpJubaopen(bowlOf(character), bodies::kSampleWin))};
}

}  // namespace

std::vector<std::pair<std::string, ReplyHandler>> eventReplyHandlers() {
    return {
        {"GetCollectionAchievementStatus",
         answerWith("CollectionAchievementStatus", &bodies::sampleCollection)},
        {"GetVipSalaryStatus", answerWith("VipSalaryStatus", &salaryNotTaken)},
        {"GetTopUpAwardList", &topUpAwardList},
        {"GetConsumptionAwardList", answerWith("GetConsumptionAwardList", &bodies::sampleConsumptionAwards)},
        {"GetVIPShopItemList", answerWith("DataGetVIPShopItems", &bodies::sampleVipShop)},
        {"GetMonthVipStatus", answerWith("MonthVipStatus", &bodies::sampleMonthCard)},
        {"GetTreasureAwardsList", answerWith("DataGetTreasureAwardsList", &bodies::sampleTreasureAwards)},
        {"JubaopenStatus", &bowlStatus},
        {"LevelUpJubaopen", &levelUpBowl},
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
