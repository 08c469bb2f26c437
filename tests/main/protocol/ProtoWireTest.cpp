// Wire robustness, over records of several shapes: foreign wire types and groups are kept as
// unknown bytes, malformed input fails the whole parse, repeats and merges follow the rules.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tests/main/protocol/support/RoundTrip.h"
#include "tests/main/protocol/support/Wire.h"

namespace {

namespace qp = ::Q7::Protocol;
using google::protobuf::MessageLite;
using q7proto::ParseResult;
using q7prototest::H;
using q7prototest::hex;
using q7prototest::key;
using q7prototest::lengthField;
using q7prototest::varint;
using q7prototest::varintField;

// What the tests need to know about one message type to write bodies for it by hand. The field
// numbers must agree with the message definition, since a wrong one would turn a known field into
// an unknown one.
struct WireType {
    const char* name;
    std::function<MessageLite*()> create;
    // Holds the required fields, so that parsing it alone, or with optional fields added, gives
    // Ok.
    std::string minimal;  // a complete body
    int int32Field;       // an optional int32 field
    int boolField;        // a bool field
    int subField;         // a singular sub-message field, 0 when none
    // A or B alone may lack a required field of the sub-message. For Login, A leaves out field 85
    // (key A8 05) and B brings it, so only the merged result is complete.
    std::string subBodyA, subBodyB, subBodyAB;  // two partial sub-bodies and their merge
    // With 60 the keys take two bytes: a start-group key is 60 * 8 + 3 = 483, written E3 03.
    int unusedNumber;     // a number the type does not declare
};

// Npc has no sub-message to test, so its subField is 0 and its sub-bodies are empty; the tests
// skip their sub-message part on that 0.
std::vector<WireType> wireTypes() {
    return {
        {"Npc", [] { return new qp::Npc; },
         H("08 00 A8 01 00 B0 01 00 F8 01 00 80 02 00 88 02 00 C8 02 00 D0 02 00 E8 02 00"), 3, 21, 0, "", "", "", 60},
        {"CharacterInfo", [] { return new qp::CharacterInfo; }, H("08 01 A0 05 00 A8 05 00"), 3, 14, 82,
         H("08 01"), H("10 01 18 00"), H("08 01 10 01 18 00"), 60},
        {"Award", [] { return new qp::Award; }, H("80 02 03 C8 02 01 D0 02 00"), 1, 41, 31, H("08 05"),
         H("10 02"), H("08 05 10 02"), 60},
        {"Login", [] { return new qp::Login; }, H("08 01"), 4, 6, 2, H("08 01 A0 05 00"), H("A8 05 00 10 07"),
         H("08 01 A0 05 00 A8 05 00 10 07"), 60},
    };
}

// The bytes a message writes after parsing `body` (Ok expected).
std::string roundTrip(const WireType& t, const std::string& body) {
    std::unique_ptr<MessageLite> m(t.create());
    // EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_EQ(q7proto::parse(body.data(), body.size(), m.get()), ParseResult::Ok) << hex(body);
    return hex(m->SerializePartialAsString());
}

TEST(ProtoWire, UnknownShapesAreKept) {
    for (const WireType& t : wireTypes()) {
        SCOPED_TRACE(t.name);
        // A known number with a foreign wire type: the field stays absent, the bytes are kept.
        const std::string foreign = key(t.int32Field, 2) + H("01 05");
        // Wire type 2 with length 1 and payload 05, where a varint is declared; for Npc that is 1A
        // 01 05. Unknown bytes are written after the known fields, and hex() leaves no blank at
        // its end, so one blank joins the two parts.
        EXPECT_EQ(roundTrip(t, t.minimal + foreign), roundTrip(t, t.minimal) + " " + hex(foreign));
        // A group with its end, under an undeclared number.
        const std::string group = key(t.unusedNumber, 3) + H("08 01 12 01 41") + key(t.unusedNumber, 4);
        // The group comes first in the input but still ends up behind the known fields. It holds a
        // varint field and a one-byte string, so the parser has to step over nested fields to find
        // the end key with the same number.
        EXPECT_EQ(roundTrip(t, group + t.minimal), roundTrip(t, t.minimal) + " " + hex(group));
        // 32-bit and 64-bit values under undeclared numbers.
        const std::string fixed = key(t.unusedNumber, 5) + H("01 02 03 04") + key(t.unusedNumber, 1) +
                                  H("01 02 03 04 05 06 07 08");
        // Both fields land in the same run of unknown bytes, in the order they arrived.
        EXPECT_EQ(roundTrip(t, t.minimal + fixed), roundTrip(t, t.minimal) + " " + hex(fixed));
    }
}

TEST(ProtoWire, MalformedBodiesFailAndKeepEarlierFields) {
    for (const WireType& t : wireTypes()) {
        SCOPED_TRACE(t.name);
        // Placed between the complete body and the bad tail. Finding it in the output later shows
        // that fields read before the failure stay in the message. For Npc it is 18 4D, field 3
        // with 77.
        const std::string probe = varintField(t.int32Field, 77);
        // Each tail breaks the body in one way. Wire types 6 and 7 are not defined by the format,
        // and a varint may take ten bytes at most, so eleven is over-long.
        const std::string tails[] = {
            key(t.unusedNumber, 6) + H("01"),
            key(t.unusedNumber, 7) + H("01"),
            key(t.unusedNumber, 4) + H("08 01"),  // stray end-group
            H("00 08 01"),                        // zero tag mid-body
            key(t.unusedNumber, 0) + H("80"),     // truncated varint
            key(t.unusedNumber, 2) + H("05 01"),  // length beyond the input
            key(t.unusedNumber, 0) + H("FF FF FF FF FF FF FF FF FF FF 01"),  // over-long varint
            key(t.unusedNumber, 3) + H("08 01"),  // group without its end
        };
        for (const std::string& tail : tails) {
            SCOPED_TRACE(hex(tail));
            std::unique_ptr<MessageLite> m(t.create());
            const std::string body = t.minimal + probe + tail;
            EXPECT_EQ(q7proto::parse(body.data(), body.size(), m.get()), ParseResult::Malformed);
            // Partial serialisation is needed here, as it writes whatever the message holds
            // without asking for completeness.
            EXPECT_NE(hex(m->SerializePartialAsString()).find(hex(probe)), std::string::npos);
        }
        if (t.subField != 0) {
            // A failure inside a sub-message fails the whole parse.
            std::unique_ptr<MessageLite> m(t.create());
            // The length 2 is right, but the varint 80 announces another byte that lies beyond the
            // sub-message. The parser must stop at that inner limit.
            const std::string body = t.minimal + lengthField(t.subField, H("08 80"));
            EXPECT_EQ(q7proto::parse(body.data(), body.size(), m.get()), ParseResult::Malformed);
            // An end-group key with no group open inside the sub-message. The message object is
            // reused, as only the parse result is checked.
            const std::string endGroup = t.minimal + lengthField(t.subField, key(t.unusedNumber, 4));
            EXPECT_EQ(q7proto::parse(endGroup.data(), endGroup.size(), m.get()), ParseResult::Malformed);
        }
    }
}

TEST(ProtoWire, RepeatsValuesAndSizes) {
    for (const WireType& t : wireTypes()) {
        SCOPED_TRACE(t.name);
        const int f = t.int32Field;
        // A repeated scalar keeps the last value; a repeated sub-message merges.
        EXPECT_EQ(roundTrip(t, t.minimal + varintField(f, 1) + varintField(f, 2)),
                  roundTrip(t, t.minimal + varintField(f, 2)));
        if (t.subField != 0) {
            // Both sides go through a round trip, so the field order within the handwritten merged
            // body does not matter. The parse must also give Ok, so required fields are judged on
            // the merged sub-message and not on each piece.
            EXPECT_EQ(roundTrip(t, t.minimal + lengthField(t.subField, t.subBodyA) + lengthField(t.subField, t.subBodyB)),
                      roundTrip(t, t.minimal + lengthField(t.subField, t.subBodyAB)));
        }
        // bool 5 reads true and is written as 1.
        EXPECT_EQ(roundTrip(t, t.minimal + varintField(t.boolField, 5)),
                  roundTrip(t, t.minimal + varintField(t.boolField, 1)));
        // An int32 sent as 2^32 + 7 reads 7.
        EXPECT_EQ(roundTrip(t, t.minimal + varintField(f, (uint64_t{1} << 32) + 7)),
                  roundTrip(t, t.minimal + varintField(f, 7)));
        // -3 takes ten bytes.
        const std::string negative = varintField(f, static_cast<uint64_t>(int64_t{-3}));
        // A negative int32 is sign-extended to 64 bits, and 64 bits at seven per byte need ten
        // bytes.
        EXPECT_EQ(negative.size(), key(f, 0).size() + 10);
        std::unique_ptr<MessageLite> m(t.create());
        const std::string body = t.minimal + negative;
        ASSERT_EQ(q7proto::parse(body.data(), body.size(), m.get()), ParseResult::Ok);
        // The sizes match because no minimal body already contains the int32 field; otherwise the
        // later value would replace the earlier one and the message would be shorter than its
        // input.
        EXPECT_EQ(m->ByteSizeLong(), body.size());
    }
}

TEST(ProtoWire, StringsAreBytes) {
    qp::Npc n;
    // The explicit length 5 keeps the bytes after the NUL, where a plain C string would end. FF
    // and a lone C3 are not valid UTF-8, so a check or conversion of the text would show up here.
    const std::string name("a\0b\xFF\xC3", 5);
    const std::string body = H("08 00 A8 01 00 B0 01 00 F8 01 00 80 02 00 88 02 00 C8 02 00 D0 02 00 E8 02 00") +
                             lengthField(2, name);
    ASSERT_EQ(q7proto::parse(body.data(), body.size(), &n), ParseResult::Ok);
    EXPECT_EQ(n.name(), name);
    std::string out;
    ASSERT_TRUE(q7proto::serialize(n, &out));
    qp::Npc back;
    ASSERT_EQ(q7proto::parse(out.data(), out.size(), &back), ParseResult::Ok);
    EXPECT_EQ(back.name(), name);
}

TEST(ProtoWire, ClearKeepsSubMessagePointers) {
    qp::Login login;
    qp::CharacterInfo* c = login.mutable_character();
    c->set_id(5);
    c->set_name("n");
    login.set_label(1);
    // Clear() empties the sub-message in place and drops its presence, but does not free it, so
    // `c` stays valid for the checks below.
    login.Clear();
    EXPECT_FALSE(login.has_character());
    // This call also marks the field as present again, before `c` is written to.
    EXPECT_EQ(login.mutable_character(), c);
    EXPECT_EQ(c->id(), 0);
    EXPECT_TRUE(c->name().empty());
    c->set_id(6);
    EXPECT_EQ(login.character().id(), 6);
}

TEST(ProtoWire, SetAllocatedNullClearsPresence) {
    qp::NewNpc gained;
    gained.set_allocated_thenpc(new qp::Npc);
    EXPECT_TRUE(gained.has_thenpc());
    // Null removes the owned Npc and its presence. The getter still returns a reference, now to
    // the shared default instance.
    gained.set_allocated_thenpc(nullptr);
    EXPECT_FALSE(gained.has_thenpc());
    EXPECT_EQ(&gained.thenpc(), &qp::Npc::default_instance());
}

TEST(ProtoWire, CopyAndMerge) {
    qp::CharacterInfo a;
    a.set_id(1);
    a.set_name("first");
    a.add_activityopening(true);
    a.mutable_routineactivitystatus()->set_peachdoubled(true);
    a.mutable_routineactivitystatus()->set_robberytripled(false);

    qp::CharacterInfo copy(a);
    EXPECT_EQ(copy.SerializePartialAsString(), a.SerializePartialAsString());
    const std::string before = a.SerializePartialAsString();
    // Copying onto itself must do nothing: clearing the target before reading the source would
    // lose every field.
    a.CopyFrom(a);
    EXPECT_EQ(a.SerializePartialAsString(), before);

    qp::CharacterInfo b;
    b.set_id(2);
    b.add_activityopening(false);
    b.add_activityopening(true);
    b.mutable_routineactivitystatus()->set_robberytripled(true);
    b.mutable_routineactivitystatus()->set_arenascoretripled(true);
    // Set scalars overwrite, so id becomes 2 while the name that `b` lacks stays. Repeated values
    // are appended, 1 + 2 = 3 entries with those of `a` first. The sub-message merges field by
    // field, so it ends with flags from both sides.
    a.MergeFrom(b);
    EXPECT_EQ(a.id(), 2);
    EXPECT_EQ(a.name(), "first");
    ASSERT_EQ(a.activityopening_size(), 3);
    EXPECT_TRUE(a.activityopening(0));
    EXPECT_FALSE(a.activityopening(1));
    EXPECT_TRUE(a.activityopening(2));
    EXPECT_TRUE(a.routineactivitystatus().peachdoubled());
    EXPECT_TRUE(a.routineactivitystatus().robberytripled());
    EXPECT_TRUE(a.routineactivitystatus().arenascoretripled());

    // Kept unknown bytes travel with copies and merges.
    qp::Login withUnknown;
    // Field 1 is Login's required field; field 3 arrives as a varint that the type does not
    // accept, so 18 03 is kept as unknown.
    const std::string body = H("08 01 18 03");
    ASSERT_EQ(q7proto::parse(body.data(), body.size(), &withUnknown), ParseResult::Ok);
    qp::Login merged;
    merged.MergeFrom(withUnknown);
    EXPECT_EQ(hex(merged.unknown_fields()), "18 03");
    // Two bytes for field 1 and two for the kept unknown field.
    EXPECT_EQ(merged.ByteSizeLong(), 4u);
}

}  // namespace
