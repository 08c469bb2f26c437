// The lies of `account-server serve --lie KIND`: each kind tells its lie in a reply and only
// there (the mail box lie in the mail box only), an unknown kind has no liar, and the mail
// box is filled to the client's body cap even when the character has no mail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tools/account-server/ReplyLies.h"

// Named apart from the rewriter's tests, which share a unity batch.
namespace replylies_test {
namespace {

namespace qp = Q7::Protocol;

// Both rows carry the same name and the same factor, and only id (70001, 70002) and rank (1, 2)
// tell them apart. The function takes no arguments and gives equal content on each call, so the
// `mailbox-4mib` check can call it again for the untouched original to compare with.
qp::TempleRanks ranking() {
    qp::TempleRanks ranks;
    for (int i = 0; i < 2; ++i) {
        qp::TempleRankData* row = ranks.add_list();
        row->set_id(70001 + i);
        row->set_name("青鸾");
        row->set_believer(12000);
        row->set_rank(i + 1);
        // This is the one double of the message. 1.5 has an exact binary form, so the whole-number
        // checks can compare it with EXPECT_EQ to prove that the lie stayed out of it.
        row->set_factor(1.5);
        row->set_templelevel(3);
    }
    ranks.set_remainingseconds(3600);
    ranks.set_addbeliever(40);
    ranks.set_awardstr("7:40002:5");
    ranks.set_hastakenaward(true);
    ranks.set_awardbelievernum(300);
    return ranks;
}

// With `mails` 0 the box serializes to an empty body, which is the input of the made-up mail test
// below.
qp::GetMails mailBox(int mails) {
    qp::GetMails box;
    for (int i = 0; i < mails; ++i) {
        qp::Mail* mail = box.add_maillist();
        mail->set_id(9001 + i);
        mail->set_receiverid(4);
        mail->set_senderid(30001);
        mail->set_receivername("云中鹤");
        mail->set_sendername("林清瑶");
        // Enums travel as varints, as the whole numbers do. These two fields are here so that a
        // lie told by wire type instead of by declared field would show.
        mail->set_status(qp::MAIL_STATUS_0);
        mail->set_type(qp::MAIL_TYPE_0);
        mail->set_sendtime(1700000000);
        mail->set_subject("师兄近来可好");
        mail->set_content("师兄近来可好");
        mail->set_hasattachment(false);
    }
    return box;
}

// Sends one reply through the liar and back: serialize, rewrite, then read with the client's own
// parser. Each lying body must therefore still parse whole, or the test fails here before a field
// is looked at. The checks are EXPECT and not ASSERT, because an ASSERT returns without a value
// and this function has to return a message.
template <class Message>
Message told(const accountloop::ReplyRewriter& liar, const char* name, const Message& made) {
    std::string body;
    EXPECT_TRUE(made.SerializeToString(&body));
    // The liar gets the reply's name and its message type separately, and the two can differ: the
    // reply `MailGetMail` carries a `GetMails`.
    const std::string lying = liar(name, made.GetTypeName(), body);
    Message out;
    EXPECT_EQ(q7proto::parse(lying.data(), lying.size(), &out), q7proto::ParseResult::Ok) << name;
    return out;
}

// Comparing the serialized bytes covers the whole message in one step, including whether an
// optional field is present, which a comparison of getters would not show.
bool sameRanking(const qp::TempleRanks& a, const qp::TempleRanks& b) {
    return a.SerializeAsString() == b.SerializeAsString();
}

// For each kind, the same ranking and the same box of two mails go through that kind's liar, and
// the row's check looks at a few telling fields of both results.
TEST(ReplyLies, EachKindTellsItsLie) {
    const double inf = std::numeric_limits<double>::infinity();
    // The order of the rows is part of the test: the kinds tried are compared at the end with
    // `replyLieKinds()` as a list. A new kind needs a row at the matching place.
    const struct {
        const char* kind;
        std::function<void(const qp::TempleRanks& ranks, const qp::GetMails& box)> check;
    } rows[] = {
        {"int32-min",
         [](const qp::TempleRanks& r, const qp::GetMails& b) {
             EXPECT_EQ(r.remainingseconds(), std::numeric_limits<int32_t>::min());
             // An int64 field gets the same figure, -2147483648, and not the minimum of its own
             // wider type.
             EXPECT_EQ(r.list(1).id(), std::numeric_limits<int32_t>::min());
             EXPECT_EQ(b.maillist(0).sendtime(), std::numeric_limits<int32_t>::min());
             EXPECT_EQ(r.list(0).factor(), 1.5);
         }},
        {"int32-max",
         [](const qp::TempleRanks& r, const qp::GetMails&) {
             EXPECT_EQ(r.list(0).believer(), std::numeric_limits<int32_t>::max());
             EXPECT_EQ(r.list(0).id(), std::numeric_limits<int32_t>::max());
         }},
        {"int64-min",
         [](const qp::TempleRanks& r, const qp::GetMails& b) {
             EXPECT_EQ(r.list(0).id(), std::numeric_limits<int64_t>::min());
             // An int32 field keeps the low 32 bits of the lie. INT64_MIN is 0x8000000000000000,
             // whose low half is all zeros, hence 0.
             EXPECT_EQ(r.addbeliever(), 0);
             EXPECT_EQ(b.maillist(0).id(), std::numeric_limits<int64_t>::min());
         }},
        {"int64-max",
         [](const qp::TempleRanks& r, const qp::GetMails&) {
             EXPECT_EQ(r.list(0).id(), std::numeric_limits<int64_t>::max());
             // The low 32 bits of INT64_MAX are all ones, which an int32 reads as -1.
             EXPECT_EQ(r.addbeliever(), -1);
         }},
        {"minus-one",
         [](const qp::TempleRanks& r, const qp::GetMails&) {
             EXPECT_EQ(r.list(1).rank(), -1);
             EXPECT_EQ(r.list(1).id(), -1);
         }},
        {"zero",
         [](const qp::TempleRanks& r, const qp::GetMails&) {
             EXPECT_EQ(r.awardbelievernum(), 0);
             EXPECT_EQ(r.list(1).id(), 0);
         }},
        {"1e15",
         [](const qp::TempleRanks& r, const qp::GetMails&) {
             EXPECT_EQ(r.list(1).id(), 1000000000000000);
             // 10^15 is 0x38D7EA4C68000. Its low 32 bits, 0xA4C68000, are 2764472320 unsigned, and
             // less 2^32 that is -1530494976.
             EXPECT_EQ(r.remainingseconds(), -1530494976);
         }},
        {"nan",
         [](const qp::TempleRanks& r, const qp::GetMails&) {
             // A NaN is unequal even to itself, so EXPECT_EQ could not pass here.
             EXPECT_TRUE(std::isnan(r.list(1).factor()));
             EXPECT_EQ(r.remainingseconds(), 3600);
         }},
        {"inf", [inf](const qp::TempleRanks& r, const qp::GetMails&) { EXPECT_EQ(r.list(0).factor(), inf); }},
        {"minus-inf", [inf](const qp::TempleRanks& r, const qp::GetMails&) { EXPECT_EQ(r.list(0).factor(), -inf); }},
        {"1e300", [](const qp::TempleRanks& r, const qp::GetMails&) { EXPECT_EQ(r.list(0).factor(), 1e300); }},
        {"text-empty",
         [](const qp::TempleRanks& r, const qp::GetMails& b) {
             EXPECT_EQ(r.list(0).name(), "");
             // The lie empties the text but does not drop the field: it must still be on the wire
             // with length 0, which a plain comparison with "" would not tell from an absent one.
             EXPECT_TRUE(r.has_awardstr());
             EXPECT_EQ(r.awardstr(), "");
             EXPECT_EQ(b.maillist(0).subject(), "");
         }},
        {"text-invalid",
         [](const qp::TempleRanks& r, const qp::GetMails& b) {
             EXPECT_NE(r.list(0).name().find("%n"), std::string::npos);
             EXPECT_NE(b.maillist(0).sendername().find('\0'), std::string::npos);
         }},
        {"text-cjk",
         [](const qp::TempleRanks& r, const qp::GetMails&) { EXPECT_EQ(r.list(0).name().size(), 3000u); }},
        {"text-64k",
         [](const qp::TempleRanks& r, const qp::GetMails& b) {
             EXPECT_EQ(r.awardstr().size(), 65536u);
             EXPECT_EQ(b.maillist(0).content().size(), 65536u);
         }},
        {"mailbox-4mib",
         [](const qp::TempleRanks& r, const qp::GetMails& b) {
             EXPECT_TRUE(sameRanking(r, ranking()));
             EXPECT_GT(b.maillist_size(), 20000);
             // Fewer than 200 bytes of room may be left under the cap, so the filling has to come
             // close to it and not merely make a long list.
             EXPECT_GT(b.ByteSizeLong() + 200, q7proto::kMaxBodyBytes);
         }},
        {"lists-4mib",
         [](const qp::TempleRanks& r, const qp::GetMails& b) {
             EXPECT_GT(r.list_size(), 20000);
             EXPECT_GT(b.maillist_size(), 20000);
             // The copies are whole records: the last row still has the name of the original ones.
             EXPECT_EQ(r.list(r.list_size() - 1).name(), "青鸾");
         }},
    };
    std::vector<std::string> tried;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        tried.push_back(row.kind);
        const accountloop::ReplyRewriter liar = accountloop::replyLiar(row.kind);
        // An ASSERT, since the next step calls the liar, and an empty one must not be called.
        ASSERT_TRUE(static_cast<bool>(liar));
        const qp::TempleRanks ranks = told(liar, "TempleRanks", ranking());
        const qp::GetMails box = told(liar, "MailGetMail", mailBox(2));
        // The checks index rows 0 and 1, so a shorter list has to stop the test first. The
        // comparison is "at least" because the list-filling kinds return more than the two sent.
        ASSERT_EQ(ranks.list_size() >= 2, true);
        ASSERT_EQ(box.maillist_size() >= 2, true);
        row.check(ranks, box);
        // Enums and booleans keep their values.
        EXPECT_TRUE(ranks.hastakenaward());
        EXPECT_EQ(box.maillist(0).type(), qp::MAIL_TYPE_0);
    }
    // The table above is the list the tool offers.
    EXPECT_EQ(tried, accountloop::replyLieKinds());
}

// The name must match exactly. The samples are a prefix of a real kind, another letter case, a
// trailing space, a longer name and the empty string.
TEST(ReplyLies, AnUnknownKindHasNoLiar) {
    for (const char* kind : {"", "int32", "INT32-MIN", "mailbox", "nan ", "lists-4mib-more"}) {
        EXPECT_FALSE(static_cast<bool>(accountloop::replyLiar(kind))) << kind;
    }
}

TEST(ReplyLies, AnEmptyMailBoxIsFilledWithAMadeUpMail) {
    const accountloop::ReplyRewriter liar = accountloop::replyLiar("mailbox-4mib");
    ASSERT_TRUE(static_cast<bool>(liar));
    const qp::GetMails box = told(liar, "MailGetMail", mailBox(0));
    ASSERT_GT(box.maillist_size(), 20000);
    EXPECT_LE(box.ByteSizeLong(), q7proto::kMaxBodyBytes);
    // First and last mail are byte for byte the same, so the filling repeats a single made-up
    // mail.
    EXPECT_EQ(box.maillist(0).SerializeAsString(), box.maillist(box.maillist_size() - 1).SerializeAsString());
    // A body that is no mail box goes out as it came.
    EXPECT_EQ(liar("MailGetMail", "Q7.Protocol.GetMails", std::string("\x0a\x05", 2)), std::string("\x0a\x05", 2));
}

}  // namespace
}  // namespace replylies_test
