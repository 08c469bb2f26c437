#pragma once
// Shared pieces of the action tests: a journal of what actions did, an interval action that
// records its start, updates and stop, and a fixture that steps actions through a private
// action manager and checks that every object it made is released.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/actions/CCActionInterval.h"
#include "engine/actions/CCActionManager.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCNode.h"
#include "engine/base/RefPtr.h"
#include "tests/support/TestSupport.h"

namespace actiontest {

// The dynamic type of `object`.  Spelled typeid(*expression) on a call (a smart pointer's
// operator*, a getter), the compiler warns that the call is evaluated; through a reference it is
// plainly a look at what the expression gave.
inline const std::type_info& dynamicType(const engine::CCObject& object) { return typeid(object); }

struct ActionEvent {
    std::string who;
    std::string what;  // "start", "update", "stop"
    float t;
    int frame;
};

inline bool operator==(const ActionEvent& a, const ActionEvent& b) {
    return a.who == b.who && a.what == b.what && a.t == b.t && a.frame == b.frame;
}

inline std::ostream& operator<<(std::ostream& out, const ActionEvent& e) {
    return out << e.who << "." << e.what << "(" << e.t << ")@" << e.frame;
}

struct ActionJournal {
    std::vector<ActionEvent> events;
    int frame = 0;

    void add(const std::string& who, const char* what, float t) {
        events.push_back({who, what, t, frame});
    }
    std::vector<ActionEvent> of(const std::string& who) const {
        std::vector<ActionEvent> out;
        for (const ActionEvent& e : events) {
            if (e.who == who) out.push_back(e);
        }
        return out;
    }
    int count(const std::string& who, const std::string& what) const {
        int n = 0;
        for (const ActionEvent& e : events) {
            if (e.who == who && e.what == what) ++n;
        }
        return n;
    }
    // The argument of the last update of `who` (NaN when none).
    float lastUpdate(const std::string& who) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->who == who && it->what == "update") return it->t;
        }
        return __builtin_nanf("");
    }
};

// An interval action that records what is done to it.  Its reverse is a recorder named
// name + "'".
class RecordingAction : public engine::CCActionInterval {
public:
    static RecordingAction* create(ActionJournal* journal, const std::string& name, float duration) {
        RecordingAction* action = new RecordingAction(journal, name);
        action->initWithDuration(duration);
        action->autorelease();
        return action;
    }

    void startWithTarget(engine::CCNode* target) override {
        journal_->add(name_, "start", 0.0f);
        CCActionInterval::startWithTarget(target);
    }
    void update(float t) override { journal_->add(name_, "update", t); }
    void stop() override {
        journal_->add(name_, "stop", 0.0f);
        CCActionInterval::stop();
    }
    engine::CCObject* copyWithZone(engine::CCZone* zone) override {
        RecordingAction* copy = zone != nullptr && zone->m_pCopyObject != nullptr
                                    ? static_cast<RecordingAction*>(zone->m_pCopyObject)
                                    : new RecordingAction(journal_, name_);
        engine::CCZone own(copy);
        CCActionInterval::copyWithZone(&own);
        return copy;
    }
    engine::CCFiniteTimeAction* reverse() override { return create(journal_, name_ + "'", m_fDuration); }

    const std::string& name() const { return name_; }

private:
    RecordingAction(ActionJournal* journal, std::string name) : journal_(journal), name_(std::move(name)) {}

    ActionJournal* journal_;
    std::string name_;
};

class ActionFixture : public testing::Test {
protected:
    void SetUp() override {
        engine::CCDirector::sharedDirector();
        enginetest::ensurePool();
        enginetest::drainPool();
        liveAtStart_ = engine::CCObject::liveObjectCount();
        manager = engine::RefPtr<engine::CCActionManager>::adopt(new engine::CCActionManager());
    }
    void TearDown() override {
        manager = nullptr;
        nodes_.clear();
        enginetest::drainPool();
        EXPECT_EQ(engine::CCObject::liveObjectCount(), liveAtStart_) << "every action and node released";
    }

    engine::CCNode* node() {
        nodes_.push_back(engine::RefPtr<engine::CCNode>::adopt(new engine::CCNode()));
        return nodes_.back().get();
    }
    engine::CCNodeRGBA* rgbaNode() {
        engine::CCNodeRGBA* n = new engine::CCNodeRGBA();
        n->init();
        nodes_.push_back(engine::RefPtr<engine::CCNode>::adopt(n));
        return n;
    }
    RecordingAction* recorder(const std::string& name, float duration) {
        return RecordingAction::create(&journal, name, duration);
    }

    void run(engine::CCAction* action, engine::CCNode* target) { manager->addAction(action, target, false); }
    // One frame of the private action manager.
    void step(float dt) {
        ++journal.frame;
        manager->update(dt);
    }
    unsigned int running(engine::CCNode* target) { return manager->numberOfRunningActionsInTarget(target); }

    ActionJournal journal;
    engine::RefPtr<engine::CCActionManager> manager;

private:
    int64_t liveAtStart_ = 0;
    std::vector<engine::RefPtr<engine::CCNode>> nodes_;
};

}  // namespace actiontest
