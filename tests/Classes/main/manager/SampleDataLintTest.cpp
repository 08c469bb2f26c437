// The shipped data obeys the format rules byte by byte, and the build's bundle holds exactly
// the reviewed files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/main/manager/LangMgr.h"
#include "tests/Classes/main/manager/SampleDataLint.h"
#include "tests/support/GameBundle.h"
#include "tests/support/TestSupport.h"

namespace {

using configtest::lintTable;

// One column for each of four cell kinds: integer, word, award list and id groups. The expected
// messages below quote these names, so a change here alters them too.
const std::vector<std::string> kHeader = {"id", "name", "awardStr", "karma1DemandId"};

// The label appears only in failure output, to tell which row of the table went wrong.
struct LintCase {
    const char* label;
    std::string bytes;
    std::string problem;  // the one expected problem; empty for a clean file
};

// Each faulty input breaks one rule and must give exactly one message, so the test also pins that
// lintTable does not report the same mistake twice, for instance a carriage return that also
// spoils the last cell.
TEST(SampleDataLint, EachRuleNamesFileAndLine) {
    const std::string head = "id,name,awardStr,karma1DemandId\n";
    const std::vector<LintCase> cases = {
        {"clean", head + "1,甲,7:40001:1|5:30012:2,10001:10002\xEF\xBC\x8C" "10003\n2,ab_c.d-e,7:1:1,0\n", ""},
        {"bom", "\xEF\xBB\xBF" + head + "1,a,7:1:1,0\n", "t.csv:1: byte-order mark"},
        {"crlf", head + "1,a,7:1:1,0\r\n", "t.csv:2: carriage return"},
        {"no final LF", head + "1,a,7:1:1,0", "t.csv:2: no line feed at the end"},
        {"blank line", head + "1,a,7:1:1,0\n\n2,b,7:1:1,0\n", "t.csv:3: blank line"},
        {"quote", head + "1,\"a\",7:1:1,0\n", "t.csv:2: double quote"},
        {"semicolon", head + "1,a;b,7:1:1,0\n", "t.csv:2: semicolon"},
        {"blank in cell", head + "1,a b,7:1:1,0\n", "t.csv:2: blank inside a cell"},
        {"tab in cell", head + "1,a\tb,7:1:1,0\n", "t.csv:2: blank inside a cell"},
        {"control byte", head + "1,a\x01,7:1:1,0\n", "t.csv:2: control byte"},
        {"bad UTF-8", head + "1,\xC3(,7:1:1,0\n", "t.csv:2: not UTF-8"},
        {"overlong UTF-8", head + "1,\xC0\xAF,7:1:1,0\n", "t.csv:2: not UTF-8"},
        {"header order", "name,id,awardStr,karma1DemandId\n1,a,7:1:1,0\n",
         "t.csv:1: header \"name,id,awardStr,karma1DemandId\" is not \"id,name,awardStr,karma1DemandId\""},
        {"header spelling", "id,Name,awardStr,karma1DemandId\n1,a,7:1:1,0\n",
         "t.csv:1: header \"id,Name,awardStr,karma1DemandId\" is not \"id,name,awardStr,karma1DemandId\""},
        {"short row", head + "1,a,7:1:1\n", "t.csv:2: 3 cells for 4 columns"},
        {"long row", head + "1,a,7:1:1,0,9\n", "t.csv:2: 5 cells for 4 columns"},
        {"empty cell", head + "1,,7:1:1,0\n", "t.csv:2: empty cell in column name"},
        {"empty last cell", head + "1,a,7:1:1,\n", "t.csv:2: empty cell in column karma1DemandId"},
        {"number with text", head + "1x,a,7:1:1,0\n", "t.csv:2: column id \"1x\" is not a decimal integer"},
        {"number with sign", head + "+1,a,7:1:1,0\n", "t.csv:2: column id \"+1\" is not a decimal integer"},
        {"lone minus", head + "-,a,7:1:1,0\n", "t.csv:2: column id \"-\" is not a decimal integer"},
        {"word with colon", head + "1,a:b,7:1:1,0\n", "t.csv:2: column name \"a:b\" is not a short word"},
        {"long word", head + "1," + std::string(49, 'a') + ",7:1:1,0\n",
         "t.csv:2: column name \"" + std::string(49, 'a') + "\" is not a short word"},
        {"award of two fields", head + "1,a,7:1,0\n", "t.csv:2: column awardStr \"7:1\" is not an award list"},
        {"empty award", head + "1,a,7:1:1||7:1:1,0\n", "t.csv:2: column awardStr \"7:1:1||7:1:1\" is not an award list"},
        {"ascii comma list", head + "1,a,7:1:1,1:2:\n", "t.csv:2: column karma1DemandId \"1:2:\" is not id groups"},
        {"header only", head, "t.csv:1: no data row"},
        {"numbered stand-in", head + "1,伙伴10001,7:1:1,0\n", "t.csv:2: column name \"伙伴10001\" is a placeholder"},
        {"relation stand-in", head + "1,缘10001_3,7:1:1,0\n", "t.csv:2: column name \"缘10001_3\" is a placeholder"},
        {"item stand-in with a tail", head + "1,道具7号,7:1:1,0\n", "t.csv:2: column name \"道具7号\" is a placeholder"},
        {"text stand-in inside", head + "1,名为文本5,7:1:1,0\n", "t.csv:2: column name \"名为文本5\" is a placeholder"},
        {"a stem with a word is a name", head + "1,伙伴之证,7:1:1,0\n", ""},
        {"a stem inside a name", head + "1,青丘天缘3,7:1:1,0\n", ""},
        {"a rank is a word", head + "1,第1名,7:1:1,0\n", ""},
    };
    for (const LintCase& c : cases) {
        const auto problems = lintTable("t.csv", c.bytes, kHeader);
        if (c.problem.empty()) {
            EXPECT_TRUE(problems.empty()) << c.label << ": " << (problems.empty() ? "" : problems[0]);
        } else {
            // Has to be an ASSERT: it leaves the test when the count is wrong, so problems[0]
            // below exists. The cases after a failing one are then not run.
            ASSERT_EQ(problems.size(), 1u) << c.label << (problems.empty() ? "" : ": " + problems[0]);
            EXPECT_EQ(problems[0], c.problem) << c.label;
        }
    }
}

// Pins the kinds that decide which check lintTable applies to a column. Similar names can differ:
// "karma6DemandId" holds id groups, but "karma6DemandTypeInt" a single integer.
TEST(SampleDataLint, ColumnKinds) {
    using configtest::CellKind;
    using configtest::cellKindOf;
    EXPECT_EQ(cellKindOf("id"), CellKind::Integer);
    EXPECT_EQ(cellKindOf("groupID"), CellKind::Integer);
    EXPECT_EQ(cellKindOf("relationDescription6"), CellKind::Word);
    EXPECT_EQ(cellKindOf("shakeType"), CellKind::Word);
    EXPECT_EQ(cellKindOf("gradeNeedStr7"), CellKind::AwardList);
    EXPECT_EQ(cellKindOf("configText"), CellKind::AwardList);
    EXPECT_EQ(cellKindOf("karma6DemandId"), CellKind::IdGroups);
    EXPECT_EQ(cellKindOf("karma6DemandTypeInt"), CellKind::Integer);
    // The file name matters as well: the same column is a list of words in one table and a single
    // word in another.
    EXPECT_EQ(cellKindOf("XVip.csv", "description"), CellKind::WordList);
    EXPECT_EQ(cellKindOf("XItem.csv", "description"), CellKind::Word);
}

// Compares the list of tables with the folder in both directions: each listed table must exist and
// pass lintTable, and each entry of the folder must be listed.
TEST(SampleDataLint, EveryShippedTableFollowsTheRules) {
    const std::string folder = enginetest::gameResourceSourceDir() + "/config/";
    std::set<std::string> listed;
    for (const auto& table : configtest::sampleTableColumns()) {
        listed.insert(table.file);
        const std::string path = folder + table.file;
        // Stops the test before a missing file is read.
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
        for (const auto& problem : lintTable(table.file, enginetest::readFile(path), table.columns)) {
            // Does not stop the test, so one run shows the problems of all tables that exist up to
            // the first missing one.
            ADD_FAILURE() << problem;
        }
    }
    // The set drops repeated names, so a table listed twice cannot make up for one left out.
    // Adding or removing a table means changing this number.
    EXPECT_EQ(listed.size(), 38u);
    // The iterator does not descend into subfolders, but a subfolder is itself an entry and so
    // fails as unlisted.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(listed.count(entry.path().filename().string()), 1u) << "unlisted file " << entry.path();
    }
}

// These two files are not comma-separated, so lintTable does not apply and its whole-file rules
// are checked directly.
TEST(SampleDataLint, SettingsAndLanguageFileAreUtf8WithLineFeedsOnly) {
    for (const char* relative : {"game.cfg", "lang/zh.xml"}) {
        const std::string bytes = enginetest::readFile(enginetest::gameResourceSourceDir() + "/" + relative);
        // Guards bytes.back() below, which needs at least one byte.
        ASSERT_FALSE(bytes.empty()) << relative;
        EXPECT_TRUE(configtest::isUtf8(bytes)) << relative;
        EXPECT_EQ(bytes.find('\r'), std::string::npos) << relative;
        // Needed beside isUtf8, which accepts the mark: EF BB BF is the well-formed code point
        // U+FEFF.
        EXPECT_NE(bytes.compare(0, 3, "\xEF\xBB\xBF"), 0) << relative;
        EXPECT_EQ(bytes.back(), '\n') << relative;
    }
}

TEST(SampleDataLint, LanguageTextsSaySomething) {
    // Texts missing from the expected list must pass. 5 passes for its "×", 11 for its letters, 12
    // because the stem is followed by more than a number, and 13 because no digit follows the
    // stem.
    const std::map<int, std::string> texts = {
        {1, "历练需要%d级才能开启"}, {2, "文本2"},     {3, "文本8:%d"},   {4, "%d"},           {5, "×%s"},
        {6, "%d%%"},                 {7, "……！"},      {8, "：%02d"},     {9, "%s个"},          {10, "万"},
        {11, "ft_060.png"},          {12, "贵宾3级"}, {13, "天赋%d:"},    {14, "%.1f小时后"},  {15, "伙伴7"},
        {16, "%-5.2lf, %s"},         {17, "«%s»"},
    };
    // In id order, as the map is walked. In 16 the flags, width, precision and length are skipped
    // with their letter, leaving only a comma and a blank; 7, 8 and 17 leave only punctuation
    // outside ASCII.
    const std::vector<std::string> expected = {
        "zh.xml: text 2 \"文本2\" is a placeholder",  "zh.xml: text 3 \"文本8:%d\" is a placeholder",
        "zh.xml: text 4 \"%d\" has no word",           "zh.xml: text 6 \"%d%%\" has no word",
        "zh.xml: text 7 \"……！\" has no word",         "zh.xml: text 8 \"：%02d\" has no word",
        "zh.xml: text 15 \"伙伴7\" is a placeholder",  "zh.xml: text 16 \"%-5.2lf, %s\" has no word",
        "zh.xml: text 17 \"«%s»\" has no word",
    };
    // Comparing the whole list also catches a message for a text that should pass.
    EXPECT_EQ(configtest::lintLanguageTexts(texts), expected);
}

TEST(SampleDataLint, EveryShippedLanguageTextSaysSomething) {
    const std::string xml = enginetest::readFile(enginetest::gameResourceSourceDir() + "/lang/zh.xml");
    const std::map<int, std::string> texts = LangMgr::parse(xml.data(), xml.size());
    // An empty map gives no problems, so without this check a file that yields no texts would
    // pass.
    ASSERT_FALSE(texts.empty());
    for (const auto& problem : configtest::lintLanguageTexts(texts)) ADD_FAILURE() << problem;
}

// The build copies every reviewed file unchanged into the bundle.
TEST(GameBundle, HoldsTheReviewedFilesUnchanged) {
    // The paths are relative so that each can be joined to both the source folder and the bundle
    // folder. The table names come from the same list that lintTable's columns come from, so a new
    // table is covered here without a change.
    const std::filesystem::path source = enginetest::gameResourceSourceDir();
    std::vector<std::string> relatives = {"game.cfg", "lang/zh.xml"};
    for (const auto& table : configtest::sampleTableColumns()) relatives.push_back(std::string("config/") + table.file);
    for (const auto& relative : relatives) {
        const std::string copy = enginetest::gameBundleDir() + "/" + relative;
        // A missing copy ends the test here, before the contents are compared.
        ASSERT_TRUE(std::filesystem::is_regular_file(copy)) << copy;
        // Compares the contents as read, so a copy whose text was altered on the way fails even if
        // it still obeys the format rules.
        EXPECT_EQ(enginetest::readFile(copy), enginetest::readFile((source / relative).string())) << relative;
    }
}

}  // namespace
