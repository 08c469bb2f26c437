// The bases of later screens, GL-free: a hub page's status queries and observers over its time
// in the scene, and the player action pop-up read from the kit's "KitActions" scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/kit/HubPage.h"
#include "Classes/ui/kit/PlayerActionPopup.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/screenkit/KitTestClasses.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/controls/ControlsTestSupport.h"

using kittest::KitTestActions;

namespace {

void postKit(const char* name) {
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name);
}

// A page that counts its queries and the replies it observes.
class CountingPage : public screenkit::HubPage {
public:
    CountingPage() : HubPage(7) {}
    static CountingPage* create() { return panelCreate<CountingPage>(); }
    void queryStatus() override { ++queries; }
    void onReply(engine::CCObject*) { ++replies; }
    int queries = 0;
    int replies = 0;

protected:
    // The base class decides when this runs; the test below sees replies only while the page is in
    // the scene.
    void addObservers() override { observe("KitPageStatus", callfuncO_selector(CountingPage::onReply)); }
};

TEST(KitHubPage, QueriesOnEnterAndAfterATopUpAndObservesOnlyInTheScene) {
    enginetest::RunningScene running;
    CountingPage* page = CountingPage::create();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPageType(), 7);
    // Posted before the page has entered a scene, so neither notification may reach it and both
    // counters stay at 0.
    postKit("UITopUp");
    postKit("KitPageStatus");
    EXPECT_EQ(page->queries, 0);
    EXPECT_EQ(page->replies, 0);

    running.scene()->addChild(page);
    EXPECT_EQ(page->queries, 1);
    postKit("UITopUp");
    EXPECT_EQ(page->queries, 2);
    postKit("KitPageStatus");
    EXPECT_EQ(page->replies, 1);

    // Removal drops the parent's reference, so this retain keeps the page alive to be read and
    // added again. It is given back only after the scene holds the page once more.
    page->retain();
    page->removeFromParentAndCleanup(true);
    postKit("UITopUp");
    postKit("KitPageStatus");
    EXPECT_EQ(page->queries, 2);
    EXPECT_EQ(page->replies, 1);

    // Entering again observes and queries again, once.
    running.scene()->addChild(page);
    page->release();
    // One query from the first entry, one from the top-up and one from this entry make 3. An
    // observer left over from the first stay would answer the next top-up twice and give 5 instead
    // of 4.
    EXPECT_EQ(page->queries, 3);
    postKit("UITopUp");
    EXPECT_EQ(page->queries, 4);
    page->removeFromParentAndCleanup(true);
}

class KitPlayerActions : public ::testing::Test {
protected:
    void SetUp() override {
        // The cast gives null both when the scene could not be read and when its root is another
        // class. The fatal assertion then keeps the test body from running with a null popup.
        popup = dynamic_cast<KitTestActions*>(kittest::readKitScene("KitActions", kittest::KitTestActionsLoader::loader()));
        ASSERT_NE(popup, nullptr);
    }
    void TearDown() override {
        // The tip layer belongs to a singleton and would otherwise carry over into the next test.
        // TearDown runs before the fixture's members are destroyed, so the stage still exists
        // here.
        TipManager::getInstance()->releaseTipLayer();
    }
    // Must be declared before stage: members are built in order, and the KitStage constructor
    // loads the common sheet, which should happen with the kit's search paths in place.
    // Destruction runs in reverse, so the paths are restored last.
    kittest::ScopedKitScenes scenes;
    kittest::KitStage stage;
    KitTestActions* popup = nullptr;
};

TEST_F(KitPlayerActions, EveryMemberOfTheFileIsBound) {
    EXPECT_NE(popup->getInfo(), nullptr);
    EXPECT_NE(popup->getMenu(), nullptr);
    EXPECT_NE(popup->getNameLabel(), nullptr);
    for (int tag = 0; tag < screenkit::PlayerActionPopup::kButtonCount; ++tag) {
        ASSERT_NE(popup->getButton(tag), nullptr) << tag;
        // The tag doubles as the index for getButton and getCaption, so a button bound under the
        // wrong index shows up here.
        EXPECT_EQ(popup->getButton(tag)->getTag(), tag);
        EXPECT_EQ(popup->getButton(tag)->getParent(), popup->getMenu());
        EXPECT_NE(popup->getCaption(tag), nullptr) << tag;
    }
    // 4 and -1 lie just outside the tags 0 to 3 and must answer null instead of indexing past the
    // buttons.
    EXPECT_EQ(popup->getButton(4), nullptr);
    EXPECT_EQ(popup->getButton(-1), nullptr);
    EXPECT_EQ(popup->onResolveCCBCCMenuItemSelector(popup, "callBackBtn") != nullptr, true);
    EXPECT_EQ(popup->onResolveCCBCCMenuItemSelector(popup, "onClose"), nullptr);
    // An unknown member name is reported as not assigned, even with a valid node.
    EXPECT_FALSE(popup->onAssignCCBMemberVariable(popup, "m_pOther", popup->getMenu()));
}

TEST_F(KitPlayerActions, PressesRouteTags0To3AndIgnoreAnyOther) {
    // Through the file's own bindings: each button's selector is the pop-up's.
    for (int tag : {2, 0, 3, 1}) popup->getButton(tag)->activate();
    // The pressing order is neither ascending nor descending, so only routing by each button's own
    // tag can produce this list.
    EXPECT_EQ(popup->actions, (std::vector<int>{2, 0, 3, 1}));

    enginetest::LogCapture log;
    engine::CCMenuItemImage* stray = engine::CCMenuItemImage::create();
    stray->setTag(4);
    popup->callBackBtn(stray);
    stray->setTag(-1);
    popup->callBackBtn(stray);
    popup->callBackBtn(nullptr);
    popup->callBackBtn(engine::CCNode::create());  // tag -1 too
    // The four stray calls (tag 4, tag -1, a null sender and a plain node) leave just the four
    // real presses recorded. The log count covers the tag 4 line alone, as the text for -1
    // differs.
    EXPECT_EQ(popup->actions.size(), 4u);
    EXPECT_EQ(log.count("player pop-up: no action for button tag 4"), 1u);
}

TEST_F(KitPlayerActions, TheRecordIsAPlayerSourceKeptWhileShown) {
    kittest::KitPlayer* player = kittest::KitPlayer::create("9000000000001", "云天河");
    // Taken as a baseline, because the absolute count depends on how create() hands the object
    // out. Showing the record adds exactly one reference, and replacing it gives that one back.
    const unsigned held = player->retainCount();
    ASSERT_TRUE(popup->setData(player));
    EXPECT_EQ(popup->getSource(), player);
    EXPECT_EQ(popup->getSource()->playerId(), "9000000000001");
    EXPECT_EQ(std::string(popup->getNameLabel()->getString()), "云天河");
    EXPECT_EQ(player->retainCount(), held + 1);

    // A name that looks like a format is shown as it is.
    kittest::KitPlayer* odd = kittest::KitPlayer::create("7", "%s%n");
    ASSERT_TRUE(popup->setData(odd));
    EXPECT_EQ(std::string(popup->getNameLabel()->getString()), "%s%n");
    EXPECT_EQ(player->retainCount(), held);

    enginetest::LogCapture log;
    // Neither a node that is no player source nor null may disturb what is shown: the earlier
    // record and its name stay, and each refused call logs one line.
    EXPECT_FALSE(popup->setData(engine::CCNode::create()));
    EXPECT_FALSE(popup->setData(nullptr));
    EXPECT_EQ(popup->getSource(), odd);
    EXPECT_EQ(std::string(popup->getNameLabel()->getString()), "%s%n");
    EXPECT_EQ(log.count("player pop-up: the record shows no player"), 2u);
}

TEST_F(KitPlayerActions, AddedByAPanelItsFrameAndMenuAreServedBeforeIt) {
    engine::CCNode* panel = engine::CCNode::create();
    stage.scene()->addChild(panel);
    panel->addChild(popup);
    const int p = touchprio::kPopup;
    // A lower number is served earlier, so the order is the pop-up's menu (p - 3), the frame's own
    // menu (p - 2), the frame (p - 1) and last the pop-up, which swallows what is left.
    EXPECT_EQ(popup->getTouchPriority(), p);
    EXPECT_EQ(popup->getInfo()->getTouchPriority(), p - 1);
    EXPECT_EQ(popup->getInfo()->getMenu()->getTouchPriority(), p - 2);
    EXPECT_EQ(popup->getMenu()->getTouchPriority(), p - 3);

    // A real tap on the second button reaches it through the swallowing frame and pop-up.
    popup->setPosition(engine::CCPoint(320, 480));
    // The button's position is relative to its menu, so the menu has to convert it to the world
    // coordinates that the touch driver takes.
    const engine::CCPoint centre = popup->getButton(1)->getParent()->convertToWorldSpace(
        popup->getButton(1)->getPosition());
    controlstest::TouchDriver touches;
    touches.began(centre.x, centre.y);
    touches.ended(centre.x, centre.y);
    EXPECT_EQ(popup->actions, std::vector<int>{1});
    panel->removeFromParentAndCleanup(true);
}

TEST_F(KitPlayerActions, HostedItsFrameAndMenuAreServedBeforeIt) {
    engine::CCNode* hub = engine::CCNode::create();
    stage.scene()->addChild(hub);
    hub->addChild(TipManager::getInstance()->getTipLayer());
    TipManager::getInstance()->addTip(popup);
    // Through the tip manager the pop-up gets -2048 instead of kPopup, while the offsets -1, -2
    // and -3 stay the same as under a panel.
    EXPECT_EQ(popup->getTouchPriority(), -2048);
    EXPECT_EQ(popup->getInfo()->getTouchPriority(), -2049);
    EXPECT_EQ(popup->getInfo()->getMenu()->getTouchPriority(), -2050);
    EXPECT_EQ(popup->getMenu()->getTouchPriority(), -2051);

    popup->close();
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_FALSE(popup->isRunning());
    stage.frame();
    hub->removeFromParentAndCleanup(true);
}

}  // namespace
