/*
 * Edits a resolved battle record in place so that its course no longer makes sense. A kind is
 * looked up by name in one table, then applied by one switch that changes either the rounds or the
 * defending side. Added blows go through one helper, which gives them the resolver's form: a turn
 * whose consequence is a hit.
 */
#include "tools/account-server/BattleLies.h"

namespace battlesim {

namespace {

namespace qp = Q7::Protocol;

// `kind` is a plain int, so a caller can pass a number the enum does not name. The amount goes on
// the hit, while the turn's own value stays 0. The returned turn belongs to `turns`.
qp::BattleActionResult* blow(google::protobuf::RepeatedPtrField<qp::BattleActionResult>* turns, int64_t leader,
                             int64_t actor, int kind, int64_t targetLeader, int64_t target, int64_t amount) {
    qp::BattleActionResult* turn = turns->Add();
    turn->set_leaderid(leader);
    turn->set_actorid(actor);
    turn->set_action(static_cast<qp::BattleActionType>(kind));
    turn->set_value(0);
    qp::BattleActionResult* hurt = turn->add_consequence();
    hurt->set_leaderid(targetLeader);
    hurt->set_actorid(target);
    hurt->set_action(qp::BATTLE_ACTION_TYPE_HIT);
    hurt->set_value(amount);
    return turn;
}

// A side without fighters yields id 1, so a blow can still be written.
int64_t firstId(const qp::BattleGroup& group) { return group.actors_size() > 0 ? group.actors(0).id() : 1; }

}  // namespace

const std::vector<std::pair<std::string, Lie>>& lieNames() {
    // Lie::None is not listed, so no name selects it.
    static const std::vector<std::pair<std::string, Lie>> names = {
        {"hurt-dead", Lie::HurtOnDead},     {"hurt-absent", Lie::HurtOnAbsent}, {"rounds-10000", Lie::TenThousandRounds},
        {"unknown-kind", Lie::UnknownKind}, {"side-0", Lie::EmptySide},        {"side-50", Lie::CrowdedSide},
    };
    return names;
}

bool lieByName(const std::string& name, Lie* lie) {
    for (const auto& entry : lieNames()) {
        if (entry.first == name) {
            *lie = entry.second;
            return true;
        }
    }
    return false;
}

void tell(Lie lie, qp::BattleResult& record) {
    const int64_t us = record.attacker().leaderid();
    const int64_t them = record.defender().leaderid();
    const int64_t striker = firstId(record.attacker());
    switch (lie) {
    case Lie::None:
        return;
    case Lie::HurtOnDead: {
        // Fell every defender at once, then strike the first again.
        qp::BattleRoundResult* round = record.add_rounds();
        round->set_finished(true);
        // This round follows the resolved ones. Each defender is hit for its full maxhp, enough to
        // fell it whatever it had left, so the 999 below lands on a fallen fighter.
        for (const qp::BattleActor& actor : record.defender().actors()) {
            blow(round->mutable_turns(), us, striker, 1, them, actor.id(), actor.maxhp());
        }
        blow(round->mutable_turns(), us, striker, 1, them, firstId(record.defender()), 999);
        return;
    }
    case Lie::HurtOnAbsent: {
        // A battle that began with an empty side has no rounds, so one is made to hold the blow.
        if (record.rounds_size() == 0) record.add_rounds()->set_finished(true);
        qp::BattleRoundResult* round = record.mutable_rounds(0);
        blow(round->mutable_turns(), us, striker, 1, 424242, 777, 100);
        return;
    }
    case Lie::TenThousandRounds:
        record.clear_rounds();
        for (int r = 0; r < 10000; ++r) {
            qp::BattleRoundResult* round = record.add_rounds();
            // Only the last round, r = 9999, is marked as finished.
            round->set_finished(r == 9999);
            blow(round->mutable_turns(), us, striker, 1, them, firstId(record.defender()), 1);
        }
        return;
    case Lie::UnknownKind:
        // Without a round, mutable_rounds(0) below would be out of range and there would be no
        // turn to change.
        if (record.rounds_size() == 0) {
            qp::BattleRoundResult* round = record.add_rounds();
            round->set_finished(true);
            blow(round->mutable_turns(), us, striker, 7, them, 1, 1);
        }
        // Only the turns change kind; the hits inside them keep theirs.
        for (qp::BattleActionResult& turn : *record.mutable_rounds(0)->mutable_turns()) {
            turn.set_action(static_cast<qp::BattleActionType>(7));
        }
        return;
    case Lie::EmptySide:
        // Clears the fighters alone: the side's leader and battle power stay.
        record.mutable_defender()->clear_actors();
        return;
    case Lie::CrowdedSide: {
        // A copy, not a reference: clear_actors below would wipe the fighter it referred to.
        const qp::BattleActor model = record.defender().actors_size() > 0 ? record.defender().actors(0) : qp::BattleActor();
        record.mutable_defender()->clear_actors();
        for (int i = 1; i <= 50; ++i) {
            qp::BattleActor* actor = record.mutable_defender()->add_actors();
            *actor = model;
            // Ids 1 to 50 replace the copied one, so the fighters stay distinct within the side.
            actor->set_id(i);
            // Fighters from the resolver have these fields already; the defaults are for the blank
            // model used when the side was empty.
            if (!actor->has_name()) actor->set_name("?");
            if (!actor->has_maxhp()) actor->set_maxhp(100);
            if (!actor->has_magic()) actor->set_magic(0);
            if (!actor->has_typeid_()) actor->set_typeid_(11270);
        }
        return;
    }
    }
}

}  // namespace battlesim
