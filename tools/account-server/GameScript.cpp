/*
 * Reads the account file's lines into characters, then plays the game server for them over a local
 * socket. One thread accepts connections and starts one thread for each. That thread reads a
 * frame, splits it into a command and passes it to the login, to character creation or to a
 * handler added for its word. The connections share the characters, handlers, records and counters
 * under one mutex, while frames go out after it is released. A handler edits the stored character,
 * and the frames it returns are followed by updates for what changed. Handlers and characters are
 * looked up by word and account for each command, and a login must come before other commands are
 * answered.
 */
#include "tools/account-server/GameScript.h"

#include <json/json.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <ctime>

#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "tools/account-server/AccountLoopback.h"
#include "tools/account-server/CompanionReplies.h"
#include "tools/account-server/PlayerState.h"
#include "tools/netdemo/Loopback.h"

namespace accountloop {

namespace {

using namespace Q7::Protocol;

// The client's commands are a few hundred bytes; a longer frame ends the connection.
constexpr uint32_t kMaxCommandBytes = 4096;
// The accept loop counts the connections it has not joined yet, so a finished one stops counting
// once it is reaped.
constexpr size_t kMaxConnections = 16;
// Also bounds the words a handler can be added for, since addReplies refuses a word that loggable
// would change.
constexpr size_t kMaxWordBytes = 40;
// Both the accept loop and the connection loops look at the stop flag between waits of this
// length, so an idle server notices a stop within about a tenth of a second.
constexpr int kPollMs = 100;
// Once a frame has begun, the rest comes within this.
constexpr int kFrameDeadlineMs = 10000;
// Ids count up from here in the order accounts first need one, so the second account gets 10002.
constexpr int64_t kFirstCharacterId = 10001;

// The parentheses are not word bytes, so no well-formed command word can equal this mark.
constexpr char kUnreadable[] = "(unreadable)";

// Plain range tests do not depend on the locale, and a byte above 0x7F fails them whether char is
// signed or not.
bool isWordByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The limit of nine digits keeps the value at or below 999999999, which fits a 32-bit int, so
// callers can use atoi without overflow. Signs, blanks and the empty text fail; leading zeros
// pass.
bool allDigits(const std::string& text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A word fit for the log: letters, digits and '_', at most 40 bytes; else "(unreadable)".
std::string loggable(const std::string& word) {
    if (word.empty() || word.size() > kMaxWordBytes) return kUnreadable;
    for (char c : word) {
        if (!isWordByte(c)) return kUnreadable;
    }
    return word;
}

// Each single blank separates, so "A  B" gives "A", "" and "B", and the empty text gives one empty
// word. The result therefore has at least one entry, which readCommand needs to look at words[0].
std::vector<std::string> splitBlanks(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= text.size()) {
        size_t blank = text.find(' ', start);
        if (blank == std::string::npos) blank = text.size();
        words.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    return words;
}

// A received frame: the login (the one JSON command) or "SEQUENCE WORD ARGUMENTS...", the
// sequence a whole number, negative too.
struct Command {
    // Kept in its loggable form, so it can be logged and recorded as it stands. An unreadable word
    // becomes the mark, which addReplies lets no handler take.
    std::string word;
    // Sent back with the replies to this command; it stays 0 for the login and for a command
    // without a number.
    int sequence = 0;
    std::vector<std::string> arguments;
    Json::Value login;  // the login's object
};

// Gives a command for whatever body arrives, never an error. "7 TakeTopUpAward 2" gives sequence
// 7, the word and one argument, "-1 JubaopenStatus" gives sequence 0, and "JubaopenStatus" alone
// is a word without a number. A lone "7" is taken as the word, since a sequence counts only when
// something follows it.
Command readCommand(const std::string& body) {
    Command command;
    if (!body.empty() && body[0] == '{') {
        Json::Value root;
        if (accountproto::parseReply(body, &root) && root.isObject()) {
            command.word = loggable(accountproto::memberText(root, "Command"));
            command.login = root;
        } else {
            // The login object stays null here, and the mark matches no command, so a broken JSON
            // frame is logged and left unanswered.
            command.word = kUnreadable;
        }
        return command;
    }
    std::vector<std::string> words = splitBlanks(body);
    size_t first = 0;
    // The client numbers its commands with the sequence it keeps, which stays -1, and takes a
    // reply numbered below 0 for a bare end of its wait indicator: such commands are answered
    // with 0.
    const bool negative = !words[0].empty() && words[0][0] == '-';
    // The minus sign is cut off before the digit test because allDigits refuses signs. A lone "-"
    // leaves the empty text, fails the test and is read as the word. The size test guarantees that
    // words[1] exists once the number is skipped.
    if (words.size() > 1 && allDigits(negative ? words[0].substr(1) : words[0])) {
        command.sequence = negative ? 0 : std::atoi(words[0].c_str());
        first = 1;
    }
    command.word = loggable(words[first]);
    // Starts one past the word itself. Empty arguments made by doubled blanks are kept, so the
    // positions stay as the client sent them.
    command.arguments.assign(words.begin() + static_cast<std::ptrdiff_t>(first) + 1, words.end());
    return command;
}

}  // namespace

// The template id of the player's own hero, with 0 for any other sex. It must stay the inverse of
// sexOfHero, because creation turns a hero id into a sex and the snapshot turns the sex back into
// the hero.
int heroOfSex(int sex) {
    return sex == 1 ? 10901 : sex == 2 ? 10902 : 0;
}

// Gives 0 for an id that is not one of the two heroes, which callers use as the sign of a bad
// argument.
int sexOfHero(int hero) {
    return hero == 10901 ? 1 : hero == 10902 ? 2 : 0;
}

// Parses into a local character and copies it out only at the end, so a refusal leaves `out` as it
// was and sets `error`. "character Test 10902 12 0 3" gives sex 2, level 12, VIP 0 and guide step
// 3.
bool parseCharacterWords(const std::vector<std::string>& words, GameCharacter* out, std::string* error) {
    if (words.size() != 6 || words[0] != "character") {
        *error = "expected \"character NAME SEX LEVEL VIP GUIDESTEP\"";
        return false;
    }
    auto number = [](const std::string& text, int low, int high, int* value) {
        if (!allDigits(text)) return false;
        *value = std::atoi(text.c_str());
        return *value >= low && *value <= high;
    };
    GameCharacter character;
    character.name = words[1];
    int sex = 0;
    // The range alone would let 3 to 10900 through, so the second test keeps just 1, 2 and the two
    // hero ids.
    if (!number(words[2], 1, 10902, &sex) || (sex != 1 && sex != 2 && sexOfHero(sex) == 0)) {
        *error = "SEX is 1 or 2 (or 10901 or 10902)";
        return false;
    }
    // Stored as 1 or 2 whichever form the line used, since heroOfSex knows only those two.
    character.sex = sex <= 2 ? sex : sexOfHero(sex);
    if (!number(words[3], 1, 999, &character.level)) {
        *error = "LEVEL is 1 to 999";
        return false;
    }
    if (!number(words[4], 0, 99, &character.vip)) {
        *error = "VIP is 0 to 99";
        return false;
    }
    if (!number(words[5], 0, 99, &character.guideStep)) {
        *error = "GUIDESTEP is 0 to 99";
        return false;
    }
    *out = character;
    return true;
}

namespace {

// "item TEMPLATE COUNT" (the words after "item"); the item without its id.
bool parseItemWords(const std::vector<std::string>& words, GameItem* out, std::string* error) {
    // The keyword itself is words[0], so three words mean the keyword, the template and the count.
    if (words.size() != 3) {
        *error = "expected \"item TEMPLATE COUNT\"";
        return false;
    }
    GameItem item;
    // The value is assigned inside the test. allDigits already caps it at nine digits, so only the
    // lower bound is left to check; the count below needs its upper bound spelled out.
    if (!allDigits(words[1]) || (item.templateId = std::atoll(words[1].c_str())) < 1) {
        *error = "TEMPLATE is a whole number from 1 to 999999999";
        return false;
    }
    if (!allDigits(words[2]) || (item.count = std::atoi(words[2].c_str())) < 1 || item.count > 9999) {
        *error = "COUNT is 1 to 9999";
        return false;
    }
    *out = item;
    return true;
}

// "stage ID STAR TODAY" (the words after "stage").
bool parseStageWords(const std::vector<std::string>& words, GameStage* out, std::string* error) {
    if (words.size() != 4) {
        *error = "expected \"stage ID STAR TODAY\"";
        return false;
    }
    GameStage stage;
    if (!allDigits(words[1]) || words[1].size() > 9 || (stage.id = std::atoll(words[1].c_str())) < 1) {
        *error = "ID is a whole number from 1 to 999999999";
        return false;
    }
    // A single digit cannot be negative, so only values above 3 are left to refuse. A padded "03"
    // fails on its length.
    if (!allDigits(words[2]) || words[2].size() > 1 || (stage.star = std::atoi(words[2].c_str())) > 3) {
        *error = "STAR is 0 to 3";
        return false;
    }
    // Two digits cap the value at 99, so no range test follows.
    if (!allDigits(words[3]) || words[3].size() > 2) {
        *error = "TODAY is 0 to 99";
        return false;
    }
    stage.today = std::atoi(words[3].c_str());
    *out = stage;
    return true;
}

// The text after the first `words` blank-separated words of `line`, without the blanks before
// it ("" when the line has no more).
std::string restAfterWords(const std::string& line, size_t words) {
    // Each round skips blanks and then one word. For "speak 1 0 Test Hello  there" and four words
    // it returns "Hello  there" with the inner blanks kept, which joining the split words again
    // would lose.
    size_t at = 0;
    for (size_t i = 0; i < words; ++i) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string::npos) return std::string();
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos) return std::string();
    }
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) return std::string();
    std::string rest = line.substr(at);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
    return rest;
}

// A whole number of `text` from `low` to `high` (at most nine digits).
bool numberIn(const std::string& text, int low, int high, int* value) {
    // A number out of range is still written to `value` before the false return, so callers must
    // not use it after a refusal.
    if (!allDigits(text)) return false;
    *value = std::atoi(text.c_str());
    return *value >= low && *value <= high;
}

// Only the lower bound is a parameter: it is 1 for ids that must name somebody and 0 where 0 has a
// meaning, as for a speaker. The upper bound is the nine digits of allDigits.
bool idIn(const std::string& text, int64_t low, int64_t* value) {
    if (!allDigits(text)) return false;
    *value = std::atoll(text.c_str());
    return *value >= low;
}

// A text of the file that goes to the client as a name or a message: no control byte.
bool plainText(const std::string& text) {
    // The bytes are compared as unsigned, so those of UTF-8 text above 0x7F pass. As signed chars
    // they would be negative and be refused as control bytes.
    if (text.empty()) return false;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// "temple LEVEL BELIEVERS MERIT GODSTAMINA" (the words after "temple").
bool parseTempleWords(const std::vector<std::string>& words, GameTemple* out, int* merit, std::string* error) {
    if (words.size() != 5) {
        *error = "expected \"temple LEVEL BELIEVERS MERIT GODSTAMINA\"";
        return false;
    }
    GameTemple temple;
    if (!numberIn(words[1], 1, kMaxTempleLevel, &temple.level)) {
        *error = "LEVEL is 1 to " + std::to_string(kMaxTempleLevel);
        return false;
    }
    // The merit leaves through its own pointer because it is a figure of the character, not of the
    // temple record.
    if (!numberIn(words[2], 0, kMaxTempleFigure, &temple.believers) ||
        !numberIn(words[3], 0, kMaxTempleFigure, merit)) {
        *error = "BELIEVERS and MERIT are 0 to " + std::to_string(kMaxTempleFigure);
        return false;
    }
    if (!numberIn(words[4], 0, kMaxGodStamina, &temple.godStamina)) {
        *error = "GODSTAMINA is 0 to " + std::to_string(kMaxGodStamina);
        return false;
    }
    *out = temple;
    return true;
}

// "mail ID KIND SENDERID SENDERNAME ATTACHED SUBJECT..."
bool parseMailLine(const std::vector<std::string>& words, const std::string& line, GameMail* out, std::string* error) {
    GameMail mail;
    // The six words skipped are the keyword and the five fields before the subject. On a shorter
    // line this is empty, and the word count below refuses it.
    const std::string subject = restAfterWords(line, 6);
    int attached = 0;
    // The word count must come first: the tests stop at the first failure, so words[1] to words[5]
    // are read only when they exist.
    if (words.size() < 7 || !idIn(words[1], 1, &mail.id) || !numberIn(words[2], 0, 9, &mail.kind) ||
        !idIn(words[3], 1, &mail.senderId) || !plainText(words[4]) || !numberIn(words[5], 0, 1, &attached) ||
        !plainText(subject)) {
        *error = "expected \"mail ID KIND SENDERID SENDERNAME ATTACHED SUBJECT\" (KIND 0 to 9, ATTACHED 0 or 1)";
        return false;
    }
    mail.senderName = words[4];
    mail.attached = attached == 1;
    mail.subject = subject;
    *out = mail;
    return true;
}

// "friend KIND ID NAME LEVEL VIP"
bool parseFriendLine(const std::vector<std::string>& words, GameFriend* out, std::string* error) {
    GameFriend entry;
    if (words.size() != 6 || !numberIn(words[1], 0, 1, &entry.kind) || !idIn(words[2], 1, &entry.id) ||
        !plainText(words[3]) || !numberIn(words[4], 1, 999, &entry.level) || !numberIn(words[5], 0, 99, &entry.vip)) {
        *error = "expected \"friend KIND ID NAME LEVEL VIP\" (KIND 0 followed or 1 fan)";
        return false;
    }
    entry.name = words[3];
    *out = entry;
    return true;
}

// "speak CHANNEL SPEAKERID NAME TEXT..."
bool parseSpeakLine(const std::vector<std::string>& words, const std::string& line, GameSpeak* out,
                    std::string* error) {
    GameSpeak speak;
    const std::string text = restAfterWords(line, 4);
    // The text comes from the raw line rather than from `words`, so its own blanks survive; the
    // four words skipped are the keyword, channel, speaker and name.
    if (words.size() < 5 || !numberIn(words[1], 1, 4, &speak.channel) || !idIn(words[2], 0, &speak.speakerId) ||
        !plainText(words[3]) || !plainText(text)) {
        *error = "expected \"speak CHANNEL SPEAKERID NAME TEXT\" (CHANNEL 1 to 4, SPEAKERID 0 the character)";
        return false;
    }
    speak.name = words[3];
    speak.text = text;
    *out = speak;
    return true;
}

// "events FLAG..." (the words after "events"): the event flags from entry 0 on.
bool parseEventWords(const std::vector<std::string>& words, std::vector<bool>* out, std::string* error) {
    // The keyword counts as a word, hence the one added to the limit. At least one flag is
    // required, so a parsed list is never empty, and parseAccountLines relies on that to spot a
    // second events line.
    if (words.size() < 2 || words.size() > kMaxEventFlags + 1) {
        *error = "expected \"events FLAG...\" with 1 to " + std::to_string(kMaxEventFlags) + " flags";
        return false;
    }
    std::vector<bool> flags;
    for (size_t i = 1; i < words.size(); ++i) {
        if (words[i] != "0" && words[i] != "1") {
            *error = "each event FLAG is 0 or 1";
            return false;
        }
        flags.push_back(words[i] == "1");
    }
    *out = flags;
    return true;
}

// "notice GOTYPE SEQUENCE SUBJECT..."
bool parseNoticeLine(const std::vector<std::string>& words, const std::string& line, GameNotice* out,
                     std::string* error) {
    GameNotice notice;
    const std::string subject = restAfterWords(line, 3);
    // The digit test refuses a minus sign, so -1 is recognised by its text here and stored after
    // the other fields pass.
    const bool noGo = words.size() > 1 && words[1] == "-1";
    if (words.size() < 4 || (!noGo && !numberIn(words[1], 0, 28, &notice.goType)) ||
        !numberIn(words[2], 0, 99, &notice.sequence) || !plainText(subject)) {
        *error = "expected \"notice GOTYPE SEQUENCE SUBJECT\" (GOTYPE -1 or 0 to 28, SEQUENCE 0 to 99)";
        return false;
    }
    if (noGo) notice.goType = -1;
    notice.subject = subject;
    *out = notice;
    return true;
}

}  // namespace

// All the notices go in one frame, in the order of the file's lines. A notice with a negative
// goType leaves the panel field unset rather than sending -1.
GameReply noticeFrame(const GameCharacter& character) {
    Q7::Protocol::AllAnnouncements message;
    for (const GameNotice& notice : character.notices) {
        Q7::Protocol::Announcement* record = message.add_announcementlist();
        record->set_subject(notice.subject);
        record->add_content("诸位道友：" + notice.subject + "。");
        record->add_content("详情请见活动页面，祝游戏愉快。");
        if (notice.goType >= 0) record->set_gotopanel(notice.goType);
        record->set_seq(notice.sequence);
    }
    message.set_count(static_cast<int32_t>(character.notices.size()));
    return makeReply("AllAnnouncements", message);
}

namespace {

// ---- The line-up's possession lines ----

// A whole number of at most `digits` digits from `low` to `high`, or -1.
int64_t boundedNumber(const std::string& word, size_t digits, int64_t low, int64_t high) {
    // -1 can mark a failure because the callers' lower bounds are 0 or 1. The length is checked
    // apart from the value, so "0200" with three digits and a top of 200 is refused although its
    // value fits.
    if (!allDigits(word) || word.size() > digits) return -1;
    const int64_t value = std::atoll(word.c_str());
    return value >= low && value <= high ? value : -1;
}

// The wearer of a possession line: nobody (0), the character (1) or the companion listed
// above at that line-up position.
bool wearerAt(const GameCharacter& owner, const std::string& word, int64_t* wearerId, std::string* error) {
    const int64_t position = boundedNumber(word, 1, 0, 8);
    if (position < 0) {
        *error = "the wearer's position is 0 (nobody) to 8";
        return false;
    }
    if (position == 0) {
        *wearerId = 0;
        return true;
    }
    if (position == 1) {
        *wearerId = kWornByHero;
        // A placeholder for the hero, whose id is not known while the file is read; it is replaced
        // by the character's id when the records are filled.
        return true;
    }
    // Only companions already read are found, so a companion's line must stand before the lines of
    // what it wears. The position is 2 or more here, so a reserve companion at 0 cannot match.
    for (const GameCompanion& companion : owner.companions) {
        if (companion.position == position) {
            *wearerId = companion.id;
            return true;
        }
    }
    *error = "no line-up member at position " + word;
    return false;
}

// "companion TEMPLATE LEVEL POSITION", "equip TEMPLATE LEVEL WEARER", "magic TEMPLATE LEVEL
// WEARER SLOT", "horse TEMPLATE LEVEL RIDER" for the character `owner`; the id is the caller's.
bool parsePossessionLine(const std::vector<std::string>& words, GameCharacter& owner, int64_t id, std::string* error) {
    // The checks run before anything is added, so a refused line leaves the character's lists
    // unchanged. Gear is resolved to its wearer's id here, not to the position.
    const std::string& kind = words[0];
    const size_t expected = kind == "magic" ? 5 : 4;
    // Only a companion line may carry one word more, its grade; without it the grade is 0.
    const bool gradeGiven = kind == "companion" && words.size() == 5;
    if (words.size() != expected && !gradeGiven) {
        *error = kind == "companion" ? "expected \"companion TEMPLATE LEVEL POSITION [GRADE]\""
                 : kind == "magic"   ? "expected \"magic TEMPLATE LEVEL WEARER-POSITION SLOT\""
                 : kind == "horse"   ? "expected \"horse TEMPLATE LEVEL RIDER-POSITION\""
                                     : "expected \"equip TEMPLATE LEVEL WEARER-POSITION\"";
        return false;
    }
    const int64_t templateId = boundedNumber(words[1], 9, 1, 999999999);
    if (templateId < 0) {
        *error = "TEMPLATE is a whole number from 1 to 999999999";
        return false;
    }
    const int64_t level = boundedNumber(words[2], 3, 1, 200);
    if (level < 0) {
        *error = "LEVEL is 1 to 200";
        return false;
    }
    if (kind == "companion") {
        if (owner.companions.size() >= kMaxCompanionLines) {
            *error = "at most " + std::to_string(kMaxCompanionLines) + " companion lines a character";
            return false;
        }
        const int64_t position = boundedNumber(words[3], 1, 0, 8);
        if (position < 0 || position == 1) {
            *error = "POSITION is 0 (reserve) or 2 to 8 (1 is the character's own)";
            return false;
        }
        // Positions 2 to 8 hold one companion each, while 0, the reserve, may repeat.
        for (const GameCompanion& held : owner.companions) {
            if (position > 0 && held.position == position) {
                *error = "position " + words[3] + " is taken";
                return false;
            }
        }
        const int64_t grade = gradeGiven ? boundedNumber(words[4], 1, 0, kMaxCompanionGrade) : 0;
        if (grade < 0) {
            *error = "GRADE is 0 to " + std::to_string(kMaxCompanionGrade);
            return false;
        }
        owner.companions.push_back(
            {id, templateId, static_cast<int>(level), static_cast<int>(position), static_cast<int>(grade)});
        return true;
    }
    // The three kinds of gear share the steps below and differ in the list they land in and in the
    // slot and rider rules.
    std::vector<GameGear>& list = kind == "equip" ? owner.equips : kind == "magic" ? owner.magics : owner.horses;
    if (list.size() >= kMaxGearLines) {
        *error = "at most " + std::to_string(kMaxGearLines) + " " + kind + " lines a character";
        return false;
    }
    GameGear gear;
    gear.id = id;
    gear.templateId = templateId;
    gear.level = static_cast<int>(level);
    if (!wearerAt(owner, words[3], &gear.wearerId, error)) return false;
    if (kind == "magic") {
        const int64_t slot = boundedNumber(words[4], 1, 0, 3);
        // The two comparisons must agree: gear nobody wears needs slot 0 and worn gear needs 1 to
        // 3. Wearer 0 with slot 2 compares true with false and is refused, and so is wearer 1 with
        // slot 0.
        if (slot < 0 || (gear.wearerId == 0) != (slot == 0)) {
            *error = "SLOT is 1 to 3 for a worn weapon, 0 for one nobody wears";
            return false;
        }
        // A slot is taken per wearer, so two companions may both use slot 1, and any number of
        // unworn weapons may share slot 0.
        for (const GameGear& held : list) {
            if (slot > 0 && held.wearerId == gear.wearerId && held.slot == slot) {
                *error = "slot " + words[4] + " of that wearer is taken";
                return false;
            }
        }
        gear.slot = static_cast<int>(slot);
    } else if (kind == "horse" && gear.wearerId != 0) {
        // One mount for each rider; horses nobody rides skip this test and may be as many as the
        // list allows.
        for (const GameGear& held : list) {
            if (held.wearerId == gear.wearerId) {
                *error = "that rider has a mount already";
                return false;
            }
        }
    }
    list.push_back(gear);
    return true;
}

}  // namespace

// All or nothing: the entries gather in `read` and replace `out` only when the last line has
// passed, so one bad line leaves `out` untouched. The error is "LINE: reason". Each keyword line
// belongs to the latest account line above it, which must have a character.
bool parseAccountLines(const std::string& text, std::vector<AccountLine>* out, std::string* error) {
    std::istringstream lines(text);
    std::vector<AccountLine> read;
    std::string line;
    int number = 0;
    // The three counters run on across the whole file rather than starting again for each
    // character, so two characters never share an item, possession or soul id.
    int64_t nextItemId = kFirstItemId;
    int64_t nextPossessionId = kFirstPossessionId;
    int64_t nextSoulId = kFirstSoulId;
    // Returns false so that a check can refuse and leave in one statement. It captures the line
    // number by reference and so reports the line being read.
    auto refuse = [&](const std::string& why) {
        *error = std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number matches the one an
        // editor shows.
        ++number;
        // Files with CRLF line ends leave a carriage return here. It goes before the empty test,
        // so that a blank line of such a file still counts as blank.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Stream extraction swallows runs of blanks, so no word is empty. A line of blanks alone
        // gives no words at all, which is why the tests below ask for that first and the account
        // line's count refuses it.
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        // The keywords are tested before the account form, so a line that starts with one is never
        // read as an account of that name.
        if (!words.empty() && words[0] == "item") {
            // A possession of the character on the account line above.
            if (read.empty() || !read.back().character) return refuse("item before any character line");
            GameItem item;
            std::string why;
            if (!parseItemWords(words, &item, &why)) return refuse(why);
            std::vector<GameItem>& items = read.back().character->items;
            if (items.size() >= kMaxItemLines) {
                return refuse("at most " + std::to_string(kMaxItemLines) + " item lines a character");
            }
            item.id = nextItemId++;
            items.push_back(item);
            continue;
        }
        if (!words.empty() &&
            (words[0] == "companion" || words[0] == "equip" || words[0] == "magic" || words[0] == "horse")) {
            // A possession of the line-up of the character on the account line above.
            if (read.empty() || !read.back().character) return refuse(words[0] + " before any character line");
            std::string why;
            // Companions, equipment, magic weapons and horses draw on one counter, so a wearer's
            // id cannot be mistaken for that of another possession read from the file.
            if (!parsePossessionLine(words, *read.back().character, nextPossessionId, &why)) return refuse(why);
            ++nextPossessionId;
            continue;
        }
        if (!words.empty() && words[0] == "soul") {
            // Soul stones of the character on the account line above.
            if (read.empty() || !read.back().character) return refuse("soul before any character line");
            if (words.size() != 3) return refuse("expected \"soul TEMPLATE COUNT\"");
            const int64_t templateId = boundedNumber(words[1], 9, 1, 999999999);
            if (templateId < 0) return refuse("TEMPLATE is a whole number from 1 to 999999999");
            const int64_t count = boundedNumber(words[2], 4, 1, 9999);
            if (count < 0) return refuse("COUNT is 1 to 9999");
            std::vector<GameSoul>& souls = read.back().character->souls;
            if (souls.size() >= kMaxSoulLines) {
                return refuse("at most " + std::to_string(kMaxSoulLines) + " soul lines a character");
            }
            // One line for each template: the count on the line is the whole holding, so a repeat
            // is refused rather than added up.
            for (const GameSoul& held : souls) {
                if (held.templateId == templateId) return refuse("soul " + words[1] + " listed twice");
            }
            souls.push_back({nextSoulId++, templateId, static_cast<int>(count)});
            continue;
        }
        if (!words.empty() && words[0] == "events") {
            // The event flags of the character on the account line above.
            if (read.empty() || !read.back().character) return refuse("events before any character line");
            // A reference into the character itself. parseEventWords writes it only on success, so
            // a non-empty list means that an earlier line has filled it.
            std::vector<bool>& events = read.back().character->events;
            if (!events.empty()) return refuse("one events line a character");
            std::string why;
            if (!parseEventWords(words, &events, &why)) return refuse(why);
            continue;
        }
        if (!words.empty() && words[0] == "temple") {
            // The temple of the character on the account line above.
            if (read.empty() || !read.back().character) return refuse("temple before any character line");
            std::optional<GameTemple>& temple = read.back().character->temple;
            if (temple) return refuse("one temple line a character");
            GameTemple parsed;
            int merit = 0;
            std::string why;
            if (!parseTempleWords(words, &parsed, &merit, &why)) return refuse(why);
            // The optional becomes set only after the whole line has passed, and its being set is
            // what refuses a second temple line.
            temple = parsed;
            read.back().character->merit = merit;
            continue;
        }
        if (!words.empty() && words[0] == "stage") {
            // A stage record of the character on the account line above.
            if (read.empty() || !read.back().character) return refuse("stage before any character line");
            GameStage stage;
            std::string why;
            if (!parseStageWords(words, &stage, &why)) return refuse(why);
            std::vector<GameStage>& stages = read.back().character->stages;
            if (stages.size() >= kMaxStageLines) {
                return refuse("at most " + std::to_string(kMaxStageLines) + " stage lines a character");
            }
            for (const GameStage& held : stages) {
                if (held.id == stage.id) return refuse("stage " + words[1] + " listed twice");
            }
            stages.push_back(stage);
            continue;
        }
        if (!words.empty() &&
            (words[0] == "mail" || words[0] == "friend" || words[0] == "speak" || words[0] == "notice")) {
            // A social line of the character on the account line above.
            if (read.empty() || !read.back().character) return refuse(words[0] + " before any character line");
            GameCharacter& owner = *read.back().character;
            std::string why;
            // The limit applies to each of the four kinds by itself, so a character may hold that
            // many mails and as many friends besides.
            const std::string cap = "at most " + std::to_string(kMaxSocialLines) + " " + words[0] + " lines a character";
            if (words[0] == "mail") {
                GameMail mail;
                if (!parseMailLine(words, line, &mail, &why)) return refuse(why);
                if (owner.mails.size() >= kMaxSocialLines) return refuse(cap);
                owner.mails.push_back(mail);
            } else if (words[0] == "friend") {
                GameFriend entry;
                if (!parseFriendLine(words, &entry, &why)) return refuse(why);
                if (owner.friends.size() >= kMaxSocialLines) return refuse(cap);
                owner.friends.push_back(entry);
            } else if (words[0] == "notice") {
                GameNotice notice;
                if (!parseNoticeLine(words, line, &notice, &why)) return refuse(why);
                if (owner.notices.size() >= kMaxSocialLines) return refuse(cap);
                owner.notices.push_back(notice);
            } else {
                GameSpeak speak;
                if (!parseSpeakLine(words, line, &speak, &why)) return refuse(why);
                if (owner.speaks.size() >= kMaxSocialLines) return refuse(cap);
                owner.speaks.push_back(speak);
            }
            continue;
        }
        // A line reaching this point starts with no keyword. Two words make an account without a
        // character, and further words must be a complete character description.
        if (words.size() < 2) return refuse("expected \"name password\"");
        AccountLine entry;
        entry.account.name = words[0];
        entry.account.password = words[1];
        const std::vector<std::string> rest(words.begin() + 2, words.end());
        if (!rest.empty()) {
            GameCharacter character;
            std::string why;
            if (!parseCharacterWords(rest, &character, &why)) return refuse(why);
            entry.character = character;
        }
        // From here on the possession lines that follow attach to this entry. An account without a
        // character is kept too; its login leads the client to the creation screen.
        read.push_back(entry);
    }
    *out = std::move(read);
    return true;
}

// The figures are worked out from the template, level and grade on each call and are not stored
// with the companion, so a changed level or grade shows in the next record without further steps.
void fillCompanionRecord(Npc* npc, const GameCompanion& companion) {
    npc->set_id(companion.id);
    npc->set_typeid_(companion.templateId);
    npc->set_level(companion.level);
    npc->set_position(companion.position);
    // The figures it takes the field with (each grade adds to them), and the battle power they
    // make; the quality is the template's, as the live server sends it.
    const FighterTables& tables = PlayerTables::shared().fighters;
    const battlesim::Fighter fighter = fighterOf(tables, companion.templateId, companion.level, companion.grade);
    npc->set_attack(fighter.attack);
    npc->set_defense(fighter.defence);
    npc->set_maxhp(fighter.maxHp);
    npc->set_magic(fighter.magic);
    if (const CompanionTemplate* row = CompanionCatalogue::fromTables().find(companion.templateId)) {
        // A template missing from the companion table leaves the quality unset.
        npc->set_npcclass(row->quality);
    }
    npc->set_ismain(false);
    npc->set_relation(0);
    npc->set_battlepower(battlesim::powerOf(fighter));
    npc->set_potential(companion.grade);
    npc->set_evolvelevel(0);
    npc->set_inxiulian(false);
    npc->set_inhufa(false);
    npc->set_activatedmifaindex(0);
}

std::vector<GameReply> answerHonestly(const ReplyHandler& handler, GameCharacter& character,
                                      const std::vector<std::string>& arguments, int64_t now) {
    const PlayerTables& tables = PlayerTables::shared();
    // The figures as they stand (the login sent them so), then what the command changes.
    settle(tables, character);
    // Copied before the refill on purpose, so that what the clock gave back differs from the copy
    // just as the command's own changes do. Copying after it would hide the refill from
    // updatesAfter.
    const GameCharacter before = character;
    refill(character, now);
    std::vector<GameReply> frames = handler(character, arguments);
    // Settled again because the handler may have changed what the derived figures rest on;
    // `before` was settled too, so the comparison is between like and like.
    settle(tables, character);
    std::vector<GameReply> updates = updatesAfter(before, character, frames);
    // The updates follow the handler's own frames, so the client gets the direct answer first.
    // They are added even when the handler returned nothing.
    frames.insert(frames.end(), updates.begin(), updates.end());
    return frames;
}

// Keeps the message's type name beside the bytes, since a rewrite option is told the type. A
// message that cannot be serialized gives an incomplete reply with no body, which sendFrames logs
// and skips.
GameReply makeReply(const std::string& name, const google::protobuf::MessageLite& message) {
    GameReply reply;
    reply.name = name;
    reply.type = message.GetTypeName();
    reply.complete = q7proto::serialize(message, &reply.body);
    if (!reply.complete) reply.body.clear();
    return reply;
}

// `mutex` guards the characters, ids, names, records, counters, handlers and login frames;
// `logMutex` guards the logger alone. Logging is done after `mutex` is released, so a logger may
// call the accessors that lock it.
struct GameScript::Impl {
    // Held by reference, so the account server must outlive this object.
    const AccountServer& accounts;
    GameScriptOptions options;
    std::unique_ptr<netloop::FakeGameServer> listener;
    std::thread acceptThread;
    std::atomic<bool> stopping{false};

    struct Connection {
        std::thread thread;
        // Shared by the list entry and the thread's function; the thread sets it as its last step,
        // and reap reads it to tell which joins will not wait.
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::list<Connection> connections;  // the accept thread's, and stop's after it ended

    // Mutable so that the const accessors can lock it.
    mutable std::mutex mutex;
    mutable std::condition_variable received;
    std::map<std::string, GameCharacter> characters;
    // Kept apart from the characters, so an account whose character is replaced keeps its id.
    std::map<std::string, int64_t> ids;
    // The names of all accounts' characters, so that creation can refuse one in use without a walk
    // over the map.
    std::set<std::string> takenNames;
    int64_t nextId = kFirstCharacterId;
    std::vector<std::string> commands;
    std::vector<std::string> replies;
    GameTraffic traffic;
    std::map<std::string, ReplyHandler> handlers;
    std::vector<std::function<std::vector<GameReply>(const GameCharacter&)>> loginFrames;

    std::mutex logMutex;
    std::function<void(const std::string&)> logger;

    Impl(const AccountServer& a, const GameScriptOptions& o) : accounts(a), options(o) {}

    // A clock given in the options takes the place of the system's time, so refills can be driven
    // without waiting.
    int64_t now() const { return options.clock ? options.clock() : static_cast<int64_t>(std::time(nullptr)); }

    // The logger runs while `logMutex` is held, which keeps lines of different connections apart.
    // It must not call setLogger or cause another log line on the same thread, since the mutex is
    // not recursive.
    void log(const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex);
        if (logger) logger(line);
    }

    // Under `mutex`.
    int64_t idOf(const std::string& account) {
        // Gives the same id on each call for an account and draws a new one only the first time.
        auto found = ids.find(account);
        if (found != ids.end()) return found->second;
        const int64_t id = nextId++;
        ids[account] = id;
        return id;
    }

    // For the messages the script builds itself, whose protocol number is known. Frames from
    // handlers come serialized already and go straight to sendBody.
    bool send(netloop::Peer& peer, int number, const char* name, int sequence,
              const google::protobuf::MessageLite& message) {
        std::string body;
        if (!q7proto::serialize(message, &body)) {
            log(std::string("game > ") + name + " not sent: incomplete message");
            return false;
        }
        return sendBody(peer, number, name, sequence, body, message.GetTypeName());
    }

    bool sendBody(netloop::Peer& peer, int number, const std::string& name, int sequence, const std::string& made,
                  const std::string& type) {
        // The rewrite sees the finished bytes of each reply but the login's, which always leaves
        // as it was made.
        const std::string body =
            options.rewriteReply && name != "CharacterLogin" ? options.rewriteReply(name, type, made) : made;
        {
            // Recorded before the send, so a client that has received a frame can count on the
            // name being in the list. A failed send stays listed too, while framesSent below
            // counts only the sends that succeeded.
            std::lock_guard<std::mutex> lock(mutex);
            replies.push_back(name);
        }
        log("game > " + name + " " + std::to_string(body.size()) + " bytes");
        // Sent without the lock, so a client slow to read holds up its own thread and not the
        // other connections.
        const bool sent = peer.send(netloop::serverFrame(number, sequence, body));
        if (sent) {
            std::lock_guard<std::mutex> lock(mutex);
            ++traffic.framesSent;
        }
        return sent;
    }

    static void fillRecord(CharacterInfo* info, int64_t id, const GameCharacter& character) {
        fillFigures(info, character);
        info->set_id(id);
        info->set_name(character.name);
        info->set_level(character.level);
        info->set_vip(character.vip);
        info->set_userguidestep(character.guideStep);
        // The opened activities: entry 6 is the notice board after the login.
        if (!character.notices.empty()) {
            // The field is a plain repeated list without keys, so six false entries must go ahead
            // to put the true one at index 6.
            for (int entry = 0; entry < 7; ++entry) info->add_activityopening(entry == 6);
        }
        info->set_battlepower(character.battlePower);
        for (bool open : character.events) info->add_activityopening(open);
    }

    // The player's own companion: the hero of the character's sex.
    static void fillHero(Npc* npc, int64_t id, const GameCharacter& character) {
        // The hero carries the character's own id and name, which is why gear worn by the hero is
        // sent with the character's id as its wearer.
        npc->set_id(id);
        npc->set_name(character.name);
        npc->set_typeid_(heroOfSex(character.sex));
        npc->set_level(character.level);
        npc->set_position(character.heroPosition);
        // Worked out from the hero's template and the character's level, so the figures follow a
        // level change without being stored.
        const battlesim::Fighter fighter =
            fighterOf(PlayerTables::shared().fighters, heroOfSex(character.sex), character.level);
        npc->set_attack(fighter.attack);
        npc->set_defense(fighter.defence);
        npc->set_maxhp(fighter.maxHp);
        npc->set_magic(fighter.magic);
        npc->set_ismain(true);
        npc->set_relation(0);
        npc->set_battlepower(battlesim::powerOf(fighter));
        npc->set_potential(0);
        npc->set_evolvelevel(0);
        npc->set_inxiulian(false);
        npc->set_inhufa(false);
        npc->set_activatedmifaindex(0);
    }

    // The line-up's records: a companion (its name is its template's) and what is worn.
    static void fillCompanion(Npc* npc, const GameCompanion& companion) { fillCompanionRecord(npc, companion); }
    // Swaps the file's placeholder for the hero's real id; 0 for nobody and companions' ids pass
    // through.
    static int64_t wearer(const GameGear& gear, int64_t heroId) {
        return gear.wearerId == kWornByHero ? heroId : gear.wearerId;
    }
    static void fillEquip(Equip* record, const GameGear& gear, int64_t heroId) {
        *record = equipRecord(PlayerTables::shared(), gear, heroId);
    }
    static void fillMagic(Magic* record, const GameGear& gear, int64_t heroId) {
        record->set_id(gear.id);
        record->set_typeid_(gear.templateId);
        record->set_category(MAGIC_CATEGORY_1);
        record->set_power(0);
        record->set_equippart(static_cast<MagicPart>(gear.slot));
        record->set_level(gear.level);
        record->set_equiptorid(wearer(gear, heroId));
        // Made up from the level alone: a weapon of level 5 shows 200.
        record->set_battlepower(40 * gear.level);
        record->set_exp(0);
        record->set_nextlevelexp(100);
        record->set_satisfied(false);
    }
    static void fillHorse(Horse* record, const GameGear& gear, int64_t heroId) {
        record->set_id(gear.id);
        record->set_equiptorid(wearer(gear, heroId));
        record->set_typeid_(gear.templateId);
        record->set_todaytrainingtimes(0);
        record->set_level(gear.level);
        // As for the weapons, from the level alone: a horse of level 3 shows 180.
        record->set_battlepower(60 * gear.level);
        record->set_exp(0);
        record->set_nextlevelexp(100);
        record->set_satisfied(false);
    }

    static void fillSoul(Spirit* record, const GameSoul& soul) {
        record->set_id(soul.id);
        record->set_typeid_(soul.templateId);
        record->set_count(soul.count);
    }

    static void fillItem(Item* record, const GameItem& item) {
        record->set_id(item.id);
        record->set_typeid_(item.templateId);
        record->set_count(item.count);
    }

    // The companions, the items when there are any, then the snapshot's end, which makes the
    // client build its screens.
    void sendSnapshotEnd(netloop::Peer& peer, int sequence, int64_t id, const GameCharacter& character) {
        // Each list goes out in a frame of its own and is gathered a second time into `all`, whose
        // frame closes the snapshot. A new kind of possession needs both, and its frame must come
        // before the last one. Empty lists are not sent.
        AllNpc companions;
        fillHero(companions.add_npclist(), id, character);
        for (const GameCompanion& companion : character.companions) fillCompanion(companions.add_npclist(), companion);
        send(peer, kProto_AllNpc, "AllNpc", sequence, companions);
        AllInfo all;
        // What the line-up wears, under the names the client reads each list from: "AllEquip"
        // carries the magic weapons and "AllMagic" the equipment, as the live server sends them.
        if (!character.magics.empty()) {
            AllMagic magics;
            for (const GameGear& gear : character.magics) {
                fillMagic(magics.add_magiclist(), gear, id);
                fillMagic(all.add_magiclist(), gear, id);
            }
            send(peer, kProto_AllEquip, "AllEquip", sequence, magics);
        }
        if (!character.equips.empty()) {
            AllEquip equips;
            for (const GameGear& gear : character.equips) {
                fillEquip(equips.add_equiplist(), gear, id);
                fillEquip(all.add_equiplist(), gear, id);
            }
            send(peer, kProto_AllMagic, "AllMagic", sequence, equips);
        }
        if (!character.horses.empty()) {
            AllHorse horses;
            for (const GameGear& gear : character.horses) {
                fillHorse(horses.add_horselist(), gear, id);
                fillHorse(all.add_horselist(), gear, id);
            }
            send(peer, kProto_AllHorse, "AllHorse", sequence, horses);
        }
        if (!character.items.empty()) {
            AllItem items;
            for (const GameItem& item : character.items) {
                fillItem(items.add_itemlist(), item);
                fillItem(all.add_itemlist(), item);
            }
            send(peer, kProto_AllItem, "AllItem", sequence, items);
        }
        if (!character.souls.empty()) {
            AllSpirit souls;
            for (const GameSoul& soul : character.souls) {
                fillSoul(souls.add_spiritlist(), soul);
                fillSoul(all.add_spiritlist(), soul);
            }
            send(peer, kProto_AllSpirit, "AllSpirit", sequence, souls);
        }
        // The hero goes first here as in the companions' frame, followed by the companions in
        // their stored order.
        fillHero(all.add_npclist(), id, character);
        for (const GameCompanion& companion : character.companions) fillCompanion(all.add_npclist(), companion);
        all.set_exp(0);
        send(peer, kProto_CharacterAllInfo, "CharacterAllInfo", sequence, all);
    }

    // Answers the login; the account it is for when the token was issued to it, else "".
    std::string login(netloop::Peer& peer, const Command& command) {
        // Returns the account also when it has no character yet, because creation needs to know
        // who is logged in. A refused login returns the empty text, which serve stores, so a
        // failed second login also ends the first one's standing on that connection.
        const std::string account = accountproto::memberText(command.login, "Account");
        const std::string token = accountproto::memberText(command.login, "Password");
        Login reply;
        reply.set_label(0);
        // The "Password" member carries the token, not the account's password. The empty tests
        // come first, so an empty account can never match an owner lookup that comes back empty.
        if (account.empty() || token.empty() || accounts.tokenOwner(token) != account) {
            log("game login refused: the token was not issued to this account");
            reply.set_error(LOGIN_ERROR_REFUSED);
            send(peer, kProto_CharacterLogin, "CharacterLogin", 0, reply);
            return std::string();
        }
        // Said outright: a client left without the field keeps its "guide asked" default and
        // creates a character without asking whether to watch the story.
        reply.set_needshowguide(false);
        // A copy is taken under the lock and the frames are made from it afterwards, so sending
        // does not hold the lock.
        std::optional<GameCharacter> character;
        int64_t id = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto found = characters.find(account);
            if (found != characters.end()) {
                // What the clock refilled since the last session, and the figures as they stand.
                refill(found->second, now());
                // After the refill, so the copy and the logged figures already include what the
                // clock gave back.
                settle(PlayerTables::shared(), found->second);
                character = found->second;
                id = idOf(account);
            }
        }
        if (character) log(figuresLine(*character));
        if (!character) {
            // Character id 0: the client opens the creation screen.
            reply.mutable_character()->set_id(0);
            reply.mutable_character()->set_horseinterferecount(0);
            reply.mutable_character()->set_horsegeniusinterferecount(0);
            send(peer, kProto_CharacterLogin, "CharacterLogin", 0, reply);
            return account;
        }
        fillRecord(reply.mutable_character(), id, *character);
        send(peer, kProto_CharacterLogin, "CharacterLogin", 0, reply);
        // The notices before the snapshot's end: the client looks for them as it builds its
        // main page.
        if (!character->notices.empty()) sendFrames(peer, {noticeFrame(*character)}, 0);
        sendSnapshotEnd(peer, 0, id, *character);
        sendLoginFrames(peer, account);
        return account;
    }

    // What the added login frames answer for the account's character, after its snapshot.
    void sendLoginFrames(netloop::Peer& peer, const std::string& account) {
        std::vector<GameReply> frames;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Looked up again rather than taken from the login's copy, so the makers see the
            // character as it stands now, under the lock.
            auto found = characters.find(account);
            if (found == characters.end()) return;
            for (const auto& make : loginFrames) {
                // The makers run with the lock held, so they must not call this script's own
                // locking methods, or the thread would wait for itself.
                std::vector<GameReply> more = make(found->second);
                frames.insert(frames.end(), more.begin(), more.end());
            }
        }
        sendFrames(peer, frames, 0);
    }

    // A frame that cannot go is logged and skipped, and the ones after it are still sent, in
    // order. The number is looked up by the raw name, while the loggable form is used for the log
    // and the record.
    void sendFrames(netloop::Peer& peer, const std::vector<GameReply>& frames, int sequence) {
        for (const GameReply& frame : frames) {
            const std::string name = loggable(frame.name);
            const int number = numberOf(frame.name);
            if (number < 0) {
                log("game > " + name + " not sent: no such reply");
            } else if (!frame.complete) {
                log("game > " + name + " not sent: incomplete message");
            } else {
                sendBody(peer, number, name, sequence, frame.body, frame.type);
            }
        }
    }

    void create(netloop::Peer& peer, const Command& command, const std::string& account) {
        CreateCharacterResult result;
        if (account.empty()) {
            log("game CreateCharacter before a login: not answered");
            return;
        }
        // The arguments are the name and a hero id, not a sex. Any other count or a bad id gives
        // 0, so the test below reads arguments[0] only when both arguments exist.
        const int sex = command.arguments.size() == 2 && allDigits(command.arguments[1])
                            ? sexOfHero(std::atoi(command.arguments[1].c_str()))
                            : 0;
        // A doubled blank makes an empty name: "CreateCharacter  10901" is split into an empty
        // argument and "10901", and is refused here.
        if (sex == 0 || command.arguments[0].empty()) {
            result.set_error(CREATE_ACCOUNT_ERROR_REFUSED);
            send(peer, kProto_CreateCharacterResult, "CreateCharacterResult", command.sequence, result);
            return;
        }
        // Built and settled as a local before the lock is taken; if the account or the name turns
        // out to be taken, it is simply dropped.
        GameCharacter character;
        character.name = command.arguments[0];
        character.sex = sex;
        character.level = 1;
        character.vip = 0;
        character.guideStep = options.newCharacterGuideStep;
        // A new player's temple: level 1, nothing in it yet, and the god stamina its first tasks
        // spend (the tutorial's start there).
        GameTemple temple;
        temple.godStamina = kNewTempleGodStamina;
        character.temple = temple;
        refill(character, now());
        settle(PlayerTables::shared(), character);
        int64_t id = 0;
        CreateAccountError error = CREATE_ACCOUNT_ERROR_NONE;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The checks and the insertion share one lock, so two connections cannot both take a
            // name. An account that has a character already is refused first, and only then is the
            // name looked at.
            if (characters.count(account) != 0) {
                error = CREATE_ACCOUNT_ERROR_REFUSED;
            } else if (takenNames.count(character.name) != 0) {
                error = CREATE_ACCOUNT_ERROR_INVALID_NAME;
            } else {
                // Drawn only on success, so a refused attempt uses up no id.
                id = idOf(account);
                character.id = id;
                characters[account] = character;
                takenNames.insert(character.name);
            }
        }
        result.set_error(error);
        send(peer, kProto_CreateCharacterResult, "CreateCharacterResult", command.sequence, result);
        // The result goes out in either case, but the record and the snapshot follow only when the
        // character was stored.
        if (error != CREATE_ACCOUNT_ERROR_NONE) return;
        // The new player's record (level 1, the first tutorial segment), then the snapshot.
        UpdateCharacterProperty record;
        fillRecord(record.mutable_character(), id, character);
        send(peer, kProto_CharacterUpProperty, "CharacterUpProperty", command.sequence, record);
        sendSnapshotEnd(peer, command.sequence, id, character);
    }

    // The figures a player reads, one line: what the updates told the client.
    static std::string figuresLine(const GameCharacter& c) {
        // Also serves as the change test in answer, which compares the line before and after a
        // command. A figure left out here neither shows in the log nor causes a line.
        return "game figures: level " + std::to_string(c.level) + " exp " + std::to_string(c.exp) + " stamina " +
               std::to_string(c.stamina) + " qi " + std::to_string(c.qi) + " coin " + std::to_string(c.coin) +
               " dollar " + std::to_string(c.dollar) + " merit " + std::to_string(c.merit) + " battle power " +
               std::to_string(c.battlePower);
    }

    // A command a handler answers, from the player logged in as `account` ("" before a login).
    void answer(netloop::Peer& peer, const Command& command, const std::string& account) {
        std::vector<GameReply> frames;
        std::string figures;
        {
            // A lock that can be released early, since a refusal must be logged after it is
            // dropped.
            std::unique_lock<std::mutex> lock(mutex);
            auto handler = handlers.find(command.word);
            if (handler == handlers.end()) return;  // a word nobody answers: as before
            const char* refusal = nullptr;
            auto character = characters.end();
            // The tests form one chain, and the character is looked up only in the last of them. A
            // refusal returns before the iterator is used, so below this chain it points at a
            // stored character.
            if (account.empty()) {
                refusal = " before a login: not answered";
            } else if (command.arguments.size() > kMaxReplyArguments ||
                       std::any_of(command.arguments.begin(), command.arguments.end(),
                                   [](const std::string& a) { return a.size() > kMaxReplyArgumentBytes; })) {
                refusal = " not answered: arguments out of bounds";
            } else if ((character = characters.find(account)) == characters.end()) {
                refusal = " without a character: not answered";
            }
            if (refusal != nullptr) {
                lock.unlock();
                log("game " + command.word + refusal);
                return;
            }
            const std::string before = figuresLine(character->second);
            // The handler runs under the lock and edits the stored character in place, so commands
            // of different connections take turns. Like the login frames' makers, it must not call
            // this script's locking methods.
            frames = answerHonestly(handler->second, character->second, command.arguments, now());
            if (figuresLine(character->second) != before) figures = figuresLine(character->second);
        }
        // The lock is released by now, so the frames travel without holding up other players. They
        // carry the command's own sequence.
        sendFrames(peer, frames, command.sequence);
        if (!figures.empty()) log(figures);
    }

    // The client's protocol number of a reply name, or -1.
    static int numberOf(const std::string& name) {
        // Walks the client's own table, so a reply name unknown to the client gives -1 and
        // sendFrames leaves it out.
        size_t count = 0;
        const GoogleProtoTypeEntry* entries = googleProtoTypeEntries(&count);
        for (size_t i = 0; i < count; ++i) {
            if (name == entries[i].name) return entries[i].number;
        }
        return -1;
    }

    // Runs on the connection's own thread and handles one command completely before reading the
    // next, so replies keep the order of the commands. `account` is the login's standing and lasts
    // as long as the connection.
    void serve(netloop::Peer& peer, int number) {
        log("game connection " + std::to_string(number) + " opened");
        std::string account;
        while (!stopping.load()) {
            pollfd ready{peer.fd(), POLLIN, 0};
            const int rc = ::poll(&ready, 1, kPollMs);
            // No data yet: go round again to look at the stop flag. The frame's deadline starts
            // only once bytes are waiting, so a client may stay idle as long as it likes.
            if (rc == 0) continue;
            std::string body;
            // A frame that is too long, too slow or cut off ends the connection, since the start
            // of the next frame could no longer be told.
            if (rc < 0 || !peer.readClientFrame(&body, kFrameDeadlineMs, kMaxCommandBytes)) break;
            const Command command = readCommand(body);
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Recorded before the answer is made, so a waiter in waitForCommands may wake
                // while the command is still being handled. Read and handled counts that are equal
                // mean nothing is in progress.
                commands.push_back(command.word);
                ++traffic.commandsRead;
            }
            received.notify_all();
            log("game < " + command.word + " " + std::to_string(body.size()) + " bytes");
            // Sleeps outside the lock, so the delay holds back only this connection.
            if (options.replyDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options.replyDelayMs));
            // The null test keeps out a plain-text frame with the login's word, which has no JSON
            // object. It falls through to answer, where that word can have no handler.
            if (command.word == "PlatformLogin" && !command.login.isNull()) {
                account = login(peer, command);
            } else if (command.word == "CreateCharacter") {
                create(peer, command, account);
            } else {
                answer(peer, command, account);
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Counted whether or not the command got a reply, so a word nobody answers does
                // not leave the two counters apart.
                ++traffic.commandsHandled;
            }
        }
        log("game connection " + std::to_string(number) + " closed");
    }

    // Joins the finished threads, or with `all` every one of them, waiting for those still
    // running. The stop flag must be set before `all` is used, or the wait lasts until the clients
    // leave.
    void reap(bool all) {
        for (auto it = connections.begin(); it != connections.end();) {
            if (all || it->done->load()) {
                it->thread.join();
                it = connections.erase(it);
            } else {
                ++it;
            }
        }
    }

    void acceptLoop() {
        int number = 0;
        while (!stopping.load()) {
            // Waits at most one poll step, so the stop flag is seen and finished threads are
            // joined even when nobody connects.
            std::unique_ptr<netloop::Peer> peer = listener->accept(kPollMs);
            reap(false);
            if (!peer) continue;
            ++number;
            // Leaving this round destroys the peer, and the number stays used, so numbers in the
            // log are not given twice.
            if (connections.size() >= kMaxConnections) {
                log("game connection " + std::to_string(number) + " refused: too many connections");
                continue;
            }
            auto done = std::make_shared<std::atomic<bool>>(false);
            // Ownership passes to the thread, which wraps the pointer again and frees the peer
            // when its function ends.
            netloop::Peer* raw = peer.release();
            connections.push_back(Connection{std::thread([this, raw, number, done] {
                                                 std::unique_ptr<netloop::Peer> owned(raw);
                                                 serve(*owned, number);
                                                 done->store(true);
                                             }),
                                             done});
        }
        // The flag is set by now, so each connection leaves its loop at its next look, and the
        // accept thread ends only after all of them.
        reap(true);
    }
};

GameScript::GameScript(const AccountServer& accounts, GameScriptOptions options)
    : m_impl(new Impl(accounts, options)) {
    // The rules' tables are read here, on the caller's thread, not by a connection's.
    PlayerTables::shared();
}

// The threads work on Impl through a plain pointer, so they must be joined before it is destroyed.
GameScript::~GameScript() {
    stop();
}

bool GameScript::start() {
    // A second start while listening changes nothing and reports success.
    if (m_impl->listener) return m_impl->listener->port() != 0;
    netloop::FakeGameServer::Options options;
    options.port = m_impl->options.port;
    m_impl->listener.reset(new netloop::FakeGameServer(options));
    // Port 0 means the listener could not be set up. It is dropped so that port() gives 0 and a
    // later start can try again.
    if (m_impl->listener->port() == 0) {
        m_impl->listener.reset();
        return false;
    }
    // Cleared so that a script can be started again after a stop; this must happen before the
    // thread runs, or its loop would end at once.
    m_impl->stopping = false;
    Impl* impl = m_impl.get();
    m_impl->acceptThread = std::thread([impl] { impl->acceptLoop(); });
    return true;
}

// The order matters: the flag first, then the accept thread, which joins the connections, and the
// listener last, since the accept loop uses it until it ends. A second call, or one without a
// start, finds nothing to join and does no harm.
void GameScript::stop() {
    m_impl->stopping = true;
    if (m_impl->acceptThread.joinable()) m_impl->acceptThread.join();
    m_impl->reap(true);
    m_impl->listener.reset();
}

int GameScript::port() const {
    return m_impl->listener ? m_impl->listener->port() : 0;
}

// A refusal is logged and returns false, and an earlier handler for the word stays in place.
bool GameScript::addReplies(const std::string& word, ReplyHandler handler) {
    const std::string shown = loggable(word);
    const char* refusal = nullptr;
    // The first test catches words that loggable would change. The second catches the mark itself,
    // which comes back equal to the word.
    if (shown != word || shown == kUnreadable) {
        refusal = "refused: not a command word";
    } else if (word == "PlatformLogin" || word == "CreateCharacter") {
        // serve picks out these two words before it looks at the handlers, so one added here would
        // not be reached by a normal login or creation.
        refusal = "refused: the script answers it";
    } else if (!handler) {
        refusal = "refused: no handler";
    } else {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        if (!m_impl->handlers.emplace(word, std::move(handler)).second) refusal = "refused: already answered";
    }
    if (refusal == nullptr) return true;
    m_impl->log("game replies for " + shown + " " + refusal);
    return false;
}

// Adds the account's character or replaces it, keeping the account's id. The old character's name
// is given back first, so that someone else may use it. A player already connected meets the new
// character at the next command, since it is looked up each time.
void GameScript::addCharacter(const std::string& account, const GameCharacter& character) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    auto old = m_impl->characters.find(account);
    if (old != m_impl->characters.end()) m_impl->takenNames.erase(old->second.name);
    GameCharacter taken = character;
    taken.id = m_impl->idOf(account);
    refill(taken, m_impl->now());
    settle(PlayerTables::shared(), taken);
    m_impl->characters[account] = taken;
    m_impl->takenNames.insert(character.name);
}

void GameScript::addLoginFrames(std::function<std::vector<GameReply>(const GameCharacter& character)> frames) {
    // An empty function is ignored here, because calling one at a login would throw on the
    // connection's thread.
    if (!frames) return;
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->loginFrames.push_back(std::move(frames));
}

std::optional<GameCharacter> GameScript::character(const std::string& account) const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    auto found = m_impl->characters.find(account);
    // No value means that the account has no character yet; otherwise the caller gets a copy that
    // later commands do not change.
    if (found == m_impl->characters.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> GameScript::commands() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->commands;
}

bool GameScript::waitForCommands(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    // Counts the commands since the script was made, as the list is never cleared, so n is a total
    // and not a number of new ones. False means the time ran out first.
    return m_impl->received.wait_for(lock, timeout, [&] { return m_impl->commands.size() >= n; });
}

GameTraffic GameScript::traffic() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->traffic;
}

std::vector<std::string> GameScript::replies() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // A copy in the order of sending across all connections, so replies to two players may be
    // mixed.
    return m_impl->replies;
}

void GameScript::setLogger(std::function<void(const std::string& line)> logger) {
    // Waits for a log line in progress, so the old logger is not running any more when this
    // returns. An empty function turns logging off.
    std::lock_guard<std::mutex> lock(m_impl->logMutex);
    m_impl->logger = std::move(logger);
}

}  // namespace accountloop
