// The scripted game server's answers to the temple, called as the server calls them: each
// word's replies and what they keep in the character, and the task ids answered with nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tools/account-server/TempleReplies.h"
#include "tests/support/road/ReplyBody.h"

namespace {

using roadtest::parsed;

using accountloop::GameCharacter;
using accountloop::GameReply;

// Builds a fresh character by value, so what one case changes cannot reach another. The cases
// below repeat its 600 believers, 4500 merit, 10000 coins and 5 god stamina as literals, so a
// figure changed here must be changed there too. No task is set, which leaves the temple's default
// as the current one.
GameCharacter veteran() {
    GameCharacter character;
    accountloop::GameTemple temple;
    temple.level = 3;
    temple.believers = 600;
    temple.godStamina = 5;
    character.temple = temple;
    character.merit = 4500;
    character.coin = 10000;
    return character;
}

TEST(TempleReplies, TheCurrentTaskAndTheGhostsNewsOnce) {
    GameCharacter character = veteran();
    std::vector<GameReply> replies = accountloop::currentTempleTaskReplies(character);
    ASSERT_EQ(replies.size(), 2u);
    // veteran() names no task, so this also pins the task a new temple starts with.
    EXPECT_EQ(parsed<Q7::Protocol::CurrentTempleTask>(replies[0], "CurrentTempleTask").index(),
              accountloop::kFirstTempleTask);
    const auto status = parsed<Q7::Protocol::GhostStatus>(replies[1], "GhostStatus");
    EXPECT_EQ(status.ghostlistinmytemple_size(), 1);
    EXPECT_EQ(status.sentghostlist_size(), 3);
    ASSERT_EQ(status.returnlist_size(), 3);
    // Every return names a friend of the list, so each has a name to show.
    for (const Q7::Protocol::MySentGhost& back : status.returnlist()) {
        bool known = false;
        // Once a match is found, known stays true whatever the later friends' ids are.
        for (const Q7::Protocol::Others& other : status.friendlist()) known = known || other.id() == back.targetid();
        EXPECT_TRUE(known) << back.targetid();
    }
    // Asked again: the task alone.
    replies = accountloop::currentTempleTaskReplies(character);
    // The same character goes into both calls, so that the news was already told has to be
    // remembered in it.
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].name, "CurrentTempleTask");
}

TEST(TempleReplies, ACompletedTaskPaysMovesOnAndSpendsStamina) {
    GameCharacter character = veteran();
    std::vector<std::string> log;
    auto logTo = [&log](const std::string& line) { log.push_back(line); };
    // The task id travels as text, in a list of arguments, and has to name the character's current
    // task.
    std::vector<GameReply> replies = accountloop::completeNormalTempleTaskReplies(
        character, {std::to_string(accountloop::kFirstTempleTask)}, logTo);
    ASSERT_EQ(replies.size(), 1u);
    const auto done = parsed<Q7::Protocol::CompleteTempleTask>(replies[0], "CompleteTempleTask");
    // The task table's row of the task: its believers and merit.
    const accountloop::TempleTaskPay pay = accountloop::templeTaskPay(accountloop::kFirstTempleTask);
    // The literals pin the table's row itself. Without them the checks below would compare the
    // reply only with the same lookup, and a wrong row would pass.
    EXPECT_EQ(pay.believers, 7);
    EXPECT_EQ(pay.merit, 4);
    EXPECT_EQ(done.believer(), pay.believers);
    EXPECT_EQ(done.merit(), pay.merit);
    EXPECT_EQ(done.nexttaskindex(), accountloop::kFirstTempleTask + 1);
    // An ordinary task leaves the battle field out altogether. Setting it to false would mean a
    // lost battle to the temple screen.
    EXPECT_FALSE(done.has_battlewin());
    ASSERT_EQ(done.awardlist_size(), 1);
    EXPECT_EQ(done.awardlist(0).entitytype(), Q7::Protocol::ENTITY_TYPE_ITEM);
    EXPECT_EQ(done.awardlist(0).shadowentity().typeid_(), accountloop::kTaskAwardItem);
    // The pay is added to what was there: 600 + 7 gives 607 believers and 4500 + 4 gives 4504
    // merit.
    EXPECT_EQ(character.temple->believers, 600 + pay.believers);
    EXPECT_EQ(character.merit, 4500 + pay.merit);
    EXPECT_EQ(character.coin, 10000 + accountloop::kTaskAwardCount) << "the coin item's two coins";
    EXPECT_EQ(character.temple->godStamina, 4);
    EXPECT_EQ(character.temple->task, accountloop::kFirstTempleTask + 1);
    EXPECT_TRUE(log.empty());
    // The last task wraps to the first; a figure at its bound stays there.
    character.temple->task = accountloop::kTempleTaskCount;
    // Starting at the bound shows that the task's pay is cut off there and does not run past it.
    character.temple->believers = accountloop::kMaxTempleFigure;
    // One point is just enough for this task and leaves 0 for the refusal tested next.
    character.temple->godStamina = 1;
    replies = accountloop::completeNormalTempleTaskReplies(character, {std::to_string(accountloop::kTempleTaskCount)}, logTo);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(character.temple->task, 1);
    EXPECT_EQ(character.temple->believers, accountloop::kMaxTempleFigure);
    EXPECT_EQ(character.temple->godStamina, 0);
    // Without god stamina the task is not taken.
    EXPECT_TRUE(accountloop::completeNormalTempleTaskReplies(character, {"1"}, logTo).empty());
    // Task 1 became current through the wrap, so the id in the refused call is right and the
    // missing stamina is the sole reason left.
    EXPECT_EQ(log.back(), "game CompleteNormalTempleTask not answered: no god stamina");
    EXPECT_EQ(character.temple->task, 1);
}

TEST(TempleReplies, AnotherTaskOrABadIdIsAnsweredWithNothing) {
    // Covers another task's number, text that is no number, an empty and a negative id, one
    // argument too many, none at all, a zero-padded number and one too large for 32 bits.
    const std::vector<std::vector<std::string>> rows = {
        {"3"}, {"x"}, {""}, {"-2"}, {"2", "2"}, {}, {"0000000002"}, {"99999999999"}};
    for (const std::vector<std::string>& arguments : rows) {
        // The row without arguments has no element 0 to name in the trace.
        SCOPED_TRACE(arguments.empty() ? "(none)" : arguments[0]);
        // A new character and a new log for each row keep the exact comparisons below independent
        // of the rows before.
        GameCharacter character = veteran();
        std::vector<std::string> log;
        EXPECT_TRUE(accountloop::completeNormalTempleTaskReplies(
                        character, arguments, [&log](const std::string& line) { log.push_back(line); })
                        .empty());
        // Comparing with a whole one-element list also fails when the refusal is logged twice.
        EXPECT_EQ(log, std::vector<std::string>{"game CompleteNormalTempleTask not answered: not the current task"});
        EXPECT_EQ(character.temple->believers, 600);
    }
}

TEST(TempleReplies, ThirtyBelieversRankedInOrder) {
    GameCharacter character = veteran();
    const Q7::Protocol::TempleRanks ranks = accountloop::templeRanksMessage(character);
    ASSERT_EQ(ranks.list_size(), accountloop::kRankRows);
    for (int i = 0; i < ranks.list_size(); ++i) {
        EXPECT_EQ(ranks.list(i).rank(), i + 1);
        EXPECT_FALSE(ranks.list(i).name().empty());
        // The comparison is strict, so two neighbours with equal believers fail as well.
        if (i > 0) EXPECT_LT(ranks.list(i).believer(), ranks.list(i - 1).believer());
    }
    // True only when the message's required fields, nested ones included, are set; without them it
    // could not be parsed at the other end.
    EXPECT_TRUE(ranks.IsInitialized());
    // A character without a temple line has a level 1 temple with nothing in it.
    GameCharacter plain;
    EXPECT_EQ(accountloop::templeRanksMessage(plain).addbeliever(), 0);
    EXPECT_EQ(accountloop::currentTempleTaskMessage(plain).index(), accountloop::kFirstTempleTask);
    // Nothing here gave the character a temple, so the calls above must have created it. The
    // assertion guards the dereference that follows.
    ASSERT_TRUE(plain.temple.has_value());
    EXPECT_EQ(plain.temple->level, 1);
}

TEST(TempleReplies, TheWaitingGhostKickedAndNoOther) {
    GameCharacter character = veteran();
    std::vector<std::string> log;
    auto logTo = [&log](const std::string& line) { log.push_back(line); };
    std::vector<GameReply> replies =
        accountloop::kickGhostReplies(character, {std::to_string(accountloop::kWaitingGhostSender)}, logTo);
    ASSERT_EQ(replies.size(), 1u);
    const auto kick = parsed<Q7::Protocol::KickGhost>(replies[0], "KickGhost");
    EXPECT_EQ(kick.ghost().senderid(), accountloop::kWaitingGhostSender);
    EXPECT_FALSE(kick.ghost().sendername().empty());
    // A kick pays at once: both figures rise by their constants from veteran()'s 600 and 4500.
    EXPECT_EQ(character.temple->believers, 600 + accountloop::kKickBelievers);
    EXPECT_EQ(character.merit, 4500 + accountloop::kKickMerit);
    EXPECT_TRUE(log.empty());
    // Another sender, no argument, one argument too many and text that is no number are each
    // refused.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"30105"}, {}, {"30104", "1"}, {"x"}}) {
        EXPECT_TRUE(accountloop::kickGhostReplies(character, arguments, logTo).empty());
    }
    // The log was empty after the successful kick, so four refused rows mean one line per refusal.
    EXPECT_EQ(log.size(), 4u);
}

}  // namespace
