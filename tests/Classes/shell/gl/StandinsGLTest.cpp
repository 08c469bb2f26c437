// The pop-up host (TipManager): one layer, its tips in by tag and out by tag or all, released
// and made anew.
#include <gtest/gtest.h>

#include <string>

#include "Classes/main/manager/TipManager.h"
#include "engine/base/CCString.h"
#include "engine/layers/CCLayer.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/shell/gl/ShellGLFixture.h"

namespace {

using namespace engine;

class StandinsTest : public shelltest::ShellGLTest {
protected:
    void TearDown() override {
        TipManager::getInstance()->releaseTipLayer();
        ShellGLTest::TearDown();
    }
};

// ---- TipManager ----

TEST_F(StandinsTest, TheTipHostIsOneLayerKeptUntilReleased) {
    TipManager* tips = TipManager::getInstance();
    tips->releaseTipLayer();
    // Removing needs no host and makes none.
    tips->removeTipByTag(3);
    tips->removeAllTips();
    EXPECT_FALSE(tips->hasTipLayer());

    CCLayer* host = tips->getTipLayer();
    ASSERT_NE(dynamic_cast<AllInfoLayer*>(host), nullptr);
    EXPECT_EQ(tips->getTipLayer(), host);
    EXPECT_FALSE(host->isTouchEnabled());  // no touch priorities of its own
    enginetest::drainPool();
    EXPECT_EQ(host->retainCount(), 1u);  // the manager's own reference survives the pool
    EXPECT_EQ(host->getChildrenCount(), 0u);
}

TEST_F(StandinsTest, TipsGoInByTagAndOutByTagOrAll) {
    TipManager* tips = TipManager::getInstance();
    tips->releaseTipLayer();
    tips->addTip(nullptr, 1);  // nothing, not even a host
    tips->addTip(CCNode::create(), 1);  // refused without a host
    EXPECT_FALSE(tips->hasTipLayer());
    CCLayer* host = tips->getTipLayer();

    CCNode* a = CCNode::create();
    CCNode* b = CCNode::create();
    CCNode* c = CCNode::create();
    tips->addTip(a, 1);
    tips->addTip(b, 2);
    tips->addTip(c, 3);
    EXPECT_EQ(host->getChildByTag(1), a);
    EXPECT_EQ(host->getChildByTag(2), b);
    EXPECT_EQ(host->getChildByTag(3), c);

    tips->removeTipByTag(2);
    EXPECT_EQ(host->getChildByTag(2), nullptr);
    EXPECT_EQ(host->getChildrenCount(), 2u);
    tips->removeTipByTag(99);  // no such tip: nothing
    EXPECT_EQ(host->getChildrenCount(), 2u);

    tips->removeAllTips();
    EXPECT_EQ(host->getChildrenCount(), 0u);
    EXPECT_EQ(tips->getTipLayer(), host);  // the host stays
}

TEST_F(StandinsTest, ReleasingTheHostEmptiesAndDropsItAndTheNextIsNew) {
    TipManager* tips = TipManager::getInstance();
    tips->releaseTipLayer();
    CCLayer* host = tips->getTipLayer();
    enginetest::drainPool();
    scene->addChild(host);
    host->retain();  // this test's look after the release
    tips->addTip(CCNode::create(), 5);

    tips->releaseTipLayer();
    EXPECT_FALSE(tips->hasTipLayer());
    EXPECT_EQ(host->getChildrenCount(), 0u);
    EXPECT_EQ(host->retainCount(), 2u);  // the test's and its parent's references are left
    host->removeFromParentAndCleanup(true);
    tips->releaseTipLayer();              // a second release does nothing
    host->release();

    CCLayer* next = tips->getTipLayer();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getChildrenCount(), 0u);
}

}  // namespace
