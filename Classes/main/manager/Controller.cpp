/*
 * Takes a posted notification object down to its raw bytes, checking each step before the protobuf
 * parse, and gives controllers their base: init must run before m_notificationCenter is used, and
 * the message-box callbacks do nothing but log unless overridden.
 */
#include "Classes/main/manager/Controller.h"

#include "Classes/framework/net/Msg.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

bool parseMsgBody(engine::CCObject* object, const char* name, google::protobuf::MessageLite* message) {
    const Msg* msg = dynamic_cast<const Msg*>(object);
    CC_REFUSE_IF_RET(msg == nullptr, "parseMsgBody: the posted object is not a received message", false);
    CC_REFUSE_IF_RET(message == nullptr, "parseMsgBody: no message to fill", false);
    // Length 0 passes even with null data, as an empty body. A negative length must stop here: the
    // cast below would turn -1 into the largest size_t.
    CC_REFUSE_IF_RET(msg->length < 0 || (msg->length > 0 && msg->data == nullptr),
                     "parseMsgBody: the message's body and length disagree", false);
    const size_t size = static_cast<size_t>(msg->length);
    return q7proto::parseOrReport(name != nullptr ? name : "", size > 0 ? msg->data : nullptr, size, message);
}

bool Controller::init() {
    m_notificationCenter = engine::CCNotificationCenter::sharedNotificationCenter();
    return true;
}

void Controller::msgBoxCallBackOK(engine::CCObject*) {
    CCLog("Controller::msgBoxCallBackOK");
}

void Controller::msgBoxCallBackCancel(engine::CCObject*) {
    CCLog("Controller::msgBoxCallBackCancel");
}

void Controller::msgBoxCallBackClose(engine::CCObject*) {
    CCLog("Controller::msgBoxCallBackClose");
}
