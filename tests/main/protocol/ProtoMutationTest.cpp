// Deterministic mutations (bit flips, truncations, length bumps) of every generated literal,
// each run through q7proto::parse: no crash, and whatever parses Ok writes stable bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/main/protocol/ProtocolSupport.h"
#include "tests/main/protocol/generated_builders.h"
#include "tests/main/protocol/support/RoundTrip.h"

namespace {

using google::protobuf::MessageLite;

// A small fixed generator, so every run mutates the same way.
struct Lcg {
    uint64_t state;
    uint32_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state >> 33);
    }
};

std::string mutate(const std::string& literal, Lcg& rng) {
    std::string m = literal;
    if (m.empty()) {
        m.push_back(static_cast<char>(rng.next()));
        return m;
    }
    const size_t at = rng.next() % m.size();
    switch (rng.next() % 3) {
        case 0: m[at] = static_cast<char>(m[at] ^ (1u << (rng.next() % 8))); break;
        case 1: m.resize(at); break;
        default: m[at] = static_cast<char>(static_cast<uint8_t>(m[at]) + 1 + rng.next() % 3); break;
    }
    return m;
}

TEST(ProtoMutation, MutatedLiteralsParseSafely) {
    size_t parsedOk = 0;
    size_t rejected = 0;
    for (size_t t = 0; t < q7prototest::gen::kAllTableCount; ++t) {
        const q7prototest::RoundTripTable& table = *q7prototest::gen::kAllTables[t];
        for (size_t r = 0; r < table.count; ++r) {
            const q7prototest::RoundTripRow& row = table.rows[r];
            SCOPED_TRACE(row.name);
            const std::string literal = q7prototest::literalBytes(row);
            Lcg rng{static_cast<uint64_t>(row.position) * 7919u};
            std::unique_ptr<MessageLite> m(row.create());
            std::unique_ptr<MessageLite> again(row.create());
            for (int i = 0; i < 200; ++i) {
                const std::string body = mutate(literal, rng);
                if (q7proto::parse(body.data(), body.size(), m.get()) != q7proto::ParseResult::Ok) {
                    ++rejected;
                    continue;
                }
                ++parsedOk;
                const std::string first = m->SerializeAsString();
                ASSERT_EQ(q7proto::parse(first.data(), first.size(), again.get()), q7proto::ParseResult::Ok);
                ASSERT_EQ(again->SerializeAsString(), first) << q7prototest::hex(body);
            }
        }
    }
    // Both outcomes occur, so the sweep reaches the success and the failure paths.
    EXPECT_GT(parsedOk, 0u);
    EXPECT_GT(rejected, 0u);
}

}  // namespace
