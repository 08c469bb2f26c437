// A battle result body replayed on the battle screen without a window: parsed (a body that does
// not parse makes nothing), converted as the battle controller converts it, shown under a fresh
// view-less director and stepped in 0.25 s frames until the result tip shows.  It must show
// within 40 + 20 frames per stage the limits walk counts ("battle did not finish"), and once the
// director has ended no object is left alive.
#include "fuzz/FuzzTarget.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "Classes/ui/battle/BattleLimits.h"
#include "Classes/ui/battle/data/BattleRecords.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/support/MainThread.h"
#include "fuzz/FuzzLiveObjects.h"
#include "fuzz/model/ModelFuzzSupport.h"
#include "tools/battle-replay/BattleHarness.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace battle_replay_fuzz {

namespace {

void replay(const uint8_t* data, size_t size) {
    Q7::Protocol::BattleResult message;
    if (q7proto::parse(data, size, &message) != q7proto::ParseResult::Ok) return;
    engine::CCPoolManager::sharedPoolManager()->push();
    {
        engine::RefPtr<DT_BattleResult> record(DT_BattleResult::fromProto(message));
        const battle::LimitCheck check = battle::checkBattle(record.get());
        const int64_t bound = 40 + 20 * (check.ok ? check.stages : 0);
        battlereplay::Harness harness(7, false);
        harness.show(record.get());
        if (!harness.runUntilFinished(static_cast<int>(std::min<int64_t>(bound, 1000000)), 0.25)) {
            std::fprintf(stderr, "battle did not finish\n");
            std::abort();
        }
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(battle_replay_fuzz)(int* argc, char*** argv) {
    engine::markMainThread();
    modelfuzz::loadSampleData(*argc > 0 ? (*argv)[0] : "");
    // What is made on first use exists before the counting starts.
    const std::string tutorial =
        q7tutorial::firstBattle({(int64_t{1} << 32) + 5, 10901, "p"}, {1000, 10200, "c"}, "e").SerializeAsString();
    replay(reinterpret_cast<const uint8_t*>(tutorial.data()), tutorial.size());
    // Secret-art effects and their glow stay loaded once a battle shows them: the showcase with
    // every art of the tables, activated or not, loads them all before the counting.
    Q7::Protocol::BattleResult warm = battlereplay::showcaseBattle();
    for (int64_t art : {80001, 80002, 80003, 80004, 80006, 80007, 80012}) {
        for (bool activated : {false, true}) {
            Q7::Protocol::BuffEffect* buff = warm.mutable_rounds(0)->add_prebuffeffect();
            buff->set_leaderid(100);
            buff->set_actorid(1001);
            buff->set_mifatypeid(art);
            buff->set_iconactiviated(activated);
        }
    }
    const std::string showcase = warm.SerializeAsString();
    replay(reinterpret_cast<const uint8_t*>(showcase.data()), showcase.size());
    return 0;
}

ENGINE_FUZZ_TARGET(battle_replay_fuzz)(const uint8_t* data, size_t size) {
    fuzzsupport::expectLiveObjectsBack("battle_replay_fuzz", [&] { replay(data, size); });
    return 0;
}

}  // namespace battle_replay_fuzz
