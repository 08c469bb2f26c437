// The top bar: its modes, the blocks of the four info types, big amounts, the experience bar's
// fill (a next-level experience of 0 or less never gives infinity or NaN), the refresh out of
// the scene and the shared instance.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Classes/ui/uiMain/TopMenu.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/ui/home/HomeFixture.h"

namespace hometest {
namespace {

using engine::CCLabelTTF;
using engine::CCNode;

// Goes two levels down: the block's child with this tag, then that child's own child 0, which is
// the label. A null block, a missing child or a node of another type gives null.
CCLabelTTF* labelAt(CCNode* block, int tag) {
    CCNode* child = block == nullptr ? nullptr : block->getChildByTag(tag);
    return dynamic_cast<CCLabelTTF*>(child == nullptr ? nullptr : child->getChildByTag(0));
}

class TopMenuTest : public HomeTest {
protected:
    // Makes a separate bar instead of using the shared instance, so changes to its mode or info
    // type end with the test. The scene holds it after the call.
    TopMenu* addBar() {
        TopMenu* bar = TopMenu::create();
        EXPECT_NE(bar, nullptr);
        running->scene()->addChild(bar, TopMenu::kFrontZ);
        return bar;
    }
};

// The rows form one walk on one bar, each starting from the state the previous row left. Modes 0
// and 1 send the bar to -1 and mode 2 leaves it at 400, all with the strip hidden; bringToFront
// has to restore both z-order and strip.
TEST_F(TopMenuTest, ModesSetTheZOrderAndTheStrip) {
    TopMenu* bar = addBar();
    ASSERT_NE(bar->getLayer(), nullptr);
    engine::CCSprite* strip = bar->getLayer()->getTopBottom();
    struct Row {
        const char* step;
        int mode;  // -1: bringToFront
        int z;
        bool stripShown;
    };
    const std::vector<Row> rows = {
        {"setMode 0", 0, -1, false}, {"bringToFront", -1, 400, true}, {"setMode 2", 2, 400, false},
        {"setMode 1", 1, -1, false}, {"bringToFront again", -1, 400, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        // A negative mode in the table is never passed on; it selects the other call.
        if (row.mode < 0) {
            bar->bringToFront();
        } else {
            bar->setMode(row.mode);
        }
        EXPECT_EQ(bar->getZOrder(), row.z);
        EXPECT_EQ(strip->isVisible(), row.stripShown);
        // An anchor of 1 in y makes the position refer to the strip's top edge. No mode may move
        // it: only visibility changes.
        EXPECT_FLOAT_EQ(strip->getAnchorPoint().y, 1.0f);
        EXPECT_FLOAT_EQ(strip->getPositionY(), TopMenuLayer::kStripY);
    }
}

TEST_F(TopMenuTest, TheBarSitsAtTheTopEdgeWithItsHeights) {
    TopMenu* bar = addBar();
    const engine::CCSize win = engine::CCDirector::sharedDirector()->getWinSize();
    EXPECT_FLOAT_EQ(bar->getContentSize().width, 640);
    EXPECT_FLOAT_EQ(bar->getContentSize().height, 74);
    EXPECT_FLOAT_EQ(bar->getPositionX(), win.width / 2);
    // 37 is half of the height 74, so a bar positioned by its centre touches the window's top
    // edge.
    EXPECT_FLOAT_EQ(bar->getPositionY(), win.height - 37);
}

// Types 1 to 3 share the task node and differ in icon and figure. Type 0 comes last so that the
// return from a resource block to the normal one is covered too.
TEST_F(TopMenuTest, EachInfoTypeShowsItsBlock) {
    person->vip = "3";
    person->stamina = "12";
    person->qi = "7";
    person->godstamina = "25";
    TopMenu* bar = addBar();
    TopMenuLayer* layer = bar->getLayer();
    struct Row {
        int type;
        const char* icon;
        const char* label;
    };
    const std::vector<Row> rows = {{1, "bg_076.png", "12/30"}, {2, "bg_078.png", "7/30"}, {3, "bg_089.png", "25/30"},
                                   {0, nullptr, nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        bar->setInfoType(row.type);
        EXPECT_EQ(bar->getInfoType(), row.type);
        const bool resource = row.icon != nullptr;
        EXPECT_EQ(layer->getTaskNode()->isVisible(), resource);
        EXPECT_EQ(layer->getNormalNode()->isVisible(), !resource);
        if (resource) {
            // Child 0 of the task node is the resource block; inside it tag 1 is the icon and tag
            // 0 the figure.
            CCNode* block = layer->getTaskNode()->getChildByTag(0);
            EXPECT_TRUE(shows(block->getChildByTag(1), row.icon));
            EXPECT_STREQ(dynamic_cast<CCLabelTTF*>(block->getChildByTag(0))->getString(), row.label);
        } else {
            // The VIP digits come back: one digit node under the blank label.
            EXPECT_STREQ(layer->getVipNum()->getString(), " ");
            // Exactly one child means that switching back neither lost the digits nor added a
            // second set.
            ASSERT_EQ(layer->getVipNum()->getChildrenCount(), 1u);
        }
    }
}

TEST_F(TopMenuTest, BigAmountsAreShortened) {
    // Amounts below 100000 are shown in full. From there they are counted in units of 10000, so
    // 100000 gives 10, and the largest row in units of 100000000, where 250000000 gives 2 with the
    // fraction dropped. A negative amount is shown as 0.
    const std::vector<std::pair<const char*, std::string>> rows = {
        {"99999", "99999"}, {"100000", "10" + text(377)}, {"250000000", "2" + text(442)}, {"-5", "0"}};
    TopMenu* bar = addBar();
    // Both blocks keep coin at tag 1 and dollar at tag 2, so the same rows are checked in each of
    // them.
    for (int type : {0, 1}) {
        bar->setInfoType(type);
        CCNode* block = type == 0 ? bar->getLayer()->getNormalNode() : bar->getLayer()->getTaskNode();
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.first) + " type " + std::to_string(type));
            person->coin = row.first;
            person->dollar = row.first;
            // Writing the person's fields tells nobody, so the bar has to be refreshed by hand
            // before its labels are read.
            bar->refresh();
            EXPECT_EQ(labelAt(block, 1)->getString(), row.second);
            EXPECT_EQ(labelAt(block, 2)->getString(), row.second);
        }
    }
}

// The percentage is held between 0 and 100: 250 of 100 gives 100, and -5 of 100 gives 0. The rows
// go through the static calculation first, then two cases go through a real bar.
TEST_F(TopMenuTest, TheExperienceBarNeverGoesPastItsEnds) {
    struct Row {
        const char* exp;
        const char* next;
        float percent;
    };
    const std::vector<Row> rows = {
        {"50", "100", 50},   {"100", "100", 100}, {"0", "100", 0},   {"250", "100", 100}, {"-5", "100", 0},
        // A next-level experience of 0 or less: full with any experience, else empty.
        {"5", "0", 100},     {"0", "0", 0},       {"5", "-3", 100},  {"", "", 0},
        // Texts that read as no finite number.
        {"nan", "10", 0},    {"5", "nan", 0},     {"inf", "10", 0},  {"abc", "10", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.exp) + " / " + row.next);
        const float percent = TopMenuLayer::expPercentage(row.exp, row.next);
        EXPECT_TRUE(std::isfinite(percent));
        EXPECT_FLOAT_EQ(percent, row.percent);
    }
    // The bar's progress timer takes it on every refresh.
    person->exp = "7";
    person->nextlevelexp = "0";
    TopMenu* bar = addBar();
    EXPECT_FLOAT_EQ(bar->getLayer()->getExpProgress()->getPercentage(), 100);
    person->exp = "30";
    person->nextlevelexp = "120";
    bar->refresh();
    // 30 of 120 is 25 percent, which also shows that the bar can go down from the full state
    // before it.
    EXPECT_FLOAT_EQ(bar->getLayer()->getExpProgress()->getPercentage(), 25);
}

// The shared bar keeps listening while it has no parent, so it already holds current values when a
// screen next adds it.
TEST_F(TopMenuTest, APersonDataPostRefreshesTheBarOutOfTheScene) {
    person->level = "3";
    person->name = "Alder";
    TopMenu* bar = TopMenu::getInstance();
    // Without this the test could pass on a bar that is in the scene, which is not the case meant
    // here.
    ASSERT_EQ(bar->getParent(), nullptr);
    EXPECT_STREQ(bar->getLayer()->getLevelLabel()->getString(), "3");
    person->level = "9";
    person->name = "Birch";
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdatePersonData");
    EXPECT_STREQ(bar->getLayer()->getLevelLabel()->getString(), "9");
    EXPECT_STREQ(bar->getLayer()->getNameLabel()->getString(), "Birch");
}

TEST_F(TopMenuTest, AfterDestroyInstanceANewBarStartsAtTheVipBlock) {
    TopMenu* first = TopMenu::getInstance();
    EXPECT_EQ(TopMenu::getInstance(), first);
    // Moves away from the starting type, so the 0 read from the second bar can't be left over from
    // the first.
    first->setInfoType(2);
    // The first pointer is dead from here on. The two addresses aren't compared either, since the
    // allocator may hand out the same one again.
    TopMenu::destroyInstance();
    TopMenu* second = TopMenu::getInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getInfoType(), 0);
    EXPECT_TRUE(second->getLayer()->getNormalNode()->isVisible());
    EXPECT_FALSE(second->getLayer()->getTaskNode()->isVisible());
}

// The bar passes its touch switch on to the layer's menu. It is turned off and then on, so that a
// call that only works one way is noticed.
TEST_F(TopMenuTest, TheMenuTouchFollowsTheBar) {
    TopMenu* bar = addBar();
    EXPECT_EQ(bar->getLayer()->getMenu()->getTouchPriority(), TopMenuLayer::kMenuPriority);
    bar->setMenuTouchEnabled(false);
    EXPECT_FALSE(bar->getLayer()->getMenu()->isTouchEnabled());
    bar->setMenuTouchEnabled(true);
    EXPECT_TRUE(bar->getLayer()->getMenu()->isTouchEnabled());
}

}  // namespace
}  // namespace hometest
