#pragma once
// Scripted replies of the game server for a screen's tests and demos.
//
//   screenreplies::ReplyScript replies;
//   replies.on("ChangeNpcPosition", [](const std::string& command) {
//       return screenreplies::reply("ChangeNpcPosition", body);
//   });
//
// While it lives the script sits on the game manager's send observer.  A command whose word
// (the text before the first blank) has a handler is answered at the next frame, never inside
// the send: the handler then gets the whole command text and its replies go, in order, through
// the real dispatcher (controllerprobe::dispatch), so the real controller parses and applies
// each one and posts what it posts for the server's reply.  A reply a handler sends a command
// from is answered one frame later again.  A word without a handler is left unanswered, as
// the server leaves an unknown command, and written to unanswered().
//
// The observer slot holds one observer: the script hands every text on to the observer it
// found (a command recorder made before it) and puts it back when it ends, so scripts and
// recorders end in the reverse order of their start, as scoped objects do.  The game manager
// hands texts on only while it has a connection: a demo without a server makes an OfflineLink
// (OfflineLink.h) before its script.
//
// Main thread only; the director must run (its scheduler drives the frames).
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Classes/main/manager/GameManager.h"

namespace engine {
class CCObject;
}  // namespace engine
namespace google {
namespace protobuf {
class MessageLite;
}  // namespace protobuf
}  // namespace google

namespace screenreplies {

// One reply: the name the dispatcher posts it under and its serialised body.
struct Reply {
    std::string name;
    std::string body;
};

// A reply carrying `message`.  An incomplete message cannot be serialised: the reply then
// carries an empty body and one line is logged.
Reply reply(const std::string& name, const google::protobuf::MessageLite& message);
// A reply carrying the bytes as they are (a broken or empty body).
Reply replyBytes(const std::string& name, std::string body);

// What a handler answers: nothing, one reply or several, in order.
class Replies {
public:
    Replies() = default;
    // Implicit, so a handler may return a single reply.
    Replies(Reply one) : list_{std::move(one)} {}
    Replies(std::initializer_list<Reply> list) : list_(list) {}
    explicit Replies(std::vector<Reply> list) : list_(std::move(list)) {}
    const std::vector<Reply>& list() const { return list_; }

private:
    std::vector<Reply> list_;
};

using Handler = std::function<Replies(const std::string& command)>;

class ReplyScript {
public:
    ReplyScript();
    ~ReplyScript();
    ReplyScript(const ReplyScript&) = delete;
    ReplyScript& operator=(const ReplyScript&) = delete;

    // Answers the commands of `word` with `handler` (a second handler of a word replaces the
    // first).
    ReplyScript& on(const std::string& word, Handler handler);

    // Commands waiting for their frame.
    size_t pending() const { return queue_.size(); }
    // Replies dispatched so far.
    size_t dispatched() const { return dispatched_; }
    // The commands sent without a handler for their word, in order.
    const std::vector<std::string>& unanswered() const { return unanswered_; }

private:
    class Beat;
    struct Waiting {
        std::string command;
        unsigned int frame;  // answered at the first frame of this number or later
    };

    void onSend(const char* text);
    void frameStarted();
    void answerDue();

    GameManager::SendObserver previous_;
    std::map<std::string, Handler> handlers_;
    std::vector<Waiting> queue_;
    std::vector<std::string> unanswered_;
    size_t dispatched_ = 0;
    Beat* start_ = nullptr;
    Beat* answer_ = nullptr;
    unsigned int startedFrame_ = 0;
    bool inFrame_ = false;
};

}  // namespace screenreplies
