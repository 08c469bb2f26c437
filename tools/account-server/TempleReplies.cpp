/*
 * Answers the temple commands from the character's temple, created on first use, and from fixed
 * lists of ghosts and ranking rows that are the same for every player. Completing a task pays
 * believers and merit, spends god stamina and moves the task on, so the current task index decides
 * which completion is accepted next. The handlers check arguments and stamina before a builder
 * changes anything. Believers and merit are cut to one common ceiling wherever they grow.
 */
#include "tools/account-server/TempleReplies.h"

#include <algorithm>
#include <cstdlib>

#include "tools/account-server/PlayerState.h"

namespace accountloop {

namespace {

using namespace Q7::Protocol;
namespace pb = Q7::Protocol;

// The temple as the server keeps it: the accounts file's, or a level 1 temple.
GameTemple& templeOf(GameCharacter& character) {
    // Creates the temple when the character has none and replaces task 0, which stands for "not
    // set", with the first task. Callers can therefore rely on a task that is never 0. The
    // reference points into the character and lasts as long as its temple is not replaced.
    if (!character.temple) character.temple = GameTemple();
    if (character.temple->task == 0) character.temple->task = kFirstTempleTask;
    return *character.temple;
}

// The believers of the ranking and the friends of the ghosts: names of the world's own.
const char* const kSurnames[] = {"林", "萧", "苏", "沈", "顾", "陆", "叶", "秦", "白", "楚"};
const char* const kGivenNames[] = {"清风", "明月", "若水"};

// The surname changes with each index and the given name with every tenth: 0 gives 林清风, 9 gives
// 楚清风 and 10 gives 林明月. Names repeat from index 30 on, and the index must not be negative.
std::string believerName(int index) {
    return std::string(kSurnames[index % 10]) + kGivenNames[(index / 10) % 3];
}

struct GhostFriend {
    int64_t id;
    const char* name;
    bool success;
};
const GhostFriend kGhostFriends[] = {{30101, "林清瑶", true}, {30102, "萧寒江", false}, {30103, "苏小雨", true}};

}  // namespace

CurrentTempleTask currentTempleTaskMessage(GameCharacter& character) {
    CurrentTempleTask message;
    message.set_index(templeOf(character).task);
    return message;
}

// Each friend goes into three lists under the same id: as a friend, as the target of a ghost sent,
// and as a copy of that ghost in the return list. The ghost added last carries the sender id that
// kickGhostReplies accepts.
GhostStatus ghostStatusMessage() {
    GhostStatus message;
    for (const GhostFriend& entry : kGhostFriends) {
        Others* other = message.add_friendlist();
        other->set_id(entry.id);
        other->set_name(entry.name);
        other->set_level(32);
        other->set_rank(0);
        MySentGhost* sent = message.add_sentghostlist();
        sent->set_targetid(entry.id);
        sent->set_success(entry.success);
        sent->set_finished(true);
        *message.add_returnlist() = *sent;
    }
    GhostInMyTemple* waiting = message.add_ghostlistinmytemple();
    waiting->set_senderid(kWaitingGhostSender);
    waiting->set_sendername("沈千山");
    return message;
}

// A task the tables lack still pays, with the constant amounts.
TempleTaskPay templeTaskPay(int task) {
    const auto& tasks = PlayerTables::shared().templeTasks;
    auto row = tasks.find(task);
    if (row == tasks.end()) return {kTaskBelievers, kTaskMerit};
    return {row->second.believers, row->second.merit};
}

CompleteTempleTask completeTempleTaskMessage(GameCharacter& character) {
    GameTemple& temple = templeOf(character);
    // Looked up before the task index moves on below, otherwise the next task's pay would be
    // given.
    const TempleTaskPay pay = templeTaskPay(temple.task);
    temple.believers = std::min(temple.believers + pay.believers, kMaxTempleFigure);
    character.merit = std::min(character.merit + pay.merit, kMaxTempleFigure);
    // The handler already refuses at 0; the test keeps the figure from going negative when the
    // builder is called directly.
    if (temple.godStamina > 0) --temple.godStamina;
    // Task numbers run from 1 to kTempleTaskCount: the last one gives remainder 0 and so returns
    // to 1, and any other goes up by one.
    temple.task = temple.task % kTempleTaskCount + 1;
    CompleteTempleTask message;
    message.set_merit(pay.merit);
    message.set_believer(pay.believers);
    message.set_nexttaskindex(temple.task);
    grant(PlayerTables::shared(), character, {kGrantItem, kTaskAwardItem, kTaskAwardCount}, message.add_awardlist(),
          nullptr);
    return message;
}

TempleRanks templeRanksMessage(const GameCharacter& character) {
    TempleRanks message;
    for (int i = 0; i < kRankRows; ++i) {
        TempleRankData* row = message.add_list();
        row->set_id(40001 + i);
        row->set_name(believerName(i));
        // The rows are computed, already in falling order: the first has 60000 believers, rank 1,
        // factor 3.0 and level 12; the fourth (i = 3) has 55500, rank 4, 2.7 and level 11, since
        // the level drops once every three rows.
        row->set_believer(60000 - i * 1500);
        row->set_rank(i + 1);
        row->set_factor(3.0 - i * 0.1);
        row->set_templelevel(12 - i / 3);
    }
    // The character is const here, so no temple can be created; without one the believers count as
    // 0. Whole hundreds are sent below, so 250 believers give 2.
    const int believers = character.temple ? character.temple->believers : 0;
    message.set_remainingseconds(36000);
    message.set_addbeliever(believers / 100);
    message.set_awardstr("7:40002:3");
    message.set_hastakenaward(false);
    message.set_awardbelievernum(100);
    message.set_yesterdaytemplerank(18);
    return message;
}

std::vector<GameReply> currentTempleTaskReplies(GameCharacter& character) {
    std::vector<GameReply> replies{makeReply("CurrentTempleTask", currentTempleTaskMessage(character))};
    GameTemple& temple = templeOf(character);
    // The ghosts are sent once per temple, with the first task request; the flag is kept in the
    // temple, and later requests bring the task alone.
    if (!temple.ghostsSent) {
        temple.ghostsSent = true;
        replies.push_back(makeReply("GhostStatus", ghostStatusMessage()));
    }
    return replies;
}

std::vector<GameReply> completeNormalTempleTaskReplies(GameCharacter& character,
                                                       const std::vector<std::string>& arguments,
                                                       const TempleLog& log) {
    const std::string& word = arguments.size() == 1 ? arguments[0] : std::string();
    // Nine digits always fit an int, which keeps atoi within range.
    bool decimal = !word.empty() && word.size() <= 9;
    for (char c : word) decimal = decimal && c >= '0' && c <= '9';
    // Only the current task is accepted. Completing it moves the index on, so a command repeated
    // right after its answer normally no longer matches and is not paid twice.
    if (!decimal || std::atoi(word.c_str()) != templeOf(character).task) {
        if (log) log("game CompleteNormalTempleTask not answered: not the current task");
        return {};
    }
    if (templeOf(character).godStamina < 1) {
        if (log) log("game CompleteNormalTempleTask not answered: no god stamina");
        return {};
    }
    return {makeReply("CompleteTempleTask", completeTempleTaskMessage(character))};
}

std::vector<GameReply> kickGhostReplies(GameCharacter& character, const std::vector<std::string>& arguments,
                                        const TempleLog& log) {
    // Compared as text, so the id must be written exactly as to_string writes it; a leading zero
    // is enough to be refused.
    if (arguments.size() != 1 || arguments[0] != std::to_string(kWaitingGhostSender)) {
        if (log) log("game KickGhost not answered: no such ghost");
        return {};
    }
    GameTemple& temple = templeOf(character);
    temple.believers = std::min(temple.believers + kKickBelievers, kMaxTempleFigure);
    character.merit = std::min(character.merit + kKickMerit, kMaxTempleFigure);
    pb::KickGhost kick;
    kick.mutable_ghost()->set_senderid(kWaitingGhostSender);
    kick.mutable_ghost()->set_sendername("沈千山");
    kick.set_believer(kKickBelievers);
    kick.set_merit(kKickMerit);
    return {makeReply("KickGhost", kick)};
}

bool addTempleReplies(GameScript& script, TempleLog log) {
    bool added = script.addReplies("GetCurrentTempleTask", [](GameCharacter& character, const std::vector<std::string>&) {
        return currentTempleTaskReplies(character);
    });
    // The call stands before "&& added" so that this word is installed even when an earlier one
    // was refused.
    added = script.addReplies("CompleteNormalTempleTask",
                              [log](GameCharacter& character, const std::vector<std::string>& arguments) {
                                  return completeNormalTempleTaskReplies(character, arguments, log);
                              }) &&
            added;
    added = script.addReplies("GetTempleRanks", [](GameCharacter& character, const std::vector<std::string>&) {
        return std::vector<GameReply>{makeReply("TempleRanks", templeRanksMessage(character))};
    }) && added;
    // Answered with an empty message whatever the character holds.
    added = script.addReplies("TempleAssistants", [](GameCharacter&, const std::vector<std::string>&) {
        return std::vector<GameReply>{makeReply("UITempleAssistants", TempleAssistants())};
    }) && added;
    added = script.addReplies("KickGhost", [log](GameCharacter& character, const std::vector<std::string>& arguments) {
        return kickGhostReplies(character, arguments, log);
    }) && added;
    return added;
}

}  // namespace accountloop
