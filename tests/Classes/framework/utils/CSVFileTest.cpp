/*
 * Checks the CSV reader on text handed over from memory and on files opened by path through a
 * helper. Opening stores the header, NextRow makes the following row the current one, and CSVRead
 * finds a column in the header and takes the first word of that cell in the current row. Many
 * targets start as "old", so a read that leaves them alone can be told from one that writes. The
 * bundle tests add where a path may lead and what an open, failed or not, keeps of the file
 * before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/utils/CSVFile.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "tests/Classes/main/manager/ConfigFixture.h"

namespace {

using Cells = std::vector<std::string>;

// One text and what must come of it. The text is a std::string with its own length, so it can hold
// a zero byte in the middle.
struct ParseCase {
    const char* name;
    std::string bytes;
    Cells header;
    std::vector<Cells> rows;
};

// Collects the remaining rows and leaves the reader at its end, so it can run once per open. The
// header is not among the rows.
std::vector<Cells> allRows(CSVFile& file) {
    std::vector<Cells> rows;
    while (file.NextRow()) rows.push_back(file.row());
    return rows;
}

TEST(CSVFileTest, CutsLinesAndCellsInTheTableDialect) {
    const std::string bom = "\xEF\xBB\xBF";
    // The line end decides about an empty last cell: "a,b," is cut to two cells before a line
    // feed, but gets a third cell holding one blank before a carriage return and line feed. A
    // semicolon drops everything up to the next comma outside quotes, so "ab;c,d" in quotes leaves
    // "ab". Byte-order marks vanish anywhere in the header but stay in the rows. Expected rows of
    // {} mean no row at all, {{}} one row without cells.
    const ParseCase cases[] = {
        {"crlf", "id,name\r\n7,abc\r\n", {"id", "name"}, {{"7", "abc"}}},
        {"empty middle cell", "h\na,,c\n", {"h"}, {{"a", "", "c"}}},
        {"empty last cell after lf is dropped", "h\na,b,\n", {"h"}, {{"a", "b"}}},
        {"empty last cell after crlf is a blank", "h\na,b,\r\n", {"h"}, {{"a", "b", " "}}},
        {"quoted comma", "h\n\"x,y\",z\n", {"h"}, {{"x,y", "z"}}},
        {"doubled quote", "h\n\"a\"\"b\",c\n", {"h"}, {{"a\"b", "c"}}},
        {"quotes anywhere in a cell", "h\nab\"c,d\"e,f\n", {"h"}, {{"abc,de", "f"}}},
        {"unclosed quote runs to the end", "h\n\"a,b\n", {"h"}, {{"a,b"}}},
        {"semicolon drops the rest of the cell", "h\n12;note,5\n", {"h"}, {{"12", "5"}}},
        {"semicolon inside quotes", "h\n\"ab;c,d\",e\n", {"h"}, {{"ab", "e"}}},
        {"semicolon drops a doubled quote", "h\n\"a;\"\"b\",c\n", {"h"}, {{"a", "c"}}},
        {"byte-order mark in the header", bom + "id,n" + bom + "x\n" + bom + "1,2\n", {"id", "nx"}, {{bom + "1", "2"}}},
        {"first byte a line feed", "\nid\n1\n", {}, {}},
        {"no line feed at all", "id,name", {"id", "name"}, {}},
        {"zero byte ends the text", std::string("id\n1\n2\0\n3\n", 10), {"id"}, {{"1"}, {"2"}}},
        {"blank line is a row without cells", "id\n1\n\n2\n", {"id"}, {{"1"}, {}, {"2"}}},
        {"carriage return inside quotes ends the row", "h\n\"a\rb\",c\nd\n", {"h"}, {{"a"}, {"d"}}},
        {"carriage return first in the line", "h\n\r,x\n", {"h"}, {{}}},
        {"header names stand as written", "id, name\n", {"id", " name"}, {}},
        {"last line without a line feed", "h\n1\n2", {"h"}, {{"1"}, {"2"}}},
        {"empty text", "", {}, {}},
    };
    for (const auto& c : cases) {
        CSVFile file;
        // Empty text also opens successfully; it merely has no header and no rows.
        ASSERT_TRUE(file.openFromMemory(c.bytes.data(), c.bytes.size(), true)) << c.name;
        EXPECT_EQ(file.header(), c.header) << c.name;
        EXPECT_EQ(allRows(file), c.rows) << c.name;
    }
}

// Rows are scanned in blocks of bytes, so every cell rule must hold wherever its bytes fall:
// each case is run with the first cell padded to every length from 0 to 140, which moves its
// special bytes across the block edges.
TEST(CSVFileTest, CellRulesHoldAtEveryOffsetInALongRow) {
    // The tail is the text after the padding. The first cell is expected to hold the padding plus
    // firstSuffix, so for the tail " w,z" and a padding of 2 it is "aa w".
    const struct {
        const char* name;
        std::string tail;         // the row after the padding
        std::string firstSuffix;  // what the first cell holds after the padding
        Cells others;             // the cells after the first
        std::string secondWord;   // the first word of the second cell
    } cases[] = {
        {"blank inside a cell", ",x y,z\n", "", {"x y", "z"}, "x"},
        {"quoted comma", ",\"p,q\",r\n", "", {"p,q", "r"}, "p,q"},
        {"semicolon", ";drop,z\n", "", {"z"}, "z"},
        {"blank cell after crlf", ",z,\r\n", "", {"z", " "}, "z"},
        {"blank in the first cell", " w,z\n", " w", {"z"}, "z"},
        {"tab before the word", ",\tv,z\n", "", {"\tv", "z"}, "v"},
    };
    for (const auto& c : cases) {
        for (size_t pad = 0; pad <= 140; ++pad) {
            const std::string padding(pad, 'a');
            // An ordinary row before the padded one and another after it show that the reader
            // enters and leaves the long row at the right byte.
            const std::string text = "c0,c1,c2\nfirst,row\n" + padding + c.tail + "last\n";
            CSVFile file;
            ASSERT_TRUE(file.openFromMemory(text.data(), text.size(), true));
            ASSERT_TRUE(file.NextRow());
            // The first call went to "first,row"; this one makes the padded row current.
            ASSERT_TRUE(file.NextRow());
            Cells expected = {padding + c.firstSuffix};
            expected.insert(expected.end(), c.others.begin(), c.others.end());
            EXPECT_EQ(file.row(), expected) << c.name << ", padding " << pad;

            std::string first = "old";
            EXPECT_TRUE(file.CSVRead("c0", first));
            // A blank ends the word, so with padding "aa" the cell "aa w" reads as "aa". Without
            // padding the cell is either empty, which leaves "old" in place, or " w", whose
            // leading blank is skipped to give "w".
            const std::string firstWord = pad > 0 ? padding : (c.firstSuffix.empty() ? "old" : "w");
            EXPECT_EQ(first, firstWord) << c.name << ", padding " << pad;
            std::string second = "old";
            EXPECT_TRUE(file.CSVRead("c1", second));
            EXPECT_EQ(second, c.secondWord) << c.name << ", padding " << pad;

            // The following row must come out whole, so neither a quote nor a dropped semicolon
            // part may carry on past the line feed.
            ASSERT_TRUE(file.NextRow());
            EXPECT_EQ(file.row(), (Cells{"last"})) << c.name << ", padding " << pad;
            EXPECT_FALSE(file.NextRow());
        }
    }
}

struct ReadCase {
    const char* name;
    std::string bytes;  // header and one row
    const char* column;
    bool result;
    std::string value;  // the target after the read, which starts as "old"
};

TEST(CSVFileTest, ReadsTheFirstWordOfANamedCell) {
    // The result tells whether the row has a cell in that column, not whether the target was
    // written. A blank cell answers true and still leaves "old", while a cell cut off the end of
    // the row answers false. Words end at blanks, tabs, form feeds and vertical tabs. Of two
    // columns with one name the first counts.
    const ReadCase cases[] = {
        {"plain", "id,name\r\n7,abc\r\n", "name", true, "abc"},
        {"blanks around", "id,v\n1,  42 \n", "v", true, "42"},
        {"first word only", "id,v\n1,hello world\n", "v", true, "hello"},
        {"tabs and form feeds", "id,v\n1,\t\f7\v8\n", "v", true, "7"},
        {"utf-8 passes whole", "id,v\n1,\xE6\x9D\x8E\xC2\xA0x\n", "v", true, "\xE6\x9D\x8E\xC2\xA0x"},
        {"empty cell keeps the target", "id,v,w\n1,,3\n", "v", true, "old"},
        {"blank cell keeps the target", "id,v,w\n1,   ,3\n", "v", true, "old"},
        {"dropped last cell", "a,b,c\nx,y,\n", "c", false, "old"},
        {"blank last cell after crlf", "a,b,c\r\nx,y,\r\n", "c", true, "old"},
        {"absent column", "id,v\n1,2\n", "w", false, "old"},
        {"case matters", "id,Name\n1,2\n", "name", false, "old"},
        {"blank in a header name", "id, name\n1,2\n", "name", false, "old"},
        {"first of two equal columns", "v,v\n1,2\n", "v", true, "1"},
        {"cell beyond the row", "a,b,c\n1\n", "b", false, "old"},
        {"extra cells are unreachable", "a\n1,2,3\n", "a", true, "1"},
        {"byte-order mark dropped from the name", "\xEF\xBB\xBFid,v\n5,6\n", "id", true, "5"},
    };
    for (const auto& c : cases) {
        CSVFile file;
        ASSERT_TRUE(file.openFromMemory(c.bytes.data(), c.bytes.size(), true)) << c.name;
        ASSERT_TRUE(file.NextRow()) << c.name;
        std::string target = "old";
        EXPECT_EQ(file.CSVRead(c.column, target), c.result) << c.name;
        EXPECT_EQ(target, c.value) << c.name;
    }
}

TEST(CSVFileTest, ColumnLookupFollowsTheHeaderInAnyOrder) {
    const std::string text = "a,b,c,b\n1,2,3,4\n";
    CSVFile file;
    ASSERT_TRUE(file.openFromMemory(text.data(), text.size(), true));
    // Reads in header order, out of order and repeated all find the first column of the name.
    const struct {
        // The name "b" stands at 1 and 3. Asked for after "c" at 2, it must still give 1, so a
        // lookup that continues from the last hit may not settle for the next match.
        const char* column;
        int index;
    } lookups[] = {{"a", 0}, {"b", 1}, {"c", 2}, {"b", 1}, {"c", 2}, {"a", 0}, {"a", 0}, {"d", -1}, {"b", 1}};
    for (const auto& l : lookups) EXPECT_EQ(file.GetColumnIndex(l.column), l.index) << l.column;

    // Lookups remember names by address; a buffer that now holds another name of the same
    // length still finds that name's column.
    std::string name = "a";
    EXPECT_EQ(file.GetColumnIndex(name), 0);
    // Changing the character in place keeps both the buffer's address and the length of 1, so
    // comparing those two alone would return the old column.
    name[0] = 'c';
    EXPECT_EQ(file.GetColumnIndex(name), 2);
    name[0] = 'd';
    EXPECT_EQ(file.GetColumnIndex(name), -1);
}

TEST(CSVFileTest, BlankRowLeavesEveryFieldAtItsDefault) {
    const std::string text = "id,v\n1,a\n\n2,b\n";
    CSVFile file;
    ASSERT_TRUE(file.openFromMemory(text.data(), text.size(), true));
    std::vector<std::string> values;
    while (file.NextRow()) {
        std::string v = "default";
        // The read succeeds exactly when the row has cells. The blank line yields a row without
        // any, so v keeps the default set at the start of this turn.
        EXPECT_EQ(file.CSVRead("v", v), !file.row().empty());
        values.push_back(v);
    }
    EXPECT_EQ(values, (std::vector<std::string>{"a", "default", "b"}));
}

TEST(CSVFileTest, WithoutHeaderFlagNothingIsRead) {
    const std::string text = "id\n1\n";
    CSVFile file;
    // Without the flag the first line is still cut into header names, but rows and column lookups
    // answer as if nothing were there.
    ASSERT_TRUE(file.openFromMemory(text.data(), text.size(), false));
    EXPECT_EQ(file.header(), (Cells{"id"}));
    EXPECT_FALSE(file.NextRow());
    EXPECT_EQ(file.GetColumnIndex("id"), -1);
    std::string target = "old";
    EXPECT_FALSE(file.CSVRead("id", target));
    EXPECT_EQ(target, "old");
}

TEST(CSVFileTest, ClosedOrUnopenedReaderAnswersNothing) {
    CSVFile fresh;
    EXPECT_FALSE(fresh.NextRow());
    EXPECT_EQ(fresh.GetColumnIndex("id"), -1);
    // A null pointer is refused even with length 0, unlike empty text behind a valid pointer,
    // which opens.
    EXPECT_FALSE(fresh.openFromMemory(nullptr, 0, true));

    const std::string text = "id\n1\n2\n";
    CSVFile file;
    ASSERT_TRUE(file.openFromMemory(text.data(), text.size(), true));
    ASSERT_TRUE(file.NextRow());
    // One row is still unread at this point, so the false below comes from closing and not from
    // the end of the text.
    file.Close();
    EXPECT_FALSE(file.NextRow());
    // The header and the current row stay after closing.
    std::string target;
    EXPECT_TRUE(file.CSVRead("id", target));
    EXPECT_EQ(target, "1");
}

// Adds nothing to ConfigFixture; it gives the tests that open files by path a suite name of their
// own.
class CSVFileBundleTest : public configtest::ConfigFixture {};

TEST_F(CSVFileBundleTest, OpensThroughTheSearchPaths) {
    put("config/XA.csv", "id,name\r\n7,abc\r\n");
    ConfigHelper helper;
    CSVFile* reader = helper.openFile("config/XA.csv");
    // On success the helper hands back itself as the reader, on failure null. The pointer
    // therefore lives as long as the helper and must not be deleted.
    ASSERT_EQ(reader, &helper);
    ASSERT_TRUE(reader->NextRow());
    std::string name;
    EXPECT_TRUE(reader->CSVRead("name", name));
    EXPECT_EQ(name, "abc");
    EXPECT_FALSE(reader->NextRow());
}

TEST_F(CSVFileBundleTest, ZeroByteFileOpensWithoutRows) {
    put("config/Empty.csv", "");
    ConfigHelper helper;
    // A file without bytes counts as opened, so a null result stays reserved for a file that could
    // not be read.
    ASSERT_EQ(helper.openFile("config/Empty.csv"), &helper);
    EXPECT_TRUE(helper.header().empty());
    EXPECT_FALSE(helper.NextRow());
}

TEST_F(CSVFileBundleTest, MissingFileFailsAndKeepsThePreviousText) {
    put("config/XA.csv", "id\n1\n2\n");
    ConfigHelper helper;
    ASSERT_NE(helper.openFile("config/XA.csv"), nullptr);
    // Row "2" is still unread when the next open fails, so the refusal afterwards is not simply
    // the end of the text.
    ASSERT_TRUE(helper.NextRow());
    EXPECT_EQ(helper.openFile("config/Missing.csv"), nullptr);
    // The failed open clears the open mark only.
    EXPECT_FALSE(helper.NextRow());
    EXPECT_EQ(helper.header(), (Cells{"id"}));
}

TEST_F(CSVFileBundleTest, FileOutsideTheBundleIsRefused) {
    put("secret.csv", "id\n1\n");
    enginetest::LogCapture log;
    ConfigHelper helper;
    EXPECT_EQ(helper.openFile("config/../secret.csv"), nullptr);
    // The logged line separates a name refused for its ".." from a file that was just not found,
    // since both give null.
    EXPECT_TRUE(log.contains("refused resource name: config/../secret.csv"));
}

TEST_F(CSVFileBundleTest, NothingIsOpenedFromTheWorkingDirectory) {
    // The working directory holds the file, the bundle does not.
    enginetest::TempDir cwd;
    putFile(cwd.path(), "config/XA.csv", "id\n1\n");
    // The working directory belongs to the whole process. It is put back before the result is
    // checked and before the temporary directory goes out of scope, so later tests do not run in a
    // removed directory.
    const std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(cwd.path());
    ConfigHelper helper;
    CSVFile* reader = helper.openFile("config/XA.csv");
    std::filesystem::current_path(previous);
    EXPECT_EQ(reader, nullptr);
}

TEST_F(CSVFileBundleTest, OpenedFilesListsEveryPathInCallOrder) {
    put("config/XA.csv", "id\n");
    put("config/XB.csv", "id\n");
    ConfigHelper helper;
    helper.openFile("config/XB.csv");
    helper.openFile("config/Missing.csv");
    helper.openFile("config/XA.csv");
    // The failed open is listed as well, and the order is that of the calls, not of the names.
    EXPECT_EQ(helper.openedFiles(), (std::vector<std::string>{"config/XB.csv", "config/Missing.csv", "config/XA.csv"}));
}

TEST_F(CSVFileBundleTest, EachOpenReplacesTheHeaderAndRows) {
    put("config/XA.csv", "a,b\n1,2\n");
    put("config/XB.csv", "b\n3\n");
    ConfigHelper helper;
    ASSERT_NE(helper.openFile("config/XA.csv"), nullptr);
    ASSERT_TRUE(helper.NextRow());
    ASSERT_NE(helper.openFile("config/XB.csv"), nullptr);
    // Until the first row of the new file the last row read stays the current one.
    EXPECT_EQ(helper.row(), (Cells{"1", "2"}));
    // The header changes at once: "a" is gone and "b" moves from 1 to 0, while the current row is
    // still that of the old file. After an open, NextRow therefore has to come before the first
    // read.
    EXPECT_EQ(helper.GetColumnIndex("a"), -1);
    EXPECT_EQ(helper.GetColumnIndex("b"), 0);
    ASSERT_TRUE(helper.NextRow());
    EXPECT_EQ(helper.row(), (Cells{"3"}));
    EXPECT_FALSE(helper.NextRow());
}

}  // namespace
