/*
 * Writes small talent tables, loads them and checks the records, defaults and log lines that
 * result, then checks the static helpers that cut demand texts into ids. Table tests write a CSV
 * file, call loadTalent and look rows up by id text. Demand tests need no table: splitPieces does
 * the cutting, parseRelationNpcs cuts one group, and demandListMet judges a whole list against two
 * id lists. Log lines belong to the expected results, so a capture has to exist before the call it
 * observes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/TalentManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "tests/Classes/main/manager/ConfigFixture.h"
#include "tests/Classes/main/model/RecordFieldCheck.h"

namespace {

// The pieces of an array of CCString joined by "|".
std::string joined(engine::CCArray* pieces) {
    std::string out;
    for (unsigned int i = 0; i < pieces->count(); ++i) {
        // The std::string wrapper makes the plus a string concatenation, since two C pointers
        // cannot be added. Pieces 1 and 2 give 1|2.
        out += (i ? "|" : "") +
               std::string(static_cast<engine::CCString*>(pieces->objectAtIndex(i))->getCString());
    }
    return out;
}

class TalentManagerTest : public configtest::ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        // splitPieces hands back autoreleased arrays, so a pool has to be in place before a test
        // body runs.
        enginetest::ensurePool();
    }
    TalentManager* talents = TalentManager::getInstance();
    ConfigHelper helper;
};

TEST_F(TalentManagerTest, FreshRowsHoldTheirDefaults) {
// Talent's fields come from two lists; chaining them under one macro lets a single check cover
// both.
#define TALENT_ALL_FIELDS(X) QUALITYABLE_FIELDS(X) TALENT_FIELDS(X)
    RECORDTEST_CHECK_NEW_DEFAULTS(Talent, TALENT_ALL_FIELDS);
    RECORDTEST_CHECK_NEW_DEFAULTS(PerfectMatchActiveData, PERFECTMATCHACTIVEDATA_FIELDS);
#undef TALENT_ALL_FIELDS
}

TEST_F(TalentManagerTest, TalentsAreKeyedByIdAndALaterRowReplaces) {
    writeTable("XTalent.csv", "id,inbornName,description,inbornType,quality,addFighting",
               {"1,strong,hits hard,2,3,150", "2,quick,d,1,1,120", "1,tough,stands,4,5,200"});
    talents->loadTalent(&helper);
    EXPECT_EQ(talents->getTalentDic()->count(), 2u);
    Talent* one = talents->getTalentData("1");
    ASSERT_NE(one, nullptr);
    // The third row repeats id 1 and replaces the first row whole: nothing of strong, hits hard or
    // 150 remains.
    const std::vector<std::string> got = {one->id,         one->inbornName, one->description,
                                          one->inbornType, one->quality,    one->addFighting};
    EXPECT_EQ(got, (std::vector<std::string>{"1", "tough", "stands", "4", "5", "200"}));
    EXPECT_EQ(talents->getTalentData("2")->inbornName, "quick");
    EXPECT_EQ(talents->getTalentData("3"), nullptr);
    EXPECT_EQ(talents->getTalentData("01"), nullptr);
}

TEST_F(TalentManagerTest, WithoutTheFightingColumnEveryTalentAdds100) {
    writeTable("XTalent.csv", "id,inbornName,quality", {"1,a,2", "2,b,3", "3,c,4"});
    talents->loadTalent(&helper);
    for (const char* id : {"1", "2", "3"}) {
        ASSERT_NE(talents->getTalentData(id), nullptr) << id;
        EXPECT_EQ(talents->getTalentData(id)->addFighting, "100") << id;
        EXPECT_EQ(talents->getTalentData(id)->description, "") << id;
    }
}

TEST_F(TalentManagerTest, AMissingFileLeavesTheTableEmptyWithOneLine) {
    EXPECT_EQ(talents->getTalentData("1"), nullptr);
    enginetest::LogCapture log;
    talents->loadTalent(&helper);
    // The short pattern counts failures for whatever file, the longer one names this file; one of
    // each means no other open failed.
    EXPECT_EQ(log.count("config: cannot open"), 1u);
    EXPECT_EQ(log.count("config: cannot open config/XTalent.csv"), 1u);
    ASSERT_NE(talents->getTalentDic(), nullptr);
    EXPECT_EQ(talents->getTalentDic()->count(), 0u);
    EXPECT_EQ(talents->getTalentData("1"), nullptr);
}

TEST_F(TalentManagerTest, PiecesEndAtEveryByteOfTheSeparator) {
    const struct {
        const char* text;
        const char* separator;
        const char* pieces;
    } cases[] = {
        {"10023:10045", ":", "10023|10045"},
        {"::10023:::10045:", ":", "10023|10045"},
        {"10061", ":", "10061"},
        {"", ":", ""},
        {":::", ":", ""},
        {"10023:10045，10061", "，", "10023:10045|10061"},
        {"，，10061，", "，", "10061"},
        // Each byte of the full-width comma ends a piece on its own.
        {"1\xEF"
         "2\xBC"
         "3\x8C"
         "4",
         "，", "1|2|3|4"},
        {"1，2", ":", "1，2"},
        {"a;b:c", ":;", "a|b|c"},
        {"abc", "", "abc"},
    };
    for (const auto& c : cases) {
        // The separator is a set of bytes, not a phrase: with :; the text a;b:c splits at both
        // marks. Empty pieces are dropped, and an empty separator leaves the text whole.
        EXPECT_EQ(joined(TalentManager::splitPieces(c.text, c.separator)), c.pieces)
            << c.text << " / " << c.separator;
    }
    engine::CCArray* pieces = TalentManager::splitPieces("1:2", ":");
    // One reference with one autorelease pending: a caller that keeps the array past the pool's
    // next drain must retain it.
    EXPECT_EQ(pieces->retainCount(), 1u);
    EXPECT_EQ(pieces->autoreleaseCount(), 1u);
}

TEST_F(TalentManagerTest, AGroupIsCutAtColonsWithOneLogLinePerId) {
    enginetest::LogCapture log;
    // The empty piece between the two colons is skipped before numbering, so 10045 is logged as
    // number 1, not 2.
    EXPECT_EQ(joined(TalentManager::parseRelationNpcs("10023::10045:")), "10023|10045");
    EXPECT_EQ(enginetest::messageLines(log),
              (std::vector<std::string>{"Engine: 1111第0个激活天赋需要的NPC==10023",
                                        "Engine: 1111第1个激活天赋需要的NPC==10045"}));
}

TEST_F(TalentManagerTest, DemandListsNeedEveryGroupFromLineupOrGuardians) {
    const std::vector<std::string> lineup = {"10023", "10061"};
    const std::vector<std::string> none;
    const struct {
        const char* list;
        std::vector<std::string> lineup;
        std::vector<std::string> guardians;
        bool met;
    } cases[] = {
        {"10023:10045，10061", lineup, none, true},
        {"10045，10061", lineup, none, false},
        {"10061", lineup, none, true},
        {"10061，10045", lineup, none, false},
        // A needed companion that is only a guardian meets its group.
        {"10023:10045，10061", {"10061"}, {"10045"}, true},
        {"10045", none, {"10045"}, true},
        {"10045", none, none, false},
        // No group: never met.
        {"", lineup, none, false},
        {"，，", lineup, none, false},
        {"::", lineup, none, false},
        // Ids compare as whole texts.
        {"1006", lineup, none, false},
        {"010061", lineup, none, false},
    };
    for (const auto& c : cases) {
        // The full-width comma separates groups that must each be met; a colon separates
        // alternatives within a group. For 10023:10045，10061 and a lineup of 10023 and 10061, each
        // group is met by one of the two ids.
        EXPECT_EQ(TalentManager::demandListMet(c.list, c.lineup, c.guardians), c.met) << c.list;
    }
}

TEST_F(TalentManagerTest, DemandListsLogEveryGroupThenTheIdsUpToTheFirstGroupNotMet) {
    enginetest::LogCapture log;
    // 10045 meets the first group, 10099 is in neither list, and checking stops there, so 10061
    // gets no 1111 line. The first group still logs both its ids because it is cut completely
    // before it is compared.
    EXPECT_FALSE(TalentManager::demandListMet("10023:10045，10099，10061", {"10045", "10061"}, {}));
    EXPECT_EQ(
        enginetest::messageLines(log),
        (std::vector<std::string>{
            "Engine: 0000第0个激活天赋需要的NPC==10023:10045", "Engine: 0000第1个激活天赋需要的NPC==10099",
            "Engine: 0000第2个激活天赋需要的NPC==10061", "Engine: 1111第0个激活天赋需要的NPC==10023",
            "Engine: 1111第1个激活天赋需要的NPC==10045", "Engine: 1111第0个激活天赋需要的NPC==10099"}));
}

}  // namespace
