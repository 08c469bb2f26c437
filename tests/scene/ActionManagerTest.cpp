// The action base classes and the action manager.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCIntervalActions.h"

#include "tests/scene/SceneFixture.h"

using engine::CCAction;
using engine::CCActionInterval;
using engine::CCActionManager;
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

// The float selections behind the step's clamps keep the first operand only when the
// comparison holds: not-a-number on either side, equal values and zeros of either sign all
// give the second operand, bit for bit.
TEST_F(ActionManagerTest, FloatSelectionsKeepTheFirstOnlyWhenTheComparisonHolds) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, FLT_EPSILON, 1e-45f, -1e-45f, 255.0f, inf, -inf, nan};
    const auto bits = [](float f) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        return b;
    };
    for (float a : values) {
        for (float b : values) {
            SCOPED_TRACE(testing::Message() << a << " against " << b);
            EXPECT_EQ(bits(engine::selectBelow(a, b)), bits(a < b ? a : b));
            EXPECT_EQ(bits(engine::selectAbove(a, b)), bits(a > b ? a : b));
        }
    }
}

// Progress outside the ordinary run of the step: below 0 (+0, never -0), not-a-number and
// infinite frame times, and durations the step raises to the float epsilon.
TEST_F(ActionManagerTest, IntervalStepProgressAtTheEdges) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* name;
        float duration;
        Floats frames;
        Floats updates;
    };
    const Row rows[] = {
        {"time running back", 1.0f, {0.0f, -0.5f}, {0.0f, 0.0f}},
        {"a quotient that rounds to -0", 2.0f, {0.0f, -1e-45f}, {0.0f, 0.0f}},
        {"not-a-number time", 1.0f, {0.0f, nan}, {0.0f, 1.0f}},
        {"infinite time", 1.0f, {0.0f, inf}, {0.0f, 1.0f}},
        {"minus infinite time", 1.0f, {0.0f, -inf}, {0.0f, 0.0f}},
        {"just under the end", 1.0f, {0.0f, 0.99999994f}, {0.0f, 0.99999994f}},
        {"negative duration", -3.0f, {0.0f, 1e-9f}, {0.0f, 1e-9f / FLT_EPSILON}},
        {"negative duration, later", -3.0f, {0.0f, 0.5f}, {0.0f, 1.0f}},
        {"not-a-number duration", nan, {0.0f, 1e-9f}, {0.0f, 1e-9f / FLT_EPSILON}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto action = RecAction::make(row.duration);
        RefPtr<CCNode> node = CCNode::create();
        action->startWithTarget(node.get());
        for (float dt : row.frames) action->step(dt);
        ASSERT_EQ(action->updates.size(), row.updates.size());
        for (size_t i = 0; i < row.updates.size(); ++i) {
            EXPECT_EQ(action->updates[i], row.updates[i]) << i;
            EXPECT_FALSE(std::signbit(action->updates[i])) << i;
        }
    }
    // The manager's own stepping of an engine class gives the same: a fade sees +0 and 1.
    for (float dt : {-0.5f, nan}) {
        RefPtr<engine::CCNodeRGBA> faded = RefPtr<engine::CCNodeRGBA>::adopt(new engine::CCNodeRGBA());
        faded->init();
        faded->setOpacity(7);
        actions()->addAction(engine::CCFadeIn::create(1.0f), faded.get(), false);
        actions()->update(0.0f);
        EXPECT_EQ(faded->getOpacity(), 0);
        actions()->update(dt);
        EXPECT_EQ(faded->getOpacity(), dt < 0.0f ? 0 : 255) << dt;
        actions()->removeAllActionsFromTarget(faded.get());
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

// Changes made from inside a step, each from an action of the game's own class (stepped
// through its virtual step) and from one wrapped in an engine ease (stepped directly by the
// manager).  Three running nodes: n1 runs a, b, c and n2 runs x, y; n3 starts without
// actions; `late` is an action not yet running.  The hook runs once, in the first frame.
TEST_F(ActionManagerTest, ChangesMadeDuringAStep) {
    struct Ctx {
        RefPtr<CCNode> n[3];
        std::map<std::string, CCAction*> act;  // what the manager runs, by name
        CCActionManager* manager;
        void stop(const char* name) { manager->removeAction(act.at(name)); }
    };
    using Op = std::function<void(Ctx&)>;
    struct Row {
        const char* name;
        const char* hookOn;
        Op op;
        Journal frames[3];
        const char* shortAction = nullptr;  // ends in the second frame
        Op before = nullptr;
    };
    const Journal all{"a", "b", "c", "x", "y"};
    const Row rows[] = {
        {"self", "b", [](Ctx& c) { c.stop("b"); }, {all, {"a", "c", "x", "y"}, {"a", "c", "x", "y"}}},
        {"later action of the same target", "a", [](Ctx& c) { c.stop("c"); },
         {{"a", "b", "x", "y"}, {"a", "b", "x", "y"}, {"a", "b", "x", "y"}}},
        {"earlier action of the same target", "b", [](Ctx& c) { c.stop("a"); },
         {all, {"b", "c", "x", "y"}, {"b", "c", "x", "y"}}},
        // The index wraps below 0 twice, which ends the target's pass for this frame.
        {"self and the next", "a", [](Ctx& c) { c.stop("a"), c.stop("b"); },
         {{"a", "x", "y"}, {"c", "x", "y"}, {"c", "x", "y"}}},
        {"self and an earlier one", "c", [](Ctx& c) { c.stop("c"), c.stop("a"); },
         {all, {"b", "x", "y"}, {"b", "x", "y"}}},
        {"all of its own target", "b", [](Ctx& c) { c.n[0]->stopAllActions(); },
         {{"a", "b", "x", "y"}, {"x", "y"}, {"x", "y"}}},
        {"all of a later target", "a", [](Ctx& c) { c.n[1]->stopAllActions(); },
         {{"a", "b", "c"}, {"a", "b", "c"}, {"a", "b", "c"}}},
        {"all of an earlier target", "x", [](Ctx& c) { c.n[0]->stopAllActions(); },
         {all, {"x", "y"}, {"x", "y"}}},
        {"one action of a later target", "b", [](Ctx& c) { c.stop("x"); },
         {{"a", "b", "c", "y"}, {"a", "b", "c", "y"}, {"a", "b", "c", "y"}}},
        {"one action of an earlier target", "y", [](Ctx& c) { c.stop("b"); },
         {all, {"a", "c", "x", "y"}, {"a", "c", "x", "y"}}},
        {"add to its own target", "b", [](Ctx& c) { c.n[0]->runAction(c.act.at("late")); },
         {{"a", "b", "c", "late", "x", "y"}, {"a", "b", "c", "late", "x", "y"}, {"a", "b", "c", "late", "x", "y"}}},
        {"add to a later target", "a", [](Ctx& c) { c.n[1]->runAction(c.act.at("late")); },
         {{"a", "b", "c", "x", "y", "late"}, {"a", "b", "c", "x", "y", "late"}, {"a", "b", "c", "x", "y", "late"}}},
        {"add to a new target", "a", [](Ctx& c) { c.n[2]->runAction(c.act.at("late")); },
         {{"a", "b", "c", "x", "y", "late"}, {"a", "b", "c", "x", "y", "late"}, {"a", "b", "c", "x", "y", "late"}}},
        {"add to an earlier target", "x", [](Ctx& c) { c.n[0]->runAction(c.act.at("late")); },
         {all, {"a", "b", "c", "late", "x", "y"}, {"a", "b", "c", "late", "x", "y"}}},
        {"pause its own target", "a", [](Ctx& c) { c.manager->pauseTarget(c.n[0].get()); },
         {all, {"x", "y"}, {"x", "y"}}},
        {"pause a later target", "a", [](Ctx& c) { c.manager->pauseTarget(c.n[1].get()); },
         {{"a", "b", "c"}, {"a", "b", "c"}, {"a", "b", "c"}}},
        {"pause an earlier target", "x", [](Ctx& c) { c.manager->pauseTarget(c.n[0].get()); },
         {all, {"x", "y"}, {"x", "y"}}},
        {"resume a later target", "a", [](Ctx& c) { c.manager->resumeTarget(c.n[1].get()); },
         {all, all, all}, nullptr, [](Ctx& c) { c.manager->pauseTarget(c.n[1].get()); }},
        {"resume an earlier target", "x", [](Ctx& c) { c.manager->resumeTarget(c.n[0].get()); },
         {{"x", "y"}, all, all}, nullptr, [](Ctx& c) { c.manager->pauseTarget(c.n[0].get()); }},
        {"a finished action goes after its step", "y", [](Ctx&) {},
         {all, all, {"a", "c", "x", "y"}}, "b"},
        {"a finished action and a removal", "c", [](Ctx& c) { c.stop("a"); },
         {all, {"b", "c", "x", "y"}, {"c", "x", "y"}}, "b"},
        {"a finished last action empties its target", "b", [](Ctx& c) { c.stop("a"), c.stop("c"); },
         {{"a", "b", "x", "y"}, {"b", "x", "y"}, {"x", "y"}}, "b"},
    };
    for (bool wrapped : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (wrapped ? ", in an engine ease" : ""));
            Journal j;
            Ctx c;
            c.manager = actions();
            for (RefPtr<CCNode>& n : c.n) n = runningNode();
            std::vector<RefPtr<RecAction>> keep;
            std::vector<RefPtr<CCAction>> keepActs;
            bool ran = false;
            for (const char* name : {"a", "b", "c", "x", "y", "late"}) {
                const bool isShort = row.shortAction != nullptr && std::string(name) == row.shortAction;
                auto rec = RecAction::make(isShort ? 0.1f : 1.0f, &j, name);
                if (std::string(name) == row.hookOn) {
                    rec->hook = [&ran, &c, &row] {
                        if (ran) return;
                        ran = true;
                        row.op(c);
                    };
                }
                CCAction* runs = rec.get();
                if (wrapped) runs = engine::CCEaseIn::create(rec.get(), 1.0f);
                keepActs.push_back(RefPtr<CCAction>(runs));
                keep.push_back(rec);
                c.act[name] = runs;
            }
            enginetest::drainPool();  // the wrappers are held by keepActs alone
            for (const char* name : {"a", "b", "c"}) c.n[0]->runAction(c.act.at(name));
            for (const char* name : {"x", "y"}) c.n[1]->runAction(c.act.at(name));
            if (row.before) row.before(c);
            for (int f = 0; f < 3; ++f) {
                j.clear();
                frame(0.1f);
                Journal expected;
                for (const std::string& name : row.frames[f]) expected.push_back(name + ".update");
                EXPECT_EQ(j, expected) << "frame " << f + 1;
            }
            EXPECT_TRUE(ran);
            for (RefPtr<CCNode>& n : c.n) finish(n);
            EXPECT_EQ(actions()->targetCount(), 0u);
            // Only this test holds them now (twice when the recorder runs itself).
            for (RefPtr<CCAction>& a : keepActs) EXPECT_EQ(a->retainCount(), wrapped ? 1u : 2u);
        }
    }
}

// The journal's entries without ".update".
Journal names(const Journal& j) {
    Journal out;
    for (const std::string& e : j) out.push_back(e.substr(0, e.find('.')));
    return out;
}

// A pass run from inside a step (a game calling the manager's update itself): the inner pass
// walks every target, and the outer one goes on from its own place afterwards.
TEST_F(ActionManagerTest, PassRunFromInsideAStep) {
    struct Row {
        const char* name;
        const char* hookOn;
        Journal expected;
    };
    const Row rows[] = {
        {"first action", "a", {"a", "a", "b", "x", "x"}},
        {"last action of the first target", "b", {"a", "b", "a", "b", "x", "x"}},
        {"last target", "x", {"a", "b", "x", "a", "b", "x"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Journal j;
        auto n1 = runningNode();
        auto n2 = runningNode();
        auto a = RecAction::make(1.0f, &j, "a");
        auto b = RecAction::make(1.0f, &j, "b");
        auto x = RecAction::make(1.0f, &j, "x");
        bool ran = false;
        CCActionManager* manager = actions();
        for (RecAction* action : {a.get(), b.get(), x.get()}) {
            if (std::string(row.hookOn) == (action == a.get() ? "a" : action == b.get() ? "b" : "x")) {
                action->hook = [&ran, manager] {
                    if (ran) return;
                    ran = true;
                    manager->update(0.1f);
                };
            }
        }
        n1->runAction(a.get());
        n1->runAction(b.get());
        n2->runAction(x.get());
        frame(0.1f);
        EXPECT_EQ(names(j), row.expected);
        j.clear();
        frame(0.1f);
        EXPECT_EQ(names(j), (Journal{"a", "b", "x"}));
        finish(n1);
        finish(n2);
    }
}

// An action whose done check changes another target's actions, or answers done: the rest of the pass is as when the change is made in a step.
class DoneHookAction : public RecAction {
public:
    static RefPtr<DoneHookAction> make(Journal* journal) {
        auto action = RefPtr<DoneHookAction>::adopt(new DoneHookAction());
        action->initWithDuration(1.0f);
        action->journal_ = journal;
        return action;
    }
    void update(float t) override {
        RecAction::update(t);
        journal_->push_back("d");
    }
    bool isDone() override {
        const bool answer = RecAction::isDone() || answerDone;
        if (doneHook) {
            auto once = std::move(doneHook);
            doneHook = nullptr;
            once();
        }
        return answer;
    }
    std::function<void()> doneHook;
    bool answerDone = false;

private:
    Journal* journal_ = nullptr;
};

TEST_F(ActionManagerTest, ChangesMadeInADoneCheck) {
    struct Row {
        const char* name;
        bool answerDone;
        int change;  // 0 none, 2 stop all of the later target, 3 add to it
        Journal first;
        Journal second;
    };
    const Row rows[] = {
        {"done", true, 0, {"d", "b", "x"}, {"b", "x"}},
        {"stops a later target", false, 2, {"d", "b"}, {"d", "b"}},
        {"adds to a later target", false, 3, {"d", "b", "x", "late"}, {"d", "b", "x", "late"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Journal j;
        auto n1 = runningNode();
        auto n2 = runningNode();
        auto d = DoneHookAction::make(&j);
        auto b = RecAction::make(1.0f, &j, "b");
        auto x = RecAction::make(1.0f, &j, "x");
        auto late = RecAction::make(1.0f, &j, "late");
        n1->runAction(d.get());
        n1->runAction(b.get());
        n2->runAction(x.get());
        frame(0.1f);  // done checks before the hook is set up
        j.clear();
        d->answerDone = row.answerDone;
        CCNode* raw1 = n1.get();
        CCNode* raw2 = n2.get();
        DoneHookAction* self = d.get();
        RecAction* lateRaw = late.get();
        d->doneHook = [&row, raw1, raw2, self, lateRaw] {
            if (row.change == 1) raw1->stopAction(self);
            if (row.change == 2) raw2->stopAllActions();
            if (row.change == 3) raw2->runAction(lateRaw);
        };
        frame(0.1f);
        EXPECT_EQ(names(j), row.first);
        j.clear();
        d->answerDone = false;
        frame(0.1f);
        EXPECT_EQ(names(j), row.second);
        EXPECT_EQ(d->stops, row.answerDone ? 1 : 0);
        finish(n1);
        finish(n2);
    }
}

// An action that removes itself inside its own done check (or whose target drops all its
// actions there) is held only until the check returns: no reference of it is left behind,
// whether the pass reaches it from the flat list or from the walk (an earlier action of the
// same target changed something in its own done check).
TEST_F(ActionManagerTest, AnActionRemovedInItsOwnDoneCheckLeavesNoHold) {
    struct Row {
        const char* name;
        bool answerDone;
        bool stopAll;  // the target drops all its actions instead of just this one
        bool viaWalk;
    };
    const Row rows[] = {
        {"removes itself", false, false, false},
        {"removes itself and answers done", true, false, false},
        {"target stops all", false, true, false},
        {"removes itself, walked", false, false, true},
        {"removes itself and answers done, walked", true, false, true},
        {"target stops all and answers done, walked", true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Journal j;
        Journal other;
        auto n1 = runningNode();
        auto n2 = runningNode();
        auto first = DoneHookAction::make(&other);
        auto d = DoneHookAction::make(&j);
        auto late = RecAction::make(1.0f, &other, "late");
        if (row.viaWalk) n1->runAction(first.get());
        n1->runAction(d.get());
        frame(0.1f);
        ASSERT_EQ(d->retainCount(), 2u);
        CCNode* raw1 = n1.get();
        CCNode* raw2 = n2.get();
        DoneHookAction* self = d.get();
        RecAction* lateRaw = late.get();
        if (row.viaWalk) first->doneHook = [raw2, lateRaw] { raw2->runAction(lateRaw); };
        d->answerDone = row.answerDone;
        d->doneHook = [&row, raw1, self] {
            if (row.stopAll) {
                raw1->stopAllActions();
            } else {
                raw1->stopAction(self);
            }
        };
        j.clear();
        frame(0.1f);
        EXPECT_EQ(names(j), (Journal{"d"}));
        EXPECT_EQ(d->retainCount(), 1u);
        EXPECT_EQ(d->stops, row.answerDone ? 1 : 0);
        j.clear();
        frame(0.1f);
        EXPECT_TRUE(j.empty());
        finish(n1);
        finish(n2);
    }
}

// Changes made between frames show in the next frame's pass.
TEST_F(ActionManagerTest, ChangesBetweenFrames) {
    struct Row {
        const char* name;
        std::function<void(CCNode* n1, CCNode* n2, CCAction* b, CCAction* late)> change;
        Journal after;
    };
    CCActionManager* manager = actions();
    const Row rows[] = {
        {"pause", [manager](CCNode* n1, CCNode*, CCAction*, CCAction*) { manager->pauseTarget(n1); }, {"x"}},
        {"pause and resume", [manager](CCNode* n1, CCNode*, CCAction*, CCAction*) {
             manager->pauseTarget(n1);
             manager->resumeTarget(n1);
         }, {"a", "b", "x"}},
        {"remove one", [](CCNode* n1, CCNode*, CCAction* b, CCAction*) { n1->stopAction(b); }, {"a", "x"}},
        {"remove all of a target", [](CCNode* n1, CCNode*, CCAction*, CCAction*) { n1->stopAllActions(); }, {"x"}},
        {"add", [](CCNode*, CCNode* n2, CCAction*, CCAction* late) { n2->runAction(late); }, {"a", "b", "x", "late"}},
        {"remove by tag", [](CCNode* n1, CCNode*, CCAction*, CCAction*) { n1->stopActionByTag(7); }, {"a", "x"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Journal j;
        auto n1 = runningNode();
        auto n2 = runningNode();
        auto a = RecAction::make(1.0f, &j, "a");
        auto b = RecAction::make(1.0f, &j, "b");
        b->setTag(7);
        auto x = RecAction::make(1.0f, &j, "x");
        auto late = RecAction::make(1.0f, &j, "late");
        n1->runAction(a.get());
        n1->runAction(b.get());
        n2->runAction(x.get());
        frame(0.1f);
        EXPECT_EQ(names(j), (Journal{"a", "b", "x"}));
        j.clear();
        row.change(n1.get(), n2.get(), b.get(), late.get());
        frame(0.1f);
        EXPECT_EQ(names(j), row.after);
        finish(n1);
        finish(n2);
    }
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

// Actions added during a pass that outgrow the room a target starts with all run in that
// pass, in order; removing from and dropping the grown list releases everything.
TEST_F(ActionManagerTest, ActionsAddedDuringAPassOutgrowTheFirstRoom) {
    Journal j;
    auto node = runningNode();
    CCNode* raw = node.get();
    std::vector<RefPtr<RecAction>> first;
    std::vector<RefPtr<RecAction>> late;
    for (int i = 0; i < 3; ++i) first.push_back(RecAction::make(1.0f, &j, "a" + std::to_string(i)));
    for (int i = 0; i < 4; ++i) late.push_back(RecAction::make(1.0f, &j, "late" + std::to_string(i)));
    first[0]->hook = [raw, &late] {
        if (late[0]->getTarget() != nullptr) return;
        for (const RefPtr<RecAction>& a : late) raw->runAction(a.get());
    };
    for (const RefPtr<RecAction>& a : first) node->runAction(a.get());
    frame(0.1f);
    EXPECT_EQ(j, (Journal{"a0.update", "a1.update", "a2.update", "late0.update", "late1.update", "late2.update",
                          "late3.update"}));
    EXPECT_EQ(node->numberOfRunningActions(), 7u);
    // Out of the grown list, from its middle: the rest keep their order.
    node->stopAction(first[2].get());
    node->stopAction(late[1].get());
    j.clear();
    frame(0.1f);
    EXPECT_EQ(j, (Journal{"a0.update", "a1.update", "late0.update", "late2.update", "late3.update"}));
    EXPECT_EQ(first[2]->retainCount(), 1u);
    EXPECT_EQ(late[1]->retainCount(), 1u);
    finish(node);
    EXPECT_EQ(actions()->targetCount(), 0u);
    for (const std::vector<RefPtr<RecAction>>* list : {&first, &late}) {
        for (const RefPtr<RecAction>& a : *list) EXPECT_EQ(a->retainCount(), 1u);
    }
}

// Stopping all actions of a target releases them last to first while its entry is still
// there, then drops the entry; an action that a destructor adds meanwhile is released with
// them.  Rows below and above the room a target starts with.
TEST_F(ActionManagerTest, StopAllReleasesLastToFirstAndDropsTheEntry) {
    class NotingAction : public engine::CCActionInterval {
    public:
        explicit NotingAction(std::function<void()> onDelete) : onDelete_(std::move(onDelete)) {
            initWithDuration(1.0f);
        }
        ~NotingAction() override { onDelete_(); }

    private:
        std::function<void()> onDelete_;
    };
    for (int count : {3, 6}) {
        SCOPED_TRACE(count);
        Journal j;
        auto node = runningNode();
        CCNode* raw = node.get();
        engine::CCActionManager* manager = actions();
        auto note = [&j, manager, raw](const std::string& who) {
            j.push_back(who + ":" + std::to_string(manager->numberOfRunningActionsInTarget(raw)));
        };
        for (int i = 0; i < count; ++i) {
            auto* action = new NotingAction([note, i, manager, raw] {
                note(std::to_string(i));
                if (i != 0) return;
                auto* late = new NotingAction([note] { note("late"); });
                manager->addAction(late, raw, false);
                late->release();
            });
            node->runAction(action);
            action->release();
        }
        node->stopAllActions();
        Journal expected;
        for (int i = count - 1; i >= 0; --i) expected.push_back(std::to_string(i) + ":" + std::to_string(i));
        expected.push_back("late:0");
        EXPECT_EQ(j, expected);
        EXPECT_EQ(actions()->targetCount(), 0u);
        finish(node);
    }
}

// A game's subclass of an engine interval action keeps its own step and isDone: the
// manager's direct stepping of the engine classes covers the exact classes only.
TEST_F(ActionManagerTest, SubclassOfAnEngineActionKeepsItsStepAndIsDone) {
    class CountingMove : public engine::CCMoveBy {
    public:
        CountingMove() { initWithDuration(100.0f, engine::CCPoint(10.0f, 0.0f)); }
        void step(float dt) override {
            ++steps;
            CCMoveBy::step(dt);
        }
        bool isDone() override {
            ++doneChecks;
            return steps >= 2;
        }
        int steps = 0;
        int doneChecks = 0;
    };
    auto node = runningNode();
    auto move = RefPtr<CountingMove>::adopt(new CountingMove());
    auto plain = RefPtr<engine::CCMoveBy>(engine::CCMoveBy::create(0.2f, engine::CCPoint(0.0f, 8.0f)));
    node->runAction(move.get());
    node->runAction(plain.get());
    frame(0.1f);
    EXPECT_EQ(move->steps, 1);
    EXPECT_EQ(move->doneChecks, 1);
    frame(0.1f);
    EXPECT_EQ(move->steps, 2);
    EXPECT_EQ(move->doneChecks, 2);
    EXPECT_EQ(move->getTarget(), nullptr) << "done by its own isDone: stopped";
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    // The engine's own class still ends when its time is up, at its end position.
    frame(0.1f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(plain->getTarget(), nullptr);
    EXPECT_FLOAT_EQ(node->getPosition().y, 8.0f);
    finish(node);
}

}  // namespace
}  // namespace scenetest
