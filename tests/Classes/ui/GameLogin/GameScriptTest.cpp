// The scripted game server beside the loopback account server: a login with a token the
// account server issued, character creation and a taken name, an existing character, and a
// log that holds words and lengths only.  The client side is a plain socket writing the
// client's frames; the answers are parsed back as the client parses them.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tests/Classes/ui/GameLogin/LoginTestSupport.h"
#include "tools/account-server/GameScript.h"
#include "tools/account-server/ReplyLies.h"
#include "tools/account-server/PlayerState.h"
#include "tools/netdemo/Loopback.h"

namespace {

using namespace Q7::Protocol;

// Runs a scripted GameScript server next to the fixture's account server and talks to it over
// loopback sockets. GameClient writes command frames and reads reply frames; a test gets a token
// from tokenFor(), logs in with loginBody() and checks the replies by number, sequence and parsed
// body. Where no reply is due, settle() sends a command that gets no answer and waits until the
// server has recorded it, instead of guessing a delay. The server's log lines are collected under
// a mutex and checked in TearDown(). The last tests need no connection: they feed accounts-file
// text to the parsers and check the records or the error.
constexpr int kWaitMs = 30000;

// The part of a reply that GameClient::read() hands on. The numbers start at -1, so a frame that
// was not filled cannot pass for one with sequence 0.
struct ServerFrame {
    int number = -1;
    int sequence = -1;
    std::string body;
};

// Reads four bytes as a little-endian value, whatever the byte order of the host: 02 01 00 00
// gives 258. The top byte is widened to uint32_t before the shift, because a byte of 0x80 or more
// shifted by 24 does not fit a signed int.
uint32_t wordAt(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

// The client's end of one game connection.
class GameClient {
public:
    // Connects at once and records the outcome instead of reporting it. A test either asks
    // connected() or learns of a failure from its first send or read.
    explicit GameClient(int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        m_connected = m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~GameClient() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool connected() const { return m_connected; }

    // Frames the body and writes it in one call; a partial write counts as failure and is not
    // continued. MSG_NOSIGNAL makes a write to a connection the server has closed return an error,
    // where SIGPIPE would otherwise end the test process.
    bool send(const std::string& body) {
        const std::string frame = netloop::clientFrame(body);
        return ::send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
    }
    // "SEQUENCE COMMAND", as the connection sends an ordinary command.
    bool command(const std::string& text, int sequence = 3) { return send(std::to_string(sequence) + " " + text); }

    // Reads one frame: a 20-byte header, then the body. The header words at offsets 4, 8 and 12
    // are the reply number, the body length and the sequence; the words at 0 and 16 are not looked
    // at. False covers a timeout, a closed connection and an oversized length alike, and the frame
    // may then be partly filled.
    bool read(ServerFrame* frame) {
        unsigned char header[20];
        if (!readExact(header, sizeof header)) return false;
        frame->number = static_cast<int>(wordAt(header + 4));
        const uint32_t length = wordAt(header + 8);
        frame->sequence = static_cast<int>(wordAt(header + 12));
        // The length comes from the wire, so it is bounded to 1 MiB before memory is set aside for
        // it.
        if (length > (1u << 20)) return false;
        frame->body.assign(length, '\0');
        // An empty body is already complete here. Taking the address of its first byte and waiting
        // for more data would be pointless.
        return length == 0 || readExact(reinterpret_cast<unsigned char*>(&frame->body[0]), length);
    }

private:
    // Fills exactly n bytes. TCP may deliver a frame in pieces, so each recv takes what is there
    // and moves out and n on until nothing is left. One deadline covers the whole read, so a slow
    // trickle of bytes cannot stretch the wait past kWaitMs.
    bool readExact(unsigned char* out, size_t n) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (n > 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // The check has to come before poll(), which takes a negative timeout to mean waiting
            // without limit.
            if (left.count() <= 0) return false;
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
            const ssize_t got = ::recv(m_fd, out, n, 0);
            // Zero means the server closed the connection and a negative value is an error. Both
            // end the read, which is how a test sees a connection being dropped.
            if (got <= 0) return false;
            out += got;
            n -= static_cast<size_t>(got);
        }
        return true;
    }

    int m_fd = -1;
    bool m_connected = false;
};

// The login as the client writes it (the one JSON command, sent without a sequence).
std::string loginBody(const std::string& account, const std::string& token) {
    // The token travels in the Password field. The values are pasted in without escaping, so an
    // account or token passed here must not hold quotes or backslashes.
    return "{\"Command\":\"PlatformLogin\",\"Account\":\"" + account + "\",\"Password\":\"" + token +
           "\",\"Time\":\"" + logintest::kFixedTimestamp +
           "\",\"Version\":\"0.1.0\",\"DeviceId\":\"\",\"Platform\":\"linux\"}";
}

// The arguments of " A B ..." as the server splits them: at every blank.
std::vector<std::string> splitForTest(const std::string& text) {
    // The text starts with the blank that parts the command from its arguments, hence the start at
    // 1. Two blanks in a row give an empty word, so " 1  2" splits into "1", "" and "2". An empty
    // text gives no words, while a single blank gives one empty word.
    std::vector<std::string> words;
    if (text.empty()) return words;
    size_t start = 1;
    for (;;) {
        const size_t blank = text.find(' ', start);
        words.push_back(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) return words;
        start = blank + 1;
    }
}

// Parses a frame's body as the given message type. A value is returned, so the check has to be an
// EXPECT: an ASSERT can only be used in a function returning void. After a failed parse the
// message comes back as the parser left it, and the checks of the caller go on.
template <typename Message>
Message parsed(const ServerFrame& frame) {
    Message message;
    EXPECT_EQ(q7proto::parse(frame.body.data(), frame.body.size(), &message), q7proto::ParseResult::Ok)
        << "frame " << frame.number;
    return message;
}

class GameScriptTest : public logintest::LoginFixture {
protected:
    // The account server has to be up first, because the game script is built on it. A fatal
    // failure in the base SetUp() returns from that function only, so it is asked for here before
    // going on.
    void SetUp() override {
        LoginFixture::SetUp();
        if (HasFatalFailure()) return;
        catcher = new logintest::ReplyCatcher();
        startGame(accountloop::GameScriptOptions());
    }
    void TearDown() override {
        // The game goes first: its last log lines are then in before they are checked, and the
        // account server it refers to is still there while it shuts down.
        game.reset();
        // Every line the game server wrote is words and lengths: never a body.
        const std::regex shape(
            "game (< [A-Za-z0-9_]+|< \\(unreadable\\)|> [A-Za-z]+) [0-9]+ bytes|game connection [0-9]+ (opened|closed)|"
            "game login refused: the token was not issued to this account|"
            "game [A-Za-z0-9_]+ (before a login|without a character): not answered|"
            "game [A-Za-z0-9_]+ not answered: arguments out of bounds|"
            "game > [A-Za-z0-9_()]+ not sent: (no such reply|incomplete message)|"
            "game replies for [A-Za-z0-9_()]+ refused: [a-z ]+|"
            "game figures: level [0-9]+ exp [0-9]+ stamina [0-9]+ qi [0-9]+ coin [0-9]+ dollar [0-9]+ merit [0-9]+ "
            "battle power [0-9]+");
        // The whole line has to match, so a new kind of log line fails the tests that produce it
        // until its shape is added to the pattern.
        for (const std::string& line : gameLog()) {
            EXPECT_TRUE(std::regex_match(line, shape)) << line;
            for (const std::string& secret : secrets) {
                // An empty string is found in every line and would fail the check for no reason.
                if (secret.empty()) continue;
                EXPECT_EQ(line.find(secret), std::string::npos) << "a secret in the log: " << line;
            }
        }
        catcher->release();
        LoginFixture::TearDown();
    }

    // Replaces the game with one built from the given options. Characters and reply handlers
    // belong to the game object, so a test that wants other options calls this first and adds them
    // afterwards.
    void startGame(const accountloop::GameScriptOptions& options) {
        game.reset(new accountloop::GameScript(server, options));
        // The logger is set before start(), so the lines from startup on are kept. It takes the
        // lock because the test may be reading gameLines while the server writes.
        game->setLogger([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(gameLogMutex);
            gameLines.push_back(line);
        });
        ASSERT_TRUE(game->start());
        ASSERT_NE(game->port(), 0);
    }

    // Returns a copy made under the lock, so a caller can walk the lines while the server goes on
    // logging.
    std::vector<std::string> gameLog() {
        std::lock_guard<std::mutex> lock(gameLogMutex);
        return gameLines;
    }
    size_t gameLogCount(const std::string& line) {
        const std::vector<std::string> log = gameLog();
        return static_cast<size_t>(std::count(log.begin(), log.end(), line));
    }

    // A token the account server issues to `name` for `password`.
    std::string tokenFor(const std::string& name, const std::string& password) {
        // Logs in at the account server through the catcher and takes its latest reply as the
        // token. An empty reply list is turned into an empty token, since back() on an empty
        // vector is undefined. The token is added to the secrets, so TearDown() searches the game
        // log for it without the test asking.
        EXPECT_TRUE(answerOf(Validation::kKindLogin, name, password, catcher));
        const std::string token = catcher->replies.empty() ? std::string() : catcher->replies.back();
        EXPECT_EQ(server.tokenOwner(token), name);
        secrets.push_back(token);
        return token;
    }

    // Reads frames until one of `number` arrives; the names of every frame on the way.
    bool readUntil(GameClient& client, int number, ServerFrame* out) {
        // The wait is bounded by frames as well as by time: eight frames with other numbers end it
        // with false. Frames passed on the way are dropped, and the output holds the last one
        // read.
        for (int i = 0; i < 8; ++i) {
            if (!client.read(out)) return false;
            if (out->number == number) return true;
        }
        return false;
    }

    // The server has handled every frame sent so far on `client`: one more it never answers,
    // and the wait until it is seen (one connection's frames are handled in order).
    void settle(GameClient& client) {
        // Sightings are counted over the whole life of the game, so the number expected has to
        // rise by one with each call, whichever client it is for. A test must therefore not send
        // this command itself, give it a handler, or restart the game after settling.
        ++settles;
        ASSERT_TRUE(client.command("GetMyCollections"));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        for (;;) {
            const std::vector<std::string> seen = game->commands();
            // The comparison is "at least", so the wait ends as soon as the expected sighting is
            // in the list.
            if (std::count(seen.begin(), seen.end(), "GetMyCollections") >= settles) return;
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the server never saw the frame";
            netloop::sleepMs(2);
        }
    }

    int settles = 0;
    // Made with new in SetUp() and held by that one reference, which TearDown() releases.
    logintest::ReplyCatcher* catcher = nullptr;
    std::unique_ptr<accountloop::GameScript> game;
    std::mutex gameLogMutex;
    std::vector<std::string> gameLines;
};

// Tries one right pairing of account and token and three wrong ones, each on a connection of its
// own. A token counts only together with the account it was issued to: the valid token sent under
// the name "someone" is refused like an unknown one.
TEST_F(GameScriptTest, LoginWithTheIssuedTokenAndWithAnotherOne) {
    secrets = {"pass1234"};
    const std::string token = tokenFor("hero", "pass1234");
    struct Case {
        const char* name;
        std::string account;
        std::string token;
        bool accepted;
    };
    const Case cases[] = {
        {"the token issued to the account", "hero", token, true},
        {"a token never issued", "hero", "0123456789abcdef0123456789abcdef", false},
        {"the token of another account", "someone", token, false},
        {"no token", "hero", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameClient client(game->port());
        ASSERT_TRUE(client.connected());
        ASSERT_TRUE(client.send(loginBody(c.account, c.token)));
        ServerFrame frame;
        // The answer to a refused login is an ordinary login reply with an error set, so the frame
        // number is the same in all four cases.
        ASSERT_TRUE(client.read(&frame));
        ASSERT_EQ(frame.number, kProto_CharacterLogin);
        const Login login = parsed<Login>(frame);
        if (c.accepted) {
            EXPECT_FALSE(login.has_error());
            ASSERT_TRUE(login.has_character());
            EXPECT_EQ(login.character().id(), 0);  // no character yet: the creation screen
            // Cleared outright, so that the creation screen asks about the story.
            ASSERT_TRUE(login.has_needshowguide());
            EXPECT_FALSE(login.needshowguide());
        } else {
            EXPECT_EQ(login.error(), LOGIN_ERROR_REFUSED);
            EXPECT_FALSE(login.has_character());
            // Refused: a creation on this connection is not answered.
            ASSERT_TRUE(client.command("CreateCharacter 阿青 10901"));
        }
        const size_t replies = game->replies().size();
        settle(client);
        EXPECT_EQ(game->replies().size(), replies);
    }
    // The accepted login does not make a character by itself, and neither do the creations sent
    // after the two refused logins under the name "hero".
    EXPECT_FALSE(game->character("hero").has_value());
    const std::vector<std::string> log = gameLog();
    // Three of the four cases are refused, and they share one log line whatever the reason.
    EXPECT_EQ(std::count(log.begin(), log.end(), "game login refused: the token was not issued to this account"), 3);
}

// Follows one creation reply by reply, then tries the cases that must not create anything, and
// ends with a second login that has to find the stored character. Three connections are open at
// the end, two of them for "hero".
TEST_F(GameScriptTest, CreatingACharacterAndATakenName) {
    ASSERT_TRUE(answerOf(Validation::kKindRegister, "second", "pass5678", catcher));
    secrets = {"pass1234", "pass5678"};
    const std::string heroToken = tokenFor("hero", "pass1234");
    const std::string secondToken = tokenFor("second", "pass5678");

    GameClient first(game->port());
    ASSERT_TRUE(first.connected());
    ASSERT_TRUE(first.send(loginBody("hero", heroToken)));
    ServerFrame frame;
    ASSERT_TRUE(first.read(&frame));
    ASSERT_EQ(frame.number, kProto_CharacterLogin);
    // Sequence 7 differs from the default of 3, so the check on the result shows that the reply
    // carries the number of its own request.
    ASSERT_TRUE(first.command("CreateCharacter 云中君 10902", 7));

    // The result, the new player's record, the player's own companion, then the snapshot's end.
    ASSERT_TRUE(first.read(&frame));
    ASSERT_EQ(frame.number, kProto_CreateCharacterResult);
    EXPECT_EQ(frame.sequence, 7);
    EXPECT_EQ(parsed<CreateCharacterResult>(frame).error(), CREATE_ACCOUNT_ERROR_NONE);
    ASSERT_TRUE(first.read(&frame));
    ASSERT_EQ(frame.number, kProto_CharacterUpProperty);
    // Kept until the second login further down, which must report the same id.
    const CharacterInfo record = parsed<UpdateCharacterProperty>(frame).character();
    EXPECT_NE(record.id(), 0);
    EXPECT_EQ(record.name(), "云中君");
    EXPECT_EQ(record.level(), 1);
    EXPECT_EQ(record.vip(), 0);
    EXPECT_EQ(record.userguidestep(), 1);
    ASSERT_TRUE(first.read(&frame));
    ASSERT_EQ(frame.number, kProto_AllNpc);
    const AllNpc companions = parsed<AllNpc>(frame);
    ASSERT_EQ(companions.npclist_size(), 1);
    EXPECT_TRUE(companions.npclist(0).ismain());
    // The companion's template is the number the client sent with the creation, while the stored
    // character keeps the short form: 10902 becomes sex 2.
    EXPECT_EQ(companions.npclist(0).typeid_(), 10902);
    ASSERT_TRUE(first.read(&frame));
    ASSERT_EQ(frame.number, kProto_CharacterAllInfo);
    parsed<AllInfo>(frame);
    ASSERT_TRUE(game->character("hero").has_value());
    EXPECT_EQ(game->character("hero")->sex, 2);

    // The same name for another account: error 2, and nothing after it.
    GameClient second(game->port());
    ASSERT_TRUE(second.send(loginBody("second", secondToken)));
    // The login reply is read and dropped, so that the next read gets the result of the creation.
    ASSERT_TRUE(second.read(&frame));
    ASSERT_TRUE(second.command("CreateCharacter 云中君 10901"));
    ASSERT_TRUE(second.read(&frame));
    ASSERT_EQ(frame.number, kProto_CreateCharacterResult);
    EXPECT_EQ(parsed<CreateCharacterResult>(frame).error(), CREATE_ACCOUNT_ERROR_INVALID_NAME);
    // Commands the server does not answer: a sex that is no hero, a missing name, a second
    // character for an account that has one.
    struct Refusal {
        GameClient* client;
        const char* command;
    };
    const Refusal refusals[] = {{&second, "CreateCharacter 少司命 10903"},
                                {&second, "CreateCharacter 10901"},
                                {&first, "CreateCharacter 东皇 10901"}};
    // Each refusal is one result with REFUSED and no record after it. Were more sent, the next
    // read on that client would get the wrong frame. The second entry has the hero number where
    // the name should be, and that single word is not taken as a name.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.command);
        ASSERT_TRUE(r.client->command(r.command));
        ASSERT_TRUE(r.client->read(&frame));
        ASSERT_EQ(frame.number, kProto_CreateCharacterResult);
        EXPECT_EQ(parsed<CreateCharacterResult>(frame).error(), CREATE_ACCOUNT_ERROR_REFUSED);
    }
    // The name was refused above because of the hero number alone, so it is still free, and the
    // account still has no character. The same client can therefore create it now.
    ASSERT_TRUE(second.command("CreateCharacter 少司命 10901"));
    ASSERT_TRUE(second.read(&frame));
    EXPECT_EQ(parsed<CreateCharacterResult>(frame).error(), CREATE_ACCOUNT_ERROR_NONE);
    // Only the result of this creation has been read, so the server may still be sending the rest.
    // Once settled, the count is 2 logins, 2 creations of 4 replies and 4 bare results: 2 + 8 + 4
    // = 14.
    settle(second);
    // Both logins, both creations with their record, companions and snapshot end, and the
    // four results that created nothing.
    EXPECT_EQ(game->replies().size(), 14u);

    // Logging in again: the character's record, its companion and the snapshot's end.
    GameClient again(game->port());
    // The token is used a second time while the first connection is still open, so a login neither
    // uses it up nor shuts out another connection of the same account.
    ASSERT_TRUE(again.send(loginBody("hero", heroToken)));
    ASSERT_TRUE(again.read(&frame));
    ASSERT_EQ(frame.number, kProto_CharacterLogin);
    const Login login = parsed<Login>(frame);
    EXPECT_EQ(login.character().id(), record.id());
    EXPECT_EQ(login.character().name(), "云中君");
    // On a login the record is part of the login reply, so no separate property update is
    // expected; the companion list in between is skipped.
    ASSERT_TRUE(readUntil(again, kProto_CharacterAllInfo, &frame));

    // The log: the command words and lengths, never the names typed.
    for (const std::string& line : gameLog()) {
        EXPECT_EQ(line.find("云中君"), std::string::npos) << line;
        EXPECT_EQ(line.find("少司命"), std::string::npos) << line;
    }
    EXPECT_NE(std::find(gameLog().begin(), gameLog().end(), "game < CreateCharacter 33 bytes"), gameLog().end());
    const std::vector<std::string> commands = game->commands();
    EXPECT_EQ(commands.front(), "PlatformLogin");
}

// Checks the login of a character that was given to the server in advance, including the figures
// of the main screen, and then a creation under a game whose new characters begin at guide step 11
// instead of 1.
TEST_F(GameScriptTest, AnExistingCharacterAndTheGuideStepOfNewOnes) {
    // The game started by SetUp() is dropped before the new one is made, and the veteran is added
    // after the restart, as characters do not pass from one game to the next.
    game.reset();
    accountloop::GameScriptOptions options;
    options.newCharacterGuideStep = 11;
    startGame(options);
    ASSERT_TRUE(answerOf(Validation::kKindRegister, "second", "pass5678", catcher));
    secrets = {"pass1234", "pass5678"};
    accountloop::GameCharacter veteran;
    veteran.name = "老将";
    veteran.sex = 2;
    veteran.level = 30;
    veteran.vip = 3;
    veteran.guideStep = 11;
    veteran.coin = 54321;
    // These three figures live in the temple, while merit is a field of the character itself and
    // is set separately below.
    accountloop::GameTemple temple;
    temple.level = 3;
    temple.believers = 600;
    temple.godStamina = 5;
    veteran.temple = temple;
    veteran.merit = 4500;
    // The test gives no id, yet the login has to show one other than 0, since a client takes 0 to
    // mean that there is no character.
    game->addCharacter("hero", veteran);

    GameClient client(game->port());
    ASSERT_TRUE(client.send(loginBody("hero", tokenFor("hero", "pass1234"))));
    ServerFrame frame;
    ASSERT_TRUE(client.read(&frame));
    ASSERT_EQ(frame.number, kProto_CharacterLogin);
    const CharacterInfo info = parsed<Login>(frame).character();
    // The field has to be present here too, as it is for an account without a character; its value
    // is left open.
    EXPECT_TRUE(parsed<Login>(frame).has_needshowguide());
    EXPECT_NE(info.id(), 0);
    EXPECT_EQ(info.name(), "老将");
    EXPECT_EQ(info.level(), 30);
    EXPECT_EQ(info.vip(), 3);
    EXPECT_EQ(info.userguidestep(), 11);
    // The figures the main screen shows: the character's own, the rest at their defaults.
    EXPECT_EQ(info.coin(), 54321);
    // Dollar, stamina and qi are not set on the veteran, so these numbers are the defaults and
    // change with them.
    EXPECT_EQ(info.dollar(), 100);
    EXPECT_EQ(info.stamina(), 30);
    EXPECT_EQ(info.qi(), 30);
    // Her line-up's battle power: she alone, as a fight would field her.
    EXPECT_EQ(info.battlepower(), accountloop::heroBattlePowerOf(accountloop::PlayerTables::shared().fighters, veteran));
    // The temple's figures, from its accounts line.
    EXPECT_EQ(info.templelevel(), 3);
    EXPECT_EQ(info.believernumber(), 600);
    EXPECT_EQ(info.merit(), 4500);
    EXPECT_EQ(info.godstamina(), 5);
    // Two frames follow the login: the companion list and the snapshot's end. No item list comes
    // between them, because this character has no items; the next test shows where it goes.
    ASSERT_TRUE(client.read(&frame));
    ASSERT_EQ(frame.number, kProto_AllNpc);
    EXPECT_EQ(parsed<AllNpc>(frame).npclist(0).typeid_(), 10902);
    EXPECT_EQ(parsed<AllNpc>(frame).npclist(0).level(), 30);
    ASSERT_TRUE(client.read(&frame));
    EXPECT_EQ(frame.number, kProto_CharacterAllInfo);

    // A name the file gave is taken; a new character starts at the option's step.
    GameClient other(game->port());
    ASSERT_TRUE(other.send(loginBody("second", tokenFor("second", "pass5678"))));
    // The login reply has to be taken off the connection before the creation's result can be read.
    ASSERT_TRUE(other.read(&frame));
    ASSERT_TRUE(other.command("CreateCharacter 老将 10901"));
    ASSERT_TRUE(other.read(&frame));
    EXPECT_EQ(parsed<CreateCharacterResult>(frame).error(), CREATE_ACCOUNT_ERROR_INVALID_NAME);
    // Numbered as the client numbers it, -1: answered as 0, which the client dispatches.
    ASSERT_TRUE(other.command("CreateCharacter 新人 10901", -1));
    ASSERT_TRUE(other.read(&frame));
    // The request was numbered -1, and the answer must not echo that.
    EXPECT_EQ(frame.sequence, 0);
    EXPECT_EQ(parsed<CreateCharacterResult>(frame).error(), CREATE_ACCOUNT_ERROR_NONE);
    // The failed attempt with the taken name left nothing on the connection: the frame after the
    // successful result is already the new record.
    ASSERT_TRUE(other.read(&frame));
    ASSERT_EQ(frame.number, kProto_CharacterUpProperty);
    EXPECT_EQ(parsed<UpdateCharacterProperty>(frame).character().userguidestep(), 11);
    // A new player's temple: level 1, empty, with the god stamina of its first tasks.
    EXPECT_EQ(parsed<UpdateCharacterProperty>(frame).character().templelevel(), 1);
    EXPECT_EQ(parsed<UpdateCharacterProperty>(frame).character().believernumber(), 0);
    EXPECT_EQ(parsed<UpdateCharacterProperty>(frame).character().godstamina(), accountloop::kNewTempleGodStamina);
}

// Takes item lines all the way from accounts-file text to the frames a client reads. The item list
// has a fixed place, after the companions and before the snapshot's end.
TEST_F(GameScriptTest, TheLoginSendsTheCharactersItemsBeforeTheSnapshotsEnd) {
    std::vector<accountloop::AccountLine> lines;
    std::string error;
    ASSERT_TRUE(accountloop::parseAccountLines(
        "hero pass1234 character 老将 2 30 2 11\nitem 20001 5\nitem 20003 9999\n", &lines, &error))
        << error;
    // The parsed character is handed to the game unchanged, so the instance ids seen below are
    // those the parser gave out.
    game->addCharacter("hero", *lines[0].character);
    secrets = {"pass1234"};
    GameClient client(game->port());
    ASSERT_TRUE(client.send(loginBody("hero", tokenFor("hero", "pass1234"))));
    ServerFrame frame;
    ASSERT_TRUE(client.read(&frame));
    ASSERT_EQ(frame.number, kProto_CharacterLogin);
    ASSERT_TRUE(client.read(&frame));
    ASSERT_EQ(frame.number, kProto_AllNpc);
    ASSERT_TRUE(client.read(&frame));
    ASSERT_EQ(frame.number, kProto_AllItem);
    const AllItem items = parsed<AllItem>(frame);
    ASSERT_EQ(items.itemlist_size(), 2);
    EXPECT_EQ(items.itemlist(0).id(), 200001);
    EXPECT_EQ(items.itemlist(0).typeid_(), 20001);
    EXPECT_EQ(items.itemlist(0).count(), 5);
    EXPECT_EQ(items.itemlist(1).id(), 200002);
    EXPECT_EQ(items.itemlist(1).typeid_(), 20003);
    EXPECT_EQ(items.itemlist(1).count(), 9999);
    ASSERT_TRUE(client.read(&frame));
    ASSERT_EQ(frame.number, kProto_CharacterAllInfo);
    // The snapshot's end carries the items as well, so a client gets the same two entries from
    // both replies.
    EXPECT_EQ(parsed<AllInfo>(frame).itemlist_size(), 2);
}

TEST_F(GameScriptTest, OtherFramesAreLoggedByTheirWordAndNeverAnswered) {
    GameClient client(game->port());
    ASSERT_TRUE(client.connected());
    // Before a login, an ordinary command, an unsequenced one, a body without a readable
    // word, JSON that is not the login, and a creation before any login.
    ASSERT_TRUE(client.command("AttackLevel 50001"));
    // This one carries sequence 0. The number is stripped before the command word is read, so it
    // is listed like the one before it.
    ASSERT_TRUE(client.send("0 FinishUserGuide 11"));
    ASSERT_TRUE(client.send(std::string("\x01\xff secret", 8)));
    ASSERT_TRUE(client.send("{\"Command\":\"Other\",\"Password\":\"hidden-value\"}"));
    ASSERT_TRUE(client.command("CreateCharacter 无名 10901"));
    // One settle is enough for all five frames, because they went out on the same connection and
    // are handled in order.
    settle(client);
    // JSON is listed by the value of its Command field, and a body whose word cannot be read is
    // listed under a fixed placeholder. The last entry is the frame sent by settle() itself.
    const std::vector<std::string> expected = {"AttackLevel", "FinishUserGuide", "(unreadable)", "Other",
                                               "CreateCharacter", "GetMyCollections"};
    EXPECT_EQ(game->commands(), expected);
    EXPECT_TRUE(game->replies().empty());
    for (const std::string& line : gameLog()) {
        EXPECT_EQ(line.find("hidden-value"), std::string::npos) << line;
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("50001"), std::string::npos) << line;
    }
    const std::vector<std::string> log = gameLog();
    // The logged length is that of the body with its sequence: "3 AttackLevel 50001" has 2 + 11 +
    // 1 + 5 = 19 bytes.
    EXPECT_NE(std::find(log.begin(), log.end(), "game < AttackLevel 19 bytes"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "game CreateCharacter before a login: not answered"), log.end());
}

// A frame of 5000 bytes is more than the server takes, and it drops the connection without a
// reply. The login on a second connection shows that the server itself goes on running.
TEST_F(GameScriptTest, AnOversizedFrameEndsItsConnectionOnly) {
    GameClient big(game->port());
    ASSERT_TRUE(big.connected());
    ASSERT_TRUE(big.send(std::string(5000, 'x')));
    ServerFrame frame;
    EXPECT_FALSE(big.read(&frame));  // closed without an answer
    GameClient next(game->port());
    ASSERT_TRUE(next.send(loginBody("hero", tokenFor("hero", "pass1234"))));
    ASSERT_TRUE(next.read(&frame));
    EXPECT_EQ(frame.number, kProto_CharacterLogin);
}

// A lying server: every reply after the login, the snapshot's and a handler's, goes out as the
// rewriter makes it, told its name and message type; the login's own reply goes out as made.
TEST_F(GameScriptTest, ALyingServerRewritesEveryReplyAfterTheLogin) {
    // The rewriter is part of the options, so the default game has to go and a new one be started
    // with it.
    game.reset();
    std::mutex toldMutex;
    std::vector<std::string> told;
    const accountloop::ReplyRewriter liar = accountloop::replyLiar("int32-min");
    // An empty function would mean that the name of the lie is not known; the test would then call
    // it inside the server.
    ASSERT_TRUE(static_cast<bool>(liar));
    accountloop::GameScriptOptions options;
    // Notes what the server told the rewriter and passes the work on. Name and type are stored as
    // one string, so the final comparison checks their pairing and their order together.
    options.rewriteReply = [&](const std::string& name, const std::string& type, const std::string& body) {
        std::lock_guard<std::mutex> lock(toldMutex);
        told.push_back(name + " " + type);
        return liar(name, type, body);
    };
    startGame(options);
    std::vector<accountloop::AccountLine> lines;
    std::string error;
    // The line gives sex, level, vip and guide step but no coins, so the coins reported at login
    // are the default of 10000.
    ASSERT_TRUE(accountloop::parseAccountLines("hero pass1234 character 老将 2 30 2 11\nitem 20001 5\n", &lines, &error))
        << error;
    game->addCharacter("hero", *lines[0].character);
    // A handler's reply has to pass through the rewriter just like the snapshot's. It sets 7
    // coins, a value that must not reach the client.
    ASSERT_TRUE(game->addReplies("Echo", [](accountloop::GameCharacter& c, const std::vector<std::string>&) {
        UpdateCharacterProperty update;
        update.mutable_character()->set_id(c.id);
        update.mutable_character()->set_name(c.name);
        update.mutable_character()->set_coin(7);
        update.mutable_character()->set_horseinterferecount(0);
        update.mutable_character()->set_horsegeniusinterferecount(0);
        return std::vector<accountloop::GameReply>{accountloop::makeReply("CharacterUpProperty", update)};
    }));
    secrets = {"pass1234"};
    constexpr int32_t kLie = std::numeric_limits<int32_t>::min();

    GameClient client(game->port());
    ASSERT_TRUE(client.send(loginBody("hero", tokenFor("hero", "pass1234"))));
    ServerFrame frame;
    ASSERT_TRUE(client.read(&frame));
    ASSERT_EQ(frame.number, kProto_CharacterLogin);
    // The login reply still has the true level and coins, which shows that it did not go through
    // the rewriter.
    EXPECT_EQ(parsed<Login>(frame).character().level(), 30);
    EXPECT_EQ(parsed<Login>(frame).character().coin(), 10000);
    ASSERT_TRUE(client.read(&frame));
    ASSERT_EQ(frame.number, kProto_AllNpc);
    EXPECT_EQ(parsed<AllNpc>(frame).npclist(0).level(), kLie);
    EXPECT_EQ(parsed<AllNpc>(frame).npclist(0).id(), kLie);
    // The lie touches integers; the name, a string, arrives as it was.
    EXPECT_EQ(parsed<AllNpc>(frame).npclist(0).name(), "老将");
    // The frame has the rewritten body, so the length in the log is counted after the rewriting
    // and not before.
    EXPECT_EQ(gameLogCount("game > AllNpc " + std::to_string(frame.body.size()) + " bytes"), 1u);
    ASSERT_TRUE(client.read(&frame));
    ASSERT_EQ(frame.number, kProto_AllItem);
    EXPECT_EQ(parsed<AllItem>(frame).itemlist(0).count(), kLie);
    ASSERT_TRUE(client.read(&frame));
    ASSERT_EQ(frame.number, kProto_CharacterAllInfo);
    EXPECT_EQ(parsed<AllInfo>(frame).exp(), kLie);
    ASSERT_TRUE(client.command("Echo", 5));
    ASSERT_TRUE(client.read(&frame));
    ASSERT_EQ(frame.number, kProto_CharacterUpProperty);
    // The sequence belongs to the frame and not to the message, so the rewriter has no hold on it.
    EXPECT_EQ(frame.sequence, 5);
    EXPECT_EQ(parsed<UpdateCharacterProperty>(frame).character().coin(), kLie);
    EXPECT_EQ(parsed<UpdateCharacterProperty>(frame).character().name(), "老将");
    std::lock_guard<std::mutex> lock(toldMutex);
    // Four replies were offered to the rewriter, in the order they were sent, and the login is not
    // among them.
    EXPECT_EQ(told, (std::vector<std::string>{"AllNpc Q7.Protocol.AllNpc", "AllItem Q7.Protocol.AllItem",
                                              "CharacterAllInfo Q7.Protocol.AllInfo",
                                              "CharacterUpProperty Q7.Protocol.UpdateCharacterProperty"}));
}

// The reply seam.  "SellItem ID COUNT" raises the player's coins by 10 a piece and answers the
// player's record; "Tally ARGS..." answers a record counting its arguments (coin) and their
// bytes (exp).  What the handlers saw is kept for the test.
class GameScriptRepliesTest : public GameScriptTest {
protected:
    // The game has to be running before handlers and characters can be added to it, so the base
    // SetUp() comes first and its failure ends this one. The veteran starts with 500 coins, the
    // figure from which the sums in the tests below are reckoned.
    void SetUp() override {
        GameScriptTest::SetUp();
        if (HasFatalFailure()) return;
        secrets = {"pass1234", "pass5678"};
        ASSERT_TRUE(game->addReplies("SellItem", [this](accountloop::GameCharacter& c, const std::vector<std::string>& a) {
            return sell(c, a);
        }));
        ASSERT_TRUE(game->addReplies("Tally", [](accountloop::GameCharacter& c, const std::vector<std::string>& a) {
            size_t bytes = 0;
            for (const std::string& word : a) bytes += word.size();
            return std::vector<accountloop::GameReply>{record(c, static_cast<int>(a.size()), static_cast<int>(bytes))};
        }));
        accountloop::GameCharacter veteran;
        veteran.name = "老将";
        veteran.coin = 500;
        game->addCharacter("hero", veteran);
    }

    // Builds the one reply both handlers use. The id is a fixed 1 and not that of the character;
    // coin and exp are simply two numbers a test can read back.
    static accountloop::GameReply record(const accountloop::GameCharacter& character, int coin, int exp) {
        UpdateCharacterProperty update;
        CharacterInfo* info = update.mutable_character();
        info->set_id(1);
        info->set_name(character.name);
        info->set_coin(coin);
        info->set_exp(exp);
        info->set_horseinterferecount(0);
        info->set_horsegeniusinterferecount(0);
        return accountloop::makeReply("CharacterUpProperty", update);
    }

    // Notes the arguments before judging them, so a call with the wrong number of words is still
    // seen. The character is passed by reference and is the game's own record, which is why added
    // coins last: 500 and a count of 3 give 530. The item id is not looked up and no item is taken
    // away.
    std::vector<accountloop::GameReply> sell(accountloop::GameCharacter& character,
                                             const std::vector<std::string>& arguments) {
        {
            std::lock_guard<std::mutex> lock(seenMutex);
            seen.push_back(arguments);
        }
        // An empty list means that no reply goes out for this command.
        if (arguments.size() != 2) return {};
        character.coin += 10 * std::atoi(arguments[1].c_str());
        return {record(character, character.coin, 0)};
    }

    // Copied under the lock, since a handler may be adding to the list while the test reads it.
    std::vector<std::vector<std::string>> seenArguments() {
        std::lock_guard<std::mutex> lock(seenMutex);
        return seen;
    }

    // A connection logged in as "hero", its snapshot read.
    std::unique_ptr<GameClient> heroClient() {
        // Asks the account server for a fresh token and reads on to the snapshot's end, so the
        // first frame a test reads afterwards answers its own command. The checks are EXPECTs
        // because a value is returned.
        auto client = std::make_unique<GameClient>(game->port());
        EXPECT_TRUE(client->send(loginBody("hero", tokenFor("hero", "pass1234"))));
        ServerFrame frame;
        EXPECT_TRUE(readUntil(*client, kProto_CharacterAllInfo, &frame));
        return client;
    }

    size_t logCount(const std::string& line) {
        const std::vector<std::string> log = gameLog();
        return static_cast<size_t>(std::count(log.begin(), log.end(), line));
    }

    std::mutex seenMutex;
    std::vector<std::vector<std::string>> seen;
};

// Follows the coins of one character through several sales, from 500 to 530, 550 and 560, and
// between them checks which words can be given a handler and which are refused.
TEST_F(GameScriptRepliesTest, AHandlerAnswersItsWordAtItsFrameAndKeepsTheCharacter) {
    std::unique_ptr<GameClient> client = heroClient();
    ServerFrame frame;
    ASSERT_TRUE(client->command("SellItem 200001 3", 9));
    ASSERT_TRUE(client->read(&frame));
    EXPECT_EQ(frame.number, kProto_CharacterUpProperty);
    EXPECT_EQ(frame.sequence, 9);
    EXPECT_EQ(parsed<UpdateCharacterProperty>(frame).character().coin(), 530);
    // Numbered as the client numbers it: answered as 0.  The change is kept for the run.
    ASSERT_TRUE(client->command("SellItem 200001 2", -1));
    ASSERT_TRUE(client->read(&frame));
    EXPECT_EQ(frame.sequence, 0);
    EXPECT_EQ(parsed<UpdateCharacterProperty>(frame).character().coin(), 550);
    // The character is also asked for at the game itself, so the change is in the server's state
    // and not just in the reply.
    EXPECT_EQ(game->character("hero")->coin, 550);
    EXPECT_EQ(seenArguments(), (std::vector<std::vector<std::string>>{{"200001", "3"}, {"200001", "2"}}));

    // A word without a handler stays unanswered.
    const size_t replies = game->replies().size();
    ASSERT_TRUE(client->command("BuyStamina 1"));
    settle(*client);
    // The count of replies is taken before the command and compared after settling, so a late
    // answer cannot be missed.
    EXPECT_EQ(game->replies().size(), replies);

    // A second handler for the word is refused with a log line; the first one still answers.
    EXPECT_FALSE(game->addReplies("SellItem", [](accountloop::GameCharacter&, const std::vector<std::string>&) {
        return std::vector<accountloop::GameReply>();
    }));
    EXPECT_EQ(logCount("game replies for SellItem refused: already answered"), 1u);
    ASSERT_TRUE(client->command("SellItem 200001 1"));
    ASSERT_TRUE(client->read(&frame));
    // The coins rise by another 10. The refused second handler returns no replies, so an answer
    // here can only come from the first one.
    EXPECT_EQ(parsed<UpdateCharacterProperty>(frame).character().coin(), 560);

    // Words a handler cannot take: the script's own, no word, other bytes, an empty handler.
    const struct {
        std::string word;
        // False stands for an empty handler, which is refused even though its word is acceptable.
        bool handler;
        const char* line;
    } refused[] = {
        {"PlatformLogin", true, "game replies for PlatformLogin refused: the script answers it"},
        {"CreateCharacter", true, "game replies for CreateCharacter refused: the script answers it"},
        {"", true, "game replies for (unreadable) refused: not a command word"},
        {"Sell Item", true, "game replies for (unreadable) refused: not a command word"},
        {"(unreadable)", true, "game replies for (unreadable) refused: not a command word"},
        {std::string(41, 'W'), true, "game replies for (unreadable) refused: not a command word"},
        {"Quiet", false, "game replies for Quiet refused: no handler"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.word);
        accountloop::ReplyHandler handler;
        if (c.handler) handler = [](accountloop::GameCharacter&, const std::vector<std::string>&) {
            return std::vector<accountloop::GameReply>();
        };
        // Four of the rows share the same log line, so the count is compared with the one before
        // the call and not with 1.
        const size_t before = logCount(c.line);
        EXPECT_FALSE(game->addReplies(c.word, handler));
        EXPECT_EQ(logCount(c.line), before + 1);
    }
    // Forty letters are taken where 41 were refused above, which fixes the longest command word at
    // 40 bytes.
    EXPECT_TRUE(game->addReplies(std::string(40, 'W'), [](accountloop::GameCharacter&, const std::vector<std::string>&) {
        return std::vector<accountloop::GameReply>();
    }));
}

TEST_F(GameScriptRepliesTest, ArgumentsAreBoundedBeforeAHandlerSeesThem) {
    std::unique_ptr<GameClient> client = heroClient();
    // Builds an argument text of the given number of words and bytes per word, with a blank before
    // each word as the command line needs it. The letter changes from word to word.
    auto words = [](size_t count, size_t bytes) {
        std::string text;
        for (size_t i = 0; i < count; ++i) text += " " + std::string(bytes, static_cast<char>('a' + i % 26));
        return text;
    };
    // The bounds are inclusive: 16 arguments of 64 bytes pass, which is coin 16 and exp 1024 in
    // the answer. One argument more, or a single one of 65 bytes beside a good one, and the whole
    // command goes unanswered.
    const struct {
        const char* name;
        std::string arguments;
        bool answered;
    } cases[] = {
        {"none", "", true},
        {"16 of 64 bytes", words(16, 64), true},
        {"17 arguments", words(17, 1), false},
        {"one of 65 bytes", " 1" + words(1, 65), false},
        {"an empty one between two blanks", " 1  2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t replies = game->replies().size();
        const size_t refusals = logCount("game Tally not answered: arguments out of bounds");
        ASSERT_TRUE(client->command("Tally" + c.arguments));
        // After this the command has been decided either way. If it was answered, the reply is
        // read from the socket below; if not, the counts can be compared at once.
        settle(*client);
        if (c.answered) {
            ServerFrame frame;
            ASSERT_TRUE(client->read(&frame));
            ASSERT_EQ(frame.number, kProto_CharacterUpProperty);
            // The expected numbers come from the same splitting rule the server uses. For " 1  2"
            // that is three words and two bytes, so the empty word counts as an argument.
            const std::vector<std::string> expected = splitForTest(c.arguments);
            size_t bytes = 0;
            for (const std::string& word : expected) bytes += word.size();
            EXPECT_EQ(parsed<UpdateCharacterProperty>(frame).character().coin(), static_cast<int>(expected.size()));
            EXPECT_EQ(parsed<UpdateCharacterProperty>(frame).character().exp(), static_cast<int>(bytes));
            EXPECT_EQ(game->replies().size(), replies + 1);
        } else {
            EXPECT_EQ(game->replies().size(), replies);
            EXPECT_EQ(logCount("game Tally not answered: arguments out of bounds"), refusals + 1);
        }
    }

    // Before a login, and logged in without a character: logged by the word, not answered.
    GameClient stranger(game->port());
    // No login was sent on this connection. The command is logged by its word and dropped, and the
    // connection stays open for the settle below.
    ASSERT_TRUE(stranger.command("SellItem 200001 4"));
    ASSERT_TRUE(answerOf(Validation::kKindRegister, "second", "pass5678", catcher));
    GameClient newcomer(game->port());
    ASSERT_TRUE(newcomer.send(loginBody("second", tokenFor("second", "pass5678"))));
    ServerFrame frame;
    // This is the reply to the login. The account is valid but has no character, which is the
    // second reason for leaving a command unanswered.
    ASSERT_TRUE(newcomer.read(&frame));
    ASSERT_TRUE(newcomer.command("SellItem 200001 4"));
    const size_t replies = game->replies().size();
    // Order holds within one connection only, so each of the two has to be settled by itself.
    settle(stranger);
    settle(newcomer);
    EXPECT_EQ(game->replies().size(), replies);
    EXPECT_EQ(logCount("game SellItem before a login: not answered"), 1u);
    EXPECT_EQ(logCount("game SellItem without a character: not answered"), 1u);
    // Both commands were stopped before the handler: it noted no arguments, and the veteran still
    // has the 500 coins he began with.
    EXPECT_TRUE(seenArguments().empty());
    EXPECT_EQ(game->character("hero")->coin, 500);
}

// One handler returns three replies: one with an unknown name, one with a known name but an
// incomplete message, and a good one. A bad reply is dropped by itself with a log line, and the
// good one after it is still sent.
TEST_F(GameScriptRepliesTest, AReplyWithoutANumberOrIncompleteIsNotSent) {
    ASSERT_TRUE(game->addReplies("Mixed", [](accountloop::GameCharacter& c, const std::vector<std::string>&) {
        Login incomplete;  // without its label
        // The unknown name and the unfilled message get different log lines, so the name is looked
        // at before the message: the first reply is incomplete too, yet it is reported as unknown.
        return std::vector<accountloop::GameReply>{accountloop::makeReply("NoSuchReply", incomplete),
                                                   accountloop::makeReply("CharacterLogin", incomplete),
                                                   record(c, 7, 0)};
    }));
    std::unique_ptr<GameClient> client = heroClient();
    ASSERT_TRUE(client->command("Mixed 秘密值"));
    ServerFrame frame;
    ASSERT_TRUE(client->read(&frame));
    EXPECT_EQ(frame.number, kProto_CharacterUpProperty);
    EXPECT_EQ(parsed<UpdateCharacterProperty>(frame).character().coin(), 7);
    // The log is read after settling, so the lines for the three replies are in by then.
    settle(*client);
    EXPECT_EQ(logCount("game > NoSuchReply not sent: no such reply"), 1u);
    EXPECT_EQ(logCount("game > CharacterLogin not sent: incomplete message"), 1u);
    // The length in the line has to be that of the body the client received.
    EXPECT_EQ(logCount("game > CharacterUpProperty " + std::to_string(frame.body.size()) + " bytes"), 1u);
    // Words and lengths only: an argument never reaches the log.
    for (const std::string& line : gameLog()) EXPECT_EQ(line.find("秘密值"), std::string::npos) << line;
}

// Uses no fixture, so nothing else is running. The first server is started without a port and
// reports the one it got; a second asking for that same port must fail to start instead of sharing
// it.
TEST(GameScriptOptions, TakesItsPortAndRefusesATakenOne) {
    accountloop::AccountServer accounts;
    accountloop::GameScript first(accounts);
    ASSERT_TRUE(first.start());
    accountloop::GameScriptOptions options;
    options.port = first.port();
    accountloop::GameScript second(accounts, options);
    EXPECT_FALSE(second.start());
    // The port is free as soon as the first server has stopped, so a third can take it without a
    // wait.
    first.stop();
    accountloop::GameScript third(accounts, options);
    ASSERT_TRUE(third.start());
    EXPECT_EQ(third.port(), options.port);
}

// Checks the words after name and password on an account line: the keyword, then name, sex, level,
// vip and guide step. The sex can be given as 1 or 2 or by the hero's number, so 10902 is stored
// as 2.
TEST(GameScriptCharacterWords, AccountsFileCharacters) {
    struct Case {
        std::vector<std::string> words;
        bool ok;
        int sex;
        // A piece of the expected message, looked for anywhere in it. It names the field at fault,
        // or is "expected" when the number of words or the keyword is wrong.
        const char* error;
    };
    // Each refused row breaks a single rule: the sex, a level of 0, a negative vip, a guide step
    // of 100, one word too few, or another keyword. The sex of 0 in those rows is a filler and is
    // not compared.
    const Case cases[] = {
        {{"character", "阿青", "1", "1", "0", "1"}, true, 1, ""},
        {{"character", "阿青", "10902", "45", "12", "11"}, true, 2, ""},
        {{"character", "阿青", "3", "1", "0", "1"}, false, 0, "SEX"},
        {{"character", "阿青", "10903", "1", "0", "1"}, false, 0, "SEX"},
        {{"character", "阿青", "1", "0", "0", "1"}, false, 0, "LEVEL"},
        {{"character", "阿青", "1", "1", "-1", "1"}, false, 0, "VIP"},
        {{"character", "阿青", "1", "1", "0", "100"}, false, 0, "GUIDESTEP"},
        {{"character", "阿青", "1", "1", "0"}, false, 0, "expected"},
        {{"hero", "阿青", "1", "1", "0", "1"}, false, 0, "expected"},
    };
    for (const Case& c : cases) {
        accountloop::GameCharacter character;
        std::string error;
        EXPECT_EQ(accountloop::parseCharacterWords(c.words, &character, &error), c.ok) << c.words[2];
        if (c.ok) {
            EXPECT_EQ(character.sex, c.sex);
            EXPECT_EQ(character.name, "阿青");
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    // The rows above check sex and name only, so the order of the remaining three numbers is
    // checked here with different values for each.
    accountloop::GameCharacter character;
    std::string error;
    ASSERT_TRUE(accountloop::parseCharacterWords({"character", "老将", "2", "30", "3", "11"}, &character, &error));
    EXPECT_EQ(character.level, 30);
    EXPECT_EQ(character.vip, 3);
    EXPECT_EQ(character.guideStep, 11);
}

// The accounts file as the tool reads it (--accounts): accounts with and without a character,
// comments and blank lines skipped, the first bad line refused with its number.
TEST(GameScriptAccountLines, ReadLineByLine) {
    // The text mixes a comment, a blank line and one line ending in CR LF. The CR must not stick
    // to the last word, or the guide step 11 could not be read as a number.
    std::vector<accountloop::AccountLine> lines;
    std::string error;
    ASSERT_TRUE(accountloop::parseAccountLines(
        "# players\nhero pass1234 character 阿青 10902 12 2 11\r\n\nplain secret99\n", &lines, &error))
        << error;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].account.name, "hero");
    EXPECT_EQ(lines[0].account.password, "pass1234");
    ASSERT_TRUE(lines[0].character.has_value());
    EXPECT_EQ(lines[0].character->name, "阿青");
    EXPECT_EQ(lines[0].character->sex, 2);
    EXPECT_EQ(lines[0].character->level, 12);
    EXPECT_EQ(lines[0].character->vip, 2);
    EXPECT_EQ(lines[0].character->guideStep, 11);
    EXPECT_FALSE(lines[1].character.has_value());

    const struct {
        const char* text;
        const char* error;
    } refused[] = {
        {"hero\n", "1: expected \"name password\""},
        {"hero pass1234\n# next\nhero pass1234 character 阿青 3 1 0 1\n", "3: SEX is 1 or 2"},
        {"hero pass1234 villain\n", "1: expected \"character"},
    };
    for (const auto& c : refused) {
        lines.clear();
        error.clear();
        EXPECT_FALSE(accountloop::parseAccountLines(c.text, &lines, &error)) << c.text;
        // A search from the end that may match only at position 0, which makes it a test for how
        // the message starts.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // The second text begins with a good account, yet nothing is kept: a file is accepted
        // whole or not at all.
        EXPECT_TRUE(lines.empty());
    }
}

// Accounts-file texts each refused at a line with its reason: nothing read, the error starting
// "LINE: reason".
struct RefusedLine {
    std::string text;
    // The start of the message, with the line number in it. The rest of the message may differ.
    const char* error;
};
using RefusedLines = std::vector<RefusedLine>;

// Parses each text into fresh outputs and checks that the message starts as given. The result has
// to be empty even where good lines come before the bad one, so a caller cannot go on with half a
// file.
void expectRefused(const RefusedLines& refused) {
    for (const RefusedLine& c : refused) {
        SCOPED_TRACE(c.error);
        std::vector<accountloop::AccountLine> lines;
        std::string error;
        EXPECT_FALSE(accountloop::parseAccountLines(c.text, &lines, &error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_TRUE(lines.empty());
    }
}

// "item TEMPLATE COUNT" lines: the possessions of the character on the account line above,
// with instance ids from 200001 in the file's line order.
TEST(GameScriptAccountLines, ItemLinesFollowTheirCharacter) {
    // The items go to the character line above them, and a comment in between does not break that
    // link. Three accounts are read, the one in the middle without a character and so without
    // items.
    std::vector<accountloop::AccountLine> lines;
    std::string error;
    ASSERT_TRUE(accountloop::parseAccountLines("hero pass1234 character 阿青 1 30 2 11\n"
                                               "item 20001 1\n"
                                               "# a comment between\n"
                                               "item 20002 9999\n"
                                               "plain secret99\n"
                                               "other pass5678 character 老将 2 12 0 11\n"
                                               "item 20001 3\n",
                                               &lines, &error))
        << error;
    ASSERT_EQ(lines.size(), 3u);
    // This refers into the first parse result, so it must not be used after the next parse into
    // the same vector.
    const std::vector<accountloop::GameItem>& first = lines[0].character->items;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].id, 200001);
    EXPECT_EQ(first[0].templateId, 20001);
    EXPECT_EQ(first[0].count, 1);
    EXPECT_EQ(first[1].id, 200002);
    EXPECT_EQ(first[1].templateId, 20002);
    EXPECT_EQ(first[1].count, 9999);
    EXPECT_FALSE(lines[1].character.has_value());
    ASSERT_EQ(lines[2].character->items.size(), 1u);
    // The ids run on through the whole file and do not begin again for each character: after
    // 200001 and 200002 for the first, the item of the other account gets 200003.
    EXPECT_EQ(lines[2].character->items[0].id, 200003);

    std::string hundred = "hero pass1234 character 阿青 1 30 2 11\n";
    for (int i = 0; i < 100; ++i) hundred += "item 20001 1\n";
    // The vector is reused, and index 0 is then the new account: a parse replaces earlier
    // contents. The ids start over too, so the hundredth item has id 200100.
    ASSERT_TRUE(accountloop::parseAccountLines(hundred, &lines, &error)) << error;
    EXPECT_EQ(lines[0].character->items.back().id, 200100);

    const RefusedLines refused = {
        {"item 20001 1\n", "1: item before any character line"},
        {"plain secret99\nitem 20001 1\n", "2: item before any character line"},
        {"hero pass1234 character 阿青 1 30 2 11\nitem 20001 0\n", "2: COUNT is 1 to 9999"},
        {"hero pass1234 character 阿青 1 30 2 11\n\nitem 20001 10000\n", "3: COUNT is 1 to 9999"},
        {"hero pass1234 character 阿青 1 30 2 11\nitem 20001 -1\n", "2: COUNT is 1 to 9999"},
        {"hero pass1234 character 阿青 1 30 2 11\nitem 0 1\n", "2: TEMPLATE is a whole number"},
        {"hero pass1234 character 阿青 1 30 2 11\nitem x1 1\n", "2: TEMPLATE is a whole number"},
        {"hero pass1234 character 阿青 1 30 2 11\nitem 20001\n", "2: expected \"item TEMPLATE COUNT\""},
        {"hero pass1234 character 阿青 1 30 2 11\nitem 20001 1 2\n", "2: expected \"item TEMPLATE COUNT\""},
        {hundred + "item 20001 1\n", "102: at most 100 item lines a character"},
    };
    expectRefused(refused);
}

}  // namespace

namespace {

// "events FLAG..." after a character line: the snapshot's event flags from entry 0 on.
TEST(GameScriptAccountLines, AnEventsLineGivesItsCharacterTheSnapshotsEventFlags) {
    // The line may stand after other lines of the character, here an item line. The account that
    // follows has no such line.
    std::vector<accountloop::AccountLine> lines;
    std::string error;
    ASSERT_TRUE(
        accountloop::parseAccountLines("hero pass1234 character 阿青 1 30 2 11\n"
                                       "item 20001 1\n"
                                       "events 0 0 1 1 0 0 0 0 0 0 1 0 1 0 0 0 0 0 0 1\n"
                                       "other pass5678 character 老将 2 12 0 11\n",
                                       &lines, &error))
        << error;
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<bool>& events = lines[0].character->events;
    // Twenty flags are written, the most a line may have, and the line fills the list to the full.
    ASSERT_EQ(events.size(), accountloop::kMaxEventFlags);
    for (size_t entry = 0; entry < events.size(); ++entry) {
        // These are the places of the 1s in the line, counted from 0. All twenty are compared, so
        // a shift by one would show.
        const bool open = entry == 2 || entry == 3 || entry == 10 || entry == 12 || entry == 19;
        EXPECT_EQ(events[entry], open) << entry;
    }
    // Without an events line the list is empty, which can be told apart from a line of zeros.
    EXPECT_TRUE(lines[1].character->events.empty());

    const std::string hero = "hero pass1234 character 阿青 1 30 2 11\n";
    std::string twentyOne = "events";
    // One flag more than allowed, for the refusal below.
    for (int i = 0; i < 21; ++i) twentyOne += " 1";
    expectRefused({
        {"events 1\n", "1: events before any character line"},
        {"plain secret99\nevents 1\n", "2: events before any character line"},
        {hero + "events\n", "2: expected \"events FLAG...\" with 1 to 20 flags"},
        {hero + twentyOne + "\n", "2: expected \"events FLAG...\" with 1 to 20 flags"},
        {hero + "events 1 2\n", "2: each event FLAG is 0 or 1"},
        {hero + "events 1 yes\n", "2: each event FLAG is 0 or 1"},
        {hero + "events 1\nevents 0\n", "3: one events line a character"},
    });
}

// "stage ID STAR TODAY" lines: the stage records of the character on the account line above,
// each stage once.
TEST(GameScriptAccountLines, StageLinesFollowTheirCharacter) {
    // An item line stands between the two stage lines, and both kinds still go to the same
    // character.
    std::vector<accountloop::AccountLine> lines;
    std::string error;
    ASSERT_TRUE(accountloop::parseAccountLines("hero pass1234 character 阿青 1 30 2 11\n"
                                               "stage 50001 3 0\n"
                                               "item 20001 1\n"
                                               "stage 50002 0 99\n",
                                               &lines, &error))
        << error;
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<accountloop::GameStage>& stages = lines[0].character->stages;
    ASSERT_EQ(stages.size(), 2u);
    // Star 3 with today 0, and star 0 with today 99, are the ends of both ranges, so all four
    // limits are shown to be accepted.
    EXPECT_EQ(stages[0].id, 50001);
    EXPECT_EQ(stages[0].star, 3);
    EXPECT_EQ(stages[0].today, 0);
    EXPECT_EQ(stages[1].id, 50002);
    EXPECT_EQ(stages[1].star, 0);
    EXPECT_EQ(stages[1].today, 99);
    EXPECT_EQ(lines[0].character->items.size(), 1u);

    std::string many = "hero pass1234 character 阿青 1 30 2 11\n";
    // Fills the character to the cap with the ids 50001 to 50200, since a repeated id would be
    // refused.
    for (int i = 0; i < 200; ++i) many += "stage " + std::to_string(50001 + i) + " 1 1\n";
    ASSERT_TRUE(accountloop::parseAccountLines(many, &lines, &error)) << error;
    const std::string hero = "hero pass1234 character 阿青 1 30 2 11\n";
    const RefusedLines refused = {
        {"stage 50001 3 0\n", "1: stage before any character line"},
        {"plain secret99\nstage 50001 3 0\n", "2: stage before any character line"},
        {hero + "stage 50001 4 0\n", "2: STAR is 0 to 3"},
        {hero + "stage 50001 -1 0\n", "2: STAR is 0 to 3"},
        {hero + "stage 50001 3 100\n", "2: TODAY is 0 to 99"},
        {hero + "stage 50001 3 x\n", "2: TODAY is 0 to 99"},
        {hero + "stage 0 3 0\n", "2: ID is a whole number"},
        {hero + "stage 1234567890 3 0\n", "2: ID is a whole number"},
        {hero + "stage 50001 3\n", "2: expected \"stage ID STAR TODAY\""},
        {hero + "stage 50001 3 0 1\n", "2: expected \"stage ID STAR TODAY\""},
        {hero + "stage 50001 3 0\nstage 50001 1 1\n", "3: stage 50001 listed twice"},
        {many + "stage 60000 1 1\n", "202: at most 200 stage lines a character"},
    };
    expectRefused(refused);
}

// "temple LEVEL BELIEVERS MERIT GODSTAMINA": the temple of the character on the account line
// above, once, each figure within its bounds.
TEST(GameScriptAccountLines, TheTempleLineFollowsItsCharacter) {
    // The accepted line has the level, believers and god stamina at their highest and merit at its
    // lowest, so the rows further down can go one step beyond a limit.
    std::vector<accountloop::AccountLine> lines;
    std::string error;
    ASSERT_TRUE(accountloop::parseAccountLines("hero pass1234 character 阿青 1 30 2 11\n"
                                               "temple 36 999999999 0 999\n"
                                               "other pass5678 character 阿白 2 10 0 11\n",
                                               &lines, &error))
        << error;
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_TRUE(lines[0].character->temple.has_value());
    EXPECT_EQ(lines[0].character->temple->level, 36);
    EXPECT_EQ(lines[0].character->temple->believers, 999999999);
    // Merit is the third figure on the temple line but is stored with the character, beside the
    // temple and not in it.
    EXPECT_EQ(lines[0].character->merit, 0);
    EXPECT_EQ(lines[0].character->temple->godStamina, 999);
    // An account without the line has no temple value at all, not one filled with zeros.
    EXPECT_FALSE(lines[1].character->temple.has_value());

    const std::string hero = "hero pass1234 character 阿青 1 30 2 11\n";
    // Believers and merit share one message, so -1 in the first and 1000000000 or a word in the
    // second read the same. The last row shows that a second temple line is refused instead of
    // replacing the first.
    expectRefused({
        {"temple 3 12000 4500 5\n", "1: temple before any character line"},
        {"plain secret99\ntemple 3 12000 4500 5\n", "2: temple before any character line"},
        {hero + "temple 0 12000 4500 5\n", "2: LEVEL is 1 to 36"},
        {hero + "temple 37 12000 4500 5\n", "2: LEVEL is 1 to 36"},
        {hero + "temple 3 -1 4500 5\n", "2: BELIEVERS and MERIT are 0 to 999999999"},
        {hero + "temple 3 12000 1000000000 5\n", "2: BELIEVERS and MERIT are 0 to 999999999"},
        {hero + "temple 3 12000 x 5\n", "2: BELIEVERS and MERIT are 0 to 999999999"},
        {hero + "temple 3 12000 4500 1000\n", "2: GODSTAMINA is 0 to 999"},
        {hero + "temple 3 12000 4500\n", "2: expected \"temple LEVEL BELIEVERS MERIT GODSTAMINA\""},
        {hero + "temple 3 12000 4500 5 1\n", "2: expected \"temple LEVEL BELIEVERS MERIT GODSTAMINA\""},
        {hero + "temple 3 12000 4500 5\ntemple 4 1 1 1\n", "3: one temple line a character"},
    });
}

}  // namespace
