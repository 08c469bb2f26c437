// Fuzzes the parse of every protocol message built into q7_protocol.  The first two bytes
// (little-endian, modulo the catalogue size) pick a catalogue position; the rest is the body.
// A position whose message is not built yet returns at once, so the corpus stays valid as
// message files are added.  A body that parses Ok must write stable bytes of the size it
// reports, and survive a copy and a merge.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <google/protobuf/stubs/common.h>

#include "Classes/main/protocol/ProtocolCatalogue.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "engine/support/ScopedLogSink.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace proto_parse_fuzz {

namespace {

void require(bool condition) {
    if (!condition) abort();
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(proto_parse_fuzz)(int*, char***) {
    static engine::ScopedLogSink quiet;
    google::protobuf::SetLogHandler(nullptr);  // the runtime's own lines are dropped
    return 0;
}

ENGINE_FUZZ_TARGET(proto_parse_fuzz)(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t index = (static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8) % q7proto::catalogueSize();
    const q7proto::CatalogueEntry& entry = q7proto::catalogueEntries()[index];
    if (entry.create == nullptr) return 0;

    std::unique_ptr<google::protobuf::MessageLite> message(entry.create());
    if (q7proto::parse(data + 2, size - 2, message.get()) != q7proto::ParseResult::Ok) return 0;

    std::string first;
    require(q7proto::serialize(*message, &first));
    require(message->ByteSizeLong() == first.size());
    std::unique_ptr<google::protobuf::MessageLite> again(entry.create());
    require(q7proto::parse(first.data(), first.size(), again.get()) == q7proto::ParseResult::Ok);
    std::string second;
    require(q7proto::serialize(*again, &second));
    require(first == second);

    std::unique_ptr<google::protobuf::MessageLite> merged(message->New());
    merged->CheckTypeAndMergeFrom(*message);
    merged->CheckTypeAndMergeFrom(*again);
    require(merged->IsInitialized());
    require(merged->ByteSizeLong() == merged->SerializeAsString().size());
    return 0;
}

}  // namespace proto_parse_fuzz
