// account-server: the loopback account server for a person running the client, or a
// self-test of the client's account exchanges against it.
//
//   account-server serve [--port 8080] [--tls DIR] [--servers FILE] [--announce FILE]
//                        [--accounts FILE] [--game HOST:PORT | --game-loopback PORT]
//                        [--new-character-guide-step N] [--lying-battle KIND]
//                        [--game-reply-delay MS] [--lie KIND]
//   account-server selftest
//
// --lying-battle KIND (with --game-loopback) makes every stage and arena battle a lie of that
// kind (tools/account-server/BattleLies.h): hurt-dead, hurt-absent, rounds-10000,
// unknown-kind, side-0 or side-50.
// --game-reply-delay MS (with --game-loopback, 0 to 5000) makes the scripted game server wait
// MS milliseconds before it handles each command: a slow server, for the client's tests.
// --lie KIND (with --game-loopback) makes the scripted game server tell one lie in every reply
// after the login (tools/account-server/ReplyLies.h): int32-min, int32-max, int64-min,
// int64-max, minus-one, zero, 1e15, nan, inf, minus-inf, 1e300, text-empty, text-invalid,
// text-cjk, text-64k, mailbox-4mib or lists-4mib.
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "Classes/ui/GameLogin/AnnounceHttp.h"
#include "Classes/ui/GameLogin/ServerManager.h"
#include "Classes/ui/GameLogin/Validation.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/PathChecks.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/MainThread.h"
#include "extensions/network/HttpClient.h"
#include "tools/account-server/AccountLoopback.h"
#include "tools/account-server/AdventureReplies.h"
#include "tools/account-server/ArenaReplies.h"
#include "tools/account-server/TrialsHubReplies.h"
#include "tools/account-server/LiudaoReplies.h"
#include "tools/account-server/EventReplies.h"
#include "tools/account-server/CompanionReplies.h"
#include "tools/account-server/LineupReplies.h"
#include "tools/account-server/ReplyLies.h"
#include "tools/account-server/BattleLies.h"
#include "tools/account-server/GameReplies.h"
#include "tools/account-server/GameScript.h"
#include "tools/common/QuietLog.h"
#include "tools/httpdemo/loopback/HttpLoopback.h"

namespace {

const char kUsage[] =
    "usage: account-server serve [--port 8080] [--tls DIR] [--servers FILE] [--announce FILE]\n"
    "                            [--accounts FILE] [--game HOST:PORT | --game-loopback PORT]\n"
    "                            [--new-character-guide-step N] [--lying-battle KIND]\n"
    "                            [--game-reply-delay MS] [--lie KIND]\n"
    "       account-server selftest\n";

// Gives back 2, the exit code for bad arguments and unusable input files, so that callers can
// write return usage().
int usage() {
    fputs(kUsage, stderr);
    return 2;
}

// Reads in binary mode, so bytes arrive unchanged. False means the file could not be opened, and
// then *out is left as it was; an empty file is a success with empty text.
bool readWholeFile(const std::string& path, std::string* out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream text;
    text << file.rdbuf();
    *out = text.str();
    return true;
}

using accountloop::AccountLine;

// "name password [character NAME SEX LEVEL VIP GUIDESTEP]" lines, each followed by its
// character's possession lines, "item TEMPLATE COUNT" and "stage ID STAR TODAY"
// (accountloop::parseAccountLines).
// The file must not be readable by group or others: it holds passwords.
int readAccounts(const std::string& path, std::vector<AccountLine>* out) {
    // The mode is looked at before the file is opened, so a file with loose permissions is refused
    // without its passwords being read.
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0) {
        fprintf(stderr, "account-server: cannot read %s\n", path.c_str());
        return 2;
    }
    // 077 covers all the group and other bits: mode 0640 leaves 040 and is refused, mode 0600
    // leaves 0 and passes.
    if ((info.st_mode & 077) != 0) {
        fprintf(stderr, "account-server: %s is readable by others: make it mode 0600\n", path.c_str());
        return 2;
    }
    std::string text;
    if (!readWholeFile(path, &text)) {
        fprintf(stderr, "account-server: cannot read %s\n", path.c_str());
        return 2;
    }
    std::string error;
    if (!accountloop::parseAccountLines(text, out, &error)) {
        fprintf(stderr, "account-server: %s:%s\n", path.c_str(), error.c_str());
        return 2;
    }
    return 0;
}

// HOST:PORT with a port from 1 to 65535.
bool parseGameAddress(const std::string& text, std::string* host, std::string* port) {
    // The last colon splits the text, so a host may contain colons itself. Both sides must be
    // non-empty, and the outputs are written only once the port has passed too.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    char* end = nullptr;
    const long value = strtol(text.c_str() + colon + 1, &end, 10);
    // strtol stops at the first character that is not a digit, so "7100x" fails on *end. A number
    // too big for long saturates and fails the range test. The port is rewritten from the parsed
    // value: "07100" becomes "7100".
    if (*end != '\0' || value < 1 || value > 65535) return false;
    *host = text.substr(0, colon);
    *port = std::to_string(value);
    return true;
}

// A whole number from `low` to `high`.
bool parseWholeNumber(const std::string& text, long low, long high, int* out) {
    char* end = nullptr;
    const long value = strtol(text.c_str(), &end, 10);
    // The empty text needs its own test: strtol gives 0 for it with *end at the terminator, which
    // would pass wherever low is 0.
    if (text.empty() || *end != '\0' || value < low || value > high) return false;
    *out = static_cast<int>(value);
    return true;
}

// Runs in a fixed order: parse the options, refuse bad combinations, load the files, block the
// stop signals, start the game server if asked for, then the account server, and wait for a
// signal. Returns 2 for bad arguments or input files, 1 when the PKI or a listener fails, and 0
// after a signal.
int serve(const std::vector<std::string>& args) {
    int port = 8080;
    int gameLoopbackPort = -1;  // -1: no scripted game server
    // For this option and the delay, -1 means not given, because 0 is a value the user may pass.
    int guideStep = -1;
    int replyDelayMs = -1;
    battlesim::Lie lie = battlesim::Lie::None;
    bool lying = false;
    std::string replyLie;
    std::string tlsDir, serversFile, announceFile, accountsFile, game;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Each option takes exactly one value, so the loop eats the words in pairs. A last word
        // without a partner is a usage error, and a repeated option keeps its last value.
        if (i + 1 >= args.size()) return usage();
        const std::string& value = args[++i];
        if (a == "--port") {
            if (!parseWholeNumber(value, 0, 65535, &port)) return usage();
        } else if (a == "--game-loopback") {
            if (!parseWholeNumber(value, 0, 65535, &gameLoopbackPort)) return usage();
        } else if (a == "--new-character-guide-step") {
            if (!parseWholeNumber(value, 0, 99, &guideStep)) return usage();
        } else if (a == "--game-reply-delay") {
            if (!parseWholeNumber(value, 0, 5000, &replyDelayMs)) return usage();
        } else if (a == "--lying-battle") {
            if (!battlesim::lieByName(value, &lie)) return usage();
            lying = true;
        } else if (a == "--lie") {
            // The liar built here only proves that the name is known; the one put to use is built
            // again from replyLie when the game server is set up. A wrong name thus fails before
            // anything listens.
            if (!accountloop::replyLiar(value)) return usage();
            replyLie = value;
        } else if (a == "--tls") {
            tlsDir = engine::platform::absolutePath(value);
        } else if (a == "--servers") {
            serversFile = value;
        } else if (a == "--announce") {
            announceFile = value;
        } else if (a == "--accounts") {
            accountsFile = value;
        } else if (a == "--game") {
            game = value;
        } else {
            return usage();
        }
    }

    // The scripted game server is what the list names: not with another list or address.
    if (gameLoopbackPort >= 0 && (!game.empty() || !serversFile.empty())) return usage();
    // These four options only configure the scripted game server, so without it they are refused
    // rather than ignored. The >= 0 tests also catch an explicit 0, as in --game-reply-delay 0.
    if (guideStep >= 0 && gameLoopbackPort < 0) return usage();
    if (lying && gameLoopbackPort < 0) return usage();
    if (replyDelayMs >= 0 && gameLoopbackPort < 0) return usage();
    if (!replyLie.empty() && gameLoopbackPort < 0) return usage();

    accountloop::Options options;
    if (!serversFile.empty()) {
        std::string text;
        if (!readWholeFile(serversFile, &text) || !accountloop::parseServerList(text, &options.servers)) {
            fprintf(stderr, "account-server: %s is not a server list (a JSON array of servers)\n", serversFile.c_str());
            return 2;
        }
    } else {
        accountloop::ServerEntry local;
        local.id = "1";
        local.name = "本地服";
        local.ip = "127.0.0.1";
        local.port = "7100";
        local.status = "1";
        if (!game.empty() && !parseGameAddress(game, &local.ip, &local.port)) return usage();
        options.servers.push_back(local);
    }
    if (!announceFile.empty()) {
        std::string text;
        if (!readWholeFile(announceFile, &text) || !accountloop::parseAnnouncements(text, &options.announcements)) {
            fprintf(stderr, "account-server: %s is not a list of announcements\n", announceFile.c_str());
            return 2;
        }
    }
    std::vector<AccountLine> accountLines;
    if (!accountsFile.empty()) {
        const int rc = readAccounts(accountsFile, &accountLines);
        if (rc != 0) return rc;
        // The account server takes only the name and password part. The lines themselves are kept,
        // since their characters go to the game server later.
        for (const AccountLine& line : accountLines) options.accounts.push_back(line.account);
        // Only the scripted game server can hold characters, so a character line without it stops
        // the start instead of being dropped silently.
        if (gameLoopbackPort < 0) {
            for (const AccountLine& line : accountLines) {
                if (line.character) {
                    fprintf(stderr, "account-server: %s: characters need --game-loopback\n", accountsFile.c_str());
                    return 2;
                }
            }
        }
    }

    // SIGINT and SIGTERM are taken by sigwait below, on this thread only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // This must come before the servers start: a new thread inherits the signal mask of its
    // creator. A thread with the signals unblocked could take one with its default action, ending
    // the process before the stop calls below.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string cert, key;
    if (!tlsDir.empty()) {
        std::error_code ignored;
        // A failure to create the folder is not reported here; the pki.ok test below decides
        // whether the start goes on.
        std::filesystem::create_directories(tlsDir, ignored);
        const httploop::TestPki pki = httploop::writeTestPki(tlsDir);
        if (!pki.ok) {
            fprintf(stderr, "account-server: cannot write the test PKI into %s\n", tlsDir.c_str());
            return 1;
        }
        cert = pki.serverCert;
        key = pki.serverKey;
        printf("ca %s\n", pki.caCert.c_str());
    }
    accountloop::AccountServer server(options);
    std::mutex printing;
    // Both servers log through this one function. The lock keeps a line and its flush together
    // when several threads print, and the flush lets a program reading a pipe see each line at
    // once. It refers to the local mutex, so it must not be called after serve returns.
    auto print = [&printing](const std::string& line) {
        std::lock_guard<std::mutex> lock(printing);
        printf("%s\n", line.c_str());
        fflush(stdout);
    };
    server.setLogger(print);

    // Declared after the account server that its constructor is given, so it is destroyed first.
    std::unique_ptr<accountloop::GameScript> gameServer;
    if (gameLoopbackPort >= 0) {
        accountloop::GameScriptOptions gameOptions;
        gameOptions.port = gameLoopbackPort;
        // The options' own defaults stay unless a value was given; a delay of 0 also leaves the
        // default.
        if (guideStep >= 0) gameOptions.newCharacterGuideStep = guideStep;
        if (replyDelayMs > 0) gameOptions.replyDelayMs = replyDelayMs;
        if (!replyLie.empty()) {
            gameOptions.rewriteReply = accountloop::replyLiar(replyLie);
            print("game replies: every reply after the login lies (--lie " + replyLie + ")");
        }
        gameServer.reset(new accountloop::GameScript(server, gameOptions));
        // Characters, logger and reply handlers are all in place before start, so the first client
        // to connect finds them.
        for (const AccountLine& line : accountLines) {
            if (line.character) gameServer->addCharacter(line.account.name, *line.character);
        }
        gameServer->setLogger(print);
        if (lying) {
            // Only the enum value was kept from the command line, so its name is looked up again
            // for the log.
            for (const auto& [name, kind] : battlesim::lieNames()) {
                if (kind == lie) print("game battles: every battle lies (--lying-battle " + name + ")");
            }
        }
        // Every screen's words, the battles resolved from the bundle's tables.
        accountloop::addGameReplies(*gameServer, lie, print);
        if (!gameServer->start()) {
            fprintf(stderr, "account-server: cannot listen on 127.0.0.1:%d for the game server\n", gameLoopbackPort);
            return 1;
        }
        accountloop::ServerEntry local;
        local.id = "1";
        local.name = "本地服";
        local.ip = "127.0.0.1";
        // The port is asked for after start, so the list carries the one the game server reports
        // and not the 0 of --game-loopback 0.
        local.port = std::to_string(gameServer->port());
        local.status = "1";
        server.setServers({local});
    }
    // The account server starts last: by now its list names the running game server, so no client
    // can fetch the 7100 entry first.
    if (!server.start(port, cert, key)) {
        fprintf(stderr, "account-server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    print("listening " + server.baseUrl());
    if (gameServer) print("game server 127.0.0.1:" + std::to_string(gameServer->port()));
    int signal = 0;
    // This thread sleeps here for the rest of the run. Either signal ends the wait, and the
    // account server is stopped before the game server its list points to.
    sigwait(&stopSignals, &signal);
    server.stop();
    if (gameServer) gameServer->stop();
    return 0;
}

// ---- the self-test: the client's exchanges against the server, in this process ----

void selftestFrame() {
    // The self-test has no main loop, so each call plays one frame of 1/30 s by hand: the
    // scheduler runs what is due, then the pool pushed in main lets go of the objects autoreleased
    // meanwhile.
    engine::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 30);
    engine::CCPoolManager::sharedPoolManager()->pop();
}

// Receives a login or registration reply, and the notifications the exchanges post.
class SelftestCatcher : public engine::CCObject {
public:
    void onReply(engine::CCObject* object) {
        // An object that is null or not a string gives an empty reply but still sets replied, so
        // the wait ends at once and the text comparison fails.
        auto* text = dynamic_cast<engine::CCString*>(object);
        reply = text != nullptr ? text->getCString() : "";
        replied = true;
    }
    // Server list and announcements are counted together, so the checks rely on their order: 1
    // after the list, 2 after the announcements.
    void onPosted(engine::CCObject*) { ++posts; }
    std::string reply;
    bool replied = false;
    int posts = 0;
};

// Runs frames until `done` holds, at most about 10 s.
template <typename Done>
bool selftestWait(Done done) {
    // 2000 rounds of 5 ms make the 10 s, plus the time of the frames. The condition is tested once
    // more after the loop, so a result from the last frame still counts.
    for (int i = 0; i < 2000 && !done(); ++i) {
        selftestFrame();
        struct timespec pause = {0, 5 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return done();
}

// Plays the client's own exchanges against a server in this process. A failed check is printed and
// counted, and the run goes on; only a server that cannot start ends it early. The result is 0
// when nothing failed, otherwise 1.
int selftest() {
    int passed = 0;
    int failed = 0;
    auto check = [&](bool ok, const char* what) {
        if (ok) {
            ++passed;
        } else {
            ++failed;
            printf("FAILED: %s\n", what);
        }
    };

    // The scrambler against the server's inverse, for every shift the seconds can give.
    bool roundTrips = true;
    // This sample differs in kind from the next by its underscore: unscrambling it must give no
    // result, while the purely alphanumeric one must come back unchanged. All 60 seconds fold into
    // a single check.
    const std::string sample = "Az09_xyz";
    const std::string alphanumeric = "abcXYZ0189";
    for (int seconds = 0; seconds < 60; ++seconds) {
        const int shift = accountproto::shiftForSeconds(seconds);
        const auto back = accountproto::unscramblePassword(accountproto::scramblePassword(alphanumeric, shift), shift);
        roundTrips = roundTrips && back && *back == alphanumeric;
        roundTrips = roundTrips && !accountproto::unscramblePassword(accountproto::scramblePassword(sample, shift), shift);
    }
    check(roundTrips, "scrambler round trip");

    // The process id in the name keeps two self-tests running at once out of each other's folder.
    const std::string folder = std::filesystem::temp_directory_path() / ("account-server-selftest-" + std::to_string(getpid()));
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // Set before the first client class is used, so that whatever follows the XDG variables writes
    // into the temporary folder and not the user's own. The folder is deleted at the end.
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);

    accountloop::Options options;
    accountloop::ServerEntry one;
    one.id = "7";
    one.name = "selftest";
    one.ip = "127.0.0.1";
    one.port = "7100";
    // The two entries differ only in id, 7 and 8, so a count of 2 shows that both arrived as
    // separate servers.
    options.servers = {one, one};
    options.servers[1].id = "8";
    options.announcements = {{"title", "content"}};
    options.accounts = {{"selftest", "pass1234"}};
    accountloop::AccountServer server(options);
    if (!server.start()) {
        printf("FAILED: the server does not start\n");
        printf("selftest: %d passed, %d failed\n", passed, failed + 1);
        return 1;
    }
    // The address is known only after start, and it must be set before the first request so that
    // the client's code talks to this server.
    accountproto::setBaseUrlOverride(server.baseUrl());
    accountproto::setSettingReader([](const std::string& key) {
        if (key == "Channel") return std::string("selftest");
        return std::string();
    });

    auto* catcher = new SelftestCatcher();
    auto* center = engine::CCNotificationCenter::sharedNotificationCenter();
    center->addObserver(catcher, callfuncO_selector(SelftestCatcher::onPosted), "uiLoadOK", nullptr);
    center->addObserver(catcher, callfuncO_selector(SelftestCatcher::onPosted), "UIAnnouceOfLogin", nullptr);

    Singleton<ServerManager>::getInstance()->requestServerList();
    check(selftestWait([&] { return catcher->posts == 1; }) &&
              Singleton<ServerManager>::getInstance()->getServerDict()->count() == 2,
          "server list");

    auto exchange = [&](int kind, const std::string& name, const std::string& password) {
        // Cleared before the request goes out, so an earlier answer cannot end the wait. On a
        // timeout the result is false, and the && in the checks then skips the old text still in
        // reply.
        catcher->replied = false;
        Validation* validation = Validation::create();
        validation->setRespone(catcher, callfuncO_selector(SelftestCatcher::onReply));
        validation->sendRequest(kind, name, password);
        return selftestWait([&] { return catcher->replied; });
    };
    // These exchanges build on each other: the first creates the name, the second finds it taken,
    // and the login after them uses it.
    check(exchange(Validation::kKindRegister, "newcomer", "secret99") && catcher->reply == "ok", "registration");
    check(exchange(Validation::kKindRegister, "newcomer", "secret99") && catcher->reply == "3",
          "registration of a taken name");
    // A good login answers 32 characters. The token the client stored is then looked up on the
    // server, which must name the same account as its owner.
    check(exchange(Validation::kKindLogin, "newcomer", "secret99") && catcher->reply.size() == 32 &&
              server.tokenOwner(GameInfo::getInstance()->getLoginToken()) == "newcomer",
          "login");
    check(exchange(Validation::kKindLogin, "selftest", "wrong") && catcher->reply == "2", "login, wrong password");
    check(exchange(Validation::kKindLogin, "nobody", "x") && catcher->reply == "1", "login, unknown name");

    auto* announcements = new AnnounceHttp();
    announcements->requestAnnouncements();
    // This reference is dropped while the request may still be under way; the check below waits
    // for the notification and not for this object.
    announcements->release();
    engine::CCArray* list = nullptr;
    // The list is fetched inside the condition, after the wait, because it is there to read only
    // once the second notification has come.
    check(selftestWait([&] { return catcher->posts == 2; }) &&
              (list = PersonManager::getInstance()->getLoginAnnouncements()) != nullptr && list->count() == 1,
          "announcements");

    // The observers go before the release, so the notification center cannot call a deleted
    // catcher.
    center->removeAllObservers(catcher);
    catcher->release();
    server.stop();
    engine::extension::CCHttpClient::shutdown();
    // A folder that cannot be removed does not change the result.
    std::filesystem::remove_all(folder, ignored);
    printf("selftest: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    engine::markMainThread();
    // This test comes first because argv[1] and argv + 2 below need at least two entries; with
    // exactly two, args is empty.
    if (argc < 2) return usage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    // The pool must exist before either command runs, since the client's create calls autorelease
    // into it and selftestFrame pops it.
    engine::CCPoolManager::sharedPoolManager()->push();
    int rc;
    if (command == "serve") {
        rc = serve(args);
    } else if (command == "selftest" && args.empty()) {
        rc = selftest();
    } else if (command == "--help" && args.empty()) {
        fputs(kUsage, stdout);
        rc = 0;
    } else {
        rc = usage();
    }
    fflush(stdout);
    return rc;
}
