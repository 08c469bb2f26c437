// The text fields of the display records that getAward and parseAwardList make: every length
// of template text and name suffix is copied whole, and records made from reused blocks carry
// only their own texts, on any thread.  Also the room getAward makes in its array.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/AwardData.h"
#include "engine/base/CCArray.h"
#include "tests/support/model/ProtoBuild.h"
#include "tests/support/model/SampleDataFixture.h"

namespace pb = Q7::Protocol;
using modeltest::award;

namespace {

using AwardList = google::protobuf::RepeatedPtrField<pb::Award>;

AwardList awardsOf(std::initializer_list<pb::Award> list) {
    AwardList out;
    for (const pb::Award& a : list) *out.Add() = a;
    return out;
}

pb::Award companionAward(int64_t typeId) {
    pb::Award a = award(10, 0, 1);
    a.mutable_npc()->set_typeid_(typeId);
    return a;
}

struct Texts {
    std::string name, code, quality, description, count, id, iconStyle;
};

Texts textsOf(const engine::CCArray* list, unsigned i) {
    const auto* r = static_cast<const AwardData*>(list->data->arr[i]);
    return {r->name, r->code, r->quality, r->description, r->count, r->id, r->iconStyle};
}

void expectTexts(const engine::CCArray* list, const std::vector<Texts>& expected, const std::string& context) {
    ASSERT_EQ(list->count(), expected.size()) << context;
    for (unsigned i = 0; i < expected.size(); ++i) {
        const Texts got = textsOf(list, i);
        EXPECT_EQ(got.name, expected[i].name) << context << " record " << i;
        EXPECT_EQ(got.code, expected[i].code) << context << " record " << i;
        EXPECT_EQ(got.quality, expected[i].quality) << context << " record " << i;
        EXPECT_EQ(got.description, expected[i].description) << context << " record " << i;
        EXPECT_EQ(got.count, expected[i].count) << context << " record " << i;
        EXPECT_EQ(got.id, expected[i].id) << context << " record " << i;
        EXPECT_EQ(got.iconStyle, expected[i].iconStyle) << context << " record " << i;
    }
}

// Template texts of every length: a name and suffix that join to just within and just past
// 128 bytes, names and descriptions far longer, and the sample data's short ones.
class AwardRecordTextsTest : public modeltest::SampleDataFixture {
protected:
    const std::string suffix94 = std::string(40, 'u') + "魂";
    const std::string suffix308 = std::string(20, 's');
    const std::string magic1 = std::string(107, 'm');  // + suffix308 + "4": 128 bytes
    const std::string magic2 = std::string(108, 'n');  // + suffix308 + "5": 129 bytes
    const std::string npcName = std::string(300, 'p') + "伙伴";
    const std::string npcText = std::string(500, 'd') + "描述";

    void SetUp() override {
        modeltest::SampleDataFixture::SetUp();
        rewrite("lang/zh.xml", "<s>魂石</s>", "<s>" + suffix94 + "</s>");
        rewrite("lang/zh.xml", "<s>碎片</s>", "<s>" + suffix308 + "</s>");
        rewrite("config/XMagic.csv", "素心石珠,", magic1 + ",");
        rewrite("config/XMagic.csv", "空白符箓,", magic2 + ",");
        rewrite("config/XNpc.csv", "秦照夜,npc10002,落霞谷的少年剑客，嫉恶如仇。,", npcName + ",npc10002," + npcText + ",");
        for (const auto& [id, name] : sizedItemNames()) {
            rewrite("config/XItem.csv", id + "," + sampleItemName(id) + ",", id + "," + name + ",");
        }
        load();
    }

    // The name the sample data gives an item.
    static std::string sampleItemName(const std::string& id) {
        static const std::map<std::string, std::string> names = {
            {"40013", "培元丹"}, {"40016", "强化石"}, {"40017", "洗练石"}, {"40019", "化形丹"},
            {"40020", "合魂丹"}, {"40021", "招贤令"}, {"40022", "求贤令"}};
        return names.at(id);
    }

    // Item names of the lengths around the short texts' bounds (1, 3, 4, 7, 8, 15, 16).
    static std::vector<std::pair<std::string, std::string>> sizedItemNames() {
        return {{"40013", "a"},           {"40016", "abc"},
                {"40017", "abcd"},        {"40019", "abcdefg"},
                {"40020", "abcdefgh"},    {"40021", "abcdefghijklmno"},
                {"40022", "abcdefghijklmnop"}};
    }

    // Awards whose records carry long texts, and what they show.
    AwardList longAwards() const {
        return awardsOf({award(12, 200013, 3), award(12, 200024, 4), award(2, 10002, 5), companionAward(10002),
                         award(3, 20002, 9)});
    }
    std::vector<Texts> longTexts() const {
        return {
            {magic1 + suffix308 + "4", "magic20001", "0", "尚未炼化的石珠，静待主人。", "3", "20001", "1"},
            {magic2 + suffix308 + "5", "magic20002", "1", "一张未画符文的黄纸符箓。", "4", "20002", "1"},
            {npcName + suffix94, "npc10002", "1", npcText, "5", "10002", "0"},
            {npcName, "npc10002", "1", npcText, "1", "10002", "0"},
            {magic2, "magic20002", "1", "一张未画符文的黄纸符箓。", "1", "20002", "1"},
        };
    }
    // Awards whose records carry the sample data's short texts.
    AwardList shortAwards() const {
        return awardsOf({award(7, 40001, 1), award(5, 30012, 22), award(2, 10001, 333), award(8, 60009, 2)});
    }
    std::vector<Texts> shortTexts() const {
        return {
            {"银币", "item40001", "0", "三界通用的货币，购物强化都要用。", "1", "40001", "1"},
            {"焚天剑", "equip30012", "4", "剑身赤红如火，挥动时烈焰随行。", "22", "30012", "1"},
            {"林晚晴" + suffix94, "npc10001", "0", "青丘山下的采药女，心地纯善。", "333", "10001", "0"},
            {"踏雪麒麟", "horse60009", "2", "通体雪白的瑞兽，踏雪无痕。", "2", "60009", "1"},
        };
    }
};

TEST_F(AwardRecordTextsTest, LongNamesSuffixesAndDescriptionsAreCopiedWhole) {
    engine::CCArray* list = new engine::CCArray();
    GameHelper::getAward(longAwards(), list);
    expectTexts(list, longTexts(), "getAward");
    list->release();

    // The award strings of the same templates.
    list = new engine::CCArray();
    GameHelper::parseAwardList(list, "2:10002:5|10:10002:6|3:20002:7");
    expectTexts(list,
                {{npcName, "npc10002", "1", npcText, "5", "10002", "0"},
                 {npcName, "npc10002", "1", npcText, "6", "10002", "0"},
                 {magic2, "magic20002", "1", "一张未画符文的黄纸符箓。", "7", "20002", "1"}},
                "parseAwardList");
    list->release();
}

TEST_F(AwardRecordTextsTest, ReadingsAlternatingLongAndShortTextsKeepTheirOwn) {
    // Each reading's records come from the blocks of the one before: short texts where long
    // ones were, and long ones where short ones were.
    for (int round = 0; round < 4; ++round) {
        engine::CCArray* list = new engine::CCArray();
        const bool longFirst = round % 2 == 0;
        GameHelper::getAward(longFirst ? longAwards() : shortAwards(), list);
        GameHelper::getAward(longFirst ? shortAwards() : longAwards(), list);
        std::vector<Texts> expected = longFirst ? longTexts() : shortTexts();
        for (const Texts& t : longFirst ? shortTexts() : longTexts()) expected.push_back(t);
        expectTexts(list, expected, "round " + std::to_string(round));
        list->release();
    }
}

TEST_F(AwardRecordTextsTest, RecordsReadOnOneThreadAndFreedOnAnother) {
    for (int round = 0; round < 3; ++round) {
        engine::CCArray* made = new engine::CCArray();
        GameHelper::getAward(longAwards(), made);
        // The worker frees this thread's records, then reads its own from the freed blocks.
        engine::CCArray* read = new engine::CCArray();
        std::thread worker([&] {
            made->release();
            GameHelper::getAward(shortAwards(), read);
            GameHelper::getAward(longAwards(), read);
        });
        worker.join();
        std::vector<Texts> expected = shortTexts();
        for (const Texts& t : longTexts()) expected.push_back(t);
        expectTexts(read, expected, "round " + std::to_string(round));
        read->release();
    }
}

TEST_F(AwardRecordTextsTest, GetAwardMakesRoomForItsRecordsButNotForALongListOfNothing) {
    // Many awards after what the array holds: all of them arrive, in order.
    AwardList many;
    for (int i = 0; i < 1500; ++i) *many.Add() = award(i % 3 == 0 ? 6 : 7, 40001, i + 1);
    engine::CCArray* list = new engine::CCArray();
    GameHelper::getAward(shortAwards(), list);
    GameHelper::getAward(many, list);
    ASSERT_EQ(list->count(), 4u + 1000u);
    for (unsigned i = 4; i < list->count(); ++i) {
        const int award = static_cast<int>(i - 4) / 2 * 3 + 1 + static_cast<int>(i - 4) % 2;
        ASSERT_EQ(textsOf(list, i).count, std::to_string(award + 1)) << i;
    }
    list->release();

    // A long list whose awards make no record leaves the array small.
    AwardList nothing;
    for (int i = 0; i < 100000; ++i) *nothing.Add() = award(6, 1, 1);
    list = new engine::CCArray();
    GameHelper::getAward(nothing, list);
    EXPECT_EQ(list->count(), 0u);
    EXPECT_LE(list->capacity(), 2048u);
    list->release();
}

TEST_F(AwardRecordTextsTest, ManySoulAndFragmentNamesInOneReading) {
    // Twenty fragment names and two soul names, more than one reading joins ahead, twice over.
    AwardList awards;
    std::vector<std::string> names;
    for (int round = 0; round < 2; ++round) {
        for (int id = 200010; id <= 200029; ++id) {
            *awards.Add() = award(12, id, 1);
            const int fragment = id % 10 + 1;
            names.push_back((id < 200020 ? magic1 : magic2) + suffix308 + std::to_string(fragment));
        }
        *awards.Add() = award(2, 10001, 1);
        names.push_back("林晚晴" + suffix94);
        *awards.Add() = award(2, 10002, 1);
        names.push_back(npcName + suffix94);
    }
    engine::CCArray* list = new engine::CCArray();
    GameHelper::getAward(awards, list);
    ASSERT_EQ(list->count(), names.size());
    for (unsigned i = 0; i < names.size(); ++i) EXPECT_EQ(textsOf(list, i).name, names[i]) << i;
    list->release();
}

TEST_F(AwardRecordTextsTest, TextsOfEveryLengthAroundTheShortBounds) {
    AwardList awards;
    for (const auto& [id, name] : sizedItemNames()) *awards.Add() = award(7, std::stoll(id), 1);
    engine::CCArray* list = new engine::CCArray();
    GameHelper::getAward(awards, list);
    // Twice: the second reading's records come from the first one's blocks and buffers.
    GameHelper::getAward(awards, list);
    const auto names = sizedItemNames();
    ASSERT_EQ(list->count(), 2 * names.size());
    for (unsigned i = 0; i < list->count(); ++i) {
        const Texts texts = textsOf(list, i);
        EXPECT_EQ(texts.name, names[i % names.size()].second) << i;
        EXPECT_EQ(texts.id, names[i % names.size()].first) << i;
        EXPECT_EQ(texts.code, "item" + names[i % names.size()].first) << i;
    }
    list->release();
}

}  // namespace
