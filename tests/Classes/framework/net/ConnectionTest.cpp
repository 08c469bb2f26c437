// Connection scenarios against the loopback server: what is posted, logged and written.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <ostream>
#include <netdb.h>

#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/ui/GameLogin/ServerManager.h"
#include "tests/Classes/framework/net/NetFixture.h"
#include "tests/support/RunningScene.h"

// Rows leave the optional trailing members out.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Fixture for the cases that fit no table row. Each of them builds its own loopback server, while
// the pump, the client socket and connectTo come from NetFixture.
class NetConnection : public nettest::NetFixture {};

using netloop::Peer;
using netloop::serverFrame;
using nettest::EventPump;

// One whole record of the receive log. It is compared for equality, so the spacing and both
// newlines count. The FIN rows, HalfClose and ServerStopsReading expect it.
const char kLostLine[] = "7  9:5:3 SocketException : Illegal operation on an unconnected Socket\n\n";

// Builds the text expected for a reset connection from the platform's own ECONNRESET. On Linux
// that is 104, giving "(errno = 0x00000068)". The spelling of the sentence has to match the
// client's output letter for letter.
std::string resetText() {
    char text[64];
    std::snprintf(text, sizeof text, "An unknown error occured (errno = 0x%08x)\n", ECONNRESET);
    return text;
}

// What the server saw, shared between the script thread and the test.
struct ServerSide {
    // Guards frames: the script thread adds while the test thread may read.
    std::mutex mutex;
    std::vector<std::string> frames;
    void add(const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex);
        frames.push_back(body);
    }
    // Returns a copy made under the lock, so the caller can compare it without holding the mutex.
    std::vector<std::string> get() {
        std::lock_guard<std::mutex> lock(mutex);
        return frames;
    }
};

// Rows are brace-initialised in member order, so inserting or moving a member shifts the values of
// the rows below. Members left out at the end take their defaults: an empty config function and
// default server options.
struct Scenario {
    const char* name;
    // Server steps, given the shared record.
    std::function<void(Peer&, ServerSide&)> server;
    // Client actions after "connected", with the pump; returns when done.
    std::function<void(Socket&, EventPump&)> client;
    // Order and number both count: a second "reconnect" or a stray post fails the row.
    std::vector<std::string> posts;          // exact post names, "connected" first
    std::vector<std::string> logFragments;   // each must appear in the engine log
    // An empty string means the run must record no receive error.
    std::string receiveFile;                 // exact content of the receive log file
    std::vector<std::string> serverFrames;   // exact client frames the server read
    // The test sets the mark to true before connecting. The rows that end in "reconnect" expect it
    // cleared; the others, including those where the server ends the session, expect it kept.
    bool loginMarkAfter;                     // the mark after the run (set before)
    std::function<void(NetConfig&)> config;  // optional configuration
    netloop::FakeGameServer::Options serverOptions = {};
};

// Parameter values print as their row name, so test listings stay one short line.
void PrintTo(const Scenario& row, std::ostream* out) { *out << row.name; }

// Joins (number, body) pairs into one byte stream, in list order, so that a script can cut it
// anywhere without regard to frame borders.
std::string frames(const std::vector<std::pair<int, std::string>>& list) {
    std::string out;
    for (const auto& f : list) out += serverFrame(f.first, 0, f.second);
    return out;
}

// Pumps until the n-th post called name has come, for at most 10 seconds. Callers assert on the
// result, since a time-out shows only there.
bool waitIdle(EventPump& pump, const std::string& name, size_t n = 1) {
    return pump.waitFor(name, 10000, n);
}

// Expected names for a repeated exchange: one "connected", then base repeated. With base {A, B}
// and times 2 the result is connected, A, B, A, B.
std::vector<std::string> manyNames(const std::vector<std::string>& base, int times) {
    std::vector<std::string> out{"connected"};
    for (int i = 0; i < times; ++i) out.insert(out.end(), base.begin(), base.end());
    return out;
}

// Builds the rows while the tests are being registered. The lambdas run long after this function
// has returned, so they capture its locals by value; a reference capture would dangle.
std::vector<Scenario> scenarios() {
    std::vector<Scenario> rows;
    const std::string login = "{\"cmd\":\"PlatformLogin\",\"password\":\"pw\"}";
    rows.push_back({"Login",
                    [login](Peer& peer, ServerSide& side) {
                        std::string body;
                        if (peer.readClientFrame(&body, 10000)) side.add(body);
                        // Five frames leave in one send, so the client has to separate them
                        // itself. Numbers 1011 and 12 have no entry in the expected posts: they
                        // must be passed over without disturbing frame 3 behind them.
                        peer.send(serverFrame(1, 0, "a") + serverFrame(2, 1, "b") + serverFrame(1011, 0, "") +
                                  serverFrame(12, 0, "unknown") + serverFrame(3, 6, "c"));
                        // The script reads just two client frames, the login and the first
                        // GetRanks. The "status" command sent after them is therefore absent from
                        // the expected server frames.
                        if (peer.readClientFrame(&body, 10000)) side.add(body);
                    },
                    [login](Socket& s, EventPump& pump) {
                        s.sendCommand(login.c_str(), true, false);
                        // MagicGet belongs to the last frame of the server's answer, so waiting
                        // for it covers the frames before it too.
                        ASSERT_TRUE(waitIdle(pump, "MagicGet"));
                        s.sendCommand("GetRanks", false, false);
                        s.sendCommand("status", false, true);
                        pump.pumpFor(100);
                    },
                    {"connected", "CharacterLogin", "CharacterInfo", "MagicGet"},
                    {"收到的消息名称为: CharacterLogin"},
                    "",
                    {login, "-1 GetRanks"},
                    true});
    {
        // A stream of n bytes can be cut in two at n - 1 places. The row expects the pair of posts
        // n - 1 times, so a frame must come out whole wherever the cut falls, in a header or in a
        // body.
        const std::string stream = frames({{1, "abc"}, {2, "de"}});
        Scenario row{"SplitSweep",
                     [stream](Peer& peer, ServerSide&) { peer.splitSweep(stream, 1); },
                     [stream](Socket&, EventPump& pump) {
                         ASSERT_TRUE(pump.waitFor("CharacterInfo", 20000, stream.size() - 1));
                     },
                     manyNames({"CharacterLogin", "CharacterInfo"}, static_cast<int>(stream.size()) - 1),
                     {},
                     "",
                     {},
                     true};
        rows.push_back(row);
    }
    {
        std::string burst;
        // Even indexes use number 5 (EquipGet) and odd ones 6 (EquipEquip), 500 of each. Frame 999
        // is odd, so the 500th EquipEquip is the end of the burst.
        for (int i = 0; i < 1000; ++i) burst += serverFrame(i % 2 == 0 ? 5 : 6, i, std::to_string(i));
        rows.push_back({"Burst", [burst](Peer& peer, ServerSide&) { peer.send(burst); },
                        [](Socket&, EventPump& pump) { ASSERT_TRUE(pump.waitFor("EquipEquip", 30000, 500)); },
                        manyNames({"EquipGet", "EquipEquip"}, 500), {}, "", {}, true});
    }
    // Declared body lengths just below zero and at the top of a signed 32-bit integer. The header
    // alone must be enough to refuse them, before any attempt to allocate or to wait for such a
    // body.
    for (int64_t length : {int64_t(-1), int64_t(0x7FFFFFFF)}) {
        rows.push_back({length < 0 ? "LengthMinusOne" : "LengthHuge",
                        [length](Peer& peer, ServerSide&) {
                            peer.send(serverFrame(1, 0, "", length) + std::string(64, 'x'));
                            // Keeps the connection open, so the error the client reports comes
                            // from the length and not from the peer closing.
                            netloop::sleepMs(2000);
                        },
                        [](Socket&, EventPump& pump) { ASSERT_TRUE(waitIdle(pump, "reconnect")); },
                        {"connected", "reconnect"},
                        {"收到参数意外", "recvDatas Error: Frame body length out of range ("},
                        "7  9:5:3 SocketException : Frame body length out of range\n\n",
                        {},
                        false});
    }
    const std::string one = serverFrame(1, 0, "abcdef");
    struct Cut {
        const char* name;
        size_t bytes;
    };
    // The same frame cut at three points before an orderly close. Seven bytes end inside the
    // header and 23 inside the body, so those rows expect no CharacterLogin: an incomplete frame
    // is dropped, never posted in part.
    for (Cut cut : {Cut{"FinAtBoundary", one.size()}, Cut{"FinMidHeader", 7}, Cut{"FinMidBody", 23}}) {
        // Only the uncut frame is posted before "reconnect". The log text and the file record are
        // the same for all three cuts.
        const bool whole = cut.bytes == one.size();
        rows.push_back({cut.name,
                        [one, cut](Peer& peer, ServerSide&) {
                            peer.send(one.substr(0, cut.bytes));
                            netloop::sleepMs(20);
                            peer.closeFin();
                        },
                        [](Socket&, EventPump& pump) { ASSERT_TRUE(waitIdle(pump, "reconnect")); },
                        whole ? std::vector<std::string>{"connected", "CharacterLogin", "reconnect"}
                              : std::vector<std::string>{"connected", "reconnect"},
                        {"收到参数意外", "recvDatas Error: Illegal operation on an unconnected Socket\n \n\n"},
                        kLostLine,
                        {},
                        false});
    }
    // The same idea with a reset in place of a FIN. The client sees ECONNRESET instead of an end
    // of stream, hence the other error text. No cut here reaches the end of the frame, so nothing
    // is posted between "connected" and "reconnect".
    for (Cut cut : {Cut{"ResetBeforeAnyByte", 0}, Cut{"ResetMidHeader", 7}, Cut{"ResetMidBody", 23}}) {
        rows.push_back({cut.name,
                        [one, cut](Peer& peer, ServerSide&) {
                            if (cut.bytes > 0) peer.send(one.substr(0, cut.bytes));
                            netloop::sleepMs(20);
                            peer.closeReset();
                        },
                        [](Socket&, EventPump& pump) { ASSERT_TRUE(waitIdle(pump, "reconnect")); },
                        {"connected", "reconnect"},
                        {"recvDatas Error: " + resetText()},
                        "7  9:5:3 SocketException : " + resetText() + "\n",
                        {},
                        false});
    }
    rows.push_back({"ResetDuringClientSend",
                    [](Peer& peer, ServerSide&) {
                        // A reset before the client has its addresses fails the connect
                        // instead; give it time to come up first.
                        netloop::sleepMs(300);
                        peer.closeReset();
                    },
                    [](Socket& s, EventPump& pump) {
                        // The loss is awaited first, so the three 1 MiB commands go to a
                        // connection already known to be dead. They must fail in the log only: the
                        // row allows a single "reconnect" and a single record in the file.
                        ASSERT_TRUE(waitIdle(pump, "reconnect"));
                        const std::string big(1 << 20, 'z');
                        for (int i = 0; i < 3; ++i) s.sendCommand(big.c_str(), false, false);
                    },
                    {"connected", "reconnect"},
                    {"sendDatas Error: "},
                    "7  9:5:3 SocketException : " + resetText() + "\n",
                    {},
                    false});
    rows.push_back({"HalfClose",
                    [](Peer& peer, ServerSide& side) {
                        std::string body;
                        netloop::sleepMs(50);
                        // Ends only the server's sending direction. The server can still read, so
                        // the client's command must arrive even though the client treats the end
                        // of the stream as a lost connection.
                        peer.halfClose();
                        if (peer.readClientFrame(&body, 10000)) side.add(body);
                    },
                    [](Socket& s, EventPump& pump) {
                        s.sendCommand("GetRanks", false, true);
                        ASSERT_TRUE(waitIdle(pump, "reconnect"));
                    },
                    {"connected", "reconnect"},
                    {},
                    kLostLine,
                    {"0 GetRanks"},
                    false});
    {
        Scenario row{"ServerStopsReading",
                     [](Peer&, ServerSide&) { netloop::sleepMs(3000); },
                     [](Socket& s, EventPump& pump) {
                         // 8 MiB cannot disappear into the small socket buffers set on both sides.
                         // As the server reads nothing for 3 seconds, the send stalls and runs
                         // into its 200 ms limit long before the script ends.
                         const std::string big(8 << 20, 'y');
                         s.sendCommand(big.c_str(), true, false);
                         ASSERT_TRUE(waitIdle(pump, "reconnect"));
                     },
                     {"connected", "reconnect"},
                     {"sendDatas Error: Socket is Non-Blocking, requested operation would block\n"},
                     kLostLine,
                     {},
                     false,
                     [](NetConfig& c) {
                         c.sendTimeoutMs = 200;
                         c.sendBufferSize = 4096;
                     }};
        // The options reach the server's constructor in the test body, whereas the row's config
        // changes the client side. Both buffers have to be small for the stall to occur.
        row.serverOptions.receiveBuffer = 4096;
        rows.push_back(row);
    }
    // Registration runs before any test, so the table is not consulted here.
    const std::pair<int, const char*> sessionEnders[] = {
        {1002, "AnotherOnline"}, {1003, "AccountFrozen"}, {1005, "KickedOff"}};
    // A session ender must be the last thing posted. The ordinary frame sent right behind it and
    // the FIN 50 ms later may produce neither CharacterLogin nor "reconnect".
    for (const auto& ender : sessionEnders) {
        const int number = ender.first;
        const char* name = ender.second;
        rows.push_back({name,
                        [number](Peer& peer, ServerSide&) {
                            peer.send(serverFrame(number, 0, "reason") + serverFrame(1, 0, "later"));
                            netloop::sleepMs(50);
                            peer.closeFin();
                        },
                        [name](Socket&, EventPump& pump) {
                            ASSERT_TRUE(waitIdle(pump, name));
                            // Pumps well past the server's close at 50 ms, so that a late
                            // "reconnect" would still be caught in the list of names.
                            pump.pumpFor(300);
                        },
                        {"connected", name},
                        {},
                        "",
                        {},
                        true});
    }
    return rows;
}

class ScenarioTest : public nettest::NetFixture, public testing::WithParamInterface<Scenario> {
protected:
    // Hands the row's configuration change to the fixture. For rows that leave it out this is an
    // empty function.
    std::function<void(NetConfig&)> adjustConfig() override { return GetParam().config; }
};

// Runs one row from connection to close, then compares everything it left behind: posts, log,
// receive file, frames read by the server, and login mark.
TEST_P(ScenarioTest, PostsLogsAndFiles) {
    const Scenario& row = GetParam();
    netloop::FakeGameServer server(row.serverOptions);
    // Declared before the script, whose steps hold a reference to it, so it is destroyed after the
    // script even when an ASSERT leaves the test early.
    ServerSide side;
    netloop::Script script;
    script.then([&](Peer& peer) { row.server(peer, side); });
    script.start(server);
    enginetest::LogCapture log;
    // Has to be true before the connection starts; otherwise a row expecting false could not tell
    // a cleared mark from one that was never set.
    GameInfo::getInstance()->setLoginSent(true);
    Socket& s = connectTo(server.port());
    ASSERT_TRUE(pump.waitFor("connected", 10000));
    row.client(s, pump);
    EXPECT_TRUE(script.finish());
    // Gives late posts a chance to appear. The names are compared only after the close and a
    // second short pump, so a post caused by the client's own close would fail the row as well.
    pump.pumpFor(20);
    s.close();
    pump.pumpFor(5);

    EXPECT_EQ(pump.names(), row.posts);
    // Each post must carry the generation of this socket, which ties it to this connection and not
    // to an earlier one.
    for (const nettest::Posted& p : pump.posted()) EXPECT_EQ(p.generation, s.generation());
    for (const std::string& fragment : row.logFragments) EXPECT_TRUE(log.contains(fragment)) << fragment;
    EXPECT_EQ(receiveLog(), row.receiveFile);
    EXPECT_EQ(side.get(), row.serverFrames);
    EXPECT_EQ(GameInfo::getInstance()->isLoginSent(), row.loginMarkAfter);
    // No line ever carries a command text.
    EXPECT_FALSE(log.contains("GetRanks"));
    EXPECT_FALSE(log.contains("PlatformLogin"));
}

// Row names become part of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Net, ScenarioTest, testing::ValuesIn(scenarios()),
                         [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST_F(NetConnection, BurstPostsOnePerUpdateInOrder) {
    netloop::FakeGameServer server;
    std::string burst;
    for (int i = 0; i < 1000; ++i) burst += serverFrame(1, i, std::to_string(i));
    netloop::Script script;
    script.then([&](Peer& peer) { peer.send(burst); });
    script.start(server);
    connectTo(server.port());
    ASSERT_TRUE(pump.waitFor("CharacterLogin", 30000, 1000));
    script.finish();
    int last = 0;
    int index = 0;
    for (const nettest::Posted& p : pump.posted()) {
        // The comparison is strict: two posts made in the same update would have equal numbers and
        // fail. "connected" is held to this as well.
        EXPECT_GT(p.update, last);
        last = p.update;
        if (p.name == "CharacterLogin") {
            EXPECT_EQ(p.body, std::to_string(index++));
        }
    }
}

// ------------------------------------------------------------------------------------
// Connect outcomes.

struct ConnectRow {
    const char* name;
    std::function<void(NetConfig&)> config;
    netloop::FakeGameServer::Options serverOptions;
    // An empty string differs from null here: it goes into the server list as an empty address,
    // which is a case of its own.
    const char* host;  // null: 127.0.0.1
    const char* port;  // null: the server's port
    std::string connectFile;
};

void PrintTo(const ConnectRow& row, std::ostream* out) { *out << row.name; }

class ConnectTest : public nettest::NetFixture, public testing::WithParamInterface<ConnectRow> {
protected:
    std::function<void(NetConfig&)> adjustConfig() override { return GetParam().config; }
};

// Each row must fail to connect and leave exactly one record in the connect log. Only the text
// behind the common prefix differs.
std::vector<ConnectRow> connectRows() {
    std::vector<ConnectRow> rows;
    netloop::FakeGameServer::Options refuse;
    refuse.refuse = true;
    netloop::FakeGameServer::Options backlog;
    backlog.fullBacklog = true;
    const std::string prefix = "7  9:5:3 connect SocketException : ";
    rows.push_back({"Refused", nullptr, refuse, nullptr, nullptr, prefix + "Server refused the Connection\n\n"});
    // The resolver is replaced by one that fails with EAI_NONAME, so the result does not depend on
    // the machine's name service.
    rows.push_back({"NoSuchHost", [](NetConfig& c) { c.resolver = nettest::resolverFailingWith(EAI_NONAME); },
                    {}, "game.invalid", nullptr, prefix + "Specified Host Name is Invalid\n\n"});
    rows.push_back({"FullBacklog", [](NetConfig& c) { c.connectTimeoutMs = 200; }, backlog, nullptr, nullptr,
                    prefix + "Timeout while attempting connection\n\n"});
    // Parsing has to be strict. A lenient one would read "12ab" as 12 and " 80" as 80, and 65536
    // is one past the largest port. The names below pair with these by index, and the loop's 7
    // must follow the length of both arrays.
    const char* ports[] = {"", "0", "65536", "-1", "12ab", " 80", "99999999"};
    const char* names[] = {"PortEmpty", "PortZero", "PortTooBig", "PortNegative", "PortLetters", "PortBlank", "PortLong"};
    for (int i = 0; i < 7; ++i)
        rows.push_back({names[i], nullptr, {}, nullptr, ports[i], prefix + "An invalid argument was presented\n\n"});
    rows.push_back({"HostWithBlank", nullptr, {}, "127.0.0.1 evil", nullptr, prefix + "Specified Host Name is Invalid\n\n"});
    // A listed server without an address fails; it never falls back to the default server.
    rows.push_back({"HostEmpty", nullptr, {}, "", nullptr, prefix + "Specified Host Name is Invalid\n\n"});
    // With both parts empty the port's error is the one reported, so the port is checked before
    // the host.
    rows.push_back({"HostAndPortEmpty", nullptr, {}, "", "", prefix + "An invalid argument was presented\n\n"});
    return rows;
}

TEST_P(ConnectTest, FailureQueuesNetErrorThenConnectError) {
    const ConnectRow& row = GetParam();
    netloop::FakeGameServer server(row.serverOptions);
    enginetest::LogCapture log;
    auto* servers = Singleton<ServerManager>::getInstance();
    // The list is a singleton that outlives the test, so it is emptied before use and again at the
    // end.
    servers->removeAllServers();
    ServerConfig* entry = new ServerConfig();
    entry->ip = row.host != nullptr ? row.host : "127.0.0.1";
    entry->port = row.port != nullptr ? row.port : std::to_string(server.port());
    entry->id = "77";
    entry->listKey = "3";
    servers->addServer(entry);
    // Gives up the creator's reference. The list's own reference keeps the entry alive from here
    // on.
    entry->release();
    // Selects the entry, since "3" equals its listKey. The endpoint is picked when a Socket is
    // constructed, so the list, this key and the default port must all be in place before that.
    engine::CCUserDefault::sharedUserDefault()->setStringForKey("s1", "3");
    // The default server (127.0.0.1) listens here: a fall-back to it would connect.
    GameInfo::getInstance()->setDefaultServerPort(server.port());
    socket.reset(new Socket());
    // Starting succeeds even for a row that cannot connect: the failure comes later, through the
    // posts.
    ASSERT_TRUE(socket->startConnect());
    ASSERT_TRUE(pump.waitFor("connectError", 10000));
    EXPECT_EQ(pump.names(), (std::vector<std::string>{"netError", "connectError"}));
    EXPECT_EQ(socket->connectState(), -1);
    EXPECT_EQ(connectLog(), row.connectFile);
    EXPECT_TRUE(log.contains("Socket Exception:"));
    EXPECT_EQ(server.acceptCount(), 0);
    // Closing twice after a failure must do no harm, and the state stays at -1 instead of
    // returning to a fresh one.
    socket->close();
    socket->close();
    EXPECT_EQ(socket->connectState(), -1);
    servers->removeAllServers();
}

INSTANTIATE_TEST_SUITE_P(Net, ConnectTest, testing::ValuesIn(connectRows()),
                         [](const testing::TestParamInfo<ConnectRow>& info) { return std::string(info.param.name); });

TEST_F(NetConnection, ServerListChoosesTheEndpoint) {
    netloop::FakeGameServer listed;
    auto* servers = Singleton<ServerManager>::getInstance();
    servers->removeAllServers();
    ServerConfig* entry = new ServerConfig();
    entry->ip = "127.0.0.1";
    entry->port = std::to_string(listed.port());
    entry->id = "server-9";
    entry->listKey = "2";
    servers->addServer(entry);
    entry->release();
    // Port 1 differs from the listed server's port, so s.port() shows which of the two endpoints
    // was chosen.
    GameInfo::getInstance()->setDefaultServerPort(1);
    struct Row {
        const char* s1;
        int port;
        const char* serverId;
    };
    GameInfo::getInstance()->serverId = "before";
    // The order matters. An empty key and the unknown "5" both give the default port and leave
    // serverId alone, so the last row still sees the "server-9" that the second one set.
    const Row rows[] = {{"", 1, "before"}, {"2", listed.port(), "server-9"}, {"5", 1, "server-9"}};
    for (const Row& row : rows) {
        engine::CCUserDefault::sharedUserDefault()->setStringForKey("s1", row.s1);
        Socket s;
        EXPECT_EQ(s.host(), "127.0.0.1");
        EXPECT_EQ(s.port(), row.port) << row.s1;
        EXPECT_EQ(GameInfo::getInstance()->serverId, row.serverId) << row.s1;
    }
    // Connecting through the list reaches the listed server.
    engine::CCUserDefault::sharedUserDefault()->setStringForKey("s1", "2");
    socket.reset(new Socket());
    ASSERT_TRUE(socket->startConnect());
    ASSERT_TRUE(pump.waitFor("connected", 10000));
    EXPECT_NE(listed.accept(5000), nullptr);
    EXPECT_EQ(socket->connectState(), 1);
    servers->removeAllServers();
}

TEST_F(NetConnection, CommandFramesAndTheHttpRule) {
    netloop::FakeGameServer server;
    connectTo(server.port());
    auto peer = server.accept(10000);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(pump.waitFor("connected", 10000));
    enginetest::RunningScene running;  // the indicator is shown on the running scene
    UILoading* loading = Singleton<UILoading>::getInstance();
    loading->showLoading(true, false);
    ASSERT_NE(loading->getParent(), nullptr);
    GameInfo::getInstance()->setLastCommand("unchanged");
    // A command of this kind hides the indicator, leaves the last command as it was and writes
    // nothing: the bytes expected below begin with the next command.
    socket->sendCommand("GET HTTP/1.1", false, false);
    EXPECT_EQ(loading->getParent(), nullptr);
    EXPECT_EQ(GameInfo::getInstance()->getLastCommand(), "unchanged");
    // With the first flag true the text goes out without a prefix and only the redacted marker is
    // remembered. With it false the text is remembered, and the second flag picks the prefix: "-1
    // " for false, "0 " for true.
    socket->sendCommand("GetRanks", true, false);
    EXPECT_EQ(GameInfo::getInstance()->getLastCommand(), Socket::kRedactedCommand);
    socket->sendCommand("GetRanks", false, false);
    EXPECT_EQ(GameInfo::getInstance()->getLastCommand(), "GetRanks");
    socket->sendCommand("GetRanks", false, true);
    socket->sendCommand("", true, false);
    // Lower case does not trigger the HTTP rule, so this goes out as an ordinary command.
    socket->sendCommand("get http now", false, true);
    // Each frame is 10000 and then the body length, both as four little-endian bytes, followed by
    // the body: "-1 GetRanks" has 11 characters, hence 0x0B and 8 + 11 = 19 bytes. The explicit
    // sizes are needed because the literals contain zero bytes. The literal before "0 GetRanks" is
    // split because \0 followed by a 0 would be read as one octal escape.
    const std::string expected =
        std::string("\x10\x27\0\0\x08\0\0\0GetRanks", 16) + std::string("\x10\x27\0\0\x0B\0\0\0-1 GetRanks", 19) +
        std::string("\x10\x27\0\0\x0A\0\0\0" "0 GetRanks", 18) + std::string("\x10\x27\0\0\0\0\0\0", 8) +
        netloop::clientFrame("0 get http now");
    std::string got;
    std::string body;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(peer->readClientFrame(&body, 5000)) << i;
        got += netloop::clientFrame(body);
    }
    EXPECT_EQ(got, expected);
}

// A scripted run's frames wait while an answer is on its way: from a command written until a
// server frame arrives, and for 3 ms after each arrival.
TEST_F(NetConnection, AnAnswerIsOnItsWayFromItsCommandUntilItsFramesHaveCome) {
    using std::chrono::milliseconds;
    netloop::FakeGameServer server;
    connectTo(server.port());
    auto peer = server.accept(10000);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(pump.waitFor("connected", 10000));
    // A first frame: whatever earlier cases of the process wrote counts as answered by it.
    ASSERT_TRUE(peer->send(serverFrame(1, 0, "hello")));
    ASSERT_TRUE(pump.waitFor("CharacterLogin", 10000));
    // The test passes in its own time and never sleeps. The 3 ms run from the query that first
    // notices an arrival, which is why a time an hour ahead still counts as just after the frame.
    auto t = std::chrono::steady_clock::now() + std::chrono::hours(1);  // past every earlier arrival
    EXPECT_TRUE(gameAnswerOnItsWay(t)) << "the first frame has just come";
    t += milliseconds(3);
    EXPECT_FALSE(gameAnswerOnItsWay(t));
    socket->sendCommand("GetRanks", false, false);
    std::string body;
    // Reading the command at the server makes sure it has really been written before the next
    // query.
    ASSERT_TRUE(peer->readClientFrame(&body, 5000));
    EXPECT_TRUE(gameAnswerOnItsWay(t));
    t += milliseconds(100);
    EXPECT_TRUE(gameAnswerOnItsWay(t)) << "written, not answered, however long ago";
    ASSERT_TRUE(peer->send(serverFrame(1, 0, "a")));
    // The count is 2 because the "hello" frame was already posted under the same name.
    ASSERT_TRUE(pump.waitFor("CharacterLogin", 10000, 2));
    t += milliseconds(100);
    EXPECT_TRUE(gameAnswerOnItsWay(t)) << "a frame has just come";
    EXPECT_TRUE(gameAnswerOnItsWay(t + milliseconds(2)));
    // The window is half open: 2 ms after the arrival was noticed still counts, exactly 3 ms does
    // not.
    EXPECT_FALSE(gameAnswerOnItsWay(t + milliseconds(3)));
    socket->sendCommand("GetRanks", false, false);
    ASSERT_TRUE(peer->readClientFrame(&body, 5000));
    // A new command opens the wait again after the window has run out, and 50 ms without an answer
    // do not end it.
    EXPECT_TRUE(gameAnswerOnItsWay(t + milliseconds(50)));
}

}  // namespace
