/*
 * Builds one battle result message from fixed values and returns it serialised, with no input,
 * clock or random source, so the field values are the same on each call. battleBody() fills the
 * top level, calls fillGroup() for the two sides and fillAction() for each turn.
 */
#pragma once
// The battle both proto_bench and controller_bench measure: 8 against 8 fighters, 20 rounds of
// 8 turns, each turn with a two-level consequence chain, serialised.
#include <cstdint>
#include <string>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"

namespace benchbattle {

namespace qp = ::Q7::Protocol;

// Adds one action and calls itself for its consequence until depth 2, so a turn holds three nested
// actions and the battle 20 * 8 * 3 = 480.
inline void fillAction(qp::BattleActionResult* a, int turn, int depth) {
    a->set_leaderid(depth % 2 == 0 ? 900000000001LL : -1);
    // Cycles through eight ids: turn 9 gives 900000000101.
    a->set_actorid(900000000100LL + turn % 8);
    a->set_action(depth == 0 ? qp::BATTLE_ACTION_TYPE_MAGIC_ATTACK : qp::BATTLE_ACTION_TYPE_HIT);
    a->set_value(depth == 0 ? 20059 : 100 + turn);
    qp::BuffEffect* pre = a->add_prebuffeffect();
    pre->set_actorid(a->actorid());
    pre->set_leaderid(a->leaderid());
    pre->set_mifatypeid(30001);
    pre->set_iconactiviated(true);
    if (depth < 2) fillAction(a->add_consequence(), turn, depth + 1);
}

inline void fillGroup(qp::BattleGroup* g, int64_t leader, const char* name) {
    g->set_leaderid(leader);
    g->set_battlepower(25000);
    g->set_leadername(name);
    for (int i = 0; i < 8; ++i) {
        qp::BattleActor* a = g->add_actors();
        // The first actor shares the leader's id, and the other seven follow it.
        a->set_id(leader + i);
        // typeid is a C++ keyword, hence the trailing underscore in the generated name.
        a->set_typeid_(10000 + i);
        a->set_maxhp(5000 + i);
        a->set_magic(300 + i);
        a->set_name(name);
        a->set_code("c");
        a->set_quality(i % 5);
        a->add_bufftype(2);
        a->add_bufftype(3);
        a->set_seq(i);
    }
}

inline std::string battleBody() {
    qp::BattleResult b;
    b.set_win(true);
    b.set_star(3);
    fillGroup(b.mutable_attacker(), 900000000001LL, "attacker");
    fillGroup(b.mutable_defender(), 800000000001LL, "defender");
    qp::BattleAward* award = b.mutable_award();
    award->set_coin(120);
    award->set_cexp(580);
    for (int i = 0; i < 8; ++i) {
        qp::NpcExpAward* e = award->add_npcawards();
        // The same ids as the attacker's actors.
        e->set_id(900000000001LL + i);
        e->set_exp(58);
        e->set_newexp(580);
        e->set_oldlevel(10);
        e->set_type(qp::EXP_TYPE_1);
    }
    b.set_attackerfirst(true);
    b.set_battletype(qp::BATTLE_TYPE_STAGE);
    b.set_battlename("stage");
    b.set_tripleaward(false);
    for (int r = 0; r < 20; ++r) {
        qp::BattleRoundResult* round = b.add_rounds();
        round->set_finished(r == 19);
        // Numbers turns across rounds from 0 to 159, so the last, with r = 19 and t = 7, gives its
        // consequences the value 100 + 159 = 259.
        for (int t = 0; t < 8; ++t) fillAction(round->add_turns(), r * 8 + t, 0);
    }
    for (int i = 0; i < 8; ++i) {
        qp::FailStat* f = b.add_failstat();
        f->set_id(900000000001LL + i);
        f->set_failedround(0);
        // Runs from 0 for the first fighter to 7000 for the last.
        f->set_alldamage(1000 * i);
    }
    b.set_beststar(3);
    b.set_levelid(50001);
    b.set_skiptype(qp::SKIP_BATTLE_TYPE_AT_ONCE);
    std::string out;
    q7proto::serialize(b, &out);
    return out;
}

}  // namespace benchbattle
