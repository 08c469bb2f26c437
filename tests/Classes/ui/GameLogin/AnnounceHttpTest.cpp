// AnnounceHttp: the announcements stored in reply order, every outcome posted (a failed
// transfer and a base URL that cannot be used with an empty array), the request's query, and
// the caps on count and text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/ui/GameLogin/AnnounceHttp.h"
#include "engine/base/CCArray.h"
#include "tests/Classes/ui/GameLogin/LoginTestSupport.h"
#include "tools/httpdemo/loopback/HttpLoopback.h"

namespace {

// Runs announcement requests against a loopback server and compares what ends up in PersonManager
// with what the reply held. A case arranges the server or the base URL, prefill() puts a stale
// record in the stored array, fetch() starts the request and steps frames until the notification
// arrives, and stored() turns the array into plain pairs for comparison. The stale record is what
// exposes an outcome that leaves the array untouched. The array belongs to the PersonManager
// singleton, so it carries over from one round of a test to the next.
class AnnounceHttpTest : public logintest::LoginFixture {
protected:
    // Starts a request and steps until "UIAnnouceOfLogin" has been posted.
    void fetch() {
        // The recorder is built before the request starts, so a post made inside the call would be
        // caught by the empty check below.
        modeltest::NotificationRecorder posts({"UIAnnouceOfLogin"});
        auto* announce = new AnnounceHttp();
        announce->requestAnnouncements();
        announce->release();
        // Never posted inside the call: the login screen shows its indicator after it.
        EXPECT_TRUE(posts.entries().empty());
        // A failed ASSERT returns from fetch() alone, not from the test that called it. It also
        // guards the entries()[0] access that follows.
        ASSERT_TRUE(logintest::stepUntil([&] { return posts.entries().size() == 1; }));
        EXPECT_EQ(posts.entries()[0].object, nullptr);
        // Three more frames give a second post the chance to arrive, so the count below rules out
        // a duplicate.
        for (int i = 0; i < 3; ++i) logintest::loginFrame();
        EXPECT_EQ(posts.entries().size(), 1u);
    }
    // The stored announcements as (title, content).
    static std::vector<std::pair<std::string, std::string>> stored() {
        std::vector<std::pair<std::string, std::string>> out;
        engine::CCArray* list = PersonManager::getInstance()->getLoginAnnouncements();
        // A null array and an empty one both come back as an empty vector, so an expected empty
        // list does not tell them apart.
        if (list == nullptr) return out;
        for (unsigned int i = 0; i < list->count(); ++i) {
            auto* announce = dynamic_cast<Announce*>(list->objectAtIndex(i));
            // A usable record has exactly one content entry and a gotopanel of -1. Another shape
            // is turned into a marker pair that no expected list contains, so it fails the
            // comparison instead of being skipped.
            if (announce == nullptr || announce->content.size() != 1 || announce->gotopanel != -1) {
                out.emplace_back("(bad record)", "");
                continue;
            }
            out.emplace_back(announce->subject, announce->content[0]);
        }
        return out;
    }
    // Puts an old announcement in the array, which every outcome replaces.
    static void prefill() {
        auto* manager = PersonManager::getInstance();
        // The array is made once and retained so that it outlives this function; later calls find
        // it in the manager and add to it.
        if (manager->getLoginAnnouncements() == nullptr) {
            engine::CCArray* list = engine::CCArray::create();
            list->retain();
            manager->setLoginAnnouncements(list);
        }
        auto* old = new Announce();
        old->subject = "old";
        // The array holds its own reference after addObject, so the one from new is given up right
        // away.
        manager->getLoginAnnouncements()->addObject(old);
        old->release();
    }
};

TEST_F(AnnounceHttpTest, OutcomesAndWhatIsStored) {
    using Stored = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        // Runs after the faults and the base URL have been reset, so a case states only how it
        // differs from a working server.
        std::function<void()> arrange;
        Stored expected;
    };
    const Case cases[] = {
        {"two announcements in reply order",
         [this] { server.setAnnouncements({{"A", "first"}, {"B", "second"}}); }, Stored{{"A", "first"}, {"B", "second"}}},
        {"an empty array", [this] { server.setAnnouncements({}); }, Stored{}},
        {"not JSON",
         [this] {
             accountloop::Fault fault;
             fault.body = "<html>";
             server.setFault(accountloop::Endpoint::Announcements, fault);
         },
         Stored{}},
        {"an object", [this] {
             accountloop::Fault fault;
             // This is valid JSON with a usable title, but the top level is an object and not an
             // array, so nothing is read from it.
             fault.body = "{\"n_title\":\"A\"}";
             server.setFault(accountloop::Endpoint::Announcements, fault);
         },
         Stored{}},
        {"other shapes and types",
         [this] {
             accountloop::Fault fault;
             // Four elements give two records. The 1 and the null are not objects and are skipped,
             // the title 5 is not a string and becomes empty while its content "c" is kept, and
             // the absent n_content of the last becomes empty.
             fault.body = "[1,{\"n_title\":5,\"n_content\":\"c\"},null,{\"n_title\":\"t\"}]";
             server.setFault(accountloop::Endpoint::Announcements, fault);
         },
         Stored{{"", "c"}, {"t", ""}}},
        {"a failed transfer",
         [this] {
             accountloop::Fault fault;
             fault.closeWithoutReply = true;
             server.setFault(accountloop::Endpoint::Announcements, fault);
         },
         Stored{}},
        {"a 500 with a body is a reply",
         [this] {
             accountloop::Fault fault;
             fault.status = 500;
             // The status does not decide the outcome: the body of a 500 is read like that of any
             // other reply.
             fault.body = "[{\"n_title\":\"E\",\"n_content\":\"e\"}]";
             server.setFault(accountloop::Endpoint::Announcements, fault);
         },
         Stored{{"E", "e"}}},
        {"a refused port", [] { accountproto::setBaseUrlOverride("http://127.0.0.1:9/relay-kv-master"); }, Stored{}},
        {"not configured", [] { accountproto::setBaseUrlOverride(""); }, Stored{}},
    };
    for (const Case& c : cases) {
        // The reset comes before arrange(), because earlier cases leave a fault behind and the
        // last two replace the base URL.
        server.clearFaults();
        accountproto::setBaseUrlOverride(server.baseUrl());
        c.arrange();
        prefill();
        fetch();
        EXPECT_EQ(stored(), c.expected) << c.name;
    }
}

// A bare loopback server stands in for the account server because it keeps the raw query of the
// requests it receives. A ChannelCode of -1 or an empty one is left out of the query, while 0 is
// sent like 12. The kirelhack flag, set for the last case, does not change the channel from
// "local".
TEST_F(AnnounceHttpTest, ChannelCodeInTheQuery) {
    httploop::Server plain;
    plain.on("POST", "/relay-kv-master/api/open/announcements", {httploop::Reply::text(200, "[]")});
    ASSERT_TRUE(plain.start());
    accountproto::setBaseUrlOverride(plain.url("/relay-kv-master"));
    struct Case {
        const char* code;
        bool kirelhack;
        const char* query;
    };
    const Case cases[] = {
        {"0", false, "channel=local&channelCode=0"},
        {"-1", false, "channel=local"},
        {"", false, "channel=local"},
        {"12", true, "channel=local&channelCode=12"},
    };
    for (const Case& c : cases) {
        settings["ChannelCode"] = c.code;
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("kirelhack", c.kirelhack);
        // The server keeps the requests of earlier rounds, so the count is compared with the one
        // taken here; exactly one more request may come from a fetch.
        const size_t before = plain.requests().size();
        fetch();
        const auto requests = plain.requests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().rawQuery, c.query) << c.code;
        EXPECT_EQ(requests.back().method, "POST");
        EXPECT_EQ(requests.back().header("Content-Type"), "application/json");
    }
    plain.stop();
}

TEST_F(AnnounceHttpTest, CountAndTextCaps) {
    // 51 announcements; a title of 4095 ASCII bytes and a three-byte character across the cut.
    std::string body = "[";
    // The cap is 4096 bytes. The 4095 letters leave room for one byte, and the next character
    // needs three, so it is dropped whole and the kept title is 4095 bytes long, not 4096 with a
    // broken tail.
    const std::string longTitle = std::string(4095, 'a') + "\xE4\xB8\x80" + "tail";
    body += "{\"n_title\":\"" + longTitle + "\",\"n_content\":\"" + std::string(5000, 'c') + "\"}";
    // The loop adds t1 to t50 after the long first entry, 51 in all. With 50 kept, the last one is
    // t49 at index 49.
    for (int i = 1; i < 51; ++i) body += ",{\"n_title\":\"t" + std::to_string(i) + "\",\"n_content\":\"c\"}";
    body += "]";
    auto* announce = new AnnounceHttp();
    // The body goes straight to the reply handler, so this test needs no transfer and no stepping
    // of frames.
    announce->onAnnouncementsReply(body);
    announce->release();
    const auto list = stored();
    ASSERT_EQ(list.size(), 50u);
    EXPECT_EQ(list[0].first, std::string(4095, 'a'));
    EXPECT_EQ(list[0].second, std::string(4096, 'c'));
    EXPECT_EQ(list[49].first, "t49");
    EXPECT_EQ(log.count("announcements: only the first 50 are read"), 1u);
}

// Replies the reader cannot take (nested past its limit, or longer than the list cap) are read
// as a body that is not JSON: the array is emptied and the notification posted.  At the cap
// a reply is read.
TEST_F(AnnounceHttpTest, RepliesTooDeepOrTooLongAreReadAsNotJson) {
    using Stored = std::vector<std::pair<std::string, std::string>>;
    const std::string element = "{\"n_title\":\"T\",\"n_content\":\"C\"}";
    // The body sizes follow this constant, but the expected log text below spells the cap out as
    // 1048576, so the two have to change together.
    const size_t cap = accountproto::kMaxListReplyBytes;
    struct Case {
        const char* name;
        std::string body;
        Stored expected;
        bool refusedLine;
    };
    // In the case with one deeply nested announcement a good element comes first, and it is
    // discarded too: a reply is taken whole or not at all. Deep nesting empties the array without
    // the refusal line, which belongs to the length check.
    const Case cases[] = {
        {"arrays 1001 deep", logintest::nestedArrays(1001), Stored{}, false},
        {"objects 1001 deep", logintest::nestedObjects(1001), Stored{}, false},
        {"arrays 5000 deep", logintest::nestedArrays(5000), Stored{}, false},
        {"objects 5000 deep", logintest::nestedObjects(5000), Stored{}, false},
        {"an announcement nested deep", "[" + element + ",{\"n_title\":" + logintest::nestedArrays(2000) + "}]",
         Stored{}, false},
        {"exactly at the cap", logintest::arrayOfSize(element, cap), Stored{{"T", "C"}}, false},
        {"one byte over the cap", logintest::arrayOfSize(element, cap + 1), Stored{}, true},
    };
    const std::string refused =
        "announcements reply refused: " + std::to_string(cap + 1) + " bytes, over the 1048576-byte cap";
    for (const Case& c : cases) {
        accountloop::Fault fault;
        fault.body = c.body;
        server.setFault(accountloop::Endpoint::Announcements, fault);
        prefill();
        // The log is cleared in each round, so the count below covers this reply alone.
        log.clear();
        fetch();
        EXPECT_EQ(stored(), c.expected) << c.name;
        EXPECT_EQ(log.count(refused), c.refusedLine ? 1u : 0u) << c.name;
    }
}

}  // namespace
