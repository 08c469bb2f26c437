// The scripted game server's side of the level run: the day's summary then the status, the
// two kinds of buff choice, attacks while revives last, the next layer with its award and
// offer, the ranking with the character and a 64-bit id, and every command out of range or
// out of turn answered with nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tools/account-server/AccountLoopback.h"
#include "tools/account-server/GameScript.h"
#include "tools/account-server/LiudaoReplies.h"

namespace {

using namespace Q7::Protocol;

// A body that does not parse is recorded as a failure but does not stop the test. The message
// comes back regardless, so further failures after this one may only be its consequence.
template <class Message>
Message parsed(const accountloop::GameReply& reply) {
    Message message;
    EXPECT_EQ(q7proto::parse(reply.body.data(), reply.body.size(), &message), q7proto::ParseResult::Ok) << reply.name;
    return message;
}

// Calls the reply handlers directly, without a server or a connection. Each test gets a new
// fixture and with it new handlers, and expects the run of character 77 to start from the
// beginning.
class LiudaoReplies : public ::testing::Test {
protected:
    LiudaoReplies() : handlers_(accountloop::liudaoReplyHandlers()) {
        character_.id = 77;
        character_.name = "长风";
        character_.level = 45;
    }
    // Finds the handler by the command's first word and passes it only the words after that. An
    // empty result is how a handler refuses a command, so a word without a handler adds a failure
    // of its own; otherwise a mistyped word would look like a refusal.
    std::vector<accountloop::GameReply> answer(const std::string& word, const std::vector<std::string>& arguments = {}) {
        for (const auto& entry : handlers_) {
            if (entry.first == word) return entry.second(character_, arguments);
        }
        ADD_FAILURE() << "no handler for " << word;
        return {};
    }
    // The one frame of a command, of that name.
    accountloop::GameReply one(const std::string& word, const std::vector<std::string>& arguments,
                               const std::string& name) {
        std::vector<accountloop::GameReply> frames = answer(word, arguments);
        EXPECT_EQ(frames.size(), 1u) << word;
        // The count above is checked without stopping the test, so an empty answer has to be
        // caught before frames[0] is read.
        if (frames.empty()) return {};
        EXPECT_EQ(frames[0].name, name);
        return frames[0];
    }

    std::vector<std::pair<std::string, accountloop::ReplyHandler>> handlers_;
    // The handlers change this character: purchases take from dollar, and a passed layer adds to
    // coin and merit. The id selects whose run is meant.
    accountloop::GameCharacter character_;
};

TEST_F(LiudaoReplies, TheDayStartsWithTheSummaryAndTheInheritedBuffGoesToTheChosenKind) {
    const LiudaoSummary summary = parsed<LiudaoSummary>(one("LiudaoStatus", {}, "GetLiudaoSummary"));
    EXPECT_EQ(summary.inheritedbuff(), accountloop::kLiudaoInheritedBuff);
    EXPECT_EQ(summary.yesterdayrank(), accountloop::kLiudaoYesterdayRank);
    EXPECT_EQ(summary.status().levelid(), accountloop::kLiudaoFirstLevel);
    // Nothing is on offer yet, so the ChooseBuff commands that follow can only concern the
    // inherited buff.
    EXPECT_FALSE(summary.status().has_choosebuff());
    // Then the status itself.
    EXPECT_EQ(parsed<LiudaoStatus>(one("LiudaoStatus", {}, "GetLiudaoStatus")).levelid(), accountloop::kLiudaoFirstLevel);
    // A refused choice must not use up the inherited buff: the valid choice after this loop still
    // receives it.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"4"}, {"-1"}, {"x"}, {}, {"1", "2"}}) {
        EXPECT_TRUE(answer("ChooseBuff", bad).empty()) << ::testing::PrintToString(bad);
    }
    const LiudaoStatus chosen = parsed<LiudaoStatus>(one("ChooseBuff", {"2"}, "GetLiudaoStatus"));
    // Kind 2 is the hp buff, and the whole inherited amount goes to it.
    EXPECT_EQ(chosen.buffhp(), accountloop::kLiudaoInheritedBuff);
    EXPECT_TRUE(answer("ChooseBuff", {"2"}).empty()) << "inherited once";
    // Another character has a run of its own.
    character_.id = 78;
    // Id 78 gets the summary although 77 has already had its own, so the runs are kept apart by
    // id.
    EXPECT_EQ(one("LiudaoStatus", {}, "GetLiudaoSummary").name, "GetLiudaoSummary");
}

TEST_F(LiudaoReplies, AttacksUseRevivesAndTheNextLayerPaysAndOffers) {
    EXPECT_TRUE(answer("NextLiudaoLevel").empty()) << "nothing beaten yet";
    // Attacks are numbered 1 to 3. "03x" begins with a valid number, so it catches a parser that
    // ignores what follows the digits.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"0"}, {"4"}, {}, {"03x"}}) {
        EXPECT_TRUE(answer("AttackLiudao", bad).empty()) << ::testing::PrintToString(bad);
    }
    const AttackLiudao first = parsed<AttackLiudao>(one("AttackLiudao", {"1"}, "GetAttackLiudao"));
    EXPECT_TRUE(first.isfirstwin());
    // Exactly one revive is gone, which also shows that the refused attacks above cost none.
    EXPECT_EQ(first.remainingrevivetime(), accountloop::kLiudaoRevives - 1);
    // Beating the same opponent again is no first win, yet it still uses a revive: the next attack
    // is refused for want of one.
    EXPECT_FALSE(parsed<AttackLiudao>(one("AttackLiudao", {"1"}, "GetAttackLiudao")).isfirstwin());
    EXPECT_TRUE(answer("AttackLiudao", {"2"}).empty()) << "no revive left";
    // Five revives for the 50 ingots the purchase question shows.
    const int dollars = character_.dollar;
    EXPECT_EQ(parsed<BuyLiudaoReviveTime>(one("BuyLiudaoReviveTime", {}, "Buy_LiudaoReviveTime")).revivetime(),
              accountloop::kLiudaoRevivesBought);
    EXPECT_EQ(character_.dollar, dollars - accountloop::kLiudaoReviveGold);
    // The count was at zero before the purchase, so five bought less this attack leaves four.
    EXPECT_EQ(parsed<AttackLiudao>(one("AttackLiudao", {"3"}, "GetAttackLiudao")).remainingrevivetime(),
              accountloop::kLiudaoRevivesBought - 1);

    // Both amounts are noted before the command, because the handler pays the award straight into
    // character_.
    const int coins = character_.coin;
    const int merit = character_.merit;
    const LiudaoStatus next = parsed<LiudaoStatus>(one("NextLiudaoLevel", {}, "GetLiudaoStatus"));
    // A layer takes up three level ids, one for each attack number, so the next layer starts three
    // higher.
    EXPECT_EQ(next.levelid(), accountloop::kLiudaoFirstLevel + 3);
    EXPECT_EQ(next.merit(), accountloop::kLiudaoLayerMerit);
    // The layer's award goes into the purse.
    EXPECT_EQ(character_.coin, coins + accountloop::kLiudaoLayerCoins);
    EXPECT_EQ(character_.merit, merit + accountloop::kLiudaoLayerMerit);
    ASSERT_TRUE(next.has_choosebuff());
    // The stars belong to the layer just left and start again at zero on the new one.
    for (int stars : next.historystars()) EXPECT_EQ(stars, 0);
    // The offer: tier 2 costs 30 stars, more than the run holds; tier 0 is bought.
    const int remaining = next.remainingstars();
    // Makes sure the run really is too poor for tier 2. With 30 stars or more, the refusal below
    // would be wrong to expect.
    ASSERT_LT(remaining, 30);
    // With an offer open, the same command buys a tier and no longer picks a kind. Refusals leave
    // the offer standing, as tier 0 can still be bought afterwards.
    EXPECT_TRUE(answer("ChooseBuff", {"2"}).empty());
    EXPECT_TRUE(answer("ChooseBuff", {"3"}).empty()) << "tiers are 0 to 2";
    const LiudaoStatus bought = parsed<LiudaoStatus>(one("ChooseBuff", {"0"}, "GetLiudaoStatus"));
    // Tier 0 costs 3 stars, taken from what the run has left.
    EXPECT_EQ(bought.remainingstars(), remaining - 3);
    // One purchase closes the offer.
    EXPECT_FALSE(bought.has_choosebuff());
}

TEST_F(LiudaoReplies, TheRankingHoldsTheCharacterAndAWideId) {
    const LiudaoRankList list = parsed<LiudaoRankList>(one("GetLiudaoRanks", {}, "GetLiudaoRankList"));
    ASSERT_EQ(list.list_size(), accountloop::kLiudaoRankRows);
    bool me = false;
    bool wide = false;
    for (const LiudaoRankData& row : list.list()) {
        // The client makes no row for a level id of 0, so such an entry would be missing from the
        // list on screen.
        EXPECT_NE(row.levelid(), 0);
        if (row.id() == character_.id) {
            me = true;
            // The character's place is the same one the day's summary gives as yesterday's rank.
            EXPECT_EQ(row.rank(), accountloop::kLiudaoYesterdayRank);
            EXPECT_EQ(row.name(), "长风");
        }
        wide = wide || row.id() == accountloop::kLiudaoWideId;
    }
    EXPECT_TRUE(me);
    EXPECT_TRUE(wide);
    // The command takes no arguments, and an extra one is refused rather than ignored.
    EXPECT_TRUE(answer("GetLiudaoRanks", {"1"}).empty());
}

TEST_F(LiudaoReplies, InstalledOnceOnTheScript) {
    accountloop::Options options;
    accountloop::AccountServer accounts(options);
    // The script is built on the account server, so that is declared first and, being destroyed
    // last, outlives it.
    accountloop::GameScript script(accounts);
    EXPECT_TRUE(accountloop::addLiudaoReplies(script));
    EXPECT_FALSE(accountloop::addLiudaoReplies(script)) << "a word has its handler already";
}

}  // namespace
