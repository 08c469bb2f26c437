#pragma once
// The base of the message controllers, and the one parse path of every handler.
//
// A controller is a long-lived node that registers one observer per message name in its
// init, parses each message body into its protocol message with parseMsgBody, updates the
// model and posts screen notifications.  A body that does not parse changes nothing and
// posts nothing that reports its content (the names that act without their body are listed
// in Classes/main/protocol/README.md).
//
// Controllers are created once at start-up by the game manager and kept for the run.  Main
// thread only.
#include "Classes/standins/uitoolkit/MessageBoxCallBack.h"
#include "engine/base/CCNode.h"

namespace engine {
class CCNotificationCenter;
class CCObject;
}  // namespace engine

namespace google {
namespace protobuf {
class MessageLite;
}  // namespace protobuf
}  // namespace google

// Parses the body of the posted Msg `object` into `message`.  A null or non-Msg object is
// refused (one log line); a body that does not parse is reported once a minute per `name`
// (the handler's own name constant, never the Msg's).  True only for a complete body.
bool parseMsgBody(engine::CCObject* object, const char* name, google::protobuf::MessageLite* message);

class Controller : public engine::CCNode, public MessageBoxCallBack {
public:
    // Keeps the shared notification centre; registers nothing.  True.
    bool init() override;

    // Each only logs its qualified name.
    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

protected:
    Controller() = default;

    engine::CCNotificationCenter* m_notificationCenter = nullptr;
};

// create() of a controller: new, init, autoreleased; null (and deleted) when init fails.
template <class T>
T* createController() {
    T* controller = new T();
    if (!controller->init()) {
        delete controller;
        return nullptr;
    }
    controller->autorelease();
    return controller;
}
