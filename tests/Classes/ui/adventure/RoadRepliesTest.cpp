// The scripted game server's answers to the adventure commands: each word answered with the
// reply the controllers handle, its body the sample player's (the peach at 12:30 UTC), and a
// take of a level award the sample lacks (or an argument that is no index) left unanswered.
#include <gtest/gtest.h>

#include <ctime>
#include <map>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tools/account-server/AdventureReplies.h"
#include "tools/screen-replies/AdventureBodies.h"

namespace {

namespace pb = Q7::Protocol;

// The answer for a level-30 player.
std::vector<accountloop::GameReply> answer(const std::string& word, const std::vector<std::string>& arguments = {}) {
    accountloop::GameCharacter character;
    character.level = 30;
    for (auto& [handled, handler] : accountloop::adventureReplyHandlers()) {
        if (handled == word) return handler(character, arguments);
    }
    ADD_FAILURE() << "no handler for " << word;
    return {};
}

TEST(AdventureRoadReplies, EveryWordIsAnsweredWithTheReplyTheControllersHandle) {
    const std::map<std::string, std::string> expected = {
        {"GetNewcomerAwardList", "DataGetNewcomerAwardList"},
        {"GetLevelAchievementStatus", "LevelAchievementStatus"},
        {"GetFenbaoStatus", "GetFenbaoStatus"},
        {"TodayPeachStatus", "DataTodayPeachStatus"},
        {"EatDailyPeach", "EatDailyPeach"},
        {"GetTianYuanList", "DataTianYuanCollectStatus"},
    };
    EXPECT_EQ(accountloop::adventureReplyHandlers().size(), expected.size() + 1);
    for (const auto& [word, reply] : expected) {
        SCOPED_TRACE(word);
        const std::vector<accountloop::GameReply> frames = answer(word);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].name, reply);
        EXPECT_TRUE(frames[0].complete);
    }
    pb::TodayPeachStatus peach;
    ASSERT_TRUE(peach.ParseFromString(answer("TodayPeachStatus")[0].body));
    const std::time_t at = peach.currenttime();
    std::tm parts{};
    ASSERT_NE(gmtime_r(&at, &parts), nullptr);
    EXPECT_EQ(parts.tm_hour, 12);
    EXPECT_EQ(parts.tm_min, 30);
    EXPECT_FALSE(peach.noon());
}

TEST(AdventureRoadReplies, ATakeMarksItsAwardAndAnythingElseIsLeftUnanswered) {
    // The level-30 row: its companion granted, announced by its own message.
    const std::vector<accountloop::GameReply> frames = answer("TakeLevelAchievementAward", {"2"});
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].name, "TakeLevelAchievementAward");
    EXPECT_EQ(frames[1].name, "GetNpc");
    pb::TakeLevelAchievementAward taken;
    ASSERT_TRUE(taken.ParseFromString(frames[0].body));
    ASSERT_EQ(taken.status().taken_size(), adventurebodies::sampleLevelStatus().taken_size());
    EXPECT_TRUE(taken.status().taken(2));
    EXPECT_FALSE(taken.status().taken(3));
    ASSERT_EQ(taken.awards_size(), 1);
    EXPECT_EQ(taken.awards(0).npc().typeid_(), 10004);
    EXPECT_EQ(taken.vipexp(), 300);
    // Taken already (the sample's first two), a level not reached (40), no such row.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {}, {"0"}, {"3"}, {"5"}, {"99"}, {"-1"}, {"1x"}, {"1", "2"}, {"9999999999"}, {""}}) {
        EXPECT_TRUE(answer("TakeLevelAchievementAward", arguments).empty()) << ::testing::PrintToString(arguments);
    }
}

}  // namespace
