/*
 * Checks how language texts are parsed, loaded, looked up and formatted. The first tests feed
 * bytes straight to the static LangMgr::parse, while the fixture goes the whole way: game.cfg
 * names a file, loadLangFile reads it from the lang directory, and its entries are added to the
 * singleton's table. Formatting then looks a text up by id, compares its conversions with the
 * kinds the caller names, and cuts the result to a byte limit. Failures are judged by the value
 * returned and by the number of log lines.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <map>
#include <string>

#include "Classes/main/manager/GameCfg.h"
#include "Classes/main/manager/LangMgr.h"
#include "tests/Classes/main/manager/ConfigFixture.h"

namespace {

using Texts = std::map<int, std::string>;

// Supplies the declaration and the root element, so that a case spells out only its own entries.
std::string file(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<texts>" + entries + "</texts>\n";
}

TEST(LangMgrParseTest, ReadsEntriesByKey) {
    // An entry's id comes from its key and its text from the first node inside its first child
    // element. When that node is itself an element, its name is stored: <t><b>x</b>y</t> gives
    // "b", not "x". Keys such as " 12", "12abc" and "012" all read as 12, so they count as
    // duplicates and the first text stays.
    const struct {
        const char* name;
        std::string bytes;
        Texts texts;
    } cases[] = {
        {"one entry", file("<e key=\"5\"><t>Hello</t></e>"), {{5, "Hello"}}},
        {"keys read as atoi, the first wins",
         file("<e key=\"12\"><t>a</t></e><e key=\" 12\"><t>b</t></e><e key=\"12abc\"><t>c</t></e>"
              "<e key=\"012\"><t>d</t></e>"),
         {{12, "a"}}},
        {"non-numeric key is id 0", file("<e key=\"x\"><t>zero</t></e>"), {{0, "zero"}}},
        {"entities replaced", file("<e key=\"1\"><t>a &amp; b</t></e>"), {{1, "a & b"}}},
        {"white space kept", file("<e key=\"1\"><t>  a\n b </t></e>"), {{1, "  a\n b "}}},
        {"first child node is an element", file("<e key=\"1\"><t><b>x</b>y</t></e>"), {{1, "b"}}},
        {"byte-order mark", "\xEF\xBB\xBF" + file("<e key=\"2\"><t>bom</t></e>"), {{2, "bom"}}},
        {"element names ignored", file("<any key=\"3\" other=\"x\"><q>x</q><r>y</r></any>"), {{3, "x"}}},
        {"entry without key skipped", file("<e><t>a</t></e><e key=\"4\"><t>b</t></e>"), {{4, "b"}}},
        {"entry without inner element skipped", file("<e key=\"1\">text</e><e key=\"2\"/>"), {}},
        {"empty inner element stores an empty text", file("<e key=\"7\"><t/></e>"), {{7, ""}}},
        {"printf texts stored as they are", file("<e key=\"8\"><t>%d of %s</t></e>"), {{8, "%d of %s"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(LangMgr::parse(c.bytes.data(), c.bytes.size()), c.texts) << c.name;
}

TEST(LangMgrParseTest, UnusableFilesLoadNothingWithOneLogLine) {
    const struct {
        const char* name;
        std::string bytes;
        const char* line;
    } cases[] = {
        {"not well-formed", "<texts><e key=\"1\"><t>a</t></e>", "not well-formed"},
        {"no root element", "<?xml version=\"1.0\"?><!-- none -->", "no root element"},
        {"empty", "", "empty"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the lines of one bad file out of the next count.
        enginetest::LogCapture log;
        EXPECT_TRUE(LangMgr::parse(c.bytes.data(), c.bytes.size()).empty()) << c.name;
        const auto lines = enginetest::messageLines(log);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << c.name << ": " << lines[0];
    }
}

class LangMgrTest : public configtest::ConfigFixture {
protected:
    // Both files have to be written before loadLangFile, since the settings tell it which name to
    // open under lang/.
    void load(const std::string& entries) {
        put("game.cfg", "LangFile=zh.xml\n");
        put("lang/zh.xml", file(entries));
        LangMgr::getInstance()->loadLangFile();
    }
};

TEST_F(LangMgrTest, LoadsTheFileNamedByTheSettings) {
    LangMgr* lang = LangMgr::getInstance();
    EXPECT_EQ(lang->getString(5), nullptr);  // nothing before the load
    load("<e key=\"5\"><t>Hello</t></e>");
    EXPECT_EQ(lang, LangMgr::getInstance());
    ASSERT_NE(lang->getString(5), nullptr);
    EXPECT_STREQ(lang->getString(5), "Hello");
    EXPECT_EQ(lang->getString(6), nullptr);
}

TEST_F(LangMgrTest, SecondLoadOnlyAddsMissingIds) {
    load("<e key=\"1\"><t>one</t></e>");
    // The second file changes id 1 and adds id 2. Loading merges into the existing table without
    // replacing, so "uno" is dropped and "dos" is taken.
    put("lang/zh.xml", file("<e key=\"1\"><t>uno</t></e><e key=\"2\"><t>dos</t></e>"));
    LangMgr::getInstance()->loadLangFile();
    EXPECT_STREQ(LangMgr::getInstance()->getString(1), "one");
    EXPECT_STREQ(LangMgr::getInstance()->getString(2), "dos");
}

TEST_F(LangMgrTest, CrlfSettingsNameAFileThatIsNotThere) {
    // The carriage return stays part of the file name. The file zh.xml does exist, so the null
    // below comes from the altered name alone.
    put("game.cfg", "LangFile=zh.xml\r\n");
    put("lang/zh.xml", file("<e key=\"1\"><t>one</t></e>"));
    enginetest::LogCapture log;
    LangMgr::getInstance()->loadLangFile();
    EXPECT_EQ(LangMgr::getInstance()->getString(1), nullptr);
    EXPECT_EQ(log.count("lang: cannot read lang/zh.xml\r"), 1u);
}

TEST_F(LangMgrTest, MissingFileLoadsNothingWithOneLine) {
    put("game.cfg", "LangFile=zh.xml\n");
    enginetest::LogCapture log;
    LangMgr::getInstance()->loadLangFile();
    EXPECT_EQ(LangMgr::getInstance()->getString(1), nullptr);
    // Compares the whole log, so a second message about the same failure would break the test.
    EXPECT_EQ(enginetest::messageLines(log), (std::vector<std::string>{"Engine: lang: cannot read lang/zh.xml"}));
}

TEST_F(LangMgrTest, UnsafeFileNameIsRefusedByTheFileLayer) {
    put("game.cfg", "LangFile=../x.xml\n");
    // This file lies where lang/../x.xml would lead, so the lookup fails because the name is
    // refused and not because the file is absent.
    put("x.xml", file("<e key=\"1\"><t>one</t></e>"));
    enginetest::LogCapture log;
    LangMgr::getInstance()->loadLangFile();
    EXPECT_EQ(LangMgr::getInstance()->getString(1), nullptr);
    EXPECT_TRUE(log.contains("refused resource name: lang/../x.xml"));
}

TEST_F(LangMgrTest, GetTextOfAnAbsentIdIsEmptyWithOneLogLine) {
    load("<e key=\"1\"><t>one</t></e>");
    enginetest::LogCapture log;
    LangMgr* lang = LangMgr::getInstance();
    EXPECT_EQ(lang->getText(1), "one");
    // Asked for twice but logged once: the missing id is remembered. Id 10 still gets its own
    // line.
    EXPECT_EQ(lang->getText(9), "");
    EXPECT_EQ(lang->getText(9), "");
    EXPECT_EQ(lang->getText(10), "");
    EXPECT_EQ(log.count("lang: no text for id 9"), 1u);
    EXPECT_EQ(log.count("lang: no text for id 10"), 1u);
}

TEST_F(LangMgrTest, FormatTextChecksTheConversions) {
    load("<e key=\"1\"><t>%d of %s</t></e><e key=\"2\"><t>%s%n</t></e><e key=\"3\"><t>%d%%</t></e>");
    LangMgr* lang = LangMgr::getInstance();
    // The kinds name the arguments in order, d for an int and s for a C string. The number after
    // them is the byte limit, followed by the arguments themselves.
    EXPECT_EQ(lang->formatText(1, "ds", 100, 3, "ten"), "3 of ten");
    EXPECT_EQ(lang->formatText(3, "d", 100, 50), "50%");
    {
        enginetest::LogCapture log;
        // A refused format returns the stored text unformatted and logs a line; the arguments are
        // not used.
        EXPECT_EQ(lang->formatText(1, "s", 100, "ten"), "%d of %s");  // kinds mismatch
        EXPECT_EQ(lang->formatText(2, "s", 100, "x"), "%s%n");         // refused conversion
        EXPECT_EQ(log.count("format refused"), 2u);
    }
    EXPECT_EQ(lang->formatText(4, "d", 100, 1), "");  // absent id
    // The limit counts the terminating null, so 5 leaves four bytes of "3 of ten". A limit of 0
    // gives an empty text.
    EXPECT_EQ(lang->formatText(1, "ds", 5, 3, "ten"), "3 of");
    EXPECT_EQ(lang->formatText(1, "ds", 0, 3, "ten"), "");
}

// A caller with its own argument list, as the screen kit's refusals are.
std::string formatThrough(int id, const char* kinds, size_t maxBytes, ...) {
    va_list args;
    va_start(args, maxBytes);
    // The list may be read only between va_start and va_end, so the text is built into a string
    // before the list is closed.
    std::string text = LangMgr::getInstance()->formatTextV(id, kinds, maxBytes, args);
    va_end(args);
    return text;
}

TEST_F(LangMgrTest, FormatTextVFormatsChecksAndCutsAsFormatTextDoes) {
    load("<e key=\"1\"><t>%d of %s</t></e><e key=\"2\"><t>%s%n</t></e>");
    // Same texts, arguments and limits as in the formatText test, so the two entry points must
    // agree.
    EXPECT_EQ(formatThrough(1, "ds", 100, 3, "ten"), "3 of ten");
    EXPECT_EQ(formatThrough(1, "ds", 5, 3, "ten"), "3 of");
    {
        enginetest::LogCapture log;
        EXPECT_EQ(formatThrough(2, "s", 100, "x"), "%s%n");
        EXPECT_EQ(log.count("format refused"), 1u);
    }
    EXPECT_EQ(formatThrough(9, "d", 100, 1), "");  // absent id
}

TEST_F(LangMgrTest, FormatTextNeverCutsACharacter) {
    // 60 two-byte characters: 120 bytes.
    std::string wide;
    for (int i = 0; i < 60; ++i) wide += "\xC3\xA9";
    load("<e key=\"1\"><t>" + wide + "</t></e><e key=\"2\"><t>%s</t></e><e key=\"3\"><t>\xE6\x9D\x8E\xE6\x9D\x8E</t></e>");
    LangMgr* lang = LangMgr::getInstance();
    // A limit of 100 leaves 99 bytes, which would split the 50th character, so the cut falls back
    // to 98. The same holds below when the long text comes in as an argument. With 101 all of the
    // 100 bytes fit.
    EXPECT_EQ(lang->formatText(1, "", 100), wide.substr(0, 98));
    EXPECT_EQ(lang->formatText(2, "s", 100, wide.c_str()), wide.substr(0, 98));
    EXPECT_EQ(lang->formatText(1, "", 101), wide.substr(0, 100));
    EXPECT_EQ(lang->formatText(3, "", 6), "\xE6\x9D\x8E");  // 5 bytes allowed: one whole character
    EXPECT_EQ(lang->formatText(3, "", 7), "\xE6\x9D\x8E\xE6\x9D\x8E");
}

}  // namespace
