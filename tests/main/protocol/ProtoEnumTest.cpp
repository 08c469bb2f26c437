// Enum validators: every declared value is valid and nothing else is; the edge values the
// client relies on; the enum fields whose absent value is 1.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tests/main/protocol/support/RoundTrip.h"
#include "tests/main/protocol/support/Wire.h"

namespace {

namespace qp = ::Q7::Protocol;
using q7prototest::gen::kEnumRowCount;
using q7prototest::gen::kEnumRows;

// Checks each enum row three ways: the declared values pass, the gaps between them fail, and so do
// numbers outside the range.
TEST(ProtoEnum, ExactlyTheDeclaredValuesAreValid) {
    ASSERT_GT(kEnumRowCount, 0u);
    for (size_t i = 0; i < kEnumRowCount; ++i) {
        const q7prototest::EnumRow& e = kEnumRows[i];
        SCOPED_TRACE(e.name);
        // The set sorts the values, so its first and last elements are the true minimum and
        // maximum whatever order the row lists them in.
        std::set<int> values(e.values, e.values + e.count);
        EXPECT_EQ(e.min, *values.begin());
        EXPECT_EQ(e.max, *values.rbegin());
        for (int v : values) EXPECT_TRUE(e.isValid(v)) << v;
        for (int v = e.min; v <= e.max; ++v) {
            if (values.count(v) == 0) {
                EXPECT_FALSE(e.isValid(v)) << "gap " << v;
            }
        }
        // The fixed -1 means that an enum declaring -1 would fail here. When the minimum is 0, -1
        // is simply tested twice.
        for (int v : {-1, e.min - 1, e.max + 1, INT_MIN, INT_MAX}) EXPECT_FALSE(e.isValid(v)) << v;
    }
}

// The lists pair values on both sides of a gap or an end: for ProtoError 1 passes and 2 fails,
// then 10 fails and 11 passes.
TEST(ProtoEnum, EdgeValues) {
    struct Case {
        const char* what;
        bool (*isValid)(int);
        // The arrays behind these lists live as long as `cases`, since they are bound by its brace
        // initialisation. A Case copied out of this function would point at dead storage.
        std::initializer_list<int> valid;
        std::initializer_list<int> invalid;
    } cases[] = {
        {"ProtoError", qp::ProtoError_IsValid, {0, 1, 11, 15, 21, 24}, {2, 10, 16, 20, 25, -1}},
        {"EntityType", qp::EntityType_IsValid, {0, 6, 12, 101, 110}, {1, 4, 9, 11, 13, 100, 111}},
        {"AlertType", qp::AlertType_IsValid, {1}, {0, 2}},
        {"LoginError", qp::LoginError_IsValid, {0, 1, 2}, {3}},
        {"CreateAccountError", qp::CreateAccountError_IsValid, {0, 3}, {4}},
        {"ExpType", qp::ExpType_IsValid, {1, 4}, {0, 5}},
        {"BookPart", qp::BookPart_IsValid, {0, 7}, {8}},
        {"MagicPart", qp::MagicPart_IsValid, {0, 3}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int v : c.valid) EXPECT_TRUE(c.isValid(v)) << v;
        for (int v : c.invalid) EXPECT_FALSE(c.isValid(v)) << v;
    }
}

// Zero is not a valid AlertType or ExpType, so Clear() has to put 1 back instead of zeroing the
// field.
TEST(ProtoEnum, FieldsWhoseAbsentValueIsOne) {
    qp::Alert alert;
    EXPECT_EQ(alert.type(), qp::ALERT_TYPE_1);
    alert.set_type(qp::ALERT_TYPE_1);
    alert.set_message("m");
    alert.Clear();
    EXPECT_EQ(alert.type(), 1);
    EXPECT_FALSE(alert.has_type());
    // The 1 read above is only the default. With no presence bit set, nothing is written.
    EXPECT_EQ(alert.ByteSizeLong(), 0u);

    qp::Magic magic;
    EXPECT_EQ(magic.category(), qp::MAGIC_CATEGORY_1);
    // A value other than the default is set first, so the 1 read after Clear() cannot be a
    // leftover.
    magic.set_category(qp::MAGIC_CATEGORY_3);
    magic.Clear();
    EXPECT_EQ(magic.category(), 1);
    EXPECT_FALSE(magic.has_category());

    qp::NpcExpAward exp;
    EXPECT_EQ(exp.type(), qp::EXP_TYPE_1);
    exp.set_type(qp::EXP_TYPE_MAGIC);
    exp.Clear();
    EXPECT_EQ(exp.type(), 1);

    // Every other enum field reads its zero value when absent.
    EXPECT_EQ(qp::Login().error(), qp::LOGIN_ERROR_NONE);
    EXPECT_EQ(qp::Award().entitytype(), qp::ENTITY_TYPE_NONE);
    EXPECT_EQ(qp::Book().equippart(), qp::BOOK_PART_0);
    EXPECT_EQ(qp::Others().status(), qp::ARENA_OPPONENT_STATUS_0);
}

TEST(ProtoEnum, ReceivedValueOutsideTheEnumIsNotStored) {
    using q7prototest::H;
    // A required enum whose only value is refused counts as missing...
    qp::Alert alert;
    // Field 1 as a varint with value 0, which AlertType does not declare.
    const std::string zero = H("08 00");
    EXPECT_EQ(q7proto::parse(zero.data(), zero.size(), &alert), q7proto::ParseResult::MissingRequired);
    EXPECT_FALSE(alert.has_type());
    // ...and a later valid value of the same field is kept.
    qp::NpcExpAward exp;
    // Field 11 (tag 58) comes twice, first as 5, which ExpType refuses, then as 4, which is
    // stored.
    const std::string body = H("08 01 10 02 20 03 58 05 58 04");
    EXPECT_EQ(q7proto::parse(body.data(), body.size(), &exp), q7proto::ParseResult::Ok);
    EXPECT_EQ(exp.type(), qp::EXP_TYPE_4);
}

}  // namespace
