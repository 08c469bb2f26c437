#pragma once
// Shared pieces of the scene tests: a fixture that gives every test a fresh director (and so
// a fresh scheduler and action manager), recording nodes and a recording interval action.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/CCActionInterval.h"
#include "engine/actions/CCActionManager.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCNode.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/RefPtr.h"
#include "tests/support/TestSupport.h"

namespace scenetest {

using Journal = std::vector<std::string>;

class SceneTest : public testing::Test {
protected:
    void SetUp() override {
        enginetest::ensurePool();
        engine::resetRefusalOnceFlags();
        director_ = engine::CCDirector::sharedDirector();
    }
    void TearDown() override {
        enginetest::drainPool();
        engine::CCDirector::sharedDirector()->purgeDirector();
    }
    // One frame of the scheduler: the action manager runs first.
    void frame(float dt) { director_->getScheduler()->update(dt); }
    engine::CCActionManager* actions() { return director_->getActionManager(); }
    engine::CCScheduler* scheduler() { return director_->getScheduler(); }

    engine::CCDirector* director_ = nullptr;
};

// A node owned by the test alone (not through the pool), so it goes at the end of its scope,
// while the test's journals still exist.
inline engine::RefPtr<engine::CCNode> newNode() { return engine::RefPtr<engine::CCNode>::adopt(new engine::CCNode()); }

// A node that writes its life-cycle events and draws into a journal, "<name>.<event>".
class RecNode : public engine::CCNode {
public:
    RecNode(Journal* journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    static engine::RefPtr<RecNode> make(Journal* journal, const std::string& name) {
        return engine::RefPtr<RecNode>::adopt(new RecNode(journal, name));
    }

    void onEnter() override {
        log("enter");
        CCNode::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log("enterDone");
        CCNode::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log("exitStart");
        CCNode::onExitTransitionDidStart();
    }
    void onExit() override {
        log("exit");
        if (onExitHook) onExitHook();
        CCNode::onExit();
    }
    void cleanup() override {
        log("cleanup");
        CCNode::cleanup();
    }
    void draw() override { log("draw"); }
    void tick(float) { log("tick"); }

    // Test access to protected state.
    const engine::CCAffineTransform& cachedTransform() const { return m_sTransform; }
    void overwriteCachedTransform(const engine::CCAffineTransform& t) {
        m_sTransform = t;
        m_bTransformDirty = false;
    }

    std::function<void()> onExitHook;
    const std::string& name() const { return name_; }

private:
    void log(const char* event) {
        if (journal_ != nullptr) journal_->push_back(name_ + "." + event);
    }
    Journal* journal_;
    std::string name_;
};

// An interval action that records every update(t) and stop, and can run a hook inside its
// update.
class RecAction : public engine::CCActionInterval {
public:
    static engine::RefPtr<RecAction> make(float duration, Journal* journal = nullptr, std::string name = "a") {
        auto action = engine::RefPtr<RecAction>::adopt(new RecAction());
        action->initWithDuration(duration);
        action->journal_ = journal;
        action->name_ = std::move(name);
        return action;
    }
    void update(float t) override {
        updates.push_back(t);
        if (journal_ != nullptr) journal_->push_back(name_ + ".update");
        if (hook) hook();
    }
    void stop() override {
        ++stops;
        CCActionInterval::stop();
    }

    std::vector<float> updates;
    int stops = 0;
    std::function<void()> hook;

private:
    Journal* journal_ = nullptr;
    std::string name_;
};

}  // namespace scenetest
