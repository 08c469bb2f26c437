// The panel header read from the game bundle's "ccb/ListHeadLayer" on the off-screen context:
// tab forms, the selected tab, the sort head, dots, spacing and head modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCString.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/support/TestSupport.h"
#include "tests/support/uitoolkit/ToolkitStage.h"

namespace {

// The header's panel: writes each tab press (the item's tag) and each sort order.
class HeaderOwner : public engine::CCObject {
public:
    // The sender is the pressed menu item itself. Its tag equals the tab's index, because the
    // fixture finds tabs by the same tag, so "tab 2" means the third tab.
    void onTab(engine::CCObject* sender) {
        calls.push_back("tab " + std::to_string(static_cast<engine::CCNode*>(sender)->getTag()));
    }
    // The order arrives as text, not as a number, and the sender is ignored, so a test may press
    // with null.
    void onSort(engine::CCObject*, engine::CCString* order) {
        calls.push_back(std::string("sort ") + order->getCString());
    }
    std::vector<std::string> calls;
};

// Five names made from two alternating images. Each test passes its own count, so this one array
// serves the two, four and five tab cases.
const char* const kTabImages[] = {"ft_normal_128.png", "ft_normal_078.png", "ft_normal_128.png",
                                  "ft_normal_078.png", "ft_normal_128.png"};

class ListHead : public uitoolkittest::ToolkitStage {
protected:
    void SetUp() override {
        ToolkitStage::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that call. Without this
        // check the panel would be read with no stage behind it.
        if (IsSkipped() || HasFatalFailure()) return;
        // The cast gives null when the root read from the bundle is not the header class, and the
        // assertion below then stops the test before any body uses head.
        head = dynamic_cast<ListHeadLayer*>(
            GameHelper::createNodeFromCCB("ccb/", "ListHeadLayer", ListHeadLayerLoader::loader(), nullptr));
        ASSERT_NE(head, nullptr);
    }
    // Finds a tab by tag in the menu of the form in use, so call it after setTabs has chosen a
    // form.
    engine::CCNode* tab(int i) { return head->tabMenu()->getChildByTag(i); }
    // Under the chosen form, the child tagged 1 holds the tab images and the child tagged 2 the
    // notice dots; i picks the tab within either. The check node is null until setTabs runs, so
    // calling this earlier would dereference null.
    engine::CCNode* part(int tag, int i) {
        return head->getCheckNode()->getChildByTag(tag)->getChildByTag(i);
    }
    // The frame shown as a tab's normal image.
    bool tabShows(int i, const char* frameName) {
        // An item of another class, a missing image or a frame absent from the cache all answer
        // false, so a wrong lookup fails the expectation instead of crashing.
        auto* item = dynamic_cast<engine::CCMenuItemSprite*>(tab(i));
        auto* image = item != nullptr ? dynamic_cast<engine::CCSprite*>(item->getNormalImageNode()) : nullptr;
        engine::CCSpriteFrame* frame =
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
        return image != nullptr && frame != nullptr && image->isFrameDisplayed(frame);
    }
    bool sortShows(const char* frameName) {
        engine::CCSpriteFrame* frame =
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
        return frame != nullptr && head->getSortFont()->isFrameDisplayed(frame);
    }

    ListHeadLayer* head = nullptr;
    // Held by value, so it lives as long as the fixture and must not be autoreleased. Each test
    // gets a new fixture, so calls starts empty.
    HeaderOwner owner;
};

TEST_F(ListHead, ReadHiddenWithEveryFormAtTheOriginAndTheSortLabel) {
    for (engine::CCNode* form :
         {head->getFourNode(), head->getFiveNode(), head->getHeadNode(), head->getOneNode()}) {
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->isVisible());
    }
    EXPECT_FLOAT_EQ(head->getFourNode()->getPositionX(), 0);
    EXPECT_TRUE(sortShows("ft_normal_011.png"));
    // State before any setTabs: no form chosen, and -1 for no selected tab.
    EXPECT_EQ(head->getCheckNode(), nullptr);
    EXPECT_EQ(head->getSelectedTab(), -1);
    // Order 1 goes with the ft_normal_011.png label above, which is why the first press sends 0.
    EXPECT_EQ(head->getSortOrder(), 1);
    EXPECT_FALSE(head->isTouchEnabled());
    EXPECT_NE(head->onResolveCCBCCMenuItemSelector(head, "onMenuClick"), nullptr);
    EXPECT_NE(head->onResolveCCBCCMenuItemSelector(head, "onSort"), nullptr);
    EXPECT_EQ(head->onResolveCCBCCMenuItemSelector(head, "other"), nullptr);
    // A null target is refused even though the node offered is a real one.
    EXPECT_FALSE(head->onAssignCCBMemberVariable(nullptr, "fourNode", head->getFourNode()));
}

TEST_F(ListHead, TwoNamesWithTheFiveTabFlagShowTheFiveTabFormWithTwoTabs) {
    // Two names would not reach the five-tab form by their count, so the final true forces it.
    head->setTabs(kTabImages, 2, &owner, menu_selector(HeaderOwner::onTab), true);
    EXPECT_EQ(head->getCheckNode(), head->getFiveNode());
    EXPECT_TRUE(head->getFiveNode()->isVisible());
    EXPECT_FALSE(head->getFourNode()->isVisible());
    EXPECT_EQ(head->tabMenu()->getTouchPriority(), touchprio::kHeaderMenu);
    // Walks all five slots: 0 and 1 are visible with one image child each, while 2 to 4 are hidden
    // and hold no image.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tab(i)->isVisible(), i < 2);
        EXPECT_EQ(part(1, i)->isVisible(), i < 2);
        EXPECT_EQ(part(1, i)->getChildrenCount(), i < 2 ? 1u : 0u);
    }
    // Five names pick the five-tab form without the flag; four the four-tab form.
    head->setTabs(kTabImages, 4, &owner, menu_selector(HeaderOwner::onTab));
    // The same header is set up again here, so setTabs must also replace an earlier form and not
    // only fill a fresh one.
    EXPECT_EQ(head->getCheckNode(), head->getFourNode());
    head->setTabs(kTabImages, 5, &owner, menu_selector(HeaderOwner::onTab));
    EXPECT_EQ(head->getCheckNode(), head->getFiveNode());
    EXPECT_TRUE(owner.calls.empty());  // no tab selected yet
}

TEST_F(ListHead, TheSelectedTabPressedAgainDoesNothingSelectWithoutNotifyRepaintsOnly) {
    head->setTabs(kTabImages, 4, &owner, menu_selector(HeaderOwner::onTab));
    head->selectTab(0, true);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"tab 0"});
    EXPECT_TRUE(tabShows(0, "bt_down_003.png"));
    // Tab 0 is already selected, so the press adds no call and the count stays at 1.
    head->onMenuClick(tab(0));
    EXPECT_EQ(owner.calls.size(), 1u);
    head->onMenuClick(tab(2));
    EXPECT_EQ(owner.calls.back(), "tab 2");
    EXPECT_TRUE(tabShows(0, "bt_normal_003.png"));
    EXPECT_TRUE(tabShows(2, "bt_down_003.png"));
    // Marked without calling the panel, also when already selected; the next press notifies.
    head->selectTab(2, false);
    head->selectTab(1, false);
    // Still "tab 0" and "tab 2" only: neither silent selection reached the owner.
    EXPECT_EQ(owner.calls.size(), 2u);
    EXPECT_EQ(head->getSelectedTab(), 1);
    EXPECT_TRUE(tabShows(1, "bt_down_003.png"));
    EXPECT_TRUE(tabShows(2, "bt_normal_003.png"));
    // The silent selection left tab 1 current, so pressing tab 3 is a real change and notifies.
    head->onMenuClick(tab(3));
    EXPECT_EQ(owner.calls.back(), "tab 3");
}

TEST_F(ListHead, SortPressesSendZeroThenOneWithTheirLabels) {
    head->setSortHead(&owner, "标题", sort_selector(HeaderOwner::onSort), false);
    EXPECT_TRUE(head->getHeadNode()->isVisible());
    EXPECT_TRUE(head->getTitle()->isVisible());
    EXPECT_STREQ(head->getTitle()->getString(), "标题");
    EXPECT_EQ(head->getHeadMenu()->getTouchPriority(), touchprio::kHeaderMenu);
    // Each press flips the order before sending it: from the initial 1 to 0, then back to 1, with
    // the label changing alongside.
    head->onSort(nullptr);
    EXPECT_TRUE(sortShows("ft_normal_123.png"));
    head->onSort(nullptr);
    EXPECT_TRUE(sortShows("ft_normal_011.png"));
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"sort 0", "sort 1"}));
    // A null title hides both the title and its background, undoing what the earlier call showed.
    head->setSortHead(&owner, nullptr, sort_selector(HeaderOwner::onSort), false);
    EXPECT_FALSE(head->getTitle()->isVisible());
    EXPECT_FALSE(head->getHeadNodeBg()->isVisible());
}

TEST_F(ListHead, TitlePlacedBetweenTheScreenEdgeAndTheSortButton) {
    head->setSortHead(&owner, "标题", sort_selector(HeaderOwner::onSort), true);
    engine::CCMenu* menu = head->getHeadMenu();
    const float m = menu->getPositionX();
    // The sort button is the menu's first child, and its width locates its left edge.
    const float w =
        static_cast<engine::CCNode*>(menu->getChildren()->objectAtIndex(0))->getContentSize().width;
    const float window = engine::CCDirector::sharedDirector()->getWinSize().width;
    // The header's x runs from the screen's centre, so the left edge is -window / 2 and the
    // button's left edge m - w / 2; the title stands midway. With window 640, m 200 and w 100 that
    // is (150 - 320) / 2 = -85.
    EXPECT_FLOAT_EQ(head->getTitle()->getPositionX(), (m - w / 2 - window / 2) / 2);
}

TEST_F(ListHead, DotsAndSpacing) {
    head->setTabs(kTabImages, 4, &owner, menu_selector(HeaderOwner::onTab));
    head->setNoticeIconVisible(2, true);
    EXPECT_TRUE(part(2, 2)->isVisible());
    // Index -1 addresses every dot at once, so the one lit on tab 2 goes out too.
    head->setNoticeIconVisible(-1, true);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(part(2, i)->isVisible()) << i;

    std::vector<float> before;
    // Positions are recorded first, so the test checks shifts and does not depend on the layout's
    // own coordinates.
    for (int i = 0; i < 4; ++i) before.push_back(tab(i)->getPositionX());
    const float image2 = part(1, 2)->getPositionX();
    const float dot3 = part(2, 3)->getPositionX();
    head->setTabSpacing(5);
    // Spacing adds up over calls. Each call moves slot i by 5 * i, so two calls move tab 3 by 30
    // and image 2 by 20. Images and dots must shift with their tabs or they would drift apart.
    head->setTabSpacing(5);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(tab(i)->getPositionX(), before[i] + 10 * i) << i;
    EXPECT_FLOAT_EQ(part(1, 2)->getPositionX(), image2 + 20);
    EXPECT_FLOAT_EQ(part(2, 3)->getPositionX(), dot3 + 30);
}

TEST_F(ListHead, HeadModeZeroHidesOthersKeepVisibility) {
    head->setHeadMode(1);
    EXPECT_TRUE(head->isVisible());
    head->setHeadMode(2);
    EXPECT_TRUE(head->isVisible());
    EXPECT_EQ(head->getHeadMode(), 2);
    head->setHeadMode(0);
    EXPECT_FALSE(head->isVisible());
    head->setHeadMode(1);
    // Mode 1 does not undo the hiding done by mode 0. A caller that wants the header back must
    // make it visible itself.
    EXPECT_FALSE(head->isVisible());
}

TEST_F(ListHead, OneNodeTitleStretchesItsBase) {
    head->setOneNodeTitle("ft_normal_128.png");
    EXPECT_TRUE(head->getOneNode()->isVisible());
    // The base is 128 points wider than the title, so a title 100 wide gives a base of 228; its
    // height stays 68 for any title.
    EXPECT_FLOAT_EQ(head->getOneNodeBg()->getPreferredSize().width,
                    head->getOneNodeTitle()->getContentSize().width + 128);
    EXPECT_FLOAT_EQ(head->getOneNodeBg()->getPreferredSize().height, 68);
    EXPECT_FLOAT_EQ(head->getOneNodeBg()->getInsetRight(), 60);
    EXPECT_FLOAT_EQ(head->getOneNodeBg()->getInsetBottom(), 15);
    head->setTitleColor(engine::ccc3(1, 2, 3));
    // The three channels differ, so green reading 2 also rules out a swapped order.
    EXPECT_EQ(head->getTitle()->getColor().g, 2);
    head->setMenuPriority(-777);
    EXPECT_EQ(head->getHeadMenu()->getTouchPriority(), -777);
}

}  // namespace
