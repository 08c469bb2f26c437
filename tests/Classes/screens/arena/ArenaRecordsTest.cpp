// The arena and ghost-lord records as the screens read them, filled by the real controller
// from the server's replies: every field a row, a pop-up or a ghost-lord cell shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/model/ZhumoData.h"
#include "tests/Classes/screens/arena/ArenaTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using arenatest::pb::GhostLord;

// Delivers an arena list and a ghost-lord list as server replies and reads back the records they
// leave in the model. Each test fills a protobuf message, hands it to arenatest::deliver under its
// command name, then compares the stored fields with what went in. Numbers are largely held as
// text in the records, hence the atoi and atol in the checks. The two tests share nothing but the
// fixture.
class ArenaRecords : public screenstest::ScreenFixture {};

TEST_F(ArenaRecords, AnArenaReplyGivesTheRowsTheScreensShow) {
    arenatest::pb::MyArenaData data = arenatest::standing(17);
    // The id is 2^32 + 1, so an id cut to 32 bits anywhere on the way would come out as 1.
    arenatest::pb::Others* first = arenatest::rival(data.mutable_canchallenge(), 4294967297LL, "云中鹤", 16);
    first->add_actortypeids(10934);
    first->set_status(static_cast<arenatest::pb::ArenaOpponentStatus>(2));
    first->set_isluck(true);
    first->set_rankchange(-3);
    // The last argument becomes the row's real flag, checked as false on the third row below.
    arenatest::rival(data.mutable_losers(), 9, "守门木人", 18, false);
    data.set_isluck(false);
    data.set_rankchange(4);
    arenatest::deliver("ArenaDataGet", data);

    ASSERT_NE(ArenaManager::getInstance()->getArenaList(), nullptr);
    ASSERT_EQ(ArenaManager::getInstance()->getArenaList()->count(), 3u) << "challengers, the player, the losers";
    ArenaData* rival = arenatest::arenaRow(0);
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(rival->id, "4294967297");
    EXPECT_EQ(rival->name, "云中鹤");
    EXPECT_EQ(std::atoi(rival->rank.c_str()), 16);
    // Level 30, the type id 10002 and the power 1016 are not set in this test: arenatest::rival
    // gives them. The 10934 added above must follow 10002, so the order of the type ids counts
    // too.
    EXPECT_EQ(std::atoi(rival->level.c_str()), 30);
    EXPECT_EQ(std::atoi(rival->status.c_str()), 2);
    EXPECT_EQ(rival->actorTypeIds, (TextList{"10002", "10934"}));
    EXPECT_TRUE(rival->real);
    EXPECT_FALSE(rival->isMe);
    EXPECT_EQ(std::atol(rival->battlePower.c_str()), 1016L);
    EXPECT_TRUE(rival->isLuck);
    EXPECT_EQ(rival->rankChange, -3);

    // With one challenger ahead of it, the player's row is at index 1 and the single loser at 2.
    ArenaData* own = arenatest::arenaRow(1);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->isMe);
    EXPECT_TRUE(own->real);
    EXPECT_TRUE(own->id.empty()) << "the player's own row is found by isMe, never by id";
    EXPECT_TRUE(own->status.empty());
    EXPECT_EQ(own->rank, "17");
    EXPECT_EQ(own->name, PersonManager::getInstance()->getPerson()->name);
    EXPECT_EQ(own->rankChange, 4);
    EXPECT_FALSE(own->isLuck);

    ArenaData* dummy = arenatest::arenaRow(2);
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->name, "守门木人");
    EXPECT_FALSE(dummy->real) << "a computer-made opponent, whose line-up cannot be viewed";
}

TEST_F(ArenaRecords, AGhostLordReplyGivesTheUnitsOwnLordsFirst) {
    arenatest::pb::GetGhostLordList message;
    // Both lords get the same figures and differ only in id, finder and list, so a mixed-up pair
    // shows in those fields.
    auto lord = [](google::protobuf::RepeatedPtrField<GhostLord>* list, int64_t id, int64_t finder,
                   const std::string& finderName) {
        GhostLord* entry = list->Add();
        entry->set_lordid(id);
        entry->set_timeremaining(125);
        entry->set_numberremaining(0);
        entry->set_finderid(finder);
        entry->set_findername(finderName);
        entry->set_findertypeid(10002);
        entry->set_totalremaininghp(640);
        entry->set_totalhp(2000);
        entry->set_level(24);
        entry->set_lordtypeid(10934);
        entry->set_lordnumber(3);
    };
    // The friend's lord is added first, so the unit order checked below cannot come from the order
    // of filling.
    lord(message.mutable_friendlordlist(), 4294967299LL, 88, "赤霞道友");
    lord(message.mutable_mylordlist(), 4294967298LL, 77, "我");
    // A zero must arrive as the text "0" and not as an empty string; numberRemaining is checked
    // the same way.
    message.set_todaysummonlordremainingcount(0);
    message.set_cooldowntime(90);
    arenatest::deliver("GetGhostLordList", message);

    ZhumoData* data = PersonManager::getInstance()->getPerson()->getZhumoData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->summonRemaining, "0");
    EXPECT_EQ(std::atoi(data->coolDown.c_str()), 90);
    ASSERT_NE(data->getUnits(), nullptr);
    ASSERT_EQ(data->getUnits()->count(), 2u);
    // The static_cast checks no type, and both indexes rely on the count of 2 asserted just
    // before.
    auto* own = static_cast<ZhumoUnit*>(data->getUnits()->objectAtIndex(0));
    auto* friends = static_cast<ZhumoUnit*>(data->getUnits()->objectAtIndex(1));
    EXPECT_EQ(own->lordId, "4294967298");
    EXPECT_EQ(own->finderId, "77");
    EXPECT_EQ(friends->lordId, "4294967299");
    EXPECT_EQ(friends->finderName, "赤霞道友");
    EXPECT_EQ(friends->finderId, "88");
    EXPECT_EQ(friends->lordTypeId, "10934");
    EXPECT_EQ(std::atoi(friends->timeRemaining.c_str()), 125);
    EXPECT_EQ(friends->numberRemaining, "0");
    EXPECT_EQ(std::atol(friends->totalRemainingHp.c_str()), 640L);
    EXPECT_EQ(std::atol(friends->totalHp.c_str()), 2000L);
    EXPECT_EQ(friends->level, "24");
    EXPECT_EQ(friends->lordNumber, "3");
}

}  // namespace
