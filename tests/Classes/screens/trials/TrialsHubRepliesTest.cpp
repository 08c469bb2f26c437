// The scripted game server's answers to the duel hall's and the alchemy's commands, applied by
// the real character controller as the client receives them: the status with its worshipped
// player and countdown, worship allowed once per character, the alchemy status, and commands
// with arguments left unanswered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/manager/AlchemyManager.h"
#include "Classes/main/manager/LundaoManager.h"
#include "Classes/main/model/LundaoRecords.h"
#include "tests/Classes/screens/trials/TrialsHubSupport.h"
#include "tests/support/screens/ScreenFixture.h"
#include "tools/account-server/TrialsHubReplies.h"

namespace {

class TrialsHubReplies : public screenstest::ScreenFixture {
protected:
    // Runs the server's handler of `word` and delivers what it answers; the reply names.
    std::vector<std::string> ask(const std::string& word, accountloop::GameCharacter& character,
                                 const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> names;
        for (const auto& entry : accountloop::trialsHubReplyHandlers()) {
            if (entry.first != word) continue;
            for (const accountloop::GameReply& reply : entry.second(character, arguments)) {
                names.push_back(reply.name);
                controllerprobe::dispatch(reply.name.c_str(), reply.body.data(), reply.body.size());
            }
        }
        return names;
    }
};

TEST_F(TrialsHubReplies, TheDuelHallIsClosedAndItsPlayerMayBeWorshippedOnce) {
    accountloop::GameCharacter elder;
    elder.id = 920001;
    ASSERT_EQ(ask("GetLundaoStatus", elder), std::vector<std::string>{"DataLundaoStatus"});
    LundaoStatusData* status = LundaoManager::getInstance()->getStatusData();
    EXPECT_FALSE(status->getCanfight());
    EXPECT_EQ(status->getEndtime(), accountloop::kDuelSecondsLeft);
    EXPECT_TRUE(status->getCanadmire());
    EXPECT_EQ(status->getOtherPlayer()->getName(), "太虚道君");
    EXPECT_EQ(status->getOtherPlayer()->getLevel(), 52);

    EXPECT_EQ(ask("AdmireLundao", elder), std::vector<std::string>{"DataAdmireLundao"});
    EXPECT_FALSE(status->getCanadmire());
    ask("GetLundaoStatus", elder);
    EXPECT_FALSE(status->getCanadmire()) << "worshipped once";

    accountloop::GameCharacter other;
    other.id = 920002;
    ask("GetLundaoStatus", other);
    EXPECT_TRUE(status->getCanadmire()) << "another character may still worship";
}

TEST_F(TrialsHubReplies, TheAlchemyStatusFillsTheAlchemyManager) {
    accountloop::GameCharacter elder;
    ASSERT_EQ(ask("GetAlchemistStatus", elder), std::vector<std::string>{"DataGetAlchimestStatus"});
    EXPECT_EQ(Singleton<AlchemyManager>::getInstance()->getAlchemyLevel(), accountloop::kAlchemyLevel);
    EXPECT_EQ(Singleton<AlchemyManager>::getInstance()->getAlchemyExp(), accountloop::kAlchemyExp);
}

TEST_F(TrialsHubReplies, CommandsWithArgumentsAreLeftUnanswered) {
    accountloop::GameCharacter elder;
    for (const char* word : {"GetLundaoStatus", "AdmireLundao", "GetAlchemistStatus"}) {
        EXPECT_TRUE(ask(word, elder, {"1"}).empty()) << word;
    }
}

}  // namespace
