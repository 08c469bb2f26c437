#pragma once
// One name for each thing across everything the player reads: the language texts, the rules
// tables' text cells, the scene files' texts and the texts written in the game's code.  Each
// rule takes the texts or rows as data and returns its problems, each naming where the text
// lives ("zh.xml:232", "XItem.csv:28 name", "ccb/PVPFightPanel.json:406",
// "Classes/ui/x.cpp:12"), so a fixture shows each fault and the shipped data is checked by the
// same code.
#include <array>
#include <map>
#include <string>
#include <vector>

namespace configtest {

// One text and where it lives.
struct PlacedText {
    std::string where;
    std::string text;
};

// The string literals of a JSON scene file (its "//" comment lines skipped), each placed at
// "<label>:<line>".
std::vector<PlacedText> sceneFileTexts(const std::string& label, const std::string& bytes);
// The string literals of a C++ source (comments, character literals and the text of raw
// strings' delimiters skipped; a raw string's body counts), each placed at "<label>:<line>".
std::vector<PlacedText> sourceTexts(const std::string& label, const std::string& bytes);
// The captions of an asset manifest (the value of each caption= word, quoted or not; a word
// starting with "#" ends the line), each placed at "<label>:<line>".
std::vector<PlacedText> manifestCaptions(const std::string& label, const std::string& bytes);

// A word that names something the game calls otherwise.  It may stand inside one of the
// `inside` texts (the system's own texts keep their words, and a sect rank is no companion),
// and as the whole of one text at one place (`exact`).
struct Variant {
    std::string word;
    std::string use;
    std::vector<std::string> inside;
    std::vector<PlacedText> exact;
};
// The forms the game does not use, with the one it does.
const std::vector<Variant>& nameVariants();
std::vector<std::string> findVariants(const std::vector<PlacedText>& texts,
                                      const std::vector<Variant>& variants);

// A text that names an item of the item table: every text at `where` (a place, or a file
// whose places start with it and ":") together must name the item as the table does.
struct ItemMention {
    std::string where;
    std::string itemId;
};
const std::vector<ItemMention>& itemMentions();
std::vector<std::string> checkItemMentions(const std::vector<PlacedText>& texts,
                                           const std::vector<ItemMention>& mentions,
                                           const std::map<std::string, std::string>& itemNames);
// Tokens named like the items that buy draws and duels ("寻仙令", "招贤令": one character and
// "仙令" or "贤令") must be items of the table, whatever text names them.
std::vector<std::string> checkTokenNames(const std::vector<PlacedText>& texts,
                                         const std::map<std::string, std::string>& itemNames);

// A VIP level's row: its limits and its privilege lines ("|" between lines).
struct VipLevelRow {
    std::string level;
    std::string staminaPurchases;
    std::string horseTrainings;
    std::string arenaPoints;
    std::string description;
};
// The lines of each level in one style: the daily stamina purchases, the daily horse
// trainings and (when above 0) the daily arena points as the row's own columns give them, then
// the privileges the level adds, then "享有VIP<n>全部特权" when it keeps those of the level
// below; no empty line, at most the five a VIP row shows, and no privilege of a level lost at
// the next.
std::vector<std::string> checkVipLines(const std::vector<VipLevelRow>& rows);

// A companion template's six relations.
struct CompanionRelations {
    std::string id;
    std::string name;
    std::array<std::string, 6> names;
    std::array<std::string, 6> texts;
    std::array<std::string, 6> types;    // "1": the relation needs other companions
    std::array<std::string, 6> demands;  // groups joined by "，", the ids of a group by ":"
};
// Each companion's relation lines are its own: no relation name is used twice, a relation that
// needs companions names one of every group it needs and no other companion, and any other
// relation names no companion.  A slot named "" or "0" is not shown and not checked.
std::vector<std::string> checkRelations(const std::vector<CompanionRelations>& companions);

}  // namespace configtest
