// The pop-up host, GL-free under a running scene with a small written data set: the touch
// priorities of hosted pop-ups, the six notifications with the test pop-up registered, the
// observers' lifetime and the manager without a host.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/ModelFixture.h"
#include "tests/support/uitoolkit/TestCells.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

using engine::CCNode;
using engine::CCString;
using uitoolkittest::TestInfoPopup;

namespace {

// Builds one table record from its id alone, so the name and code always show which row they came
// from: "40001" gives name "n40001" and code "c40001". The quality is "2" in every row.
modeltest::Row row(const std::string& id) {
    return {{"id", id}, {"name", "n" + id}, {"code", "c" + id}, {"quality", "2"}};
}

// Setup comes in two stages. SetUp() only writes the tables; start() loads them and puts the host
// in the scene. A test that alters the data, such as with dropFallback(), must do so before
// start(), while a pop-up may be registered before or after it, as long as that precedes the
// notification.
class PopupHost : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        table("XItem.csv", {row("40001")});
        table("XEquip.csv", {row("30001")});
        table("XMagic.csv", {row("20002")});
        // 60002 is written ahead of 60001, so a test that ends on horse 60001 cannot pass merely
        // by taking the first row written.
        table("XHorse.csv", {row("60002"), row("60001")});
    }
    // Loads the tables, then stands the host in a hub in the running scene.
    void start() {
        load();
        scenes = std::make_unique<uitoolkittest::ScopedTestScenes>();
        uitoolkittest::loadCommonSheet();
        // The manager is a singleton and outlives each test. Dropping its host here makes the
        // getTipLayer() call below create a fresh one, with no pop-ups left from an earlier test.
        tips->releaseTipLayer();
        hub = CCNode::create();
        running.scene()->addChild(hub);
        // The host hangs under the hub and not directly under the scene, so a test can take the
        // hub out and put it back with the host still inside.
        hub->addChild(tips->getTipLayer(), 800);
        // The recharge flag lives in a singleton as well; it must start false for the recharge
        // test to see it change.
        GameInfo::getInstance()->setRechargeOpen(false);
    }
    void TearDown() override {
        // The manager lets go of its host before the hub that contains it is removed, and the test
        // scenes go before the model data is torn down. The hub is still null if start() was not
        // reached.
        tips->releaseTipLayer();
        if (hub != nullptr) hub->removeFromParentAndCleanup(true);
        scenes.reset();
        ModelFixture::TearDown();
    }
    void post(const char* name, engine::CCObject* object) {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
    }
    // getTipLayer() creates a host when there is none, so calling this changes the state. A test
    // about a missing host has to use hasTipLayer() or a pointer it kept.
    unsigned int hosted() { return tips->getTipLayer()->getChildrenCount(); }
    // Gives the most recently added child of the host, or null when the host is empty or that
    // child is not the test pop-up class.
    TestInfoPopup* lastPopup() {
        engine::CCArray* children = tips->getTipLayer()->getChildren();
        if (children == nullptr || children->count() == 0) return nullptr;
        return dynamic_cast<TestInfoPopup*>(children->lastObject());
    }
    // An ownPriority of 0 leaves the priority the pop-up was created with. Any other value is set
    // before addTip(), because the host works out the final priority as it takes the pop-up in.
    // The returned pointer is borrowed, and is good while the host holds the pop-up.
    TipLayer* addPopup(int ownPriority = 0) {
        TipLayer* popup = TipLayer::create(0);
        if (ownPriority != 0) popup->setLayerPriority(ownPriority);
        tips->addTip(popup);
        return popup;
    }

    // Members are destroyed in reverse order, so the running scene is declared first to outlast
    // the registry, the test scenes and the log capture.
    enginetest::RunningScene running;
    uitoolkittest::ScopedScreen screen{960};
    uitoolkittest::ScopedToolkitRegistry registry;
    std::unique_ptr<uitoolkittest::ScopedTestScenes> scenes;
    enginetest::LogCapture log;
    TipManager* tips = TipManager::getInstance();
    CCNode* hub = nullptr;
};

TEST_F(PopupHost, PrioritiesStepDownFromTheFloorAndAreNeverRaised) {
    start();
    TipLayer* a = addPopup();
    TipLayer* b = addPopup();
    TipLayer* c = addPopup();
    // The first pop-up gets the floor of -2048 and each later one goes 100 below the lowest
    // present: -2148, then -2248.
    EXPECT_EQ(a->getLayerPriority(), -2048);
    EXPECT_EQ(b->getLayerPriority(), -2148);
    EXPECT_EQ(c->getLayerPriority(), -2248);
    // After the first goes, the floor follows what remains.
    a->setTag(1);
    tips->removeTipByTag(1);
    TipLayer* d = addPopup();
    // With the first gone, -2148 and -2248 remain. The new one goes 100 below the lower of them,
    // to -2348, and does not reuse the free -2048. Those still open keep their values.
    EXPECT_EQ(d->getLayerPriority(), -2348);
    EXPECT_EQ(b->getLayerPriority(), -2148);

    tips->removeAllTips();
    // A pop-up already below the slot it would be given keeps its own priority: -5000 is lower
    // than -2048. It then becomes the floor for the next one, -5000 - 100 = -5100.
    TipLayer* low = addPopup(-5000);
    TipLayer* next = addPopup();
    EXPECT_EQ(low->getLayerPriority(), -5000);
    EXPECT_EQ(next->getLayerPriority(), -5100);

    // A plain node neither gets a priority nor moves the floor.
    tips->removeAllTips();
    TipLayer* first = addPopup();
    CCNode* plain = CCNode::create();
    tips->addTip(plain);
    TipLayer* second = addPopup();
    EXPECT_EQ(first->getLayerPriority(), -2048);
    // The second pop-up is one step below the first, just as if the plain node between them were
    // absent.
    EXPECT_EQ(second->getLayerPriority(), -2148);

    // Bounded by the pop-ups open together, not by how many were ever opened.
    tips->removeAllTips();
    for (int round = 0; round < 20; ++round) {
        addPopup()->setTag(7);
        tips->removeTipByTag(7);
    }
    // A counter that stepped down at each opening would have reached -2048 - 20 * 100 = -4048 by
    // now. An empty host starts from -2048 again.
    EXPECT_EQ(addPopup()->getLayerPriority(), -2048);
}

TEST_F(PopupHost, HostedPopupsTakeTouchesAtTheirPriority) {
    start();
    TipLayer* a = addPopup();
    TipLayer* b = addPopup();
    // Runs one frame before reading the touch priority, which is a separate value from the layer
    // priority checked in the test above.
    running.step(0.1);
    EXPECT_EQ(a->getTouchPriority(), -2048);
    EXPECT_EQ(b->getTouchPriority(), -2148);
}

TEST_F(PopupHost, TemplateNotificationsOpenFilledPopupsAtTheCentreAndReleaseTheTemplate) {
    for (ToolkitPopup kind : {ToolkitPopup::HorseInfo, ToolkitPopup::ItemInfo, ToolkitPopup::EquipInfoPanel,
                              ToolkitPopup::MagicInfoPanel}) {
        ASSERT_TRUE(uitoolkittest::registerTestPopup(kind));
    }
    start();
    struct Case {
        const char* notification;
        const char* id;
        std::vector<std::string> shown;
    };
    // Each notification is posted with an id written in SetUp() and then with one that has no row.
    // The missing id shows the fallback for its table: 49999 opens item 40095. A horse pop-up
    // records its type before its id, so two entries are expected in that order.
    const Case cases[] = {
        {"UIShowTemplateItemInfo", "40001", {"item 40001"}},
        {"UIShowTemplateItemInfo", "49999", {"item 40095"}},
        {"UIShowTemplateEquipeInfo", "30001", {"equip 30001"}},
        {"UIShowTemplateEquipeInfo", "39999", {"equip 30012"}},
        {"UIShowTemplateMagicInfo", "20002", {"magic 20002"}},
        {"UIShowTemplateMagicInfo", "29999", {"magic 20001"}},
        {"UIShowTemplateHorseInfo", "60002", {"type 1", "horse 60002"}},
        {"UIShowTemplateHorseInfo", "69999", {"type 1", "horse 60009"}},
    };
    // A first opening fills the caches the common frame reads through (sheet, textures).
    post("UIShowTemplateItemInfo", CCString::create("40001"));
    tips->removeAllTips();
    for (const Case& c : cases) {
        CCString* id = CCString::create(c.id);
        // The string comes autoreleased, and draining the pool would free it before it is posted.
        // The extra reference also keeps it in both object counts, so it cancels out.
        id->retain();
        enginetest::drainPool();
        // Taken after a drain, so objects still waiting in the pool from the previous round do not
        // inflate the baseline.
        const int64_t live = engine::CCObject::liveObjectCount();
        post(c.notification, id);
        ASSERT_EQ(hosted(), 1u) << c.notification << " " << c.id;
        TestInfoPopup* popup = lastPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->shown, c.shown) << c.id;
        EXPECT_FLOAT_EQ(popup->getPositionX(), 320);
        // Half of the 960 height the fixture gives its screen.
        EXPECT_FLOAT_EQ(popup->getPositionY(), 480);
        // The same value in every round, since the host was emptied after the previous one.
        EXPECT_EQ(popup->getLayerPriority(), -2048);
        tips->removeAllTips();
        enginetest::drainPool();
        // Back to the baseline once the pop-up is removed and the pool drained. A template, loader
        // or child still retained after the opening would leave the count higher.
        EXPECT_EQ(engine::CCObject::liveObjectCount(), live) << c.id;
        id->release();
    }
}

TEST_F(PopupHost, WrongOrMissingObjectsOpenNothing) {
    ASSERT_TRUE(uitoolkittest::registerTestPopup(ToolkitPopup::ItemInfo));
    ASSERT_TRUE(uitoolkittest::registerTestPopup(ToolkitPopup::HorseInfo));
    start();
    // Both kinds are registered, so an empty host here comes from the posted object and not from a
    // missing pop-up. Null, a node and an array are each tried, as none of them is the string that
    // carries an id.
    for (const char* name : {"UIShowTemplateItemInfo", "UIShowTemplateHorseInfo"}) {
        post(name, nullptr);
        post(name, CCNode::create());
        post(name, engine::CCArray::create());
    }
    EXPECT_EQ(hosted(), 0u);
    // Unregistered kinds open nothing, logged once.
    post("UIShowTemplateMagicInfo", CCString::create("20002"));
    post("UIShowTemplateMagicInfo", CCString::create("20002"));
    EXPECT_EQ(hosted(), 0u);
    EXPECT_EQ(log.count("tip host: no pop-up MagicInfoPanel"), 1u);
}

TEST_F(PopupHost, PopupWithoutItsPortOpensNothing) {
    ASSERT_TRUE(ToolkitRegistry::registerPopup(ToolkitPopup::ItemInfo,
                                               {toolkit::loaderOf<uitoolkittest::TestInfoPopupLoader>, toolkit::isA<TipLayer>}));
    // The cell passes this class test because it is a CCNode, so the registry accepts it and
    // builds it. The refusal comes later, when the host finds that the node cannot show a
    // template. Posting twice checks that this is logged once.
    ASSERT_TRUE(ToolkitRegistry::registerPopup(ToolkitPopup::HorseInfo,
                                               {toolkit::loaderOf<uitoolkittest::TestCellLoader>, toolkit::isA<CCNode>}));
    start();
    post("UIShowTemplateHorseInfo", CCString::create("60002"));
    post("UIShowTemplateHorseInfo", CCString::create("60002"));
    EXPECT_EQ(hosted(), 0u);
    EXPECT_EQ(log.count("tip host: pop-up HorseInfo cannot show a template"), 1u);
}

TEST_F(PopupHost, AbsentIdWithoutFallbackOpensNothing) {
    ASSERT_TRUE(uitoolkittest::registerTestPopup(ToolkitPopup::ItemInfo));
    // Must come before start(), which loads the tables.
    dropFallback("XItem.csv");
    start();
    post("UIShowTemplateItemInfo", CCString::create("49999"));
    EXPECT_EQ(hosted(), 0u);
    // An id that has a row still opens, so the missing fallback affects just the ids that need it.
    post("UIShowTemplateItemInfo", CCString::create("40001"));
    EXPECT_EQ(hosted(), 1u);
}

TEST_F(PopupHost, AbsentHorseWithoutItsFallbackAsksForTheFirstHorse) {
    ASSERT_TRUE(uitoolkittest::registerTestPopup(ToolkitPopup::HorseInfo));
    dropFallback("XHorse.csv");
    start();
    post("UIShowTemplateHorseInfo", CCString::create("69999"));
    ASSERT_EQ(hosted(), 1u);
    // Horses differ from items here: with neither the row nor the fallback the pop-up still opens,
    // for horse 60001.
    EXPECT_EQ(lastPopup()->shown, (std::vector<std::string>{"type 1", "horse 60001"}));
}

TEST_F(PopupHost, RechargeSetsTheFlagFirstAndTagsThePopup) {
    start();
    // Unregistered: the flag is set all the same, nothing opens.
    post("UIShowRechargeInActivity", nullptr);
    EXPECT_TRUE(GameInfo::getInstance()->isRechargeOpen());
    EXPECT_EQ(hosted(), 0u);
    // Cleared so that the next check proves the second notification set it again.
    GameInfo::getInstance()->setRechargeOpen(false);
    ASSERT_TRUE(uitoolkittest::registerTestPopup(ToolkitPopup::RechargeInfo));
    ASSERT_TRUE(uitoolkittest::registerTestPopup(ToolkitPopup::BaseInfoChangeName));
    // The posted object plays no part in this notification: null above and a plain node here both
    // set the flag.
    post("UIShowRechargeInActivity", CCNode::create());
    EXPECT_TRUE(GameInfo::getInstance()->isRechargeOpen());
    ASSERT_NE(tips->getTipByTag(AllInfoLayer::kRechargeTag), nullptr);
    EXPECT_FLOAT_EQ(tips->getTipByTag(AllInfoLayer::kRechargeTag)->getPositionY(), 480);
    post("UIShowChangeNameInfo", nullptr);
    EXPECT_EQ(hosted(), 2u);
    // The recharge pop-up is still open at -2048, so the second one gets -2148.
    EXPECT_EQ(lastPopup()->getLayerPriority(), -2148);
}

TEST_F(PopupHost, ObserversOnlyWhileTheHostIsInTheScene) {
    ASSERT_TRUE(uitoolkittest::registerTestPopup(ToolkitPopup::ItemInfo));
    start();
    EXPECT_EQ(tips->getTipLayerParent(), hub);
    hub->removeFromParentAndCleanup(false);
    // Outside the scene no parent holds the hub. This reference carries it until addChild() takes
    // it back, and is then given up.
    hub->retain();
    post("UIShowTemplateItemInfo", CCString::create("40001"));
    // The same host is still inside the hub and the pop-up is registered, so nothing but leaving
    // the scene can explain the silence.
    EXPECT_EQ(hosted(), 0u);
    running.scene()->addChild(hub);
    hub->release();
    post("UIShowTemplateItemInfo", CCString::create("40001"));
    // Exactly one: had re-entering the scene added a second set of observers, this single post
    // would open two.
    EXPECT_EQ(hosted(), 1u);
}

TEST_F(PopupHost, WithoutAHostNothingIsAddedOrFound) {
    ASSERT_TRUE(uitoolkittest::registerTestPopup(ToolkitPopup::ItemInfo));
    start();
    AllInfoLayer* old = tips->getTipLayer();
    // Gives the host a child, so the check after the release shows that releasing empties it. The
    // hub still holds the old host, which keeps the pointer usable.
    tips->addTip(CCNode::create(), 4);
    tips->releaseTipLayer();
    EXPECT_EQ(old->getChildrenCount(), 0u);
    EXPECT_FALSE(tips->hasTipLayer());

    log.clear();
    CCNode* orphan = CCNode::create();
    tips->addTip(orphan, 5);
    EXPECT_EQ(orphan->getParent(), nullptr);
    EXPECT_EQ(log.count("tip manager: no host layer, pop-up not added"), 1u);
    EXPECT_EQ(tips->getTipByTag(5), nullptr);
    EXPECT_EQ(tips->getTipLayerParent(), nullptr);
    tips->removeTipByTag(5);
    tips->removeAllTips();
    // The old host still in the hub hears the notification but has nowhere to add.
    post("UIShowTemplateItemInfo", CCString::create("40001"));
    // Checked through hasTipLayer(), because getTipLayer() would create the very host whose
    // absence is being tested. Handling the notification must not create one either.
    EXPECT_FALSE(tips->hasTipLayer());
    EXPECT_EQ(old->getChildrenCount(), 0u);

    AllInfoLayer* next = tips->getTipLayer();
    EXPECT_NE(next, nullptr);
    EXPECT_TRUE(tips->hasTipLayer());
    old->removeFromParentAndCleanup(true);
    enginetest::drainPool();
    // The log was cleared after the first release, so the one destructor line belongs to the old
    // host; the new one is still held by the manager.
    EXPECT_EQ(log.count("AllInfoLayer进入析构函数"), 1u);
}

}  // namespace
