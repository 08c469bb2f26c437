#include "tools/account-server/SocialReplies.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tools/account-server/PlayerState.h"

namespace accountloop {

namespace {

using namespace Q7::Protocol;

// The send time of the n-th mail of the box: a day apart, the first the newest.
constexpr int32_t kFirstMailTime = 1700000000;
constexpr int32_t kMailSpacing = 86400;

// A decimal id argument, or 0.
int64_t idArgument(const std::vector<std::string>& arguments, size_t index) {
    if (index >= arguments.size()) return 0;
    const std::string& text = arguments[index];
    if (text.empty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    return std::atoll(text.c_str());
}

void fillMail(Mail* record, const GameMail& mail, const GameCharacter& character, int32_t sendTime) {
    record->set_id(mail.id);
    record->set_receiverid(character.id);
    record->set_senderid(mail.senderId);
    record->set_receivername(character.name);
    record->set_sendername(mail.senderName);
    record->set_status(mail.read ? MAIL_STATUS_1 : MAIL_STATUS_0);
    record->set_type(static_cast<MailType>(mail.kind));
    record->set_sendtime(sendTime);
    record->set_subject(mail.subject);
    record->set_content(mail.subject);
    record->set_hasattachment(mail.attached);
    if (mail.friendAdded) record->set_friendadded(true);
}

// Another player as the friend replies carry it; the wire's friend type 0 is a followed player.
void fillOther(Others* record, int64_t id, const std::string& name, int level) {
    record->set_id(id);
    record->set_name(name);
    record->set_level(level);
    record->set_rank(0);
    record->set_friendtype(FRIEND_GROUP_0);
}

int vipOf(const GameCharacter& character, int64_t speakerId) {
    if (speakerId == 0 || speakerId == character.id) return character.vip;
    for (const GameFriend& entry : character.friends) {
        if (entry.id == speakerId) return entry.vip;
    }
    return 0;
}

GameReply speakReply(const GameCharacter& character, const GameSpeak& line, int64_t time) {
    Speak message;
    const bool own = line.speakerId == 0 || line.speakerId == character.id;
    message.set_speakerid(own ? character.id : line.speakerId);
    message.set_speakername(own ? character.name : line.name);
    message.set_content(line.text);
    message.set_time(time);
    message.set_channel(static_cast<SpeakChannel>(line.channel));
    if (own) message.set_speakertypeid(heroOfSex(character.sex));
    message.set_viplevel(vipOf(character, line.speakerId));
    message.set_vipexp(0);
    return makeReply("Speak", message);
}

std::vector<GameReply> readMail(GameCharacter& character, const std::vector<std::string>&) {
    for (GameMail& mail : character.mails) {
        if (!mail.attached) mail.read = true;
    }
    ReadMail reply;
    reply.set_success(true);
    return {makeReply("ReadMaikl", reply)};
}

std::vector<GameReply> getAttach(GameCharacter& character, const std::vector<std::string>& arguments) {
    const int64_t id = idArgument(arguments, 0);
    auto mail = std::find_if(character.mails.begin(), character.mails.end(),
                             [id](const GameMail& m) { return m.id == id && m.attached; });
    if (arguments.size() != 1 || mail == character.mails.end()) return {};
    mail->attached = false;
    mail->read = true;
    GetAttach reply;
    reply.set_id(id);
    std::vector<GameReply> records;
    for (const Grant& each : parseGrants(kAttachment)) {
        if (!grant(PlayerTables::shared(), character, each, reply.add_awardlist(), &records)) {
            reply.mutable_awardlist()->RemoveLast();
        }
    }
    std::vector<GameReply> frames = {makeReply("DataGetAttach", reply)};
    frames.insert(frames.end(), records.begin(), records.end());
    return frames;
}

std::vector<GameReply> addFriend(GameCharacter& character, const std::vector<std::string>& arguments) {
    const int64_t id = idArgument(arguments, 0);
    auto mail = std::find_if(character.mails.begin(), character.mails.end(),
                             [id](const GameMail& m) { return m.senderId == id; });
    if (arguments.size() != 1 || mail == character.mails.end()) return {};
    const std::string name = mail->senderName;
    for (GameMail& each : character.mails) {
        if (each.senderId == id) each.friendAdded = true;
    }
    AddFriend reply;
    const bool followed = std::any_of(character.friends.begin(), character.friends.end(),
                                      [id](const GameFriend& f) { return f.id == id && f.kind == 0; });
    reply.set_success(!followed);
    fillOther(reply.mutable_friend_(), id, name, 1);
    if (!followed) {
        GameFriend entry;
        entry.kind = 0;
        entry.id = id;
        entry.name = name;
        character.friends.push_back(entry);
    }
    return {makeReply("AddFriendsToClient", reply)};
}

std::vector<GameReply> sendMail(GameCharacter&, const std::vector<std::string>& arguments) {
    if (arguments.size() != 3) return {};
    SendMail reply;
    reply.set_success(true);
    return {makeReply("SendMail", reply)};
}

std::vector<GameReply> getFriends(GameCharacter& character, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) return {};
    GetFriends reply;
    int count = 0;
    for (const GameFriend& entry : character.friends) {
        if (entry.kind != 0) continue;
        fillOther(reply.add_friendlist(), entry.id, entry.name, entry.level);
        ++count;
    }
    reply.set_count(count);
    return {makeReply("GetFriendsToClient", reply)};
}

std::vector<GameReply> getFans(GameCharacter& character, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) return {};
    GetFans reply;
    for (const GameFriend& entry : character.friends) {
        if (entry.kind == 1) fillOther(reply.add_fanlist(), entry.id, entry.name, entry.level);
    }
    return {makeReply("DataGetFans", reply)};
}

std::vector<GameReply> deleteFriend(GameCharacter& character, const std::vector<std::string>& arguments) {
    const int64_t id = idArgument(arguments, 0);
    if (arguments.size() != 1 || id == 0) return {};
    character.friends.erase(std::remove_if(character.friends.begin(), character.friends.end(),
                                           [id](const GameFriend& f) { return f.id == id && f.kind == 0; }),
                            character.friends.end());
    DeleteFriend reply;
    reply.set_id(id);
    return {makeReply("DataDeleteFriend", reply)};
}

std::vector<GameReply> speak(GameCharacter& character, const std::vector<std::string>& arguments) {
    if (arguments.size() != 1 || arguments[0].empty()) return {};
    GameSpeak line;
    line.channel = 1;
    line.speakerId = 0;
    line.name = character.name;
    // The client sends blanks as "|"; the server shows them as blanks again.
    line.text = arguments[0];
    std::replace(line.text.begin(), line.text.end(), '|', ' ');
    return {speakReply(character, line, static_cast<int64_t>(std::time(nullptr)))};
}

}  // namespace

std::vector<GameReply> socialLoginFrames(const GameCharacter& character) {
    std::vector<GameReply> frames;
    GetMails box;
    int32_t sendTime = kFirstMailTime;
    for (const GameMail& mail : character.mails) {
        fillMail(box.add_maillist(), mail, character, sendTime);
        sendTime -= kMailSpacing;
    }
    frames.push_back(makeReply("MailGetMail", box));
    int64_t time = kFirstMailTime;
    for (const GameSpeak& line : character.speaks) frames.push_back(speakReply(character, line, ++time));
    return frames;
}

const std::vector<std::pair<std::string, ReplyHandler>>& socialReplyHandlers() {
    static const std::vector<std::pair<std::string, ReplyHandler>> handlers = {
        {"ReadMail", readMail},   {"GetAttach", getAttach},   {"AddFriend", addFriend},
        {"SendMail", sendMail},   {"GetFriends", getFriends}, {"GetMyFans", getFans},
        {"DeleteFriend", deleteFriend}, {"Speak", speak},
    };
    return handlers;
}

bool addSocialReplies(GameScript& script) {
    bool ok = true;
    for (const auto& entry : socialReplyHandlers()) ok = script.addReplies(entry.first, entry.second) && ok;
    script.addLoginFrames(&socialLoginFrames);
    return ok;
}

}  // namespace accountloop
