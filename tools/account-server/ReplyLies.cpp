#include "tools/account-server/ReplyLies.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tools/message-lies/MessageLies.h"

namespace accountloop {

namespace {

using messagelies::Lie;

struct Kind {
    const char* name;
    Lie lie;
    bool mailBoxOnly;
};

Lie whole(int64_t value) {
    Lie lie;
    lie.whole = value;
    return lie;
}

Lie real(double value) {
    Lie lie;
    lie.real = value;
    return lie;
}

Lie text(messagelies::TextLie kind) {
    Lie lie;
    lie.text = messagelies::lieText(kind);
    return lie;
}

Lie fill() {
    Lie lie;
    lie.fillListTo = q7proto::kMaxBodyBytes;
    return lie;
}

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"int32-min", whole(std::numeric_limits<int32_t>::min()), false},
        {"int32-max", whole(std::numeric_limits<int32_t>::max()), false},
        {"int64-min", whole(std::numeric_limits<int64_t>::min()), false},
        {"int64-max", whole(std::numeric_limits<int64_t>::max()), false},
        {"minus-one", whole(-1), false},
        {"zero", whole(0), false},
        {"1e15", whole(1000000000000000), false},
        {"nan", real(std::numeric_limits<double>::quiet_NaN()), false},
        {"inf", real(std::numeric_limits<double>::infinity()), false},
        {"minus-inf", real(-std::numeric_limits<double>::infinity()), false},
        {"1e300", real(1e300), false},
        {"text-empty", text(messagelies::TextLie::Empty), false},
        {"text-invalid", text(messagelies::TextLie::Invalid), false},
        {"text-cjk", text(messagelies::TextLie::Cjk), false},
        {"text-64k", text(messagelies::TextLie::Long64k), false},
        {"mailbox-4mib", fill(), true},
        {"lists-4mib", fill(), false},
    };
    return all;
}

const char kMailBoxType[] = "Q7.Protocol.GetMails";

// A mail box with at least one mail: an empty one gets a made-up mail to repeat.
std::string mailBoxToFill(const std::string& body) {
    Q7::Protocol::GetMails box;
    if (!box.ParseFromString(body) || box.maillist_size() > 0) return body;
    Q7::Protocol::Mail* mail = box.add_maillist();
    mail->set_id(1);
    mail->set_receiverid(1);
    mail->set_senderid(2);
    mail->set_receivername("receiver");
    mail->set_sendername("sender");
    mail->set_status(Q7::Protocol::MAIL_STATUS_0);
    mail->set_type(Q7::Protocol::MAIL_TYPE_0);
    mail->set_sendtime(1700000000);
    mail->set_subject("a mail box filled to the cap");
    mail->set_content("a mail box filled to the cap");
    mail->set_hasattachment(false);
    std::string out;
    return q7proto::serialize(box, &out) ? out : body;
}

}  // namespace

const std::vector<std::string>& replyLieKinds() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Kind& kind : kinds()) out.push_back(kind.name);
        return out;
    }();
    return names;
}

ReplyRewriter replyLiar(const std::string& name) {
    for (const Kind& kind : kinds()) {
        if (name != kind.name) continue;
        const Lie lie = kind.lie;
        const bool mailBoxOnly = kind.mailBoxOnly;
        return [lie, mailBoxOnly](const std::string&, const std::string& type, const std::string& body) {
            const bool mailBox = type == kMailBoxType;
            if (mailBoxOnly && !mailBox) return body;
            std::string out;
            messagelies::rewrite(type, mailBoxOnly ? mailBoxToFill(body) : body, lie, &out);
            return out;
        };
    }
    return ReplyRewriter();
}

}  // namespace accountloop
