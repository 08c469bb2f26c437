#include "tests/main/protocol/support/RoundTrip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "Classes/main/protocol/ProtocolSupport.h"

namespace q7prototest {

std::string hex(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

namespace {

using google::protobuf::MessageLite;

std::unique_ptr<MessageLite> built(const RoundTripRow& row) {
    std::unique_ptr<MessageLite> m(row.create());
    row.build(m.get());
    return m;
}

void checkRow(const RoundTripRow& row) {
    const std::string literal = literalBytes(row);

    // (a) the builder's message serialises to the independent encoder's bytes.
    std::unique_ptr<MessageLite> m = built(row);
    std::string bytes;
    ASSERT_TRUE(q7proto::serialize(*m, &bytes));
    EXPECT_EQ(hex(bytes), hex(literal));
    EXPECT_EQ(m->ByteSizeLong(), literal.size());

    // (b) the literal parses, re-serialises equal and leaves nothing unknown.
    std::unique_ptr<MessageLite> parsed(row.create());
    EXPECT_EQ(q7proto::parse(literal.data(), literal.size(), parsed.get()), q7proto::ParseResult::Ok);
    EXPECT_EQ(hex(parsed->SerializePartialAsString()), hex(literal));
    EXPECT_TRUE(row.unknownFields(*parsed).empty());

    // (c) each required field: without it the message is incomplete, serialize refuses, and
    // its partial bytes parse as MissingRequired with every other field kept.
    for (const RequiredClear* r = row.required; r->name != nullptr; ++r) {
        SCOPED_TRACE(r->name);
        std::unique_ptr<MessageLite> partial = built(row);
        r->clear(partial.get());
        EXPECT_FALSE(partial->IsInitialized());
        std::string refused = "x";
        EXPECT_FALSE(q7proto::serialize(*partial, &refused));
        EXPECT_TRUE(refused.empty());
        const std::string partialBytes = partial->SerializePartialAsString();
        EXPECT_LT(partialBytes.size(), literal.size());
        std::unique_ptr<MessageLite> back(row.create());
        EXPECT_EQ(q7proto::parse(partialBytes.data(), partialBytes.size(), back.get()),
                  q7proto::ParseResult::MissingRequired);
        EXPECT_EQ(hex(back->SerializePartialAsString()), hex(partialBytes));
    }

    // (d) a required field missing inside a sub-message makes the holder incomplete.
    for (const RequiredClear* r = row.nested; r->name != nullptr; ++r) {
        SCOPED_TRACE(r->name);
        std::unique_ptr<MessageLite> holder = built(row);
        ASSERT_TRUE(holder->IsInitialized());
        r->clear(holder.get());
        EXPECT_FALSE(holder->IsInitialized());
        const std::string partialBytes = holder->SerializePartialAsString();
        std::unique_ptr<MessageLite> back(row.create());
        EXPECT_EQ(q7proto::parse(partialBytes.data(), partialBytes.size(), back.get()),
                  q7proto::ParseResult::MissingRequired);
    }

    // (e) the type name.
    EXPECT_EQ(m->GetTypeName(), std::string("Q7.Protocol.") + row.name);

    // (f) the default instance: empty, enum fields at their first value, complete exactly
    // when the message has no required field of its own; an empty body likewise.
    row.checkDefaults();
    EXPECT_EQ(row.defaultInstance().IsInitialized(), !row.ownRequired);
    std::unique_ptr<MessageLite> empty(row.create());
    EXPECT_EQ(q7proto::parse(nullptr, 0, empty.get()),
              row.ownRequired ? q7proto::ParseResult::MissingRequired : q7proto::ParseResult::Ok);
}

}  // namespace

void runRoundTripTable(const RoundTripTable& table) {
    ASSERT_GT(table.count, 0u);
    for (size_t i = 0; i < table.count; ++i) {
        SCOPED_TRACE(table.rows[i].name);
        checkRow(table.rows[i]);
    }
}

}  // namespace q7prototest
