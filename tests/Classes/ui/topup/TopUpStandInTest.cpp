// This platform's top-up: the wait overlay over everything while the flow runs, gone after
// 1.0 s, after a scene change or with the stand-in; one overlay at a time; one log line with
// the goods id; and nothing sent, posted or changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/PlatformBridge.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/Recharge/RechargeCell.h"
#include "Classes/ui/panel/Recharge/TopUpStandIn.h"
#include "Classes/ui/panel/Recharge/UILoadingOfRecharge.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCScheduler.h"
#include "engine/layers/CCMenu.h"
#include "tests/Classes/ui/topup/TopupTestSupport.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

class StandIn : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        PersonManager* persons = PersonManager::getInstance();
        topuptest::fillGoods(3);
        // The goods rows as the top-up screen lists them, their buys counted.
        host_ = CCTableViewLayer::create();
        // The view is three rows high, 3 × 152 = 456. The offset is minus half the size, which
        // centres the table on the host's position.
        host_->setTableInfo(engine::CCSize(542, 456), engine::CCPoint(-271, -228), engine::CCSize(542, 152), 20);
        host_->setPosition(engine::CCPoint(320, 480));
        running.scene()->addChild(host_);
        host_->setTouchPriority(-600);
        host_->reloadTable(persons->getRechargeList(), 20, false);
        previous_ = PlatformBridge::setTopUpHandler([this](RechargeData* goods) {
            ++buys_;
            standIn_->request(goods);
        });
        standIn_ = TopUpStandIn::create();
        // `create` hands back an autoreleased object; without this reference it could be gone
        // after the first step.
        standIn_->retain();
        step();
    }
    void TearDown() override {
        PlatformBridge::setTopUpHandler(previous_);
        if (standIn_ != nullptr) standIn_->release();
        host_->removeFromParentAndCleanup(true);
        ScreenFixture::TearDown();
    }
    engine::CCMenuItem* buyButton(unsigned int row) {
        auto* cell = screenstest::cellAt<RechargeCell>(host_, row);
        if (cell == nullptr) return nullptr;
        // The buy button is the second child of the cell's menu. Null means that the row has no
        // cell or that the child is no menu item.
        return dynamic_cast<engine::CCMenuItem*>(cell->getMenu()->getChildren()->objectAtIndex(1));
    }
    // Counts by type over all the scene's children, because a lookup by tag returns one node and
    // would hide a second overlay.
    int overlays() {
        int count = 0;
        engine::CCArray* children = running.scene()->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (dynamic_cast<UILoadingOfRecharge*>(children->objectAtIndex(i)) != nullptr) ++count;
        }
        return count;
    }
    UILoadingOfRecharge* overlay() {
        return dynamic_cast<UILoadingOfRecharge*>(running.scene()->getChildByTag(UILoadingOfRecharge::kTag));
    }

    CCTableViewLayer* host_ = nullptr;
    TopUpStandIn* standIn_ = nullptr;
    std::function<void(RechargeData*)> previous_;
    int buys_ = 0;
};

TEST_F(StandIn, TheOverlayTakesEveryTouchForOneSecondThenGoes) {
    screenstest::tapNode(buyButton(1));
    ASSERT_EQ(buys_, 1) << "the row's buy button reached the top-up";
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->getZOrder(), 0);
    // Taps on the rows reach nothing while it shows.
    screenstest::tapNode(buyButton(0));
    // Rows on both sides of the first tap are tried; the count staying at 1 shows that the overlay
    // took these touches before the table did.
    screenstest::tapNode(buyButton(2));
    EXPECT_EQ(buys_, 1);
    // Just under a second: still there.
    step(29);
    EXPECT_NE(overlay(), nullptr);
    EXPECT_TRUE(standIn_->isRunning());
    // These two steps bring the total past thirty, and so past the second.
    step(2);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(standIn_->isRunning());
    screenstest::tapNode(buyButton(0));
    EXPECT_EQ(buys_, 2) << "the rows take taps again";
}

TEST_F(StandIn, ASecondRequestKeepsOneOverlay) {
    RechargeData* goods = PersonManager::getInstance()->getRechargeData(0);
    standIn_->request(goods);
    // Ten steps are a third of the way through the first flow, so the overlay is still up when the
    // second request comes.
    step(10);
    standIn_->request(goods);
    EXPECT_EQ(overlays(), 1);
    // The second request's second runs from the second request.
    step(25);
    // By now 35 steps have passed since the first request but 25 since the second. An end still
    // timed from the first would have removed the overlay already.
    EXPECT_EQ(overlays(), 1);
    step(10);
    EXPECT_EQ(overlays(), 0);
}

TEST_F(StandIn, EndingTheFlowEarlyRemovesTheOverlay) {
    standIn_->request(PersonManager::getInstance()->getRechargeData(0));
    ASSERT_EQ(overlays(), 1);
    standIn_->finish();
    // Checked without a step: `finish` removes the overlay itself and does not leave it to the
    // next frame.
    EXPECT_EQ(overlays(), 0);
    EXPECT_FALSE(standIn_->isRunning());
    // Forty steps run well past the original end, so a timer left behind would fire here. The
    // second `finish` then covers a call with no flow running.
    step(40);  // nothing scheduled is left to run
    standIn_->finish();
}

// The scheduler holds a running stand-in; when the director lets it go (the application's
// end), its flow ends with it and the overlay goes.
TEST_F(StandIn, AStandInLetGoMidFlowTakesItsOverlayWithIt) {
    TopUpStandIn* own = TopUpStandIn::create();
    own->retain();
    own->request(PersonManager::getInstance()->getRechargeData(0));
    // Drops the reference from `create`, and the release below drops the test's own. The scheduler
    // is then the last holder, which is why the overlay is still up.
    topuptest::drainPool();
    own->release();
    ASSERT_EQ(overlays(), 1) << "still held by the scheduler";
    engine::CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(own);
    EXPECT_EQ(overlays(), 0);
}

TEST_F(StandIn, ASceneChangeEndsTheFlow) {
    engine::CCScene* first = running.scene();
    standIn_->request(PersonManager::getInstance()->getRechargeData(0));
    ASSERT_EQ(overlays(), 1);
    engine::CCScene* other = engine::CCScene::create();
    engine::CCDirector::sharedDirector()->runWithScene(other);
    // Two steps make the switch happen yet stay far below a second, so the flow ends because of
    // the scene and not because of its timer.
    step(2);
    ASSERT_EQ(engine::CCDirector::sharedDirector()->getRunningScene(), other);
    // Looked up on the scene that was running at the request, since the overlay was added there
    // and not to the new one.
    EXPECT_EQ(first->getChildByTag(UILoadingOfRecharge::kTag), nullptr);
    EXPECT_FALSE(standIn_->isRunning());
    // The first scene goes back so that TearDown finds the table's host in the running scene
    // again.
    engine::CCDirector::sharedDirector()->runWithScene(first);
    step();
}

TEST_F(StandIn, OneLineWithTheGoodsIdAndNothingElseHappens) {
    Person* person = PersonManager::getInstance()->getPerson();
    // Copies, not references, so that a change to the person would show in the comparison at the
    // end.
    const std::string dollar = person->dollar;
    const std::string vipExp = person->vipexp;
    modeltest::NotificationRecorder posts({"UITopUp", "UIUpdateRechargeData", "UIGetAwardRemind"});
    std::vector<std::string> lines;
    {
        enginetest::LogCapture log;
        // Row 2 is the third item, whose id is "goods3", the id expected in the log line.
        standIn_->request(PersonManager::getInstance()->getRechargeData(2));
        standIn_->request(nullptr);
        // Runs the flow to its end while the log is still captured, so anything written at the
        // finish would be caught as well.
        step(40);
        lines = enginetest::messageLines(log);
    }
    std::vector<std::string> mine;
    for (const std::string& line : lines) {
        const size_t at = line.find("top-up:");
        // Cuts off whatever stands before the marker, so the comparison does not depend on the
        // log's prefix.
        if (at != std::string::npos) mine.push_back(line.substr(at));
    }
    EXPECT_EQ(mine, (std::vector<std::string>{"top-up: no payment service on this platform, goods goods3 not bought",
                                              "top-up: a request without goods, nothing done"}));
    commands().expectNothingSent();
    EXPECT_TRUE(posts.entries().empty());
    EXPECT_EQ(person->dollar, dollar);
    EXPECT_EQ(person->vipexp, vipExp);
}

TEST_F(StandIn, AnIdFromTheServerIsLoggedPrintableAndShort) {
    RechargeData* goods = PersonManager::getInstance()->getRechargeData(0);
    // The line break would split the log entry and the escape sequence could recolour a terminal.
    // With 200 more characters the id is 211 long, so a line under 140 has to have been shortened.
    goods->id = std::string("bad\nid\x1b[31m") + std::string(200, 'x');
    enginetest::LogCapture log;
    standIn_->request(goods);
    std::string line;
    for (const std::string& l : enginetest::messageLines(log)) {
        if (l.find("top-up:") != std::string::npos) line = l;
    }
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find('\x1b'), std::string::npos);
    EXPECT_LT(line.size(), 140u);
}

TEST_F(StandIn, TheWiringInstallsThePlatformsTopUp) {
    // SetUp has installed a handler already. Clearing it means that the check below can pass only
    // through the wiring.
    PlatformBridge::setTopUpHandler(nullptr);
    wireGameServices();
    EXPECT_TRUE(PlatformBridge::hasTopUpHandler());
}

}  // namespace
