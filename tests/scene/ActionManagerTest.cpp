// The action base classes and the action manager.
#include <cfloat>

#include "tests/scene/SceneFixture.h"

using engine::CCAction;
using engine::CCActionInterval;
using engine::CCNode;
using engine::RefPtr;

namespace scenetest {
namespace {

using ActionManagerTest = SceneTest;
using Floats = std::vector<float>;

// A node in the running state, so its actions are stepped.
RefPtr<CCNode> runningNode() {
    RefPtr<CCNode> node = CCNode::create();
    node->onEnter();
    return node;
}

void finish(const RefPtr<CCNode>& node) {
    node->onExit();
    node->cleanup();
}

TEST_F(ActionManagerTest, IntervalStepTable) {
    struct Row {
        const char* name;
        float duration;
        Floats frames;
        Floats updates;
        bool doneAfter;
    };
    const Row rows[] = {
        // The first frame's time is not counted.
        {"one second in halves", 1.0f, {0.5f, 0.5f, 0.5f}, {0.0f, 0.5f, 1.0f}, true},
        {"zero duration", 0.0f, {0.1f, 0.1f}, {0.0f, 1.0f}, true},
        {"overshoot passes exactly 1", 1.0f, {0.0f, 0.75f, 7.0f}, {0.0f, 0.75f, 1.0f}, true},
        {"not yet done", 2.0f, {0.5f, 0.5f}, {0.0f, 0.25f}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto action = RecAction::make(row.duration);
        if (row.duration == 0.0f) {
            EXPECT_EQ(action->getDuration(), FLT_EPSILON);
        }
        RefPtr<CCNode> node = CCNode::create();
        action->startWithTarget(node.get());
        for (float dt : row.frames) action->step(dt);
        EXPECT_EQ(action->updates, row.updates);
        EXPECT_EQ(action->isDone(), row.doneAfter);
    }
}

// Through the manager: done actions are stopped and released.
TEST_F(ActionManagerTest, DoneActionsAreStoppedAndRemoved) {
    auto node = runningNode();
    auto action = RecAction::make(1.0f);
    node->runAction(action.get());
    EXPECT_EQ(action->retainCount(), 2u);
    frame(0.5f);
    frame(0.5f);
    EXPECT_EQ(action->stops, 0);
    frame(0.5f);
    EXPECT_EQ(action->updates, (Floats{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(action->stops, 1);
    EXPECT_EQ(action->getTarget(), nullptr);
    EXPECT_EQ(action->getStartTarget(), node.get());
    EXPECT_EQ(action->retainCount(), 1u);
    EXPECT_EQ(actions()->targetCount(), 0u);
    finish(node);
}

// An action whose update stops itself is released after its step and never stopped; the
// next action of the same target still runs in the same frame.
TEST_F(ActionManagerTest, ActionRemovingItselfInItsStep) {
    Journal j;
    auto node = runningNode();
    RecAction* self = new RecAction();
    self->initWithDuration(1.0f);
    auto next = RecAction::make(1.0f, &j, "next");
    CCNode* raw = node.get();
    self->hook = [raw, self] { raw->stopAction(self); };
    node->runAction(self);
    self->release();  // the manager holds the only reference
    node->runAction(next.get());
    frame(0.1f);
    EXPECT_EQ(j, (Journal{"next.update"}));
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    finish(node);
}

// An action removing itself and the next action in its own step: neither is stepped again
// and both are released without stop.  The action index wraps below 0 twice, which ends
// the target's pass: the third action runs from the next frame.
TEST_F(ActionManagerTest, ActionRemovingItselfAndTheNextInItsStep) {
    Journal j;
    auto node = runningNode();
    auto first = RecAction::make(1.0f, &j, "first");
    auto second = RecAction::make(1.0f, &j, "second");
    auto third = RecAction::make(1.0f, &j, "third");
    CCNode* raw = node.get();
    RecAction* f = first.get();
    RecAction* s = second.get();
    first->hook = [raw, f, s] {
        raw->stopAction(f);
        raw->stopAction(s);
    };
    node->runAction(first.get());
    node->runAction(second.get());
    node->runAction(third.get());
    frame(0.1f);
    EXPECT_EQ(j, (Journal{"first.update"}));
    frame(0.1f);
    EXPECT_EQ(j, (Journal{"first.update", "third.update"}));
    EXPECT_EQ(first->stops + second->stops, 0);
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(second->retainCount(), 1u);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    finish(node);
}

// Removing a later action of the same target from inside a step: the actions after it
// still run in the same frame.
TEST_F(ActionManagerTest, ActionRemovingALaterActionInItsStep) {
    Journal j;
    auto node = runningNode();
    auto first = RecAction::make(1.0f, &j, "first");
    auto second = RecAction::make(1.0f, &j, "second");
    auto third = RecAction::make(1.0f, &j, "third");
    CCNode* raw = node.get();
    RecAction* s = second.get();
    first->hook = [raw, s] { raw->stopAction(s); };
    node->runAction(first.get());
    node->runAction(second.get());
    node->runAction(third.get());
    frame(0.1f);
    EXPECT_EQ(j, (Journal{"first.update", "third.update"}));
    finish(node);
}

// Removing every action, and the last one removing itself, empties the entry during its own
// pass: it survives the pass and goes after it.
TEST_F(ActionManagerTest, StopAllActionsInsideAStep) {
    auto node = runningNode();
    auto a = RecAction::make(1.0f);
    auto b = RecAction::make(1.0f);
    CCNode* raw = node.get();
    a->hook = [raw] { raw->stopAllActions(); };
    node->runAction(a.get());
    node->runAction(b.get());
    const size_t targets = actions()->targetCount();
    frame(0.1f);
    EXPECT_TRUE(b->updates.empty());
    EXPECT_EQ(a->stops, 0);
    EXPECT_EQ(actions()->targetCount(), targets - 1);
    EXPECT_EQ(a->retainCount(), 1u);
    finish(node);
}

// An action added to the target being stepped runs in the same pass.
TEST_F(ActionManagerTest, ActionAddedDuringTheStepRunsInTheSamePass) {
    Journal j;
    auto node = runningNode();
    auto a = RecAction::make(1.0f, &j, "a");
    auto late = RecAction::make(1.0f, &j, "late");
    CCNode* raw = node.get();
    RecAction* lateRaw = late.get();
    a->hook = [raw, lateRaw] {
        if (lateRaw->getTarget() == nullptr) raw->runAction(lateRaw);
    };
    node->runAction(a.get());
    frame(0.1f);
    EXPECT_EQ(j, (Journal{"a.update", "late.update"}));
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    finish(node);
}

// An entry emptied during its own pass survives when an action was added to it meanwhile.
TEST_F(ActionManagerTest, EmptiedEntryRefilledDuringItsPassSurvives) {
    auto node = runningNode();
    auto a = RecAction::make(1.0f);
    auto late = RecAction::make(1.0f);
    CCNode* raw = node.get();
    RecAction* lateRaw = late.get();
    a->hook = [raw, lateRaw] {
        raw->stopAllActions();
        if (lateRaw->getTarget() == nullptr) raw->runAction(lateRaw);
    };
    node->runAction(a.get());
    frame(0.1f);
    EXPECT_EQ(actions()->targetCount(), 1u);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(-1), late.get());
    frame(0.1f);
    EXPECT_FALSE(late->updates.empty());
    finish(node);
}

// An action stepping another node's action removal and that node's entry: the walk moves on.
TEST_F(ActionManagerTest, OtherTargetRemovedDuringThePass) {
    Journal j;
    auto n1 = runningNode();
    auto n2 = runningNode();
    auto n3 = runningNode();
    auto a1 = RecAction::make(1.0f, &j, "a1");
    CCNode* raw2 = n2.get();
    a1->hook = [raw2] { raw2->stopAllActions(); };
    n1->runAction(a1.get());
    n2->runAction(RecAction::make(1.0f, &j, "a2").get());
    n3->runAction(RecAction::make(1.0f, &j, "a3").get());
    frame(0.1f);
    EXPECT_EQ(j, (Journal{"a1.update", "a3.update"}));
    finish(n1);
    finish(n2);
    finish(n3);
}

TEST_F(ActionManagerTest, ExistingEntryKeepsItsPausedFlag) {
    RefPtr<CCNode> node = CCNode::create();  // not running: its entry starts paused
    auto a = RecAction::make(1.0f);
    auto b = RecAction::make(1.0f);
    node->runAction(a.get());
    EXPECT_EQ(a->getTarget(), node.get());  // started at once
    actions()->addAction(b.get(), node.get(), false);
    EXPECT_TRUE(actions()->isTargetPaused(node.get()));
    frame(0.1f);
    EXPECT_TRUE(a->updates.empty());
    EXPECT_TRUE(b->updates.empty());
    node->cleanup();
}

TEST_F(ActionManagerTest, GetActionByTagAnswersTheEarliest) {
    RefPtr<CCNode> node = CCNode::create();
    auto a = RecAction::make(1.0f);
    auto b = RecAction::make(1.0f);
    a->setTag(4);
    b->setTag(4);
    node->runAction(a.get());
    node->runAction(b.get());
    EXPECT_EQ(node->getActionByTag(4), a.get());
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    node->stopActionByTag(4);
    EXPECT_EQ(node->getActionByTag(4), b.get());
    node->cleanup();
}

TEST_F(ActionManagerTest, CopyHasTagAndDurationButNoTargetAndFreshTime) {
    RefPtr<CCNode> node = CCNode::create();
    auto source = RefPtr<CCActionInterval>::adopt(new CCActionInterval());
    source->initWithDuration(2.5f);
    source->setTag(9);
    source->startWithTarget(node.get());
    source->step(0.0f);
    source->step(1.0f);
    auto copy = RefPtr<CCActionInterval>::adopt(static_cast<CCActionInterval*>(source->copy()));
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(copy->getTag(), 9);
    EXPECT_EQ(copy->getDuration(), 2.5f);
    EXPECT_EQ(copy->getTarget(), nullptr);
    EXPECT_EQ(copy->getStartTarget(), nullptr);
    EXPECT_EQ(copy->getElapsed(), 0.0f);
    EXPECT_TRUE(copy->isFirstTick());
}

TEST_F(ActionManagerTest, BaseActionDefaults) {
    RefPtr<CCAction> action = CCAction::create();
    EXPECT_EQ(action->getTag(), -1);
    EXPECT_TRUE(action->isDone());
    RefPtr<CCNode> node = CCNode::create();
    action->startWithTarget(node.get());
    action->stop();
    EXPECT_EQ(action->getTarget(), nullptr);
    EXPECT_EQ(action->getStartTarget(), node.get());
    auto interval = RefPtr<CCActionInterval>::adopt(new CCActionInterval());
    EXPECT_EQ(interval->reverse(), nullptr);
}

// A null action or target, and an action already in the target's list, are refused.
TEST_F(ActionManagerTest, AddActionRefusals) {
    RefPtr<CCNode> node = CCNode::create();
    auto a = RecAction::make(1.0f);
    node->runAction(a.get());
    const unsigned int refs = a->retainCount();
    enginetest::LogCapture log;
    actions()->addAction(nullptr, node.get(), false);
    actions()->addAction(a.get(), nullptr, false);
    actions()->addAction(a.get(), node.get(), false);
    EXPECT_EQ(a->retainCount(), refs);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_EQ(log.count("refused: addAction: null action"), 1u);
    EXPECT_EQ(log.count("refused: addAction: null target"), 1u);
    EXPECT_EQ(log.count("refused: addAction: action already running on this target"), 1u);
    node->cleanup();
}

// Unknown actions, targets and tags do nothing.
TEST_F(ActionManagerTest, UnknownTargetsAreIgnored) {
    RefPtr<CCNode> node = CCNode::create();
    auto a = RecAction::make(1.0f);
    actions()->removeAction(a.get());
    actions()->removeAction(nullptr);
    actions()->removeAllActionsFromTarget(node.get());
    actions()->removeAllActionsFromTarget(nullptr);
    actions()->pauseTarget(node.get());
    actions()->resumeTarget(node.get());
    EXPECT_EQ(actions()->getActionByTag(1, node.get()), nullptr);
    EXPECT_EQ(actions()->targetCount(), 0u);
}

// Many actions on one target grow the list past its first capacity; the destructor of a
// manager removes what is left.
TEST_F(ActionManagerTest, ManyActionsAndManagerDestruction) {
    const int64_t before = engine::CCObject::liveObjectCount();
    {
        auto manager = RefPtr<engine::CCActionManager>::adopt(new engine::CCActionManager());
        auto node = RefPtr<CCNode>::adopt(new CCNode());
        for (int i = 0; i < 20; ++i) {
            auto a = RecAction::make(1.0f);
            manager->addAction(a.get(), node.get(), false);
        }
        EXPECT_EQ(manager->numberOfRunningActionsInTarget(node.get()), 20u);
        manager->update(0.0f);
    }
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before);
}

}  // namespace
}  // namespace scenetest
