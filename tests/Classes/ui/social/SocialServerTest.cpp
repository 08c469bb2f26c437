// The game server's side of the social screens: the accounts file's mail, friend and speak
// lines, what the login sends after the snapshot, and how each social command is answered.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tools/account-server/AccountLoopback.h"
#include "tools/account-server/GameScript.h"
#include "tools/account-server/SocialReplies.h"

namespace {

using namespace Q7::Protocol;

// One account whose first line holds the name, the password and the character, followed by that
// character's own lines. The rows differ on purpose: only mail 9003 has an attachment, sender
// 30009 is not among the friends, friend kind 0 is a followed player and kind 1 a fan, and speaker
// 0 stands for the character.
const char* const kTalker =
    "talker talk2468 character 云中鹤 1 45 2 11\n"
    "mail 9001 0 30001 林清瑶 0 师兄近来可好\n"
    "mail 9002 3 30009 石破天 0 愿与道友 结伴同行\n"
    "mail 9003 6 1 天机阁 1 开服贺礼请查收\n"
    "friend 0 30001 林清瑶 46 3\n"
    "friend 0 30002 萧寒江 52 1\n"
    "friend 1 30003 苏小雨 38 0\n"
    "speak 4 1 天机阁 仙门大比今晚开启。\n"
    "speak 1 0 云中鹤 算我一个！\n"
    "speak 2 30001 林清瑶 刚得了  一件法宝\n";

// Parses the text afresh on each call, so a test may change its character without touching
// another's. The lines give the character no id, so 10002 is set here; the receiver and speaker
// ids expected below depend on it.
accountloop::GameCharacter talker() {
    std::vector<accountloop::AccountLine> lines;
    std::string error;
    EXPECT_TRUE(accountloop::parseAccountLines(kTalker, &lines, &error)) << error;
    accountloop::GameCharacter character = *lines.at(0).character;
    character.id = 10002;
    return character;
}

// A body that does not parse is recorded under the reply's name, but the message is still
// returned, so the caller's field checks run on whatever was read.
template <class Message>
Message parsed(const accountloop::GameReply& reply) {
    Message message;
    EXPECT_EQ(q7proto::parse(reply.body.data(), reply.body.size(), &message), q7proto::ParseResult::Ok) << reply.name;
    return message;
}

// Looks the word up in the handler table and passes the character by reference, so what one
// command changes is seen by the next. An unknown word fails the test and gives no frames; callers
// that take [0] need a command that is answered.
std::vector<accountloop::GameReply> answer(accountloop::GameCharacter& character, const std::string& word,
                                           const std::vector<std::string>& arguments) {
    for (const auto& entry : accountloop::socialReplyHandlers()) {
        if (entry.first == word) return entry.second(character, arguments);
    }
    ADD_FAILURE() << "no handler for " << word;
    return {};
}

TEST(SocialAccountLines, ReadTheMailBoxFriendsAndChatOfTheCharacterAbove) {
    const accountloop::GameCharacter character = talker();
    ASSERT_EQ(character.mails.size(), 3u);
    EXPECT_EQ(character.mails[1].id, 9002);
    EXPECT_EQ(character.mails[1].kind, 3);
    EXPECT_EQ(character.mails[1].senderId, 30009);
    EXPECT_EQ(character.mails[1].senderName, "石破天");
    // The flag is the number just before the subject: 0 for mail 9002, 1 for mail 9003.
    EXPECT_FALSE(character.mails[1].attached);
    EXPECT_EQ(character.mails[1].subject, "愿与道友 结伴同行") << "the rest of the line";
    EXPECT_TRUE(character.mails[2].attached);
    ASSERT_EQ(character.friends.size(), 3u);
    EXPECT_EQ(character.friends[2].kind, 1);
    EXPECT_EQ(character.friends[2].name, "苏小雨");
    EXPECT_EQ(character.friends[0].level, 46);
    EXPECT_EQ(character.friends[0].vip, 3);
    ASSERT_EQ(character.speaks.size(), 3u);
    EXPECT_EQ(character.speaks[0].channel, 4);
    // The parsed line keeps the 0; the character's own id takes its place only when the login
    // frames are built.
    EXPECT_EQ(character.speaks[1].speakerId, 0);
    // Both blanks survive, so the text must be taken from the line as it stands, not joined again
    // from split words.
    EXPECT_EQ(character.speaks[2].text, "刚得了  一件法宝");

    // A valid first line, so the line under test is the second and its error starts with "2:".
    // Without it the error starts with "1:".
    const std::string head = "hero pass1234 character 阿青 1 30 2 11\n";
    // Each row breaks one rule, such as mail kind 10, attachment flag 2, mail id 0, friend level
    // 0, VIP 100, speak channel 5 or a control byte in the text. The literal with \x01 is split
    // because the b after it would be read as a further hex digit.
    const struct {
        std::string text;
        const char* error;
    } refused[] = {
        {"mail 1 0 2 甲 0 信\n", "1: mail before any character line"},
        {"friend 0 1 甲 1 0\n", "1: friend before any character line"},
        {"plain secret99\nspeak 1 1 甲 话\n", "2: speak before any character line"},
        {head + "mail 1 10 2 甲 0 信\n", "2: expected \"mail ID KIND"},
        {head + "mail 1 0 2 甲 2 信\n", "2: expected \"mail ID KIND"},
        {head + "mail 0 0 2 甲 0 信\n", "2: expected \"mail ID KIND"},
        {head + "mail 1 0 2 甲 0\n", "2: expected \"mail ID KIND"},
        {head + "friend 2 1 甲 1 0\n", "2: expected \"friend KIND ID NAME LEVEL VIP\""},
        {head + "friend 0 1 甲 0 0\n", "2: expected \"friend KIND ID NAME LEVEL VIP\""},
        {head + "friend 0 1 甲 1 100\n", "2: expected \"friend KIND ID NAME LEVEL VIP\""},
        {head + "friend 0 1 甲 1\n", "2: expected \"friend KIND ID NAME LEVEL VIP\""},
        {head + "speak 5 1 甲 话\n", "2: expected \"speak CHANNEL SPEAKERID NAME TEXT\""},
        {head + "speak 1 x 甲 话\n", "2: expected \"speak CHANNEL SPEAKERID NAME TEXT\""},
        {head + "speak 1 1 甲\n", "2: expected \"speak CHANNEL SPEAKERID NAME TEXT\""},
        {head + "speak 1 1 甲 a\x01" "b\n", "2: expected \"speak CHANNEL SPEAKERID NAME TEXT\""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        std::vector<accountloop::AccountLine> lines;
        std::string error;
        EXPECT_FALSE(accountloop::parseAccountLines(c.text, &lines, &error));
        // rfind from position 0 can only match at the start, so this is a prefix test: the table
        // may give just the beginning of a long message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    std::string many = head;
    for (int i = 0; i <= 100; ++i) many += "friend 0 " + std::to_string(i + 1) + " 友 1 0\n";
    std::vector<accountloop::AccountLine> lines;
    std::string error;
    EXPECT_FALSE(accountloop::parseAccountLines(many, &lines, &error));
    EXPECT_EQ(error, "102: at most 100 friend lines a character");
}

TEST(SocialLoginFrames, TheMailBoxThenEachChatLine) {
    const std::vector<accountloop::GameReply> frames = accountloop::socialLoginFrames(talker());
    // One frame carries the whole mail box and each of the three speak lines has its own: 1 + 3 =
    // 4, in the order of the lines.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].name, "MailGetMail");
    const GetMails box = parsed<GetMails>(frames[0]);
    ASSERT_EQ(box.maillist_size(), 3);
    EXPECT_EQ(box.maillist(0).id(), 9001);
    EXPECT_EQ(box.maillist(0).receiverid(), 10002);
    EXPECT_EQ(box.maillist(0).sendername(), "林清瑶");
    EXPECT_EQ(box.maillist(0).content(), "师兄近来可好");
    // The account lines hold no time, so the frames' times are made up by the server's side, and
    // an earlier line must get a later time.
    EXPECT_GT(box.maillist(0).sendtime(), box.maillist(1).sendtime()) << "newest first";
    EXPECT_TRUE(box.maillist(2).hasattachment());
    EXPECT_EQ(box.maillist(2).type(), MAIL_TYPE_6);
    const Speak system = parsed<Speak>(frames[1]);
    EXPECT_EQ(system.channel(), SPEAK_CHANNEL_4);
    EXPECT_EQ(system.speakername(), "天机阁");
    const Speak own = parsed<Speak>(frames[2]);
    EXPECT_EQ(own.speakerid(), 10002) << "speaker 0 is the character";
    EXPECT_EQ(own.speakername(), "云中鹤");
    EXPECT_EQ(own.viplevel(), 2);
    EXPECT_EQ(own.speakertypeid(), 10901);
    const Speak other = parsed<Speak>(frames[3]);
    EXPECT_EQ(other.speakerid(), 30001);
    // A speak line has no VIP field. The value is found through the speaker's id: 30001 is also a
    // friend line, whose last number is 3.
    EXPECT_EQ(other.viplevel(), 3) << "the friend line's VIP";
    EXPECT_EQ(other.content(), "刚得了  一件法宝");
}

// One character goes through all the commands, so their order counts: the friend added here is in
// the later count of three, and the removal brings that down to two.
TEST(SocialReplies, EachCommandIsAnsweredAndChangesTheCharacter) {
    accountloop::GameCharacter character = talker();
    std::vector<accountloop::GameReply> frames = answer(character, "ReadMail", {});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].name, "ReadMaikl");
    EXPECT_TRUE(parsed<ReadMail>(frames[0]).success());
    EXPECT_TRUE(character.mails[0].read);
    EXPECT_FALSE(character.mails[2].read) << "an attached mail stays unread";

    frames = answer(character, "GetAttach", {"9003"});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].name, "DataGetAttach");
    const GetAttach attach = parsed<GetAttach>(frames[0]);
    EXPECT_EQ(attach.id(), 9003);
    // Its awards as the protocol carries them: two pills, then the coins as the coin item.
    ASSERT_EQ(attach.awardlist_size(), 2);
    EXPECT_EQ(attach.awardlist(0).entitytype(), Q7::Protocol::ENTITY_TYPE_ITEM);
    // The underscore at the end of typeid_, as of friend_ below, is added by the protobuf
    // generator because the field's name is a C++ keyword.
    EXPECT_EQ(attach.awardlist(0).shadowentity().typeid_(), 40013);
    EXPECT_EQ(attach.awardlist(0).shadowentity().count(), 2);
    EXPECT_EQ(attach.awardlist(1).entitytype(), Q7::Protocol::ENTITY_TYPE_COIN);
    EXPECT_EQ(attach.awardlist(1).shadowentity().typeid_(), 40094);
    EXPECT_EQ(attach.awardlist(1).shadowentity().count(), accountloop::kAttachmentCoins);
    EXPECT_EQ(attach.awardlist(1).coin(), accountloop::kAttachmentCoins);
    ASSERT_FALSE(character.items.empty());
    EXPECT_EQ(character.items.back().templateId, 40013);
    EXPECT_EQ(character.items.back().count, 2);
    // The cleared flag is what makes the second request for 9003 go unanswered, so the pills and
    // coins are given once.
    EXPECT_FALSE(character.mails[2].attached);
    EXPECT_TRUE(answer(character, "GetAttach", {"9003"}).empty()) << "taken already";
    EXPECT_TRUE(answer(character, "GetAttach", {"9001"}).empty()) << "no attachment";

    // Player 30009 is in no friend line; his name can only come from mail 9002, which he sent and
    // which is then marked as well.
    frames = answer(character, "AddFriend", {"30009"});
    ASSERT_EQ(frames.size(), 1u);
    const AddFriend added = parsed<AddFriend>(frames[0]);
    EXPECT_TRUE(added.success());
    EXPECT_EQ(added.friend_().id(), 30009);
    EXPECT_EQ(added.friend_().name(), "石破天");
    EXPECT_TRUE(character.mails[1].friendAdded);
    // A repeated follow still gets a frame, with success false, unlike a repeated GetAttach, which
    // gets none.
    EXPECT_FALSE(parsed<AddFriend>(answer(character, "AddFriend", {"30009"})[0]).success()) << "followed already";

    EXPECT_TRUE(parsed<SendMail>(answer(character, "SendMail", {"林清瑶", "回复：问候", "你好|world"})[0]).success());
    // Receiver, title and content are all needed; with two arguments there is no reply at all.
    EXPECT_TRUE(answer(character, "SendMail", {"林清瑶", "回复"}).empty());

    const GetFriends followed = parsed<GetFriends>(answer(character, "GetFriends", {})[0]);
    ASSERT_EQ(followed.friendlist_size(), 3) << "two of the file and the one just followed";
    EXPECT_EQ(followed.count(), 3);
    EXPECT_EQ(followed.friendlist(0).name(), "林清瑶");
    const GetFans fans = parsed<GetFans>(answer(character, "GetMyFans", {})[0]);
    ASSERT_EQ(fans.fanlist_size(), 1);
    EXPECT_EQ(fans.fanlist(0).name(), "苏小雨");

    EXPECT_EQ(parsed<DeleteFriend>(answer(character, "DeleteFriend", {"30001"})[0]).id(), 30001);
    EXPECT_EQ(parsed<GetFriends>(answer(character, "GetFriends", {})[0]).friendlist_size(), 2);
    EXPECT_TRUE(answer(character, "DeleteFriend", {"x"}).empty());

    frames = answer(character, "Speak", {"hello|there"});
    ASSERT_EQ(frames.size(), 1u);
    const Speak echo = parsed<Speak>(frames[0]);
    EXPECT_EQ(echo.content(), "hello there") << "\"|\" shown as a blank again";
    EXPECT_EQ(echo.speakerid(), 10002);
    // The command names no channel, and the echo goes out on channel 1.
    EXPECT_EQ(echo.channel(), SPEAK_CHANNEL_1);
    EXPECT_TRUE(answer(character, "Speak", {}).empty());
}

TEST(SocialReplies, InstalledOnceOnAGameScript) {
    accountloop::Options options;
    accountloop::AccountServer accounts(options);
    accountloop::GameScript script(accounts);
    std::vector<std::string> log;
    script.setLogger([&log](const std::string& line) { log.push_back(line); });
    EXPECT_TRUE(accountloop::addSocialReplies(script));
    EXPECT_FALSE(accountloop::addSocialReplies(script)) << "each word has its handler already";
    // The count fits one line for each word refused by the second call and none from the first.
    EXPECT_EQ(log.size(), accountloop::socialReplyHandlers().size());
}

}  // namespace
