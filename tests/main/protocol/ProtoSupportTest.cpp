// q7proto: parse results, the failure report and its limiter, serialize, the bounded list
// readers and the routing of the runtime's log lines.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <google/protobuf/stubs/logging.h>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace qp = ::Q7::Protocol;
using q7proto::ParseResult;

// Keeps each value's low eight bits, so 0xA0 becomes one raw byte, and zero bytes survive because
// the length comes from the list.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

TEST(ProtoSupport, ParseReportsEachResult) {
    // In the protobuf wire format 0x08 is the tag of field 1 as a varint (1 << 3 | 0), so this is
    // label 7.
    const std::string login = bytes({0x08, 0x07});
    // The tag alone, with the value it announces cut off.
    const std::string truncated = bytes({0x08});
    const std::string tooLarge(q7proto::kMaxBodyBytes + 1, '\0');
    const std::string atCap(q7proto::kMaxBodyBytes, '\0');  // zero tag at once: ends early
    struct Case {
        const char* what;
        const void* data;
        size_t size;
        ParseResult expected;
    } cases[] = {
        {"complete login", login.data(), login.size(), ParseResult::Ok},
        {"empty body, required field", nullptr, 0, ParseResult::MissingRequired},
        {"truncated varint", truncated.data(), truncated.size(), ParseResult::Malformed},
        {"one byte above the cap", tooLarge.data(), tooLarge.size(), ParseResult::TooLarge},
        {"at the cap, zero tag", atCap.data(), atCap.size(), ParseResult::Malformed},
        // Refused by its size alone: the pointer is never read and the size never narrowed.
        {"SIZE_MAX", login.data(), SIZE_MAX, ParseResult::TooLarge},
        {"null data with a size", nullptr, 4, ParseResult::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new message for each case, so no field set by an earlier case can satisfy a required
        // one.
        qp::Login m;
        EXPECT_EQ(q7proto::parse(c.data, c.size, &m), c.expected);
    }
    // The same null pointer and zero size gave MissingRequired for Login. An empty body is valid
    // when the message type has no required fields.
    qp::DeleteNpc none;
    EXPECT_EQ(q7proto::parse(nullptr, 0, &none), ParseResult::Ok);
}

// Parsing must replace the message, not merge into it, or a reused object would keep values from
// the previous body.
TEST(ProtoSupport, ParseClearsTheMessageFirst) {
    qp::Login m;
    m.set_label(5);
    m.set_needshowguide(true);
    m.mutable_character()->set_id(9);
    const std::string other = bytes({0x08, 0x07});
    ASSERT_EQ(q7proto::parse(other.data(), other.size(), &m), ParseResult::Ok);
    EXPECT_EQ(m.label(), 7);
    EXPECT_FALSE(m.has_needshowguide());
    EXPECT_FALSE(m.has_character());

    qp::TopUp big;
    big.set_dollar(1);
    // The size check rejects this body before any field is read, yet the old dollar must still be
    // gone.
    const std::string huge(q7proto::kMaxBodyBytes + 1, '\0');
    EXPECT_EQ(q7proto::parse(huge.data(), huge.size(), &big), ParseResult::TooLarge);
    EXPECT_FALSE(big.has_dollar());
}

TEST(ProtoSupport, MissingRequiredKeepsTheBodyFieldsAndLogsNothing) {
    enginetest::LogCapture log;
    qp::TopUp m;
    // The tags 0x08 and 0x18 are fields 1 and 3; field 2, tag 0x10, is the one left out.
    const std::string body = bytes({0x08, 0x05, 0x18, 0x02});  // dollar 5, newvip 2, no newdollar
    EXPECT_EQ(q7proto::parse(body.data(), body.size(), &m), ParseResult::MissingRequired);
    EXPECT_EQ(m.dollar(), 5);
    EXPECT_EQ(m.newvip(), 2);
    EXPECT_FALSE(m.has_newdollar());
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// The same wording stands in parentheses in the report lines expected below, so a changed name has
// to be changed there too.
TEST(ProtoSupport, ResultNames) {
    EXPECT_STREQ(q7proto::toString(ParseResult::Ok), "ok");
    EXPECT_STREQ(q7proto::toString(ParseResult::TooLarge), "too large");
    EXPECT_STREQ(q7proto::toString(ParseResult::Malformed), "malformed");
    EXPECT_STREQ(q7proto::toString(ParseResult::MissingRequired), "missing required fields");
}

// Not atomic: it may be changed only while no other thread can be reporting, as the threaded test
// does after its joins.
int64_t g_fakeNowMs = 0;
int64_t fakeNow() { return g_fakeNowMs; }

// Installs the fake clock and a fresh limiter for one test, and restores both.
class FakeReportClock {
public:
    // setReportClock hands back the clock it replaces, which is kept for the destructor. The reset
    // drops any suppression left over from an earlier test.
    FakeReportClock() : previous_(q7proto::setReportClock(&fakeNow)) {
        g_fakeNowMs = 1000000;
        q7proto::resetReportLimiter();
    }
    // Clearing the limiter as well keeps times taken from the fake clock from being compared with
    // the restored one.
    ~FakeReportClock() {
        q7proto::setReportClock(previous_);
        q7proto::resetReportLimiter();
    }

private:
    q7proto::MillisecondClock previous_;
};

TEST(ProtoSupport, FailureReportIsLimitedPerNameAndMinute) {
    FakeReportClock clock;
    enginetest::LogCapture log;
    const std::string bad = bytes({0x08});
    const std::string missing;  // a TopUp needs three fields
    qp::TopUp m;

    EXPECT_FALSE(q7proto::parseOrReport("DataTopUp", bad.data(), bad.size(), &m));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "Engine: protocol: DataTopUp body of 1 bytes not applied (malformed)");

    // Suppressed for 60 s of the clock...
    EXPECT_FALSE(q7proto::parseOrReport("DataTopUp", missing.data(), 0, &m));
    // Now 59999 ms after the logged failure, one short of the minute. Failures are limited by name
    // and not by reason, so the missing-fields one above was held back as well.
    g_fakeNowMs += 59999;
    EXPECT_FALSE(q7proto::parseOrReport("DataTopUp", bad.data(), bad.size(), &m));
    EXPECT_EQ(log.lines().size(), 1u);

    // ...while another name reports at once.
    EXPECT_FALSE(q7proto::parseOrReport("DataGetDailyTopUpAward", bad.data(), bad.size(), &m));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[1], "Engine: protocol: DataGetDailyTopUpAward body of 1 bytes not applied (malformed)");

    // After the minute the next failure is logged with the count it stood for.
    g_fakeNowMs += 1;
    // Exactly 60000 ms after the first report, which is enough. The "2 more" are the two held-back
    // DataTopUp failures; the one being logged is not among them.
    EXPECT_FALSE(q7proto::parseOrReport("DataTopUp", missing.data(), 0, &m));
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[2],
              "Engine: protocol: DataTopUp body of 0 bytes not applied (missing required fields) (2 more)");

    // A success logs nothing and does not count.
    const std::string good = bytes({0x08, 0x01, 0x10, 0x02, 0x18, 0x03});
    // All three required fields are present: dollar 1, newdollar 2, newvip 3.
    EXPECT_TRUE(q7proto::parseOrReport("DataTopUp", good.data(), good.size(), &m));
    g_fakeNowMs += 60000;
    EXPECT_FALSE(q7proto::parseOrReport("DataTopUp", bad.data(), bad.size(), &m));
    ASSERT_EQ(log.lines().size(), 4u);
    // No "more" suffix: the count restarted with the previous report, and the success in between
    // added nothing.
    EXPECT_EQ(log.lines()[3], "Engine: protocol: DataTopUp body of 1 bytes not applied (malformed)");
}

TEST(ProtoSupport, FailureReportNeverShowsTheBody) {
    FakeReportClock clock;
    enginetest::LogCapture log;
    // generalError with error 2 (not a ProtoError) and a message the server controls.
    const std::string body = bytes({0x08, 0x02, 0x12, 0x05, '%', 's', '%', 'n', 'X'});
    // Proto2 keeps an unknown enum number among the unknown fields and leaves the field unset, so
    // the result is missing required fields although the bytes are well formed.
    qp::GeneralError m;
    EXPECT_FALSE(q7proto::parseOrReport("generalError", body.data(), body.size(), &m));
    ASSERT_EQ(log.lines().size(), 1u);
    // The exact match proves that neither the text nor its % sequences reach the log; only the
    // name, size and result do.
    EXPECT_EQ(log.lines()[0], "Engine: protocol: generalError body of 9 bytes not applied (missing required fields)");
}

// Four threads make 200 failing calls each, 800 in all, while the fake clock stands still, so they
// share one suppression window.
TEST(ProtoSupport, FailureReportLimiterIsThreadSafe) {
    FakeReportClock clock;
    enginetest::LogCapture log;
    const std::string bad = bytes({0x08});
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&bad] {
            for (int i = 0; i < 200; ++i) {
                // Each call parses into its own message, since only the limiter is meant to be
                // shared between the threads.
                qp::TopUp m;
                q7proto::parseOrReport("ThreadedName", bad.data(), bad.size(), &m);
            }
        });
    }
    // The threads hold a reference to bad and read the clock, so they must end before the clock
    // moves.
    for (auto& t : threads) t.join();
    EXPECT_EQ(log.count("ThreadedName"), 1u);
    g_fakeNowMs += 60000;
    qp::TopUp m;
    q7proto::parseOrReport("ThreadedName", bad.data(), bad.size(), &m);
    // 800 failures less the one logged leaves 799; the failure that triggers this line is not
    // counted.
    EXPECT_TRUE(log.contains("(799 more)"));
}

TEST(ProtoSupport, SerializeRefusesAnIncompleteMessage) {
    enginetest::LogCapture log;
    qp::Login login;
    login.mutable_character()->set_id(3);  // label missing, character incomplete
    // Old content shows that a refused call empties the output and does not leave it untouched.
    std::string out = "stale";
    EXPECT_FALSE(q7proto::serialize(login, &out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(log.contains("protocol: Q7.Protocol.Login not serialised (missing required fields)"));

    login.set_label(1);
    EXPECT_FALSE(q7proto::serialize(login, &out));  // still incomplete inside character
    // Zero is enough here, because a required field needs to be set, not to be non-zero.
    login.mutable_character()->set_horseinterferecount(0);
    login.mutable_character()->set_horsegeniusinterferecount(0);
    ASSERT_TRUE(q7proto::serialize(login, &out));
    // Label 1, then field 2 with length 8: id 3 takes two bytes, and the two zero counts take
    // three each because their tags need two bytes (0xA0 0x05 is field 84, 0xA8 0x05 is field 85).
    EXPECT_EQ(out, bytes({0x08, 0x01, 0x12, 0x08, 0x08, 0x03, 0xA0, 0x05, 0x00, 0xA8, 0x05, 0x00}));
    EXPECT_FALSE(q7proto::serialize(login, nullptr));
}

TEST(ProtoSupport, BoundedListReaders) {
    qp::DeleteNpc ids;
    ids.add_npcids(5);
    ids.add_npcids(6);
    EXPECT_EQ(q7proto::at_or(ids.npcids(), 0, int64_t{-1}), 5);
    EXPECT_EQ(q7proto::at_or(ids.npcids(), 1, int64_t{-1}), 6);
    // The list holds two ids, so 2 is the first index past the end; negative indexes must give the
    // fallback too.
    for (int outside : {2, -1, INT_MIN, INT_MAX}) {
        EXPECT_EQ(q7proto::at_or(ids.npcids(), outside, int64_t{-1}), -1) << outside;
    }

    qp::AllNpc list;
    list.add_npclist()->set_id(77);
    EXPECT_EQ(q7proto::at_or_default(list.npclist(), 0).id(), 77);
    for (int outside : {1, -1, INT_MAX}) {
        // Comparing addresses shows that the shared default instance itself is returned, not a
        // copy, so the reference stays valid.
        EXPECT_EQ(&q7proto::at_or_default(list.npclist(), outside), &qp::Npc::default_instance()) << outside;
    }
    qp::AllNpc empty;
    EXPECT_EQ(q7proto::at_or_default(empty.npclist(), 0).id(), 0);
}

TEST(ProtoSupport, RuntimeLogLinesGoThroughTheEngineLog) {
    q7proto::initialise();  // idempotent; the environment ran it already
    {
        enginetest::LogCapture log;
        GOOGLE_LOG(WARNING) << "probe " << 42;
        // Must stay directly below the GOOGLE_LOG line, as the expected text contains that line's
        // number.
        const int line = __LINE__ - 1;
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], "Engine: [libprotobuf WARNING " + std::string(__FILE__) + ":" +
                                      std::to_string(line) + "] probe 42");
    }
    // A handler installed over ours gets the lines; putting ours back routes them again.
    static std::vector<std::string> seen;
    // The vector is static so that the captureless lambda can reach it, and so it keeps its lines
    // if the test is repeated in one process.
    seen.clear();
    google::protobuf::LogHandler* ours = google::protobuf::SetLogHandler(
        [](google::protobuf::LogLevel, const char*, int, const std::string& text) { seen.push_back(text); });
    enginetest::LogCapture log;
    GOOGLE_LOG(ERROR) << "to the other handler";
    // Without this, later tests in the process would still log into seen.
    google::protobuf::SetLogHandler(ours);
    GOOGLE_LOG(ERROR) << "to the engine log";
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "to the other handler");
    // Only the second message arrives here, so the replaced handler did not also receive the
    // first.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("[libprotobuf ERROR "), std::string::npos);
    EXPECT_NE(log.lines()[0].find("] to the engine log"), std::string::npos);
}

}  // namespace
