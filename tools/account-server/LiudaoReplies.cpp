/*
 * Plays a star-collecting climb through layers: attacks earn stars, moving on pays an award and
 * opens a buff offer, and stars pay for the chosen buff. Each character's progress is a Run in a
 * map keyed by character id, created by its first command and shared by the handlers of one
 * liudaoReplyHandlers call. It lasts as long as those handlers do, while coins, merit and dollars
 * go to the GameCharacter. Refused commands get an empty answer. The maps have no lock of their
 * own, since handlers run under the script's lock.
 */
#include "tools/account-server/LiudaoReplies.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tools/account-server/PlayerState.h"

namespace accountloop {

namespace {

using namespace Q7::Protocol;

// One character's run as the server keeps it.
struct Run {
    // Set by the first status request, after which the same command answers with the plain status
    // instead of the summary.
    bool summarySent = false;
    bool inheritPending = true;   // the inherited buff waits for its kind
    bool offerPending = false;    // a buff offer of the run waits
    int64_t levelId = kLiudaoFirstLevel;
    // The total earned, which buying a buff does not lower; remainingStars is the part still to
    // spend.
    int allStars = 0;
    int remainingStars = 0;
    std::array<int, 4> buffs{};   // by buff type: attack, defence, hit points, magic
    int revives = kLiudaoRevives;
    // Stars won on the present layer by difficulty, easiest first. All zeros means nothing has
    // been won here yet, which blocks the next layer.
    std::array<int, 3> history{};
    std::array<bool, 3> firstWinTaken{};
};

using Runs = std::map<int64_t, Run>;

// The offers of a buff choice: hit points for 3 stars, attack for 15, magic for 30.
constexpr BuffType kOffers[3] = {BUFF_TYPE_2, BUFF_TYPE_0, BUFF_TYPE_3};
// Runs parallel to kOffers and kOfferPercent, all three indexed by the chosen tier: tier 1 costs
// 15 stars and adds 8 to attack.
constexpr int kOfferCosts[3] = {3, 15, 30};
constexpr int kOfferPercent[3] = {3, 8, 15};

// A decimal argument within [low, high], or -1.
int argumentIn(const std::vector<std::string>& arguments, int low, int high) {
    // Two characters at most keep atoi far from overflow. Callers use lower bounds of 0 or 1, so
    // -1 cannot be mistaken for a value.
    if (arguments.size() != 1 || arguments[0].empty() || arguments[0].size() > 2) return -1;
    for (char c : arguments[0]) {
        if (c < '0' || c > '9') return -1;
    }
    const int value = std::atoi(arguments[0].c_str());
    return value >= low && value <= high ? value : -1;
}

// Expects a fresh message: the history and first-win lists are appended to, so filling the same
// one twice would double them.
void fillStatus(const Run& run, LiudaoStatus* status) {
    status->set_levelid(run.levelId);
    status->set_allstars(run.allStars);
    status->set_remainingstars(run.remainingStars);
    for (int stars : run.history) status->add_historystars(stars);
    status->set_currentrank(0);
    for (bool taken : run.firstWinTaken) status->add_firstwinawardtaken(taken);
    status->set_buffattack(run.buffs[0]);
    status->set_buffdefense(run.buffs[1]);
    status->set_buffhp(run.buffs[2]);
    status->set_buffmagic(run.buffs[3]);
    status->set_revivetime(run.revives);
    // The offer is filled in only while a choice waits, so a status sent after the choice carries
    // none.
    if (run.offerPending) {
        status->mutable_choosebuff()->set_three(kOffers[0]);
        status->mutable_choosebuff()->set_fifteen(kOffers[1]);
        status->mutable_choosebuff()->set_thirty(kOffers[2]);
    }
}

std::vector<GameReply> liudaoStatus(Runs& runs, GameCharacter& character, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) return {};
    Run& run = runs[character.id];
    if (run.summarySent) {
        LiudaoStatus status;
        fillStatus(run, &status);
        return {makeReply("GetLiudaoStatus", status)};
    }
    run.summarySent = true;
    LiudaoSummary summary;
    summary.set_yesterdaystars(kLiudaoYesterdayStars);
    summary.set_yesterdaysceneid(101);
    summary.set_yesterdaylevelid(2);
    summary.set_todayrank(0);
    summary.set_yesterdayrank(kLiudaoYesterdayRank);
    // Becomes 0 once the inherited buff has been given a type.
    summary.set_inheritedbuff(run.inheritPending ? kLiudaoInheritedBuff : 0);
    fillStatus(run, summary.mutable_status());
    return {makeReply("GetLiudaoSummary", summary)};
}

std::vector<GameReply> chooseBuff(Runs& runs, GameCharacter& character, const std::vector<std::string>& arguments) {
    Run& run = runs[character.id];
    // A waiting offer goes first, and it decides what the argument means: a tier from 0 to 2 here,
    // a buff type from 0 to 3 for the inherited buff. An inherited buff not yet chosen stays
    // pending until the offer is settled.
    if (run.offerPending) {
        const int tier = argumentIn(arguments, 0, 2);
        // A tier the stars cannot pay for changes nothing and leaves the offer waiting, so the
        // player can pick a cheaper one or earn more first.
        if (tier < 0 || run.remainingStars < kOfferCosts[tier]) return {};
        run.remainingStars -= kOfferCosts[tier];
        run.buffs[kOffers[tier]] += kOfferPercent[tier];
        run.offerPending = false;
    } else if (run.inheritPending) {
        const int type = argumentIn(arguments, 0, 3);
        if (type < 0) return {};
        run.buffs[type] += kLiudaoInheritedBuff;
        run.inheritPending = false;
    } else {
        return {};
    }
    LiudaoStatus status;
    fillStatus(run, &status);
    return {makeReply("GetLiudaoStatus", status)};
}

// Every accepted attack is a win and uses up one revive, so the revives limit how many attacks a
// run can make.
std::vector<GameReply> attack(Runs& runs, GameCharacter& character, const std::vector<std::string>& arguments) {
    const int difficulty = argumentIn(arguments, 1, 3);
    Run& run = runs[character.id];
    if (difficulty < 0 || run.revives <= 0) return {};
    const int index = difficulty - 1;
    // Harder difficulties count their stars more.
    const int gained = 3 * difficulty;
    // Must be read before the flag is set below, or no win would be reported as the first.
    const bool firstWin = !run.firstWinTaken[index];
    run.revives -= 1;
    // History keeps just the latest result for the difficulty, while the totals below add up: two
    // wins at difficulty 2 leave 6 in the history and add 12 to both totals.
    run.history[index] = gained;
    run.firstWinTaken[index] = true;
    run.allStars += gained;
    run.remainingStars += gained;
    AttackLiudao reply;
    reply.set_success(true);
    reply.set_remainingrevivetime(run.revives);
    reply.set_currentstars(run.allStars);
    reply.set_remainingstars(run.remainingStars);
    reply.set_isfirstwin(firstWin);
    // The stars before weighting; the totals above already include the multiplied figure.
    reply.set_stars(3);
    return {makeReply("GetAttackLiudao", reply)};
}

std::vector<GameReply> buyRevives(Runs& runs, GameCharacter& character, const std::vector<std::string>& arguments) {
    // Checked before paying, so a malformed command costs nothing.
    if (!arguments.empty()) return {};
    Run& run = runs[character.id];
    // The price the purchase question shows.
    if (!pay(character, Purse::Dollar, kLiudaoReviveGold)) return {};
    run.revives += kLiudaoRevivesBought;
    BuyLiudaoReviveTime reply;
    reply.set_revivetime(run.revives);
    // Read after the payment, so the client sees what is left in the purse.
    reply.set_dollar(character.dollar);
    return {makeReply("Buy_LiudaoReviveTime", reply)};
}

std::vector<GameReply> nextLevel(Runs& runs, GameCharacter& character, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) return {};
    Run& run = runs[character.id];
    // At least one difficulty must have been won on this layer. The history is cleared below, so
    // the next layer needs a win of its own.
    if (run.history == std::array<int, 3>{}) return {};
    // Level ids go up by three a layer, so two moves add 6. Revives, buffs and stars carry over.
    run.levelId += 3;
    run.history = {};
    run.firstWinTaken = {};
    run.offerPending = true;
    LiudaoStatus status;
    // Filled after the reset, so the reply shows the new layer with an empty history and its buff
    // offer.
    fillStatus(run, &status);
    // The layer's award, into the purse.
    status.set_merit(kLiudaoLayerMerit);
    // The reply carries the size of the award, not the new balance, so it stays the full amount
    // even when the purse is capped at kMaxFigure.
    status.set_coin(kLiudaoLayerCoins);
    character.merit = std::min(character.merit + kLiudaoLayerMerit, kMaxFigure);
    character.coin = std::min(character.coin + kLiudaoLayerCoins, kMaxFigure);
    status.set_starsforaward(run.allStars);
    return {makeReply("GetLiudaoStatus", status)};
}

// The ranked players: name, level, the level id reached.
struct Ranked {
    const char* name;
    int level;
    int levelId;
};
// The row with a null name is the character's place, seventh here. Rows are in falling order of
// level reached, and the 10 that rankList gives the character fits between 12 and 9. Should
// kLiudaoRankRows exceed the rows listed, the extra ones would be zeroed and also answer as the
// character.
constexpr Ranked kRanked[kLiudaoRankRows] = {
    {"踏雪无痕", 52, 18}, {"九幽散人", 50, 17}, {"天机老人", 49, 16}, {"紫霞仙子", 48, 15},
    {"孤峰剑客", 47, 13}, {"青衫客", 46, 12},   {nullptr, 0, 0},      {"飞云子", 44, 9},
    {"流霜", 43, 8},      {"落星湖主", 41, 7},  {"小石头", 40, 5},    {"白露", 38, 4}};

std::vector<GameReply> rankList(Runs&, GameCharacter& character, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) return {};
    LiudaoRankList reply;
    for (int i = 0; i < kLiudaoRankRows; ++i) {
        LiudaoRankData* entry = reply.add_list();
        entry->set_rank(i + 1);
        if (kRanked[i].name == nullptr) {
            // The character's own place.
            entry->set_id(character.id);
            entry->set_name(character.name);
            entry->set_level(character.level);
            entry->set_levelid(10);
            continue;
        }
        // Ids are made from the row number, such as 208001 for the first row; the second row takes
        // kLiudaoWideId instead.
        entry->set_id(i == 1 ? kLiudaoWideId : kFirstItemId + 8000 + i);
        entry->set_name(kRanked[i].name);
        entry->set_level(kRanked[i].level);
        entry->set_levelid(kRanked[i].levelId);
    }
    return {makeReply("GetLiudaoRankList", reply)};
}

using RunHandler = std::vector<GameReply> (*)(Runs&, GameCharacter&, const std::vector<std::string>&);

}  // namespace

std::vector<std::pair<std::string, ReplyHandler>> liudaoReplyHandlers() {
    // Each handler holds a share of this map, which keeps it alive after the function returns. A
    // second call starts a separate map with no progress in it.
    auto runs = std::make_shared<Runs>();
    const std::pair<const char*, RunHandler> table[] = {
        {"LiudaoStatus", &liudaoStatus},      {"ChooseBuff", &chooseBuff},       {"AttackLiudao", &attack},
        {"BuyLiudaoReviveTime", &buyRevives}, {"NextLiudaoLevel", &nextLevel},   {"GetLiudaoRanks", &rankList},
    };
    std::vector<std::pair<std::string, ReplyHandler>> handlers;
    for (const auto& entry : table) {
        // Copied out so that the lambda holds the function pointer itself, not a reference into
        // the local table.
        const RunHandler handler = entry.second;
        handlers.emplace_back(entry.first, [runs, handler](GameCharacter& character, const std::vector<std::string>& arguments) {
            return handler(*runs, character, arguments);
        });
    }
    return handlers;
}

bool addLiudaoReplies(GameScript& script) {
    bool ok = true;
    // addReplies stands before && so that one refused word does not keep the later ones from being
    // registered.
    for (auto& entry : liudaoReplyHandlers()) ok = script.addReplies(entry.first, std::move(entry.second)) && ok;
    return ok;
}

}  // namespace accountloop
