#pragma once
// What the social screens' suites share: the seeded player's mail box, friends and chat
// emptied for a case, the game server's replies to the social commands as the controller
// reads them, and readers of the screens' parts.
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/HubRegistry.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tools/controller-replay/ModelSeed.h"
#include "tools/screen-replies/ReplyScript.h"

namespace socialtest {

inline Person* player() {
    return PersonManager::getInstance()->getPerson();
}

// The player's mails, friends and chat lines gone, the friend and fan lists not received.
inline void clearSocial() {
    Person* person = player();
    person->clearMailList();
    person->clearFriendList();
    person->clearSpeakList();
    person->setFriendsLoaded(false);
    person->setFansLoaded(false);
}

// The hub's mail-writing pop-up replaced by the recording one (the real one takes the keyboard,
// which needs the platform view of the GL suites); the rest wired again as the client wires it.
inline void recordMailWriter() {
    HubRegistry::clearAll();
    hubtest::registerRecordingMailWriter();
    wireGameServices();
}

inline controllerprobe::ModelSeed::Letter letter(const std::string& id, int kind, const std::string& subject,
                                                 bool attached = false, bool friendAdded = false) {
    controllerprobe::ModelSeed::Letter mail;
    mail.id = id;
    mail.kind = kind;
    mail.senderId = "3" + id;
    mail.senderName = "寄信人" + id;
    mail.subject = subject;
    mail.content = "信中写道：" + subject;
    mail.attached = attached;
    mail.friendAdded = friendAdded;
    return mail;
}

// ---- The server's replies ----

inline void fillOther(Q7::Protocol::Others* other, int64_t id, const std::string& name, int level) {
    other->set_id(id);
    other->set_name(name);
    other->set_level(level);
    other->set_rank(0);
    other->set_friendtype(Q7::Protocol::FRIEND_GROUP_0);
}

inline screenreplies::Reply deleteFriendReply(int64_t id) {
    Q7::Protocol::DeleteFriend message;
    message.set_id(id);
    return screenreplies::reply("DataDeleteFriend", message);
}

inline screenreplies::Reply friendsReply(const std::vector<std::pair<int64_t, std::string>>& followed) {
    Q7::Protocol::GetFriends message;
    for (const auto& entry : followed) fillOther(message.add_friendlist(), entry.first, entry.second, 30);
    message.set_count(static_cast<int>(followed.size()));
    return screenreplies::reply("GetFriendsToClient", message);
}

inline screenreplies::Reply fansReply(const std::vector<std::pair<int64_t, std::string>>& fans) {
    Q7::Protocol::GetFans message;
    for (const auto& entry : fans) fillOther(message.add_fanlist(), entry.first, entry.second, 20);
    return screenreplies::reply("DataGetFans", message);
}

inline screenreplies::Reply addFriendReply(int64_t id, const std::string& name) {
    Q7::Protocol::AddFriend message;
    message.set_success(true);
    fillOther(message.mutable_friend_(), id, name, 25);
    return screenreplies::reply("AddFriendsToClient", message);
}

inline screenreplies::Reply speakReply(int64_t speakerId, const std::string& name, const std::string& text,
                                       int channel = 1, int vip = 0) {
    Q7::Protocol::Speak message;
    message.set_speakerid(speakerId);
    message.set_speakername(name);
    message.set_content(text);
    message.set_time(1700000000);
    message.set_channel(static_cast<Q7::Protocol::SpeakChannel>(channel));
    message.set_viplevel(vip);
    message.set_vipexp(0);
    return screenreplies::reply("Speak", message);
}

inline screenreplies::Reply attachReply(int64_t mailId) {
    Q7::Protocol::GetAttach message;
    message.set_id(mailId);
    return screenreplies::reply("DataGetAttach", message);
}

}  // namespace socialtest
