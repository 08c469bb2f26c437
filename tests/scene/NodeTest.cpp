// Nodes: fields, children and their order, drawing order, the enter/exit life cycle and the
// forwards to the scheduler and the action manager.
#include <climits>

#include "engine/base/CCArray.h"
#include "engine/base/CCScene.h"
#include "engine/effects/CCGrid.h"
#include "engine/shaders/CCGLProgram.h"
#include "tests/scene/SceneFixture.h"

using engine::CCNode;
using engine::CCPoint;
using engine::CCSize;
using engine::RefPtr;

namespace scenetest {
namespace {

using NodeTest = SceneTest;

// A new node has no children array at all, so getChildren() can be null while the count is 0. The
// scheduler and action manager are set from the start, and the transform starts dirty so that its
// first use computes it.
TEST_F(NodeTest, NewNodeDefaults) {
    RefPtr<CCNode> node = CCNode::create();
    EXPECT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(node->getScaleY(), 1.0f);
    EXPECT_EQ(node->getTag(), -1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_FALSE(node->isRunning());
    EXPECT_EQ(node->getChildren(), nullptr);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_EQ(node->getOrderOfArrival(), 0u);
    EXPECT_EQ(node->getScheduler(), scheduler());
    EXPECT_EQ(node->getActionManager(), actions());
    EXPECT_TRUE(node->isTransformDirty());
    EXPECT_EQ(node->getGrid(), nullptr);
    EXPECT_EQ(node->getShaderProgram(), nullptr);
}

// Drawing order for z orders 0, -1, 0: the negative child, the parent's draw, then the two
// zero children in the order they were added.
TEST_F(NodeTest, VisitDrawsInZOrderAroundTheParent) {
    Journal j;
    auto parent = RecNode::make(&j, "p");
    auto a = RecNode::make(&j, "a");
    auto b = RecNode::make(&j, "b");
    auto c = RecNode::make(&j, "c");
    parent->addChild(a.get(), 0);
    parent->addChild(b.get(), -1);
    parent->addChild(c.get(), 0);
    parent->visit();
    EXPECT_EQ(j, (Journal{"b.draw", "p.draw", "a.draw", "c.draw"}));
    // addChild gave the child a nonzero arrival value; the visit sorts by it and then sets it back
    // to 0. Later sorts therefore see only values given since the last visit.
    EXPECT_EQ(a->getOrderOfArrival(), 0u);
    EXPECT_EQ(parent->getOrderOfArrival(), 0u);
}

// After one frame, reordering the first of two equal-z children moves it after the second.
TEST_F(NodeTest, ReorderAfterAVisitMovesTheChildBehindItsEqualSibling) {
    Journal j;
    auto parent = RecNode::make(&j, "p");
    auto first = RecNode::make(&j, "first");
    auto second = RecNode::make(&j, "second");
    parent->addChild(first.get());
    parent->addChild(second.get());
    // This visit sets both arrival values to 0. Without it the two would still carry the values
    // from addChild.
    parent->visit();
    j.clear();
    // The z order stays 0, but the child gets a fresh arrival value. With equal z the lower
    // arrival goes first, so second with 0 is drawn ahead of first.
    parent->reorderChild(first.get(), 0);
    EXPECT_NE(first->getOrderOfArrival(), 0u);
    EXPECT_EQ(second->getOrderOfArrival(), 0u);
    parent->visit();
    EXPECT_EQ(j, (Journal{"p.draw", "second.draw", "first.draw"}));
}

// Siblings of equal z keep the order they arrived in, through every later sort.
TEST_F(NodeTest, EqualZSiblingsKeepTheirOrderAcrossResorts) {
    Journal j;
    auto parent = RecNode::make(&j, "p");
    auto a = RecNode::make(&j, "a");
    auto b = RecNode::make(&j, "b");
    auto c = RecNode::make(&j, "c");
    auto d = RecNode::make(&j, "d");
    parent->addChild(a.get(), 0);
    parent->addChild(b.get(), 0);
    parent->addChild(c.get(), 0);
    parent->addChild(d.get(), 0);
    // After a visit a, b and c tie on both z order and arrival value, so only a sort that leaves
    // equal elements in place keeps them in order. d alternates: z 0 in round 0, -1 in rounds 1
    // and 3, and 1 in round 2.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        j.clear();
        parent->visit();
        if (round == 0) {
            EXPECT_EQ(j, (Journal{"p.draw", "a.draw", "b.draw", "c.draw", "d.draw"}));
        } else if (round % 2 == 1) {
            EXPECT_EQ(j, (Journal{"d.draw", "p.draw", "a.draw", "b.draw", "c.draw"}));
        } else {
            EXPECT_EQ(j, (Journal{"p.draw", "a.draw", "b.draw", "c.draw", "d.draw"}));
        }
        // The next frame sorts again: d moves across its siblings, which stay as they were.
        parent->reorderChild(d.get(), round % 2 == 0 ? -1 : 1);
    }
}

// reorderChild does not check that the node is the child's parent.
TEST_F(NodeTest, ReorderChildDoesNotCheckTheParent) {
    RefPtr<CCNode> stranger = CCNode::create();
    RefPtr<CCNode> other = CCNode::create();
    stranger->reorderChild(other.get(), 7);
    EXPECT_EQ(other->getZOrder(), 7);
    EXPECT_NE(other->getOrderOfArrival(), 0u);
    // The dirty mark lands on the node that was called, although the child does not belong to it.
    EXPECT_TRUE(stranger->isReorderChildDirty());
    EXPECT_EQ(other->getParent(), nullptr);
}

TEST_F(NodeTest, InvisibleParentDrawsNothingAndKeepsArrivalValues) {
    Journal j;
    auto parent = RecNode::make(&j, "p");
    auto child = RecNode::make(&j, "c");
    parent->addChild(child.get());
    const uint32_t arrival = child->getOrderOfArrival();
    // A visible visit resets this value to 0, so it must start nonzero for the comparison at the
    // end to show that the hidden parent skipped the sort and reset.
    ASSERT_NE(arrival, 0u);
    parent->setVisible(false);
    parent->visit();
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(child->getOrderOfArrival(), arrival);
}

TEST_F(NodeTest, ChildEntersAtOnceOnlyUnderARunningParent) {
    struct Row {
        bool parentRunning;
        Journal expected;
    };
    const Row rows[] = {
        {true, {"c.enter", "c.enterDone"}},
        {false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.parentRunning);
        Journal j;
        auto parent = RecNode::make(nullptr, "p");
        auto child = RecNode::make(&j, "c");
        // Entered by hand, since no scene is running; this alone decides whether the addChild
        // below brings the child in at once.
        if (row.parentRunning) parent->onEnter();
        parent->addChild(child.get());
        EXPECT_EQ(j, row.expected);
        EXPECT_EQ(child->isRunning(), row.parentRunning);
        if (!row.parentRunning) {
            parent->onEnter();
            // A parent's onEnter passes on only the enter. The enterDone step is a separate call,
            // which addChild makes itself when the parent is already running.
            EXPECT_EQ(j, (Journal{"c.enter"}));
        }
        parent->onExit();
    }
}

TEST_F(NodeTest, OnEnterSkipsAChildThatIsAlreadyRunning) {
    Journal j;
    auto parent = RecNode::make(nullptr, "p");
    auto child = RecNode::make(&j, "c");
    parent->addChild(child.get());
    // Puts the child in the running state ahead of its parent. The parent's onEnter must then pass
    // it over, or the child would enter twice without an exit between.
    child->onEnter();
    j.clear();
    parent->onEnter();
    EXPECT_TRUE(j.empty());
    parent->onExit();
}

TEST_F(NodeTest, SetZOrderGivesANewArrivalValueOnlyUnderAParent) {
    RefPtr<CCNode> lone = CCNode::create();
    lone->setZOrder(5);
    EXPECT_EQ(lone->getZOrder(), 5);
    EXPECT_EQ(lone->getOrderOfArrival(), 0u);

    RefPtr<CCNode> parent = CCNode::create();
    RefPtr<CCNode> child = CCNode::create();
    parent->addChild(child.get());
    // addChild has already given a value, so the later check compares against it rather than
    // against 0.
    const uint32_t before = child->getOrderOfArrival();
    // Under a parent the setter acts as a reorder: new z, new arrival value, and the parent marked
    // for sorting. The lone node above got only the new z.
    child->setZOrder(3);
    EXPECT_EQ(child->getZOrder(), 3);
    EXPECT_NE(child->getOrderOfArrival(), before);
    EXPECT_TRUE(parent->isReorderChildDirty());
}

TEST_F(NodeTest, AnchorPointInPointsAndRepeatedAnchor) {
    RefPtr<CCNode> node = CCNode::create();
    node->setContentSize(CCSize(100, 40));
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // The anchor in points is the fraction times the content size: 0.5 × 100 = 50 and 0.5 × 40 =
    // 20.
    EXPECT_EQ(node->getAnchorPointInPoints().x, 50.0f);
    EXPECT_EQ(node->getAnchorPointInPoints().y, 20.0f);
    // Computing the transform clears the dirty flag. Only then can the repeated setters show that
    // an equal value leaves the cached transform valid.
    node->nodeToParentTransform();
    ASSERT_FALSE(node->isTransformDirty());
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    EXPECT_FALSE(node->isTransformDirty());
    node->setContentSize(CCSize(100, 40));
    EXPECT_FALSE(node->isTransformDirty());
}

// Tags need not be unique. Lookup gives the first child with the tag, and removal takes only that
// one, so a second removal would be needed for b. An unknown tag removes nothing.
TEST_F(NodeTest, ChildrenByTag) {
    RefPtr<CCNode> parent = CCNode::create();
    RefPtr<CCNode> a = CCNode::create();
    RefPtr<CCNode> b = CCNode::create();
    parent->addChild(a.get(), 0, 7);
    parent->addChild(b.get(), 0, 7);
    EXPECT_EQ(parent->getChildByTag(7), a.get());
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    parent->removeChildByTag(8);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(parent->getChildByTag(7), b.get());
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(NodeTest, RemoveFromParentWithoutParentDoesNothing) {
    RefPtr<CCNode> node = CCNode::create();
    // Read from the node rather than assumed to be 1, since create() may leave a pending
    // autorelease beside the reference held here.
    const unsigned int refs = node->retainCount();
    node->removeFromParent();
    EXPECT_EQ(node->retainCount(), refs);
}

TEST_F(NodeTest, RemovingAChildRunsExitAndCleanupAndKeepsTheArray) {
    Journal j;
    auto parent = RecNode::make(nullptr, "p");
    auto child = RecNode::make(&j, "c");
    parent->onEnter();
    parent->addChild(child.get());
    // Drops the entries from entering, so the journal shows only the removal: exitStart, exit,
    // then cleanup.
    j.clear();
    parent->removeChild(child.get());
    EXPECT_EQ(j, (Journal{"c.exitStart", "c.exit", "c.cleanup"}));
    // A node that never had children returns null here; one that lost its last child keeps an
    // empty array. Code that tests for children must look at the count.
    EXPECT_NE(parent->getChildren(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), nullptr);
    parent->onExit();
}

// A destroyed parent gives its children no exit or cleanup: only the parent link goes.
TEST_F(NodeTest, DestroyedParentGivesChildrenNoExitOrCleanup) {
    Journal j;
    auto child = RecNode::make(&j, "c");
    {
        auto parent = RecNode::make(nullptr, "p");
        parent->addChild(child.get());
        // Scheduled to show that no cleanup runs: the timer is still there after the parent is
        // gone, and the test has to remove it itself.
        child->scheduleUpdate();
    }
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_TRUE(scheduler()->isUpdateScheduledForTarget(child.get()));
    child->unscheduleUpdate();
}

// A null child, a child that already has a parent, and the node itself are refused: nothing
// changes and the call site logs one line.
TEST_F(NodeTest, AddChildRefusesNullParentedAndSelf) {
    RefPtr<CCNode> parent = CCNode::create();
    RefPtr<CCNode> other = CCNode::create();
    RefPtr<CCNode> child = CCNode::create();
    other->addChild(child.get());
    // Capture starts after the valid addChild above, so only the refused calls are counted.
    enginetest::LogCapture log;
    parent->addChild(nullptr);
    parent->addChild(nullptr, 3);
    parent->addChild(nullptr, 3, 4);
    // Passes z 1 and tag 2 so that the untouched 0 and -1 below prove the refusal came before any
    // field was written.
    parent->addChild(child.get(), 1, 2);
    parent->addChild(parent.get());
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), other.get());
    EXPECT_EQ(child->getZOrder(), 0);
    EXPECT_EQ(child->getTag(), -1);
    EXPECT_EQ(other->getChildrenCount(), 1u);
    EXPECT_EQ(log.count("refused: addChild: null child"), 3u);
    EXPECT_EQ(log.count("refused: addChild: child already has a parent"), 1u);
    EXPECT_EQ(log.count("refused: addChild: a node cannot be its own child"), 1u);
}

// A sibling's onExit removes a later child while the parent's onExit walks its children:
// the walk stops at the new count (ASan catches a read of the freed child).
TEST_F(NodeTest, ChildRemovedBySiblingDuringParentExit) {
    Journal j;
    auto parent = RecNode::make(&j, "p");
    auto a = RecNode::make(&j, "a");
    // Kept as a raw pointer, because the test needs the parent to hold the only reference; a
    // RefPtr here would keep b alive and hide a read after it is freed.
    RecNode* b = new RecNode(&j, "b");
    parent->addChild(a.get());
    parent->addChild(b);
    b->release();  // the parent holds the only reference now
    RecNode* rawParent = parent.get();
    // The hook captures raw pointers. A counted reference to b would keep it alive past its
    // removal, and one to the parent would make a cycle, since the parent holds a and a holds the
    // hook.
    a->onExitHook = [rawParent, b] { rawParent->removeChild(b); };
    parent->onEnter();
    j.clear();
    parent->onExit();
    // b is cleaned up but gets no exit, because it was removed before the walk reached it. The
    // count read at the start of the walk would be 2, while only one child is left.
    EXPECT_EQ(j, (Journal{"p.exit", "a.exit", "b.cleanup"}));
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

// The same during removeAllChildren, where the child being detached removes itself.
TEST_F(NodeTest, ChildRemovingItselfDuringRemoveAll) {
    Journal j;
    auto parent = RecNode::make(nullptr, "p");
    RecNode* a = new RecNode(&j, "a");
    RecNode* b = new RecNode(&j, "b");
    parent->addChild(a);
    parent->addChild(b);
    a->release();
    b->release();
    bool fired = false;
    // The flag is set before the removal, so if that removal runs onExit on a again, the nested
    // call returns at once instead of recursing. The captured a is raw, as a counted one would
    // keep a alive through its own hook.
    a->onExitHook = [a, &fired] {
        if (fired) return;
        fired = true;
        a->removeFromParentAndCleanup(false);
    };
    parent->onEnter();
    j.clear();
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Stops the test here if nothing was recorded, because front() on an empty journal is
    // undefined. Only the first entry is checked; the order of the rest is left open.
    ASSERT_FALSE(j.empty());
    EXPECT_EQ(j.front(), "a.exitStart");
}

// A child added during a visit is visited in the same pass.
TEST_F(NodeTest, ChildAddedDuringVisitIsVisited) {
    Journal j;
    auto late = RecNode::make(&j, "late");
    struct Adder : RecNode {
        using RecNode::RecNode;
        CCNode* toAdd = nullptr;
        void draw() override {
            RecNode::draw();
            // The last condition makes the node add its sibling only once: after that the sibling
            // has a parent. The addChild runs while the parent is still walking its children,
            // which is the case under test.
            if (toAdd != nullptr && getParent() != nullptr && toAdd->getParent() == nullptr) getParent()->addChild(toAdd);
        }
    };
    auto parent = RecNode::make(&j, "p");
    auto adder = RefPtr<Adder>::adopt(new Adder(&j, "adder"));
    adder->toAdd = late.get();
    parent->addChild(adder.get());
    parent->visit();
    EXPECT_EQ(j, (Journal{"p.draw", "adder.draw", "late.draw"}));
}

// runAction on a node that is not running: started at once, stepped only after it enters.
TEST_F(NodeTest, RunActionOnANodeNotRunningWaitsForEnter) {
    RefPtr<CCNode> node = CCNode::create();
    // The target is set by runAction itself, before the node enters, but the first frame reaches
    // no update because the action was added paused.
    auto action = RecAction::make(1.0f);
    node->runAction(action.get());
    EXPECT_EQ(action->getTarget(), node.get());
    frame(0.1f);
    EXPECT_TRUE(action->updates.empty());
    node->onEnter();
    frame(0.1f);
    // The first step an action gets only starts its clock, so it reports 0 and not 0.1. The frame
    // that passed while the node was not running does not count either.
    EXPECT_EQ(action->updates, (std::vector<float>{0.0f}));
    node->onExit();
    // Exit only pauses the action; cleanup takes it out of the action manager, so it does not stay
    // behind with this node as its target.
    node->cleanup();
}

TEST_F(NodeTest, RunActionRefusesNull) {
    RefPtr<CCNode> node = CCNode::create();
    enginetest::LogCapture log;
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_EQ(log.count("refused: runAction: null action"), 1u);
    EXPECT_EQ(actions()->targetCount(), 0u);
}

// Exit pauses the node's timers and actions, enter resumes them, cleanup removes them.
TEST_F(NodeTest, LifeCyclePausesAndCleansUpTimersAndActions) {
    auto node = RecNode::make(nullptr, "n");
    node->onEnter();
    node->schedule(schedule_selector(RecNode::tick));
    // The temporary RefPtr ends with this statement, so the action manager's own reference keeps
    // the action alive for the checks below.
    node->runAction(RecAction::make(5.0f).get());
    EXPECT_FALSE(scheduler()->isTargetPaused(node.get()));
    EXPECT_FALSE(actions()->isTargetPaused(node.get()));
    node->onExit();
    EXPECT_TRUE(scheduler()->isTargetPaused(node.get()));
    EXPECT_TRUE(actions()->isTargetPaused(node.get()));
    node->cleanup();
    EXPECT_FALSE(scheduler()->hasTimersForTarget(node.get()));
    EXPECT_EQ(actions()->numberOfRunningActionsInTarget(node.get()), 0u);
}

// -1 as the repeat count arrives as 4294967295: a counted timer that does not end in
// practice, beside a small count that does.
TEST_F(NodeTest, ScheduleWithRepeatForwardsTheCount) {
    static_assert(static_cast<unsigned int>(-1) == 4294967295u, "32-bit repeat count");
    struct Row {
        unsigned int repeat;
        size_t fires;  // over 9 frames; the first frame only starts the timer's clock
        bool stillScheduled;
    };
    // Nine frames with interval 0 give 9 - 1 = 8 fires for the endless timer. A repeat of 2 means
    // one fire plus two repeats, so 3, after which the timer is removed.
    const Row rows[] = {{static_cast<unsigned int>(-1), 8, true}, {2, 3, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.repeat);
        Journal j;
        auto node = RecNode::make(&j, "n");
        node->onEnter();
        // Removes the entries from entering, so the journal's size is the number of ticks alone.
        j.clear();
        node->scheduleWithRepeat(schedule_selector(RecNode::tick), 0.0f, row.repeat, 0.0f);
        for (int i = 0; i < 9; ++i) frame(0.1f);
        EXPECT_EQ(j.size(), row.fires);
        EXPECT_EQ(scheduler()->hasTimersForTarget(node.get()), row.stillScheduled);
        node->onExit();
        // Needed for the endless row, whose timer would otherwise stay scheduled.
        node->cleanup();
    }
}

TEST_F(NodeTest, RetainedFieldsAreReleasedWithTheNode) {
    const int64_t before = engine::CCObject::liveObjectCount();
    {
        // Declared first and so destroyed last: by then grid, program and user have dropped the
        // test's references, and the node's release is the one that must free them.
        RefPtr<CCNode> node = RefPtr<CCNode>::adopt(new CCNode());
        auto grid = RefPtr<engine::CCGridBase>::adopt(new engine::CCGridBase());
        auto program = RefPtr<engine::CCGLProgram>::adopt(new engine::CCGLProgram());
        auto user = RefPtr<CCNode>::adopt(new CCNode());
        node->setGrid(grid.get());
        node->setShaderProgram(program.get());
        node->setUserObject(user.get());
        // The camera is made on request and then kept, so repeated calls give the same object. It
        // has to be freed with the node as well.
        node->getCamera();
        EXPECT_EQ(node->getCamera(), node->getCamera());
        // One reference is the test's and one is the node's, which shows that the setter retains.
        EXPECT_EQ(grid->retainCount(), 2u);
        // An inactive grid changes nothing in the drawing.
        node->visit();
    }
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before);
}

TEST_F(NodeTest, SceneIsAnchoredAtItsCentreAndWindowSized) {
    RefPtr<engine::CCScene> scene = engine::CCScene::create();
    // An assertion rather than an expectation, because the lines below dereference the scene.
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(scene->getAnchorPoint().x, 0.5f);
    EXPECT_EQ(scene->getAnchorPoint().y, 0.5f);
    EXPECT_EQ(scene->getContentSize().width, director_->getWinSize().width);
    EXPECT_EQ(scene->getContentSize().height, director_->getWinSize().height);
}

TEST_F(NodeTest, DirectorRunsTheActionManagerFirst) {
    EXPECT_TRUE(scheduler()->isUpdateScheduledForTarget(actions()));
    EXPECT_EQ(director_->getRunningScene(), nullptr);
    // Another update target at the lowest user priority still runs after the actions.
    Journal j;
    auto node = RecNode::make(&j, "n");
    struct Updater : RecNode {
        using RecNode::RecNode;
        Journal* out = nullptr;
        void update(float) override { out->push_back("node.update"); }
    };
    auto updater = RefPtr<Updater>::adopt(new Updater(nullptr, "u"));
    updater->out = &j;
    // One above the lowest int, so only INT_MIN itself comes earlier. The updater is scheduled
    // before the action is added, yet the action's entry still has to come first.
    scheduler()->scheduleUpdateForTarget(updater.get(), INT_MIN + 1, false);
    // Added directly and not paused, because the node never enters; runAction would have left the
    // action waiting.
    actions()->addAction(RecAction::make(1.0f, &j, "act").get(), node.get(), false);
    frame(0.1f);
    EXPECT_EQ(j, (Journal{"act.update", "node.update"}));
    // The updater and the action are both removed by hand, so neither the scheduler nor the action
    // manager keeps an entry for these local nodes.
    scheduler()->unscheduleUpdateForTarget(updater.get());
    node->stopAllActions();
}

TEST_F(NodeTest, DirectorServiceSettersRetainAndRelease) {
    auto other = RefPtr<engine::CCActionManager>::adopt(new engine::CCActionManager());
    engine::CCActionManager* old = actions();
    // The director drops its reference when the manager is replaced, so this one keeps the old
    // manager alive until it is put back.
    old->retain();
    director_->setActionManager(other.get());
    EXPECT_EQ(director_->getActionManager(), other.get());
    EXPECT_EQ(other->retainCount(), 2u);
    // Setting the same manager again must leave the count at 2: one for the test and one for the
    // director.
    director_->setActionManager(other.get());
    EXPECT_EQ(other->retainCount(), 2u);
    // Restored before the extra reference is released, so the director owns the old manager again.
    // The count of 1 below shows that it let go of the other one.
    director_->setActionManager(old);
    old->release();
    EXPECT_EQ(other->retainCount(), 1u);
}

}  // namespace
}  // namespace scenetest
