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
#include <cstddef>

#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "engine/base/CCNode.h"
#include "engine/base/CCSelectors.h"
#include "engine/support/CCNotificationCenter.h"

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

// One observed message of a controller's static table: its name, the handler, the protocol
// class its body is parsed as ("" for a handler that parses nothing), the topic the row
// belongs to, whether the handler reads any field of its body (a row that reads none acts
// whatever the parse gave), and whether it needs the player to exist.
template <class T>
struct ControllerObserverRow {
    const char* name;
    void (T::*handler)(engine::CCObject*);
    const char* messageClass;
    const char* topic;
    bool readsBody;
    bool needsPerson;
};

// The table and its length, for observerTable(size_t*).
template <class T, size_t N>
const ControllerObserverRow<T>* observerRows(const ControllerObserverRow<T> (&rows)[N], size_t* count) {
    if (count != nullptr) *count = N;
    return rows;
}

// One observer per row, in the table's order, target `controller`, no sender filter.
template <class T, size_t N>
void registerObserverRows(engine::CCNotificationCenter* centre, T* controller,
                          const ControllerObserverRow<T> (&rows)[N]) {
    for (const ControllerObserverRow<T>& row : rows) {
        centre->addObserver(controller, static_cast<engine::SEL_CallFuncO>(row.handler), row.name, nullptr);
    }
}
