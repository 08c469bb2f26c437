/*
 * Checks how the text of "game.cfg" becomes settings and how the shared GameCfg object answers
 * from them. The first tests call the static parse and splitLines on plain strings and need no
 * bundle. The later ones write the file into the fixture's bundle, or leave it out, and then go
 * through getInstance. They depend on the fixture's reset, as the file is read at the first
 * getInstance after it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Classes/main/manager/GameCfg.h"
#include "tests/Classes/main/manager/ConfigFixture.h"

namespace {

using Settings = std::map<std::string, std::string>;

TEST(GameCfgTest, ParsesKeyValueLinesAsTheyStand) {
    const struct {
        const char* name;
        std::string text;
        Settings settings;
    } cases[] = {
        {"plain", "Version=1.0.3\n", {{"Version", "1.0.3"}}},
        {"blanks stay", "Version = 1.0.3\n", {{"Version ", " 1.0.3"}}},
        {"crlf keeps the carriage return", "LangFile=zh.xml\r\nChannel=c\r\n",
         {{"LangFile", "zh.xml\r"}, {"Channel", "c\r"}}},
        {"only the first = splits", "LangFile=a=b\n", {{"LangFile", "a=b"}}},
        {"first of two equal keys", "Channel=x\nChannel=y\n", {{"Channel", "x"}}},
        {"comment at byte 0", ";Channel=x\nA=1\n", {{"A", "1"}}},
        {"comment only at byte 0", "  ;Channel=x\n", {{"  ;Channel", "x"}}},
        {"last line without a line feed", "A=1\nB=2", {{"A", "1"}, {"B", "2"}}},
        {"commented last line", "A=1\n;B=2", {{"A", "1"}}},
        {"line without =", "junk\nA=1\n\n", {{"A", "1"}}},
        {"empty key and value", "=\n", {{"", ""}}},
        {"zero byte ends the text", std::string("A=1\0\nB=2\n", 9), {{"A", "1"}}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(GameCfg::parse(c.text), c.settings) << c.name;
}

// The game reads fewer than 20 keys: a file of millions is read up to its 4,096th setting
// line, and the rest is ignored with one line naming the cap.  Comments and lines without
// "=" do not count.
TEST(GameCfgTest, ReadsAtMost4096SettingLines) {
    // The text opens with a comment and a line without "=", so the cases would fail if either
    // counted towards the cap.
    auto settings = [](int keys, const std::string& tail) {
        std::string text = ";comment\njunk\n";
        for (int i = 0; i < keys; ++i) text += "K" + std::to_string(i) + "=v\n";
        return text + tail;
    };
    // K4095 is the 4,096th setting, as the keys start at K0. Exactly 4,096 settings log nothing,
    // even with other lines after them; one more setting is dropped and logs the line, and 300,000
    // settings still log it just once.
    const struct {
        std::string text;
        size_t keys;
        bool capped;
        const char* lastKey;
    } rows[] = {
        {settings(4096, ""), 4096, false, "K4095"},
        {settings(4096, "LangFile=zh.xml\n"), 4096, true, "K4095"},
        {settings(4096, ";note\nnothing here\n"), 4096, false, "K4095"},
        {settings(300000, ""), 4096, true, "K4095"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.size());
        enginetest::LogCapture log;
        const Settings parsed = GameCfg::parse(row.text);
        EXPECT_EQ(parsed.size(), row.keys);
        EXPECT_EQ(parsed.count(row.lastKey), 1u);
        EXPECT_EQ(parsed.count("LangFile"), 0u);
        EXPECT_EQ(log.count("game.cfg: more than 4096 settings; the rest of the file is ignored"), row.capped ? 1u : 0u);
    }
}

TEST(GameCfgTest, SplitLinesKeepsEmptyLinesAndDropsComments) {
    std::vector<std::string> lines;
    GameCfg::splitLines("a\n\n;c\nd\n", lines);
    // The line feed after "d" ends that line and does not start another, so no empty entry follows
    // it.
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "d"}));
}

class GameCfgFileTest : public configtest::ConfigFixture {};

TEST_F(GameCfgFileTest, AnswersFromTheBundleFileAndReadsSwitchesAsAtoi) {
    // The file must be written before the first getInstance, which reads it once and keeps the
    // result.
    put("game.cfg", "Version=1.0.3\nA=1\nB=0\nC=\nD=true\nE=3x\nF=-1\nG= 2\n");
    GameCfg* cfg = GameCfg::getInstance();
    EXPECT_EQ(cfg, GameCfg::getInstance());
    EXPECT_EQ(cfg->getValue("Version"), "1.0.3");
    EXPECT_EQ(cfg->getValue("Platform"), "");
    // A switch is on when its leading number is above zero: "3x" reads as 3 and " 2" as 2, while
    // "true" reads as 0 and "-1" is negative, so both are off. A missing key is off too.
    const struct {
        const char* key;
        bool value;
    } switches[] = {{"A", true},  {"B", false}, {"C", false}, {"D", false}, {"E", true},
                    {"F", false}, {"G", true},  {"Missing", false}};
    for (const auto& s : switches) EXPECT_EQ(cfg->getBool(s.key), s.value) << s.key;
}

TEST_F(GameCfgFileTest, WithoutTheFileEveryValueIsEmptyAndNothingIsLogged) {
    enginetest::LogCapture log;
    GameCfg* cfg = GameCfg::getInstance();
    EXPECT_EQ(cfg->getValue("Version"), "");
    EXPECT_FALSE(cfg->getBool("GravitySensor"));
    // An absent file is a normal state and stays silent, unlike one that is there but gives
    // nothing.
    EXPECT_TRUE(enginetest::messageLines(log).empty());
}

}  // namespace
