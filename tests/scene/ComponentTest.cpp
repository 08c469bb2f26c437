// Components and the node's component container.
#include <string>

#include "engine/base/CCComponent.h"
#include "engine/base/CCComponentContainer.h"
#include "tests/scene/SceneFixture.h"

using engine::CCComponent;
using engine::CCNode;
using engine::RefPtr;

namespace scenetest {
namespace {

using ComponentTest = SceneTest;

// Records its enter, exit and updates; at exit it checks that it is still alive and still
// owned (the owner goes to null after onExit).
class RecComponent : public CCComponent {
public:
    // adopt takes over the reference that new gives, so the caller holds the only one; the test of
    // the removal paths counts on that. The journal is borrowed and must outlive the component,
    // whose onExit still writes to it.
    static RefPtr<RecComponent> make(Journal* journal, const char* name) {
        auto c = RefPtr<RecComponent>::adopt(new RecComponent());
        c->journal_ = journal;
        c->setName(name);
        return c;
    }
    void onEnter() override { journal_->push_back(std::string(getName()) + ".enter"); }
    void onExit() override {
        journal_->push_back(std::string(getName()) + (getOwner() != nullptr ? ".exit(owned)" : ".exit"));
    }
    void update(float) override { journal_->push_back(std::string(getName()) + ".update"); }

private:
    Journal* journal_ = nullptr;
};

// The node has not entered and is not running, yet the component gets its onEnter inside
// addComponent. Looking up a null name gives null.
TEST_F(ComponentTest, AddCallsOnEnterAtOnceAndSetsTheOwner) {
    Journal j;
    RefPtr<CCNode> node = newNode();
    auto c = RecComponent::make(&j, "c");
    EXPECT_TRUE(node->addComponent(c.get()));
    EXPECT_EQ(j, (Journal{"c.enter"}));
    EXPECT_FALSE(node->isRunning());
    EXPECT_EQ(c->getOwner(), node.get());
    EXPECT_EQ(node->getComponentContainer()->get("c"), c.get());
    EXPECT_EQ(node->getComponentContainer()->get(nullptr), nullptr);
    // Adding does not schedule the owner's update.
    EXPECT_FALSE(scheduler()->isUpdateScheduledForTarget(node.get()));
}

// Names are unique within a container. The refused component keeps a null owner, and the name
// still finds the first one, so a false result means that nothing was replaced.
TEST_F(ComponentTest, SecondComponentOfTheSameNameIsRefused) {
    Journal j;
    RefPtr<CCNode> node = newNode();
    auto first = RecComponent::make(&j, "same");
    auto second = RecComponent::make(&j, "same");
    EXPECT_TRUE(node->addComponent(first.get()));
    EXPECT_FALSE(node->addComponent(second.get()));
    EXPECT_EQ(second->getOwner(), nullptr);
    EXPECT_EQ(node->getComponentContainer()->get("same"), first.get());
}

TEST_F(ComponentTest, RemoveByNameTable) {
    // A name of 300 characters checks that long keys are found too. The string must outlive the
    // table, which holds only its c_str() pointers.
    const std::string longName(300, 'k');
    struct Row {
        const char* added;
        const char* removed;
        bool result;
    };
    // A null in the first column means that nothing is added, so that row removes from a node that
    // never held a component.
    const Row rows[] = {
        {"a", "b", false},
        {"a", "a", true},
        {longName.c_str(), longName.c_str(), true},
        {nullptr, "a", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.removed);
        Journal j;
        RefPtr<CCNode> node = newNode();
        RefPtr<RecComponent> c;
        if (row.added != nullptr) {
            c = RecComponent::make(&j, row.added);
            node->addComponent(c.get());
        }
        EXPECT_EQ(node->removeComponent(row.removed), row.result);
        if (c) {
            // The owner is cleared exactly when the removal succeeds: asking for "b" leaves "a"
            // attached with its owner set.
            EXPECT_EQ(c->getOwner() == nullptr, row.result);
        }
    }
}

TEST_F(ComponentTest, RemoveByObject) {
    Journal j;
    RefPtr<CCNode> node = newNode();
    auto held = RecComponent::make(&j, "held");
    auto stranger = RecComponent::make(&j, "stranger");
    // No dictionary yet: false.
    EXPECT_FALSE(node->removeComponent(stranger.get()));
    // The first add changes the answer for the same stranger from false to true, so a true result
    // does not prove that the component was in the container.
    node->addComponent(held.get());
    // A component that was never added: true, nothing changes.
    EXPECT_TRUE(node->removeComponent(stranger.get()));
    EXPECT_EQ(node->getComponentContainer()->get("held"), held.get());
    EXPECT_TRUE(node->removeComponent(held.get()));
    EXPECT_EQ(held->getOwner(), nullptr);
    EXPECT_TRUE(node->getComponentContainer()->isEmpty());
}

TEST_F(ComponentTest, IsEmptyForANewNodeAndAfterRemoveAll) {
    Journal j;
    RefPtr<CCNode> node = newNode();
    EXPECT_TRUE(node->getComponentContainer()->isEmpty());
    // The RefPtr made here is gone at the end of the statement; from then on the container's
    // reference keeps the component alive.
    node->addComponent(RecComponent::make(&j, "a").get());
    node->addComponent(RecComponent::make(&j, "b").get());
    EXPECT_FALSE(node->getComponentContainer()->isEmpty());
    node->removeAllComponents();
    EXPECT_TRUE(node->getComponentContainer()->isEmpty());
    // Exits run in the order the components were added, not in reverse, and each still sees its
    // owner.
    EXPECT_EQ(j, (Journal{"a.enter", "b.enter", "a.exit(owned)", "b.exit(owned)"}));
}

// removeAll unschedules the owner's update, but only when the container ever held a
// component.
TEST_F(ComponentTest, RemoveAllAndTheOwnersUpdate) {
    Journal j;
    RefPtr<CCNode> never = newNode();
    never->scheduleUpdate();
    never->removeAllComponents();
    EXPECT_TRUE(scheduler()->isUpdateScheduledForTarget(never.get()));
    // removeAllComponents left this update in place, so it is taken out by hand before the node
    // goes away.
    never->unscheduleUpdate();

    RefPtr<CCNode> held = newNode();
    held->addComponent(RecComponent::make(&j, "a").get());
    // Adding a component does not schedule the update, so it is scheduled here; otherwise the
    // check below would pass without removeAllComponents doing anything.
    held->scheduleUpdate();
    held->removeAllComponents();
    EXPECT_FALSE(scheduler()->isUpdateScheduledForTarget(held.get()));
}

// Every removal path holds a reference across onExit: a component owned only by the
// container is alive (and still owned) in its onExit, then freed.
TEST_F(ComponentTest, RemovalKeepsTheComponentAliveThroughOnExit) {
    enum Path { kByName, kByObject, kAll, kNodeDestroyed };
    for (Path path : {kByName, kByObject, kAll, kNodeDestroyed}) {
        SCOPED_TRACE(path);
        Journal j;
        // Read before the node exists and compared after the block has closed, so a node or
        // component that leaks on one of the paths shows up as a higher count.
        const int64_t before = engine::CCObject::liveObjectCount();
        {
            // Adopted straight from new so that this is the node's only reference and the end of
            // the block destroys it.
            RefPtr<CCNode> node = RefPtr<CCNode>::adopt(new CCNode());
            CCComponent* raw = nullptr;
            {
                // The inner block drops the test's own reference. The count of 1 asserted after it
                // is the container's, so the removal itself must keep the component alive while
                // onExit runs.
                auto c = RecComponent::make(&j, "only");
                raw = c.get();
                ASSERT_TRUE(node->addComponent(raw));
            }
            ASSERT_EQ(raw->retainCount(), 1u);
            switch (path) {
                case kByName: EXPECT_TRUE(node->removeComponent("only")); break;
                case kByObject: EXPECT_TRUE(node->removeComponent(raw)); break;
                case kAll: node->removeAllComponents(); break;
                // Nothing to do here: the closing brace below destroys the node, and its
                // destructor has to give the same two journal entries as the explicit removals.
                case kNodeDestroyed: break;
            }
        }
        EXPECT_EQ(j, (Journal{"only.enter", "only.exit(owned)"}));
        EXPECT_EQ(engine::CCObject::liveObjectCount(), before);
    }
}

TEST_F(ComponentTest, NodeUpdateUpdatesComponentsInOrder) {
    Journal j;
    RefPtr<CCNode> node = newNode();
    node->addComponent(RecComponent::make(&j, "x").get());
    node->addComponent(RecComponent::make(&j, "y").get());
    // Drops the two enter entries, so the journal holds only what the update writes.
    j.clear();
    // Called directly, so neither the scheduler nor a running node is needed for the components to
    // be updated.
    node->update(0.1f);
    EXPECT_EQ(j, (Journal{"x.update", "y.update"}));
}

}  // namespace
}  // namespace scenetest
