// The clipping node without a GL context: defaults, the stencil's life cycle and a visit
// that needs no GL.
#include <string>
#include <vector>

#include "engine/misc_nodes/CCClippingNode.h"
#include "engine/platform/GLRecorder.h"
#include "tests/ui2d/Ui2dFixture.h"

using namespace engine;

namespace {

// Checks how a clipping node owns its stencil, passes life-cycle events to it and behaves in a
// visit without GL. LifeNode, used as the stencil, writes a line to a journal in each hook before
// calling the base class, so the order of forwarded events can be compared as a list. Its journal
// pointer must be set before the first hook runs, and the vector must outlive the node's last one.
class LifeNode : public CCNode {
public:
    std::vector<std::string>* journal = nullptr;
    void onEnter() override {
        journal->push_back("stencil.enter");
        CCNode::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal->push_back("stencil.enterDone");
        CCNode::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        journal->push_back("stencil.exitStart");
        CCNode::onExitTransitionDidStart();
    }
    void onExit() override {
        journal->push_back("stencil.exit");
        CCNode::onExit();
    }
};

class ClippingNodeTest : public ui2dtest::Ui2dTest {
protected:
    void SetUp() override {
        ui2dtest::Ui2dTest::SetUp();
        // The stencil state is static and would carry over from one test to the next.
        CCClippingNode::resetStencilStateForTesting();
    }
};

TEST_F(ClippingNodeTest, DefaultsAndStencilOwnership) {
    CCClippingNode* clip = CCClippingNode::create();
    EXPECT_EQ(clip->getStencil(), nullptr);
    EXPECT_EQ(clip->getAlphaThreshold(), 1.0f);
    EXPECT_FALSE(clip->isInverted());
    CCNode* stencil = CCNode::create();
    // Counts are compared with this starting value, since create() already leaves references of
    // its own.
    const unsigned before = stencil->retainCount();
    clip->setStencil(stencil);
    EXPECT_EQ(stencil->retainCount(), before + 1);
    EXPECT_EQ(stencil->getParent(), nullptr);  // not a child
    clip->setStencil(stencil);                  // the same node again
    // Setting the same node again must neither add a second reference nor drop the one that is
    // held.
    EXPECT_EQ(stencil->retainCount(), before + 1);
    clip->setStencil(nullptr);
    EXPECT_EQ(stencil->retainCount(), before);
}

TEST_F(ClippingNodeTest, StencilFollowsTheLifeCycleAndNoneIsSkipped) {
    std::vector<std::string> journal;
    auto* stencil = new LifeNode();
    stencil->journal = &journal;
    CCClippingNode* clip = CCClippingNode::create(stencil);
    // Gives up the reference from new. From here the clipping node's own reference keeps the
    // stencil alive, so the test may go on using the pointer while clip holds it.
    stencil->release();
    clip->onEnter();
    clip->onEnterTransitionDidFinish();
    EXPECT_TRUE(stencil->isRunning());
    clip->onExitTransitionDidStart();
    clip->onExit();
    EXPECT_EQ(journal, (std::vector<std::string>{"stencil.enter", "stencil.enterDone", "stencil.exitStart",
                                                 "stencil.exit"}));
    // Without a stencil the hooks have nothing to forward to.
    CCClippingNode* bare = CCClippingNode::create();
    bare->onEnter();
    bare->onEnterTransitionDidFinish();
    bare->onExitTransitionDidStart();
    bare->onExit();
}

TEST_F(ClippingNodeTest, VisitWithoutAContextReadsNoStencilBits) {
    gl::ScopedRecorder recorder;
    CCClippingNode* clip = CCClippingNode::create(CCNode::create());
    clip->visit();
    // -1 means the number of stencil bits has not been read; the missing glGetIntegerv call below
    // confirms it.
    EXPECT_EQ(CCClippingNode::stencilBits(), -1);
    EXPECT_EQ(recorder.count("glGetIntegerv"), 0u);
    EXPECT_EQ(recorder.count("glEnable"), 0u);
}

}  // namespace
