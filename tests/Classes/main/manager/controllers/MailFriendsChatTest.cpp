// The mail box, attachments, friends and fans, chat lines, announcements and viewed teams, as
// HandlerCase rows through the real dispatcher, plus the sequences of several messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCArray.h"
#include "tests/Classes/main/manager/controllers/SocialStatusMessages.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/ProtoBuild.h"
#include "tests/support/game/HandlerCase.h"
#include "tools/controller-replay/ModelSeed.h"

namespace {

using controllerprobe::ModelSeed;
using gametest::HandlerCase;
using namespace socialmsg;

// Checks how mail, friend, chat and announcement replies change the player's lists and what the
// screens are told. Most tests build messages, give a starting player through withGiven and state
// the expected posts, toasts, boxes, log lines and changed paths per row. Where the result depends
// on several messages in a row, the test dispatches them itself and reads the lists directly.
// Friends and fans share one list and are told apart by relationType. Incomplete messages and
// values outside an enum are sent as well, to show that such a reply leaves the model as it was.
class MailFriendsChat : public gametest::HandlerCaseTest {};

// Asks the manager on each call rather than keeping a pointer, so the seeding lambdas and the
// later checks work on the player that is current at that moment.
Person* mailPlayer() { return PersonManager::getInstance()->getPerson(); }

// The cast is unchecked and the index has to be below the list's count, so callers compare the
// count first.
MailInfo* mailAt(unsigned i) { return static_cast<MailInfo*>(mailPlayer()->getMailList()->objectAtIndex(i)); }

// Reads the list that holds friends and fans alike; the same limits on the index apply as for
// mails.
FriendArena* friendAt(unsigned i) {
    return static_cast<FriendArena*>(mailPlayer()->getFriendList()->objectAtIndex(i));
}

std::string langAt(int id) { return LangMgr::getInstance()->getText(id); }

const MailStatus kUnread = static_cast<MailStatus>(0);

// The standard player with mails from senders 2002 (two) and 2003.
void withMails(ModelSeed& seed) {
    // The standard model has to be set up before the mails: the lines below edit the player it
    // leaves behind. Clearing the list then fixes the positions, so 601 is mail[0], 602 is mail[1]
    // and 603 is mail[2] in the expected paths.
    ModelSeed::standard();
    mailPlayer()->clearMailList();
    seed.mail("601", "甲").mail("602", "乙").mail("603", "丙");
    // Two mails share a sender, with another sender's mail between them. Marking by sender must
    // then reach positions 0 and 2 and skip 1.
    mailPlayer()->findMailById("601")->senderid = "2002";
    mailPlayer()->findMailById("602")->senderid = "2003";
    mailPlayer()->findMailById("603")->senderid = "2002";
}

// The success argument has three states: 1 and 0 are sent as true and false, and a negative value
// leaves the field out. Without it the message is incomplete, so it is written with partialBody
// for the row that expects a refusal.
std::string addFriendBody(int success, bool withFriend) {
    AddFriend message;
    if (success >= 0) message.set_success(success != 0);
    if (withFriend) *message.mutable_friend_() = others(2002, "旧友");
    return success >= 0 ? gametest::body(message) : gametest::partialBody(message);
}

// Gives one digit per mail in the order 601, 602, 603. "101" means that both mails from 2002 are
// marked and the one from 2003 is not. The three mails must exist, since the lookup result is used
// without a null check; withMails provides them.
bool friendAddedFlags(const char* expected) {
    std::string flags;
    for (const char* id : {"601", "602", "603"}) flags += mailPlayer()->findMailById(id)->friendadded ? '1' : '0';
    return flags == expected;
}

TEST_F(MailFriendsChat, Mail) {
    // The last argument of mail is the time sent. With 701 at 100, 702 at 300 and 703 at 200,
    // newest first gives 702, 703, 701, an order that differs from both arrival and id.
    GetMails box;
    *box.add_maillist() = mail(701, 2002, kUnread, false, 100);
    *box.add_maillist() = mail(702, 2003, kUnread, true, 300);
    *box.add_maillist() = mail(703, 2004, static_cast<MailStatus>(1), false, 200);
    // A status outside its enum (9) rejects the whole box: the mail is written without its
    // status, then with the raw value, which the parse keeps as an unknown field.
    Mail strange = mail(705, 2003, kUnread, false, 400);
    strange.clear_status();
    const std::string strangeBytes = strange.SerializePartialAsString() + std::string("\x30\x09", 2);
    // A length below 128 fits in a single byte of the protobuf encoding. The one char written as
    // the length below is correct only under this limit.
    ASSERT_LT(strangeBytes.size(), 128u);
    // Protobuf reads appended bytes as more fields of the same message, so the strange mail
    // becomes a fourth entry behind three valid ones. The row thus shows that one bad entry costs
    // the whole box.
    const std::string outOfRange =
        gametest::body(box) + "\x0a" + static_cast<char>(strangeBytes.size()) + strangeBytes;
    MailReceived received;
    *received.mutable_mail() = mail(704, 2005, kUnread, true, 50);
    SendMail sent;
    sent.set_success(true);
    SendMail refused;
    refused.set_success(false);
    GetAttach attach;
    attach.set_id(602);
    *attach.add_awardlist() = modeltest::award(7, 40013, 2);
    // The copy keeps the award and changes the mail id alone. The award post and the red dot are
    // still expected, while no mail may change.
    GetAttach unknown = attach;
    unknown.set_id(999);
    // The count is compared first, so && stops before an index beyond a shorter list is read.
    auto newestFirst = [] {
        return mailPlayer()->getMailList()->count() == 3 && mailAt(0)->id == "702" && mailAt(1)->id == "703" &&
               mailAt(2)->id == "701";
    };
    run({
        HandlerCase("a mail box replaces the mails, newest first", "MailGetMail", "social", gametest::body(box))
            .withGiven(withMails)
            .expectPosts({gametest::posted("MailUpdateUI")})
            .expectModel(newestFirst),
        HandlerCase("a mail of a status outside its enum rejects the box", "MailGetMail", "social",
                    outOfRange)
            .withGiven(withMails)
            .expectChanged({})
            .expectLog("not applied"),
        HandlerCase("a new mail is added and sorted in", "MailReceived", "social", gametest::body(received))
            .withGiven(withMails)
            .expectPosts({gametest::posted("MailUpdateUI")})
            .expectModel([] { return mailPlayer()->getMailList()->count() == 4 && mailPlayer()->findMailById("704"); })
            .expectLog("You have received an email."),
        HandlerCase("a mail that went out: text 213 in a box", "SendMail", "social", gametest::body(sent))
            .expectBoxes({langAt(213)})
            .expectChanged({})
            .expectLog("邮件发送成功"),
        // Shown as sent before: a refused mail is now reported as not sent.
        HandlerCase("a refused mail: toast 446, never 213", "SendMail", "social", gametest::body(refused))
            .expectToasts({langAt(446)})
            .expectChanged({}),
        HandlerCase("without success: nothing shown", "SendMail", "social", gametest::partialBody(SendMail()))
            .expectChanged({})
            .expectLog("not applied"),
        HandlerCase("an attachment taken: read, no attachment, awards, red dot", "DataGetAttach", "social",
                    gametest::body(attach))
            .withGiven([](ModelSeed& seed) {
                withMails(seed);
                // The attachment is set and the red dot cleared beforehand, because a path counts
                // as changed only when its value differs from before. Without this the handler
                // could do its work and leave nothing to see.
                mailPlayer()->findMailById("602")->hasattachment = true;
                GameInfo::getInstance()->setRedDotDirty(false);
            })
            .expectPosts({gametest::postedArray("UIGetAwardRemind", {gametest::award(7, "40013", "2")}),
                          gametest::posted("MailUpdateUI")})
            .expectChanged({"mail[1]", "gameinfo.redDotDirty"})
            .expectModel([] {
                // The model keeps the status as text, so a read mail shows "1" and not the enum
                // value.
                const MailInfo* taken = mailPlayer()->findMailById("602");
                return taken->status == "1" && !taken->hasattachment;
            }),
        HandlerCase("an attachment of an unknown mail: no mail changes, the rest stays", "DataGetAttach", "social",
                    gametest::body(unknown))
            .withGiven([](ModelSeed& seed) {
                withMails(seed);
                GameInfo::getInstance()->setRedDotDirty(false);
            })
            .expectPosts({gametest::postedArray("UIGetAwardRemind", {gametest::award(7, "40013", "2")}),
                          gametest::posted("MailUpdateUI")})
            .expectChanged({"gameinfo.redDotDirty"})
            .expectLog("no mail 999 in the mail box"),
    });
}

// The id the next object gets: objects made between two reads are their difference.
unsigned nextObjectId() {
    // The probe takes an id too, so a difference includes one probe besides the objects counted;
    // the bound in the test leaves ample room for it. Releasing the probe gives up the only
    // reference and frees it.
    auto* probe = new engine::CCObject();
    const unsigned id = probe->m_uID;
    probe->release();
    return id;
}

// A mail box of three times what the client keeps (mail i sent at i / 2): the newest kMaxMails
// stay, newest first, two mails of one time in the order they came, the rest dropped with one
// log line; and only the kept mails are made, not a mail per record to drop most of them.
TEST_F(MailFriendsChat, HugeMailBoxMakesOnlyTheMailsItKeeps) {
    // With 1000 mails kept this makes 3000 records. The expected log line spells out 3000, 2000
    // and 1000, so a different limit needs that text changed as well.
    constexpr int kRecords = 3 * static_cast<int>(Person::kMaxMails);
    GetMails box;
    // The halved index gives two mails the same time: i = 2998 and 2999 are both sent at 1499.
    // Such pairs show whether the sort keeps arrival order.
    for (int i = 0; i < kRecords; ++i) *box.add_maillist() = mail(10000 + i, 2002, kUnread, false, i / 2);
    // Static, so that the two lambdas can share it without a capture: the given step writes it and
    // the model check reads it after the dispatch.
    static unsigned firstId = 0;
    run({
        HandlerCase("the newest are made and kept, newest first", "MailGetMail", "social", gametest::body(box))
            .withGiven([](ModelSeed& seed) {
                withMails(seed);
                // Read after withMails, so that the objects made for the starting player stay out
                // of the count.
                firstId = nextObjectId();
            })
            .expectPosts({gametest::posted("MailUpdateUI")})
            .expectLog("mail box: 3000 mails, the oldest 2000 dropped (at most 1000 are kept)")
            .expectModel([] {
                const unsigned made = nextObjectId() - firstId;
                // One object per record would take at least 3000 ids and break the bound of 2000;
                // making just the 1000 kept mails leaves room for a few helpers. The check here
                // reports the number, and the return value below fails the row.
                EXPECT_LT(made, 2 * Person::kMaxMails) << "objects made for the box";
                if (mailPlayer()->getMailList()->count() != Person::kMaxMails) return false;
                for (unsigned k = 0; k < Person::kMaxMails; ++k) {
                    // Times 1499 down to 1000, two mails each, the earlier first.
                    const int time = kRecords / 2 - 1 - static_cast<int>(k / 2);
                    // Rebuilds the index from the position: k = 0 gives time 1499 and i = 2998, so
                    // id 12998, and k = 1 gives 12999. The last, k = 999, gives time 1000 and i =
                    // 2001, so id 12001.
                    const int i = 2 * time + static_cast<int>(k % 2);
                    if (mailAt(k)->id != std::to_string(10000 + i)) {
                        // Names the first wrong position and stops, since one shifted mail would
                        // make the following positions fail too.
                        ADD_FAILURE() << "mail " << k << " is " << mailAt(k)->id;
                        return false;
                    }
                }
                return made < 2 * Person::kMaxMails;
            }),
    });
}

TEST_F(MailFriendsChat, Friends) {
    GetFriends friends;
    *friends.add_friendlist() = others(2002, "好友甲", 0);
    *friends.add_friendlist() = others(2003, "好友乙", 3);
    friends.set_count(2);
    GetFriends incomplete = friends;
    // The first entry stays complete. If the handler took entries one by one, it would replace the
    // old friend before reaching the bad one; the row expects no change at all.
    incomplete.mutable_friendlist(1)->clear_rank();
    DeleteFriend gone;
    gone.set_id(2002);
    DeleteFriend notThere;
    notThere.set_id(2999);
    // Starts with 2002 under an old name. The new list sends 2002 under another name and adds
    // 2003, so friend[0] changes in content and friend[1] appears.
    auto oneFriend = [](ModelSeed& seed) {
        ModelSeed::standard();
        (void)seed;
        auto* entry = new FriendArena();
        entry->id = "2002";
        entry->name = "旧友";
        mailPlayer()->addFriend(entry);
        // Gives up the creator's reference once the entry is in the list; from then on the list
        // keeps it alive.
        entry->release();
    };
    // In the rows for adding a friend, the mails are marked whenever the reply names the player,
    // even if the request was refused. Without a player there is no sender to match, so no mail
    // changes and MailUpdateUI is not posted. Success decides whether friend[0] appears and,
    // together with the player, which toast is shown.
    run({
        HandlerCase("a friend list, groups mapped", "GetFriendsToClient", "social", gametest::body(friends))
            .withGiven(oneFriend)
            .expectPosts({gametest::posted("UIUpdataAllFriend")})
            .expectChanged({"friend[0]", "friend[1]", "person.friendsLoaded"})
            .expectModel([] {
                // Group 0 is stored as relationType 0 and group 3 as 1. The count comes first to
                // keep the index of the second entry in range.
                return mailPlayer()->getFriendList()->count() == 2 && friendAt(0)->relationType == 0 &&
                       friendAt(1)->relationType == 1 && friendAt(1)->name == "好友乙";
            })
            .expectLog("friend focus name==好友乙"),
        HandlerCase("an incomplete entry leaves the list", "GetFriendsToClient", "social",
                    gametest::partialBody(incomplete))
            .withGiven(oneFriend)
            .expectChanged({})
            .expectLog("not applied"),
        HandlerCase("added: toast 473, a friend, the sender's mails marked", "AddFriendsToClient", "social",
                    addFriendBody(1, true))
            .withGiven(withMails)
            .expectToasts({langAt(473)})
            .expectPosts({gametest::posted("MailUpdateUI"), gametest::posted("UIUpdataAllFriend")})
            .expectChanged({"friend[0]", "mail[0]", "mail[2]"})
            .expectModel([] { return friendAt(0)->id == "2002" && friendAt(0)->relationType == 0; }),
        HandlerCase("refused with the player: toast 159, nobody added, mails still marked", "AddFriendsToClient",
                    "social", addFriendBody(0, true))
            .withGiven(withMails)
            .expectToasts({langAt(159)})
            .expectPosts({gametest::posted("MailUpdateUI"), gametest::posted("UIUpdataAllFriend")})
            .expectChanged({"mail[0]", "mail[2]"})
            .expectModel([] { return friendAddedFlags("101"); }),
        HandlerCase("refused without the player: toast 462", "AddFriendsToClient", "social", addFriendBody(0, false))
            .withGiven(withMails)
            .expectToasts({langAt(462)})
            .expectPosts({gametest::posted("UIUpdataAllFriend")})
            .expectChanged({}),
        HandlerCase("without success: nothing shown", "AddFriendsToClient", "social", addFriendBody(-1, true))
            .withGiven(withMails)
            .expectChanged({})
            .expectLog("not applied"),
        HandlerCase("a friend removed: box 214", "DataDeleteFriend", "social", gametest::body(gone))
            .withGiven(oneFriend)
            .expectBoxes({langAt(214)})
            .expectPosts({gametest::posted("UIUpdataAllFriend")})
            .expectChanged({"friend[0]"})
            .expectLog("friend focus name==旧友,type==0"),
        HandlerCase("a friend not listed: only the post", "DataDeleteFriend", "social", gametest::body(notThere))
            .withGiven(oneFriend)
            .expectPosts({gametest::posted("UIUpdataAllFriend")})
            .expectChanged({}),
    });
}

// Two fan lists list every fan twice; a friend list then empties friends and fans alike.
TEST_F(MailFriendsChat, FansTwiceThenFriends) {
    ModelSeed::standard();
    GetFans fans;
    *fans.add_fanlist() = others(3001, "粉丝甲", 0);
    *fans.add_fanlist() = others(3002, "粉丝乙");
    // The recorders have to exist before the first dispatch, or its posts and log lines would be
    // missed.
    gametest::PostRecorder posts;
    enginetest::LogCapture log;
    gametest::dispatch("DataGetFans", fans);
    gametest::dispatch("DataGetFans", fans);
    // Two lists of two fans give four entries, because fans are appended without looking for
    // duplicates. ASSERT ends the test on another count, since the reads below need indexes up to
    // 3.
    ASSERT_EQ(mailPlayer()->getFriendList()->count(), 4u);
    // The fan 3001 was sent with group 0 and still gets relationType 1: for a fan list the group
    // does not decide the type.
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(friendAt(i)->relationType, 1);
    // The order is 3001, 3002, 3001, 3002, so position 2 is where the second list begins.
    EXPECT_EQ(friendAt(2)->id, "3001");
    EXPECT_TRUE(mailPlayer()->getFansLoaded());
    EXPECT_EQ(log.count("fans name==粉丝乙,type==0"), 2u);
    // Checked before the friend list goes out, because that reply posts the same name and would
    // add a third entry.
    EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIUpdataAllFriend", "UIUpdataAllFriend"}));
    GetFriends friends;
    *friends.add_friendlist() = others(2002, "好友");
    friends.set_count(1);
    gametest::dispatch("GetFriendsToClient", friends);
    // One entry is left of five sent: the friend list replaced the four fans instead of joining
    // them.
    ASSERT_EQ(mailPlayer()->getFriendList()->count(), 1u);
    EXPECT_EQ(friendAt(0)->id, "2002");
}

TEST_F(MailFriendsChat, ChatAndAnnouncements) {
    // Channel 0 is outside its enum: written raw after a body without the channel.
    Speak channelZero = speak(2002, "x");
    channelZero.clear_channel();
    // The length is given explicitly because the second byte is zero; built from the bare literal,
    // the string would end before it and the channel would have no value.
    const std::string channelZeroBytes = channelZero.SerializePartialAsString() + std::string("\x28\x00", 2);
    // Speaker 1001 is the player, which makes the line count as the player's own. The %s in the
    // text must arrive unchanged, so the content may not be used as a format string on the way.
    Speak withHead = speak(1001, "我说 %s");
    withHead.set_speakertypeid(10002);
    AllAnnouncements notices;
    Announcement* first = notices.add_announcementlist();
    first->set_subject("维护");
    first->add_content("一");
    first->add_content("二");
    first->set_seq(4);
    Announcement* second = notices.add_announcementlist();
    second->set_subject("活动");
    second->set_gotopanel(40);  // kept as received; the hub checks it
    notices.set_count(2);
    // Only the second notice loses its subject; the first is still valid, yet the row expects
    // neither to be taken.
    AllAnnouncements noSubject = notices;
    noSubject.mutable_announcementlist(1)->clear_subject();
    run({
        HandlerCase("another player's line", "Speak", "social", gametest::body(speak(2002, "你好")))
            .withGiven([](ModelSeed&) { ModelSeed::standard(); })
            .expectPosts({gametest::postedRecord<Speaks>("uiSpeak", "from 2002, not self",
                                                         [](const Speaks& line) {
                                                             return line.speakerid == "2002" && !line.isSelf &&
                                                                    line.speakertypeid == "10934";
                                                         })})
            .expectChanged({"speak[0]"}),
        HandlerCase("the player's own line, with a head", "Speak", "social", gametest::body(withHead))
            .withGiven([](ModelSeed&) { ModelSeed::standard(); })
            .expectPosts({gametest::postedRecord<Speaks>("uiSpeak", "self, head 10002",
                                                         [](const Speaks& line) {
                                                             return line.isSelf && line.speakertypeid == "10002" &&
                                                                    line.content == "我说 %s";
                                                         })})
            .expectChanged({"speak[0]"})
            .expectLog("sps->typeID==10002,speakertypeid()=10002"),
        HandlerCase("channel 0 is not shown", "Speak", "social", channelZeroBytes)
            .withGiven([](ModelSeed&) { ModelSeed::standard(); })
            .expectChanged({})
            .expectLog("not applied"),
        HandlerCase("announcements replace the list; no gotopanel reads -1", "AllAnnouncements", "social",
                    gametest::body(notices))
            .withGiven([](ModelSeed&) { ModelSeed::standard(); })
            .expectChanged({"announce[0]", "announce[1]"})
            .expectModel([] {
                const auto* a = static_cast<Announce*>(mailPlayer()->announcementList->objectAtIndex(0));
                const auto* b = static_cast<Announce*>(mailPlayer()->announcementList->objectAtIndex(1));
                // An absent panel reads as -1, which keeps it apart from a panel number such as
                // the 40 of the second notice.
                return a->gotopanel == -1 && a->content == std::vector<std::string>{"一", "二"} && a->seq == 4 &&
                       b->gotopanel == 40;
            }),
        HandlerCase("a notice without its subject leaves the list", "AllAnnouncements", "social",
                    gametest::partialBody(noSubject))
            .withGiven([](ModelSeed&) { ModelSeed::standard(); })
            .expectChanged({})
            .expectLog("not applied"),
    });
}

// The chat list keeps the newest 20 lines.
TEST_F(MailFriendsChat, TwentyFirstChatLine) {
    ModelSeed::standard();
    for (int i = 1; i <= 21; ++i) gametest::dispatch("Speak", speak(2000 + i, "第" + std::to_string(i)));
    engine::CCArray* lines = mailPlayer()->getSpeakList();
    ASSERT_EQ(lines->count(), 20u);
    EXPECT_EQ(static_cast<Speaks*>(lines->objectAtIndex(0))->content, "第2");
    EXPECT_EQ(static_cast<Speaks*>(lines->objectAtIndex(19))->content, "第21");
}

}  // namespace
