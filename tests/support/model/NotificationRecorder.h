#pragma once
// Records the notifications of the names it observes, in order: the name and the object,
// retained as an observer that keeps a payload does.  Stops observing and drops the objects
// when it ends.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/CCObject.h"
#include "engine/base/CCSelectors.h"
#include "engine/support/CCNotificationCenter.h"

namespace modeltest {

class NotificationRecorder {
public:
    struct Entry {
        std::string name;
        engine::CCObject* object;  // retained; null when posted without one
    };

    explicit NotificationRecorder(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            auto* listener = new Listener(name, &entries_);
            engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
                listener, callfuncO_selector(Listener::onPost), name.c_str(), nullptr);
            listeners_.push_back(listener);
        }
    }
    ~NotificationRecorder() {
        for (Listener* listener : listeners_) {
            engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(listener);
            listener->release();
        }
        clear();
    }
    NotificationRecorder(const NotificationRecorder&) = delete;
    NotificationRecorder& operator=(const NotificationRecorder&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    void clear() {
        for (Entry& entry : entries_) {
            if (entry.object) entry.object->release();
        }
        entries_.clear();
    }

private:
    class Listener : public engine::CCObject {
    public:
        Listener(std::string name, std::vector<Entry>* log) : name_(std::move(name)), log_(log) {}
        void onPost(engine::CCObject* object) {
            if (object) object->retain();
            log_->push_back({name_, object});
        }

    private:
        std::string name_;
        std::vector<Entry>* log_;
    };

    std::vector<Entry> entries_;
    std::vector<Listener*> listeners_;
};

}  // namespace modeltest
