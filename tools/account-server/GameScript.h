#pragma once
// A scripted game server a person can log in to, beside the loopback account server: it
// takes the client's "PlatformLogin" when the token is one the account server issued to that
// account, tells the client whether the account has a character (and that it does not insist
// on the guide, so the creation screen asks about the story), and creates one on
// "CreateCharacter NAME SEX".  Further command words are answered by the handlers added with
// addReplies; everything else is logged by its command word and left unanswered.
//
// It binds 127.0.0.1 only.  Its log holds command words, reply names and body lengths, never
// a body: the login carries the token.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/account-server/AccountLoopback.h"

namespace Q7 {
namespace Protocol {
class Npc;
}  // namespace Protocol
}  // namespace Q7

namespace google {
namespace protobuf {
class MessageLite;
}  // namespace protobuf
}  // namespace google

namespace accountloop {

// An item the character carries: its instance id, the item table's template and how many.
struct GameItem {
    int64_t id = 0;
    int64_t templateId = 0;
    int count = 1;
};

// A stage the character has played: its best star count and today's attacks.
struct GameStage {
    int64_t id = 0;
    int star = 0;
    int today = 0;
};

// A mail in a character's mail box ("mail" lines of an accounts file).  The subject is the
// mail's text too.
struct GameMail {
    int64_t id = 0;
    int kind = 0;          // the mail kind, 0 to 9
    int64_t senderId = 0;
    std::string senderName;
    bool attached = false;
    std::string subject;
    bool read = false;
    bool friendAdded = false;
};

// A player the character follows (kind 0) or a fan (kind 1) ("friend" lines).
struct GameFriend {
    int kind = 0;
    int64_t id = 0;
    std::string name;
    int level = 1;
    int vip = 0;
};

// A chat line the character finds at login ("speak" lines); speaker 0 is the character.
struct GameSpeak {
    int channel = 1;       // 1 to 4; 4 is a system message
    int64_t speakerId = 0;
    std::string name;
    std::string text;
};

// A notice the character finds on the notice board after the login ("notice" lines): the
// screen its go button opens (-1 none), the page it opens it on and its title.  The content
// lines are the server's own.
struct GameNotice {
    int goType = -1;
    int sequence = 0;
    std::string subject;
};

// A companion the character owns ("companion" lines): POSITION 0 in reserve, 2 to 8 in the
// line-up (1 is the character's own).
struct GameCompanion {
    int64_t id = 0;
    int64_t templateId = 0;
    int level = 1;
    int position = 0;
    int grade = 0;  // the advancement grade (the record's `potential`)
};

// Soul stones the character holds for a companion template ("soul" lines); sent with the login
// ("AllSpirit").
struct GameSoul {
    int64_t id = 0;
    int64_t templateId = 0;
    int count = 1;
};

// A piece of equipment, a magic weapon or a mount the character owns ("equip", "magic",
// "horse" lines): the companion that wears it (0 nobody, kWornByHero the character's own) and,
// for a magic weapon, its slot (1 to 3 worn, 0 not).
constexpr int64_t kWornByHero = -1;
struct GameGear {
    int64_t id = 0;
    int64_t templateId = 0;
    int level = 1;
    int64_t wearerId = 0;
    int slot = 0;
};

// The character's temple ("temple" line of an accounts file): its level, believers and god
// stamina, sent in the login's snapshot (the line's merit is the character's one merit); the
// temple replies keep the task the character is on and whether the ghosts' news went out.
struct GameTemple {
    int level = 1;
    int believers = 0;
    int godStamina = 0;
    int task = 0;              // 0: the replies' first task
    bool ghostsSent = false;
};

// A player as the game server keeps it for the whole run, one per account: its figures, purse,
// possessions, line-up, records and mail.  It survives a reconnect: a login again finds what
// the last session left.  Every handler reads and changes it by the rules of PlayerState.h;
// after each command the script sends the updates its changes call for.
struct GameCharacter {
    int64_t id = 0;     // given by the script when it takes the character
    std::string name;
    int sex = 1;        // 1: male (hero 10901), 2: female (hero 10902)
    int level = 1;
    int vip = 0;
    int guideStep = 1;  // the snapshot's `userguidestep`: the tutorial segment to resume
    // The figures every record carries: a full stamina and qi bar and a starting purse, so the
    // main screen has numbers to show.  Stamina and qi refill one point a clock period up to
    // the bar's 30 (PlayerState.h); the ticks are when each was last counted (0: not yet).
    int stamina = 30;
    int qi = 30;
    int64_t staminaTick = 0;
    int64_t qiTick = 0;
    int coin = 10000;
    int dollar = 100;
    // Experience towards the next level (the level table's need).
    int64_t exp = 0;
    // The line-up's battle power, always as PlayerState.h's battlePowerOf gives it.
    int battlePower = 0;
    // The insight the duel hall's worship gives, the arena's points, and the day's marks of the
    // trials hub, the treasure bowl and the top-up milestones.
    int ganwu = 0;
    int arenaPoints = 300;
    bool admiredToday = false;
    int bowlLevel = 2;
    std::vector<int> topUpAwardsTaken;
    bool firstTopUpTaken = false;
    // The adventure pages' marks: the level awards taken (by index) and the noon peach eaten.
    std::vector<int> levelAwardsTaken;
    bool noonPeachEaten = false;
    // The recruiting draws made this run (they pick the draw table's rows in turn).
    int64_t draws = 0;
    // The next id a possession the server gives gets (0: PlayerState.h's first).
    int64_t nextPossessionId = 0;
    // Sent in the login's item list ("AllItem"), in this order.
    std::vector<GameItem> items;
    // The snapshot's event flags (`activityopening`), entry by entry; none sent when empty.
    std::vector<bool> events;
    // The stage records, in the accounts file's order; the client asks for them
    // ("GetLevelRecords") when it opens the stage screen.
    std::vector<GameStage> stages;
    // When the next sweep may start (seconds since the epoch; 0: at once).
    int64_t sweepReadyAt = 0;
    // The scenes whose three-star award the character has taken.
    std::vector<int64_t> scenesAwarded;
    // The mail box, the followed players and fans, and the chat lines sent after the login.
    std::vector<GameMail> mails;
    std::vector<GameFriend> friends;
    std::vector<GameSpeak> speaks;
    // Today's low draws (the first five are free) and the gift packs bought: the shop's
    // replies keep them for the run.
    int lowDrawsToday = 0;
    std::vector<int64_t> giftsBought;
    // The notices: sent as "AllAnnouncements" before the snapshot's end, with the record's
    // notice-board switch (entry 6 of its opened activities) on.
    std::vector<GameNotice> notices;
    // The line-up: the character's own place, its companions, and what they wear; sent with
    // the login ("AllNpc", "CharacterAllInfo").  The line-up replies keep them for the run.
    int heroPosition = 1;
    std::vector<GameCompanion> companions;
    std::vector<GameGear> equips;
    std::vector<GameGear> magics;
    std::vector<GameGear> horses;
    // The soul stones, by template, and the player's merit (the temple line's, and what
    // salvation and the temple's tasks add).
    std::vector<GameSoul> souls;
    int merit = 0;
    // The temple, when the accounts file gives one (the snapshot then carries its figures).
    std::optional<GameTemple> temple;
    // The battles the server has resolved for the character this run: the sequence that, with
    // what the attack names, seeds the next one.
    int64_t battles = 0;
    // The arena's standing as the replies keep it for the run: the places around the
    // character, rival indices in rank order with -1 for the character (empty: as the list
    // starts).
    std::vector<int> arenaOrder;
};

// A companion's record as the login and the replies send it (figures from its level, its grade
// as the record's `potential`).
void fillCompanionRecord(Q7::Protocol::Npc* npc, const GameCompanion& companion);

// The hero template of a sex (10901 or 10902), and back (0 for any other number).
int heroOfSex(int sex);
int sexOfHero(int hero);

// Reads the words after a name and password of an accounts-file line:
// "character NAME SEX LEVEL VIP GUIDESTEP", SEX being 1 or 2 (or the hero 10901 / 10902).
// False with `*error` set when the words are not that.
bool parseCharacterWords(const std::vector<std::string>& words, GameCharacter* out, std::string* error);

// An accounts file's "item TEMPLATE COUNT" lines: COUNT 1 to 9999, at most this many a
// character; instance ids count up from kFirstItemId in the file's line order.
constexpr size_t kMaxItemLines = 100;
constexpr int64_t kFirstItemId = 200001;
// An accounts file's "events FLAG..." line: the snapshot's event flags from entry 0 on, each
// 0 or 1, at most this many; one such line a character.
constexpr size_t kMaxEventFlags = 20;

// An accounts file's "stage ID STAR TODAY" lines: ID a whole number from 1 to 999999999 (each
// at most once a character), STAR 0 to 3, TODAY 0 to 99; at most this many a character.
constexpr size_t kMaxStageLines = 200;

// An accounts file's possession lines: "companion TEMPLATE LEVEL POSITION [GRADE]" (at most
// this many a character; GRADE 0 to kMaxCompanionGrade, 0 when absent), "equip TEMPLATE LEVEL WEARER-POSITION", "magic TEMPLATE LEVEL WEARER-POSITION
// SLOT" and "horse TEMPLATE LEVEL RIDER-POSITION" (at most kMaxGearLines of each): LEVEL 1 to
// 200, a wearer the character (1), a companion listed above at that position, or nobody (0);
// instance ids count up from kFirstPossessionId in the file's line order.
constexpr size_t kMaxCompanionLines = 12;
constexpr int kMaxCompanionGrade = 7;
// An accounts file's "soul TEMPLATE COUNT" lines (COUNT 1 to 9999, each template once): at most
// this many a character; their instance ids count up from kFirstSoulId in the file's order.
constexpr size_t kMaxSoulLines = 50;
constexpr int64_t kFirstSoulId = 300001;
constexpr size_t kMaxGearLines = 100;
constexpr int64_t kFirstPossessionId = 100001;

// One line of an accounts file: an account, and the character the game server gives it.
struct AccountLine {
    TestAccount account;
    std::optional<GameCharacter> character;
};

// An accounts file's "temple LEVEL BELIEVERS MERIT GODSTAMINA" line: LEVEL 1 to 36, BELIEVERS
// and MERIT 0 to kMaxTempleFigure, GODSTAMINA 0 to 999; one such line a character.
constexpr int kMaxTempleLevel = 36;
constexpr int kMaxTempleFigure = 999999999;
constexpr int kMaxGodStamina = 999;
// The god stamina of a character the script creates (a level 1 temple with nothing in it).
constexpr int kNewTempleGodStamina = 10;

// The social lines of a character, at most this many of each kind.
constexpr size_t kMaxSocialLines = 100;

// Reads an accounts file's text: "name password [character NAME SEX LEVEL VIP GUIDESTEP]"
// lines, each followed by the lines of its character: "item TEMPLATE COUNT", "events FLAG..."
// (one line, 1 to 20 flags of 0 or 1), "stage ID STAR TODAY", "mail ID KIND
// SENDERID SENDERNAME ATTACHED SUBJECT" (ATTACHED 0 or 1, the subject the rest of the line),
// "friend KIND ID NAME LEVEL VIP" (KIND 0 followed, 1 fan), "speak CHANNEL SPEAKERID NAME
// TEXT" (SPEAKERID 0: the character itself, the text the rest of the line) and "notice GOTYPE
// SEQUENCE SUBJECT" (GOTYPE -1 for none or 0 to 28, SEQUENCE 0 to 99, the subject the rest of
// the line), the possession lines above, "soul TEMPLATE COUNT" and "temple LEVEL BELIEVERS MERIT GODSTAMINA" (one
// line); blank lines and "#" lines skipped.  False at the first bad line, with `*error`
// "LINE: reason" (the line counted from 1).  The tool and the tests read the same way.
bool parseAccountLines(const std::string& text, std::vector<AccountLine>* out, std::string* error);

struct GameScriptOptions {
    int port = 0;                    // 0: a free one
    int newCharacterGuideStep = 1;   // the `userguidestep` a created character starts with
    // Tests only: how long a connection's thread waits after reading a command and before
    // answering it, as a busy machine might make it wait.  0 in the tool.
    int replyDelayMs = 0;
    // A lying server (`serve --lie KIND`, ReplyLies.h): the body every reply after the login
    // goes out with, given the reply's name, its message type ("Q7.Protocol.GetMails") and the
    // body as made.  The login's own reply ("CharacterLogin") goes out as made.  Empty: every
    // reply does.
    std::function<std::string(const std::string& name, const std::string& type, const std::string& body)>
        rewriteReply;
    // The seconds since the epoch the players' stamina and qi refill by; empty: the system
    // clock.  A test that checks figures over a long road holds it still.
    std::function<int64_t()> clock;
};

// What the script's connections have carried so far, over all of them.
struct GameTraffic {
    size_t commandsRead = 0;     // client frames read
    size_t commandsHandled = 0;  // of those, the ones answered (or left unanswered) in full
    size_t framesSent = 0;       // server frames written whole
};

// One frame a reply handler answers: the reply's name, under whose protocol number (the
// client's table) it goes out, and its body.
struct GameReply {
    std::string name;
    std::string body;
    bool complete = true;  // false: the message lacked a required field, and is not sent
    std::string type;      // the message's type ("Q7.Protocol.GetMails"), as makeReply sets it
};
// The reply `name` carrying `message`, serialized as the client reads it.
GameReply makeReply(const std::string& name, const google::protobuf::MessageLite& message);

// The character's notices as the login sends them ("AllAnnouncements"), each with two content
// lines of the server's own.
GameReply noticeFrame(const GameCharacter& character);

// Answers one command of a logged-in player: gets the account's character (changes to it are
// kept for the run) and the command's arguments, answers the frames to send, in order.  Runs
// on a connection's thread under the script's lock: it must not call the script.
using ReplyHandler = std::function<std::vector<GameReply>(GameCharacter& character,
                                                          const std::vector<std::string>& arguments)>;

// How the script answers a command: the clock refills the player first, the handler answers and
// changes it, the rules settle it (levels, battle power), then the updates of every change
// (PlayerState.h's updatesAfter) follow the handler's frames.
std::vector<GameReply> answerHonestly(const ReplyHandler& handler, GameCharacter& character,
                                      const std::vector<std::string>& arguments, int64_t now);

// The bounds of a command a handler is given: a command with more arguments, or a longer one,
// is logged by its word and left unanswered.
constexpr size_t kMaxReplyArguments = 16;
constexpr size_t kMaxReplyArgumentBytes = 64;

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

    // Answers the command `word` (letters, digits and '_', at most 40 bytes) with `handler`
    // from now on.  Refused, with a log line, for a word that has a handler already, for the
    // login and the creation (the script's own), for a word of other bytes and for an empty
    // handler.
    bool addReplies(const std::string& word, ReplyHandler handler);

    // Gives `account` a character (replacing one it had); its name counts as taken.
    void addCharacter(const std::string& account, const GameCharacter& character);

    // Frames sent after the login's snapshot to a player with a character (the mail box, the
    // chat lines, ...), in the order added.  Runs under the script's lock, as a handler does.
    void addLoginFrames(std::function<std::vector<GameReply>(const GameCharacter& character)> frames);
    std::optional<GameCharacter> character(const std::string& account) const;

    // The command word of every frame received so far, in order ("PlatformLogin" for the
    // login, "(unreadable)" for a body without a readable word).
    std::vector<std::string> commands() const;
    // Waits until at least `n` frames have been received.
    bool waitForCommands(size_t n, std::chrono::milliseconds timeout) const;
    // The frames read, handled and written so far: a test waits until the client has written
    // no command the script has not handled and read every frame the script wrote.
    GameTraffic traffic() const;
    // The names of the replies sent so far, in order.
    std::vector<std::string> replies() const;

    // One line per event: "game < WORD N bytes", "game > NAME N bytes", connections opened
    // and closed, a login refused, a command a handler was not given and why, a handler
    // refused, and "game figures: level L exp E stamina S qi Q coin C dollar D merit M battle
    // power B" at a login and after a command that changed one of them (what the updates
    // told the client).  Called on the server's threads (and on the caller's by addReplies).
    void setLogger(std::function<void(const std::string& line)> logger);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace accountloop
