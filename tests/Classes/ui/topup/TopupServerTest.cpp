// The game server's side of the gift codes and the top-up screen: each command's answer, a
// code other than the test code refused, and no payment answered at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tools/account-server/AccountLoopback.h"
#include "tools/account-server/GameScript.h"
#include "tools/account-server/TopupReplies.h"

namespace {

using namespace Q7::Protocol;

template <class Message>
Message parsed(const accountloop::GameReply& reply) {
    Message message;
    EXPECT_EQ(q7proto::parse(reply.body.data(), reply.body.size(), &message), q7proto::ParseResult::Ok) << reply.name;
    return message;
}

std::vector<accountloop::GameReply> answer(accountloop::GameCharacter& character, const std::string& word,
                                           const std::vector<std::string>& arguments) {
    for (const auto& entry : accountloop::topupReplyHandlers()) {
        if (entry.first == word) return entry.second(character, arguments);
    }
    ADD_FAILURE() << "no handler for " << word;
    return {};
}

TEST(TopupReplies, TheTestCodeGrantsOneAwardAndEveryOtherCodeIsExpired) {
    accountloop::GameCharacter character;
    const size_t items = character.items.size();
    std::vector<accountloop::GameReply> frames = answer(character, "UseActivationCode", {"ABC123"});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].name, "UseActivationCode");
    const UseActivationCode accepted = parsed<UseActivationCode>(frames[0]);
    EXPECT_EQ(accepted.result(), USE_ACTIVATION_CODE_RESULT_ACCEPTED);
    ASSERT_EQ(accepted.awardlist_size(), 1);
    EXPECT_EQ(accepted.awardlist(0).shadowentity().typeid_(), accountloop::kGiftItem);
    EXPECT_EQ(character.items.size(), items + 1) << "the character keeps what it was given";
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"abc123"}, {"XYZ"}, {}, {"ABC123", "ABC123"}}) {
        frames = answer(character, "UseActivationCode", arguments);
        ASSERT_EQ(frames.size(), 1u);
        const UseActivationCode refused = parsed<UseActivationCode>(frames[0]);
        EXPECT_EQ(refused.result(), USE_ACTIVATION_CODE_RESULT_3);
        EXPECT_EQ(refused.awardlist_size(), 0);
    }
}

TEST(TopupReplies, EightGoodsTheFirstTwoWithTheBonusAndAFirstAwardOfThree) {
    accountloop::GameCharacter character;
    std::vector<accountloop::GameReply> frames = answer(character, "TopUpGoodList", {});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].name, "DataTopUpGoodList");
    const TopUpGoodList goods = parsed<TopUpGoodList>(frames[0]);
    ASSERT_EQ(goods.goods_size(), accountloop::kGoodsCount);
    for (int i = 0; i < goods.goods_size(); ++i) EXPECT_EQ(goods.goods(i).firsttopup(), i < 2) << i;
    EXPECT_TRUE(answer(character, "TopUpGoodList", {"x"}).empty());

    frames = answer(character, "GetFirstTopUpAward", {});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].name, "DataGetFirstTopUpAward");
    EXPECT_EQ(parsed<GetFirstTopUpAward>(frames[0]).awardlist_size(), 3);
}

TEST(TopupReplies, InstalledOnceAndNoPaymentIsAnswered) {
    accountloop::Options options;
    accountloop::AccountServer accounts(options);
    accountloop::GameScript script(accounts);
    std::vector<std::string> log;
    script.setLogger([&log](const std::string& line) { log.push_back(line); });
    EXPECT_TRUE(accountloop::addTopupReplies(script));
    EXPECT_FALSE(accountloop::addTopupReplies(script)) << "each word has its handler already";
    for (const auto& entry : accountloop::topupReplyHandlers()) {
        EXPECT_NE(entry.first, "TopUp") << "the test server credits nothing";
    }
}

}  // namespace
