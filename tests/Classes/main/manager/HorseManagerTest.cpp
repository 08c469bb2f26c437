/*
 * Checks how mount templates are read from a CSV table and how new mounts are made from them. The
 * fixture writes a small XHorse.csv and passes a ConfigHelper to the singleton manager, and the
 * tests then compare the templates found by id with what createHorse returns. Templates are only
 * looked at, while a created mount belongs to the test and has to be released. A test that needs
 * rows loads them itself, because the last one expects a manager with nothing loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/HorseManager.h"
#include "tests/Classes/main/manager/ConfigFixture.h"

namespace {

class HorseManagerTest : public configtest::ConfigFixture {
protected:
    void load() {
        // Row 60009 doubles as the template for unknown ids. Its values differ from those of
        // 60001, so a mount built from the wrong row shows up.
        writeTable("XHorse.csv", "id,code,name,quality,geniusTypeId,geniusMaxNumber,gallaryIndex,freeAwardId,baseHp",
                   {"60009,c9,pony,1,3,2,g9,a9,90", "60001,c1,steed,4,7,5,g1,a1,10"});
        HorseManager::getInstance()->loadHorse(&helper);
    }
    ConfigHelper helper;
};

TEST_F(HorseManagerTest, TemplatesHoldTheirGeniusTypeInTheFirstSlot) {
    load();
    HorseData* horse = HorseManager::getInstance()->getHorseData("60001");
    ASSERT_NE(horse, nullptr);
    // The geniusTypeId cell, 7, lands in slot 0; the other four slots hold the text "-1".
    EXPECT_EQ(horse->geniusids, (GeniusIds{"7", "-1", "-1", "-1", "-1"}));
    EXPECT_EQ(horse->gallaryIndex, "g1");
    EXPECT_EQ(horse->freeAwardId, "a1");
}

TEST_F(HorseManagerTest, CreatedMountsCopyTheTemplateButNotItsGalleryOrAward) {
    load();
    const struct {
        const char* id;
        int kind;
        bool owned;
        const char* typeID;
    } cases[] = {{"60001", 1, true, "60001"}, {"60001", 0, false, "60001"}, {"5", 1, true, "60009"}, {"5", 0, false, "60009"}};
    // Kind 1 must give a HorseOne and kind 0 a HorseData that is not one. Id "5" has no row, so
    // those mounts carry typeID 60009.
    for (const auto& c : cases) {
        HorseData* horse = HorseManager::getInstance()->createHorse(c.id, c.kind);
        ASSERT_NE(horse, nullptr) << c.id << ' ' << c.kind;
        EXPECT_EQ(dynamic_cast<HorseOne*>(horse) != nullptr, c.owned);
        EXPECT_EQ(horse->typeID, c.typeID);
        EXPECT_EQ(horse->geniusids[0], HorseManager::getInstance()->getHorseData(c.typeID)->geniusTypeId);
        EXPECT_EQ(horse->geniusids[1], "-1");
        EXPECT_EQ(horse->gallaryIndex, "0");
        EXPECT_EQ(horse->freeAwardId, "");
        EXPECT_EQ(horse->baseHp, HorseManager::getInstance()->getHorseData(c.typeID)->baseHp);
        // A count of 1 means the caller holds the only reference, so the release below frees the
        // mount.
        EXPECT_EQ(horse->retainCount(), 1u);
        horse->release();
    }
}

TEST_F(HorseManagerTest, UnknownKindOrMissingFallbackGivesNull) {
    load();
    enginetest::LogCapture log;
    // The id has a row, so the null comes from the kind alone, and each refusal logs one line.
    EXPECT_EQ(HorseManager::getInstance()->createHorse("60001", 2), nullptr);
    EXPECT_EQ(HorseManager::getInstance()->createHorse("60001", -1), nullptr);
    EXPECT_EQ(log.count("horse: no mount of kind"), 2u);
}

TEST_F(HorseManagerTest, WithoutTheFallbackTemplateAnUnknownIdGivesNull) {
    writeTable("XHorse.csv", "id,name", {"60001,steed"});
    HorseManager::getInstance()->loadHorse(&helper);
    EXPECT_EQ(HorseManager::getInstance()->getHorseData("5"), nullptr);
    EXPECT_EQ(HorseManager::getInstance()->createHorse("5", 1), nullptr);
    HorseData* horse = HorseManager::getInstance()->createHorse("60001", 1);
    ASSERT_NE(horse, nullptr);
    horse->release();
}

TEST_F(HorseManagerTest, BeforeLoadingNothingIsFound) {
    EXPECT_EQ(HorseManager::getInstance()->getHorseData("60009"), nullptr);
    EXPECT_EQ(HorseManager::getInstance()->createHorse("60009", 0), nullptr);
}

}  // namespace
