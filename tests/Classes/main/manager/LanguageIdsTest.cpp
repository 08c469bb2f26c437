// Every language id the game's code names as a literal exists in the shipped language file,
// and every text the code formats has exactly the conversions the call passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <utility>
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
    bool formatted;     // a format with `kinds`
    std::string kinds;  // alternatives separated by '|' where the call site does not tell
};

// The kinds of a refusal's one argument, as far as its text tells: a string literal or a
// c_str() is a text, an integer literal a number; anything else may be either.
std::string refusalArgumentKinds(const std::string& argument) {
    static const std::regex number(R"re(^\s*-?[0-9]+\s*\))re");
    const size_t first = argument.find_first_not_of(" \t");
    if (first != std::string::npos && argument[first] == '"') return "s";
    if (std::regex_search(argument, number)) return "d";
    if (argument.find("c_str()") != std::string::npos) return "s";
    return "d|s";
}

// Whether the name at `at` is called as the hub's or the kit's free function: not a member
// of another object (x.name, x->name), not the tail of a longer name, and qualified, if at
// all, by its own namespace.
bool freeFunctionCall(const std::string& text, size_t at) {
    if (at == 0) return true;
    const char before = text[at - 1];
    if (before == ':') {
        for (const char* scope : {"hubtoast::", "screenkit::"}) {
            const size_t length = std::strlen(scope);
            if (at >= length && text.compare(at - length, length, scope) == 0) return true;
        }
        return false;
    }
    return !(std::isalnum(static_cast<unsigned char>(before)) || before == '_' || before == '.' || before == '>');
}

// The uses in one source text: getString(N), getText(N), formatText(N, "kinds", the hub's
// toasts hubtoast::plain(N (no conversion), withInt(N ("d") and withText(N ("s"), and the
// screen kit's refusals refuse(N) (no conversion), refuse(N, x) ("d" or "s" by the argument)
// and refuseWith(N, "kinds".  Calls of members of other objects (x.refuse(N)) and names that
// only begin alike (refuseAll(N)) are not uses.
std::vector<LangUse> findUses(const std::string& file, const std::string& text) {
    // What follows each name's "(": the id, and the kinds where the call names them.
    struct Form {
        const char* name;
        std::regex rest;
        bool freeFunction;  // the hub's or the kit's: checked for what stands before it
    };
    static const Form forms[] = {
        {"getString", std::regex(R"re(\s*([0-9]+)\s*\))re"), false},
        {"getText", std::regex(R"re(\s*([0-9]+)\s*\))re"), false},
        {"formatText", std::regex(R"re(\s*([0-9]+)\s*,\s*"([a-z]*)")re"), false},
        {"plain", std::regex(R"re(\s*([0-9]+)\s*[,)])re"), true},
        {"withInt", std::regex(R"re(\s*([0-9]+)\s*[,)])re"), true},
        {"withText", std::regex(R"re(\s*([0-9]+)\s*[,)])re"), true},
        {"refuse", std::regex(R"re(\s*([0-9]+)\s*(\)|,([^;\n]*)))re"), true},
        {"refuseWith", std::regex(R"re(\s*([0-9]+)\s*,\s*"([a-z]*)")re"), true},
    };
    std::vector<std::pair<size_t, LangUse>> found;
    for (const Form& form : forms) {
        const std::string call = std::string(form.name) + "(";
        for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
            if (form.freeFunction && !freeFunctionCall(text, at)) continue;
            std::smatch m;
            if (!std::regex_search(text.begin() + static_cast<std::ptrdiff_t>(at + call.size()), text.end(), m, form.rest,
                                   std::regex_constants::match_continuous)) {
                continue;
            }
            const std::string name = form.name;
            LangUse use{"", std::stoi(m[1].str()), true, ""};
            if (name == "getString" || name == "getText") {
                use.formatted = false;
            } else if (name == "formatText" || name == "refuseWith") {
                use.kinds = m[2].str();
            } else if (name == "withInt") {
                use.kinds = "d";
            } else if (name == "withText") {
                use.kinds = "s";
            } else if (name == "refuse" && m[3].matched) {
                use.kinds = refusalArgumentKinds(m[3].str());
            }
            const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
            use.where = file + ":" + std::to_string(line);
            found.emplace_back(at, use);
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LangUse> uses;
    for (auto& entry : found) uses.push_back(std::move(entry.second));
    return uses;
}

// Whether the text takes one of the alternatives of `kinds`.
bool takesKinds(const std::string& text, const std::string& kinds) {
    size_t start = 0;
    while (true) {
        const size_t bar = kinds.find('|', start);
        if (engine::formatMatches(text.c_str(), kinds.substr(start, bar - start).c_str())) return true;
        if (bar == std::string::npos) return false;
        start = bar + 1;
    }
}

TEST(LanguageIds, ScannerFindsLiteralIdsOnly) {
    const std::string text =
        "a = lang->getString(12);\n"
        "b = lang->getText( 7 );\n"
        "c = lang->formatText(63, \"d\", 64, n);\n"
        "d = lang->formatText(304,\"dd\", 64, a, b);\n"
        "e = lang->getString(id);\n"
        "f = s->getCString();\n"
        "hubtoast::withInt(63, 20);\n"
        "hubtoast::withText(138, award->count.c_str());\n"
        "    hubtoast::plain(577);\n"
        "withInt(8, level);\n"
        "if (!gate.levelAtLeast(20)) return screenkit::refuse(63, 20);\n"
        "return refuse(494);\n"
        "return refuse(138, \"玄霄\");\n"
        "return refuse(138, npc->name.c_str());\n"
        "return refuse( 63 , level);\n"
        "return refuse(63, -1);\n"
        "return screenkit::refuseWith(304, \"dd\", a, b);\n"
        "return refuse(id, 3);\n"
        "other.refuse(5);\n"
        "other->withInt(6, 1);\n"
        "refuseAll(7);\n"
        "myplain(8);\n"
        "refuseWith(textId, \"d\", 1);\n";
    struct Row {
        int line;
        int id;
        bool formatted;
        const char* kinds;
    };
    const Row rows[] = {
        {1, 12, false, ""},   {2, 7, false, ""},   {3, 63, true, "d"},    {4, 304, true, "dd"},
        {7, 63, true, "d"},   {8, 138, true, "s"}, {9, 577, true, ""},    {10, 8, true, "d"},
        {11, 63, true, "d"},  {12, 494, true, ""}, {13, 138, true, "s"},  {14, 138, true, "s"},
        {15, 63, true, "d|s"}, {16, 63, true, "d"}, {17, 304, true, "dd"},
    };
    const auto uses = findUses("x.cpp", text);
    ASSERT_EQ(uses.size(), std::size(rows));
    for (size_t i = 0; i < uses.size(); ++i) {
        SCOPED_TRACE(uses[i].where);
        EXPECT_EQ(uses[i].where, "x.cpp:" + std::to_string(rows[i].line));
        EXPECT_EQ(uses[i].id, rows[i].id);
        EXPECT_EQ(uses[i].formatted, rows[i].formatted);
        EXPECT_EQ(uses[i].kinds, rows[i].kinds);
    }
    EXPECT_TRUE(takesKinds("%d级", "d|s"));
    EXPECT_TRUE(takesKinds("%s", "d|s"));
    EXPECT_FALSE(takesKinds("%d %d", "d|s"));
    EXPECT_FALSE(takesKinds("%d", ""));
    EXPECT_TRUE(takesKinds("none", ""));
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
            } else if (use.formatted && !takesKinds(text->second, use.kinds)) {
                ADD_FAILURE() << use.where << ": language text " << use.id << " \"" << text->second
                              << "\" does not take \"" << use.kinds << "\"";
            }
        }
    }
    EXPECT_GT(files, 0u);
}

}  // namespace
