// The player's mail box and attachments, the friend and fan list, chat lines, the
// announcements and the line-up of another player the player asked to view.
//
// Records are created with new (their fields start at their initialisers), filled through
// RecordFill and handed to the player's lists, which keep them.  Server texts (names,
// subjects, contents) reach the log only as %s arguments.
#include <cinttypes>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/CharacterControllerRecords.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/model/RecordFill.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCArray.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

namespace {

using charactercontroller::currentPerson;
using charactercontroller::kAnnounceAwards;
using charactercontroller::showMessageBox;
using charactercontroller::showToast;

const char* const kGetMails = "MailGetMail";
const char* const kSendMail = "SendMail";
const char* const kMailReceived = "MailReceived";
const char* const kGetAttach = "DataGetAttach";
const char* const kGetFriends = "GetFriendsToClient";
const char* const kAddFriend = "AddFriendsToClient";
const char* const kDeleteFriend = "DataDeleteFriend";
const char* const kGetFans = "DataGetFans";
const char* const kSpeak = "Speak";
const char* const kAllAnnouncements = "AllAnnouncements";
const char* const kViewTeam = "DataViewTeam";

// Friend-list relations the handlers set themselves.
constexpr int kRelationFriend = 0;
constexpr int kRelationFan = 1;

// A new mail from its record, added to the player's list (which keeps it).
void addMail(Person* person, const Q7::Protocol::Mail& record) {
    auto* mail = new MailInfo();
    RecordFill::mail(record, mail);
    person->addMail(mail);
    mail->release();
}

// A new friend-list entry filled from its record; the list keeps it.
FriendArena* addFriendEntry(Person* person, const Q7::Protocol::Others& record) {
    auto* entry = new FriendArena();
    RecordFill::friendArena(record, entry);
    person->addFriend(entry);
    entry->release();
    return entry;
}

}  // namespace

void CharacterController::getMailGetMailData(engine::CCObject* object) {
    Q7::Protocol::GetMails message;
    if (!parseMsgBody(object, kGetMails, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "MailGetMail: no player yet");
    person->clearMailList();
    // Only the mails the box keeps are made, already newest first: a server may send tens of
    // thousands, and each made mail costs its object, its fields and its log lines.
    std::vector<int64_t> sendTimes;
    sendTimes.reserve(static_cast<size_t>(message.maillist_size()));
    for (const Q7::Protocol::Mail& record : message.maillist()) sendTimes.push_back(record.sendtime());
    for (size_t i : Person::newestMails(sendTimes)) addMail(person, message.maillist(static_cast<int>(i)));
    m_notificationCenter->postNotification("MailUpdateUI");
}

void CharacterController::sendMailResult(engine::CCObject* object) {
    Q7::Protocol::SendMail message;
    if (!parseMsgBody(object, kSendMail, &message)) return;
    // Only a mail that went out is reported as sent; a refused one gets the not-sent toast.
    if (message.success()) {
        CCLog("CharacterController::sendMailResult 邮件发送成功");
        showMessageBox(LangMgr::getInstance()->getText(213));
    } else {
        showToast(LangMgr::getInstance()->getText(446));
    }
}

void CharacterController::getMailReceivedData(engine::CCObject* object) {
    Q7::Protocol::MailReceived message;
    if (!parseMsgBody(object, kMailReceived, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "MailReceived: no player yet");
    addMail(person, message.mail());
    person->sortMailList();
    m_notificationCenter->postNotification("MailUpdateUI");
    CCLog("You have received an email.");
}

void CharacterController::getAttachData(engine::CCObject* object) {
    Q7::Protocol::GetAttach message;
    if (!parseMsgBody(object, kGetAttach, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataGetAttach: no player yet");
    MailInfo* mail = person->findMailById(controllers::decimal(message.id()));
    if (mail != nullptr) {
        mail->hasattachment = false;
        mail->status = "1";
    } else {
        CCLog("DataGetAttach: no mail %" PRId64 " in the mail box, mail step skipped", static_cast<int64_t>(message.id()));
    }
    GameHelper::takeAwards(message.awardlist(), nullptr, kAnnounceAwards);
    m_notificationCenter->postNotification("MailUpdateUI");
    GameInfo::getInstance()->setRedDotDirty(true);
}

void CharacterController::getFriendsData(engine::CCObject* object) {
    Q7::Protocol::GetFriends message;
    if (!parseMsgBody(object, kGetFriends, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "GetFriendsToClient: no player yet");
    CCLog("friendGetFriends");
    person->clearFriendList();
    for (const Q7::Protocol::Others& record : message.friendlist()) {
        const FriendArena* entry = addFriendEntry(person, record);
        CCLog("friend focus name==%s", entry->name.c_str());
    }
    person->setFriendsLoaded(true);
    m_notificationCenter->postNotification("UIUpdataAllFriend");
}

void CharacterController::getFansData(engine::CCObject* object) {
    Q7::Protocol::GetFans message;
    if (!parseMsgBody(object, kGetFans, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataGetFans: no player yet");
    CCLog("getGetFansData");
    // The list is not emptied first: a second fan list lists every fan again.
    for (const Q7::Protocol::Others& record : message.fanlist()) {
        FriendArena* entry = addFriendEntry(person, record);
        entry->relationType = kRelationFan;
        CCLog("fans name==%s,type==%d", entry->name.c_str(), static_cast<int>(record.friendtype()));
    }
    person->setFansLoaded(true);
    m_notificationCenter->postNotification("UIUpdataAllFriend");
}

void CharacterController::getAddFriendsData(engine::CCObject* object) {
    Q7::Protocol::AddFriend message;
    if (!parseMsgBody(object, kAddFriend, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "AddFriendsToClient: no player yet");
    CCLog("friendAddFriend");
    LangMgr* texts = LangMgr::getInstance();
    if (message.success()) {
        showToast(texts->getText(473));
    } else if (message.has_friend_()) {
        showToast(texts->getText(159));
    } else {
        showToast(texts->getText(462));
    }
    if (message.has_friend_()) {
        const Q7::Protocol::Others& other = message.friend_();
        if (message.success()) addFriendEntry(person, other)->relationType = kRelationFriend;
        // The sender's mails offer no "add friend" any more, whether or not it worked.
        engine::CCArray* mails = person->getMailList();
        if (mails != nullptr) {
            const std::string senderId = controllers::decimal(other.id());
            for (unsigned i = 0; i < mails->count(); ++i) {
                auto* mail = dynamic_cast<MailInfo*>(mails->objectAtIndex(i));
                if (mail != nullptr && mail->senderid == senderId) mail->friendadded = true;
            }
            m_notificationCenter->postNotification("MailUpdateUI");
        }
    }
    m_notificationCenter->postNotification("UIUpdataAllFriend");
}

void CharacterController::getDeleteFriendData(engine::CCObject* object) {
    Q7::Protocol::DeleteFriend message;
    if (!parseMsgBody(object, kDeleteFriend, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataDeleteFriend: no player yet");
    CCLog("getDeleteFriendData");
    FriendArena* entry = person->findFriend(controllers::decimal(message.id()), kRelationFriend);
    if (entry != nullptr) {
        // Logged before the list lets go of the entry.
        CCLog("friend focus name==%s,type==%d", entry->name.c_str(), entry->relationType);
        person->getFriendList()->removeObject(entry);
        showMessageBox(LangMgr::getInstance()->getText(214));
    }
    m_notificationCenter->postNotification("UIUpdataAllFriend");
}

void CharacterController::getSpeakData(engine::CCObject* object) {
    Q7::Protocol::Speak message;
    if (!parseMsgBody(object, kSpeak, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "Speak: no player yet");
    auto* line = new Speaks();
    RecordFill::speak(message, line, person);
    // The chat list takes over the reference and keeps the newest 20 lines.
    person->addSpeak(line);
    m_notificationCenter->postNotification("uiSpeak", line);
}

void CharacterController::getAllAnnouncementsData(engine::CCObject* object) {
    Q7::Protocol::AllAnnouncements message;
    if (!parseMsgBody(object, kAllAnnouncements, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "AllAnnouncements: no player yet");
    engine::CCArray* list = person->announcementList;
    list->removeAllObjects();
    // gotopanel is kept as received; the hub checks it before switching screens.
    for (const Q7::Protocol::Announcement& record : message.announcementlist()) {
        auto* notice = new Announce();
        RecordFill::announcement(record, notice);
        list->addObject(notice);
        notice->release();
    }
}

void CharacterController::getViewTeamData(engine::CCObject* object) {
    Q7::Protocol::TeamInfo message;
    if (!parseMsgBody(object, kViewTeam, &message)) return;
    showViewTeam(message);
}
