/*
 * Wraps the parse and serialise calls for tests with handwritten bodies, and splits a body into
 * its top-level fields without using the message classes. The splitter reads a key, skips the
 * value by its wire type and keeps the bytes of both; the list of field numbers is derived from
 * it.
 */
#include "tests/main/protocol/support/Golden.h"

#include <cstdint>

#include "tests/main/protocol/support/RoundTrip.h"

namespace q7prototest {

q7proto::ParseResult parseInto(const std::string& body, google::protobuf::MessageLite* message) {
    return q7proto::parse(body.data(), body.size(), message);
}

std::string serialized(const google::protobuf::MessageLite& message) {
    return hex(message.SerializePartialAsString());
}

std::vector<std::pair<int, std::string>> topLevelFields(const std::string& body) {
    std::vector<std::pair<int, std::string>> out;
    size_t i = 0;
    auto readVarint = [&body, &i]() {
        uint64_t v = 0;
        for (int shift = 0; i < body.size() && shift < 64; shift += 7) {
            const uint8_t b = static_cast<uint8_t>(body[i++]);
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        return v;
    };
    while (i < body.size()) {
        const size_t start = i;
        const uint64_t k = readVarint();
        switch (k & 7) {
            case 0: readVarint(); break;
            case 1: i += 8; break;
            case 2: i += static_cast<size_t>(readVarint()); break;
            case 5: i += 4; break;
            // Groups (3 and 4) end the list too, as their length cannot be told from the key.
            default: return out;
        }
        // A last field cut short is clamped: 1A 05 41 gives field 3 with the three bytes present.
        if (i > body.size()) i = body.size();
        out.emplace_back(static_cast<int>(k >> 3), body.substr(start, i - start));
    }
    return out;
}

std::vector<int> keyNumbers(const std::string& body) {
    std::vector<int> out;
    for (const auto& field : topLevelFields(body)) out.push_back(field.first);
    return out;
}

}  // namespace q7prototest
