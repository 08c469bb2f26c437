// Validation against the loopback account server: the requests as the server saw them, the
// login and registration replies and what they change, failures, the server-list exchange with
// its retries, the object's life and the secrets kept out of every log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/CCNode.h"
#include "tests/Classes/ui/GameLogin/LoginTestSupport.h"
#include "tests/extensions/network/HttpTestSupport.h"
#include "tools/httpdemo/loopback/HttpLoopback.h"

using accountloop::Endpoint;
using accountloop::Fault;
using logintest::ReplyCatcher;

namespace {

// Runs `Validation` against a loopback account server and checks both ends: what the server
// received, and what the reply did to the screen, the login token, the server list and the log.
// Login and registration answer a target object, while a server-list exchange ends with the
// "uiLoadOK" post, so the tests wait on one or the other by stepping frames. A `Fault` set on an
// endpoint replaces the server's own answer. Words that must stay out of the logs are gathered in
// `secrets`, including tokens known only once a reply has come.
class ValidationTest : public logintest::LoginFixture {
protected:
    // Made on first use and shared for the rest of the test, so its replies pile up: callers read
    // `back()` or a known index, and a test that needs an exact count makes its own catcher.
    ReplyCatcher* catcher() {
        if (m_catcher == nullptr) m_catcher = new ReplyCatcher();
        return m_catcher;
    }
    void TearDown() override {
        // Gives back the reference from `new` in `catcher()`; a test that never asked for one has
        // nothing to release.
        if (m_catcher != nullptr) m_catcher->release();
        LoginFixture::TearDown();
    }
    // A login answered with `body` by the server.
    void scriptLogin(const std::string& body, int status = 0) {
        Fault fault;
        fault.body = body;
        fault.status = status;
        // Setting a fault again replaces the one before, so table tests call this once for each
        // case before the login is sent.
        server.setFault(Endpoint::Login, fault);
    }

private:
    ReplyCatcher* m_catcher = nullptr;
};

// The character comes first here, the reverse of the `std::string` constructor it calls.
std::string repeated(char c, size_t n) {
    return std::string(n, c);
}

// Sends one request of each kind in a fixed order, login, registration, server list, because the
// expected table below is matched by index.
TEST_F(ValidationTest, RequestsAsTheServerSawThem) {
    secrets = {"pass1234", scrambledAtFixedClock("pass1234"), "newpass9", scrambledAtFixedClock("newpass9")};
    ASSERT_TRUE(answerOf(Validation::kKindLogin, "hero", "pass1234", catcher()));
    ASSERT_TRUE(answerOf(Validation::kKindRegister, "newbie", "newpass9", catcher()));
    modeltest::NotificationRecorder posts({"uiLoadOK"});
    Singleton<ServerManager>::getInstance()->requestServerList();
    // The list exchange has no target to answer, so its end is seen by the post.
    ASSERT_TRUE(logintest::stepUntil([&] { return posts.entries().size() == 1; }));

    struct Seen {
        const char* method;
        std::string path;
        std::vector<std::string> names;
        size_t bodyLength;
        const char* shape;
        // Whether the server found the body to agree with the query. Only the registration carries
        // its name and password in both places; the other two send no body.
        bool bodyMatches;
    };
    // The newline at the end is part of the body and counts in its length: 14 bytes around and
    // including "newbie", plus the scrambled password.
    const std::string registerBody = "[\"newbie\",\"" + scrambledAtFixedClock("newpass9") + "\"]\n";
    const Seen expected[] = {
        {"GET", "/relay-kv-master/api/user/login", {"username", "password", "time", "platformAlias"}, 0, "none", false},
        {"POST", "/relay-kv-master/api/user/register", {"username", "password", "time"}, registerBody.size(),
         "array[string,string]", true},
        {"POST", "/relay-kv-master/api/open/servers", {"channel", "channelCode", "version", "platform"}, 0, "none",
         false},
    };
    const auto seen = server.requests();
    // Stops the test on another count, since the loop uses `i` on both the requests seen and the
    // three expected rows.
    ASSERT_EQ(seen.size(), 3u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].method, expected[i].method) << i;
        EXPECT_EQ(seen[i].path, expected[i].path) << i;
        EXPECT_EQ(seen[i].queryNames, expected[i].names) << i;
        EXPECT_EQ(seen[i].contentType, "application/json") << i;
        EXPECT_EQ(seen[i].bodyLength, expected[i].bodyLength) << i;
        EXPECT_EQ(seen[i].bodyShape, expected[i].shape) << i;
        EXPECT_EQ(seen[i].bodyMatchesQuery, expected[i].bodyMatches) << i;
    }
    // The login went through: its token belongs to the account, the registration made one.
    ASSERT_EQ(catcher()->replies.size(), 2u);
    EXPECT_EQ(catcher()->replies[1], "ok");
    EXPECT_EQ(server.tokenOwner(catcher()->replies[0]), "hero");
    // The token the screen received is also the one kept for later use.
    EXPECT_EQ(GameInfo::getInstance()->getLoginToken(), catcher()->replies[0]);
    EXPECT_TRUE(server.hasAccount("newbie"));
    // The login time comes from the fixture's fixed clock, which also makes the scrambled
    // passwords above predictable.
    EXPECT_EQ(GameInfo::getInstance()->getLoginTime(), logintest::kFixedTimestamp);
    // The server issues the token during the test, so it can join the secrets only now.
    secrets.push_back(catcher()->replies[0]);
    // The login URL is logged with its values hidden.
    EXPECT_TRUE(log.contains("setLoginUrl==http://127.0.0.1:" + std::to_string(server.port()) +
                             "/relay-kv-master/api/user/login?username=***&password=***&time=***&platformAlias=***"));
}

// Uses the server's own answers, with no fault set, so both sides' rules are run together.
TEST_F(ValidationTest, ServerRepliesToLoginAndRegistration) {
    struct Case {
        const char* name;
        int kind;
        std::string user;
        std::string password;
        std::string reply;
    };
    // The rows depend on their order: "second_1" is registered in the fifth and logs in with the
    // last. The codes mean different things by kind. At login "1" is an unknown name and "2" a
    // wrong password; at registration "1" is a bad name, "2" a bad password and "3" a name already
    // taken. Names and passwords of 21 characters are refused as too long.
    const Case cases[] = {
        {"login", Validation::kKindLogin, "hero", "pass1234", "(token)"},
        {"unknown name", Validation::kKindLogin, "nobody", "pass1234", "1"},
        {"wrong password", Validation::kKindLogin, "hero", "pass1235", "2"},
        {"password outside the alphabet", Validation::kKindLogin, "hero", "pass!234", "2"},
        {"registration", Validation::kKindRegister, "second_1", "abc", "ok"},
        {"name taken", Validation::kKindRegister, "hero", "abc", "3"},
        {"name with a blank", Validation::kKindRegister, "a b", "abc", "1"},
        {"name too long", Validation::kKindRegister, repeated('n', 21), "abc", "1"},
        {"empty name", Validation::kKindRegister, "", "abc", "1"},
        {"password outside the alphabet", Validation::kKindRegister, "third", "ab-c", "2"},
        {"password too long", Validation::kKindRegister, "fourth", repeated('p', 21), "2"},
        {"empty password", Validation::kKindRegister, "fifth", "", "2"},
        {"login with the new account", Validation::kKindLogin, "second_1", "abc", "(token)"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(answerOf(c.kind, c.user, c.password, catcher())) << c.name;
        const std::string reply = catcher()->replies.back();
        // The token differs from run to run, so the table holds a marker and the reply is checked
        // by its length and by the account the server issued it to.
        if (std::string(c.reply) == "(token)") {
            EXPECT_EQ(reply.size(), 32u) << c.name;
            EXPECT_EQ(server.tokenOwner(reply), c.user) << c.name;
            secrets.push_back(reply);
        } else {
            EXPECT_EQ(reply, c.reply) << c.name;
        }
    }
    secrets.push_back("pass1234");
    secrets.push_back(scrambledAtFixedClock("pass1234"));
}

TEST_F(ValidationTest, LoginRepliesAndTheToken) {
    const std::string oldToken = "old-token-0123456";
    const std::string token32 = repeated('t', 32);
    const std::string guest = "[\"GuestAcct001\",\"GuestPass001\",\"tok-0123456789ab\"]";
    // The guest form must be over 32 bytes, or it would be taken for a bare token; this one has
    // 50.
    ASSERT_GT(guest.size(), 32u);
    struct Case {
        const char* name;
        std::string body;
        int status;
        std::string screen;  // what the screen receives
        std::string token;   // the token afterwards
        bool rejected;       // logged as rejected
    };
    // The length of the body picks how it is read. Up to 10 bytes it is a code, passed to the
    // screen with the token left alone. From 11 to 32 bytes it is a token, refused if it holds a
    // control byte. From 33 bytes on it must be a JSON array of three fitting strings: guest name,
    // guest password, token. A refused body reaches the screen as empty text. The status does not
    // matter while there is a body, as the two rows with 500 show.
    const Case cases[] = {
        {"32 bytes is a token", token32, 0, token32, token32, false},
        {"11 bytes is a token", "abcdefghijk", 0, "abcdefghijk", "abcdefghijk", false},
        {"error code 1", "1", 0, "1", oldToken, false},
        {"error code 4", "4", 0, "4", oldToken, false},
        {"empty body", "", 0, "", oldToken, false},
        {"10 bytes is an error code", "0123456789", 0, "0123456789", oldToken, false},
        {"a token with a control byte", repeated('t', 20) + "\x01", 0, "", oldToken, true},
        {"33 bytes are read as JSON", repeated('u', 33), 0, "", oldToken, true},
        {"40 bytes, not JSON", repeated('v', 40), 0, "", oldToken, true},
        {"JSON null", "null" + repeated(' ', 40), 0, "", oldToken, true},
        {"an object", "{\"GuestA\":\"a\",\"GuestP\":\"b\",\"t\":\"tok-0123456789ab\"}", 0, "", oldToken, true},
        {"two strings", "[\"GuestAcct001\",\"tok-0123456789abcdef\"]", 0, "", oldToken, true},
        {"four strings", "[\"GuestAcct001\",\"GuestPass001\",\"tok-0123456789ab\",\"x\"]", 0, "", oldToken, true},
        {"a number among them", "[\"GuestAcct001\",\"GuestPass001\",12345678901234567]", 0, "", oldToken, true},
        {"an empty string", "[\"\",\"GuestPass001\",\"tok-0123456789abcdef\"]", 0, "", oldToken, true},
        {"a token too short", "[\"GuestAcct001\",\"GuestPass001\",\"short\",\"\"]", 0, "", oldToken, true},
        {"a guest text over 64 bytes", "[\"" + repeated('g', 65) + "\",\"GuestPass001\",\"tok-0123456789ab\"]", 0, "",
         oldToken, true},
        {"three strings: the guest account", guest, 0, guest, "tok-0123456789ab", false},
        {"a 500 with a body is a reply", "2", 500, "2", oldToken, false},
        {"a 500 with a token is a reply", token32, 500, token32, token32, false},
    };
    for (const Case& c : cases) {
        GameInfo::getInstance()->setLoginToken(oldToken);
        // Set after the token, because setting a new token clears the account recorded for the old
        // one.
        GameInfo::getInstance()->setLoginTokenAccount("old");
        scriptLogin(c.body, c.status);
        // Cleared for each case, so that a line from an earlier body of the same size cannot
        // answer the checks below.
        log.clear();
        ASSERT_TRUE(answerOf(Validation::kKindLogin, "hero", "pass1234", catcher())) << c.name;
        EXPECT_EQ(catcher()->replies.back(), c.screen) << c.name;
        EXPECT_EQ(GameInfo::getInstance()->getLoginToken(), c.token) << c.name;
        // The token is recorded as issued for the account that logged in (the guest form
        // names its own).
        const std::string owner = c.token == oldToken ? "old" : c.body == guest ? "GuestAcct001" : "hero";
        EXPECT_EQ(GameInfo::getInstance()->getLoginTokenAccount(), owner) << c.name;
        // Checked both ways: a refused body must log this line and an accepted one must not. The
        // line tells the size and not the content, which could be a token.
        EXPECT_EQ(log.contains("account reply rejected: <" + std::to_string(c.body.size()) + " bytes>"), c.rejected)
            << c.name;
        EXPECT_TRUE(log.contains("登录->返回状态 = <" + std::to_string(c.body.size()) + " bytes>")) << c.name;
    }
    auto* defaults = engine::CCUserDefault::sharedUserDefault();
    // The pair comes from the accepted guest row; the two logins after it bring no guest account
    // and leave it stored.
    EXPECT_EQ(defaults->getStringForKey("GuestA"), "GuestAcct001");
    EXPECT_EQ(defaults->getStringForKey("GuestP"), "GuestPass001");
    // Already on disk: the guest pair is flushed as it is stored.
    const std::string onDisk = enginetest::readFile(engine::CCUserDefault::getSettingsFilePath());
    EXPECT_NE(onDisk.find("GuestAcct001"), std::string::npos);
    EXPECT_NE(onDisk.find("GuestPass001"), std::string::npos);
    // A new token forgets the account of the old one.
    GameInfo::getInstance()->setLoginToken("another-token-0");
    EXPECT_EQ(GameInfo::getInstance()->getLoginTokenAccount(), "");
    secrets = {"pass1234", scrambledAtFixedClock("pass1234"), token32, "tok-0123456789ab", "abcdefghijk"};
}

TEST_F(ValidationTest, RegistrationRepliesReachTheScreen) {
    struct Case {
        std::string body;
        std::string logged;
    };
    // The screen gets the body unchanged, while the log shows it only when it is short and
    // printable: 16 bytes are written out, 17 become "<17 bytes>", and three bytes with a line
    // break in them become "<3 bytes>", which keeps one reply on one log line.
    const Case cases[] = {
        {"ok", "ok"},
        {"3", "3"},
        {"", ""},
        {"exactly-16-bytes", "exactly-16-bytes"},
        {"seventeen-bytes!!", "<17 bytes>"},
        {"a\nb", "<3 bytes>"},
    };
    for (const Case& c : cases) {
        Fault fault;
        fault.body = c.body;
        server.setFault(Endpoint::Register, fault);
        log.clear();
        ASSERT_TRUE(answerOf(Validation::kKindRegister, "hero", "pass1234", catcher())) << c.body;
        EXPECT_EQ(catcher()->replies.back(), c.body);
        EXPECT_TRUE(log.contains("注册->返回状态 = " + c.logged)) << c.body;
    }
    secrets = {"pass1234", scrambledAtFixedClock("pass1234")};
}

// A failed login or registration is not retried, unlike a server list: the screen gets one empty
// answer and the stored token stays.
TEST_F(ValidationTest, FailedLoginIsAnsweredAtOnceWithoutServerListRequests) {
    struct Case {
        const char* name;
        // A `std::function`, as these arrangements need the fixture's server.
        std::function<void()> arrange;
        // How many requests the loopback server counts for one exchange. A connection it closes
        // without a reply still counts; one sent to another port never reaches it.
        size_t requestsSeen;
    };
    const Case cases[] = {
        {"closed without a reply",
         [this] {
             // Set on both endpoints, because each arrangement is used for a login and then for a
             // registration.
             Fault fault;
             fault.closeWithoutReply = true;
             server.setFault(Endpoint::Login, fault);
             server.setFault(Endpoint::Register, fault);
         },
         1},
        {"a 500 without a body",
         [this] {
             // The missing body makes this a failure; a 500 with a body is taken as a reply.
             Fault fault;
             fault.status = 500;
             fault.body = "";
             server.setFault(Endpoint::Login, fault);
             server.setFault(Endpoint::Register, fault);
         },
         1},
        {"a refused port", [] { accountproto::setBaseUrlOverride("http://127.0.0.1:9/relay-kv-master"); }, 0},
    };
    for (const Case& c : cases) {
        for (int kind : {Validation::kKindLogin, Validation::kKindRegister}) {
            // Faults and address go back to normal before the case is arranged, as the
            // refused-port case changes the address and the others set faults.
            server.clearFaults();
            accountproto::setBaseUrlOverride(server.baseUrl());
            c.arrange();
            // The server's record grows over the whole test, so each run counts from here.
            const size_t before = server.requests().size();
            GameInfo::getInstance()->setLoginToken("kept-token-0123");
            modeltest::NotificationRecorder posts({"uiLoadOK"});
            // A fresh catcher for each run, since the check below compares its whole list of
            // replies with one empty text.
            auto* screen = new ReplyCatcher();
            ASSERT_TRUE(answerOf(kind, "hero", "pass1234", screen)) << c.name;
            // Nothing else follows: no server-list request, no second answer.
            ASSERT_TRUE(logintest::settleClient());
            // A few more frames give a late post or a second answer the chance to show.
            for (int i = 0; i < 5; ++i) logintest::loginFrame();
            EXPECT_EQ(screen->replies, std::vector<std::string>{""}) << c.name << " " << kind;
            EXPECT_EQ(server.requests().size() - before, c.requestsSeen) << c.name << " " << kind;
            EXPECT_TRUE(posts.entries().empty()) << c.name << " " << kind;
            EXPECT_EQ(GameInfo::getInstance()->getLoginToken(), "kept-token-0123") << c.name;
            screen->release();
        }
    }
    secrets = {"pass1234", scrambledAtFixedClock("pass1234")};
}

TEST_F(ValidationTest, ServerListFillsTheListInReplyOrder) {
    // The ids are out of order on purpose, so keys given by place in the reply can be told from
    // keys given by sorting. The last member takes the values 1, 2 and 0, and only 1 marks a
    // server as recommended.
    accountloop::ServerEntry a{"30", "甲", "10.0.0.1", "7001", "1", 1};
    accountloop::ServerEntry b{"10", "乙", "10.0.0.2", "7002", "2", 2};
    accountloop::ServerEntry c{"20", "丙", "10.0.0.3", "7003", "3", 0};
    server.setServers({a, b, c});
    modeltest::NotificationRecorder posts({"uiLoadOK"});
    // Shown here so that its disappearance can be put down to the end of the exchange.
    Singleton<UILoading>::getInstance()->showLoading(false, false);
    ASSERT_TRUE(logintest::loadingShown());
    Singleton<ServerManager>::getInstance()->requestServerList();
    // The list is emptied as the request is made, before a frame has run.
    EXPECT_EQ(Singleton<ServerManager>::getInstance()->getServerDict()->count(), 0u);
    ASSERT_TRUE(logintest::stepUntil([&] { return posts.entries().size() == 1; }));
    EXPECT_FALSE(logintest::loadingShown());
    EXPECT_EQ(posts.entries()[0].object, nullptr);
    engine::CCDictionary* dict = Singleton<ServerManager>::getInstance()->getServerDict();
    ASSERT_EQ(dict->count(), 3u);
    const accountloop::ServerEntry* entries[] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        // This `server` hides the fixture's loopback server inside the loop; after the loop the
        // name means the loopback server again.
        auto* server = dynamic_cast<ServerConfig*>(dict->objectForKey(std::to_string(i + 1)));
        ASSERT_NE(server, nullptr) << i;
        EXPECT_EQ(server->listKey, std::to_string(i + 1));
        EXPECT_EQ(server->id, entries[i]->id);
        EXPECT_EQ(server->name, entries[i]->name);
        EXPECT_EQ(server->ip, entries[i]->ip);
        EXPECT_EQ(server->port, entries[i]->port);
        EXPECT_EQ(server->status, entries[i]->status);
        EXPECT_EQ(server->recommended, entries[i]->recommend == 1) << i;
    }
    // A second reply of one server leaves only the key "1".
    server.setServers({c});
    Singleton<ServerManager>::getInstance()->requestServerList();
    // The same recorder is still listening, so the second exchange brings the count to two.
    ASSERT_TRUE(logintest::stepUntil([&] { return posts.entries().size() == 2; }));
    dict = Singleton<ServerManager>::getInstance()->getServerDict();
    ASSERT_EQ(dict->count(), 1u);
    EXPECT_EQ(dynamic_cast<ServerConfig*>(dict->objectForKey("1"))->id, "20");
}

// The list before a reply: one entry under "1".
void prefillServerList() {
    auto* manager = Singleton<ServerManager>::getInstance();
    manager->removeAllServers();
    auto* kept = new ServerConfig();
    kept->listKey = "1";
    kept->id = "kept";
    manager->addServer(kept);
    // Drops the reference from `new`, leaving the entry in the hands of the list.
    kept->release();
}

TEST_F(ValidationTest, ServerListReplyShapes) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> ids;  // by key "1".."n"; {"kept"} when unchanged
        // Names by the same keys. The entry from `prefillServerList` has no name, hence the empty
        // text beside "kept".
        std::vector<std::string> names;
    };
    // Only a whole JSON array replaces the list, and an empty one empties it. An element that is
    // not an object takes up no key: in the five-element row the two objects become "1" and "2".
    // An object whose members have other types still makes an entry, with empty texts, so the
    // number 7 as an id is read as "".
    const Case cases[] = {
        {"empty array empties the list", "[]", {}, {}},
        {"not JSON leaves the list", "<html>", {"kept"}, {""}},
        {"an object leaves the list", "{\"server_id\":\"1\"}", {"kept"}, {""}},
        {"null leaves the list", "null", {"kept"}, {""}},
        {"elements that are not objects are skipped",
         "[1,{\"server_id\":\"a\",\"name\":\"A\"},\"x\",null,{\"server_id\":\"b\"}]",
         {"a", "b"},
         {"A", ""}},
        {"members of other types read as empty text",
         "[{\"server_id\":7,\"name\":[\"n\"],\"server_ip\":{},\"server_port\":7100,\"status\":1}]",
         {""},
         {""}},
        {"trailing text is not JSON", "[{\"server_id\":\"a\"}] x", {"kept"}, {""}},
    };
    for (const Case& c : cases) {
        prefillServerList();
        modeltest::NotificationRecorder posts({"uiLoadOK"});
        Fault fault;
        fault.body = c.body;
        server.setFault(Endpoint::ServerList, fault);
        // Sent straight through `Validation`, because `requestServerList` empties the list first
        // and "kept" could then never be seen.
        Validation::create()->sendRequest(Validation::kKindServerList, "", "");
        ASSERT_TRUE(logintest::stepUntil([&] { return posts.entries().size() == 1; })) << c.name;
        engine::CCDictionary* dict = Singleton<ServerManager>::getInstance()->getServerDict();
        // An exact count first, so that an entry left over from before the reply is noticed too.
        ASSERT_EQ(dict->count(), c.ids.size()) << c.name;
        for (size_t i = 0; i < c.ids.size(); ++i) {
            auto* entry = dynamic_cast<ServerConfig*>(dict->objectForKey(std::to_string(i + 1)));
            ASSERT_NE(entry, nullptr) << c.name;
            EXPECT_EQ(entry->id, c.ids[i]) << c.name;
            EXPECT_EQ(entry->name, c.names[i]) << c.name;
            // Entries read from these replies have no usable address, port or status, so those
            // must be empty; the "kept" entry did not come from a reply.
            if (c.ids[i] != "kept") {
                EXPECT_TRUE(entry->ip.empty() && entry->port.empty() && entry->status.empty()) << c.name;
                EXPECT_FALSE(entry->recommended) << c.name;
            }
        }
    }
}

TEST_F(ValidationTest, ServerListCutAtFiveHundred) {
    std::vector<accountloop::ServerEntry> many(501);
    // The ids run from 1000 to 1500, so the entry under key "500" has id 1499 and the one left out
    // is 1500.
    for (size_t i = 0; i < many.size(); ++i) many[i].id = std::to_string(1000 + i);
    server.setServers(many);
    modeltest::NotificationRecorder posts({"uiLoadOK"});
    Singleton<ServerManager>::getInstance()->requestServerList();
    ASSERT_TRUE(logintest::stepUntil([&] { return posts.entries().size() == 1; }));
    engine::CCDictionary* dict = Singleton<ServerManager>::getInstance()->getServerDict();
    ASSERT_EQ(dict->count(), 500u);
    EXPECT_EQ(dynamic_cast<ServerConfig*>(dict->objectForKey("500"))->id, "1499");
    // The cut is told once, not for each server left out.
    EXPECT_EQ(log.count("server list: only the first 500 servers are read"), 1u);
}

// Replies nested deeper than the reader goes, as arrays and as objects, in every reply the
// client reads: each is taken as any other body that is not JSON, and the run goes on.
TEST_F(ValidationTest, RepliesNestedPastTheReadersLimit) {
    const std::string kept = "kept-token-0123";
    for (const size_t depth : {size_t{1001}, size_t{5000}}) {
        for (const std::string& deep : {logintest::nestedArrays(depth), logintest::nestedObjects(depth)}) {
            // The first six characters tell arrays from objects in a failure, without printing
            // thousands of brackets.
            SCOPED_TRACE(deep.substr(0, 6) + " x" + std::to_string(depth));
            // The server list stays as it was.
            prefillServerList();
            modeltest::NotificationRecorder posts({"uiLoadOK"});
            Fault listFault;
            listFault.body = deep;
            server.setFault(Endpoint::ServerList, listFault);
            // Sent without the manager, so that the list filled above is still there to be left
            // alone.
            Validation::create()->sendRequest(Validation::kKindServerList, "", "");
            ASSERT_TRUE(logintest::stepUntil([&] { return posts.entries().size() == 1; }));
            engine::CCDictionary* dict = Singleton<ServerManager>::getInstance()->getServerDict();
            ASSERT_EQ(dict->count(), 1u);
            EXPECT_EQ(dynamic_cast<ServerConfig*>(dict->objectForKey("1"))->id, "kept");

            // A login reply, bare or as the guest form's token: rejected, the token kept, no
            // guest account saved.
            const std::string guestForm = "[\"GuestAcct001\",\"GuestPass001\"," + deep + "]";
            // The nested text is tried as the whole body and as the third element of an otherwise
            // fitting guest form, so a good name and password in front must not get the guest
            // account saved.
            for (const std::string& body : {deep, guestForm}) {
                GameInfo::getInstance()->setLoginToken(kept);
                scriptLogin(body);
                log.clear();
                ASSERT_TRUE(answerOf(Validation::kKindLogin, "hero", "pass1234", catcher()));
                EXPECT_EQ(catcher()->replies.back(), "");
                EXPECT_EQ(GameInfo::getInstance()->getLoginToken(), kept);
                // The size is that of the whole body, so it differs between the bare text and the
                // guest form around it.
                EXPECT_TRUE(log.contains("account reply rejected: <" + std::to_string(body.size()) + " bytes>"));
            }
            EXPECT_EQ(engine::CCUserDefault::sharedUserDefault()->getStringForKey("GuestA"), "");

            // A registration reply reaches its screen as the text it is: the client reads it
            // as a code, never as JSON.
            Fault registerFault;
            registerFault.body = deep;
            server.setFault(Endpoint::Register, registerFault);
            ASSERT_TRUE(answerOf(Validation::kKindRegister, "hero", "pass1234", catcher()));
            // The whole text comes back, thousands of characters included, as registration replies
            // have no length rule on their way to the screen.
            EXPECT_EQ(catcher()->replies.back(), deep);
        }
    }
    secrets = {"pass1234", scrambledAtFixedClock("pass1234")};
}

// The loopback server reads a registration body with the client's parser: one nested past
// its limit is a malformed request, answered with its code and logged like any other.
TEST_F(ValidationTest, TheLoopbackServerTakesANestedRegistrationBodyAsMalformed) {
    // The request is built by the client's own code for its address and headers, and then sent
    // with the nested text as the body in place of the right one.
    const std::string scrambled = scrambledAtFixedClock("abc123");
    const accountproto::WireRequest wire =
        accountproto::registerRequest(server.baseUrl(), "deep_one", scrambled, logintest::kFixedTimestamp);
    for (const std::string& deep : {logintest::nestedArrays(5000), logintest::nestedObjects(5000)}) {
        SCOPED_TRACE(deep.substr(0, 6));
        {
            // Held only while the log is cleared. The server's thread takes the same mutex to
            // append its line, so holding it over the transfer would block the server.
            std::lock_guard<std::mutex> lock(serverLogMutex);
            serverLog.clear();
        }
        // Goes to the HTTP client directly, as `Validation` makes its own body and could not send
        // this one.
        const httptest::Outcome out =
            httptest::transfer(engine::extension::CCHttpRequest::kHttpRequestPost, wire.url, deep, wire.headers);
        EXPECT_EQ(out.status, 200);
        // The server still answers with status 200 and puts the refusal in the body, the same "2"
        // it gives for a bad password.
        EXPECT_EQ(out.body, "2");
        const auto seen = server.requests();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().bodyShape, "not json");
        // Taken again to read the log, after the transfer is over and with no request following
        // before it is let go at the end of the round.
        std::lock_guard<std::mutex> lock(serverLogMutex);
        EXPECT_EQ(serverLog, std::vector<std::string>{"POST /relay-kv-master/api/user/register 200"});
    }
    // The name in the query is acceptable, so this shows that a refused body creates no account
    // from the query alone.
    EXPECT_FALSE(server.hasAccount("deep_one"));
    secrets = {scrambled};
}

// A server-list reply longer than its cap is refused before it is parsed: a valid list one
// byte over the cap leaves the list as it was, with one line; at the cap it is read.
TEST_F(ValidationTest, AServerListOverItsCapIsRefusedUnread) {
    const std::string element = "{\"server_id\":\"new\"}";
    // The size is worked out from the constant but the cap is written as a number, so the text
    // fits only while the wording and the limit agree: 1048577 bytes against 1048576.
    const std::string refused = "server list reply refused: " + std::to_string(accountproto::kMaxListReplyBytes + 1) +
                                " bytes, over the 1048576-byte cap";
    // The two sizes on either side of the limit, both valid JSON, so the size alone decides.
    for (const size_t size : {accountproto::kMaxListReplyBytes, accountproto::kMaxListReplyBytes + 1}) {
        SCOPED_TRACE(size);
        const bool read = size <= accountproto::kMaxListReplyBytes;
        prefillServerList();
        log.clear();
        modeltest::NotificationRecorder posts({"uiLoadOK"});
        Fault fault;
        fault.body = logintest::arrayOfSize(element, size);
        // Makes sure the body has the very size meant; a byte off and the limit itself would go
        // untested.
        ASSERT_EQ(fault.body->size(), size);
        server.setFault(Endpoint::ServerList, fault);
        // Sent without emptying the list, so "kept" shows that the reply was not read.
        Validation::create()->sendRequest(Validation::kKindServerList, "", "");
        ASSERT_TRUE(logintest::stepUntil([&] { return posts.entries().size() == 1; }));
        engine::CCDictionary* dict = Singleton<ServerManager>::getInstance()->getServerDict();
        // One entry is expected in either case, so it is the id below that tells a list read from
        // a list left alone.
        ASSERT_EQ(dict->count(), 1u);
        EXPECT_EQ(dynamic_cast<ServerConfig*>(dict->objectForKey("1"))->id, read ? "new" : "kept");
        EXPECT_EQ(log.count(refused), read ? 0u : 1u);
    }
}

// A redirect the HTTP client will not take (a loop, another scheme, any redirect of a POST)
// is logged with why the transfer failed, never an empty "error buffer:" line.
TEST_F(ValidationTest, ARefusedRedirectIsLoggedWithItsReason) {
    httploop::Server plain;
    // Started before the table is made, as the table's redirect targets hold this server's
    // address.
    ASSERT_TRUE(plain.start());
    accountproto::setBaseUrlOverride(plain.url("/relay-kv-master"));
    const std::string loginPath = "/relay-kv-master/api/user/login";
    const std::string listPath = "/relay-kv-master/api/open/servers";
    struct Case {
        const char* name;
        std::string method;
        std::string path;
        std::string location;
        std::string reason;
    };
    // In the first row the login is sent back to its own address, so it is followed five times and
    // then given up. The file target is refused for its scheme. The server list is a POST, whose
    // redirect is not followed at all, so its reason names the status.
    const Case cases[] = {
        {"a login redirected to itself", "GET", loginPath, plain.url(loginPath), "Maximum (5) redirects followed"},
        {"a login redirected to a file", "GET", loginPath, "file:///etc/passwd", "Protocol \"file\" not supported"},
        {"a server list redirected", "POST", listPath, plain.url("/elsewhere"),
         "HTTP status 302, a redirect this request does not follow"},
    };
    for (const Case& c : cases) {
        plain.on(c.method, c.path, {httploop::Reply::redirect(302, c.location)});
        log.clear();
        // A login is over when the catcher has its answer, a server list when the post arrives.
        if (c.method == "GET") {
            ASSERT_TRUE(answerOf(Validation::kKindLogin, "hero", "pass1234", catcher())) << c.name;
        } else {
            modeltest::NotificationRecorder posts({"uiLoadOK"});
            Validation::create()->sendRequest(Validation::kKindServerList, "", "");
            ASSERT_TRUE(logintest::stepUntil([&] { return posts.entries().size() == 1; })) << c.name;
        }
        EXPECT_TRUE(log.contains("response failed")) << c.name;
        EXPECT_TRUE(log.contains("error buffer:" + c.reason)) << c.name;
        // Compares whole lines, since a line with a reason begins with the same words.
        for (const std::string& line : log.lines()) EXPECT_NE(line, "Engine: error buffer:") << c.name;
    }
    plain.stop();
    secrets = {"pass1234", scrambledAtFixedClock("pass1234")};
}

// Covers a server that never answers: the exchange must end by itself, with the loading screen
// gone and the old list still usable.
TEST_F(ValidationTest, EightFailedTransfersThenUiLoadOkWithTheListUnchanged) {
    Fault fault;
    fault.closeWithoutReply = true;
    server.setFault(Endpoint::ServerList, fault);
    // One entry to lose, so that an exchange that cleared the list on failure would show.
    prefillServerList();
    modeltest::NotificationRecorder posts({"uiLoadOK"});
    Singleton<UILoading>::getInstance()->showLoading(false, false);
    ASSERT_TRUE(logintest::loadingShown());
    Validation::create()->sendRequest(Validation::kKindServerList, "", "");
    ASSERT_TRUE(logintest::stepUntil([&] { return posts.entries().size() == 1; }));
    // Eight in all: the first attempt and seven retries.
    EXPECT_EQ(server.requests().size(), 8u);
    EXPECT_FALSE(logintest::loadingShown());
    // Each attempt logs its own failure, not only the last.
    EXPECT_EQ(log.count("response failed"), 8u);
    ASSERT_EQ(Singleton<ServerManager>::getInstance()->getServerDict()->count(), 1u);
    // Nothing more is sent.
    for (int i = 0; i < 5; ++i) logintest::loginFrame();
    EXPECT_EQ(server.requests().size(), 8u);
    EXPECT_EQ(posts.entries().size(), 1u);
}

TEST_F(ValidationTest, LastRetrySucceeds) {
    // Seven failed transfers, then the list: the eighth attempt still counts.
    httploop::Server plain;
    // A 503 with an empty body counts as a failed transfer, so each of the seven uses up one
    // attempt.
    std::vector<httploop::Reply> replies(7, httploop::Reply::text(503, ""));
    replies.push_back(httploop::Reply::text(200, "[{\"server_id\":\"9\"}]"));
    plain.on("POST", "/relay-kv-master/api/open/servers", replies);
    ASSERT_TRUE(plain.start());
    accountproto::setBaseUrlOverride(plain.url("/relay-kv-master"));
    modeltest::NotificationRecorder posts({"uiLoadOK"});
    Singleton<ServerManager>::getInstance()->requestServerList();
    ASSERT_TRUE(logintest::stepUntil([&] { return posts.entries().size() == 1; }));
    // The whole allowance is spent, and the reply to the last attempt is still read into the list.
    EXPECT_EQ(plain.requests().size(), 8u);
    engine::CCDictionary* dict = Singleton<ServerManager>::getInstance()->getServerDict();
    ASSERT_EQ(dict->count(), 1u);
    EXPECT_EQ(dynamic_cast<ServerConfig*>(dict->objectForKey("1"))->id, "9");
    plain.stop();
}

TEST_F(ValidationTest, TestChannelOnTheFirstAttemptOnly) {
    // The channel value, not a secret, is read at a plain loopback server.
    httploop::Server plain;
    plain.on("POST", "/relay-kv-master/api/open/servers",
             std::vector<httploop::Reply>{httploop::Reply::text(500, ""), httploop::Reply::text(200, "[]")});
    ASSERT_TRUE(plain.start());
    accountproto::setBaseUrlOverride(plain.url("/relay-kv-master"));
    struct Case {
        // The value of the setting of the same name. When it is on, the first attempt asks for the
        // channel "test" and the retry for "local"; when off, "local" is asked for from the start.
        bool kirelhack;
        std::vector<std::string> queries;
    };
    const Case cases[] = {
        {true,
         {"channel=test&channelCode=0&version=0.1.0&platform=linux",
          "channel=local&channelCode=0&version=0.1.0&platform=linux"}},
        {false, {"channel=local&channelCode=0&version=0.1.0&platform=linux"}},
    };
    // The plain server keeps the requests of both cases in one record, so this marks where the
    // current case begins.
    size_t seen = 0;
    for (const Case& c : cases) {
        // With the setting on, the first reply is an empty 500, which forces the retry that shows
        // the second channel. With it off, "[]" ends the exchange after one request.
        plain.on("POST", "/relay-kv-master/api/open/servers",
                 std::vector<httploop::Reply>{httploop::Reply::text(c.kirelhack ? 500 : 200, c.kirelhack ? "" : "[]"),
                                               httploop::Reply::text(200, "[]")});
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("kirelhack", c.kirelhack);
        modeltest::NotificationRecorder posts({"uiLoadOK"});
        Singleton<ServerManager>::getInstance()->requestServerList();
        ASSERT_TRUE(logintest::stepUntil([&] { return posts.entries().size() == 1; }));
        const auto requests = plain.requests();
        // Two new requests in the first case and one in the second; checked before the loop uses
        // them by index.
        ASSERT_EQ(requests.size() - seen, c.queries.size());
        for (size_t i = 0; i < c.queries.size(); ++i) {
            EXPECT_EQ(requests[seen + i].rawQuery, c.queries[i]) << c.kirelhack << " " << i;
            EXPECT_EQ(requests[seen + i].header("Content-Type"), "application/json");
            // The parameters travel in the query even though the request is a POST.
            EXPECT_TRUE(requests[seen + i].body.empty());
        }
        seen = requests.size();
    }
    plain.stop();
}

// An address that cannot be used must end an exchange just as a failed transfer does, or the
// loading screen would stay and the login screen would wait for good.
TEST_F(ValidationTest, BaseUrlThatCannotBeUsed) {
    struct Case {
        const char* name;
        std::string base;
        const char* line;
    };
    // The last address is well formed but carries a user name and password, which is enough to
    // have it refused.
    const Case cases[] = {
        {"not configured", "", "account server not configured"},
        {"refused", "ftp://127.0.0.1/relay-kv-master", "account server URL refused"},
        {"user information", "http://u:pw@127.0.0.1:1/relay-kv-master", "account server URL refused"},
    };
    for (const Case& c : cases) {
        accountproto::setBaseUrlOverride(c.base);
        log.clear();
        modeltest::NotificationRecorder posts({"uiLoadOK"});
        Singleton<UILoading>::getInstance()->showLoading(false, false);
        ASSERT_TRUE(logintest::loadingShown());
        Singleton<ServerManager>::getInstance()->requestServerList();
        // Ended in a later frame, as a reply would be.
        EXPECT_TRUE(posts.entries().empty()) << c.name;
        ASSERT_TRUE(logintest::stepUntil([&] { return posts.entries().size() == 1; })) << c.name;
        EXPECT_FALSE(logintest::loadingShown()) << c.name;
        // Once, so the refusal is not retried as a failed transfer would be.
        EXPECT_EQ(log.count(c.line), 1u) << c.name;

        auto* screen = new ReplyCatcher();
        Validation* validation = Validation::create();
        validation->sendRequest(Validation::kKindLogin, "hero", "pass1234");
        // The target may come after the request, in the same turn.
        validation->setRespone(screen, callfuncO_selector(ReplyCatcher::onReply));
        ASSERT_TRUE(logintest::stepUntil([&] { return !screen->replies.empty(); })) << c.name;
        EXPECT_EQ(screen->replies, std::vector<std::string>{""}) << c.name;
        // The log was not cleared since the server list, so this is its line and the login's.
        EXPECT_EQ(log.count(c.line), 2u) << c.name;
        // The refused address is not repeated in the log, as it can hold a password.
        for (const std::string& line : log.lines()) EXPECT_EQ(line.find("u:pw"), std::string::npos) << line;
        screen->release();
    }
    // None of the exchanges above fell back to the fixture's own server.
    EXPECT_TRUE(server.requests().empty());
    secrets = {"pass1234", scrambledAtFixedClock("pass1234")};
}

// A screen: a node that receives the reply.
class ScreenNode : public engine::CCNode {
public:
    // An object that is not a string, or none at all, is recorded as empty text, so the number of
    // entries is the number of calls.
    void onReply(engine::CCObject* object) {
        auto* text = dynamic_cast<engine::CCString*>(object);
        replies.push_back(text != nullptr ? text->getCString() : "");
    }
    std::vector<std::string> replies;
};

// Checks who keeps whom alive: the exchange holds itself and its screen until it ends, then lets
// go of both, whether or not the reply could be delivered.
TEST_F(ValidationTest, LifeOfTheExchangeAndItsScreen) {
    struct Case {
        const char* name;
        // Whether the screen leaves the scene while its reply is still on the way.
        bool leaveScene;
        size_t calls;
    };
    const Case cases[] = {
        {"a running screen gets the reply", false, 1},
        {"a screen that left gets none", true, 0},
    };
    // One exchange first: the HTTP client makes its queues at its first send, for good.
    modeltest::NotificationRecorder posts({"uiLoadOK"});
    Singleton<ServerManager>::getInstance()->requestServerList();
    ASSERT_TRUE(logintest::stepUntil([&] { return posts.entries().size() == 1; }));
    for (const Case& c : cases) {
        // Objects waiting in the pool from earlier would otherwise be in the count taken next and
        // be gone by the time it is compared.
        enginetest::drainPool();
        const int64_t before = engine::CCObject::liveObjectCount();
        log.clear();
        auto* screen = new ScreenNode();
        // Makes the node a running one; a screen that is not running when the reply comes is
        // passed over.
        screen->onEnter();
        Validation* validation = Validation::create();
        validation->setRespone(screen, callfuncO_selector(ScreenNode::onReply));
        validation->sendRequest(Validation::kKindLogin, "hero", "pass1234");
        // Only the exchange keeps the Validation now.
        enginetest::drainPool();
        // No frame has been stepped since the request was sent, so the screen is gone before the
        // reply can be handed over.
        if (c.leaveScene) screen->onExit();
        // The awaited text is logged by the destructor, so this waits for the exchange to be
        // destroyed, not merely answered.
        ASSERT_TRUE(logintest::stepUntil([&] { return log.contains("进入析构函数"); })) << c.name;
        EXPECT_EQ(screen->replies.size(), c.calls) << c.name;
        // A delivered reply is a login token, so it joins the words that must not be logged.
        for (const std::string& reply : screen->replies) secrets.push_back(reply);
        EXPECT_EQ(log.contains("account reply dropped: screen closed"), c.leaveScene) << c.name;
        for (int i = 0; i < 3; ++i) logintest::loginFrame();
        EXPECT_EQ(log.count("进入析构函数"), 1u) << c.name;
        // The other case has already left the scene, so each `onEnter` gets one `onExit`.
        if (!c.leaveScene) screen->onExit();
        // The exchange let go of the screen: this is the last reference.
        EXPECT_EQ(screen->retainCount(), 1u) << c.name;
        screen->release();
        // Empties the pool once more, so that objects merely waiting there are not counted as
        // leaked.
        enginetest::drainPool();
        EXPECT_EQ(engine::CCObject::liveObjectCount(), before) << c.name;
    }
    secrets.push_back("pass1234");
    secrets.push_back(scrambledAtFixedClock("pass1234"));
}

}  // namespace

// The quit path shuts the HTTP client down with a login in flight: the dropped request calls
// nothing back, and the exchange it belonged to ends without a reply and lets go of itself and
// its screen, so nothing is left alive at exit.
TEST_F(ValidationTest, AnExchangeDroppedByTheHttpShutdownEndsWithoutAReply) {
    Fault slow;
    // Much longer than the 200 ms waited below, so the login is still unanswered when the client
    // is shut down.
    slow.delayMs = 1500;
    server.setFault(Endpoint::Login, slow);
    auto* screen = new ScreenNode();
    screen->onEnter();
    Validation* validation = Validation::create();
    validation->setRespone(screen, callfuncO_selector(ScreenNode::onReply));
    validation->sendRequest(Validation::kKindLogin, "hero", "pass1234");
    // Drops the pool's hold on the `Validation`, leaving the open exchange to keep it alive.
    enginetest::drainPool();
    // Shows that the request really is under way, without which the shutdown would have nothing to
    // drop.
    ASSERT_GT(engine::extension::CCHttpClient::getInstance()->getPendingCount(), 0u);
    // The worker takes the request to the server, which holds its answer back.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    engine::extension::CCHttpClient::shutdown();
    // The shutdown alone does not end the exchange, since the dropped request calls nothing back.
    // That is why `endOpenExchanges` has to follow it: this line is absent before that call and
    // present after it.
    EXPECT_FALSE(log.contains("进入析构函数"));
    Validation::endOpenExchanges();
    EXPECT_TRUE(log.contains("进入析构函数"));
    // The screen is still running, so it is the way the exchange ended, not a closed screen, that
    // keeps it without an answer.
    EXPECT_TRUE(screen->replies.empty());
    Validation::endOpenExchanges();  // none open: nothing more happens
    EXPECT_EQ(log.count("进入析构函数"), 1u);
    screen->onExit();
    // Only the test's own reference is left, so the exchange gave up its hold on the screen
    // although no reply was delivered.
    EXPECT_EQ(screen->retainCount(), 1u);
    screen->release();
    secrets.push_back("pass1234");
}
