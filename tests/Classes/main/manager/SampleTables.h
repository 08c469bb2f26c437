#pragma once
// The shipped rules tables read back by the tests with plain splitting (the format rules make
// that valid), for counts and checks made independently of the managers.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestSupport.h"

namespace configtest {

inline std::vector<std::string> splitText(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(text);
    while (std::getline(in, piece, separator)) out.push_back(piece);
    return out;
}

// Cuts at a separator of several bytes (the full-width comma between companion id groups).
inline std::vector<std::string> splitAt(const std::string& text, const std::string& separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size()) {
        out.push_back(text.substr(start, at - start));
    }
    out.push_back(text.substr(start));
    return out;
}

// A table file: header and rows.
struct SampleTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    size_t column(const std::string& name) const {
        for (size_t i = 0; i < header.size(); ++i) {
            if (header[i] == name) return i;
        }
        ADD_FAILURE() << "no column " << name;
        return 0;
    }
    std::vector<std::string> values(const std::string& name) const {
        const size_t at = column(name);
        std::vector<std::string> out;
        for (const auto& row : rows) out.push_back(at < row.size() ? row[at] : std::string());
        return out;
    }
    std::set<std::string> keys(const std::string& name) const {
        const auto all = values(name);
        return std::set<std::string>(all.begin(), all.end());
    }
    const std::string& cell(size_t row, const std::string& name) const { return rows[row][column(name)]; }
};

// "config/<file>" of the bundle at `root`.
inline SampleTable readSampleTable(const std::string& root, const std::string& file) {
    SampleTable table;
    const auto lines = splitText(enginetest::readFile(root + "/config/" + file), '\n');
    if (lines.empty()) {
        ADD_FAILURE() << "no data in " << file;
        return table;
    }
    table.header = splitText(lines[0], ',');
    for (size_t i = 1; i < lines.size(); ++i) table.rows.push_back(splitText(lines[i], ','));
    return table;
}

// The 38 files in the start-up order, each with the column whose distinct values key its
// table ("" for a list, whose entries are its data lines; "a+b" for a table keyed by both).
inline const std::vector<std::pair<std::string, std::string>>& keyColumns() {
    static const std::vector<std::pair<std::string, std::string>> columns = {
        {"XNpc.csv", "id"},           {"XPlayer.csv", "id"},          {"XMonster.csv", "id"},
        {"XEvolution.csv", ""},       {"XNpcStrengthen.csv", "quality+diyerLv"},
        {"XMagic.csv", "id"},         {"XEquip.csv", "id"},           {"XItem.csv", "id"},
        {"XMagicExp.csv", ""},        {"XEquipStrengthen.csv", ""},   {"XSpiritPrice.csv", ""},
        {"XLevelTalk.csv", ""},       {"XScene.csv", "id"},           {"XLevel.csv", "id"},
        {"XRewardLogin.csv", ""},     {"XRewardRelation.csv", ""},    {"XLevelReset.csv", ""},
        {"HeroFirstName.csv", ""},    {"HeroMan.csv", ""},            {"HeroWoman.csv", ""},
        {"XNpcEvolution.csv", "id"},  {"XVip.csv", "level"},          {"XRewardCollection.csv", ""},
        {"XRewardLevel.csv", ""},     {"XLevelSix.csv", "id"},        {"XHorse.csv", "id"},
        {"XLevelTemple.csv", "id"},   {"XTempleExp.csv", "level"},    {"XRewareIntegral.csv", ""},
        {"XRewardRank.csv", ""},      {"XSkill.csv", "id"},           {"XLuck.csv", "id"},
        {"DRward.csv", "reward"},     {"SectTitle.csv", "ID"},        {"SectMap.csv", "ID"},
        {"XTalent.csv", "id"},        {"XAlchemistRecipe.csv", "id"}, {"XAlchemistExp.csv", ""},
    };
    return columns;
}

inline std::string keyColumnOf(const std::string& file) {
    for (const auto& entry : keyColumns()) {
        if (entry.first == file) return entry.second;
    }
    ADD_FAILURE() << "not a table: " << file;
    return "";
}

// The count the test makes from the file: distinct keys, or data lines.
inline int independentCount(const SampleTable& table, const std::string& key) {
    if (key.empty()) return static_cast<int>(table.rows.size());
    const size_t plus = key.find('+');
    if (plus == std::string::npos) return static_cast<int>(table.keys(key).size());
    const auto first = table.values(key.substr(0, plus));
    const auto second = table.values(key.substr(plus + 1));
    std::set<std::string> keys;
    for (size_t i = 0; i < first.size(); ++i) keys.insert(first[i] + "/" + second[i]);
    return static_cast<int>(keys.size());
}

}  // namespace configtest
