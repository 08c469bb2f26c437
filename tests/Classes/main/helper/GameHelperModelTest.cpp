// The GameHelper operations that build no node: image names, frames, colours, line-up tables,
// labels, bits, time, big numbers, file tests, sorting and the seasonal date.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/math/CCGeometry.h"
#include "engine/platform/GLRecorder.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/ScopedGameClock.h"

namespace {

// Passed as the directory argument in the icon cases. The names expected there carry no directory,
// so the argument has to leave no trace in them.
const std::string kRenwu = "image/element/character/renwu/";

class GameHelperNamesTest : public ::testing::Test {
protected:
    // The frame cache is one shared object that outlives a case. Frames left in it by one case
    // would turn the fallback names expected by the case without frames into found ones.
    void TearDown() override { engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache(); }
    // A frame without a texture, enough for name lookups.
    static void addFrame(const char* name) {
        // A lookup by name needs neither a texture nor a true size, so the rect is arbitrary and
        // no GL context is needed.
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            engine::CCSpriteFrame::createWithTexture(nullptr, engine::CCRect(0, 0, 8, 8)), name);
    }
};

TEST_F(GameHelperNamesTest, CharacterImageByKindWithoutFrames) {
    // Records GL calls from here on. The count of 0 at the end shows that working out an image
    // name draws and uploads nothing.
    engine::gl::ScopedRecorder recorder;
    // An empty code and "0" both turn into friend160. Kind 0 joins directory, code and "_a.png";
    // kind 2 ignores the directory it is given and uses the renwu one; kinds 1 and 3 fall back to
    // friend001_b.png because the cache has no frame; kind 4 gives a bare "_e.png" name. Kinds 5
    // and -1 hand back the code itself, with no suffix.
    const struct {
        int kind;
        const char* code;
        const char* directory;
        const char* expected;
    } rows[] = {
        {0, "", "image/element/character/renwu/", "image/element/character/renwu/friend160_a.png"},
        {0, "hero01", "image/element/equip/equip/", "image/element/equip/equip/hero01_a.png"},
        {1, "0", "x/", "friend001_b.png"},
        {1, "hero01", "x/", "friend001_b.png"},
        {3, "hero01", "x/", "friend001_b.png"},
        {2, "hero01", "somewhere/else/", "image/element/character/renwu/hero01_c.png"},
        {2, "0", "", "image/element/character/renwu/friend160_c.png"},
        {4, "hero01", "x/", "hero01_e.png"},
        {5, "hero01", "x/", "hero01"},
        {-1, "", "x/", "friend160"},
    };
    for (const auto& row : rows) {
        // Several rows share a kind, so a failure prints the code too.
        EXPECT_EQ(GameHelper::getCharacterImage(row.kind, row.code, row.directory), row.expected)
            << row.kind << " " << row.code;
    }
    EXPECT_EQ(recorder.count(), 0u);
}

TEST_F(GameHelperNamesTest, CharacterIconUsesItsFrameWhenTheCacheHasIt) {
    // The code "0" becomes friend160 before the cache is asked, so this is the frame that kind 1
    // finds for it.
    addFrame("friend160_b.png");
    addFrame("hero01_b.png");
    EXPECT_EQ(GameHelper::getCharacterImage(1, "0", kRenwu), "friend160_b.png");
    EXPECT_EQ(GameHelper::getCharacterImage(3, "hero01", kRenwu), "hero01_b.png");
    // hero02 has no "_b" frame, so the name falls back to friend001_b.png even though other frames
    // are cached.
    EXPECT_EQ(GameHelper::getCharacterImage(1, "hero02", kRenwu), "friend001_b.png");
    // Kind 4 does not depend on the cache: the name comes back although no such frame was added.
    EXPECT_EQ(GameHelper::getCharacterImage(4, "hero02", kRenwu), "hero02_e.png");
}

TEST(GameHelperFramesTest, QualityFramesAndStars) {
    // Each name is a base plus the quality: 20, 27, 47 and 41 in column order, and 2 for the
    // stars. Four columns have an upper cap (25, 33, 52 and 7 stars), while the strengthen frame
    // has none: quality 9 gives 25, 33, 52, 50 and 7. There is no lower cap, so -1 gives 19. Text
    // that is no number counts as 0. The largest int plus 41 is 2147483688, which no longer fits
    // an int, so the sum needs a wider type.
    const struct {
        const char* quality;
        const char* bg20;
        const char* bg27;
        const char* bg47;
        const char* strengthen;
        int stars;
    } rows[] = {
        {"0", "bg_020.png", "bg_027.png", "bg_047.png", "bg_041.png", 2},
        {"3", "bg_023.png", "bg_030.png", "bg_050.png", "bg_044.png", 5},
        {"5", "bg_025.png", "bg_032.png", "bg_052.png", "bg_046.png", 7},
        {"6", "bg_025.png", "bg_033.png", "bg_052.png", "bg_047.png", 7},
        {"7", "bg_025.png", "bg_033.png", "bg_052.png", "bg_048.png", 7},
        {"9", "bg_025.png", "bg_033.png", "bg_052.png", "bg_050.png", 7},
        {"-1", "bg_019.png", "bg_026.png", "bg_046.png", "bg_040.png", 1},
        {"abc", "bg_020.png", "bg_027.png", "bg_047.png", "bg_041.png", 2},
        {"2147483647", "bg_025.png", "bg_033.png", "bg_052.png", "bg_02147483688.png", 7},
        {"-2147483648", "bg_0-2147483628.png", "bg_0-2147483621.png", "bg_0-2147483601.png",
         "bg_0-2147483607.png", -2147483646},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(GameHelper::getQualityBg20(row.quality), row.bg20) << row.quality;
        // The two functions have to agree on every row, so both are held to the same column.
        EXPECT_EQ(GameHelper::getQualityBgFromString(row.quality), row.bg20) << row.quality;
        EXPECT_EQ(GameHelper::getQualityBg27(row.quality), row.bg27) << row.quality;
        EXPECT_EQ(GameHelper::getQualityBg47(row.quality), row.bg47) << row.quality;
        EXPECT_EQ(GameHelper::getStrengthenBg(row.quality), row.strengthen) << row.quality;
        EXPECT_EQ(GameHelper::getStarCount(row.quality), row.stars) << row.quality;
    }
    // The integer form follows the same rule as the text forms: 20 + 3 is 23, and 28 is capped to
    // 25.
    EXPECT_EQ(GameHelper::getQualityBg(3), "bg_023.png");
    EXPECT_EQ(GameHelper::getQualityBg(8), "bg_025.png");
}

TEST(GameHelperFramesTest, QualityColours) {
    // Unlike the frames, colours are not capped to the best known quality: 6 does not reuse the
    // colour of 5 but gets the same grey as -1.
    const struct {
        const char* quality;
        int r, g, b;
    } rows[] = {
        {"0", 40, 36, 35},   {"1", 97, 238, 0},  {"2", 57, 215, 254}, {"3", 245, 48, 241},
        {"4", 253, 174, 45}, {"5", 252, 90, 54}, {"6", 37, 37, 37},   {"-1", 37, 37, 37},
    };
    for (const auto& row : rows) {
        const engine::ccColor3B c = GameHelper::getQualityColor(row.quality);
        EXPECT_EQ(c.r, row.r) << row.quality;
        EXPECT_EQ(c.g, row.g) << row.quality;
        EXPECT_EQ(c.b, row.b) << row.quality;
    }
    // Each channel keeps the low eight bits of its argument and is not clamped: 0x1ff and -1 both
    // become 0xff, and 263 becomes 7. Clamping would give 0 for -1 and 255 for 263.
    const engine::ccColor3B low = GameHelper::makeColor3B(0x1ff, -1, 256 + 7);
    EXPECT_EQ(low.r, 0xff);
    EXPECT_EQ(low.g, 0xff);
    EXPECT_EQ(low.b, 7);
}

TEST(GameHelperTablesTest, LineupPositionsByLevel) {
    // The rows stand on both sides of each threshold: 5, 10, 15, 25, 35 and 45. Level 24 has 5
    // positions open and the next at 25; level 25 has 6 open and the next at 35. From 45 on
    // nothing more opens, and the next level stays 45, so callers can't take it to be above the
    // current level.
    const struct {
        int level, open, next;
    } rows[] = {{-3, 2, 5},  {4, 2, 5},   {5, 3, 10},  {9, 3, 10},  {10, 4, 15}, {14, 4, 15}, {15, 5, 25},
                {24, 5, 25}, {25, 6, 35}, {34, 6, 35}, {35, 7, 45}, {44, 7, 45}, {45, 8, 45}, {50, 8, 45}};
    for (const auto& row : rows) {
        EXPECT_EQ(GameHelper::getOpenPositionCount(row.level), row.open) << row.level;
        EXPECT_EQ(GameHelper::getNextPositionLevel(row.level), row.next) << row.level;
    }
}

TEST(GameHelperTablesTest, TypeAndAttributeLabels) {
    // What an unknown code gives differs by function, and callers see the difference: the
    // attribute and scope images give a null pointer, the category and the buffer code an empty
    // string, and the equip type falls back to ft_006.png. Code 5 shows all five at once.
    const struct {
        int code;
        const char* attr;
        const char* type;
        const char* category;
        const char* scope;
        const char* buffer;
    } rows[] = {
        {0, nullptr, "ft_006.png", "", "ft_015.png", ""},
        {1, "ft_003.png", "ft_003.png", "", "ft_010.png", "ft_003.png"},
        {2, "ft_005.png", "ft_005.png", "", "ft_014.png", "ft_005.png"},
        {3, "ft_006.png", "ft_006.png", "", nullptr, "ft_001.png"},
        {4, "ft_001.png", "ft_006.png", "ft_007.png", nullptr, "ft_006.png"},
        {5, nullptr, "ft_006.png", "", nullptr, ""},
        {6, nullptr, "ft_006.png", "ft_009.png", nullptr, ""},
        {7, nullptr, "ft_006.png", "ft_008.png", nullptr, ""},
    };
    // Compares contents, not addresses, and keeps null apart from "": a null matches only a null.
    // The test of b comes before the comparison because comparing a std::string with a null
    // pointer is undefined.
    auto same = [](const char* a, const char* b) { return (a == nullptr) ? b == nullptr : (b && std::string(a) == b); };
    for (const auto& row : rows) {
        // Three of the functions take the code as text and two as an int, so one row feeds both
        // forms.
        const std::string text = std::to_string(row.code);
        EXPECT_TRUE(same(GameHelper::getEquipAttrImage(row.code), row.attr)) << row.code;
        EXPECT_TRUE(same(GameHelper::getEquipTypeImage(text), row.type)) << row.code;
        EXPECT_TRUE(same(GameHelper::getMagicCategoryImage(text), row.category)) << row.code;
        EXPECT_TRUE(same(GameHelper::getMagicScopeImage(text), row.scope)) << row.code;
        EXPECT_TRUE(same(GameHelper::getMagicBufferCode(row.code), row.buffer)) << row.code;
    }
    // Capturing starts after the table, whose unknown codes would otherwise mix their messages
    // with the one for 9.
    enginetest::LogCapture log;
    GameHelper::getMagicBufferCode(9);
    EXPECT_TRUE(log.contains("getMagicBufferCode type error,type==9"));
    // Cleared so that the check below sees what the known code 2 logs, which must be nothing.
    log.clear();
    GameHelper::getMagicBufferCode(2);
    EXPECT_TRUE(enginetest::messageLines(log).empty());
}

TEST(GameHelperBitsTest, OnlyBitsZeroToThirtyAreRead) {
    // -1 has every bit set, so a false for it at bits 31, -1 and 64 can come from the range check
    // alone. 5 is binary 101, hence bits 0 and 2. The value 99999999999 does not fit 32 bits; bit
    // 30 is set both in the largest int and in its low 32 bits, so the row holds for either way of
    // narrowing it. "x" reads as 0.
    const struct {
        const char* value;
        int bit;
        bool set;
    } rows[] = {
        {"5", 2, true},           {"5", 1, false},  {"5", 0, true},          {"1073741824", 30, true},
        {"2147483647", 30, true}, {"-1", 30, true}, {"-1", 31, false},       {"-1", -1, false},
        {"-1", 64, false},        {"x", 0, false},  {"99999999999", 30, true}, {"4", 32, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(GameHelper::isBitSet(row.value, row.bit), row.set) << row.value << " bit " << row.bit;
    }
}

TEST(GameHelperClockTest, CurrentTimeFollowsTheGameClock) {
    {
        // The clock is replaced for the length of this block, and the advance shows that the time
        // is read again on each call and not remembered.
        modeltest::ScopedGameClock clock(1234567);
        EXPECT_EQ(GameHelper::getCurrentTime(), 1234567);
        clock.advance(100);
        EXPECT_EQ(GameHelper::getCurrentTime(), 1234667);
    }
    // The scope has ended, so the helper must be back on system time. The two clocks are read one
    // after the other, hence a tolerance of 5 seconds and not equality.
    const int64_t system = static_cast<int64_t>(std::time(nullptr));
    EXPECT_LE(std::llabs(GameHelper::getCurrentTime() - system), 5);
}

// Cases that read files from a bundle directory filled by put(), or that need unit texts from the
// language file.
class GameHelperBundleTest : public enginetest::BundleFixture {
protected:
    // No language texts until a case loads them, whatever ran before in the process.
    void SetUp() override {
        enginetest::BundleFixture::SetUp();
        // The language manager is a singleton. Without the reset, units loaded by one case would
        // still be there for the case that expects them to be missing. The base set-up runs first.
        LangMgr::getInstance()->resetForTesting();
    }
    // Writes the config that names the language file, then the file with the three unit texts, and
    // loads last because the load reads both. Keys 656, 377 and 442 are the ones formatBigNumber
    // looks up for thousand, ten thousand and hundred million.
    void loadUnits() {
        put("game.cfg", "LangFile=zh.xml\n");
        put("lang/zh.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><texts><t key=\"656\"><s>千</s></t>"
            "<t key=\"377\"><s>万</s></t><t key=\"442\"><s>亿</s></t></texts>");
        LangMgr::getInstance()->loadLangFile();
    }
};

TEST_F(GameHelperBundleTest, BigNumbersInBothModes) {
    loadUnits();
    // Mode 1 shortens from 1000 on; mode 0 writes numbers out in full up to 99999 and shortens
    // from 100000. Division drops the rest, with no rounding: 9999 is 9千 and 123456789 is 1亿.
    // Negative numbers and text that is no number give 0. A number too long for 64 bits stops at
    // 9223372036854775807, and divided by 100000000 that is 92233720368.
    const struct {
        const char* number;
        const char* mode1;
        const char* mode0;
    } rows[] = {
        {"0", "0", "0"},
        {"999", "999", "999"},
        {"1000", "1千", "1000"},
        {"1500", "1千", "1500"},
        {"9999", "9千", "9999"},
        {"10000", "1万", "10000"},
        {"99999", "9万", "99999"},
        {"100000", "10万", "10万"},
        {"250000", "25万", "25万"},
        {"99999999", "9999万", "9999万"},
        {"100000000", "1亿", "1亿"},
        {"123456789", "1亿", "1亿"},
        {"-5", "0", "0"},
        {"abc", "0", "0"},
        {"99999999999999999999", "92233720368亿", "92233720368亿"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(GameHelper::formatBigNumber(row.number, 1), row.mode1) << row.number;
        EXPECT_EQ(GameHelper::formatBigNumber(row.number, 0), row.mode0) << row.number;
        // Mode 7 stands for a value other than 0 and 1, and has to behave as mode 0.
        EXPECT_EQ(GameHelper::formatBigNumber(row.number, 7), row.mode0) << row.number;
    }
}

TEST_F(GameHelperBundleTest, BigNumberUnitsMissingFromTheLanguageFileAreEmpty) {
    // The number is still divided when its unit text is missing: 1500 / 1000 is 1, followed by
    // nothing. A caller therefore can't tell this from a plain 1.
    EXPECT_EQ(GameHelper::formatBigNumber("1500", 1), "1");
    EXPECT_EQ(GameHelper::formatBigNumber("250000", 0), "25");
}

TEST_F(GameHelperBundleTest, FileExistenceWithoutNotices) {
    put("data/full.bin", "abc");
    put("data/empty.bin", "");
    std::filesystem::create_directories(bundle.path() + "/data/folder");
    const std::string fifo = bundle.path() + "/data/pipe";
    // Opening a pipe for reading normally waits for a writer, so an existence test that simply
    // opened the name could hang here. The row needs a real pipe, hence the assert.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Only regular files count: an empty one exists, a folder and a pipe do not. A relative name
    // with ".." is refused even where it leads back to a file that is there, as
    // data/../data/full.bin does. An absolute path is accepted.
    const struct {
        std::string name;
        bool exists;
    } rows[] = {
        {"data/full.bin", true},      {"data/empty.bin", true}, {"data/missing.bin", false},
        {"data/folder", false},       {"data/pipe", false},     {"../data/full.bin", false},
        {"data/../data/full.bin", false}, {"", false},           {bundle.path() + "/data/full.bin", true},
    };
    for (const auto& row : rows) {
        // Turned off before each call so that the check after it proves something: isFileExist
        // leaves the notices on, whatever they were before.
        utils->setPopupNotify(false);
        enginetest::LogCapture log;
        EXPECT_EQ(GameHelper::isFileExist(row.name), row.exists) << row.name;
        EXPECT_TRUE(utils->isPopupNotify()) << row.name;
        // A missing file is an ordinary answer here, so the message of a failed read must not show
        // up in the log.
        EXPECT_FALSE(log.contains("Get data from file(")) << row.name;
    }
    enginetest::LogCapture log;
    // A refused name differs from a missing one in that it is logged, with the name as it was
    // given.
    EXPECT_FALSE(GameHelper::isFileExist("../../x"));
    EXPECT_TRUE(log.contains("refused resource name: ../../x"));
}

engine::CCString* str(const char* text) { return engine::CCString::create(text); }

// Looks at the first character alone, so "d1" and "d2" are equal keys whose second character
// reveals whether their order was kept. Texts must not be null.
bool byFirstChar(engine::CCObject* a, engine::CCObject* b) {
    return static_cast<engine::CCString*>(a)->getCString()[0] < static_cast<engine::CCString*>(b)->getCString()[0];
}
// Claims a < b and b < a at once, which breaks the strict weak ordering std::sort requires; given
// such a comparison, std::sort may read outside its range.
bool alwaysTrue(engine::CCObject*, engine::CCObject*) { return true; }

// Gives the array's order as one string, so a whole sort is checked with one comparison. An empty
// array gives "".
std::string joined(engine::CCArray* array) {
    std::string out;
    for (unsigned i = 0; i < array->count(); ++i) {
        if (i) out += ",";
        out += static_cast<engine::CCString*>(array->objectAtIndex(i))->getCString();
    }
    return out;
}

TEST(GameHelperSortTest, SortsInPlaceAndNeverLeavesTheArray) {
    // The strings and arrays below come from create() and are owned by the autorelease pool, so
    // one has to exist first.
    enginetest::ensurePool();
    engine::CCArray* one = engine::CCArray::create(str("x"), nullptr);
    GameHelper::sortArray(one, alwaysTrue);
    EXPECT_EQ(joined(one), "x");
    // An empty array and a null one must both return quietly; there is nothing to compare, so
    // reaching the next line is the check.
    GameHelper::sortArray(engine::CCArray::create(), byFirstChar);
    GameHelper::sortArray(nullptr, byFirstChar);

    // b1 stands before b2 and d1 before d2 on the way in, and they must come out in that order; an
    // unstable sort could swap them.
    engine::CCArray* letters = engine::CCArray::create(str("d1"), str("b1"), str("d2"), str("a1"), str("b2"), nullptr);
    GameHelper::sortArray(letters, byFirstChar);
    EXPECT_EQ(joined(letters), "a1,b1,b2,d1,d2") << "equal keys keep their order";

    // A comparison that is no order at all: every object is still there exactly once.
    engine::CCArray* many = engine::CCArray::create();
    // A hundred objects is well above the small sizes that library sorts often handle by plain
    // insertion, where a bad comparison may do no visible harm.
    for (int i = 0; i < 100; ++i) many->addObject(str(std::to_string(i).c_str()));
    GameHelper::sortArray(many, alwaysTrue);
    ASSERT_EQ(many->count(), 100u);
    // With 100 objects, values within 0 to 99 and no value seen twice, each value must be there
    // exactly once. The order itself is not checked, since this comparison defines none.
    std::vector<bool> seen(100, false);
    for (unsigned i = 0; i < many->count(); ++i) {
        const int value = std::atoi(static_cast<engine::CCString*>(many->objectAtIndex(i))->getCString());
        // Asserts and not expectations, because the value is used as an index into seen right
        // after.
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 100);
        EXPECT_FALSE(seen[value]);
        seen[value] = true;
    }
}

TEST(GameHelperDateTest, SeasonalDatesInUtcWhateverTheZone) {
    // Shanghai is eight hours ahead of UTC, so a date worked out in local time would differ from
    // the UTC one late in the UTC day. The C library takes the new zone over at tzset().
    enginetest::ScopedEnv zone("TZ", "Asia/Shanghai");
    tzset();
    // Rows at the edge of a day catch a use of local time: 1767830399 is still 7 January in UTC
    // and special, but 8 January in Shanghai, which is not. One second later the UTC date changes
    // and so does the answer. 26 and 27 January mark the start of another special span.
    const struct {
        int64_t seconds;
        bool special;
        const char* date;
    } rows[] = {
        {1767312000, true, "2026-01-02 00:00 UTC"},
        {1774828800, true, "2026-03-30 00:00 UTC"},
        {1771113600, false, "2026-02-15 00:00 UTC"},
        {1775088000, false, "2026-04-02 00:00 UTC"},
        {1767225599, false, "2025-12-31 23:59:59 UTC (already 1 January in Shanghai)"},
        {1772323199, true, "2026-02-28 23:59:59 UTC"},
        {1767830399, true, "2026-01-07 23:59:59 UTC"},
        {1767830400, false, "2026-01-08 00:00 UTC"},
        {1769385600, false, "2026-01-26 00:00 UTC"},
        {1769472000, true, "2026-01-27 00:00 UTC"},
    };
    for (const auto& row : rows) {
        // A new clock for each row, gone before the next one sets its own.
        modeltest::ScopedGameClock clock(row.seconds);
        EXPECT_EQ(GameHelper::isSpecialDate(), row.special) << row.date;
    }
}

TEST(GameHelperCellPathTest, KnownCellsLiveUnderCcbOthersAtTheTop) {
    struct Row {
        const char* name;
        const char* path;
    };
    // A name found in the table gets "ccb/" in front; any other just gets ".ccbi" added, the empty
    // name included. ServiceNewCell is not in the table and so stays at the top.
    const Row rows[] = {
        {"CommonInfo", "ccb/CommonInfo.ccbi"},
        {"CardsCell", "ccb/CardsCell.ccbi"},
        {"GongGaoCell", "ccb/GongGaoCell.ccbi"},  // the table's last entry
        {"commoninfo", "commoninfo.ccbi"},        // names match case and all
        {"ServiceNewCell", "ServiceNewCell.ccbi"},
        {"", ".ccbi"},
    };
    for (const Row& row : rows) EXPECT_EQ(GameHelper::cellScenePath(row.name), row.path) << row.name;
}

}  // namespace

namespace {

// Repeats a whole piece, which the fill constructor of std::string can't do for a character of
// several bytes such as 天.
std::string repeated(const std::string& piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

}  // namespace

// The start of a text by characters, a character's length read from its lead byte.
TEST(GameHelperTextCutTest, Utf8PrefixCountsCharactersByTheirLeadBytes) {
    // The count is in characters, so two characters of 修罗道 are six bytes. A count beyond the end
    // gives the whole text. Broken input must not read past the end: 0xff, which is no valid lead
    // byte, counts as one character, and 0xe4 announces three bytes but just two are left, so
    // those two are kept.
    const struct {
        std::string text;
        size_t count;
        std::string prefix;
    } cases[] = {
        {"ABC", 2, "AB"},
        {"修罗道", 2, "修罗"},
        {"a修罗", 2, "a修"},
        {"修罗", 5, "修罗"},
        {"", 3, ""},
        {"abc", 0, ""},
        {"\xff", 2, "\xff"},
        {"\xe4\xbf", 1, "\xe4\xbf"},
        {"\xf0\x9f\x98\x80x", 1, "\xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameHelper::utf8Prefix(c.text, c.count), c.prefix) << c.text;
}

// What a label shows of a long server text: a wrapping box holds (width / (size / 4)) per line
// times (height / size + 1) lines; a label without a width cuts each line to a screen side's
// worth and keeps as many lines as its height (or a screen side) holds and one.
TEST(GameHelperTextCutTest, AServerTextIsCutToWhatItsLabelShows) {
    // Exactly as long as the upper limit of a cut, so the last row needs the text twice to go
    // beyond it.
    const std::string letters(65536, 'a');
    // At size 20 a character counts as 5 wide, so 400 x 60 holds 80 per line and 3 + 1 lines.
    // Fractions round up: 401 / 5 gives 81 and 61 / 20 gives 4, plus one is 5. The rows without a
    // width or height fit a screen side of 1136: 1136 / 5 gives 228 characters, 1136 / 20 gives 57
    // + 1 lines. Sizes below 1 and NaN count as 1, so a width of 10 holds 40. An infinite width
    // must still end at 65,536 characters.
    const struct {
        const char* name;
        std::string text;
        float size, width, height;
        std::string shown;
    } cases[] = {
        {"a 400 x 60 box at 20", letters, 20, 400, 60, std::string(80 * 4, 'a')},
        {"a box of a fraction", letters, 20, 401, 61, std::string(81 * 5, 'a')},
        {"chinese by characters", repeated("天", 1000), 20, 400, 60, repeated("天", 320)},
        {"a box that grows down", letters, 20, 400, 0, std::string(80 * 58, 'a')},
        {"no box: one screen line", letters, 20, 0, 0, std::string(228, 'a')},
        {"no box, lines kept", repeated("ab\n", 1000), 20, 0, 0, repeated("ab\n", 57) + "ab"},
        {"no box, 60 high", repeated(std::string(300, 'x') + "\n", 10), 20, 0, 60,
         repeated(std::string(228, 'x') + "\n", 3) + std::string(228, 'x')},
        {"no box, a trailing line break kept", "名字\n", 20, 0, 0, "名字\n"},
        {"a short name as it is", "名字 name", 24, 100, 30, "名字 name"},
        {"empty", "", 20, 0, 0, ""},
        {"font size 0 counts as 1", letters, 0, 10, 0, std::string(40 * 1137, 'a')},
        {"font size NaN counts as 1", letters, std::nanf(""), 10, 2, std::string(40 * 3, 'a')},
        {"font size 0.5 counts as 1", letters, 0.5f, 10, 2, std::string(40 * 3, 'a')},
        {"an infinite box", letters + letters, 20, INFINITY, 60, letters},
        {"never more than 65,536", letters + letters, 1, 8000, 8000, letters},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameHelper::cutToLabel(c.text, c.size, c.width, c.height), c.shown) << c.name;
    }
}
