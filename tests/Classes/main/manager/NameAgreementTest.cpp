// One name for each thing: the rules on small fixtures, then the same rules over every text
// the game ships (the language file, the rules tables, the scene files, the game's code and the
// tools that show or serve its screens).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Classes/main/manager/LangMgr.h"
#include "tests/Classes/main/manager/NameAgreement.h"
#include "tests/Classes/main/manager/SampleDataLint.h"
#include "tests/Classes/main/manager/SampleTables.h"
#include "tests/support/GameBundle.h"
#include "tests/support/TestSupport.h"

namespace {

using configtest::PlacedText;
using Problems = std::vector<std::string>;

// Joins place and text with one space, so one vector comparison checks count, order, line and text
// together.
std::vector<std::string> placesAndTexts(const std::vector<PlacedText>& texts) {
    std::vector<std::string> out;
    for (const PlacedText& text : texts) out.push_back(text.where + " " + text.text);
    return out;
}

TEST(NameAgreement, TextsAreReadFromSceneFilesAndSources) {
    const std::string scene =
        "// a \"comment\" line\n"
        "{\n"
        "  \"string\": \"甲\\\"乙\", \"x\": 1\n"
        "}\n";
    EXPECT_EQ(placesAndTexts(configtest::sceneFileTexts("ccb/t.json", scene)),
              (std::vector<std::string>{"ccb/t.json:3 string", "ccb/t.json:3 甲\"乙", "ccb/t.json:3 x"}));

    const std::string source =
        "// \"no\" in a comment\n"
        "/* \"no\n"
        "   \" */ f('\"', \"甲\");\n"
        "auto r = R\"x(乙\")丙)x\"; int n = 1'000; g(\"丁\\\\\");\n"
        "h(u8R\"(戊\n"
        "己)\"); k(\"庚\");\n";
    EXPECT_EQ(
        placesAndTexts(configtest::sourceTexts("Classes/s.cpp", source)),
        (std::vector<std::string>{"Classes/s.cpp:3 甲", "Classes/s.cpp:4 乙\")丙", "Classes/s.cpp:4 丁\\",
                                  "Classes/s.cpp:5 戊\n己", "Classes/s.cpp:6 庚"}));
}

// A manifest's captions, quoted or bare, and none from a comment or another word's value.
TEST(NameAgreement, ManifestCaptionsAreReadWithTheirLines) {
    const std::string manifest =
        "# caption=甲 in a comment\n"
        "sheet a.plist   # caption=乙\n"
        "  frame b.png 60x28 role=label caption=VIP   # caption=丙\n"
        "  frame c.png 60x28 role=label glyph=贵宾:coin caption=\"神殿 升级\" s = x,y\n"
        "image d.png role=plate nocaption=丁\n"
        "image e.png role=title caption=\"甲\\\"乙\" colour=f.png\n";
    EXPECT_EQ(placesAndTexts(configtest::manifestCaptions("assets/m.txt", manifest)),
              (std::vector<std::string>{"assets/m.txt:3 VIP", "assets/m.txt:4 神殿 升级",
                                        "assets/m.txt:6 甲\"乙"}));
}

TEST(NameAgreement, EveryVariantIsFoundOutsideTheTextsThatMayKeepIt) {
    struct Case {
        PlacedText text;
        Problems problems;
    };
    // An exemption covers a phrase, not the whole text: in 请输入帐号或帐号 the first 帐号 belongs to an
    // exempt phrase and the second is still reported. The exemption of 弟子 at zh.xml:27 needs both
    // the place and the whole text, so zh.xml:28 fails by its place and 伙伴弟子 by its text.
    const std::vector<Case> cases = {
        {{"zh.xml:101", "对方庙宇的鬼魂已满"}, {"zh.xml:101: \"对方庙宇的鬼魂已满\" says 庙宇 for 神殿"}},
        {{"XTempleExp.csv:11 name", "山神庙·初建"},
         {"XTempleExp.csv:11 name: \"山神庙·初建\" says 神庙 for 神殿"}},
        {{"ccb/L.json:448", "铜钱"}, {"ccb/L.json:448: \"铜钱\" says 铜钱 for 银币"}},
        {{"XItem.csv:11 name", "贵宾礼包"}, {"XItem.csv:11 name: \"贵宾礼包\" says 贵宾 for VIP"}},
        {{"XVip.csv:12 description", "专属仙友礼包"},
         {"XVip.csv:12 description: \"专属仙友礼包\" says 仙友 for 伙伴"}},
        {{"ccb/T.json:482", "弟子"}, {"ccb/T.json:482: \"弟子\" says 弟子 for 伙伴"}},
        {{"ccb/L.json:26", "帐号"}, {"ccb/L.json:26: \"帐号\" says 帐号 for 账号"}},
        {{"XItem.csv:28 name", "进仙令"}, {"XItem.csv:28 name: \"进仙令\" says 进仙令 for 金仙令"}},
        {{"ccb/N.json:4", "获得珍惜装备"}, {"ccb/N.json:4: \"获得珍惜装备\" says 珍惜装备 for 珍稀装备"}},
        {{"ccb/M.json:957", "丁丙全选"}, {"ccb/M.json:957: \"丁丙全选\" says 丁丙全选 for 丙丁全选"}},
        // The system's own texts keep their words; one more outside them does not pass.
        {{"Classes/a.cpp:1", "请输入帐号"}, {}},
        {{"Classes/a.cpp:1", "LoginPanel 帐号登录出错拉！被封号啦！ connectServer 结束计时器"}, {}},
        {{"Classes/a.cpp:1", "帮助信徒，获得珍惜装备"}, {}},
        {{"Classes/a.cpp:1", "请输入帐号或帐号"},
         {"Classes/a.cpp:1: \"请输入帐号或帐号\" says 帐号 for 账号"}},
        // A sect's disciples are a sect rank; the starting sect office is one text at one place.
        {{"SectTitle.csv:3 Name", "外门弟子"}, {}},
        {{"XNpc.csv:4 description", "天枢宗弟子，擅用寒冰术法。"}, {}},
        {{"zh.xml:27", "弟子"}, {}},
        {{"zh.xml:28", "弟子"}, {"zh.xml:28: \"弟子\" says 弟子 for 伙伴"}},
        {{"zh.xml:27", "伙伴弟子"}, {"zh.xml:27: \"伙伴弟子\" says 弟子 for 伙伴"}},
        // Two in one text, in the table's order; the forms in use pass.
        {{"zh.xml:9", "贵宾得铜钱"},
         {"zh.xml:9: \"贵宾得铜钱\" says 铜钱 for 银币", "zh.xml:9: \"贵宾得铜钱\" says 贵宾 for VIP"}},
        {{"zh.xml:9", "神殿银币VIP伙伴账号金仙令珍稀装备丙丁全选"}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(configtest::findVariants({c.text}, configtest::nameVariants()), c.problems) << c.text.text;
    }
}

TEST(NameAgreement, ItemMentionsNameTheItemAsTheTableDoes) {
    const std::map<std::string, std::string> items = {{"40125", "金仙令"}, {"40001", "银币"}};
    // P.json has two texts and only the second names 40125, which is enough for a mention of the
    // whole file. Q.json has only 进仙令, so its mention fails.
    const std::vector<PlacedText> texts = {
        {"zh.xml:232", "进仙令不足，无法挑战"},
        {"zh.xml:380", "银币不足"},
        {"ccb/P.json:3", "规则"},
        {"ccb/P.json:9", "金仙令"},
        {"ccb/Q.json:1", "进仙令"},
    };
    struct Case {
        configtest::ItemMention mention;
        Problems problems;
    };
    // The string zh.xml:23 begins zh.xml:232, and ccb/P.js begins ccb/P.json:3, so a plain prefix
    // comparison would find a text for both. An id missing from the item table is reported even
    // though its place, zh.xml:380, has a text.
    const std::vector<Case> cases = {
        {{"zh.xml:380", "40001"}, {}},
        {{"zh.xml:232", "40125"}, {"zh.xml:232: does not name item 40125 \"金仙令\""}},
        // A scene file names it in one of its texts.
        {{"ccb/P.json", "40125"}, {}},
        {{"ccb/Q.json", "40125"}, {"ccb/Q.json: does not name item 40125 \"金仙令\""}},
        // A place is a whole place or a file: neither is a prefix of another.
        {{"ccb/P.js", "40125"}, {"ccb/P.js: no text"}},
        {{"zh.xml:23", "40125"}, {"zh.xml:23: no text"}},
        {{"zh.xml:380", "40009"}, {"zh.xml:380: item 40009 is not in the item table"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(configtest::checkItemMentions(texts, {c.mention}, items), c.problems) << c.mention.where;
    }
}

TEST(NameAgreement, TokensAreItemsOfTheTable) {
    const std::map<std::string, std::string> items = {
        {"40023", "寻仙令"}, {"40021", "招贤令"}, {"40125", "金仙令"}};
    struct Case {
        const char* text;
        Problems problems;
    };
    // The check goes on after a name that the table has: 寻仙令 passes and 求贤令 in the same text is
    // reported. 凭此令 and the bare 仙令 give no problem, so an ending in 令 alone does not make a token
    // name.
    const std::vector<Case> cases = {
        {"持有金仙令方可挑战", {}},
        {"使用寻仙令或招贤令", {}},
        {"凭此令可进行一次高级招募。", {}},
        {"仙令", {}},
        {"持有进仙令方可挑战", {"t:1: \"进仙令\" is no item of the item table"}},
        {"寻仙令与求贤令", {"t:1: \"求贤令\" is no item of the item table"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(configtest::checkTokenNames({{"t:1", c.text}}, items), c.problems) << c.text;
    }
}

TEST(NameAgreement, VipLinesFollowTheLimitsAndKeepEveryPrivilege) {
    using configtest::VipLevelRow;
    // A row is level, stamina purchases, horse trainings, arena points and the description, whose
    // lines are parted by |. The limit lines repeat the column numbers: 2 and 1 give 体力2次 and
    // 驯马1次. Arena points of 0 call for no arena line.
    const VipLevelRow zero = {"0", "2", "1", "0", "每日可购买体力2次|每日可驯马1次"};
    // 甲 is the privilege of level 1 that level 2 must either list again or keep by its closing
    // line.
    const VipLevelRow one = {"1", "3", "2", "10", "每日可购买体力3次|每日可驯马2次|竞技场每日积分加10|甲"};
    // These are the five lines a row can show: three limits from 4, 3 and 20, the level's own
    // privilege 乙, and last the line that keeps all of VIP1.
    const VipLevelRow two = {"2", "4", "3", "20",
                             "每日可购买体力4次|每日可驯马3次|竞技场每日积分加20|乙|享有VIP1全部特权"};
    const std::string limits2 = "每日可购买体力4次|每日可驯马3次|竞技场每日积分加20";
    // Changes the description alone. The columns stay 4, 3 and 20, so the limit lines of each case
    // are measured against those numbers.
    auto atTwo = [&](const std::string& description) {
        VipLevelRow row = two;
        row.description = description;
        return row;
    };
    struct Case {
        const char* label;
        std::vector<VipLevelRow> rows;
        Problems problems;
    };
    // The rules affect one another. An empty line shifts the lines after it, yet is the one
    // problem reported for its row. A keeping line that names the wrong level or is not last keeps
    // nothing, so 甲 is reported as dropped as well. In the case without an arena line level 1 has
    // no 甲 either, so level 2 may do without a keeping line. The level below is looked for by its
    // number, not by the order of the rows.
    const std::vector<Case> cases = {
        {"clean", {zero, one, two}, {}},
        {"levels in any order", {two, zero, one}, {}},
        {"a privilege listed again instead of keeping the level below",
         {zero, one, atTwo(limits2 + "|甲|乙")},
         {}},
        {"an empty line",
         {zero, one, atTwo("每日可购买体力4次||每日可驯马3次|竞技场每日积分加20|乙|享有VIP1全部特权")},
         {"XVip.csv level 2: an empty line in \"每日可购买体力4次||每日可驯马3次|竞技场每日积分加20|乙|"
          "享有VIP1全部特权\""}},
        {"a leading separator",
         {zero, one, atTwo("|" + limits2 + "|乙|享有VIP1全部特权")},
         {"XVip.csv level 2: an empty line in \"|" + limits2 + "|乙|享有VIP1全部特权\""}},
        {"a limit not the column's",
         {zero, {"1", "3", "2", "10", "每日可购买体力2次|每日可驯马2次|竞技场每日积分加10|甲"}, two},
         {"XVip.csv level 1: line 1 \"每日可购买体力2次\" is not \"每日可购买体力3次\""}},
        {"a limit in another style",
         {zero, {"1", "3", "2", "10", "每日可购买体力3次|驯马次数增至2次|竞技场每日积分加10|甲"}, two},
         {"XVip.csv level 1: line 2 \"驯马次数增至2次\" is not \"每日可驯马2次\""}},
        {"no arena line",
         {zero, {"1", "3", "2", "10", "每日可购买体力3次|每日可驯马2次"}, atTwo(limits2 + "|乙")},
         {"XVip.csv level 1: no line \"竞技场每日积分加10\""}},
        {"an arena line at zero points",
         {{"0", "2", "1", "0", "每日可购买体力2次|每日可驯马1次|竞技场每日积分加0"}},
         {"XVip.csv level 0: line 3 \"竞技场每日积分加0\" is a limit out of its place"}},
        {"a dropped privilege",
         {zero, one, atTwo(limits2 + "|乙")},
         {"XVip.csv level 2: drops \"甲\" of VIP1"}},
        {"keeping a level that is not the one below",
         {zero, one, atTwo(limits2 + "|乙|享有VIP0全部特权")},
         {"XVip.csv level 2: \"享有VIP0全部特权\" keeps a level that is not the one below",
          "XVip.csv level 2: drops \"甲\" of VIP1"}},
        {"keeping at the lowest level",
         {{"0", "2", "1", "0", "每日可购买体力2次|每日可驯马1次|享有VIP全部特权"}},
         {"XVip.csv level 0: \"享有VIP全部特权\" keeps a level that is not the one below"}},
        {"the keeping line before a privilege",
         {zero, one, atTwo(limits2 + "|享有VIP1全部特权|乙")},
         {"XVip.csv level 2: line 4 \"享有VIP1全部特权\" is not the last",
          "XVip.csv level 2: drops \"甲\" of VIP1"}},
        {"six lines",
         {zero, one, atTwo(limits2 + "|乙|丙|享有VIP1全部特权")},
         {"XVip.csv level 2: 6 lines, a VIP row shows five"}},
        {"a privilege twice", {zero, one, atTwo(limits2 + "|甲|甲")}, {"XVip.csv level 2: \"甲\" twice"}},
        {"a limit among the privileges",
         {zero, one, atTwo(limits2 + "|每日可驯马9次|享有VIP1全部特权")},
         {"XVip.csv level 2: line 4 \"每日可驯马9次\" is a limit out of its place"}},
    };
    for (const Case& c : cases) EXPECT_EQ(configtest::checkVipLines(c.rows), c.problems) << c.label;
}

TEST(NameAgreement, EachCompanionsRelationsAreItsOwn) {
    using configtest::CompanionRelations;
    // Fills all six slots with "0". A slot whose name is "0" is not read, so a case checks just
    // the slots that relation() sets afterwards.
    auto companion = [](const char* id, const char* name) {
        CompanionRelations row;
        row.id = id;
        row.name = name;
        for (size_t k = 0; k < 6; ++k) {
            row.names[k] = "0";
            row.texts[k] = "0";
            row.types[k] = "0";
            row.demands[k] = "0";
        }
        return row;
    };
    // Takes the row by value and returns the changed copy, so shared rows such as lin stay as they
    // are and two calls can be nested to set two slots. Slots count from 0 but messages from 1:
    // slot 2 is reported as relation 3.
    auto relation = [](CompanionRelations row, size_t slot, const char* name, const char* text,
                       const char* type, const char* demand) {
        row.names[slot] = name;
        row.texts[slot] = text;
        row.types[slot] = type;
        row.demands[slot] = demand;
        return row;
    };
    const CompanionRelations lin = companion("10001", "林晚晴");
    const CompanionRelations qin = companion("10002", "秦照夜");
    const CompanionRelations su = companion("10003", "苏映雪");
    const CompanionRelations lu = companion("10004", "陆青崖");
    const CompanionRelations niang = companion("10005", "九娘");
    // This name contains the whole of 九娘, the companion before it, so a text that names 胡九娘 must
    // not be taken to name 九娘 too.
    const CompanionRelations hu = companion("10006", "胡九娘");
    const std::vector<CompanionRelations> others = {qin, su, lu, niang};
    // Puts the row under test before the others. The case of the copied name lists its rows by
    // hand instead, since this would add qin a second time.
    auto with = [&](const CompanionRelations& row, std::vector<CompanionRelations> more = {}) {
        std::vector<CompanionRelations> all = {row};
        all.insert(all.end(), others.begin(), others.end());
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const char* const comma = "\xEF\xBC\x8C";
    // A colon parts companions of which one is enough, and the string in comma parts groups that
    // must each be met. Here the text has to name 10004 and either 10002 or 10003.
    const std::string twoGroups = std::string("10002:10003") + comma + "10004";
    struct Case {
        const char* label;
        std::vector<CompanionRelations> rows;
        Problems problems;
    };
    // The demand decides who may be named: a group with nobody named is a problem, and so is a
    // named companion outside the groups. Type and demand "0" need no companion, so naming one
    // there is a problem too. An id with no row is reported although 10002 in the same group is
    // named. A repeated relation name is reported at the later place and points to the earlier
    // one.
    const std::vector<Case> cases = {
        {"one of each group",
         with(relation(lin, 0, "青丘故人", "与秦照夜、陆青崖同阵，生命提升", "1", twoGroups.c_str())),
         {}},
        {"the other of a group",
         with(relation(lin, 0, "青丘故人", "与苏映雪、陆青崖同阵", "1", twoGroups.c_str())),
         {}},
        {"a condition naming nobody",
         with(relation(lin, 2, "百草精通", "主角达到二十级后，生命提升", "0", "0")),
         {}},
        {"a hidden slot is not read",
         with(relation(relation(lin, 1, "0", "与秦照夜同阵", "1", "10004"), 2, "", "x", "0", "0")),
         {}},
        {"a name inside a longer one",
         with(relation(lin, 0, "狐缘", "与胡九娘同阵", "1", "10006"), {hu}),
         {}},
        {"a group not named",
         with(relation(lin, 0, "青丘故人", "与秦照夜同阵，生命提升", "1", twoGroups.c_str())),
         {"XNpc.csv 10001 relation 1: \"与秦照夜同阵，生命提升\" names none of 陆青崖"}},
        {"an empty text names nobody",
         with(relation(lin, 0, "青丘故人", "同阵", "1", twoGroups.c_str())),
         {"XNpc.csv 10001 relation 1: \"同阵\" names none of 秦照夜/苏映雪",
          "XNpc.csv 10001 relation 1: \"同阵\" names none of 陆青崖"}},
        {"a companion the relation does not need",
         with(relation(lin, 1, "药琴和鸣", "与秦照夜、苏映雪同阵", "1", "10002")),
         {"XNpc.csv 10001 relation 2: \"与秦照夜、苏映雪同阵\" names 苏映雪, whom the relation does not "
          "need"}},
        {"a condition naming a companion",
         with(relation(lin, 3, "采药归山", "与陆青崖同游时，法力提升", "0", "0")),
         {"XNpc.csv 10001 relation 4: \"与陆青崖同游时，法力提升\" names 陆青崖 but needs no companion"}},
        {"an id of no companion",
         with(relation(lin, 0, "青丘故人", "与秦照夜同阵", "1", "10002:19999")),
         {"XNpc.csv 10001 relation 1: needs 19999, no companion"}},
        {"a name copied from another companion",
         {relation(lin, 2, "潜心修炼", "主角达到三十级后，生命提升", "0", "0"),
          relation(qin, 2, "潜心修炼", "主角达到三十级后，生命提升", "0", "0")},
         {"XNpc.csv 10002 relation 3: \"潜心修炼\" is also XNpc.csv 10001 relation 3"}},
        {"a name twice in one companion",
         with(relation(relation(lin, 2, "潜心修炼", "主角达到三十级后", "0", "0"), 4, "潜心修炼",
                       "神殿十级后", "0", "0")),
         {"XNpc.csv 10001 relation 5: \"潜心修炼\" is also XNpc.csv 10001 relation 3"}},
    };
    for (const Case& c : cases) EXPECT_EQ(configtest::checkRelations(c.rows), c.problems) << c.label;
}

// ---- The shipped texts ----

std::string relativeTo(const std::filesystem::path& root, const std::filesystem::path& path) {
    // Works on the path text without touching the disk, and generic_string() writes forward
    // slashes on every platform. Places are compared as text, so they need that one form.
    return path.lexically_relative(root).generic_string();
}

// Collects the regular files below a folder whose extension, dot included, equals one of the list;
// case matters. A folder that does not exist makes the iterator throw, so it cannot pass for an
// empty one.
std::vector<std::filesystem::path> filesUnder(const std::filesystem::path& folder,
                                              const std::vector<std::string>& extensions) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string extension = entry.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
            files.push_back(entry.path());
        }
    }
    // A directory is walked in no fixed order; sorting gives the same order of problems on each
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

// Reads the shipped texts once for the suite and shares them through texts() and itemNames(). The
// tests only read these lists, so they can run in any order or alone.
class ShippedNames : public ::testing::Test {
protected:
    // Puts each source into the one list of places and texts. The number after zh.xml is the id of
    // the text, whereas in the other sources it counts lines.
    static void SetUpTestSuite() {
        const std::filesystem::path resources = enginetest::gameResourceSourceDir();
        const std::filesystem::path classes = enginetest::gameSourceDir();
        const std::filesystem::path root = classes.parent_path();

        const std::string xml = enginetest::readFile((resources / "lang/zh.xml").string());
        for (const auto& [id, text] : LangMgr::parse(xml.data(), xml.size())) {
            texts().push_back({"zh.xml:" + std::to_string(id), text});
        }
        for (const auto& table : configtest::sampleTableColumns()) {
            const configtest::SampleTable rows = configtest::readSampleTable(resources.string(), table.file);
            for (size_t r = 0; r < rows.rows.size(); ++r) {
                // Stops at the shorter of row and header: a cell past the header has no column
                // name for its place, and a short row has no cell there to read.
                for (size_t c = 0; c < rows.rows[r].size() && c < rows.header.size(); ++c) {
                    texts().push_back(
                        {std::string(table.file) + ":" + std::to_string(r + 2) + " " + rows.header[c],
                         rows.rows[r][c]});
                }
            }
        }
        for (const auto& file : filesUnder(resources / "ccb", {".json"})) {
            for (auto& text : configtest::sceneFileTexts(relativeTo(resources, file),
                                                         enginetest::readFile(file.string()))) {
                texts().push_back(std::move(text));
            }
        }
        for (const auto& file : filesUnder(resources / "assets", {".txt"})) {
            for (auto& text : configtest::manifestCaptions(relativeTo(resources, file),
                                                           enginetest::readFile(file.string()))) {
                texts().push_back(std::move(text));
            }
        }
        // Code is scanned in these two folders alone. The fixtures above hold the very variants
        // that findVariants reports, so scanning the tests as well would make the suite fail on
        // them.
        for (const auto& folder : {classes, root / "tools"}) {
            for (const auto& file : filesUnder(folder, {".cpp", ".h"})) {
                for (auto& text :
                     configtest::sourceTexts(relativeTo(root, file), enginetest::readFile(file.string()))) {
                    texts().push_back(std::move(text));
                }
            }
        }
        const configtest::SampleTable items = configtest::readSampleTable(resources.string(), "XItem.csv");
        // The names go in under their ids; if an id stood twice, the later name would replace the
        // earlier.
        for (size_t r = 0; r < items.rows.size(); ++r)
            itemNames()[items.cell(r, "id")] = items.cell(r, "name");
    }

    // The list is made on first use and lives until the program ends, so no order of static
    // construction has to be minded.
    static std::vector<PlacedText>& texts() {
        static std::vector<PlacedText> all;
        return all;
    }
    static std::map<std::string, std::string>& itemNames() {
        static std::map<std::string, std::string> names;
        return names;
    }
};

// The scan reads every kind of source: a text known to be in each is among what it read.
TEST_F(ShippedNames, EveryKindOfSourceIsRead) {
    // The tests below report only what they find, so a source that was not read would pass unseen;
    // a known place in each source rules that out. A place that ends in a colon leaves the line
    // open, so edits above the text do not break the test.
    for (const PlacedText& expected : std::vector<PlacedText>{
             {"zh.xml:512", ""},
             {"XNpc.csv:2 relationName1", ""},
             {"ccb/PVPRuleInfo.json:", ""},
             {"assets/home.txt:", "VIP"},
             {"Classes/main/manager/CharacterController.cpp:", "该帐号已被封"},
             {"tools/scene-demo/TopupDemo.cpp:", "开服庆典七日好礼"},
         }) {
        const bool seen = std::any_of(texts().begin(), texts().end(), [&](const PlacedText& text) {
            return text.where.compare(0, expected.where.size(), expected.where) == 0 &&
                   text.text.find(expected.text) != std::string::npos;
        });
        EXPECT_TRUE(seen) << expected.where << " " << expected.text;
    }
    // The item names are a separate map that the loop does not touch, so one known id shows that
    // it was filled.
    EXPECT_EQ(itemNames().count("40125"), 1u);
}

TEST_F(ShippedNames, NoTextUsesAVariant) {
    for (const auto& problem : configtest::findVariants(texts(), configtest::nameVariants()))
        ADD_FAILURE() << problem;
}

// Two checks complete each other: checkItemMentions looks at the places listed in itemMentions()
// and wants the item's name there, while checkTokenNames goes through the texts for token names
// that the table lacks.
TEST_F(ShippedNames, ItemsAreNamedAsTheItemTableNamesThem) {
    for (const auto& problem :
         configtest::checkItemMentions(texts(), configtest::itemMentions(), itemNames())) {
        ADD_FAILURE() << problem;
    }
    for (const auto& problem : configtest::checkTokenNames(texts(), itemNames())) ADD_FAILURE() << problem;
}

// Reads XVip.csv again row by row, because the rule compares a description with the number columns
// and with the level below, and texts() holds each cell apart.
TEST_F(ShippedNames, VipLinesAreConsistentFromLevelToLevel) {
    const configtest::SampleTable vip =
        configtest::readSampleTable(enginetest::gameResourceSourceDir(), "XVip.csv");
    std::vector<configtest::VipLevelRow> rows;
    for (size_t r = 0; r < vip.rows.size(); ++r) {
        rows.push_back({vip.cell(r, "level"), vip.cell(r, "buyStaminaLimit"), vip.cell(r, "trainHorseLimit"),
                        vip.cell(r, "dailyArenaPoint"), vip.cell(r, "description")});
    }
    // A table without rows would give no problems and pass, so the test stops here.
    ASSERT_FALSE(rows.empty());
    for (const auto& problem : configtest::checkVipLines(rows)) ADD_FAILURE() << problem;
}

TEST_F(ShippedNames, EachCompanionsRelationsAreItsOwn) {
    const configtest::SampleTable npc =
        configtest::readSampleTable(enginetest::gameResourceSourceDir(), "XNpc.csv");
    std::vector<configtest::CompanionRelations> rows;
    for (size_t r = 0; r < npc.rows.size(); ++r) {
        configtest::CompanionRelations row;
        row.id = npc.cell(r, "id");
        row.name = npc.cell(r, "name");
        // Slots run from 0 to 5 and the columns from 1 to 6: slot 0 reads relationName1,
        // relationDescription1, karma1DemandTypeInt and karma1DemandId.
        for (size_t k = 0; k < 6; ++k) {
            const std::string n = std::to_string(k + 1);
            row.names[k] = npc.cell(r, "relationName" + n);
            row.texts[k] = npc.cell(r, "relationDescription" + n);
            row.types[k] = npc.cell(r, "karma" + n + "DemandTypeInt");
            row.demands[k] = npc.cell(r, "karma" + n + "DemandId");
        }
        rows.push_back(row);
    }
    ASSERT_FALSE(rows.empty());
    for (const auto& problem : configtest::checkRelations(rows)) ADD_FAILURE() << problem;
}

}  // namespace
