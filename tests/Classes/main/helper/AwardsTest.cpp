// Award strings, display records and views, award notices and the info pop-up requests,
// against the sample data loaded through the real loaders; the fallback and missing-template
// cases against a small written data set, where the absent ids are plain to see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/AwardData.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/model/ModelFixture.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/model/ProtoBuild.h"
#include "tests/support/model/SampleDataFixture.h"
#include "tests/support/model/SettledPools.h"

namespace pb = Q7::Protocol;
using modeltest::award;

namespace {

// The cast is unchecked, so index i must hold an AwardData. A list that also carries something
// else, such as the CCString in GetAwardAppendsAfterWhatTheArrayHolds, needs objectAtIndex for
// that entry.
AwardData* at(engine::CCArray* list, unsigned i) { return static_cast<AwardData*>(list->objectAtIndex(i)); }
// Gives the record types in list order, so one comparison shows which awards were kept and that
// their order held. It goes through at(), so the list may hold nothing but AwardData.
std::vector<int> types(engine::CCArray* list) {
    std::vector<int> out;
    for (unsigned i = 0; i < list->count(); ++i) out.push_back(at(list, i)->type);
    return out;
}

// One award string and the record parseAward must make of it (always shown as an icon).
struct ParsedAward {
    const char* text;
    int type;
    const char* name;
    // The id of the template shown, which is not always the id written in text: "5:99999:1"
    // expects "30012" when 99999 is absent. It is empty for a coin award such as "101:5000", which
    // names no template.
    const char* id;
    // Kept as text, as in the record. A missing third number gives "0", as "7:40001" does.
    const char* count;
    // "0" for the person types 2 and 10, "1" for the other types in these tables.
    const char* iconStyle;
    // True for type 2 alone. Type 10 reads the same person templates but yields a companion, not a
    // soul.
    bool soul;
};

// The ASSERT leaves this helper and not the calling test, so the remaining rows still run after a
// failure. It also guards at(list, 0) against an empty list. The award text follows each check
// because the line number is the same for all rows.
void expectParsedAward(const ParsedAward& row) {
    engine::CCArray* list = engine::CCArray::create();
    GameHelper::parseAward(list, row.text);
    ASSERT_EQ(list->count(), 1u) << row.text;
    AwardData* record = at(list, 0);
    EXPECT_EQ(record->type, row.type) << row.text;
    EXPECT_EQ(record->name, row.name) << row.text;
    EXPECT_EQ(record->id, row.id) << row.text;
    EXPECT_EQ(record->count, row.count) << row.text;
    EXPECT_EQ(record->iconStyle, row.iconStyle) << row.text;
    EXPECT_EQ(record->isSoul, row.soul) << row.text;
    EXPECT_EQ(record->displayMode, 0) << row.text;
}

// Each test calls load() itself, which leaves room to change the data first, as
// AbsentLanguageTextsAreEmpty does with dropTexts.
class AwardsTest : public modeltest::SampleDataFixture {};

// A small written data set: one template of each kind besides the fallback templates, and the
// texts the award names append.
class AwardTemplatesTest : public modeltest::ModelFixture {
protected:
    // Only sets up the tables and texts. load() is left to the tests, so that one of them can
    // still call dropEveryFallback before the data is read.
    void SetUp() override {
        ModelFixture::SetUp();
        table("XNpc.csv", {{{"id", "10002"}, {"name", "秦照夜"}, {"code", "npc10002"}, {"quality", "1"}}});
        table("XMagic.csv", {{{"id", "20002"}, {"name", "空白符箓"}, {"code", "magic20002"}}});
        table("XEquip.csv", {{{"id", "30001"}, {"name", "青锋剑"}, {"code", "equip30001"}}});
        table("XItem.csv", {{{"id", "40001"}, {"name", "银币"}, {"code", "item40001"}}});
        table("XHorse.csv", {{{"id", "60015"}, {"name", "赤焰狻猊"}, {"code", "horse60015"}}});
        // Text 94 follows the person's name in a soul award read by getAward, as in 林晚晴魂石. Text
        // 308 stands between a magic's name and its fragment number, as in 素心石珠碎片4.
        text(94, "魂石");
        text(308, "碎片");
    }
    // Has to run before load(). Without the fallback rows, a lookup of an absent id finds nothing,
    // where it would otherwise give the table's stand-by template.
    void dropEveryFallback() {
        for (const auto& entry : modeltest::fallbackTemplates()) dropFallback(entry.first);
    }
};

// Needs no fixture, since splitting reads no tables. Empty fields are skipped and take no slot: in
// "7::5" the 5 lands in the second slot, and the third keeps its -1. A field without digits does
// take its slot, as 0, and numbers after the third are ignored.
TEST(AwardStringTest, SplitColonIntsReadsUpToThreeNumbers) {
    const struct {
        const char* text;
        int a, b, c;
    } rows[] = {
        {"7:40001:2", 7, 40001, 2},     {"7::5", 7, 5, -1},          {"::7:5:", 7, 5, -1},
        {"3.9:20001:2.7", 3, 20001, 2}, {"7:40001:2:9:9", 7, 40001, 2}, {"", -1, -1, -1},
        {"abc", 0, -1, -1},             {"7:1e20:1", 7, 2147483647, 1}, {"7:-1e20:1", 7, -2147483647 - 1, 1},
        {"nan:1:1", 0, 1, 1},           {"inf:1", 2147483647, 1, -1},  {" 5 :x7: 2", 5, 0, 2},
        {"-5:40001:1", -5, 40001, 1},
    };
    for (const auto& row : rows) {
        // Refilled for each row, because splitColonInts leaves the slots it has no number for
        // untouched. The -1 therefore marks a missing field, while a field that is present but
        // unreadable gives 0.
        int numbers[3] = {-1, -1, -1};
        GameHelper::splitColonInts(row.text, numbers);
        EXPECT_EQ(numbers[0], row.a) << row.text;
        EXPECT_EQ(numbers[1], row.b) << row.text;
        EXPECT_EQ(numbers[2], row.c) << row.text;
    }
}

// How one field reads, wherever it stands: first, middle or last field of a string, before a
// ':' or at the end, and inside a list where it ends at '|' or at the end of the list.
struct FieldRow {
    const char* text;
    // The number cut towards zero and held within the range of int: "-1.9" gives -1 and
    // "2147483648" gives 2147483647.
    int value;
};
// Fields follow the C rules for atof: leading white space, one sign, exponents ("7e2" is 700), hex
// ("0X1p4" is 1 times 2 to the 4th, 16), inf and nan, with trailing text ignored. NaN becomes 0.
// The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int. A new row
// must not be empty or contain ':' or '|': an empty field is skipped, which would shift the slots
// expected by the tests that use this table.
const FieldRow kFieldRows[] = {
    {"0", 0},
    {"7", 7},
    {"-0", 0},
    {"+7", 7},
    {"-7", -7},
    {"007", 7},
    {"0000000000012", 12},
    {"-0000000005", -5},
    {"  7", 7},
    {"\t\n\v\f\r7", 7},
    {"7 ", 7},
    {" ", 0},
    {"-", 0},
    {"+", 0},
    {"--7", 0},
    {"+-7", 0},
    {"- 7", 0},
    {"999999999", 999999999},
    {"-999999999", -999999999},
    {"1000000000", 1000000000},
    {"2147483647", 2147483647},
    {"2147483648", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"-2147483649", -2147483647 - 1},
    {"4294967296", 2147483647},
    {"12345678901", 2147483647},
    {"99999999999999999999", 2147483647},
    {"-99999999999999999999", -2147483647 - 1},
    {"1.9", 1},
    {"-1.9", -1},
    {".5", 0},
    {"7.", 7},
    {"7e2", 700},
    {"7e", 7},
    {"7E+1", 70},
    {"1e-5", 0},
    {"1e400", 2147483647},
    {"-1e400", -2147483647 - 1},
    {"4e-400", 0},
    {"0x10", 16},
    {"0x", 0},
    {"0X1p4", 16},
    {"inf", 2147483647},
    {"-infinity", -2147483647 - 1},
    {"nan", 0},
    {"NaN(12)", 0},
    {"nan(", 0},
    {"x7", 0},
    {"7x", 7},
    {"12abc", 12},
    {"١٢", 0},
};

// Puts each field in first, middle and last place beside the known numbers 7, 40001 and 3, so a
// field that reads past its ':' or swallows its neighbour spoils a second slot as well. For "7e"
// in the middle, "7:7e:3" must still give 7, 7 and 3.
TEST(AwardStringTest, EachFieldReadsAsCAtofTruncatedAndSaturated) {
    for (const FieldRow& row : kFieldRows) {
        const std::string f = row.text;
        // Holds std::string rather than const char*, since the texts are joined at run time. The
        // last use repeats the field four times, and the fourth must be dropped: "7e2" gives 700
        // three times.
        const struct {
            std::string text;
            int a, b, c;
        } uses[] = {
            {f, row.value, -1, -1},
            {f + ":3", row.value, 3, -1},
            {"7:" + f, 7, row.value, -1},
            {"7:" + f + ":3", 7, row.value, 3},
            {"7:40001:" + f, 7, 40001, row.value},
            {f + ":" + f + ":" + f + ":" + f, row.value, row.value, row.value},
        };
        for (const auto& use : uses) {
            int numbers[3] = {-1, -1, -1};
            GameHelper::splitColonInts(use.text, numbers);
            EXPECT_EQ(numbers[0], use.a) << "'" << use.text << "'";
            EXPECT_EQ(numbers[1], use.b) << "'" << use.text << "'";
            EXPECT_EQ(numbers[2], use.c) << "'" << use.text << "'";
        }
    }
}

TEST(AwardStringTest, AZeroByteEndsAFieldButNotTheString) {
    int numbers[3] = {-1, -1, -1};
    // The length 7 has to be given, as a string built from the pointer alone would stop at the
    // zero byte and hold just "7:4". The middle field reads as 4 because the 9 lies behind the
    // zero byte. The ':' after it is still seen, so 3 fills the last slot.
    GameHelper::splitColonInts(std::string("7:4\0" "9:3", 7), numbers);
    EXPECT_EQ(numbers[0], 7);
    EXPECT_EQ(numbers[1], 4);
    EXPECT_EQ(numbers[2], 3);
}

// Runs the same fields through parseAwardList, where a field may also end at '|'. A number that
// ran on into the next piece would change the count or the type of a record.
TEST_F(AwardsTest, ListFieldsReadAsSingleAwardsDo) {
    load();
    for (const FieldRow& row : kFieldRows) {
        const std::string f = row.text;
        // The record keeps its count as text made from the number read, so "007" must come back as
        // "7" and "-1.9" as "-1".
        const std::string expected = std::to_string(row.value);
        // The count last in a piece and last in the list, the amount of a coin award likewise.
        const std::string list = "7:40001:" + f + "|101:" + f + "|7:40001:" + f + "|101:" + f;
        engine::CCArray* records = engine::CCArray::create();
        GameHelper::parseAwardList(records, list);
        ASSERT_EQ(records->count(), 4u) << "'" << list << "'";
        for (unsigned i = 0; i < 4; ++i) {
            EXPECT_EQ(at(records, i)->type, i % 2 == 0 ? 7 : 101) << "'" << list << "' " << i;
            EXPECT_EQ(at(records, i)->count, expected) << "'" << list << "' " << i;
        }
        // The same field as the id: the record shows the template it names (or the fallback).
        engine::CCArray* byId = engine::CCArray::create();
        // The second piece has no count, so here the id itself is the last field of the list.
        GameHelper::parseAwardList(byId, "5:" + f + ":1|5:" + f);
        engine::CCArray* single = engine::CCArray::create();
        // The reference award is written with the number already worked out: for "007" it is
        // "5:7:1". Both ways must then reach the same template, whether the id is in the table or
        // falls back.
        GameHelper::parseAward(single, "5:" + expected + ":1");
        ASSERT_EQ(byId->count(), 2u) << f;
        ASSERT_EQ(single->count(), 1u) << f;
        EXPECT_EQ(at(byId, 0)->id, at(single, 0)->id) << f;
        EXPECT_EQ(at(byId, 1)->id, at(single, 0)->id) << f;
    }
}

// The list is handled in two passes, first splitting and logging the pieces, then reading each one
// as an award. Empty pieces from a leading, doubled or trailing '|' are dropped before numbering,
// so the logged indexes run 0 to 3 without gaps.
TEST_F(AwardsTest, ParseAwardListLogsEveryPieceThenEveryAwardInOrder) {
    load();
    engine::CCArray* records = engine::CCArray::create();
    // Opened after load(), so that nothing logged while loading gets into the exact comparison
    // below.
    enginetest::LogCapture log;
    GameHelper::parseAwardList(records, "|7:40001:2||101:1e3|x:y|5: 30012 :-1.5|");
    const std::vector<std::string> lines = enginetest::messageLines(log);
    // The numbers are logged after reading, not as written: 1e3 shows as 1000, -1.5 as -1, and a
    // missing third number as 0. The piece "x:y" reads as type 0, so it is logged here but adds no
    // record.
    const std::vector<std::string> expected = {
        "Engine: 第0个奖励==7:40001:2",
        "Engine: 第1个奖励==101:1e3",
        "Engine: 第2个奖励==x:y",
        "Engine: 第3个奖励==5: 30012 :-1.5",
        "Engine: m_fData==7.000000,40001.000000,2.000000",
        "Engine: m_fData==101.000000,1000.000000,0.000000",
        "Engine: m_fData==0.000000,0.000000,0.000000",
        "Engine: m_fData==5.000000,30012.000000,-1.000000",
    };
    EXPECT_EQ(lines, expected);
    // The marker lines for made and destroyed records are not among the messageLines compared
    // above, so they are counted in the capture itself. Four made and one destroyed leave the
    // three records in the list.
    EXPECT_EQ(log.count("++++++++"), 4u) << "one record made per piece, recognised or not";
    EXPECT_EQ(log.count("--------"), 1u) << "the unrecognised piece's record";
    ASSERT_EQ(records->count(), 3u);
    EXPECT_EQ(at(records, 2)->count, "-1");
    EXPECT_EQ(at(records, 2)->name, "焚天剑");
}

// The counts run from 1 to 14 in list order, so each record can be matched to its own piece. If a
// repeated id handed back an earlier record, index 2 would show count 1 instead of 3.
TEST_F(AwardsTest, AwardListsRepeatingIdsGiveEqualRecords) {
    load();
    engine::CCArray* records = engine::CCArray::create();
    GameHelper::parseAwardList(records, "7:40001:1|5:30012:2|7:40001:3|2:10002:4|5:30012:5|7:40002:6|2:10002:7|"
                                        "10:10002:8|8:60009:9|3:20001:10|8:60009:11|3:20001:12|101:13|101:14");
    ASSERT_EQ(records->count(), 14u);
    const char* names[] = {"银币", "焚天剑", "银币", "秦照夜", "焚天剑", "元宝", "秦照夜",
                           "秦照夜", "踏雪麒麟", "素心石珠", "踏雪麒麟", "素心石珠", "银币", "银币"};
    for (unsigned i = 0; i < 14; ++i) {
        EXPECT_EQ(at(records, i)->name, names[i]) << i;
        EXPECT_EQ(at(records, i)->count, std::to_string(i + 1)) << i;
        // The list is the sole holder of each record. A repeated id must give a new object, as one
        // shared between two places would have a count of 2.
        EXPECT_EQ(at(records, i)->retainCount(), 1u) << i;
    }
    // Records 6 and 7 come from the same person, 10002, under types 2 and 10. The soul flag must
    // follow the award type and not stick to the template.
    EXPECT_EQ(at(records, 6)->isSoul, true);
    EXPECT_EQ(at(records, 7)->isSoul, false);
    EXPECT_EQ(at(records, 7)->iconStyle, "0");
    // A type 101 award has its own description. It shares the name 银币 with item 40001 but not that
    // item's text, so the two must not be served from the same data.
    EXPECT_EQ(at(records, 13)->description, "通用货币，可在商城和各类玩法中使用");
}

TEST_F(AwardsTest, ParseAwardListAppendsOneRecordPerRecognisedPiece) {
    load();
    engine::CCArray* list = engine::CCArray::create();
    // An empty list adds nothing and leaves the array usable: the same array takes the two awards
    // below.
    GameHelper::parseAwardList(list, "");
    EXPECT_EQ(list->count(), 0u);
    enginetest::LogCapture log;
    GameHelper::parseAwardList(list, "7:40001:2||5:30012:1|");
    ASSERT_EQ(list->count(), 2u);
    EXPECT_TRUE(log.contains("第0个奖励==7:40001:2"));
    EXPECT_TRUE(log.contains("第1个奖励==5:30012:1"));
    EXPECT_TRUE(log.contains("m_fData==7.000000,40001.000000,2.000000"));
    AwardData* item = at(list, 0);
    EXPECT_EQ(item->type, 7);
    EXPECT_EQ(item->name, "银币");
    // Code, quality and description come from the item's template, while the count comes from the
    // award string.
    EXPECT_EQ(item->code, "item40001");
    EXPECT_EQ(item->quality, "0");
    EXPECT_EQ(item->description, "三界通用的货币，购物强化都要用。");
    EXPECT_EQ(item->id, "40001");
    EXPECT_EQ(item->count, "2");
    EXPECT_EQ(item->iconStyle, "1");
    EXPECT_EQ(item->displayMode, 0);
    EXPECT_FALSE(item->isSoul);
    EXPECT_EQ(at(list, 1)->name, "焚天剑");
    EXPECT_EQ(at(list, 1)->retainCount(), 1u) << "the array holds the only reference";
}

// For type 101 the second number is the amount and not an id: "101:5000" gives count "5000" and an
// empty id. A soul's name here is the bare person's name; the suffix from text 94 is added in
// getAward, not in parseAward.
TEST_F(AwardsTest, ParseAwardPerType) {
    load();
    const ParsedAward rows[] = {
        {"7:40001", 7, "银币", "40001", "0", "1", false},
        {"101:5000", 101, "银币", "", "5000", "1", false},
        {"3.9:20001:2.7", 3, "素心石珠", "20001", "2", "1", false},
        {"2:10002:5", 2, "秦照夜", "10002", "5", "0", true},
        {"10:10003:1", 10, "苏映雪", "10003", "1", "0", false},
        {"8:60015:1", 8, "赤焰狻猊", "60015", "1", "1", false},
        {"7:40001:2:9:9", 7, "银币", "40001", "2", "1", false},
    };
    for (const ParsedAward& row : rows) expectParsedAward(row);
    engine::CCArray* coin = engine::CCArray::create();
    GameHelper::parseAward(coin, "101:5000");
    EXPECT_EQ(at(coin, 0)->code, "item026");
    // For type 101 the quality field holds an image file name rather than a grade, so code that
    // reads quality must look at the type first.
    EXPECT_EQ(at(coin, 0)->quality, "ic_004.png");
    EXPECT_EQ(at(coin, 0)->description, "通用货币，可在商城和各类玩法中使用");
}

// Types 12, 102 and 104 are skipped here although getAward makes records for them. Text without
// digits and nan read as type 0, and inf as the largest int, none of which is an award type. The
// same list is used throughout, so any record added would fail the later rows too.
TEST_F(AwardsTest, ParseAwardIgnoresOtherTypes) {
    load();
    engine::CCArray* list = engine::CCArray::create();
    for (const char* text : {"1:10:1", "4:10:1", "102:1:5", "12:200013:1", "no digits", "0:0:0", "-5:40001:1",
                             "nan:1:1", "104:40001:1", "inf:40001:1"}) {
        GameHelper::parseAward(list, text);
        EXPECT_EQ(list->count(), 0u) << text;
    }
    // Passes a recognised award, so the null list is the only thing out of order. The check is
    // that the call returns.
    GameHelper::parseAward(nullptr, "7:40001:1");
}

// createAwardV gives null for "" and "0", but "0:0:0" gives a view with its numbers filled in and
// its texts empty. A view keeps the id as written even when it shows the fallback: "101:500" shows
// 元宝匣 with id "500". So the second number of type 101 is an item id here, while parseAward takes
// it as the amount. The soul suffix stays apart from the name in nameSuffix.
TEST_F(AwardsTest, AwardViews) {
    load();
    EXPECT_EQ(GameHelper::createAwardV(""), nullptr);
    EXPECT_EQ(GameHelper::createAwardV("0"), nullptr);
    const struct {
        const char* text;
        int type;
        const char* name;
        const char* id;
        const char* count;
        const char* image;
        const char* frame;
        const char* suffix;
        bool soul;
    } rows[] = {
        {"101:40094:500", 101, "银币袋", "40094", "500", "friend001_b.png", "bg_022.png", "", false},
        {"101:500", 101, "元宝匣", "500", "0", "friend001_b.png", "bg_023.png", "", false},
        {"2:10002:5", 2, "秦照夜", "10002", "5", "friend001_b.png", "bg_021.png", "魂石", true},
        {"10:10004:1", 10, "陆青崖", "10004", "1", "friend001_b.png", "bg_023.png", "", false},
        {"8:60015:1", 8, "赤焰狻猊", "60015", "1", "friend001_b.png", "bg_023.png", "", false},
        {"0:0:0", 0, "", "0", "0", "", "", "", false},
        {"102:7:3", 102, "", "7", "3", "", "", "", false},
        {"12:200013:1", 12, "", "200013", "1", "", "", "", false},
    };
    for (const auto& row : rows) {
        AwardV* view = GameHelper::createAwardV(row.text);
        ASSERT_NE(view, nullptr) << row.text;
        EXPECT_EQ(view->type, row.type) << row.text;
        EXPECT_EQ(view->name, row.name) << row.text;
        EXPECT_EQ(view->id, row.id) << row.text;
        EXPECT_EQ(view->count, row.count) << row.text;
        EXPECT_EQ(view->image, row.image) << row.text;
        EXPECT_EQ(view->frame, row.frame) << row.text;
        EXPECT_EQ(view->nameSuffix, row.suffix) << row.text;
        EXPECT_EQ(view->isSoul, row.soul) << row.text;
        // The view comes with one reference that belongs to the caller and must be released; it is
        // not left to the pool.
        EXPECT_EQ(view->retainCount(), 1u);
        view->release();
    }
}

// Copies each award into the field, since the elements of an initializer list are const and cannot
// be moved out.
google::protobuf::RepeatedPtrField<pb::Award> awardListOf(std::initializer_list<pb::Award> list) {
    google::protobuf::RepeatedPtrField<pb::Award> out;
    for (const pb::Award& a : list) *out.Add() = a;
    return out;
}

// A companion is named by the nested npc message and not by the award's own id, which is 0 here.
// The count of 9 is there to be ignored: getAward must show "1" for a companion.
pb::Award companionAwardOf(int64_t typeId) {
    pb::Award a = award(10, 0, 9);
    pb::Npc* npc = a.mutable_npc();
    npc->set_typeid_(typeId);
    return a;
}

TEST_F(AwardsTest, GetAwardBuildsOneRecordPerListedType) {
    load();
    enginetest::LogCapture log;
    const auto awards = awardListOf({
        award(2, 10002, 7),        award(3, 20002, 5),       award(5, 30006, 5),     award(7, 40013, 4),
        award(8, 60009, 2),        companionAwardOf(10005),    award(12, 200013, 3),   award(101, 40095, 1000),
        award(102, 55, 6),         award(103, 56, 7),        award(107, 57, 8),      award(108, 58, 9),
        award(110, 59, 10),        award(6, 1, 1),           award(0, 1, 1),         award(104, 40016, 2),
    });
    engine::CCArray* list = engine::CCArray::create();
    // getAward fills the array it is given and returns that same array.
    EXPECT_EQ(GameHelper::getAward(awards, list), list);
    // Of the 16 awards, types 6 and 0 give no record and the rest keep their order, so 104, sent
    // last, comes straight after 110.
    EXPECT_EQ(types(list), (std::vector<int>{2, 3, 5, 7, 8, 10, 12, 101, 102, 103, 107, 108, 110, 104}));
    // Some counts and ids differ from what was sent. Type 3 shows "1" though 5 was sent, and 103,
    // 107 and 108 lose their ids while 102 and 110 keep theirs. The type 12 id 200013 splits into
    // magic 20001 and last digit 3, shown as fragment 4, one higher. Types 102, 103, 107, 108 and
    // 110 are the ones with displayMode 1.
    const struct {
        const char* name;
        const char* code;
        const char* quality;
        const char* description;
        const char* count;
        const char* id;
        const char* iconStyle;
        int displayMode;
        bool soul;
    } rows[] = {
        {"秦照夜魂石", "npc10002", "1", "落霞谷的少年剑客，嫉恶如仇。", "7", "10002", "0", 0, true},
        {"空白符箓", "magic20002", "1", "一张未画符文的黄纸符箓。", "1", "20002", "1", 0, false},
        {"踏云靴", "equip30006", "3", "以云纹锦缝制，行走如履平地。", "5", "30006", "1", 0, false},
        {"培元丹", "item40013", "5", "固本培元的丹药，伙伴进阶所需。", "4", "40013", "1", 0, false},
        {"踏雪麒麟", "horse60009", "2", "通体雪白的瑞兽，踏雪无痕。", "2", "60009", "1", 0, false},
        {"沈流萤", "npc10005", "4", "玄水宫琴师，琴音可惑人心神。", "1", "10005", "0", 0, false},
        {"素心石珠碎片4", "magic20001", "0", "尚未炼化的石珠，静待主人。", "3", "20001", "1", 0, false},
        {"元宝匣", "item40095", "3", "精致的木匣，内藏若干元宝。", "1000", "40095", "1", 0, false},
        {"体力", "", "ic_004.png", "体力用于挑战关卡，每半小时恢复一点", "6", "55", "1", 1, false},
        {"灵气", "", "ic_004.png", "灵气用于挑战竞技场，每半小时恢复一点", "7", "", "1", 1, false},
        {"功德", "ic_013.png", "ic_004.png", "功德可用于提升伙伴的修为", "8", "", "1", 1, false},
        {"神力", "ic_013.png", "ic_004.png", "神力用于神殿中的各项玩法", "9", "", "1", 1, false},
        {"战功", "ic_013.png", "ic_004.png", "战功可在帮派商店兑换奖励", "10", "59", "1", 1, false},
        {"强化石", "item40016", "0", "强化装备时消耗的矿石。", "2", "40016", "1", 0, false},
    };
    // Also keeps rows[i] within its bounds in the loop below.
    ASSERT_EQ(list->count(), std::size(rows));
    for (unsigned i = 0; i < list->count(); ++i) {
        AwardData* r = at(list, i);
        EXPECT_EQ(r->name, rows[i].name) << i;
        EXPECT_EQ(r->code, rows[i].code) << i;
        EXPECT_EQ(r->quality, rows[i].quality) << i;
        EXPECT_EQ(r->description, rows[i].description) << i;
        EXPECT_EQ(r->count, rows[i].count) << i;
        EXPECT_EQ(r->id, rows[i].id) << i;
        EXPECT_EQ(r->iconStyle, rows[i].iconStyle) << i;
        EXPECT_EQ(r->displayMode, rows[i].displayMode) << i;
        EXPECT_EQ(r->isSoul, rows[i].soul) << i;
    }
    EXPECT_TRUE(log.contains("getAward EntitySpirit se.typeid_()===10002"));
    EXPECT_TRUE(log.contains("新增伙伴，name==沈流萤，newNpc==10005"));
    EXPECT_TRUE(log.contains("获得碎片奖励，typeid＝＝20001,碎片4"));
    // Types 6 and 0 are dropped without this line. It reports a missing template, not an unknown
    // type.
    EXPECT_FALSE(log.contains("配置表里没有该数据"));
}

// An id has meaning only together with its type. 20001 is a magic under type 3, absent from the
// items, equipment and horses under types 7, 5 and 8, and a plain number under 102. A lookup
// remembered by id alone would return the wrong template here.
TEST_F(AwardsTest, GetAwardWithRepeatedIdsAcrossTypes) {
    load();
    enginetest::LogCapture log;
    // The same ids under different types, repeated, with missing templates in between.
    const auto awards = awardListOf({
        award(3, 20001, 1),       award(7, 20001, 2),      award(2, 19999, 3),     award(12, 200013, 4),
        award(12, 200024, 5),     award(2, 10002, 6),      companionAwardOf(10002),  award(3, 20001, 7),
        award(2, 19999, 8),       award(12, 200013, 9),    award(7, 20001, 10),    award(101, 40001, 11),
        award(104, 40001, 12),    award(5, 20001, 13),     award(8, 20001, 14),    award(2, 10002, 15),
        award(102, 20001, 16),    award(102, 20002, 17),   award(6, 20001, 18),    award(2, 10001, 19),
    });
    engine::CCArray* list = engine::CCArray::create();
    // Drops whatever was logged while the awards and the list were being built, so the marker
    // counts below belong to getAward alone.
    log.clear();
    GameHelper::getAward(awards, list);
    // 17 of the 20 awards remain. The two souls of the absent person 19999 and the type 6 award
    // are missing. Where a fallback is shown, the record takes the fallback's id: item 20001
    // appears as 40095.
    const struct {
        int type;
        const char* name;
        const char* id;
        const char* count;
    } rows[] = {
        {3, "素心石珠", "20001", "1"},         {7, "元宝匣", "40095", "2"},
        {12, "素心石珠碎片4", "20001", "4"}, {12, "空白符箓碎片5", "20002", "5"},
        {2, "秦照夜魂石", "10002", "6"},    {10, "秦照夜", "10002", "1"},
        {3, "素心石珠", "20001", "1"},          {12, "素心石珠碎片4", "20001", "9"},
        {7, "元宝匣", "40095", "10"},         {101, "银币", "40001", "11"},
        {104, "银币", "40001", "12"},       {5, "焚天剑", "30012", "13"},
        {8, "踏雪麒麟", "60009", "14"},         {2, "秦照夜魂石", "10002", "15"},
        {102, "体力", "20001", "16"},         {102, "体力", "20002", "17"},
        {2, "林晚晴魂石", "10001", "19"},
    };
    ASSERT_EQ(list->count(), std::size(rows));
    for (unsigned i = 0; i < list->count(); ++i) {
        EXPECT_EQ(at(list, i)->type, rows[i].type) << i;
        EXPECT_EQ(at(list, i)->name, rows[i].name) << i;
        EXPECT_EQ(at(list, i)->id, rows[i].id) << i;
        EXPECT_EQ(at(list, i)->count, rows[i].count) << i;
        EXPECT_EQ(at(list, i)->retainCount(), 1u) << i;
    }
    const std::vector<std::string> lines = enginetest::messageLines(log);
    // Souls, companions and fragments log a line each, while the other kinds here stay silent. The
    // soul line comes before the result of the lookup, so 19999 logs its id first and then the
    // missing template. A repeated award logs again each time.
    const std::vector<std::string> expected = {
        "Engine: getAward EntitySpirit se.typeid_()===19999",
        "Engine: 配置表里没有该数据",
        "Engine: 获得碎片奖励，typeid＝＝20001,碎片4",
        "Engine: 获得碎片奖励，typeid＝＝20002,碎片5",
        "Engine: getAward EntitySpirit se.typeid_()===10002",
        "Engine: 新增伙伴，name==秦照夜，newNpc==10002",
        "Engine: getAward EntitySpirit se.typeid_()===19999",
        "Engine: 配置表里没有该数据",
        "Engine: 获得碎片奖励，typeid＝＝20001,碎片4",
        "Engine: getAward EntitySpirit se.typeid_()===10002",
        "Engine: getAward EntitySpirit se.typeid_()===10001",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(log.count("++++++++"), awards.size()) << "one record made per award";
    // 20 made less 17 kept gives 3 destroyed. The type 6 award is among them, so a record is made
    // even for a type that is then refused.
    EXPECT_EQ(log.count("--------"), awards.size() - std::size(rows)) << "the records not kept";
}

TEST_F(AwardsTest, GetAwardAppendsAfterWhatTheArrayHolds) {
    load();
    engine::CCArray* list = engine::CCArray::create();
    engine::CCString* first = engine::CCString::create("kept");
    list->addObject(first);
    GameHelper::getAward(awardListOf({award(7, 40001, 1), award(6, 1, 1), award(5, 30012, 2)}), list);
    ASSERT_EQ(list->count(), 3u);
    // Compared as a plain object, because this entry is a CCString and at() would cast it to the
    // wrong class.
    EXPECT_EQ(list->objectAtIndex(0), first);
    EXPECT_EQ(at(list, 1)->name, "银币");
    EXPECT_EQ(at(list, 2)->name, "焚天剑");
    GameHelper::getAward(awardListOf({award(3, 20001, 1)}), list);
    ASSERT_EQ(list->count(), 4u);
    EXPECT_EQ(at(list, 3)->name, "素心石珠");
    // With no array to fill, the call returns null and does not make an array of its own.
    EXPECT_EQ(GameHelper::getAward(awardListOf({award(3, 20001, 1)}), nullptr), nullptr);
}

TEST_F(AwardsTest, ManyDifferentIdsRepeatedGiveTheirOwnTemplates) {
    load();
    // More different ids than one reading remembers, three times over: items of the table and
    // absent ids (which show the fallback item).
    std::vector<int> ids = {40001, 40002, 40003, 40004, 40005, 40013, 40016, 40017, 40019, 40020, 40021,
                            40022, 40023, 40043, 40094, 40095, 40097, 40125};
    // Adds 12 absent ids to the 18 from the table, so each round has 30 ids and the three rounds
    // give 90 awards.
    for (int absent = 50001; absent <= 50012; ++absent) ids.push_back(absent);
    std::string list;
    google::protobuf::RepeatedPtrField<pb::Award> awards;
    std::vector<std::string> expected;
    for (int round = 1; round <= 3; ++round) {
        for (int id : ids) {
            // The '|' after the last award makes no extra piece, so the number of records still
            // equals the number of awards.
            list += "7:" + std::to_string(id) + ":" + std::to_string(round) + "|";
            *awards.Add() = award(7, id, round);
            // 50000 divides the two groups: the table's ids lie below it and the absent ones start
            // at 50001. An absent id must show item 40095.
            expected.push_back(std::to_string(id < 50000 ? id : 40095));
        }
    }
    engine::CCArray* parsed = engine::CCArray::create();
    GameHelper::parseAwardList(parsed, list);
    engine::CCArray* read = engine::CCArray::create();
    GameHelper::getAward(awards, read);
    ASSERT_EQ(parsed->count(), expected.size());
    ASSERT_EQ(read->count(), expected.size());
    for (unsigned i = 0; i < expected.size(); ++i) {
        // The round is worked out from the position. With 30 ids, index 29 gives 29 / 30 + 1 = 1
        // and index 30 gives 2. A record carried over from an earlier round would show the lower
        // count.
        const std::string count = std::to_string(i / ids.size() + 1);
        for (AwardData* record : {at(parsed, i), at(read, i)}) {
            EXPECT_EQ(record->id, expected[i]) << i;
            EXPECT_EQ(record->name, ItemManager::getInstance()->getItemData(expected[i])->name) << i;
            EXPECT_EQ(record->code, "item" + expected[i]) << i;
            EXPECT_EQ(record->count, count) << i;
        }
    }
}

TEST_F(AwardsTest, AbsentLanguageTextsAreEmpty) {
    // Must come before load(). Text 94 is the soul suffix, 308 the fragment word and 124 the name
    // shown for type 102.
    dropTexts({94, 308, 124});
    load();
    engine::CCArray* list = engine::CCArray::create();
    GameHelper::getAward(awardListOf({award(2, 10002, 1), award(12, 200013, 1), award(102, 1, 1)}), list);
    // A missing text does not cost the player the award: the record is still made, with that part
    // of its name left empty. The fragment number stays, so 素心石珠碎片4 becomes 素心石珠4.
    ASSERT_EQ(list->count(), 3u);
    EXPECT_EQ(at(list, 0)->name, "秦照夜");
    EXPECT_EQ(at(list, 1)->name, "素心石珠4");
    EXPECT_EQ(at(list, 2)->name, "");
    AwardV* view = GameHelper::createAwardV("2:10002:1");
    EXPECT_EQ(view->nameSuffix, "");
    view->release();
}

TEST_F(AwardsTest, TakeAwardsPostsByKindAndLeavesNoList) {
    load();
    modeltest::NotificationRecorder recorder({"UIGetAwardRemind", "UIReturnGiftTaken"});
    // Empties the pools before the count is taken, so that objects still waiting there from
    // loading do not vanish later and upset the comparison with before.
    modeltest::settlePools();
    const int64_t before = engine::CCObject::liveObjectCount();
    // With no array given, takeAwards makes one itself. An empty award list still posts its
    // notice, with an empty array, so an observer has to cope with no records.
    GameHelper::takeAwards(awardListOf({}), nullptr, 0);
    ASSERT_EQ(recorder.entries().size(), 1u);
    EXPECT_EQ(recorder.entries()[0].name, "UIGetAwardRemind");
    auto* empty = static_cast<engine::CCArray*>(recorder.entries()[0].object);
    EXPECT_EQ(empty->count(), 0u);
    EXPECT_EQ(empty->retainCount(), 1u) << "only the observer keeps it";

    GameHelper::takeAwards(awardListOf({award(7, 40001, 1)}), nullptr, 1);
    ASSERT_EQ(recorder.entries().size(), 2u);
    EXPECT_EQ(recorder.entries()[1].name, "UIReturnGiftTaken");
    EXPECT_EQ(static_cast<engine::CCArray*>(recorder.entries()[1].object)->count(), 1u);

    GameHelper::takeAwards(awardListOf({award(7, 40001, 1)}), nullptr, 2);
    EXPECT_EQ(recorder.entries().size(), 2u) << "kind 2 posts nothing";
    recorder.clear();
    // The recorder has let go of the posted arrays just above; the pool must be drained as well
    // before counting, or objects waiting for release would look like leaks.
    enginetest::drainPool();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before) << "nothing outlives its holders";

    // Made with new, so the test owns one reference and no pool is involved. That makes the counts
    // exact: 2 while the recorder holds the array, 1 after it is cleared.
    engine::CCArray* given = new engine::CCArray();
    GameHelper::takeAwards(awardListOf({award(5, 30001, 1), award(3, 20001, 1)}), given, 0);
    EXPECT_EQ(given->count(), 2u);
    EXPECT_EQ(given->retainCount(), 2u) << "the caller's and the recorder's";
    recorder.clear();
    EXPECT_EQ(given->retainCount(), 1u);
    given->release();
}

TEST_F(AwardsTest, TemplateInfoRequests) {
    load();
    // Lists the item pop-up and the pack list too. The recorder is set up by name, so the rows
    // that expect nothing prove something only for the names given here.
    modeltest::NotificationRecorder recorder({"UIShowNPCInfo", "UIShowTemplateMagicInfo", "UIShowTemplateEquipeInfo",
                                              "UIShowTemplateItemInfo", "UIShowTemplateHorseInfo", "UIVIPAwardList"});
    PersonManager* persons = PersonManager::getInstance();
    // For persons the notice carries no object; the id and the mode travel through PersonManager.
    // Magic, equipment and horses send the id as a string. Item 40095 sends its pack, an award
    // list, in place of its id. The same id under type 101 posts nothing, so the type decides as
    // well.
    const struct {
        int type;
        const char* id;
        const char* posted;  // null: nothing
        const char* payload;  // null: no object
    } rows[] = {
        {2, "10002", "UIShowNPCInfo", nullptr},
        {10, "10003", "UIShowNPCInfo", nullptr},
        {3, "20001", "UIShowTemplateMagicInfo", "20001"},
        {5, "30001", "UIShowTemplateEquipeInfo", "30001"},
        {8, "60001", "UIShowTemplateHorseInfo", "60001"},
        {7, "40003", nullptr, nullptr},
        {7, "40001", nullptr, nullptr},
        {7, "40005", nullptr, nullptr},
        {7, "40095", "UIVIPAwardList", "7:40001:1|101:100:1"},
        {101, "40095", nullptr, nullptr},
        {12, "200013", nullptr, nullptr},
        {0, "1", nullptr, nullptr},
    };
    for (const auto& row : rows) {
        // Empties the recorder for each row, so that entry 0 belongs to this request and a row
        // expecting nothing does not see the one before.
        recorder.clear();
        GameHelper::showTemplateInfo(row.type, row.id, 2);
        if (!row.posted) {
            EXPECT_TRUE(recorder.entries().empty()) << row.type << " " << row.id;
            continue;
        }
        ASSERT_EQ(recorder.entries().size(), 1u) << row.type;
        EXPECT_EQ(recorder.entries()[0].name, row.posted);
        if (row.payload) {
            auto* text = dynamic_cast<engine::CCString*>(recorder.entries()[0].object);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(std::string(text->getCString()), row.payload);
            EXPECT_EQ(text->retainCount(), 2u) << "the recorder's and the pool's";
        } else {
            EXPECT_EQ(recorder.entries()[0].object, nullptr);
        }
        // The two person types open the same notice and differ in the mode set beforehand: 3 for a
        // soul, 2 for a companion.
        if (row.type == 2) {
            EXPECT_EQ(persons->getInfoMode(), 3);
            EXPECT_EQ(persons->getInfoNpcId(), "10002");
        }
        if (row.type == 10) {
            EXPECT_EQ(persons->getInfoMode(), 2);
            EXPECT_EQ(persons->getInfoNpcId(), "10003");
        }
    }
    recorder.clear();
    enginetest::drainPool();
}

TEST_F(AwardTemplatesTest, AbsentIdsShowTheFallbackTemplateOfTheirTable) {
    load();
    // The record shows the fallback's id and name but keeps the count that was sent. 1e20 and
    // -1e20 are held to the ends of the int range, which are not ids in the table, so they fall
    // back like 49999.
    const ParsedAward rows[] = {
        {"5:99999:1", 5, "焚天剑", "30012", "1", "1", false},
        {"7:1e20:1", 7, "元宝匣", "40095", "1", "1", false},
        {"7:-1e20:1", 7, "元宝匣", "40095", "1", "1", false},
        {"7:49999:4", 7, "元宝匣", "40095", "4", "1", false},
        {"3:29999:2", 3, "素心石珠", "20001", "2", "1", false},
        {"8:69999:1", 8, "踏雪麒麟", "60009", "1", "1", false},
        {"2:19999:5", 2, "林晚晴", "10001", "5", "0", true},
        {"10:19999:1", 10, "林晚晴", "10001", "1", "0", false},
        {"5:30001:3", 5, "青锋剑", "30001", "3", "1", false},  // a table's own row
    };
    for (const ParsedAward& row : rows) expectParsedAward(row);
    // From the server too, except for a soul: it shows only its own template.
    engine::CCArray* list = engine::CCArray::create();
    // The companion 19999 does fall back to 10001, although its table is the same one in which a
    // soul must find its own template.
    GameHelper::getAward(awardListOf({award(7, 49999, 2), award(3, 29999, 1), award(8, 69999, 1), award(5, 99999, 1),
                                   companionAwardOf(19999)}),
                         list);
    std::vector<std::string> ids;
    for (unsigned i = 0; i < list->count(); ++i) ids.push_back(at(list, i)->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"40095", "20001", "60009", "30012", "10001"}));
}

TEST_F(AwardTemplatesTest, MissingSoulTemplateGivesNoRecordAndALogLine) {
    load();
    enginetest::LogCapture log;
    engine::CCArray* list = engine::CCArray::create();
    GameHelper::getAward(awardListOf({award(2, 19999, 3), award(7, 40001, 1)}), list);
    // The award after the refused soul is still read; one missing template does not end the list.
    EXPECT_EQ(types(list), (std::vector<int>{7}));
    EXPECT_EQ(log.count("配置表里没有该数据"), 1u);
    // The lookup answers with the fallback for an absent id, so a null check on its result is not
    // enough to refuse the soul.
    ASSERT_NE(PersonManager::getInstance()->getNpcData("19999"), nullptr) << "though the table has its fallback";
    GameHelper::getAward(awardListOf({award(2, 10001, 2)}), list);
    ASSERT_EQ(list->count(), 2u);
    EXPECT_EQ(at(list, 1)->name, "林晚晴魂石") << "the fallback's own id is a template like any other";
}

TEST_F(AwardTemplatesTest, WithoutFallbacksAbsentIdsGiveNoRecord) {
    // Before load(), while the tables can still be changed.
    dropEveryFallback();
    load();
    modeltest::settlePools();
    const int64_t before = engine::CCObject::liveObjectCount();
    // Owned by the test and not by the pool, so the final object count depends on the releases
    // written out below.
    engine::CCArray* parsed = new engine::CCArray();
    for (const char* text : {"3:29999:1", "5:99999:1", "7:49999:1", "8:69999:1", "2:19999:1", "10:19999:1"}) {
        GameHelper::parseAward(parsed, text);
        EXPECT_EQ(parsed->count(), 0u) << text;
    }
    GameHelper::parseAwardList(parsed, "7:49999:1|7:40001:2|5:99999:1");
    EXPECT_EQ(types(parsed), (std::vector<int>{7})) << "the present template still shows";

    enginetest::LogCapture log;
    engine::CCArray* read = new engine::CCArray();
    // Nine awards name absent templates and one names item 40001. The fragment 299990 stands for
    // magic 29999, so it is the magic that is missing. With the person's fallback gone, the
    // companion gives no record either.
    GameHelper::getAward(awardListOf({award(3, 29999, 1), award(5, 99999, 1), award(7, 49999, 1), award(8, 69999, 1),
                                   award(2, 19999, 1), companionAwardOf(19999), award(12, 299990, 1),
                                   award(101, 49999, 1), award(104, 49999, 1), award(7, 40001, 3)}),
                         read);
    EXPECT_EQ(types(read), (std::vector<int>{7}));
    EXPECT_EQ(log.count("配置表里没有该数据"), 9u) << "one line for each award without a template";

    // Unlike parseAward, createAwardV still returns an object when the template is missing: the
    // texts are empty and the count is kept. Callers cannot take a non-null view as proof that the
    // template exists.
    AwardV* view = GameHelper::createAwardV("7:49999:2");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->name, "");
    EXPECT_EQ(view->image, "");
    EXPECT_EQ(view->count, "2");
    view->release();
    parsed->release();
    read->release();
    // Drained after the three releases and before the count, so that objects waiting in the pool
    // are gone when the comparison is made.
    enginetest::drainPool();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before) << "the records not kept die";
}

class SingleCharacterPackTest : public modeltest::SampleDataFixture {};

TEST_F(SingleCharacterPackTest, ItemWithAOneCharacterPackOpensTheItemPopUp) {
    // Replaces the pack list of one item by "0". The text matched runs over the line end into
    // 40095, which ties the change to the row just before that item. It must happen before load()
    // reads the file.
    rewrite("config/XItem.csv", "15,0,10,7:40001:1|101:100:1,7:40002:2\n40095",
            "15,0,10,0,7:40002:2\n40095");
    load();
    modeltest::NotificationRecorder recorder({"UIShowTemplateItemInfo", "UIVIPAwardList"});
    // A pack of a single character does not count as a pack, so the item's own pop-up opens. Item
    // 40095, with a real pack in TemplateInfoRequests, posts UIVIPAwardList instead.
    GameHelper::showTemplateInfo(7, "40094", 2);
    ASSERT_EQ(recorder.entries().size(), 1u);
    EXPECT_EQ(recorder.entries()[0].name, "UIShowTemplateItemInfo");
}

TEST_F(AwardsTest, QualityTexts) {
    load();
    // The grade arrives as text and is held between 0 and 5: "-3" reads as the lowest and "9" as
    // the highest. Text that is no number counts as 0. "99999999999" is too large for an int and
    // must end at the top grade, not wrap round to a low one.
    const struct {
        const char* grade;
        const char* text;
    } rows[] = {{"-3", "凡品"}, {"0", "凡品"}, {"1", "良品"}, {"2", "上品"}, {"3", "极品"},
                {"4", "仙品"},   {"5", "神品"}, {"9", "神品"}, {"x", "凡品"}, {"99999999999", "神品"}};
    for (const auto& row : rows) EXPECT_EQ(GameHelper::getQualityText(row.grade), row.text) << row.grade;
}

}  // namespace
