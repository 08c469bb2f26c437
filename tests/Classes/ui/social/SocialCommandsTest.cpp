// The commands the mail, friend and chat screens build: ids decimal, names without blanks,
// free text with its blanks as "|", control bytes and broken UTF-8 refused, each command
// within its limit or refused whole; a refused command sends nothing and logs no text.
#include <gtest/gtest.h>

#include <string>

#include "Classes/ui/panel/chat/ChatCell.h"
#include "Classes/ui/panel/mail/SocialCommands.h"
#include "tests/support/TestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using social::SocialCommand;

// Each command is built while the table is filled and nothing is sent, so these cases need no
// screen or connection.
struct CommandRow {
    const char* name;
    SocialCommand command;
    const char* text;  // null: refused
};

TEST(SocialCommands, BuildsEachCommandOrRefusesIt) {
    const std::string longName(120, 'x');
    const std::string subjectFill(150, 'a');
    // Receiver 10 bytes and a 150-byte title leave 299 - 9 - 10 - 1 - 150 - 1 = 128 bytes of text.
    const std::string fits(128, 'c');
    // One byte over the room worked out above: the command would come to 300 bytes and must be
    // refused whole, not shortened.
    const std::string tooMuch(129, 'c');
    const CommandRow rows[] = {
        {"read", social::readMail(), "ReadMail"},
        {"attachment", social::getAttach("9003"), "GetAttach 9003"},
        {"attachment of no number", social::getAttach("90x3"), nullptr},
        {"follow a sender", social::addFriend("30009"), "AddFriend 30009"},
        {"follow an empty sender", social::addFriend(""), nullptr},
        {"mail", social::sendMail("林清瑶", "回复：hi there", "你好 world"), "SendMail 林清瑶 回复：hi|there 你好|world"},
        {"two blanks", social::sendMail("林清瑶", "t", "a  b"), "SendMail 林清瑶 t a||b"},
        {"blanks only", social::sendMail("林清瑶", "t", "   "), "SendMail 林清瑶 t |||"},
        {"a tab", social::sendMail("林清瑶", "t", "a\tb"), nullptr},
        {"a line feed", social::sendMail("林清瑶", "t", "a\nb"), nullptr},
        {"DEL", social::sendMail("林清瑶", "t", "a\x7f"), nullptr},
        {"broken UTF-8", social::sendMail("林清瑶", "t", "\xe4\xbd"), nullptr},
        {"no receiver", social::sendMail("", "t", "hi"), nullptr},
        {"a receiver with a blank", social::sendMail("林 清瑶", "t", "hi"), nullptr},
        {"no title", social::sendMail("林清瑶", "", "hi"), nullptr},
        {"300 bytes", social::sendMail("receiver10", subjectFill, tooMuch), nullptr},
        {"friends", social::getFriends(), "GetFriends"},
        {"fans", social::getMyFans(), "GetMyFans"},
        {"follow by name", social::addFriendByName("苏小雨"), "AddFriendByName 苏小雨"},
        {"a 120-byte name", social::addFriendByName(longName), nullptr},
        {"a name with a blank", social::addFriendByName("苏 小雨"), nullptr},
        {"an empty name", social::addFriendByName(""), nullptr},
        {"a name with a control byte", social::addFriendByName("苏\x01"), nullptr},
        {"remove", social::deleteFriend("30001"), "DeleteFriend 30001"},
        {"remove no number", social::deleteFriend("30001 1"), nullptr},
        {"view", social::viewTeam("30002"), "ViewTeam 30002"},
        {"view a 21-digit id", social::viewTeam(std::string(21, '1')), nullptr},
        {"speak", social::speak("hello there"), "Speak hello|there"},
        {"speak two blanks", social::speak("a  b"), "Speak a||b"},
        {"speak three blanks", social::speak("   "), "Speak |||"},
        {"speak nothing", social::speak(""), nullptr},
        {"speak a control byte", social::speak("a\rb"), nullptr},
    };
    for (const CommandRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Null in the table stands for refusal, so ok() must agree with whether a text is given.
        // The text is compared only for accepted commands.
        EXPECT_EQ(row.command.ok(), row.text != nullptr);
        if (row.text != nullptr) EXPECT_EQ(row.command.text(), row.text);
    }
    // The 299-byte command is the longest that goes.
    EXPECT_TRUE(social::sendMail("receiver10", subjectFill, fits).ok());
    EXPECT_EQ(social::sendMail("receiver10", subjectFill, fits).text().size(), 299u);
}

TEST(SocialCommands, ThePlayerPopupsCommandsKeepTheirLimits) {
    // A name of 83 bytes makes a 99-byte "AddFriendByName" line, one more byte is refused.
    EXPECT_TRUE(social::addFriendByName(std::string(83, 'n')).ok());
    EXPECT_FALSE(social::addFriendByName(std::string(84, 'n')).ok());
    // Twenty digits is the longest id that passes; the table above has 21 digits refused.
    EXPECT_TRUE(social::deleteFriend(std::string(20, '9')).ok());
    EXPECT_TRUE(social::viewTeam(std::string(20, '9')).ok());
    EXPECT_TRUE(social::viewTeam("-5").ok()) << "ids are signed decimals";
}

// send() needs the running game and its command recorder, which the plain tests above do without.
class SocialSends : public screenstest::ScreenFixture {};

TEST_F(SocialSends, ARefusedCommandSendsNothingAndLogsItsWordNotItsText) {
    // Must be in place before the first send, or the refusals would be logged unseen.
    enginetest::LogCapture log;
    // The three sends are refused for different reasons: a blank in a name, a text that is too
    // long (9 + 9 + 1 + 6 + 1 + 300 = 326 bytes, where 299 is the most) and a control byte.
    EXPECT_FALSE(social::addFriendByName("秘密 名字").send());
    EXPECT_FALSE(social::sendMail("林清瑶", "标题", std::string(300, 'x')).send());
    EXPECT_FALSE(social::speak("秘密\x01").send());
    commands().expectNothingSent();
    EXPECT_TRUE(log.contains("command AddFriendByName not sent"));
    EXPECT_TRUE(log.contains("command SendMail not sent"));
    EXPECT_TRUE(log.contains("command Speak not sent"));
    // This text was in the first and third commands and the run of x in the second, so the two
    // checks cover all three refusals.
    EXPECT_FALSE(log.contains("秘密"));
    EXPECT_FALSE(log.contains("xxxx"));
    // A valid command goes through the same path, which shows that the silence before came from
    // the refusals and not from a dead connection.
    EXPECT_TRUE(social::speak("hello there").send());
    commands().expectSent({"Speak hello|there"});
}

// What a bubble shows of a chat line: every character starting at a byte index of at most
// 144, whole.
TEST(ChatCellCut, KeepsWholeCharactersUpToTheLimit) {
    const std::string ascii200(200, 'a');
    std::string han60;
    for (int i = 0; i < 60; ++i) han60 += "中";
    std::string two100;
    for (int i = 0; i < 100; ++i) two100 += "\xc3\xa9";  // é
    std::string emoji40;
    for (int i = 0; i < 40; ++i) emoji40 += "\xf0\x9f\x98\x80";
    struct Row {
        const char* name;
        std::string text;
        std::string kept;
    };
    // The limit is on where a character starts, so the kept text may run past it. Three-byte
    // characters start at 0, 3, up to 144, which makes 49 of them and 147 bytes; two-byte ones
    // give 73 and 146 bytes, four-byte ones 37 and 148 bytes. With ASCII, indexes 0 to 144 make
    // 145 bytes. After the invalid byte at index 0 there is room for 144 more.
    const Row rows[] = {
        {"200 ASCII", ascii200, std::string(145, 'a')},
        {"145 ASCII", std::string(145, 'a'), std::string(145, 'a')},
        {"60 three-byte", han60, han60.substr(0, 49 * 3)},
        {"100 two-byte", two100, two100.substr(0, 73 * 2)},
        {"40 four-byte", emoji40, emoji40.substr(0, 37 * 4)},
        {"an invalid byte counts as one", std::string("\xff") + std::string(200, 'b'),
         std::string("\xff") + std::string(144, 'b')},
        {"empty", "", ""},
        {"a sequence cut short by the end", "ab\xe4\xb8", "ab\xe4\xb8"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ChatCell::cutText(row.text, ChatCell::kTextLimit), row.kept);
    }
}

TEST(ChatCellCut, TheNameLineIsCutOnACharacterBoundary) {
    // A short name keeps its whole VIP suffix; the cut applies to the joined line.
    EXPECT_EQ(ChatCell::nameLine("萧寒江", "1"), "萧寒江(VIP1)");
    std::string name;
    // Forty characters of three bytes make 120 bytes, so the name alone is over the 99 allowed.
    for (int i = 0; i < 40; ++i) name += "云";
    const std::string line = ChatCell::nameLine(name, "12");
    EXPECT_LE(line.size(), 99u);
    EXPECT_EQ(line.size() % 3, 0u) << "whole characters only";
    // 99 bytes are exactly 33 characters of the name, so nothing of the suffix is left.
    EXPECT_EQ(line, name.substr(0, 99));
}

}  // namespace
