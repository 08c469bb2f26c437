// The record fills on any bytes: the first byte picks a fill, the rest is parsed as its
// message and, when it parses, applied twice to one record.  No crash, no hang; a newcomer day
// keeps three awards and the debate seats never shrink.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/LundaoRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/model/RecordFill.h"
#include "Classes/main/model/TempleRecords.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "engine/base/CCArray.h"
#include "fuzz/model/ModelFuzzSupport.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace record_fill_fuzz {

namespace pb = Q7::Protocol;

namespace {

// Message and Record are named by the caller and Fill is deduced, so a plain function or a lambda
// both fit. The second fill meets a record that already holds the first one's values, which brings
// out a fill that appends where it should replace. Bytes that don't parse return before a record
// is made.
template <typename Message, typename Record, typename Fill>
void twice(const uint8_t* data, size_t size, Fill fill) {
    Message message;
    if (q7proto::parse(data, size, &message) != q7proto::ParseResult::Ok) return;
    auto* record = new Record();
    fill(message, record);
    fill(message, record);
    record->release();
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(record_fill_fuzz)(int*, char***) {
    modelfuzz::quiet();
    return 0;
}

ENGINE_FUZZ_TARGET(record_fill_fuzz)(const uint8_t* data, size_t size) {
    // The pick below reads data[0], so an empty input has to leave first.
    if (size == 0) return 0;
    const uint8_t pick = data[0];
    ++data;
    --size;
    // Picks 0 to 14 have their own case, while 15 and 16 both land in default: a first byte of 32
    // gives 15, and 17 wraps to 0. Changing the modulus or renumbering cases gives saved inputs a
    // different fill.
    switch (pick % 17) {
        case 0: twice<pb::Mail, MailInfo>(data, size, RecordFill::mail); break;
        case 1: {
            // Built on the first input that gets here and kept for later ones. Being static, it
            // can be used in the lambda below without a capture.
            static Person* player = [] {
                auto* p = new Person();
                p->id = "1";
                return p;
            }();
            twice<pb::Speak, Speaks>(data, size,
                                     [](const pb::Speak& m, Speaks* r) { RecordFill::speak(m, r, player); });
            break;
        }
        case 2: twice<pb::Announcement, Announce>(data, size, RecordFill::announcement); break;
        case 3: twice<pb::Others, FriendArena>(data, size, RecordFill::friendArena); break;
        case 4: twice<pb::NpcExpAward, NpcExpAwardData>(data, size, RecordFill::npcExpAward); break;
        // This fill returns an array instead of filling a record, so it can't go through twice.
        case 5: {
            pb::SweepLevel message;
            if (q7proto::parse(data, size, &message) != q7proto::ParseResult::Ok) break;
            engine::CCArray* results = RecordFill::sweepResults(message);
            if (results->count() != static_cast<unsigned>(message.resultlist_size())) abort();
            break;
        }
        case 6: twice<pb::MonthVipStatus, YuekaData>(data, size, RecordFill::monthVipStatus); break;
        case 7: twice<pb::MonthVipStatus, YuekaData>(data, size, RecordFill::monthVipDailyStatus); break;
        case 8:
            // The check sits inside the lambda and so runs after both passes: a fill that added
            // three awards without clearing would reach six on the second and abort.
            twice<pb::NewcomerAward, NoviceWelfareData>(data, size, [](const pb::NewcomerAward& m, NoviceWelfareData* r) {
                RecordFill::noviceDay(m, r);
                if (r->awardArr.size() != 3) abort();
            });
            break;
        case 9: twice<pb::CharacterSectInfo, TempleOneInfoData>(data, size, RecordFill::templeOneInfo); break;
        case 10: twice<pb::SectAttackReport, AttackReportData>(data, size, RecordFill::attackReport); break;
        case 11: twice<pb::GhostInMyTemple, TempleGhostInMy>(data, size, RecordFill::ghostInMyTemple); break;
        case 12: twice<pb::KickGhost, KickGhosts>(data, size, RecordFill::kickGhosts); break;
        case 13: twice<pb::SectShopItem, SectaeianitemData>(data, size, RecordFill::sectShopItem); break;
        case 14: twice<pb::Award, sectrankawardData>(data, size, RecordFill::sectRankAward); break;
        default:
            twice<pb::LundaoStatus, LundaoStatusData>(data, size, [](const pb::LundaoStatus& m, LundaoStatusData* r) {
                // Read before each fill, so the second pass compares with what the first left: 8
                // seats then must still be at least 8.
                const unsigned before = r->getFightStatus()->getPositions()->count();
                RecordFill::lundaoStatus(m, r);
                const unsigned after = r->getFightStatus()->getPositions()->count();
                if (after < before) abort();
                // With a fight status of 5 positions, at least 5 seats must exist afterwards; more
                // may remain from before.
                if (m.has_fightstatus() && after < static_cast<unsigned>(m.fightstatus().positions_size())) abort();
            });
            break;
    }
    // Each break leaves only the switch, so the pool is drained even when parsing failed.
    modelfuzz::drain();
    return 0;
}

}  // namespace record_fill_fuzz
