#include "tools/screen-replies/ReplyScript.h"

#include <climits>
#include <set>
#include <utility>

#include "Classes/main/manager/GameManager.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/support/CCLog.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace screenreplies {

namespace {

// The dispatcher's message keeps its name's pointer for as long as any observer holds the
// message: reply names live for the process (a handful of protocol names).
const char* internedName(const std::string& name) {
    static std::set<std::string> names;
    return names.insert(name).first->c_str();
}

}  // namespace

Reply reply(const std::string& name, const google::protobuf::MessageLite& message) {
    Reply out{name, std::string()};
    if (!q7proto::serialize(message, &out.body)) {
        CCLog("reply script: %s body incomplete, sent empty", name.c_str());
        out.body.clear();
    }
    return out;
}

Reply replyBytes(const std::string& name, std::string body) {
    return Reply{name, std::move(body)};
}

// A scheduler entry of the script: the first update of every frame notes that the frame has
// begun, the last one answers the commands that are due.
class ReplyScript::Beat : public engine::CCObject {
public:
    Beat(ReplyScript* owner, bool first) : owner_(owner), first_(first) {}
    void update(float) override {
        if (owner_ == nullptr) return;
        if (first_) {
            owner_->frameStarted();
        } else {
            owner_->answerDue();
        }
    }
    void forget() { owner_ = nullptr; }

private:
    ReplyScript* owner_;
    bool first_;
};

ReplyScript::ReplyScript() : previous_(GameManager::getInstance()->getSendObserver()) {
    GameManager::getInstance()->setSendObserver([this](const char* text, GameManager::SendForm form) {
        if (previous_) previous_(text, form);
        onSend(text);
    });
    start_ = new Beat(this, true);
    answer_ = new Beat(this, false);
    engine::CCScheduler* scheduler = engine::CCDirector::sharedDirector()->getScheduler();
    scheduler->scheduleUpdateForTarget(start_, INT_MIN, false);
    scheduler->scheduleUpdateForTarget(answer_, INT_MAX, false);
}

ReplyScript::~ReplyScript() {
    GameManager::getInstance()->setSendObserver(std::move(previous_));
    for (Beat* beat : {start_, answer_}) {
        beat->forget();
        // A director purged since has released its entries already.
        if (engine::CCDirector* director = engine::CCDirector::existingDirector()) {
            director->getScheduler()->unscheduleUpdateForTarget(beat);
        }
        beat->release();
    }
}

ReplyScript& ReplyScript::on(const std::string& word, Handler handler) {
    handlers_[word] = std::move(handler);
    return *this;
}

void ReplyScript::onSend(const char* text) {
    const std::string command = text != nullptr ? text : "";
    const std::string word = command.substr(0, command.find(' '));
    if (handlers_.count(word) == 0) {
        unanswered_.push_back(command);
        CCLog("reply script: no reply for %s", word.c_str());
        return;
    }
    // The director counts a frame when it ends: inside a frame that has begun the next one is
    // one further; between two frames it is the count itself.
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    const unsigned int frames = director->getTotalFrames();
    const bool insideFrame = inFrame_ && startedFrame_ == frames;
    queue_.push_back({command, insideFrame ? frames + 1 : frames});
}

void ReplyScript::frameStarted() {
    inFrame_ = true;
    startedFrame_ = engine::CCDirector::sharedDirector()->getTotalFrames();
}

void ReplyScript::answerDue() {
    const unsigned int frame = engine::CCDirector::sharedDirector()->getTotalFrames();
    std::vector<Waiting> due;
    std::vector<Waiting> later;
    for (Waiting& waiting : queue_) (waiting.frame <= frame ? due : later).push_back(std::move(waiting));
    queue_ = std::move(later);
    for (const Waiting& waiting : due) {
        const std::string word = waiting.command.substr(0, waiting.command.find(' '));
        auto handler = handlers_.find(word);
        if (handler == handlers_.end()) continue;
        const Replies replies = handler->second(waiting.command);
        for (const Reply& one : replies.list()) {
            controllerprobe::dispatch(internedName(one.name), one.body.data(), one.body.size());
            ++dispatched_;
        }
    }
}

}  // namespace screenreplies
