// A level-award reply on any bytes, parsed as a handler does and turned into award notices
// against the sample data: no crash, no hang, at most one record per award.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "engine/base/CCArray.h"
#include "fuzz/model/ModelFuzzSupport.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace award_proto_fuzz {

ENGINE_FUZZ_INITIALIZE(award_proto_fuzz)(int* argc, char*** argv) {
    modelfuzz::loadSampleData(*argc > 0 ? (*argv)[0] : "");
    return 0;
}

ENGINE_FUZZ_TARGET(award_proto_fuzz)(const uint8_t* data, size_t size) {
    Q7::Protocol::RetrieveLevelAward reply;
    if (q7proto::parse(data, size, &reply) != q7proto::ParseResult::Ok) return 0;
    auto* list = new engine::CCArray();
    GameHelper::getAward(reply.awards(), list);
    if (list->count() > static_cast<unsigned>(reply.awards_size())) abort();
    list->release();
    modelfuzz::drain();
    return 0;
}

}  // namespace award_proto_fuzz
