// The stand-ins of this layer: the pop-up host (TipManager) and the opening story's page end.
#include <gtest/gtest.h>

#include <string>

#include "Classes/standins/screens/ScreenStandins.h"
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

// ---- The opening story's page end ----

class FinishReceiver : public CCObject {
public:
    void onShow(CCObject* object) {
        auto* text = dynamic_cast<CCString*>(object);
        ASSERT_NE(text, nullptr);
        values.push_back(text->getCString());
        counts.push_back(text->retainCount());
        text->release();  // the receiver's part of the rule
    }
    std::vector<std::string> values;
    std::vector<unsigned> counts;
};

TEST_F(StandinsTest, ThePageEndPostsARetainedTextTheReceiverReleases) {
    auto* comics = dynamic_cast<OpeningComicsStandin*>(OpeningComicsStandin::create());
    ASSERT_NE(comics, nullptr);
    comics->retain();
    FinishReceiver receiver;
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        &receiver, callfuncO_selector(FinishReceiver::onShow), "UIShowGameFroPreGuide", nullptr);
    enginetest::drainPool();
    const int64_t live = CCObject::liveObjectCount();

    for (const char* v : {"1", "2", static_cast<const char*>(nullptr)}) comics->standinFinish(v);
    EXPECT_EQ(receiver.values, (std::vector<std::string>{"1", "2", ""}));
    // The poster's autoreleased text plus its retain for the receiver.
    EXPECT_EQ(receiver.counts, (std::vector<unsigned>{2u, 2u, 2u}));
    // Once the receiver released it, the pool frees it: nothing is left.
    enginetest::drainPool();
    EXPECT_EQ(CCObject::liveObjectCount(), live);
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(&receiver);
    comics->release();
}

TEST_F(StandinsTest, TheStoryStandinFillsTheDesignAreaAndRecordsItsPage) {
    auto* comics = dynamic_cast<OpeningComicsStandin*>(OpeningComicsStandin::create());
    ASSERT_NE(comics, nullptr);
    const CCSize design = SmartRes::getInstance()->getScreenSize();
    EXPECT_EQ(comics->getContentSize().width, design.width);
    EXPECT_EQ(comics->getContentSize().height, design.height);
    EXPECT_EQ(comics->standinStep(), -1);
    enginetest::LogCapture log;
    comics->showStep(1);
    EXPECT_EQ(comics->standinStep(), 1);
    scene->addChild(comics);
    scene->removeChild(comics, true);
    EXPECT_EQ(log.count("opening story stand-in shown"), 1u);
}

}  // namespace
