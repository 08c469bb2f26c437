// The protocol-number table, the response names and the byte and text utilities.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/framework/utils/Utils.h"
#include "Classes/main/model/SortAble.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "tests/support/TestSupport.h"

namespace {

// The names isResponseName must reject. With 192 names in the table and 21 here, 171 response
// names remain, so a name added to the table changes the counts below and, if it is no response,
// this list too.
const char* const kNonResponseNames[] = {"AllEquip", "AllFragment", "AllHorse", "AllItem", "AllMagic", "AllNpc", "AllSpirit", "AwardGet", "BattleResult", "CharacterInfo", "DataBuySaleItem", "DataGetAllAwardList", "DataGetSpirit", "DataUpdateHorseProperty", "DataUpdateNpcList", "GetNpc", "Get_CurrentTask", "Get_TaskAward", "MailReceived", "Notify_TaskComplished", "VersionTooLow"};

TEST(GoogleProtoTypeTest, NamesBeforeInitAreNull) {
    // Every test process starts with the table hidden; a test that ran init earlier in the
    // same process makes this case moot, so it checks only when nothing has.
    if (getGoogleProtoTypeName(1) != nullptr) GTEST_SKIP() << "table already made visible";
    // 1225 is the highest number of the table, so together with number 1 above both ends are seen
    // to be hidden before init.
    EXPECT_EQ(getGoogleProtoTypeName(1225), nullptr);
}

TEST(GoogleProtoTypeTest, LookupsAndGaps) {
    // Lookups answer null until init has run, so the rows below depend on this call.
    initGoogleProtoTypeNames();
    initGoogleProtoTypeNames();  // a second call changes nothing
    struct Row {
        int number;
        const char* name;
    };
    // Both ends of the table, 1 and 1225, and several numbers from the middle. The spelling of the
    // names is compared exactly, lower-case "generalError" included.
    const Row rows[] = {{1, "CharacterLogin"},      {1225, "DataTopUpGoodList"},
                        {1001, "generalError"},     {115, "Buy_LiudaoReviveTime"},
                        {451, "Get_CurrentTask"},   {452, "Get_TaskAward"},
                        {1002, "AnotherOnline"},    {1005, "KickedOff"}};
    for (const Row& row : rows) EXPECT_STREQ(getGoogleProtoTypeName(row.number), row.name);
    // The gaps lie inside a block (12, 17, 27), just past one (1009 follows 1008) and between
    // blocks (1100). 1212 is the one number missing from 1200..1225, which is why that block holds
    // 25 names over 26 numbers. The int limits catch a lookup that does arithmetic on the number
    // or indexes with it.
    for (int gap : {0, 12, 17, 27, 1009, 1010, 1011, 1100, 1212, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(getGoogleProtoTypeName(gap), nullptr) << gap;
}

// A set drops duplicates, so a set as large as the entry count proves that no number and no name
// occurs twice. The names go in as std::string and are therefore compared by text, not by pointer.
TEST(GoogleProtoTypeTest, UniqueNumbersAndNamesInRanges) {
    size_t count = 0;
    const GoogleProtoTypeEntry* entries = googleProtoTypeEntries(&count);
    ASSERT_EQ(count, 192u);
    std::set<int> numbers;
    std::set<std::string> names;
    for (size_t i = 0; i < count; ++i) {
        numbers.insert(entries[i].number);
        names.insert(entries[i].name);
    }
    EXPECT_EQ(numbers.size(), 192u);
    EXPECT_EQ(names.size(), 192u);
    struct Range {
        int low, high;
        int expected;
    };
    // The expected counts add up to 42 + 35 + 21 + 22 + 22 + 8 + 17 + 25 = 192. A new table entry
    // has to raise the count of its block as well as the totals.
    const Range ranges[] = {{1, 94, 42},     {101, 194, 35},   {211, 284, 21},  {301, 356, 22},
                            {401, 511, 22},  {1001, 1008, 8},  {1101, 1191, 17}, {1200, 1225, 25}};
    int total = 0;
    for (const Range& r : ranges) {
        int n = 0;
        for (int number : numbers)
            if (number >= r.low && number <= r.high) ++n;
        EXPECT_EQ(n, r.expected) << r.low << ".." << r.high;
        total += n;
    }
    // The ranges do not overlap, so a sum equal to the number of distinct numbers means that no
    // entry lies outside them.
    EXPECT_EQ(total, 192);
}

TEST(ResponseNamesTest, AreTheTableMinusTheTwentyOne) {
    initGoogleProtoTypeNames();
    MessageHandler* handler = MessageHandler::getInstance();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->responseNameCount(), 171u);
    std::set<std::string> excluded(std::begin(kNonResponseNames), std::end(kNonResponseNames));
    // A name written twice in the list would shrink the set and is caught here, before it can
    // distort the comparison.
    ASSERT_EQ(excluded.size(), 21u);
    size_t count = 0;
    const GoogleProtoTypeEntry* entries = googleProtoTypeEntries(&count);
    size_t responses = 0;
    for (size_t i = 0; i < count; ++i) {
        // The expectation is worked out per table entry, so wrong acceptances and wrong refusals
        // both show. A misspelt name in the exclusion list would leave its real name expected as a
        // response, and the sum below would come to 172.
        const bool expected = excluded.count(entries[i].name) == 0;
        EXPECT_EQ(handler->isResponseName(entries[i].name), expected) << entries[i].name;
        if (expected) ++responses;
    }
    EXPECT_EQ(responses, 171u);
    // Event names that are not protocol names must not pass for responses.
    for (const char* event : {"removeLoading", "reconnect", "netError", "connected", "connectError"})
        EXPECT_FALSE(handler->isResponseName(event)) << event;
    EXPECT_FALSE(handler->isResponseName("characterlogin"));  // case matters
    EXPECT_FALSE(handler->isResponseName(nullptr));
}

TEST(ByteUtilsTest, ReadWriteAndHostOrder) {
    const unsigned char a[4] = {1, 2, 3, 4};
    // The first byte is the most significant: 1 * 16777216 + 2 * 65536 + 3 * 256 + 4 = 16909060.
    EXPECT_EQ(readUInt32BE(a), 16909060u);
    // With all bits set, a byte that was sign-extended or shifted as a signed value would spoil
    // the result.
    const unsigned char b[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(readUInt32BE(b), 4294967295u);
    // The fifth byte is a guard: the write must touch exactly four bytes and leave 0xAA standing.
    unsigned char out[5] = {0, 0, 0, 0, 0xAA};
    writeUInt32LE(16909060u, out);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 3);
    EXPECT_EQ(out[2], 2);
    EXPECT_EQ(out[3], 1);
    EXPECT_EQ(out[4], 0xAA);
    // 10000 is 0x2710, so the low byte 0x10 comes first and 0x27 second. Starting one byte in, the
    // four bytes now cover the former guard, which becomes 0.
    writeUInt32LE(10000u, out + 1);  // unaligned
    EXPECT_EQ(out[1], 0x10);
    EXPECT_EQ(out[2], 0x27);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[4], 0);
    // Holds on little-endian hosts, the kind this test expects to run on.
    EXPECT_FALSE(isBigEndian());
}

TEST(LongToStringTest, DecimalText) {
    struct Row {
        long value;
        const char* text;
    };
    // The rows need a 64-bit long: 4294967296 is 2^32, which a detour through a 32-bit int would
    // turn into 0. LONG_MIN has no positive counterpart, so a conversion that negates first would
    // overflow on it.
    const Row rows[] = {{0, "0"},
                        {-15, "-15"},
                        {4294967296L, "4294967296"},
                        {LONG_MAX, "9223372036854775807"},
                        {LONG_MIN, "-9223372036854775808"}};
    for (const Row& row : rows) EXPECT_EQ(longToString(row.value), row.text);
}

// An array element with a sort key. The key is the text in battlepower; the tag takes no part in
// sorting and tells elements with equal keys apart in the output of describe.
class Sortable : public engine::CCObject, public SortAble {
public:
    // battlepower belongs to the base class, so it is assigned in the body and cannot stand in the
    // initializer list.
    explicit Sortable(const char* text, int tag_ = 0) : tag(tag_) { battlepower = text; }
    int tag;
};

// Builds the array in the order given and leaves it as the sole owner of its elements. The array
// itself is autoreleased, so a pool must exist before the call and the caller must not release it.
engine::CCArray* makeArray(const std::vector<std::pair<const char*, int>>& items) {
    engine::CCArray* array = engine::CCArray::create();
    for (const auto& item : items) {
        Sortable* s = new Sortable(item.first, item.second);
        array->addObject(s);
        // Gives up the reference that came with new; the array's own reference remains, hence the
        // retain count of 1 checked further down.
        s->release();
    }
    return array;
}

// Turns the order of an array into one comparable string: the key, then "#" and the tag when the
// tag is not 0. Keys 5 with tag 1 and 3 with tag 0 give "5#1,3"; an element that is no Sortable
// gives "?".
std::string describe(engine::CCArray* array) {
    std::string out;
    for (unsigned int i = 0; i < array->count(); ++i) {
        engine::CCObject* object = array->objectAtIndex(i);
        Sortable* s = dynamic_cast<Sortable*>(object);
        if (!out.empty()) out += ",";
        out += s != nullptr ? s->battlepower + (s->tag != 0 ? "#" + std::to_string(s->tag) : "")
                            : std::string("?");
    }
    return out;
}

TEST(SortNumericStringArrayTest, Orders) {
    enginetest::ensurePool();
    struct Row {
        std::vector<std::pair<const char*, int>> items;
        int order;
        const char* expected;
    };
    // Order 0 sorts upwards, 1 downwards, and the other orders tried, 2 and -1, leave the array as
    // it was. Keys are compared as numbers: "abc" counts as 0 and lands between -3 and 7, and "8x"
    // counts as 8. 99999999999 is clamped to 2147483647, ties with the real 2147483647 and so
    // stays in front of it.
    const std::vector<Row> rows = {
        {{{"10", 0}, {"9", 0}, {"100", 0}}, 0, "9,10,100"},
        {{{"10", 0}, {"9", 0}, {"100", 0}}, 1, "100,10,9"},
        {{{"10", 0}, {"9", 0}, {"100", 0}}, 2, "10,9,100"},
        {{{"10", 0}, {"9", 0}, {"100", 0}}, -1, "10,9,100"},
        {{{"7", 0}, {"abc", 0}, {"-3", 0}}, 0, "-3,abc,7"},
        {{{"5", 1}, {"3", 0}, {"5", 2}}, 0, "3,5#1,5#2"},
        {{{"5", 1}, {"3", 0}, {"5", 2}}, 1, "5#1,5#2,3"},
        {{{"99999999999", 0}, {"2147483647", 0}, {"1", 0}}, 0, "1,99999999999,2147483647"},
        {{{"-99999999999", 0}, {"-2147483648", 0}, {"0", 0}}, 1, "0,-99999999999,-2147483648"},
        {{{" 42", 0}, {"+7", 0}, {"8x", 0}}, 0, "+7,8x, 42"},
        {{}, 0, ""},
        {{{"1", 0}}, 1, "1"},
    };
    for (const Row& row : rows) {
        engine::CCArray* array = makeArray(row.items);
        // The same pointer comes back: the array is sorted in place and not copied.
        EXPECT_EQ(sortNumericStringArray(array, row.order), array);
        EXPECT_EQ(describe(array), row.expected) << "order " << row.order;
    }
    enginetest::drainPool();
}

// Long enough that an unstable sort would reorder equal keys; each element keeps its hold.
TEST(SortNumericStringArrayTest, EqualKeysKeepTheirOrderInALongArray) {
    enginetest::ensurePool();
    const char* const keys[] = {"2", "0", "1"};
    std::vector<std::pair<const char*, int>> items;
    // Tags start at 1 because describe leaves out a tag of 0. i % 3 picks "0" for 1, 4, 7, "1" for
    // 2, 5, 8 and "2" for 3, 6, 9, which gives 20 elements per key.
    for (int i = 1; i <= 60; ++i) items.emplace_back(keys[i % 3], i);
    for (int order : {0, 1}) {
        engine::CCArray* array = makeArray(items);
        sortNumericStringArray(array, order);
        std::string expected;
        for (int group = 0; group < 3; ++group) {
            // Sorting downwards reverses the groups but not the elements within one: order 0
            // begins "0#1,0#4", order 1 begins "2#3,2#6". Sorting upwards and then reversing the
            // result would fail here.
            const int wanted = order == 0 ? group : 2 - group;
            for (int i = 1; i <= 60; ++i) {
                if (std::string(keys[i % 3]) != std::to_string(wanted)) continue;
                if (!expected.empty()) expected += ",";
                expected += std::to_string(wanted) + "#" + std::to_string(i);
            }
        }
        EXPECT_EQ(describe(array), expected) << "order " << order;
        // One reference per element shows that moving it between slots neither lost nor added a
        // hold.
        for (unsigned int i = 0; i < array->count(); ++i) EXPECT_EQ(array->objectAtIndex(i)->retainCount(), 1u);
    }
    enginetest::drainPool();
}

// The slots are rewritten in place: a full array is sorted without growing (an insert and a
// remove per slot grew it and moved its tail each time, minutes for a list at the body cap).
TEST(SortNumericStringArrayTest, AFullArraySortsInPlaceWithoutGrowing) {
    enginetest::ensurePool();
    const char* const keys[] = {"30", "10", "20", "40", "30", "10", "20"};
    engine::CCArray* array = engine::CCArray::createWithCapacity(7);
    for (int i = 0; i < 7; ++i) {
        Sortable* s = new Sortable(keys[i], i);
        array->addObject(s);
        s->release();
    }
    const unsigned int capacity = array->capacity();
    // The precondition of the test: with no free slot, a single extra insert would have to grow
    // the array and show in the capacity.
    ASSERT_EQ(array->count(), capacity);
    sortNumericStringArray(array, 1);
    EXPECT_EQ(array->capacity(), capacity);
    // Only the key of the first element is compared; the whole text begins "40#3", since 40 was
    // added at index 3.
    EXPECT_EQ(describe(array).substr(0, 2), "40");
    for (unsigned int i = 0; i < array->count(); ++i) EXPECT_EQ(array->objectAtIndex(i)->retainCount(), 1u);
    enginetest::drainPool();
}

TEST(SortNumericStringArrayTest, ElementWithoutSortAblePartSortsAsZero) {
    enginetest::ensurePool();
    // Objects left in the pool by earlier tests must be gone before the baseline is taken, or
    // their later release would hide a leak.
    enginetest::drainPool();
    const int64_t live = engine::CCObject::liveObjectCount();
    {
        engine::CCArray* array = makeArray({{"5", 0}, {"-2", 0}});
        engine::CCString* plain = engine::CCString::create("not sortable");
        // The plain string has no key and counts as 0, so it has to move from the front to between
        // -2 and 5.
        array->insertObject(plain, 0);
        sortNumericStringArray(array, 0);
        EXPECT_EQ(describe(array), "-2,?,5");
    }
    enginetest::drainPool();
    // The array and the string were autoreleased and the elements belong to the array, so draining
    // the pool must bring the count back to the baseline.
    EXPECT_EQ(engine::CCObject::liveObjectCount(), live);
}

// Leading blanks are skipped and reading stops at the first character that is no digit, so "
// -12abc" gives -12. Text without a number gives 0, and a number beyond the int range stops at the
// nearer limit.
TEST(SortTextValueTest, ClampsInsteadOfOverflowing) {
    EXPECT_EQ(sortTextValue("99999999999"), INT_MAX);
    EXPECT_EQ(sortTextValue("-99999999999"), INT_MIN);
    EXPECT_EQ(sortTextValue("  -12abc"), -12);
    EXPECT_EQ(sortTextValue("abc"), 0);
    EXPECT_EQ(sortTextValue(""), 0);
}

}  // namespace
