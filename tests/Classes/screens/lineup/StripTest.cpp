// The companion strip over a stand-in line-up screen (a test panel of type 1 holding the
// strip's top node): the items by player level, heads and blinking pluses, the locked item's
// toast, member taps kept as the line-up screen's sub-page, the plus and the button opening the
// arrangement in add and rearrange mode, and the scroll to an item.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/character/DiziListLayer.h"
#include "Classes/ui/panel/zhenrong/TeamPanel.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "extensions/scrollview/CCScrollView.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

class StripTest : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        if (!HubRegistry::hasPanel(PanelType_Macket)) ASSERT_TRUE(hubtest::registerTestPanel(PanelType_Macket));
        hubtest::TestPanel::drawsColour() = false;
        player()->clearNpcList();
    }

    Person* player() { return PersonManager::getInstance()->getPerson(); }

    CCPanel* lineupScreen = nullptr;

    // A player of `level` with `members` line-up members; the stand-in line-up screen shows the
    // strip under its top node.
    DiziListLayer* show(const std::string& level, int members) {
        player()->level = level;
        for (int i = 1; i <= members; ++i) seed().companion(std::to_string(i), "10002", std::to_string(i));
        player()->updateLineup();
        // The hub shows another screen; the stand-in line-up screen lies on it.
        CCPanel* shown = screenstest::switchTo(PanelType_Macket);
        if (shown == nullptr) return nullptr;
        auto* screen = new hubtest::TestPanel(PanelType_RenWu);
        if (!screen->init()) {
            delete screen;
            return nullptr;
        }
        screen->autorelease();
        shown->addChild(screen);
        lineupScreen = screen;
        engine::CCNode* top = engine::CCNode::create();
        screen->addChild(top);
        DiziListLayer* strip = DiziListLayer::create();
        top->addChild(strip, 100);
        strip->refreshHeads();
        step();
        return strip;
    }
};

TEST_F(StripTest, ItemsFollowThePlayerLevel) {
    struct Case {
        const char* level;
        int open;
        int items;
        int nextLevel;  // 0: no locked item
    };
    for (const Case& c : {Case{"1", 2, 4, 5}, Case{"20", 5, 7, 25}, Case{"45", 8, 9, 0}}) {
        SCOPED_TRACE(c.level);
        DiziListLayer* strip = show(c.level, 0);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->getOpenCount(), c.open);
        ASSERT_EQ(strip->getItemCount(), c.items);
        EXPECT_EQ(strip->itemAt(c.items - 1)->getParent(), strip) << "the button stands on the strip itself";
        for (int j = 0; j < c.items - 1; ++j) {
            EXPECT_EQ(strip->itemAt(j)->getParent(), strip->getScrollView()->getContainer());
        }
        if (c.nextLevel != 0) {
            engine::CCSprite* locked = strip->itemAt(c.items - 2);
            engine::CCLabelTTF* label = nullptr;
            for (unsigned k = 0; k < locked->getChildrenCount(); ++k) {
                if (auto* l = dynamic_cast<engine::CCLabelTTF*>(locked->getChildren()->objectAtIndex(k))) label = l;
            }
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(std::string(label->getString()),
                      std::to_string(c.nextLevel) + LangMgr::getInstance()->getText(59));
        }
        player()->clearNpcList();
    }
}

TEST_F(StripTest, MembersShowHeadsAndOpenEmptyPositionsBlink) {
    // The head sheets are not loaded here: a member's head falls back to the default head.
    screenstest::ScopedFrames heads({"friend001_b.png"});
    DiziListLayer* strip = show("20", 3);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getMemberCount(), 3);
    for (int j = 0; j < 5; ++j) {
        engine::CCNode* content = strip->itemAt(j)->getChildByTag(DiziListLayer::kContentTag);
        ASSERT_NE(content, nullptr) << j;
        EXPECT_EQ(content->numberOfRunningActions() > 0, j >= 3) << "only the pluses blink: " << j;
        if (j < 3) {
            EXPECT_TRUE(static_cast<engine::CCSprite*>(content)->isFrameDisplayed(heads.placeholder("friend001_b.png")));
        }
    }
}

TEST_F(StripTest, TheLockedItemToastsTheLevelOfTheNextOpening) {
    DiziListLayer* strip = show("20", 3);
    ASSERT_NE(strip, nullptr);
    boxes().clear();
    strip->onItemClick(strip->itemAt(5));
    ASSERT_EQ(boxes().toasts().size(), 1u);
    EXPECT_EQ(boxes().toasts()[0], "25级可解锁");
    EXPECT_EQ(screenstest::currentPanel<TeamPanel>(), nullptr) << "nothing opens";
}

TEST_F(StripTest, AMemberTapKeepsItsIndexOnTheLineupScreen) {
    DiziListLayer* strip = show("20", 3);
    ASSERT_NE(strip, nullptr);
    GameInfo::getInstance()->setRenwuSubPage("0");
    strip->onItemClick(strip->itemAt(2));
    EXPECT_EQ(GameInfo::getInstance()->getRenwuSubPage(), "2");
    EXPECT_EQ(screenstest::currentPanel<TeamPanel>(), nullptr);
    // The same tap under a screen of another type keeps nothing.
    lineupScreen->setPanelType(PanelType_Macket);
    strip->onItemClick(strip->itemAt(1));
    EXPECT_EQ(GameInfo::getInstance()->getRenwuSubPage(), "2");
}

TEST_F(StripTest, ThePlusOpensTheArrangementToAddAndTheButtonToRearrange) {
    struct Case {
        int item;
        int mode;
        const char* subPage;
    };
    for (const Case& c : {Case{3, 1, "3"}, Case{6, 2, "0"}}) {
        SCOPED_TRACE(c.item);
        GameInfo::getInstance()->setRenwuSubPage("0");
        DiziListLayer* strip = show("20", 3);
        ASSERT_NE(strip, nullptr);
        // The switch replaces the screen holding the strip, inside the handler.
        strip->onItemClick(strip->itemAt(c.item));
        auto* team = screenstest::currentPanel<TeamPanel>();
        ASSERT_NE(team, nullptr);
        EXPECT_EQ(team->getMode(), c.mode);
        EXPECT_EQ(GameInfo::getInstance()->getRenwuSubPage(), c.subPage);
        step();
        player()->clearNpcList();
    }
}

// Where the items lie in the strip's 550-point view at level 20: the five open positions (three
// heads, two pluses) 115 points apart, each whole in the view from the start; the locked item,
// the sixth, beyond its right edge until the strip is dragged to its end, which brings it in
// whole (the content is 115 points a position, locked item and button included, plus 10).
TEST_F(StripTest, AtLevelTwentyTheViewHoldsTheOpenPositionsAndTheEndTheLockedItem) {
    DiziListLayer* strip = show("20", 3);
    ASSERT_NE(strip, nullptr);
    engine::extension::CCScrollView* view = strip->getScrollView();
    ASSERT_FLOAT_EQ(view->getViewSize().width, 550);
    // The item's left and right edges as the view shows them (0 is the view's left edge).
    auto shown = [&](int j) {
        const engine::CCRect box = strip->itemAt(j)->boundingBox();
        const float offset = view->getContainer()->getPositionX();
        return std::make_pair(box.getMinX() + offset, box.getMaxX() + offset);
    };
    auto whole = [&](int j) {
        const auto [left, right] = shown(j);
        return left >= 0 && right <= view->getViewSize().width;
    };
    for (int j = 0; j < 5; ++j) {
        SCOPED_TRACE(j);
        EXPECT_FLOAT_EQ(strip->itemAt(j)->getPositionX(), 115.0f * j + 5);
        EXPECT_GT(shown(j).second - shown(j).first, 60) << "an item is drawn, not a dot";
        EXPECT_TRUE(whole(j)) << shown(j).first << " to " << shown(j).second;
    }
    EXPECT_GE(shown(5).first, view->getViewSize().width) << "the locked item waits beyond the right edge";
    EXPECT_FLOAT_EQ(view->minContainerOffset().x, 550 - (115 * 7 + 10));
    view->setContentOffset(engine::CCPoint(view->minContainerOffset().x, view->getContentOffset().y));
    EXPECT_TRUE(whole(5)) << shown(5).first << " to " << shown(5).second;
    EXPECT_FALSE(whole(0)) << "the first head has gone out on the left";
}

TEST_F(StripTest, ScrollingToAnItemFromTheFourthOnMovesTheStrip) {
    DiziListLayer* strip = show("45", 8);
    ASSERT_NE(strip, nullptr);
    strip->scrollToItem(2);
    step(15);
    EXPECT_FLOAT_EQ(strip->getScrollView()->getContentOffset().x, 0);
    strip->scrollToItem(5);
    step(15);
    EXPECT_FLOAT_EQ(strip->getScrollView()->getContentOffset().x, -230);
}

}  // namespace
