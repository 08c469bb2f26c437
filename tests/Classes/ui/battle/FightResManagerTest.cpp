/*
 * Checks how weapons, secret arts and buffs become effect names, and when the effect files are
 * registered and released. The name lookups take small hand-made models or rows of the sample
 * data. The loading tests build a battle record, give its rounds to preloadBattle and look for the
 * expected paths in the shared armature data manager, before and after destroyInstance. The keeper
 * is a single instance made on demand, and the banner test needs none to exist when it starts.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/ui/battle/action/FightActionCenter.h"
#include "Classes/ui/battle/action/FightResManager.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "tests/support/battle/BattleTestSupport.h"

namespace {

using namespace battletest;

class FightResManagerTest : public BattleFixture {
protected:
    // Copies the paths of the files now registered. The copy is a snapshot, so a set taken before
    // destroyInstance does not change with it.
    static std::set<std::string> registered() {
        std::set<std::string> out;
        for (const auto& entry :
             engine::extension::CCArmatureDataManager::sharedArmatureDataManager()->getRelativeDatas()) {
            out.insert(entry.first);
        }
        return out;
    }
    // Type and quality are texts, so a row can also hold empty or unknown values. The weapon is
    // autoreleased: the test does not release it and must not keep it beyond its own body.
    static WuGong* weapon(const std::string& type, const std::string& quality) {
        auto* magic = new WuGong();
        magic->autorelease();
        magic->magicPowerType = type;
        magic->quality = quality;
        return magic;
    }
    static Mifa* art(const std::string& code) {
        auto* mifa = new Mifa();
        mifa->autorelease();
        mifa->code = code;
        return mifa;
    }
};

TEST_F(FightResManagerTest, MagicEffectNamesByElementAndQuality) {
    struct Row {
        const char* type;
        const char* quality;
        const char* charge;
        const char* launch;
        const char* hit;
    };
    // The type picks the element: "4" huo, "6" du, "7" lei. The quality picks the ending of the
    // launch and hit names: 04 for 0 to 2, 03 for 3, 02 for 4 and 01 for 5. The charge name has no
    // such ending, so "4"/"0" and "4"/"3" share eft_zhandou_xuqihuo.
    const std::vector<Row> rows = {
        {"4", "0", "eft_zhandou_xuqihuo", "eft_zhandou_fadonghuo04", "eft_zhandou_shoujihuo04"},
        {"4", "3", "eft_zhandou_xuqihuo", "eft_zhandou_fadonghuo03", "eft_zhandou_shoujihuo03"},
        {"6", "1", "eft_zhandou_xuqidu", "eft_zhandou_fadongdu04", "eft_zhandou_shoujidu04"},
        {"6", "4", "eft_zhandou_xuqidu", "eft_zhandou_fadongdu02", "eft_zhandou_shoujidu02"},
        {"7", "2", "eft_zhandou_xuqilei", "eft_zhandou_fadonglei04", "eft_zhandou_shoujilei04"},
        {"7", "5", "eft_zhandou_xuqilei", "eft_zhandou_fadonglei01", "eft_zhandou_shoujilei01"},
        // Outside the tables: thunder, quality index 0.
        {"1", "5", "eft_zhandou_xuqilei", "eft_zhandou_fadonglei01", "eft_zhandou_shoujilei01"},
        {"4", "9", "eft_zhandou_xuqihuo", "eft_zhandou_fadonghuo04", "eft_zhandou_shoujihuo04"},
        {"", "", "eft_zhandou_xuqilei", "eft_zhandou_fadonglei04", "eft_zhandou_shoujilei04"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + "/" + row.quality);
        WuGong* magic = weapon(row.type, row.quality);
        // The second argument is the phase: 0 charge, 1 launch, 2 hit. Any phase past these, such
        // as 3, gives an empty name.
        EXPECT_EQ(FightResManager::getMagicEffect(magic, 0), row.charge);
        EXPECT_EQ(FightResManager::getMagicEffect(magic, 1), row.launch);
        EXPECT_EQ(FightResManager::getMagicEffect(magic, 2), row.hit);
        EXPECT_EQ(FightResManager::getMagicEffect(magic, 3), "");
        // With true the same name comes back as a file path, in which it serves as both folder and
        // file name.
        EXPECT_EQ(FightResManager::getMagicEffect(magic, 1, true),
                  std::string("image/battle/") + row.launch + "/" + row.launch + ".ExportJson");
    }
    // No weapon is treated like an unknown type and falls back to thunder.
    EXPECT_EQ(FightResManager::getMagicEffect(nullptr, 0), "eft_zhandou_xuqilei");
}

TEST_F(FightResManagerTest, SampleWeaponOfTheTutorialIsThunderQualityTwo) {
    WuGong* magic = ItemManager::getInstance()->getMagicData("20059");
    ASSERT_NE(magic, nullptr);
    // These are table indexes, not the weapon's texts. Quality index 2 leads to the ending 02
    // here, while the quality text "2" leads to 04 in the table test above.
    EXPECT_EQ(FightResManager::indexByMagic(magic), 2);
    EXPECT_EQ(FightResManager::indexByQuality(magic), 2);
    EXPECT_EQ(FightResManager::getLaunchEffect(magic), "eft_zhandou_fadonglei02");
    EXPECT_EQ(FightResManager::getHitEffect(magic), "eft_zhandou_shoujilei02");
    // Every sample weapon has an element of the table.
    std::set<int> elements;
    for (const char* id : {"20001", "20002", "20003", "20004", "20005", "20006", "20008", "20059"}) {
        WuGong* row = ItemManager::getInstance()->getMagicData(id);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->magicPowerType == "4" || row->magicPowerType == "6" || row->magicPowerType == "7") << id;
        elements.insert(FightResManager::indexByMagic(row));
    }
    // The set drops repeats, so a size of 3 means that the eight weapons together cover all three
    // elements.
    EXPECT_EQ(elements.size(), 3u);
}

TEST_F(FightResManagerTest, SecretArtNumbersAndTheActivatedNames) {
    struct Row {
        const char* code;
        const char* name;
    };
    // The number in the code picks the entry, and letters before it are passed over, as in
    // "skill015". "00" and "016" lie just outside the table at either end, and 099999999999 is too
    // large for 32 bits; each falls back to the first entry instead of reading past the table.
    const std::vector<Row> rows = {
        {"01", "eft_zhandou_lianji"},        {"02", "eft_zhandou_buffjiagong"}, {"04", "eft_zhandou_baoji"},
        {"05", "eft_zhandou_poji"},          {"06", "eft_zhandou_buffjiangong"}, {"07", "eft_zhandou_buffjianfang"},
        {"012", "eft_zhandou_buqu"},         {"skill015", "eft_zhandou_buffjiagong"},
        // Outside the table: the first entry.
        {"abc", "eft_zhandou_lianji"},       {"016", "eft_zhandou_lianji"}, {"00", "eft_zhandou_lianji"},
        {"099999999999", "eft_zhandou_lianji"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FightResManager::getMifaEffect(art(row.code)), row.name) << row.code;
    }
    EXPECT_EQ(FightResManager::getMifaEffect(art("07"), true),
              "image/battle/eft_zhandou_buffjianfang/eft_zhandou_buffjianfang.ExportJson");
    // The sample rows: 80007 is "07", 80006 "06", 80012 "012"; a missing skill gives the first.
    EXPECT_EQ(FightResManager::getBuffEffect(buffOf(1, 1, 80007)), "eft_zhandou_buffjianfang");
    // The last argument marks the buff as activated, which swaps the name for its counterpart:
    // 80007 goes from buffjianfang to buffjiafang, and 80006 from buffjiangong to buffjiagong.
    EXPECT_EQ(FightResManager::getBuffEffect(buffOf(1, 1, 80007, true)), "eft_zhandou_buffjiafang");
    EXPECT_EQ(FightResManager::getBuffEffect(buffOf(1, 1, 80006)), "eft_zhandou_buffjiangong");
    EXPECT_EQ(FightResManager::getBuffEffect(buffOf(1, 1, 80006, true)), "eft_zhandou_buffjiagong");
    EXPECT_EQ(FightResManager::getBuffEffect(buffOf(1, 1, 80012)), "eft_zhandou_buqu");
    EXPECT_EQ(FightResManager::getBuffEffect(buffOf(1, 1, 80003, true)), "eft_zhandou_buffjiafang");
    EXPECT_EQ(FightResManager::getBuffEffect(buffOf(1, 1, 99999)), "eft_zhandou_lianji");
    EXPECT_TRUE(FightResManager::isBuquEffect("eft_zhandou_buqu"));
    EXPECT_FALSE(FightResManager::isBuquEffect("eft_zhandou_lianji"));
    EXPECT_EQ(FightResManager::getMifaGlowEffect(), "eft_zhandou_mifaguang");
}

TEST_F(FightResManagerTest, NamesOutsideTheTablesAreLoggedOncePerName) {
    // The capture has to exist before the first lookup, since that is the call that writes the
    // line. The code is used by no other test here, so its one line cannot have been spent
    // earlier.
    enginetest::LogCapture log;
    FightResManager::getMifaEffect(art("xyz-once"));
    FightResManager::getMifaEffect(art("xyz-once"));
    int lines = 0;
    // The comparison adds 1 for a line that holds the name and 0 for any other.
    for (const std::string& line : log.lines()) lines += line.find("xyz-once") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(FightResManagerTest, BannersAreLoadedWhenAskedAndTheStartOneKeepsItsSpelling) {
    EXPECT_FALSE(FightResManager::hasInstance());
    // Asking for a banner both creates the keeper and registers the banner's file. The name starts
    // with "zhangdou" where the other two have "zhandou"; it must stay so, because the path
    // checked below is built from the same spelling.
    EXPECT_EQ(FightResManager::getStartBanner(), "eft_jiemian_zhangdoukaishi");
    EXPECT_TRUE(FightResManager::hasInstance());
    EXPECT_EQ(FightResManager::getWinBanner(), "eft_jiemian_zhandoushenli");
    EXPECT_EQ(FightResManager::getWinBanner(), "eft_jiemian_zhandoushenli");
    EXPECT_EQ(FightResManager::getFailBanner(), "eft_jiemian_zhandoushibai");
    const auto paths = registered();
    EXPECT_EQ(paths.count("image/battle/eft_jiemian_zhangdoukaishi/eft_jiemian_zhangdoukaishi.ExportJson"), 1u);
    EXPECT_EQ(paths.count("image/battle/eft_jiemian_zhandoushenli/eft_jiemian_zhandoushenli.ExportJson"), 1u);
    // Ending the keeper leaves the banners loaded; a second end does nothing.
    FightResManager::destroyInstance();
    FightResManager::destroyInstance();
    EXPECT_FALSE(FightResManager::hasInstance());
    EXPECT_EQ(registered().count("image/battle/eft_jiemian_zhandoushenli/eft_jiemian_zhandoushenli.ExportJson"), 1u);
}

TEST_F(FightResManagerTest, OneWeaponInThreeTurnsIsLoadedAndReleasedOnce) {
    // 20003 is thunder of quality 2; 20002 (poison) is used only in a consequence.
    DT_BattleResult* record =
        battleOf({roundOf({actionOf(100, 1, 2, 20003, {actionOf(-1, 1, 2, 20002)}), actionOf(100, 2, 2, 20003)}),
                roundOf({actionOf(100, 1, 2, 20003)})});
    FightResManager* keeper = FightResManager::getInstance();
    keeper->preloadBattle(record->getRounds());
    // 20003 is used three times over two rounds but is listed once. 20002 is not listed, because
    // weapons are not collected from consequences.
    EXPECT_EQ(keeper->magicIds(), std::vector<int64_t>{20003});
    const auto loaded = registered();
    EXPECT_EQ(loaded.count(FightResManager::getEffectPath("eft_zhandou_xuqilei")), 1u);
    EXPECT_EQ(loaded.count(FightResManager::getEffectPath("eft_zhandou_fadonglei04")), 1u);
    EXPECT_EQ(loaded.count(FightResManager::getEffectPath("eft_zhandou_shoujilei04")), 1u);
    // The poison charge effect would be here if the consequence's weapon had been loaded.
    EXPECT_EQ(loaded.count(FightResManager::getEffectPath("eft_zhandou_xuqidu")), 0u);
    // No buffs: no glow.
    EXPECT_EQ(loaded.count(FightResManager::getEffectPath("eft_zhandou_mifaguang")), 0u);
    FightResManager::destroyInstance();
    // Unlike the banners, effects loaded for a battle go with the keeper.
    EXPECT_EQ(registered().count(FightResManager::getEffectPath("eft_zhandou_fadonglei04")), 0u);
}

TEST_F(FightResManagerTest, BuffListsBringTheGlowAndEachBuffsEffect) {
    // The buffs sit in three places: two lists of the action and one of the round itself. Each has
    // a different effect, so a list that was passed over would leave one name missing below: 80012
    // brings buqu, the activated 80007 buffjiafang and 80001 lianji.
    DT_BattleResult* record = battleOf({roundOf({actionOf(100, 1, 1, 0, {}, {buffOf(100, 1, 80012)}, {buffOf(-1, 2, 80007, true)})},
                                            {buffOf(100, 1, 80001)})});
    FightResManager::getInstance()->preloadBattle(record->getRounds());
    const auto loaded = registered();
    for (const char* name : {"eft_zhandou_mifaguang", "eft_zhandou_buqu", "eft_zhandou_buffjiafang", "eft_zhandou_lianji"}) {
        EXPECT_EQ(loaded.count(FightResManager::getEffectPath(name)), 1u) << name;
    }
    // A record without rounds is accepted and needs no check by the caller.
    FightResManager::getInstance()->preloadBattle(nullptr);
}

TEST_F(FightResManagerTest, TheDispatchersEndEndsTheKeeper) {
    FightResManager::getInstance();
    {
        // The inner scope drops the test's reference to the dispatcher. The step of no time after
        // it lets the autorelease pool drain, so the dispatcher is gone before the keeper is
        // looked for.
        engine::RefPtr<FightActionCenter> center(FightActionCenter::create());
    }
    running->step(0);
    EXPECT_FALSE(FightResManager::hasInstance());
}

}  // namespace
