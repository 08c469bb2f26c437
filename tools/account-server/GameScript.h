#pragma once
// A scripted game server a person can log in to, beside the loopback account server: it
// takes the client's "PlatformLogin" when the token is one the account server issued to that
// account, tells the client whether the account has a character (and that it does not insist
// on the guide, so the creation screen asks about the story), and creates one on
// "CreateCharacter NAME SEX".  Everything else is logged by its command word and left
// unanswered.
//
// It binds 127.0.0.1 only.  Its log holds command words, reply names and body lengths, never
// a body: the login carries the token.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/account-server/AccountLoopback.h"

namespace accountloop {

// A player's character as the game server keeps it.
struct GameCharacter {
    std::string name;
    int sex = 1;        // 1: male (hero 10901), 2: female (hero 10902)
    int level = 1;
    int vip = 0;
    int guideStep = 1;  // the snapshot's `userguidestep`: the tutorial segment to resume
    // The figures every record carries: a full stamina and qi bar and a starting purse, so the
    // main screen has numbers to show.
    int stamina = 30;
    int qi = 30;
    int coin = 10000;
    int dollar = 100;
    int battlePower = 1200;
};

// The hero template of a sex (10901 or 10902), and back (0 for any other number).
int heroOfSex(int sex);
int sexOfHero(int hero);

// Reads the words after a name and password of an accounts-file line:
// "character NAME SEX LEVEL VIP GUIDESTEP", SEX being 1 or 2 (or the hero 10901 / 10902).
// False with `*error` set when the words are not that.
bool parseCharacterWords(const std::vector<std::string>& words, GameCharacter* out, std::string* error);

// One line of an accounts file: an account, and the character the game server gives it.
struct AccountLine {
    TestAccount account;
    std::optional<GameCharacter> character;
};

// Reads an accounts file's text: "name password [character NAME SEX LEVEL VIP GUIDESTEP]"
// lines, blank lines and "#" lines skipped.  False at the first bad line, with `*error`
// "LINE: reason" (the line counted from 1).  The tool and the tests read the same way.
bool parseAccountLines(const std::string& text, std::vector<AccountLine>* out, std::string* error);

struct GameScriptOptions {
    int port = 0;                    // 0: a free one
    int newCharacterGuideStep = 1;   // the `userguidestep` a created character starts with
};

class GameScript {
public:
    // `accounts` answers whose a token is; it must outlive the script.
    explicit GameScript(const AccountServer& accounts, GameScriptOptions options = GameScriptOptions());
    ~GameScript();
    GameScript(const GameScript&) = delete;
    GameScript& operator=(const GameScript&) = delete;

    // Binds 127.0.0.1 and starts serving; false when the port cannot be bound.
    bool start();
    // Closes the listener and every connection, and joins their threads.
    void stop();
    int port() const;

    // Gives `account` a character (replacing one it had); its name counts as taken.
    void addCharacter(const std::string& account, const GameCharacter& character);
    std::optional<GameCharacter> character(const std::string& account) const;

    // The command word of every frame received so far, in order ("PlatformLogin" for the
    // login, "(unreadable)" for a body without a readable word).
    std::vector<std::string> commands() const;
    // Waits until at least `n` frames have been received.
    bool waitForCommands(size_t n, std::chrono::milliseconds timeout) const;
    // The names of the replies sent so far, in order.
    std::vector<std::string> replies() const;

    // One line per event: "game < WORD N bytes", "game > NAME N bytes", connections opened
    // and closed, a login refused.  Called on the server's threads.
    void setLogger(std::function<void(const std::string& line)> logger);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace accountloop
