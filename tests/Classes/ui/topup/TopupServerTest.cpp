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

// Checks the test server's answers without a socket: a handler is taken from the reply table by
// its command word, called with a fresh character, and the returned frames are parsed back into
// protocol messages. Handlers also change the character they are given, so the tests look at both
// the frames and the character, and a repeated call can answer differently. The later tests cover
// the account text, from notice lines through the parser to the frame that carries them.
template <class Message>
Message parsed(const accountloop::GameReply& reply) {
    Message message;
    // An EXPECT, since ASSERT cannot be used in a function that returns a value. A failed parse is
    // reported with the frame's name and the test goes on with whatever the message holds.
    EXPECT_EQ(q7proto::parse(reply.body.data(), reply.body.size(), &message), q7proto::ParseResult::Ok) << reply.name;
    return message;
}

// An unknown word also returns an empty list, the same as a handler that stays silent. The added
// failure tells the two apart, so a test that expects no frames cannot pass through a misspelt
// word.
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
    // Taken before the call, because the handler adds the award to this same character.
    const size_t items = character.items.size();
    std::vector<accountloop::GameReply> frames = answer(character, "UseActivationCode", {"ABC123"});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].name, "UseActivationCode");
    const UseActivationCode accepted = parsed<UseActivationCode>(frames[0]);
    EXPECT_EQ(accepted.result(), USE_ACTIVATION_CODE_RESULT_ACCEPTED);
    ASSERT_EQ(accepted.awardlist_size(), 1);
    EXPECT_EQ(accepted.awardlist(0).shadowentity().typeid_(), accountloop::kGiftItem);
    EXPECT_EQ(character.items.size(), items + 1) << "the character keeps what it was given";
    // The code has to match exactly, case included, and be the only argument: other letters, no
    // code and the right code given twice are all refused. A refusal is still one frame, with its
    // own result and no awards.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"abc123"}, {"XYZ"}, {}, {"ABC123", "ABC123"}}) {
        frames = answer(character, "UseActivationCode", arguments);
        ASSERT_EQ(frames.size(), 1u);
        const UseActivationCode refused = parsed<UseActivationCode>(frames[0]);
        EXPECT_EQ(refused.result(), USE_ACTIVATION_CODE_RESULT_3);
        EXPECT_EQ(refused.awardlist_size(), 0);
    }
}

TEST(TopupReplies, EightGoodsTheFirstTwoWithTheBonusAndTheGiftTablesFirstRowOnce) {
    accountloop::GameCharacter character;
    std::vector<accountloop::GameReply> frames = answer(character, "TopUpGoodList", {});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].name, "DataTopUpGoodList");
    const TopUpGoodList goods = parsed<TopUpGoodList>(frames[0]);
    ASSERT_EQ(goods.goods_size(), accountloop::kGoodsCount);
    // The bonus flag is true for indexes 0 and 1 and false for the rest, so both sides of the
    // limit are checked.
    for (int i = 0; i < goods.goods_size(); ++i) EXPECT_EQ(goods.goods(i).firsttopup(), i < 2) << i;
    // An unexpected argument gets no frame at all, unlike a wrong gift code, which gets a refusal.
    EXPECT_TRUE(answer(character, "TopUpGoodList", {"x"}).empty());

    // The record's flag before the awards, so the refreshed screen offers the second award.
    character.id = 7;
    const int coins = character.coin;
    frames = answer(character, "GetFirstTopUpAward", {});
    // The flag, the awards, and the sword's own message.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].name, "CharacterUpProperty");
    const UpdateCharacterProperty update = parsed<UpdateCharacterProperty>(frames[0]);
    // The id was set to 7 above, so this match shows that the update carries the character's own
    // id and not a default.
    EXPECT_EQ(update.character().id(), 7);
    EXPECT_TRUE(update.character().hastakenfirsttopupaward());
    // Asks whether the field is present, not what it holds; a balance sent with an unchanged value
    // would fail here too.
    EXPECT_FALSE(update.character().has_dollar()) << "nothing credited";
    EXPECT_EQ(frames[1].name, "DataGetFirstTopUpAward");
    // The gift page's row of the gift table: one coin item and a sword, granted.
    const GetFirstTopUpAward gift = parsed<GetFirstTopUpAward>(frames[1]);
    ASSERT_EQ(gift.awardlist_size(), 2);
    EXPECT_EQ(gift.awardlist(0).shadowentity().typeid_(), 40001);
    EXPECT_EQ(gift.awardlist(1).shadowentity().typeid_(), 30012);
    EXPECT_EQ(frames[2].name, "EquipGet");
    // The coin item raises the balance by one, while the sword goes to the equipment and brings
    // the third frame with it.
    EXPECT_EQ(character.coin, coins + 1);
    ASSERT_EQ(character.equips.size(), 1u);
    EXPECT_EQ(character.equips[0].templateId, 30012);
    // The first call marked the award as taken on the character, so the same request now gets no
    // frames.
    EXPECT_TRUE(answer(character, "GetFirstTopUpAward", {}).empty()) << "taken once";
}

TEST(TopupReplies, InstalledOnceAndNoPaymentIsAnswered) {
    accountloop::Options options;
    accountloop::AccountServer accounts(options);
    accountloop::GameScript script(accounts);
    std::vector<std::string> log;
    script.setLogger([&log](const std::string& line) { log.push_back(line); });
    EXPECT_TRUE(accountloop::addTopupReplies(script));
    // The second call finds every word registered and reports it through its result, so a caller
    // can tell that nothing new was installed.
    EXPECT_FALSE(accountloop::addTopupReplies(script)) << "each word has its handler already";
    for (const auto& entry : accountloop::topupReplyHandlers()) {
        EXPECT_NE(entry.first, "TopUp") << "the test server credits nothing";
    }
}

}  // namespace

namespace {

TEST(TopupAccountLines, NoticeLinesAndTheirFrame) {
    // A notice line belongs to the character line above it. Its fields are the go type, the
    // sequence and the subject, and the subject runs to the end of the line, spaces included.
    const char* const text =
        "herald pass1234 character 明月 2 30 2 11\n"
        "notice 6 1 开服庆典 七日好礼\n"
        "notice -1 0 维护公告\n"
        "notice 12 2 新仙友登场\n";
    std::vector<accountloop::AccountLine> lines;
    std::string error;
    ASSERT_TRUE(accountloop::parseAccountLines(text, &lines, &error)) << error;
    // A reference into `lines`, which has to outlive it. `at` throws on an empty list where plain
    // indexing would be undefined.
    const accountloop::GameCharacter& character = *lines.at(0).character;
    ASSERT_EQ(character.notices.size(), 3u);
    EXPECT_EQ(character.notices[0].goType, 6);
    EXPECT_EQ(character.notices[0].sequence, 1);
    EXPECT_EQ(character.notices[0].subject, "开服庆典 七日好礼") << "the rest of the line";
    EXPECT_EQ(character.notices[1].goType, -1);

    const accountloop::GameReply frame = accountloop::noticeFrame(character);
    EXPECT_EQ(frame.name, "AllAnnouncements");
    const AllAnnouncements notices = parsed<AllAnnouncements>(frame);
    ASSERT_EQ(notices.announcementlist_size(), 3);
    // The frame carries the count as a field of its own beside the list, and the two have to
    // agree.
    EXPECT_EQ(notices.count(), 3);
    EXPECT_EQ(notices.announcementlist(0).subject(), "开服庆典 七日好礼");
    EXPECT_EQ(notices.announcementlist(0).gotopanel(), 6);
    EXPECT_EQ(notices.announcementlist(0).seq(), 1);
    // The notice line gives no content, yet each notice checked here goes out with two content
    // entries built by the frame.
    EXPECT_EQ(notices.announcementlist(0).content_size(), 2);
    // A go type of -1 is kept in the model but left out of the message, so a reader has to test
    // for the field and not compare with -1.
    EXPECT_FALSE(notices.announcementlist(1).has_gotopanel()) << "no go type: no field";
}

TEST(TopupAccountLines, BadNoticeLinesAreRefusedWithTheirLine) {
    // Each row pairs a text with the start of its error, line number first. They cover a notice
    // with no character above it, a go type out of range, one that is no number, a sequence of
    // 100, a missing subject and a control byte in the subject. Where "2:" is expected, the
    // character line itself was accepted.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"notice 6 1 早到的公告\n", "1: notice before any character line"},
        {"a b character 甲 1 10 0 11\nnotice 29 1 标题\n", "2: expected"},
        {"a b character 甲 1 10 0 11\nnotice x 1 标题\n", "2: expected"},
        {"a b character 甲 1 10 0 11\nnotice 6 100 标题\n", "2: expected"},
        {"a b character 甲 1 10 0 11\nnotice 6 1\n", "2: expected"},
        {"a b character 甲 1 10 0 11\nnotice 6 1 \x01坏\n", "2: expected"},
    };
    for (const auto& [text, why] : rows) {
        std::vector<accountloop::AccountLine> lines;
        std::string error;
        EXPECT_FALSE(accountloop::parseAccountLines(text, &lines, &error)) << text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the line number has to open the message, while the wording after the prefix is
        // free.
        EXPECT_EQ(error.rfind(why, 0), 0u) << error;
    }
}

}  // namespace
