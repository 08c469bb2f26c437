// Suites over the character controller's observer table: every row with a valid body, every
// row before any login, and the bodies that lack a required field.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCObject.h"
#include "tests/Classes/main/manager/controllers/CharacterHandlerFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class CharacterTableRows : public charhandlers::CharacterHandlerFixture {
protected:
    static std::vector<const CharacterController::ObserverRow*> rows() {
        size_t count = 0;
        const CharacterController::ObserverRow* table = CharacterController::observerTable(&count);
        std::vector<const CharacterController::ObserverRow*> out;
        for (size_t i = 0; i < count; ++i) out.push_back(&table[i]);
        return out;
    }
};

// Every row takes its valid body without a "not applied" line or a refusal, and sends nothing.
TEST_F(CharacterTableRows, EveryRowAppliesAValidBody) {
    const std::map<std::string, std::string> bodies = charhandlers::validBodies();
    for (const CharacterController::ObserverRow* row : rows()) {
        SCOPED_TRACE(row->name);
        const auto body = bodies.find(row->name);
        ASSERT_NE(body, bodies.end());
        seed();
        enginetest::LogCapture log;
        gametest::dispatchBytes(row->name, body->second);
        EXPECT_EQ(log.count("not applied"), 0u);
        EXPECT_EQ(log.count("no player yet"), 0u);
        EXPECT_TRUE(commands.commands().empty());
    }
}

// Before the first login reply there is no player: each row that needs one changes nothing,
// posts and shows nothing, and logs its refusal; the others run without one.
TEST_F(CharacterTableRows, ControllerNoPerson) {
    const std::map<std::string, std::string> bodies = charhandlers::validBodies();
    for (const CharacterController::ObserverRow* row : rows()) {
        SCOPED_TRACE(row->name);
        seed();
        dropPerson();
        posts.clear();
        boxes.clear();
        const std::string before = charhandlers::modelState();
        enginetest::LogCapture log;
        gametest::dispatchBytes(row->name, bodies.at(row->name));
        const std::string name = row->name;
        if (name == "CharacterLogin" || name == "CharacterUpProperty") {
            EXPECT_NE(person(), nullptr);  // these two create the player
            continue;
        }
        EXPECT_EQ(person(), nullptr);
        if (row->needsPerson) {
            EXPECT_EQ(log.count("no player yet"), 1u);
            EXPECT_EQ(charhandlers::modelState(), before);
            // The full-data row reads no field and asks for the help page whatever happens.
            EXPECT_EQ(posts.names(), name == "CharacterAllInfo" ? std::vector<std::string>{"uiCreateHelpPage"}
                                                                 : std::vector<std::string>{});
            EXPECT_TRUE(boxes.boxTexts().empty());
            EXPECT_TRUE(boxes.toasts().empty());
        }
    }
}

// A body that lacks a required field is not applied: nothing changes, nothing is posted or
// shown, and one "not applied" line names the row.
TEST_F(CharacterTableRows, BodiesMissingARequiredField) {
    using namespace Q7::Protocol;
    struct Row {
        const char* name;
        std::string body;
    };
    TeamInfo team;  // no info
    RecruitNpcsList tenfold;  // no recruitinfo
    *tenfold.add_awardlist() = modeltest::award(10, 10002, 1);
    RecruitNpc draw;  // no recruitinfo
    *draw.add_awardlist() = modeltest::award(2, 10003, 1);
    UpdateBattlePower power;  // no value
    LevelUpMagic levelUp;  // no expaward
    levelUp.set_id(21);
    levelUp.add_consumedmagics(22);
    ReleaseSoul release;  // no newmerit
    release.set_merit(3);
    GetLevelRecords records;  // a record without its star
    records.set_currentsceneid(1);
    records.set_currentlevelid(50001);
    records.set_nextsweeptime(5);
    records.add_recordlist()->set_levelid(50001);
    SweepLevel sweep;  // no next sweep time
    sweep.set_levelid(50001);
    sweep.set_updatedattackcount(4);
    GetAwardList gained;  // an item without its count
    Item* item = gained.add_items();
    item->set_id(42);
    item->set_typeid_(40013);
    TodayPeachStatus status;  // no currenttime
    status.set_noon(true);
    status.set_night(true);
    EatDailyPeach dailyPeach;  // no newstamina
    *dailyPeach.mutable_status() = charhandlers::peachStatus(true, true, 9);
    TaskAccomplished accomplished;  // no task
    UpdateHorseProperty horseUpdate;  // no horse
    CaptureHorseResult capture;  // a horse without its id
    capture.set_success(true);
    capture.mutable_horse()->set_typeid_(60001);
    UpdateNpcList npcList;  // a companion without its id
    npcList.add_list()->set_typeid_(10003);
    ChangeNpcPosition move;  // no position
    move.set_id(1);
    EquipHorse equipHorse;  // no equipid
    equipHorse.set_label(1);
    equipHorse.set_equiptorid(1);
    ActivateHorseGenius activate;  // no index
    activate.set_horseid(61);
    activate.set_geniusid(3);
    CombineBudda combine;  // no newdollar
    combine.set_targetid(10003);
    combine.add_consumednpc(1);
    TakeNewcomerAward taken;  // no status
    *taken.add_awards() = modeltest::award(7, 40013, 1);
    const std::vector<Row> rows = {
        {"DataSectViewTeam", team.SerializePartialAsString()},
        {"DataShilianchou", tenfold.SerializePartialAsString()},
        {"DataRecruitNpc", draw.SerializePartialAsString()},
        {"DataUpdateBattlePower", power.SerializePartialAsString()},
        {"DataLevelUpMagic", levelUp.SerializePartialAsString()},
        {"DataReleaseSoul", release.SerializePartialAsString()},
        {"GetLevelRecordsToClient", records.SerializePartialAsString()},
        {"SweepLevelRes", sweep.SerializePartialAsString()},
        {"DataGetAllAwardList", gained.SerializePartialAsString()},
        {"DataTodayPeachStatus", status.SerializePartialAsString()},
        {"EatDailyPeach", dailyPeach.SerializePartialAsString()},
        {"Notify_TaskComplished", accomplished.SerializePartialAsString()},
        {"DataUpdateHorseProperty", horseUpdate.SerializePartialAsString()},
        {"DataCaptureHorseResult", capture.SerializePartialAsString()},
        {"DataUpdateNpcList", npcList.SerializePartialAsString()},
        {"ChangeNpcPosition", move.SerializePartialAsString()},
        {"DataEquipHorse", equipHorse.SerializePartialAsString()},
        {"DataActivateHorseGenius", activate.SerializePartialAsString()},
        {"DataCombineBudda", combine.SerializePartialAsString()},
        {"DataTakeNewcomerAward", taken.SerializePartialAsString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        seed();
        boxes.clear();
        gametest::AnalyticsRecorder analytics;
        const std::string before = charhandlers::modelState();
        enginetest::LogCapture log;
        gametest::dispatchBytes(row.name, row.body);
        EXPECT_EQ(log.count("not applied"), 1u);
        EXPECT_EQ(charhandlers::modelState(), before);
        EXPECT_TRUE(posts.posts().empty());
        EXPECT_TRUE(boxes.boxTexts().empty());
        EXPECT_TRUE(boxes.toasts().empty());
        EXPECT_TRUE(analytics.calls().empty());
    }
}

}  // namespace
