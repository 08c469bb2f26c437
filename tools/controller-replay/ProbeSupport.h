#pragma once
// What controller-replay, the controller tests, the fuzz target and the benchmark share: the
// list of screen notifications (PostedNames.inc) and a log of their posts with a one-line
// summary of each payload, the start-up load of a data folder, and the message class each
// observed name is parsed as.
#include <memory>
#include <string>
#include <vector>

#include "Classes/main/manager/CharacterController.h"

class Msg;
namespace engine {
class CCObject;
}
namespace google {
namespace protobuf {
class MessageLite;
}  // namespace protobuf
}  // namespace google

namespace controllerprobe {

// A Msg holding a copy of the `size` bytes at `data`, with one reference for the caller.
// `name` must outlive it (the Msg keeps the pointer); null makes a name-less Msg.
Msg* newMsg(const char* name, const void* data, size_t size);
// A new Msg pushed to the dispatcher and one update run, as a received frame: the real
// dispatcher posts it.
void dispatch(const char* name, const void* data, size_t size);

// Every name of PostedNames.inc, in its order.
const std::vector<std::string>& postedNames();
bool isPostedName(const std::string& name);

// A payload in one line: "none", "CCString \"text\"", "CCInteger 5", "CCBool true",
// "CCArray 2 [<element>; <element>]", "Msg <name>", or a record by its class and ids
// ("NPC id=7 typeID=10002", "AwardData type=3 id=40016 count=2", ...).
std::string summarize(engine::CCObject* object);

// Observes every posted name on the shared notification centre while it lives and keeps each
// post in order, summarised at the moment of the post (it keeps no payload).
class PostLog {
public:
    struct Entry {
        std::string name;
        std::string summary;
    };
    PostLog();
    ~PostLog();
    PostLog(const PostLog&) = delete;
    PostLog& operator=(const PostLog&) = delete;

    const std::vector<Entry>& entries() const { return m_entries; }
    // "post <name> <summary>" lines, each ending in a newline.
    std::string text() const;
    void clear() { m_entries.clear(); }

private:
    class Listener;
    std::vector<Entry> m_entries;
    std::vector<Listener*> m_listeners;
};

// Loads a data folder as start-up does: the folder becomes the bundle root, then the language
// file and every table are read.  False, with the reason, when the folder holds no "config/"
// or no "game.cfg".
bool loadGameData(const std::string& dir, std::string* error);

// The character controller's row of an observed name, or null.
const CharacterController::ObserverRow* findObserverRow(const std::string& name);
// A row of any controller's observer table, without its handler's type.
struct AnyObserverRow {
    const char* controller;  // "CharacterController", ...
    const char* name;
    const char* messageClass;  // "" for a row that parses nothing
    const char* topic;
    bool hasHandler;
    bool readsBody;
    bool needsPerson;
};
// The rows of the character, item, battle, temple and activity controllers, each table in its
// order, the tables in that order.
const std::vector<AnyObserverRow>& allObserverRows();
// The row of an observed name in any of them, or null.
const AnyObserverRow* findAnyObserverRow(const std::string& name);

// A new, empty message of a class ("Q7.Protocol.Login"), or null for an unknown class.
std::unique_ptr<google::protobuf::MessageLite> newMessage(const std::string& className);

}  // namespace controllerprobe
