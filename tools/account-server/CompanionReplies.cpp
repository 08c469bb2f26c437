/*
 * Answers two companion commands, advancing a companion by a grade and releasing companions or
 * soul stones for merit, by changing the character and returning the frames that tell the client.
 * Each handler parses its arguments, checks the whole request against the character and the
 * catalogue, and only then changes anything, so a turned-down command leaves the character as it
 * was. An empty list of frames means the command goes unanswered; a refused advancement instead
 * gets a reply with issuccess false. The catalogue is read once and shared by both handlers.
 */
#include "tools/account-server/CompanionReplies.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <sstream>

#include "Classes/framework/utils/CSVFile.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tools/account-server/PlayerState.h"

namespace accountloop {

namespace {

using namespace Q7::Protocol;

// The entry type that is matched against the character's items; entries of other types count as
// not held.
constexpr int kItemEntry = 7;
// Must not exceed the length of CompanionTemplate::gradeNeeds: a companion below this grade
// indexes that array with 0 to 6.
constexpr int kTopGrade = 7;
// Bounds the character's merit total, the merit of one release and the numbers taken from the
// table, so they fit the 32-bit fields of the reply.
constexpr int kMaxMerit = 999999999;

void note(const CompanionLog& log, const std::string& line) {
    if (log) log(line);
}

// A decimal id of at most 18 digits, or -1.
int64_t decimalId(const std::string& text) {
    if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) {
            return c >= '0' && c <= '9';
        })) {
        // -1 rather than 0, so callers can tell malformed text from a written 0.
        return -1;
    }
    return std::stoll(text);
}

// For table figures: malformed text and values above kMaxMerit become 0 rather than being cut to
// the limit.
int smallNumber(const std::string& text) {
    const int64_t value = decimalId(text);
    return value < 0 || value > kMaxMerit ? 0 : static_cast<int>(value);
}

struct Entry {
    int type = 0;
    int64_t templateId = 0;
    int count = 0;
};

// "type:id:count" entries joined by "|"; malformed entries are left out.
std::vector<Entry> parseNeeds(const std::string& text) {
    std::vector<Entry> entries;
    std::istringstream pieces(text);
    for (std::string piece; std::getline(pieces, piece, '|');) {
        std::istringstream fields(piece);
        std::string type, id, count;
        // The last read has no delimiter and takes the rest of the piece, so in "7:1001:5:2" the
        // count is "5:2", which fails as a number and drops the entry. "7:1001:5|7:1002" gives one
        // entry, as the second has no count.
        if (!std::getline(fields, type, ':') || !std::getline(fields, id, ':') || !std::getline(fields, count)) continue;
        const int64_t t = decimalId(type), i = decimalId(id), c = decimalId(count);
        if (t < 0 || i < 0 || c < 0 || c > 9999) continue;
        entries.push_back({static_cast<int>(t), i, static_cast<int>(c)});
    }
    return entries;
}

// The pointer leads into character.items and is good only until that vector grows or loses an
// element. The advancement therefore writes counts through it first and erases used-up items
// afterwards.
GameItem* heldItem(GameCharacter& character, int64_t templateId) {
    for (GameItem& item : character.items) {
        if (item.templateId == templateId) return &item;
    }
    return nullptr;
}

// Both ids are the same because an advancement keeps the companion and changes only its grade.
GameReply advancement(bool success, int64_t id) {
    UpgradeActorRank reply;
    reply.set_issuccess(success);
    reply.set_originalactorid(id);
    reply.set_newactorid(id);
    return makeReply("DataUpgradeActorRank", reply);
}

}  // namespace

const CompanionCatalogue& CompanionCatalogue::fromTables() {
    static CompanionCatalogue catalogue;
    static std::once_flag once;
    // Runs once per process. A table that cannot be opened also uses up the one run, so the
    // catalogue then stays empty: advancements of owned companions are refused and releases give
    // no merit.
    std::call_once(once, [] {
        CSVFile table;
        if (!table.Open(true, "config/XNpc.csv")) return;
        while (table.NextRow()) {
            std::string id, quality, card, spirit;
            table.CSVRead("id", id);
            table.CSVRead("quality", quality);
            table.CSVRead("cardMeritNum", card);
            table.CSVRead("spiritMeritNum", spirit);
            const int64_t templateId = decimalId(id);
            if (templateId <= 0) continue;
            CompanionTemplate row;
            row.quality = smallNumber(quality);
            row.cardMerit = smallNumber(card);
            row.spiritMerit = smallNumber(spirit);
            // Columns count from 1 and the array from 0, so gradeNeeds[g] holds what it takes to
            // go from grade g to g + 1.
            for (int k = 0; k < 7; ++k) table.CSVRead(("gradeNeedStr" + std::to_string(k + 1)).c_str(), row.gradeNeeds[k]);
            // A repeated id overwrites the earlier row, so the last one in the table counts.
            catalogue.templates[templateId] = row;
        }
    });
    return catalogue;
}

const CompanionTemplate* CompanionCatalogue::find(int64_t templateId) const {
    auto found = templates.find(templateId);
    return found != templates.end() ? &found->second : nullptr;
}

// Runs in three steps: find the companion and its needs, compare them with what is held while
// adding up the price of the rest, then pay, take the materials and raise the grade. The returns
// before the payment leave the character untouched.
std::vector<GameReply> upgradeActorRankReplies(GameCharacter& character, const std::vector<std::string>& arguments,
                                               const CompanionCatalogue& catalogue, const CompanionLog& log) {
    if (arguments.size() != 2 || (arguments[1] != "false" && arguments[1] != "true")) {
        note(log, "game upgradeActorRank not answered: expected \"ID false\" or \"ID true\"");
        return {};
    }
    const int64_t id = decimalId(arguments[0]);
    auto companion = std::find_if(character.companions.begin(), character.companions.end(),
                                  [id](const GameCompanion& held) { return held.id == id; });
    if (id < 0 || companion == character.companions.end()) {
        note(log, "game upgradeActorRank not answered: no companion " + arguments[0]);
        return {};
    }
    const CompanionTemplate* row = catalogue.find(companion->templateId);
    // Quality 1 tops out at grade 3, and quality 6 at 7 rather than 8. Without a template the top
    // is 0, and the test below refuses on the null row before anything reads it.
    const int top = row != nullptr ? std::min(row->quality + 2, kTopGrade) : 0;
    if (row == nullptr || companion->grade >= top) {
        note(log, "game upgradeActorRank " + arguments[0] + ": at its top grade or no template; refused");
        return {advancement(false, id)};
    }
    // The index is the grade before the advancement. An empty text gives no entries, and the
    // advancement then costs nothing.
    const std::vector<Entry> needs = parseNeeds(row->gradeNeeds[companion->grade]);
    const bool buying = arguments[1] == "true";
    // What the missing materials cost at the item table's prices (ingots, else coins).
    int64_t gold = 0, coins = 0;
    for (const Entry& need : needs) {
        const GameItem* held = need.type == kItemEntry ? heldItem(character, need.templateId) : nullptr;
        const int count = held != nullptr ? held->count : 0;
        // Without buying, one short entry ends the command. That includes an entry of another type
        // with a count above 0, since its held count is 0.
        if (!buying && count < need.count) {
            note(log, "game upgradeActorRank " + arguments[0] + ": materials missing; refused");
            return {advancement(false, id)};
        }
        // With 10 needed and 4 held, 6 are missing; at 5 ingots apiece that adds 30 to gold. A
        // price in ingots takes precedence, and coins are charged only when the row has none.
        const int missing = std::max(0, need.count - count);
        const PlayerTables::ItemRow* price = PlayerTables::shared().item(need.templateId);
        if (missing > 0 && price != nullptr) {
            if (price->gold > 0) {
                gold += int64_t{missing} * price->gold;
            } else {
                coins += int64_t{missing} * price->coins;
            }
        }
    }
    // Both totals are compared before either purse is touched, so a lack of coins cannot leave the
    // ingots already spent.
    if (gold > character.dollar || coins > character.coin) {
        note(log, "game upgradeActorRank " + arguments[0] + ": too little to buy the materials; refused");
        return {advancement(false, id)};
    }
    pay(character, Purse::Dollar, gold);
    pay(character, Purse::Coin, coins);
    // The materials taken, each item's new count told as the live server does ("ItemGet", 0
    // for an item used up).
    std::vector<GameReply> frames;
    for (const Entry& need : needs) {
        if (GameItem* held = need.type == kItemEntry ? heldItem(character, need.templateId) : nullptr) {
            // When buying, fewer may be held than needed; taking at most the held count stops at 0
            // instead of going negative.
            held->count -= std::min(held->count, need.count);
            GetItem item;
            item.mutable_item()->set_id(held->id);
            item.mutable_item()->set_typeid_(held->templateId);
            item.mutable_item()->set_count(held->count);
            frames.push_back(makeReply("ItemGet", item));
        }
    }
    // Done after the loop so that each used-up item could still report its count of 0, and so that
    // heldItem's pointers stayed good. The companion iterator belongs to another vector and is not
    // affected.
    character.items.erase(std::remove_if(character.items.begin(), character.items.end(),
                                         [](const GameItem& item) { return item.count <= 0; }),
                          character.items.end());
    // Raised before the record is filled, so the client is sent the new grade.
    ++companion->grade;
    UpdateNpcList update;
    fillCompanionRecord(update.add_list(), *companion);
    frames.push_back(makeReply("DataUpdateNpcList", update));
    frames.push_back(advancement(true, id));
    return frames;
}

// Works in three passes: parse the entries, check them against the character while adding up the
// merit, then release them. One bad entry turns down the whole command, since the first two passes
// change nothing.
std::vector<GameReply> releaseSoulReplies(GameCharacter& character, const std::vector<std::string>& arguments,
                                          const CompanionCatalogue& catalogue, const CompanionLog& log) {
    if (arguments.size() != 1) {
        note(log, "game ReleaseSoul not answered: expected one list of entries");
        return {};
    }
    struct Release {
        int64_t id;
        int kind;
        int count;
    };
    std::vector<Release> releases;
    // One set covers both kinds, so an id may appear once in a command whatever its kind. Without
    // it, two entries of 3 stones from a stack of 5 would each pass the count check below and
    // together take 6.
    std::set<int64_t> seen;
    std::istringstream list(arguments[0]);
    for (std::string piece; std::getline(list, piece, ',');) {
        std::istringstream fields(piece);
        std::string id, kind, count;
        // An empty piece, as between two commas in a row, fails here and turns down the whole
        // list, unlike parseNeeds, which skips what it cannot read.
        if (!std::getline(fields, id, ':') || !std::getline(fields, kind, ':') || !std::getline(fields, count)) {
            note(log, "game ReleaseSoul not answered: malformed entry");
            return {};
        }
        const int64_t entryId = decimalId(id);
        const int64_t entryCount = decimalId(count);
        if (entryId < 0 || (kind != "0" && kind != "1") || entryCount <= 0 || entryCount > 9999 ||
            !seen.insert(entryId).second) {
            note(log, "game ReleaseSoul not answered: bad entry " + piece);
            return {};
        }
        releases.push_back({entryId, kind == "0" ? 0 : 1, static_cast<int>(entryCount)});
    }
    // An empty argument yields no pieces, so it passes the loop and is caught here.
    if (releases.empty()) {
        note(log, "game ReleaseSoul not answered: no entry");
        return {};
    }
    // Everything is checked before anything is released.
    int64_t merit = 0;
    for (const Release& release : releases) {
        if (release.kind == 0) {
            auto held = std::find_if(character.companions.begin(), character.companions.end(),
                                     [&](const GameCompanion& c) { return c.id == release.id; });
            // Each companion is a single record, so a count other than 1 is turned down along with
            // an unknown id.
            if (held == character.companions.end() || release.count != 1) {
                note(log, "game ReleaseSoul not answered: no companion " + std::to_string(release.id));
                return {};
            }
            const CompanionTemplate* row = catalogue.find(held->templateId);
            // A companion whose template is not in the catalogue can still be released; it just
            // gives no merit. The same holds for soul stones.
            merit += row != nullptr ? row->cardMerit : 0;
        } else {
            auto held = std::find_if(character.souls.begin(), character.souls.end(),
                                     [&](const GameSoul& s) { return s.id == release.id; });
            if (held == character.souls.end() || held->count < release.count) {
                note(log, "game ReleaseSoul not answered: not enough soul stones " + std::to_string(release.id));
                return {};
            }
            const CompanionTemplate* row = catalogue.find(held->templateId);
            // Widened before multiplying, because a merit near kMaxMerit times a count of up to
            // 9999 would not fit an int. Three stones at 20 merit give 60.
            merit += int64_t{row != nullptr ? row->spiritMerit : 0} * release.count;
        }
    }
    std::vector<GameReply> frames;
    // Collects the released companions into one message, while soul stones get a frame for each
    // entry.
    DeleteNpc gone;
    for (const Release& release : releases) {
        if (release.kind == 0) {
            gone.add_npcids(release.id);
            character.companions.erase(std::remove_if(character.companions.begin(), character.companions.end(),
                                                      [&](const GameCompanion& c) { return c.id == release.id; }),
                                       character.companions.end());
            continue;
        }
        for (GameSoul& soul : character.souls) {
            if (soul.id != release.id) continue;
            // Cannot go below 0: the check pass found at least this many, and no other entry in
            // the command names the same id.
            soul.count -= release.count;
            GetSpirit spirit;
            Spirit* record = spirit.mutable_spirit();
            record->set_id(soul.id);
            record->set_typeid_(soul.templateId);
            record->set_count(soul.count);
            frames.push_back(makeReply("DataGetSpirit", spirit));
        }
    }
    // Emptied stacks go only now, after their frames have told the client of the count 0.
    character.souls.erase(std::remove_if(character.souls.begin(), character.souls.end(),
                                         [](const GameSoul& s) { return s.count <= 0; }),
                          character.souls.end());
    // Put in front because the soul frames were already added in the loop; the deletions are sent
    // first however the entries were ordered.
    if (gone.npcids_size() > 0) frames.insert(frames.begin(), makeReply("DataDeleteNpc", gone));
    // The release is capped by itself, then the total. With 999999990 held and 50 earned, the
    // reply gives merit 50 and newmerit 999999999.
    merit = std::min<int64_t>(merit, kMaxMerit);
    character.merit = static_cast<int>(std::min<int64_t>(int64_t{character.merit} + merit, kMaxMerit));
    ReleaseSoul reply;
    reply.set_merit(static_cast<int32_t>(merit));
    reply.set_newmerit(character.merit);
    frames.push_back(makeReply("DataReleaseSoul", reply));
    return frames;
}

// The handlers keep a reference to the catalogue, so it must live as long as the script can call
// them; the one from fromTables does, being static. The log is copied into each handler and may be
// empty, which note checks before calling.
bool addCompanionReplies(GameScript& script, const CompanionCatalogue& catalogue, CompanionLog log) {
    bool added = script.addReplies("upgradeActorRank", [&catalogue, log](GameCharacter& character,
                                                                         const std::vector<std::string>& arguments) {
        return upgradeActorRankReplies(character, arguments, catalogue, log);
    });
    // The call stands left of the && so that the second command is added even when the first could
    // not be; the result is true only if both were.
    added = script.addReplies("ReleaseSoul",
                              [&catalogue, log](GameCharacter& character, const std::vector<std::string>& arguments) {
                                  return releaseSoulReplies(character, arguments, catalogue, log);
                              }) &&
            added;
    return added;
}

}  // namespace accountloop
