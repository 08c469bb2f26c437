// netdemo: the game connection end to end.
//
//   netdemo --scenario all|NAME       runs scripted sessions against the in-process loopback
//                                     server and checks every post against its expected list
//   netdemo --connect HOST:PORT [--send LINE]... [--raw-send TEXT] [--seconds N]
//                                     connects the real client side to an outside server
//   netdemo --serve PORT [--close-after-login S]
//                                     listens on 127.0.0.1:PORT (0: a free port), prints each
//                                     client frame's first words and length (a login as
//                                     "PlatformLogin <n> bytes reconnect=<0|1>", never its
//                                     body) and answers nothing; closes a connection S seconds
//                                     after its login; ends on SIGINT or SIGTERM
//   netdemo --flood BYTES [--seconds N]
//                                     a loopback server sends frames with BYTES-byte bodies as
//                                     fast as the client reads while the client posts one
//                                     record per frame at 30 frames a second; prints the
//                                     queue and the resident memory at the end
//
// One line per post: generation, name, body length, sequence.  Exit 0 when every scenario
// matched (or, with --connect, when the connection came up).
#include <atomic>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/framework/net/NetConfig.h"
#include "Classes/framework/net/Socket.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCSelectors.h"
#include "engine/support/ScopedLogSink.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/MainThread.h"
#include "tools/common/StderrLog.h"
#include "tools/netdemo/Loopback.h"
#include "tools/netdemo/Serve.h"

namespace {

using netloop::Peer;
using netloop::serverFrame;

const char* const kEvents[] = {"removeLoading", "reconnect", "netError", "connected", "connectError"};

// Prints and records every post.
class Printer : public engine::CCObject {
public:
    // Subscribes to the names in the message table and to the connection events above, so an
    // unexpected post lands in `names` too and makes a scenario's comparison fail.
    Printer() {
        auto* center = engine::CCNotificationCenter::sharedNotificationCenter();
        size_t count = 0;
        const GoogleProtoTypeEntry* entries = googleProtoTypeEntries(&count);
        for (size_t i = 0; i < count; ++i)
            center->addObserver(this, callfuncO_selector(Printer::onPost), entries[i].name, nullptr);
        for (const char* name : kEvents)
            center->addObserver(this, callfuncO_selector(Printer::onPost), name, nullptr);
    }
    ~Printer() override { engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
    void onPost(engine::CCObject* object) {
        Msg* msg = dynamic_cast<Msg*>(object);
        if (msg == nullptr || msg->name == nullptr) return;
        std::printf("  %llu %s %d %d\n", static_cast<unsigned long long>(msg->generation), msg->name,
                    msg->length, msg->sequence);
        std::fflush(stdout);
        names.push_back(msg->name);
    }
    std::vector<std::string> names;
};

int64_t nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// One display frame: the dispatcher's update and the end-of-frame pool drain.
void frame(int sleepMs) {
    // The update runs first so that objects autoreleased during it are released by the pop; the
    // push then opens the pool for the next frame. A pool must already be there, which main sees
    // to.
    MessageHandler::getInstance()->update(1.0f / 60);
    engine::CCPoolManager::sharedPoolManager()->pop();
    engine::CCPoolManager::sharedPoolManager()->push();
    if (sleepMs > 0) netloop::sleepMs(sleepMs);
}

// Runs frames on the calling thread until `done` holds. The condition is tested before the clock,
// so a result that arrives in the last frame still counts, and a condition already true runs no
// frame at all.
bool pumpUntil(const std::function<bool()>& done, int ms) {
    const int64_t deadline = nowMs() + ms;
    while (!done()) {
        if (nowMs() > deadline) return false;
        frame(1);
    }
    return true;
}

size_t countOf(const std::vector<std::string>& names, const std::string& name) {
    size_t n = 0;
    for (const auto& x : names)
        if (x == name) ++n;
    return n;
}

struct Scenario {
    const char* name;
    std::function<bool(Printer&)> run;  // true when it ran to the end
    std::vector<std::string> expected;
};

// Builds an expected list as head, n copies of unit, then tail. One name, a unit of two and n = 42
// give 1 + 84 = 85 names. `head` is a copy, so it can be grown in place.
std::vector<std::string> repeat(std::vector<std::string> head, const std::vector<std::string>& unit, int n,
                                std::vector<std::string> tail = {}) {
    for (int i = 0; i < n; ++i) head.insert(head.end(), unit.begin(), unit.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Connects a Socket to `server`, runs the server steps and the client body, then closes.
bool session(Printer& printer, netloop::FakeGameServer& server, std::function<void(Peer&)> steps,
             const std::function<bool(Socket&)>& client) {
    // Declared before the socket, so it is destroyed after it. The Script holds the accepted
    // connection open, and the client therefore sees no end of stream from the server before its
    // own socket is closed, unless a step closes the connection.
    netloop::Script script;
    script.then(std::move(steps));
    script.start(server);
    Socket socket("127.0.0.1", std::to_string(server.port()));
    socket.startConnect();
    bool ok = pumpUntil([&] { return countOf(printer.names, "connected") > 0; }, 10000);
    ok = ok && client(socket);
    // Joining runs no frames, so the server steps must end by themselves, through a deadline or a
    // fixed sleep. The ten frames after it let late posts reach the printer while the socket is
    // still open.
    script.finish();
    for (int i = 0; i < 10; ++i) frame(1);
    socket.close();
    return ok;
}

std::vector<Scenario> scenarios() {
    std::vector<Scenario> list;
    list.push_back({"login",
                    [](Printer& p) {
                        netloop::FakeGameServer server;
                        return session(
                            p, server,
                            [](Peer& peer) {
                                std::string body;
                                peer.readClientFrame(&body, 10000);
                                // The frames numbered 1011 and 12 have no entry in the expected
                                // list. They come before the last frame, so by the time
                                // CharacterAllInfo is posted they have been passed over.
                                peer.send(serverFrame(1, 0, "me") + serverFrame(2, 1, "info") +
                                          serverFrame(1011, 0, "") + serverFrame(12, 0, "?") +
                                          serverFrame(4, 6, "all"));
                                peer.readClientFrame(&body, 10000);
                            },
                            [&p](Socket& s) {
                                s.sendCommand("{\"cmd\":\"PlatformLogin\"}", true, false);
                                bool ok = pumpUntil([&] { return countOf(p.names, "CharacterAllInfo") > 0; }, 10000);
                                s.sendCommand("GetRanks", false, false);
                                return ok;
                            });
                    },
                    {"connected", "CharacterLogin", "CharacterInfo", "CharacterAllInfo"}});
    list.push_back({"burst",
                    [](Printer& p) {
                        netloop::FakeGameServer server;
                        std::string burst;
                        // Twenty frames go out in one write, so one read on the client may hold
                        // several; each must still give its own post.
                        for (int i = 0; i < 20; ++i) burst += serverFrame(5, i, std::to_string(i));
                        return session(p, server, [burst](Peer& peer) { peer.send(burst); }, [&p](Socket&) {
                            return pumpUntil([&] { return countOf(p.names, "EquipGet") == 20; }, 10000);
                        });
                    },
                    repeat({"connected"}, {"EquipGet"}, 20)});
    list.push_back({"split",
                    [](Printer& p) {
                        netloop::FakeGameServer server;
                        const std::string stream = serverFrame(3, 0, "ab") + serverFrame(6, 0, "c");
                        // The header takes 20 bytes, so the stream is 22 + 21 = 43 bytes long and
                        // splitSweep sends it 42 times, once for each cut. That is also the 42 in
                        // the expected list, which must change when the length of a body here
                        // does.
                        const size_t n = stream.size() - 1;
                        return session(p, server, [stream](Peer& peer) { peer.splitSweep(stream, 1); }, [&p, n](Socket&) {
                            return pumpUntil([&] { return countOf(p.names, "EquipEquip") == n; }, 20000);
                        });
                    },
                    repeat({"connected"}, {"MagicGet", "EquipEquip"}, 42)});
    list.push_back({"hostile-length",
                    [](Printer& p) {
                        netloop::FakeGameServer server;
                        return session(
                            p, server,
                            [](Peer& peer) {
                                // Announces 2147483647 bytes and sends 4. The connection stays
                                // open while the client waits, so the expected reconnect comes
                                // from the length itself and not from an end of stream.
                                peer.send(serverFrame(1, 0, "", 0x7FFFFFFF) + "xxxx");
                                netloop::sleepMs(500);
                            },
                            [&p](Socket&) { return pumpUntil([&] { return countOf(p.names, "reconnect") > 0; }, 10000); });
                    },
                    {"connected", "reconnect"}});
    list.push_back({"reset",
                    [](Printer& p) {
                        netloop::FakeGameServer server;
                        return session(
                            p, server,
                            [](Peer& peer) {
                                peer.send(serverFrame(1, 0, "x") + std::string(9, 'h'));
                                // Gives the client time to read the first frame, since a reset may
                                // discard bytes that it has not read yet.
                                netloop::sleepMs(20);
                                peer.closeReset();
                            },
                            [&p](Socket&) { return pumpUntil([&] { return countOf(p.names, "reconnect") > 0; }, 10000); });
                    },
                    {"connected", "CharacterLogin", "reconnect"}});
    list.push_back({"half-open",
                    [](Printer& p) {
                        netloop::FakeGameServer server;
                        return session(
                            p, server,
                            [](Peer& peer) {
                                // The client gets end of stream at once while the server still
                                // reads, so its command can go out on a connection that is already
                                // half closed. The list expects a single reconnect.
                                peer.halfClose();
                                std::string body;
                                peer.readClientFrame(&body, 5000);
                            },
                            [&p](Socket& s) {
                                s.sendCommand("GetStatus", false, true);
                                return pumpUntil([&] { return countOf(p.names, "reconnect") > 0; }, 10000);
                            });
                    },
                    {"connected", "reconnect"}});
    list.push_back({"kicked",
                    [](Printer& p) {
                        netloop::FakeGameServer server;
                        return session(
                            p, server,
                            [](Peer& peer) {
                                // Frame 1 follows the kick in the same write, yet the expected
                                // list ends at KickedOff: neither that frame nor the later FIN may
                                // cause a post.
                                peer.send(serverFrame(1005, 0, "bye") + serverFrame(1, 0, "later"));
                                netloop::sleepMs(50);
                                peer.closeFin();
                            },
                            [&p](Socket&) {
                                bool ok = pumpUntil([&] { return countOf(p.names, "KickedOff") > 0; }, 10000);
                                // About 200 ms of further frames, longer than the 50 ms before the
                                // close, so that an unwanted reconnect would be recorded before
                                // the names are compared.
                                for (int i = 0; i < 100; ++i) frame(2);
                                return ok;
                            });
                    },
                    {"connected", "KickedOff"}});
    list.push_back({"stale-generation",
                    [](Printer& p) {
                        netloop::FakeGameServer server;
                        Socket a("127.0.0.1", std::to_string(server.port()));
                        a.startConnect();
                        // Each connection is accepted before the next one starts, so peerA belongs
                        // to `a` and peerB to `b`.
                        auto peerA = server.accept(10000);
                        // Waits for A's event before making `b`, as posts of an older connection
                        // are expected to be dropped once a newer one exists.
                        if (!peerA || !pumpUntil([&] { return countOf(p.names, "connected") == 1; }, 10000))
                            return false;
                        Socket b("127.0.0.1", std::to_string(server.port()));
                        b.startConnect();
                        auto peerB = server.accept(10000);
                        if (!peerB) return false;
                        peerA->send(serverFrame(1, 0, "old"));
                        peerB->send(serverFrame(2, 0, "new"));
                        bool ok = pumpUntil([&] { return countOf(p.names, "CharacterInfo") > 0; }, 10000);
                        // Leaves about 100 ms for A's frame to turn up, which would put
                        // CharacterLogin in the list and fail the scenario.
                        for (int i = 0; i < 50; ++i) frame(2);
                        b.close();
                        a.close();
                        return ok;
                    },
                    // A's "connected" was posted while it was current; B's frames only after.
                    {"connected", "connected", "CharacterInfo"}});
    list.push_back({"refused",
                    [](Printer& p) {
                        netloop::FakeGameServer::Options options;
                        options.refuse = true;
                        // The port stays bound without listening, so no other process can take it
                        // and answer in the server's place.
                        netloop::FakeGameServer server(options);
                        Socket s("127.0.0.1", std::to_string(server.port()));
                        s.startConnect();
                        bool ok = pumpUntil([&] { return countOf(p.names, "connectError") > 0; }, 10000);
                        s.close();
                        return ok;
                    },
                    {"netError", "connectError"}});
    return list;
}

int runScenarios(const std::string& which) {
    int failures = 0;
    int ran = 0;
    for (const Scenario& scenario : scenarios()) {
        if (which != "all" && which != scenario.name) continue;
        ++ran;
        std::printf("scenario %s\n", scenario.name);
        Printer printer;
        const bool finished = scenario.run(printer);
        const bool match = finished && printer.names == scenario.expected;
        std::printf("%s %s\n", match ? "ok" : "FAILED", scenario.name);
        if (!match) {
            ++failures;
            std::printf("  expected:");
            for (const auto& n : scenario.expected) std::printf(" %s", n.c_str());
            std::printf("\n");
        }
    }
    if (ran == 0) {
        std::fprintf(stderr, "netdemo: no scenario named %s\n", which.c_str());
        return 2;
    }
    std::printf("%d of %d scenarios matched\n", ran - failures, ran);
    return failures == 0 ? 0 : 1;
}

// Opens a connection, sends the given commands once it is up and prints posts until the time is
// over, the connect fails or a reconnect is asked for. A session that came up and was lost later
// still returns 0, as the event is searched in the whole list.
int runConnect(const std::string& target, const std::vector<std::string>& lines,
               const std::vector<std::string>& raws, int seconds) {
    // The last colon splits the text: "localhost:7000" gives the host "localhost" and the port
    // "7000". The port goes on as text, unchecked here.
    const size_t colon = target.rfind(':');
    if (colon == std::string::npos) {
        std::fprintf(stderr, "netdemo: --connect wants HOST:PORT\n");
        return 1;
    }
    Printer printer;
    Socket socket(target.substr(0, colon), target.substr(colon + 1));
    if (!socket.startConnect()) return 1;
    const int64_t deadline = nowMs() + static_cast<int64_t>(seconds) * 1000;
    bool sent = false;
    while (nowMs() < deadline) {
        frame(0);
        netloop::sleepMs(33);  // 30 frames a second
        if (socket.connectState() == -1 && countOf(printer.names, "connectError") > 0) break;
        if (countOf(printer.names, "reconnect") > 0) break;
        if (!sent && countOf(printer.names, "connected") > 0) {
            // Raw texts go first, whatever their order among the arguments, then the lines.
            for (const auto& raw : raws) socket.sendCommand(raw.c_str(), true, false);
            for (const auto& line : lines) socket.sendCommand(line.c_str(), false, false);
            sent = true;
        }
    }
    // One more frame delivers what came in during the last sleep. The state is read before close()
    // so that it still tells how the session ended.
    frame(0);
    const int state = socket.connectState();
    socket.close();
    std::printf("connection state %d\n", state);
    return countOf(printer.names, "connected") > 0 ? 0 : 1;
}

// Without --verbose: the engine log is dropped except the reason of a failed connect, which
// goes to standard error.
class ConnectErrorSink : public engine::LogSink {
public:
    void write(const char* line, size_t length) override {
        static const char kPrefix[] = "Engine: Socket Exception:";
        // sizeof counts the closing zero, so the prefix is 25 characters long. The length is
        // checked first to keep memcmp inside the line; a 40-byte line prints its last 15 bytes.
        if (length >= sizeof kPrefix - 1 && std::memcmp(line, kPrefix, sizeof kPrefix - 1) == 0) {
            std::fprintf(stderr, "netdemo: connect failed: %.*s", static_cast<int>(length - (sizeof kPrefix - 1)),
                         line + sizeof kPrefix - 1);
        }
    }
};

// "VmRSS" or "VmHWM" of this process in KiB, or -1.
long statusKiB(const char* field) {
    FILE* file = std::fopen("/proc/self/status", "r");
    if (file == nullptr) return -1;
    char line[256];
    long value = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, file) != nullptr) {
        // The colon test keeps a longer field with the same beginning from matching. strtol then
        // skips the padding and stops before the unit, so "VmRSS:    2048 kB" gives 2048.
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(file);
    return value;
}

int runFlood(long bodyBytes, int seconds) {
    netloop::FakeGameServer server;
    // Declared before the script because the server thread counts in it until it is joined. The
    // sender loop has no end of its own: it stops when a send fails, which the close of the socket
    // below brings about.
    std::atomic<long long> sent{0};
    netloop::Script script;
    script.then([bodyBytes, &sent](Peer& peer) {
        // One frame sent again and again: the server is never the bottleneck.
        const std::string frame = serverFrame(1, 1, std::string(static_cast<size_t>(bodyBytes), 'f'));
        while (peer.send(frame)) ++sent;
    });
    script.start(server);
    Socket socket("127.0.0.1", std::to_string(server.port()));
    socket.startConnect();
    const int64_t deadline = nowMs() + static_cast<int64_t>(seconds) * 1000;
    long frames = 0;
    while (nowMs() < deadline) {
        frame(33);  // 30 frames a second
        ++frames;
    }
    MessageHandler* handler = MessageHandler::getInstance();
    // Printed while the flood still runs, so `sent` is a snapshot and the queue shows its size
    // under load.
    std::printf("flood: %d s of %ld-byte bodies: %lld frames sent, %ld frames of the client, queue %zu records "
                "and %zu body bytes\n",
                seconds, bodyBytes, sent.load(), frames, handler->queuedCount(), handler->queuedBodyBytes());
    std::printf("flood: resident memory %ld MiB now, %ld MiB at most\n", statusKiB("VmRSS") / 1024,
                statusKiB("VmHWM") / 1024);
    // The close must come before finish(): it makes the server's send fail, and without it the
    // join could wait forever.
    socket.close();
    script.finish();
    // Empties the queue, one update after another, so that no queued bodies are left when the
    // function returns.
    for (int i = 0; i < 3; ++i) frame(0);
    while (handler->queuedCount() > 0) frame(0);
    return 0;
}

void usage(FILE* out = stderr) {
    std::fprintf(out,
                 "usage: netdemo --scenario all|login|burst|split|hostile-length|reset|half-open|kicked|"
                 "stale-generation|refused [--verbose]\n"
                 "       netdemo --connect HOST:PORT [--send LINE]... [--raw-send TEXT] [--seconds N] [--verbose]\n"
                 "       netdemo --serve PORT [--close-after-login S]\n"
                 "       netdemo --flood BYTES [--seconds N] [--verbose]\n");
}

std::atomic<bool> g_stopServing{false};

void stopServing(int) {
    g_stopServing = true;
}

// A whole number from `low` to `high`, or -1.
long wholeNumber(const std::string& text, long low, long high) {
    // strtol would accept leading spaces and signs, so the first character must be a digit. "80x"
    // fails on the rest of the text and "70000" on the range when `high` is 65535. The result -1
    // is distinct as long as `low` is not negative.
    if (text.empty() || text[0] < '0' || text[0] > '9') return -1;
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || parsed < low || parsed > high) return -1;
    return parsed;
}

int runServe(long port, long closeAfterLogin) {
    struct sigaction action {};
    action.sa_handler = stopServing;  // no SA_RESTART: the wait returns at once
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // The casts keep the values, since main lets through ports up to 65535 and delays up to 86400.
    // A delay of -1 means that the option was not given and turns scheduled closes off.
    return netloop::serve(static_cast<int>(port), static_cast<int>(closeAfterLogin), g_stopServing, stdout);
}

}  // namespace

int main(int argc, char** argv) {
    engine::markMainThread();
    std::string scenario;
    std::string target;
    std::vector<std::string> lines;
    std::vector<std::string> raws;
    int seconds = 5;
    bool verbose = false;
    // -1 marks an option that was not given, because 0 is a valid value for all three: empty
    // bodies, a free port and a close right after the login.
    long flood = -1;
    long servePort = -1;
    long closeAfterLogin = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--scenario") scenario = value();
        else if (arg == "--connect") target = value();
        else if (arg == "--flood") {
            const std::string text = value();
            char* end = nullptr;
            flood = std::strtol(text.c_str(), &end, 10);
            // Empty text needs its own test, as strtol gives 0 for it with nothing left over. A
            // number too large for long comes back as the largest long and fails the upper bound.
            if (text.empty() || *end != '\0' || flood < 0 || flood > (16 << 20)) {
                std::fprintf(stderr, "netdemo: --flood needs a body size from 0 to 16777216 bytes, not \"%s\"\n",
                             text.c_str());
                usage();
                return 2;
            }
        }
        else if (arg == "--serve" || arg == "--close-after-login") {
            const std::string text = value();
            const long parsed = arg == "--serve" ? wholeNumber(text, 0, 65535) : wholeNumber(text, 0, 86400);
            if (parsed < 0) {
                std::fprintf(stderr, "netdemo: %s needs a whole number (%s), not \"%s\"\n", arg.c_str(),
                             arg == "--serve" ? "a port from 0 to 65535" : "seconds from 0 to 86400", text.c_str());
                usage();
                return 2;
            }
            (arg == "--serve" ? servePort : closeAfterLogin) = parsed;
        }
        else if (arg == "--send") lines.push_back(value());
        else if (arg == "--raw-send") raws.push_back(value());
        else if (arg == "--seconds") {
            const std::string text = value();
            char* end = nullptr;
            errno = 0;
            const long parsed = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || text[0] < '0' || text[0] > '9' || *end != '\0' || errno != 0 || parsed > 86400) {
                std::fprintf(stderr, "netdemo: --seconds needs a whole number of seconds from 0 to 86400, not \"%s\"\n",
                             text.c_str());
                usage();
                return 2;
            }
            seconds = static_cast<int>(parsed);
        }
        else if (arg == "--verbose") verbose = true;
        else if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        }
        else {
            usage();
            return 2;
        }
    }
    // Serving takes precedence over the other modes and returns before the log sink, the scratch
    // folder and the pool are set up, as it uses none of them.
    if (servePort >= 0) return runServe(servePort, closeAfterLogin);
    if (closeAfterLogin >= 0) {
        std::fprintf(stderr, "netdemo: --close-after-login goes with --serve\n");
        usage();
        return 2;
    }
    // Static: objects made from here on may still log while the process exits.
    static ConnectErrorSink connectErrors;
    // Made after the sink it points to, so at exit it is destroyed first. With --verbose it stays
    // empty and the engine log is left as it is.
    static std::optional<engine::ScopedLogSink> quiet;
    if (!verbose) quiet.emplace(&connectErrors);
    // Failure log files go to a scratch folder, not the user's writable folder, removed at
    // the end.
    NetConfig config;
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR counts when it is an absolute path; a relative or unset one gives /tmp. mkdtemp
    // writes the unique name over the six X's, so it needs a writable copy that ends in a zero.
    std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/netdemo-XXXXXX";
    std::vector<char> folder(pattern.begin(), pattern.end());
    folder.push_back('\0');
    const bool scratch = mkdtemp(folder.data()) != nullptr;
    if (scratch) config.writableFolder = std::string(folder.data()) + "/";
    // The settings, the name table, the first pool and the handler are set up on this thread
    // before a Socket exists. The pool is the one that the first frame() pops.
    setNetConfig(config);
    initGoogleProtoTypeNames();
    engine::CCPoolManager::sharedPoolManager()->push();
    MessageHandler::getInstance();
    // Stays 2 when no mode was given. If several were, the scenario wins over the connect and the
    // connect over the flood.
    int status = 2;
    if (!scenario.empty()) status = runScenarios(scenario);
    else if (!target.empty()) status = runConnect(target, lines, raws, seconds);
    else if (flood >= 0) status = runFlood(flood, seconds);
    else usage();
    if (scratch) {
        // The error code form reports a failed removal without throwing, so the exit status of the
        // run is kept.
        std::error_code ignored;
        std::filesystem::remove_all(folder.data(), ignored);
    }
    std::fflush(stdout);
    return status;
}
