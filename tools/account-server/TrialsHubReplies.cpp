/*
 * Answers three commands of the trials hub, each with one message built on the spot; a command
 * that carries arguments gets no reply. Worship runs through character.admiredToday: the admire
 * handler sets it and credits insight, and the status handler reads it to offer or withhold
 * worship. The alchemy answer is the same whoever asks. The installer walks the handler table.
 */
#include "tools/account-server/TrialsHubReplies.h"

#include "Classes/main/protocol/Kelvoran.pb.h"

namespace accountloop {

namespace {

using namespace Q7::Protocol;

constexpr int kAdmireInsight = 5;

std::vector<GameReply> getLundaoStatus(GameCharacter& character, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) return {};
    LundaoStatus reply;
    reply.set_canfight(false);
    reply.set_endtime(kDuelSecondsLeft);
    reply.set_canadmire(!character.admiredToday);
    OtherPlayer* target = reply.mutable_admiretarget();
    target->set_actortypeid(10002);
    target->set_name("太虚道君");
    target->set_battlepower(48600);
    target->set_level(52);
    target->set_actorid(kFirstItemId + 8800);
    return {makeReply("DataLundaoStatus", reply)};
}

std::vector<GameReply> admireLundao(GameCharacter& character, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) return {};
    // The flag is read before it is set: the first worship adds 5 to ganwu, a repeat is still
    // answered but with 0.
    const bool first = !character.admiredToday;
    character.admiredToday = true;
    if (first) character.ganwu += kAdmireInsight;
    AdmireLundao reply;
    reply.set_ganwu(first ? kAdmireInsight : 0);
    return {makeReply("DataAdmireLundao", reply)};
}

std::vector<GameReply> getAlchemistStatus(GameCharacter&, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) return {};
    AlchemistStatus reply;
    reply.set_level(kAlchemyLevel);
    reply.set_exp(kAlchemyExp);
    return {makeReply("DataGetAlchimestStatus", reply)};
}

}  // namespace

const std::vector<std::pair<std::string, ReplyHandler>>& trialsHubReplyHandlers() {
    static const std::vector<std::pair<std::string, ReplyHandler>> handlers = {
        {"GetLundaoStatus", &getLundaoStatus},
        {"AdmireLundao", &admireLundao},
        {"GetAlchemistStatus", &getAlchemistStatus},
    };
    return handlers;
}

bool addTrialsHubReplies(GameScript& script) {
    bool ok = true;
    // addReplies stands left of &&, so a refused word does not keep the later ones from being
    // installed.
    for (const auto& entry : trialsHubReplyHandlers()) ok = script.addReplies(entry.first, entry.second) && ok;
    return ok;
}

}  // namespace accountloop
