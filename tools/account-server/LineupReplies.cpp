/*
 * Validates and applies the two commands that change who stands where in a character's line-up.
 * One command moves a single companion and swaps out whoever held the place; the other rewrites
 * the places of all current members at once. Both finish their checks before the first write, so a
 * refused command leaves the character as it was, gets an empty answer and is noted in the log.
 * The positions live in the GameCharacter itself, so nothing is kept here between commands.
 */
#include "tools/account-server/LineupReplies.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "Classes/main/protocol/Kelvoran.pb.h"

namespace accountloop {

namespace {

// A decimal id of at most 18 digits, or -1.
int64_t idArgument(const std::string& word) {
    // Eighteen digits always fit an int64_t, so atoll cannot overflow. Zero is a valid result, and
    // callers that need a real id must rule it out themselves.
    if (word.empty() || word.size() > 18) return -1;
    for (char c : word) {
        if (c < '0' || c > '9') return -1;
    }
    return std::atoll(word.c_str());
}

void note(const LineupLog& log, const std::string& line) {
    // The log may be empty, and calling an empty std::function throws.
    if (log) log(line);
}

// The pointer goes into the character's own vector, so it holds only while no companion is added
// or removed.
GameCompanion* companionById(GameCharacter& character, int64_t id) {
    for (GameCompanion& companion : character.companions) {
        if (companion.id == id) return &companion;
    }
    return nullptr;
}

// How many hold a line-up place: the character and its companions above 0.
int lineupLength(const GameCharacter& character) {
    return 1 + static_cast<int>(std::count_if(character.companions.begin(), character.companions.end(),
                                              [](const GameCompanion& c) { return c.position > 0; }));
}

}  // namespace

std::vector<GameReply> changeNpcPositionReplies(GameCharacter& character, const std::vector<std::string>& arguments,
                                                const LineupLog& log) {
    if (arguments.size() != 2) {
        note(log, "game ChangeNpcPosition not answered: expected an id and a position");
        return {};
    }
    const int64_t id = idArgument(arguments[0]);
    const int64_t position = idArgument(arguments[1]);
    // Malformed ids (-1) and 0 skip the search and are refused like an unknown id.
    GameCompanion* moved = id > 0 ? companionById(character, id) : nullptr;
    if (moved == nullptr) {
        note(log, "game ChangeNpcPosition not answered: no such companion");
        return {};
    }
    const int length = lineupLength(character);
    // A reserve companion may also take the first place past the end, as it lengthens the line-up;
    // a member may not. With the character and two companions placed, the length is 3: a reserve
    // companion may go to 4, a member to 3 at most.
    if (position < 1 || position > 8 || position > length + (moved->position > 0 ? 0 : 1)) {
        note(log, "game ChangeNpcPosition not answered: position out of range");
        return {};
    }
    if (position == character.heroPosition) {
        // The character itself never goes to the reserve.
        note(log, "game ChangeNpcPosition not answered: the character's own place");
        return {};
    }
    Q7::Protocol::ChangeNpcPosition reply;
    reply.set_id(moved->id);
    reply.set_position(static_cast<int32_t>(position));
    GameCompanion* displaced = nullptr;
    for (GameCompanion& companion : character.companions) {
        // Leaving out the moved companion means a move to its own present place displaces nobody.
        if (&companion != moved && companion.position == position) displaced = &companion;
    }
    // Read before the move overwrites it; 0 here sends the displaced companion to the reserve.
    const int oldPosition = moved->position;
    if (displaced != nullptr) {
        displaced->position = oldPosition;
        reply.set_affectednpcid(displaced->id);
        reply.set_affectednpcposition(oldPosition);
        // What the displaced member wore goes to the one taking its place.
        for (std::vector<GameGear>* list : {&character.equips, &character.magics, &character.horses}) {
            for (GameGear& gear : *list) {
                if (gear.wearerId == displaced->id) gear.wearerId = moved->id;
            }
        }
    }
    moved->position = static_cast<int>(position);
    return {makeReply("ChangeNpcPosition", reply)};
}

std::vector<GameReply> rearrangeNpcReplies(GameCharacter& character, const std::vector<std::string>& arguments,
                                           const LineupLog& log) {
    if (arguments.size() != 8) {
        note(log, "game RearrangeNpc not answered: expected eight entries");
        return {};
    }
    // The ids that must appear, the character's own included. Reserve companions are left out, so
    // this command cannot bring one in.
    std::set<int64_t> members{character.id};
    for (const GameCompanion& companion : character.companions) {
        if (companion.position > 0) members.insert(companion.id);
    }
    std::set<int64_t> seen;
    std::vector<int64_t> entries;
    for (const std::string& word : arguments) {
        const int64_t id = idArgument(word);
        // Zero marks an empty place and may repeat, so it is kept out of the seen set; any other
        // id must be a member and appear once.
        if (id < 0 || (id != 0 && (members.count(id) == 0 || !seen.insert(id).second))) {
            note(log, "game RearrangeNpc not answered: an entry is no line-up member, or twice");
            return {};
        }
        entries.push_back(id);
    }
    // Seen ids are all members, so equal sizes prove that nobody was left out.
    if (seen.size() != members.size()) {
        note(log, "game RearrangeNpc not answered: a line-up member is missing");
        return {};
    }
    Q7::Protocol::RearrangeNpc reply;
    for (size_t i = 0; i < entries.size(); ++i) {
        reply.add_npcidlist(entries[i]);
        if (entries[i] == 0) continue;
        // Entries count from 0 and positions from 1: a member listed third (i = 2) gets position
        // 3.
        const int position = static_cast<int>(i) + 1;
        if (entries[i] == character.id) {
            character.heroPosition = position;
        } else if (GameCompanion* companion = companionById(character, entries[i])) {
            companion->position = position;
        }
    }
    return {makeReply("RearrangeNpc", reply)};
}

bool addLineupReplies(GameScript& script, LineupLog log) {
    bool added = script.addReplies("ChangeNpcPosition",
                                   [log](GameCharacter& character, const std::vector<std::string>& arguments) {
                                       return changeNpcPositionReplies(character, arguments, log);
                                   });
    // The call stands before && so that the second command is registered even when the first was
    // refused.
    added = script.addReplies("RearrangeNpc",
                              [log](GameCharacter& character, const std::vector<std::string>& arguments) {
                                  return rearrangeNpcReplies(character, arguments, log);
                              }) &&
            added;
    return added;
}

}  // namespace accountloop
