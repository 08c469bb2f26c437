#include "tools/account-server/ArenaReplies.h"

#include "Classes/main/protocol/Kelvoran.pb.h"

namespace accountloop {

namespace {

using namespace Q7::Protocol;

// The rivals around the character: name, level, battle power.
struct Rival {
    const char* name;
    int level;
    int power;
};
constexpr Rival kRivals[11] = {{"凌霄剑客", 34, 9800}, {"碧落仙子", 33, 9420}, {"赤霞道人", 33, 9100},
                               {"青冥散修", 32, 8870}, {"紫电游侠", 32, 8600}, {"玄冰仙姑", 31, 8350},
                               {"烈阳真君", 31, 8120}, {"白鹤童子", 30, 7900}, {"墨竹书生", 29, 7400},
                               {"守山木人", 28, 7000}, {"寒江钓叟", 28, 6800}};
constexpr int kChallengers = 8;
// The rival who is a computer-made opponent (its line-up cannot be viewed).
constexpr int kDummyRival = 9;

void fillRival(Others* entry, int index, int rank) {
    const Rival& rival = kRivals[index];
    entry->set_id(kFirstItemId + 7000 + index);
    entry->set_name(rival.name);
    entry->set_level(rival.level);
    entry->set_rank(rank);
    entry->add_actortypeids(10001 + index % 6);
    entry->set_real(index != kDummyRival);
    entry->set_battlepower(rival.power);
    entry->set_status(index == 2 ? ARENA_OPPONENT_STATUS_2 : ARENA_OPPONENT_STATUS_0);
}

std::vector<GameReply> getRanks(GameCharacter&, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) return {};
    MyArenaData reply;
    reply.set_myrank(kArenaRank);
    reply.set_lefttimes(5);
    reply.set_buytimes(0);
    reply.set_arenapoints(kArenaPoints);
    // The first rank-award row (bit 1) reached and not taken: the award tab's red dot.
    reply.set_arenaawardactivated(1 << 1);
    reply.set_arenaawardtookstatus(0);
    reply.set_yesterdayarenarank(20);
    for (int i = 0; i < kChallengers; ++i) fillRival(reply.add_canchallenge(), i, kArenaRank - kChallengers + i);
    for (int i = kChallengers; i < 11; ++i) fillRival(reply.add_losers(), i, kArenaRank + 1 + i - kChallengers);
    reply.set_isluck(false);
    reply.set_rankchange(0);
    return {makeReply("ArenaDataGet", reply)};
}

std::vector<GameReply> convertArenaPoints(GameCharacter&, const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) return {};
    ConvertPoints reply;
    reply.set_newdrugs(1);
    reply.set_remainingpoints(kArenaPoints - 100);
    reply.set_totaldrugs(1);
    Award* award = reply.add_awardlist();
    award->set_entitytype(ENTITY_TYPE_ITEM);
    award->mutable_shadowentity()->set_typeid_(40003);
    award->mutable_shadowentity()->set_count(1);
    award->set_preview(false);
    award->set_satisfied(true);
    return {makeReply("ArenaDataPointsGet", reply)};
}

std::vector<GameReply> viewTeam(GameCharacter&, const std::vector<std::string>&) {
    return {};
}

}  // namespace

const std::vector<std::pair<std::string, ReplyHandler>>& arenaReplyHandlers() {
    static const std::vector<std::pair<std::string, ReplyHandler>> handlers = {
        {"GetRanks", &getRanks},
        {"ConvertArenaPoints", &convertArenaPoints},
        {"ViewTeam", &viewTeam},
    };
    return handlers;
}

bool addArenaReplies(GameScript& script) {
    bool ok = true;
    for (const auto& entry : arenaReplyHandlers()) ok = script.addReplies(entry.first, entry.second) && ok;
    return ok;
}

}  // namespace accountloop
