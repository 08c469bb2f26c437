#pragma once
// The smallest complete battle, arena and level-run replies the battle controller's tests
// start from.
#include <cstdint>
#include <string>

#include "Classes/main/protocol/Kelvoran.pb.h"

namespace battlemessages {

// A won battle of a kind named "Ridge": both sides led by 1 ("Lead", power 10), 500 coins.
inline Q7::Protocol::BattleResult battle(int type = 0) {
    Q7::Protocol::BattleResult message;
    message.set_win(true);
    message.set_attackerfirst(true);
    message.set_battletype(static_cast<Q7::Protocol::BattleType>(type));
    message.set_battlename("Ridge");
    message.set_tripleaward(false);
    for (Q7::Protocol::BattleGroup* group : {message.mutable_attacker(), message.mutable_defender()}) {
        group->set_leaderid(1);
        group->set_battlepower(10);
        group->set_leadername("Lead");
    }
    message.mutable_award()->set_coin(500);
    return message;
}

// Rank 17, 4 attempts left, 1 bought, 300 points, award 3 activated and 1 taken, yesterday 20.
inline Q7::Protocol::MyArenaData arenaData() {
    Q7::Protocol::MyArenaData data;
    data.set_myrank(17);
    data.set_lefttimes(4);
    data.set_buytimes(1);
    data.set_arenapoints(300);
    data.set_arenaawardactivated(3);
    data.set_arenaawardtookstatus(1);
    data.set_yesterdayarenarank(20);
    return data;
}

// An opponent "P<id>" of level 30 at `rank`, appended to `list`.
inline Q7::Protocol::Others* opponent(google::protobuf::RepeatedPtrField<Q7::Protocol::Others>* list, int64_t id,
                                      int rank) {
    Q7::Protocol::Others* entry = list->Add();
    entry->set_id(id);
    entry->set_name("P" + std::to_string(id));
    entry->set_level(30);
    entry->set_rank(rank);
    return entry;
}

// A level-run status at `levelId`: 12 stars, 5 left, rank 3, buffs 1-4, 2 revivals, 9 for
// the award; no merit, no buff choice.
inline Q7::Protocol::LiudaoStatus liudaoStatus(int64_t levelId) {
    Q7::Protocol::LiudaoStatus message;
    message.set_levelid(levelId);
    message.set_allstars(12);
    message.set_remainingstars(5);
    message.set_currentrank(3);
    message.set_buffattack(1);
    message.set_buffdefense(2);
    message.set_buffhp(3);
    message.set_buffmagic(4);
    message.set_revivetime(2);
    message.set_starsforaward(9);
    return message;
}

}  // namespace battlemessages
