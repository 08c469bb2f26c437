#include "tools/account-server/AdventureReplies.h"

#include <cstdlib>

#include "tools/screen-replies/AdventureBodies.h"

namespace accountloop {

namespace {

namespace bodies = adventurebodies;

template <class Message>
ReplyHandler answerWith(const char* name, Message (*body)()) {
    return [name, body](GameCharacter&, const std::vector<std::string>&) {
        return std::vector<GameReply>{makeReply(name, body())};
    };
}

// "TakeLevelAchievementAward INDEX": INDEX one of the sample's award rows, in decimal.
std::vector<GameReply> takeLevelAward(GameCharacter&, const std::vector<std::string>& arguments) {
    const bodies::pb::LevelAchievementStatus sample = bodies::sampleLevelStatus();
    if (arguments.size() != 1 || arguments[0].empty() || arguments[0].size() > 3 ||
        arguments[0].find_first_not_of("0123456789") != std::string::npos) {
        return {};
    }
    const int index = std::atoi(arguments[0].c_str());
    if (index >= sample.taken_size()) return {};
    std::vector<bool> taken(sample.taken().begin(), sample.taken().end());
    taken[static_cast<size_t>(index)] = true;
    return {makeReply("TakeLevelAchievementAward", bodies::takeLevelAward(taken, 100))};
}

}  // namespace

std::vector<std::pair<std::string, ReplyHandler>> adventureReplyHandlers() {
    return {
        {"GetNewcomerAwardList", answerWith("DataGetNewcomerAwardList", &bodies::sampleNewcomerAwards)},
        {"GetLevelAchievementStatus", answerWith("LevelAchievementStatus", &bodies::sampleLevelStatus)},
        {"TakeLevelAchievementAward", &takeLevelAward},
        {"GetFenbaoStatus", answerWith("GetFenbaoStatus", &bodies::sampleFenbao)},
        {"TodayPeachStatus", answerWith("DataTodayPeachStatus", &bodies::samplePeachStatus)},
        {"EatDailyPeach", answerWith("EatDailyPeach", &bodies::sampleEatPeach)},
        {"GetTianYuanList", answerWith("DataTianYuanCollectStatus", &bodies::sampleFates)},
    };
}

bool addAdventureReplies(GameScript& script) {
    bool all = true;
    for (auto& [word, handler] : adventureReplyHandlers())
        all = script.addReplies(word, std::move(handler)) && all;
    return all;
}

}  // namespace accountloop
