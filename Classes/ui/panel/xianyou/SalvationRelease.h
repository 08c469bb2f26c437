#pragma once
// The release of companions and soul stones for merit ("ReleaseSoul"), shared by the salvation
// panel and its count pop-up: the entries "<instanceId>:<kind>:<count>" joined by ",", kind 0 a
// companion, 1 a soul.  Instance ids travel as the decimal text the server gave (a 64-bit value
// is never cut); counts are integers.  Main thread only.
#include <cstdint>
#include <string>
#include <vector>

class SoulNPC;

namespace salvation {

constexpr int kCompanion = 0;
constexpr int kSoul = 1;

struct Entry {
    std::string id;
    int kind = kCompanion;
    int64_t count = 1;
};

// The command's entries as one argument, an instance listed once per kind (its first entry);
// "" when an id is not a decimal id, a kind is neither
// 0 nor 1, a count is below 1, or there is no entry.
std::string entriesText(const std::vector<Entry>& entries);
// Sends "ReleaseSoul <entries>" and answers true; nothing is sent (logged) for entries
// entriesText refuses.
bool sendRelease(const std::vector<Entry>& entries);

// The player's soul of that instance or template id, or null (no player, no list, none).
SoulNPC* soulById(const std::string& id);
SoulNPC* soulByTemplate(const std::string& typeId);

}  // namespace salvation
