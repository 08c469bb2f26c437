// The scripted game server's answers to the event hub's commands: each word answered with the
// reply the controllers handle, its body the sample event's, and a claim of a milestone the
// sample lacks (or an argument that is no index) left unanswered.
#include <gtest/gtest.h>

#include <map>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tools/account-server/EventReplies.h"
#include "tools/screen-replies/EventBodies.h"

namespace {

namespace pb = Q7::Protocol;

std::vector<accountloop::GameReply> answer(const std::string& word,
                                           const std::vector<std::string>& arguments = {}) {
    accountloop::GameCharacter character;
    for (auto& [handled, handler] : accountloop::eventReplyHandlers()) {
        if (handled == word) return handler(character, arguments);
    }
    ADD_FAILURE() << "no handler for " << word;
    return {};
}

TEST(EventRoadReplies, EveryStatusWordIsAnsweredWithTheRepliesTheControllersHandle) {
    const std::map<std::string, std::string> expected = {
        {"GetCollectionAchievementStatus", "CollectionAchievementStatus"},
        {"GetVipSalaryStatus", "VipSalaryStatus"},
        {"GetTopUpAwardList", "TopUpAwardList"},
        {"GetConsumptionAwardList", "GetConsumptionAwardList"},
        {"GetVIPShopItemList", "DataGetVIPShopItems"},
        {"GetMonthVipStatus", "MonthVipStatus"},
        {"GetTreasureAwardsList", "DataGetTreasureAwardsList"},
        {"JubaopenStatus", "DataJubaopenStatus"},
        {"LevelUpJubaopen", "DataLevelUpJubaopen"},
    };
    EXPECT_EQ(accountloop::eventReplyHandlers().size(), expected.size() + 1);
    for (const auto& [word, reply] : expected) {
        SCOPED_TRACE(word);
        const std::vector<accountloop::GameReply> frames = answer(word);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].name, reply);
        EXPECT_TRUE(frames[0].complete);
    }
    pb::LevelUpJubaopen won;
    ASSERT_TRUE(won.ParseFromString(answer("LevelUpJubaopen")[0].body));
    ASSERT_EQ(won.awards_size(), 1);
    EXPECT_EQ(won.awards(0).dollar(), 12345);
    pb::TopUpAwardList list;
    ASSERT_TRUE(list.ParseFromString(answer("GetTopUpAwardList")[0].body));
    EXPECT_EQ(list.SerializeAsString(), eventbodies::sampleTopUpAwards().SerializeAsString());
}

TEST(EventRoadReplies, AClaimMarksItsMilestoneAndAnythingElseIsLeftUnanswered) {
    // The 500 milestone: its ingots and pills into the purse and bag, the sword by its message.
    const std::vector<accountloop::GameReply> frames = answer("TakeTopUpAward", {"1"});
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].name, "TakeTopUpAward");
    EXPECT_EQ(frames[1].name, "EquipGet");
    pb::TakeTopUpAward taken;
    ASSERT_TRUE(taken.ParseFromString(frames[0].body));
    ASSERT_EQ(taken.taken_size(), eventbodies::sampleTopUpAwards().taken_size());
    EXPECT_TRUE(taken.taken(0)) << "the sample's taken milestone";
    EXPECT_TRUE(taken.taken(1));
    EXPECT_FALSE(taken.taken(2));
    ASSERT_EQ(taken.awards_size(), 3);
    EXPECT_EQ(taken.awards(0).shadowentity().typeid_(), 40002);
    EXPECT_EQ(taken.awards(0).shadowentity().count(), 88);
    // Taken already (0), not reached by the 680 paid (2), no such milestone.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {}, {"0"}, {"2"}, {"5"}, {"99"}, {"-1"}, {"1x"}, {"1", "2"}, {"9999999999"}, {""}}) {
        EXPECT_TRUE(answer("TakeTopUpAward", arguments).empty()) << ::testing::PrintToString(arguments);
    }
}

}  // namespace
