/*
 * Answers the adventure commands by starting from fixed sample messages and overlaying what the
 * character has already taken. Status handlers only build a message; the two that change something
 * check their conditions first, update the character, then build the reply from the updated state,
 * so its status agrees with a later status query. A refused command returns no frame and leaves
 * the character as it was. The handler table at the end binds the command words to their
 * functions, and the installer moves them into the script.
 */
#include "tools/account-server/AdventureReplies.h"

#include <algorithm>
#include <cstdlib>

#include "tools/account-server/PlayerState.h"

#include "tools/screen-replies/AdventureBodies.h"

namespace accountloop {

namespace {

namespace bodies = adventurebodies;

template <class Message>
ReplyHandler answerWith(const char* name, Message (*body)()) {
    // Keeps just the pointer `name`, which must outlive the handler, as the string literals passed
    // below do.
    return [name, body](GameCharacter&, const std::vector<std::string>&) {
        return std::vector<GameReply>{makeReply(name, body())};
    };
}

constexpr int kPeachStamina = 20;

// The sample's level award flags with the character's takes marked.
bodies::pb::LevelAchievementStatus levelStatusOf(const GameCharacter& character) {
    bodies::pb::LevelAchievementStatus status = bodies::sampleLevelStatus();
    // Indices outside the sample's flags are skipped, so no write goes past the message's list.
    for (int index : character.levelAwardsTaken) {
        if (index >= 0 && index < status.taken_size()) status.set_taken(index, true);
    }
    return status;
}

std::vector<GameReply> levelStatus(GameCharacter& character, const std::vector<std::string>&) {
    return {makeReply("LevelAchievementStatus", levelStatusOf(character))};
}

// "TakeLevelAchievementAward INDEX": the level award table's row INDEX, reached by the
// character's level and not taken: its companion granted, its VIP experience told.
std::vector<GameReply> takeLevelAward(GameCharacter& character, const std::vector<std::string>& arguments) {
    const bodies::pb::LevelAchievementStatus status = levelStatusOf(character);
    // Digits only and three at most: no sign can get in, and atoi yields 0 to 999 without
    // overflow.
    if (arguments.size() != 1 || arguments[0].empty() || arguments[0].size() > 3 ||
        arguments[0].find_first_not_of("0123456789") != std::string::npos) {
        return {};
    }
    const int index = std::atoi(arguments[0].c_str());
    const std::vector<PlayerTables::LevelAward>& rows = PlayerTables::shared().levelAwards;
    // The index must fit both the sample's flags and the table, whose lengths may differ; each
    // lookup stands behind its own bound check.
    if (index >= status.taken_size() || status.taken(index) || static_cast<size_t>(index) >= rows.size() ||
        character.level < rows[static_cast<size_t>(index)].level) {
        return {};
    }
    const PlayerTables::LevelAward& row = rows[static_cast<size_t>(index)];
    // Marked before the reply is built, so levelStatusOf below already counts this take.
    character.levelAwardsTaken.push_back(index);
    bodies::pb::TakeLevelAchievementAward reply = bodies::takeLevelAward({}, row.vipExp);
    *reply.mutable_status() = levelStatusOf(character);
    std::vector<GameReply> records;
    // add_awards() appends an entry for grant to fill; when grant refuses, the entry is removed
    // again. A row without a companion stops at the first test, so nothing is appended.
    if (row.companion > 0 &&
        !grant(PlayerTables::shared(), character, {kGrantCompanion, row.companion, 1}, reply.add_awards(), &records)) {
        reply.mutable_awards()->RemoveLast();
    }
    std::vector<GameReply> frames = {makeReply("TakeLevelAchievementAward", reply)};
    frames.insert(frames.end(), records.begin(), records.end());
    return frames;
}

bodies::pb::TodayPeachStatus peachStatusOf(const GameCharacter& character) {
    bodies::pb::TodayPeachStatus status = bodies::samplePeachStatus();
    if (character.noonPeachEaten) status.set_noon(true);
    return status;
}

std::vector<GameReply> peachStatus(GameCharacter& character, const std::vector<std::string>&) {
    return {makeReply("DataTodayPeachStatus", peachStatusOf(character))};
}

// "EatDailyPeach": the noon peach (the sample's clock stands at 12:30) once: 20 stamina.
std::vector<GameReply> eatPeach(GameCharacter& character, const std::vector<std::string>&) {
    if (character.noonPeachEaten) return {};
    // Set before peachStatusOf runs below, so the reply already shows the noon peach as eaten.
    character.noonPeachEaten = true;
    character.stamina = std::min(character.stamina + kPeachStamina, kMaxFigure);
    return {makeReply("EatDailyPeach", bodies::eatPeach(peachStatusOf(character), character.stamina, kPeachStamina))};
}

}  // namespace

std::vector<std::pair<std::string, ReplyHandler>> adventureReplyHandlers() {
    return {
        {"GetNewcomerAwardList", answerWith("DataGetNewcomerAwardList", &bodies::sampleNewcomerAwards)},
        {"GetLevelAchievementStatus", &levelStatus},
        {"TakeLevelAchievementAward", &takeLevelAward},
        {"GetFenbaoStatus", answerWith("GetFenbaoStatus", &bodies::sampleFenbao)},
        {"TodayPeachStatus", &peachStatus},
        {"EatDailyPeach", &eatPeach},
        {"GetTianYuanList", answerWith("DataTianYuanCollectStatus", &bodies::sampleFates)},
    };
}

bool addAdventureReplies(GameScript& script) {
    bool all = true;
    // addReplies stands left of &&, so one refused word does not keep the later ones from being
    // added.
    for (auto& [word, handler] : adventureReplyHandlers())
        all = script.addReplies(word, std::move(handler)) && all;
    return all;
}

}  // namespace accountloop
