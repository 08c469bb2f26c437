// Every language id the game's code names as a literal exists in the shipped language file,
// and every text the code formats has exactly the conversions the call passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "Classes/main/manager/LangMgr.h"
#include "engine/support/FormatGuard.h"
#include "tests/support/GameBundle.h"
#include "tests/support/TestSupport.h"

namespace {

// One literal use of a language id in the code.
struct LangUse {
    std::string where;  // file:line
    int id;
    bool formatted;     // formatText, with `kinds`
    std::string kinds;
};

// The uses in one source text: getString(N), getText(N) and formatText(N, "kinds".
std::vector<LangUse> findUses(const std::string& file, const std::string& text) {
    static const std::regex pattern(
        R"re((getString|getText)\(\s*([0-9]+)\s*\)|formatText\(\s*([0-9]+)\s*,\s*"([a-z]*)")re");
    std::vector<LangUse> uses;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const auto line = 1 + std::count(text.begin(), text.begin() + m.position(0), '\n');
        const std::string where = file + ":" + std::to_string(line);
        if (m[2].matched) {
            uses.push_back({where, std::stoi(m[2].str()), false, ""});
        } else {
            uses.push_back({where, std::stoi(m[3].str()), true, m[4].str()});
        }
    }
    return uses;
}

TEST(LanguageIds, ScannerFindsLiteralIdsOnly) {
    const std::string text =
        "a = lang->getString(12);\n"
        "b = lang->getText( 7 );\n"
        "c = lang->formatText(63, \"d\", 64, n);\n"
        "d = lang->formatText(304,\"dd\", 64, a, b);\n"
        "e = lang->getString(id);\n"
        "f = s->getCString();\n";
    const auto uses = findUses("x.cpp", text);
    ASSERT_EQ(uses.size(), 4u);
    EXPECT_EQ(uses[0].where, "x.cpp:1");
    EXPECT_EQ(uses[0].id, 12);
    EXPECT_FALSE(uses[0].formatted);
    EXPECT_EQ(uses[1].id, 7);
    EXPECT_EQ(uses[2].where, "x.cpp:3");
    EXPECT_EQ(uses[2].id, 63);
    EXPECT_TRUE(uses[2].formatted);
    EXPECT_EQ(uses[2].kinds, "d");
    EXPECT_EQ(uses[3].id, 304);
    EXPECT_EQ(uses[3].kinds, "dd");
}

TEST(LanguageIds, EveryIdTheCodeNamesIsInTheLanguageFile) {
    const std::string xml = enginetest::readFile(enginetest::gameBundleDir() + "/lang/zh.xml");
    ASSERT_FALSE(xml.empty());
    const std::map<int, std::string> texts = LangMgr::parse(xml.data(), xml.size());
    ASSERT_FALSE(texts.empty());

    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(enginetest::gameSourceDir())) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        ++files;
        for (const LangUse& use : findUses(entry.path().string(), enginetest::readFile(entry.path().string()))) {
            const auto text = texts.find(use.id);
            if (text == texts.end()) {
                ADD_FAILURE() << use.where << ": language id " << use.id << " is not in zh.xml";
            } else if (use.formatted && !engine::formatMatches(text->second.c_str(), use.kinds.c_str())) {
                ADD_FAILURE() << use.where << ": language text " << use.id << " \"" << text->second
                              << "\" does not take \"" << use.kinds << "\"";
            }
        }
    }
    EXPECT_GT(files, 0u);
}

}  // namespace
