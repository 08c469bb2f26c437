#pragma once
// What the arena suites share: the game server's arena and ghost-lord replies, delivered
// through the real controllers as a received frame, and readers of the model they fill.
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tools/controller-replay/ProbeSupport.h"
#include "tools/screen-replies/ReplyScript.h"

namespace arenatest {

namespace pb = Q7::Protocol;

// The player at rank 17 with 4 attempts left, 300 points and no award state.
inline pb::MyArenaData standing(int myRank = 17) {
    pb::MyArenaData data;
    data.set_myrank(myRank);
    data.set_lefttimes(4);
    data.set_buytimes(1);
    data.set_arenapoints(300);
    data.set_arenaawardactivated(0);
    data.set_arenaawardtookstatus(0);
    data.set_yesterdayarenarank(20);
    return data;
}

// An opponent of level 30 at `rank`, appended to `list`: a real player unless said otherwise.
inline pb::Others* rival(google::protobuf::RepeatedPtrField<pb::Others>* list, int64_t id, const std::string& name,
                         int rank, bool real = true) {
    pb::Others* entry = list->Add();
    entry->set_id(id);
    entry->set_name(name);
    entry->set_level(30);
    entry->set_rank(rank);
    entry->set_real(real);
    entry->set_battlepower(1000 + rank);
    entry->set_status(static_cast<pb::ArenaOpponentStatus>(0));
    entry->add_actortypeids(10002);
    return entry;
}

// The reply as received: parsed by the battle controller, which fills the model and notifies.
inline void deliver(const std::string& name, const google::protobuf::MessageLite& message) {
    const screenreplies::Reply reply = screenreplies::reply(name, message);
    controllerprobe::dispatch(reply.name.c_str(), reply.body.data(), reply.body.size());
}

// The row of the arena list at `index`, or null.
inline ArenaData* arenaRow(unsigned int index) {
    engine::CCArray* list = ArenaManager::getInstance()->getArenaList();
    if (list == nullptr || index >= list->count()) return nullptr;
    return dynamic_cast<ArenaData*>(list->objectAtIndex(index));
}

}  // namespace arenatest
