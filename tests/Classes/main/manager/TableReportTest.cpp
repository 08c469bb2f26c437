// What the start-up load says about a table that is wrong: one line naming the file and the
// fault (missing, not readable, empty, columns missing, cells not numbers), the reader's report,
// and the loader still holding what it could read.  The luck table stands for every table.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ActivityManager.h"
#include "tests/Classes/main/manager/ConfigFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class TableReportTest : public configtest::ConfigFixture {};

const char kLuckHeader[] = "id,fateType,name,describe1,describe2,itemID,itemCount";

TEST_F(TableReportTest, EachKindOfFaultHasItsLine) {
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* line;  // the whole line after "Engine: "; null for none
        int rows;          // luck rows the manager holds afterwards
    };
    const Case cases[] = {
        {"a sound table", [this] { writeTable("XLuck.csv", kLuckHeader, {"1,2,a,b,c,40001,5"}); }, nullptr,
         1},
        {"missing", [] {}, "config: cannot open config/XLuck.csv: no such file", 0},
        {"a folder in its place",
         [this] { std::filesystem::create_directories(bundle.path() + "/config/XLuck.csv"); },
         "config: cannot open config/XLuck.csv: not a readable file", 0},
        {"an empty file", [this] { put("config/XLuck.csv", ""); }, "config: config/XLuck.csv: empty, no rows",
         0},
        {"a header alone", [this] { writeTable("XLuck.csv", kLuckHeader, {}); },
         "config: config/XLuck.csv: empty, no rows", 0},
        // The loader keeps reading as before: a blank line is a row (of an empty id) to it.
        {"blank lines alone",
         [this] {
             writeTable("XLuck.csv", kLuckHeader, {"", "\r"});
         },
         "config: config/XLuck.csv: empty, no rows", 1},
        {"a column dropped",
         [this] {
             writeTable("XLuck.csv", "id,fateType,name,describe1,describe2,itemID",
                        {"1,2,a,b,c,40001", "2,2,a,b,c,40002"});
         },
         "config: config/XLuck.csv: column itemCount missing", 2},
        {"two columns dropped",
         [this] { writeTable("XLuck.csv", "id,name,describe1,describe2,itemID", {"1,a,b,c,40001"}); },
         "config: config/XLuck.csv: columns fateType, itemCount missing", 1},
        {"words in number columns",
         [this] {
             writeTable(
                 "XLuck.csv", kLuckHeader,
                 {"1,two,a,b,c,40001,5", "2,2,a,b,c,x40001,five", "3,2,a,b,c,40001,5", "4,-,a,b,c,1,5 6"});
         },
         "config: config/XLuck.csv: 4 cells not a number (fateType, itemID, itemCount)", 4},
        {"one word, and words in the text columns",
         [this] {
             writeTable("XLuck.csv", kLuckHeader, {"1,2,a,b,c,40001,5", "2,2,b,c,d,4e3,5"});
         },
         "config: config/XLuck.csv: 1 cell not a number (itemID)", 2},
        {"empty and blank number cells read as before",
         [this] { writeTable("XLuck.csv", kLuckHeader, {"1,,a,b,c, ,-7"}); }, nullptr, 1},
        {"a column dropped and a word",
         [this] { writeTable("XLuck.csv", "id,fateType,name,itemID,itemCount", {"1,x,a,40001,5"}); },
         "config: config/XLuck.csv: columns describe1, describe2 missing; 1 cell not a number (fateType)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configtest::resetConfigManagers();
        std::filesystem::remove_all(bundle.path() + "/config");
        c.write();
        engine::CCFileUtils::purgeFileUtils();
        ConfigHelper reader;
        enginetest::LogCapture log;
        ActivityManager::getInstance()->loadXLuck(&reader);
        reader.finishTable();
        std::vector<std::string> lines;
        for (const std::string& line : log.lines()) {
            if (line.find("config") != std::string::npos) lines.push_back(line);
        }
        if (c.line == nullptr) {
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            EXPECT_EQ(lines, std::vector<std::string>{std::string("Engine: ") + c.line});
        }
        ASSERT_EQ(reader.reports().size(), 1u);
        EXPECT_EQ(reader.reports()[0].faulty(), c.line != nullptr);
        EXPECT_EQ(reader.faultyTables(), c.line != nullptr ? 1 : 0);
        EXPECT_EQ(static_cast<int>(ActivityManager::getInstance()->getFateItemDic()->count()), c.rows);
        // Finished once: a second call adds nothing.
        reader.finishTable();
        EXPECT_EQ(reader.reports().size(), 1u);
    }
}

// Each table's report is closed when the next opens: two faulty tables, two lines in load order,
// each naming its own faults, and the sound one between them none.
TEST_F(TableReportTest, EachTableIsReportedOnItsOwn) {
    writeTable("XLuck.csv", "id,name", {"1,a"});
    writeTable("DRward.csv", "reward,awardStr", {"2026,7:40001:1"});
    writeTable("SectTitle.csv", "ID,Lv,Name", {"1,one,a"});
    ConfigHelper reader;
    enginetest::LogCapture log;
    ActivityManager::getInstance()->loadXLuck(&reader);
    ActivityManager::getInstance()->loadDRward(&reader);
    Singleton<SectarianManager>::getInstance()->loadSectTitle(&reader);
    reader.finishTable();
    std::vector<std::string> lines;
    for (const std::string& line : log.lines()) {
        if (line.find("config:") != std::string::npos) lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(
        lines[0].find("config/XLuck.csv: columns fateType, describe1, describe2, itemID, itemCount missing"),
        std::string::npos);
    EXPECT_NE(lines[1].find("config/SectTitle.csv: columns NeedCredit"), std::string::npos);
    EXPECT_NE(lines[1].find("; 1 cell not a number (Lv)"), std::string::npos);
    ASSERT_EQ(reader.reports().size(), 3u);
    EXPECT_FALSE(reader.reports()[1].faulty());
    EXPECT_EQ(reader.faultyTables(), 2);
}

}  // namespace
