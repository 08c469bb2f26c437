// The one debate status record of LundaoManager.
#include <gtest/gtest.h>

#include "Classes/Singleton.h"
#include "Classes/main/manager/LundaoManager.h"
#include "Classes/main/model/LundaoRecords.h"
#include "tests/Classes/main/manager/controllers/SocialStatusMessages.h"
#include "tests/support/game/HandlerCase.h"
#include "tools/controller-replay/ModelSeed.h"

namespace lundaotest {

// The suite carries the manager's name; the manager itself is ::LundaoManager here.
class LundaoManager : public gametest::HandlerCaseTest {};

// Never null, and the same record for the whole run: a status reply resets and refills it
// in place, so a screen that kept the pointer reads the new values.
TEST_F(LundaoManager, OneRecordForTheRun) {
    ::LundaoManager* manager = Singleton<::LundaoManager>::getInstance();
    LundaoStatusData* record = manager->getStatusData();
    ASSERT_NE(record, nullptr);
    LundaoFightStatusData* fight = record->getFightStatus();
    controllerprobe::ModelSeed::standard();
    gametest::dispatch("DataLundaoStatus", socialmsg::lundao(2));
    EXPECT_EQ(manager->getStatusData(), record);
    EXPECT_EQ(record->getFightStatus(), fight);
    EXPECT_EQ(record->getEndtime(), 5000);
    EXPECT_EQ(Singleton<::LundaoManager>::getInstance(), manager);
}

}  // namespace lundaotest
