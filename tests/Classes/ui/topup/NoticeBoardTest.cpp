// The notice board without a GL context: the notices from the top down and their layout, the
// go button's hand-over and switch, the two ways it opens, and buttons that keep working when
// a new list replaces the player's while the board is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/PanelType.h"
#include "Classes/RootScreens.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/tips/announcements/AnnouncementPanel.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/scrollview/CCScrollView.h"
#include "tests/Classes/ui/topup/TopupTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using topuptest::labelText;

void addNotice(const std::string& subject, std::vector<std::string> lines, int goType, int page) {
    auto* notice = new Announce();
    notice->subject = subject;
    notice->content = std::move(lines);
    // A go type of -1 means the notice gets no go button; the other types used here are handed on
    // as the panel to switch to.
    notice->gotopanel = goType;
    notice->seq = page;
    PersonManager::getInstance()->getPerson()->announcementList->addObject(notice);
    // The list took its own reference when the notice was added, so this gives up the one from new
    // and leaves the list as sole owner. Emptying the list then really frees the notice, which the
    // test with a replaced list depends on.
    notice->release();
}

// What the hub sees while it switches: the type and whether the force flag is set.
class SwitchWatcher : public engine::CCObject {
public:
    SwitchWatcher() {
        engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(SwitchWatcher::onSwitch), "uiChangePanel", nullptr);
    }
    // The watcher is a local object, so it has to leave the notification centre before it goes;
    // otherwise a later switch would call into a dead object.
    ~SwitchWatcher() override { engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
    void onSwitch(engine::CCObject* object) {
        auto* type = dynamic_cast<engine::CCInteger*>(object);
        // A payload that isn't an integer is recorded as -100, so it fails the comparison of types
        // instead of passing unnoticed.
        types.push_back(type != nullptr ? type->getValue() : -100);
        // The flag has to be read during the notification, since it is down again by the time the
        // press returns. One entry goes into each vector per switch, so the same index in both
        // belongs to the same switch.
        forced.push_back(GameInfo::getInstance()->isForcePanelSwitch());
    }
    std::vector<int> types;
    std::vector<bool> forced;
};

class NoticeBoard : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is checked here
        // before the player is touched.
        if (HasFatalFailure()) return;
        // The player's list starts empty, so the cells a test counts come from its own addNotice
        // calls.
        PersonManager::getInstance()->getPerson()->announcementList->removeAllObjects();
    }
    // The board as the settings pop-up opens it.
    GongGao* openFromSettings() {
        // The cast gives null if the pop-up that opened is not a GongGao, so callers check the
        // result before using it.
        auto* board = dynamic_cast<GongGao*>(HomeLoaders::openTip("CommonInfo", "GongGao", false));
        step();
        return board;
    }
};

TEST_F(NoticeBoard, ThreeNoticesFromTheTopOpenedAtTheFirst) {
    addNotice("开服庆典", {"七日登录送好礼。"}, 18, 1);
    addNotice("维护公告", {"今晚零点停服维护一小时。", "维护后补偿体力。"}, -1, 0);
    addNotice("新仙友登场", {}, 12, 2);
    GongGao* board = openFromSettings();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getTag(), -1) << "no tag from the settings";
    const std::vector<GongGaoCell*> cells = board->cells();
    ASSERT_EQ(cells.size(), 3u);
    // The cells follow the order of the list and not the page numbers: the notices were added with
    // pages 1, 0 and 2, and the one with page 1 still comes first.
    EXPECT_EQ(labelText(cells[0]->getTitle()), "开服庆典");
    EXPECT_EQ(labelText(cells[2]->getTitle()), "新仙友登场");
    EXPECT_GT(cells[0]->getPositionY(), cells[1]->getPositionY());
    EXPECT_GT(cells[1]->getPositionY(), cells[2]->getPositionY());
    // Positions grow upwards, so the last notice sits at 0 and the ones before it are stacked on
    // top. The height of the list is then the plain sum of the cell heights, with no gaps between
    // them.
    EXPECT_FLOAT_EQ(cells[2]->getPositionY(), 0);
    float sum = 0;
    for (GongGaoCell* cell : cells) sum += cell->getContentSize().height;
    EXPECT_FLOAT_EQ(board->getListHeight(), sum);
    engine::extension::CCScrollView* scroll = board->getScrollView();
    ASSERT_NE(scroll, nullptr);
    // The top of the content is in view at the lowest offset. With a view 600 high and content 900
    // high that is 600 - 900 = -300, while offset 0 would show the last notice.
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y, scroll->minContainerOffset().y) << "opened at the first notice";
    EXPECT_FLOAT_EQ(scroll->getContentSize().height, sum);
}

TEST_F(NoticeBoard, ANoticesLayout) {
    addNotice("维护公告", {"今晚零点停服维护一小时。"}, -1, 0);
    addNotice("新仙友登场", {}, 12, 2);
    const std::string wide(60, 'x');
    // This is a single entry of three long words, meant to be too wide for one row of text. It
    // still makes one label, and the test confirms below that it wrapped by comparing its height
    // with that of a short line.
    addNotice("长公告", {wide + " " + wide + " " + wide}, -1, 0);
    GongGao* board = openFromSettings();
    ASSERT_NE(board, nullptr);
    const std::vector<GongGaoCell*> cells = board->cells();
    ASSERT_EQ(cells.size(), 3u);

    // No go type: no button; the last line 20 points above the bottom.
    GongGaoCell* plain = cells[0];
    // The go layer exists even for a notice without a button; it just isn't attached. Whether the
    // button is shown is therefore told by its parent and not by a null pointer.
    EXPECT_EQ(plain->getGoLayer()->getParent(), nullptr);
    ASSERT_EQ(plain->getLines().size(), 1u);
    EXPECT_FLOAT_EQ(plain->getLines()[0]->getPositionY(), 20);
    EXPECT_FLOAT_EQ(plain->getLines()[0]->getPositionX(), 35);
    // The plate: 540 wide at x 30, 10 shorter than the notice.
    EXPECT_FLOAT_EQ(plain->getBackground()->getPositionX(), 30);
    EXPECT_FLOAT_EQ(plain->getBackground()->getPreferredSize().width, 540);
    EXPECT_FLOAT_EQ(plain->getBackground()->getPreferredSize().height, plain->getContentSize().height - 10);

    // No lines, a button: the title at button height + 10.
    GongGaoCell* go = cells[1];
    ASSERT_NE(go->getGoLayer()->getParent(), nullptr);
    const float button = go->getGoLayer()->getContentSize().height;
    EXPECT_FLOAT_EQ(go->getTitle()->getPositionY(), button + 10);

    // A wrapped line counts whole.
    GongGaoCell* wrapped = cells[2];
    ASSERT_EQ(wrapped->getLines().size(), 1u);
    const float lineHeight = wrapped->getLines()[0]->getContentSize().height;
    EXPECT_GT(lineHeight, plain->getLines()[0]->getContentSize().height);
    EXPECT_FLOAT_EQ(wrapped->getContentSize().height,
                    20 + lineHeight + 20 + wrapped->getTitle()->getContentSize().height + 10);
}

TEST_F(NoticeBoard, TheGoButtonHandsThePageOverSwitchesForcedAndCloses) {
    addNotice("新仙友登场", {"快去看看。"}, PanelType_Mail, 2);
    GongGao* board = openFromSettings();
    ASSERT_NE(board, nullptr);
    GameInfo* info = GameInfo::getInstance();
    // The page is set to 0 first, so the 2 found later can only come from the press.
    info->setXianyouPage(0);
    SwitchWatcher watcher;
    GongGaoCell* cell = board->cells().at(0);
    EXPECT_TRUE(screenstest::press(dynamic_cast<engine::CCMenuItem*>(cell->getGoMenu()->getChildren()->objectAtIndex(0))));
    step();
    EXPECT_EQ(watcher.types, std::vector<int>{PanelType_Mail});
    // The force flag is up just while the switch is posted and has to be down again afterwards, or
    // later switches would be forced too.
    EXPECT_EQ(watcher.forced, std::vector<bool>{true});
    EXPECT_FALSE(info->isForcePanelSwitch());
    // The notice's seq is handed over as the page in three places, whatever panel is the target,
    // so all three have to read 2.
    EXPECT_EQ(info->getXianyouPage(), 2);
    EXPECT_EQ(info->takePendingActivityPage(), 2);
    EXPECT_EQ(info->getAdventruePage(), 2);
    EXPECT_EQ(screenstest::topPopup<GongGao>(), nullptr) << "closed";
}

TEST_F(NoticeBoard, ANewListUnderAnOpenBoardLeavesItsButtonsWorking) {
    addNotice("仙友招募", {"限时招募。"}, PanelType_Friend, 3);
    GongGao* board = openFromSettings();
    ASSERT_NE(board, nullptr);
    GongGaoCell* cell = board->cells().at(0);
    // A new "AllAnnouncements" replaces the records; the old ones have no other owner.
    PersonManager::getInstance()->getPerson()->announcementList->removeAllObjects();
    // The replacement differs in both type and page (6 and 9). A button that looked its notice up
    // in the player's list again would give itself away by these values instead of Friend and 3.
    addNotice("别的公告", {}, 6, 9);
    // The pool is drained before the button is used, so the old notice is alive only if the cell
    // holds a reference to it.
    topuptest::drainPool();
    SwitchWatcher watcher;
    cell->onGo(nullptr);
    step();
    EXPECT_EQ(watcher.types, std::vector<int>{PanelType_Friend});
    EXPECT_EQ(GameInfo::getInstance()->getXianyouPage(), 3);
}

TEST_F(NoticeBoard, FromTheSettingsAnEmptyListGivesAnEmptyBoardThatCloses) {
    GongGao* board = openFromSettings();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->cells().empty());
    board->onClose(nullptr);
    step();
    EXPECT_EQ(screenstest::topPopup<GongGao>(), nullptr);
}

TEST_F(NoticeBoard, TheRootLayersSlotMakesTheBoard) {
    // The slot is checked first, so an unregistered one stops the test before make is called.
    ASSERT_TRUE(RootScreens::has(RootScreens::NoticeBoard));
    engine::CCNode* made = RootScreens::make(RootScreens::NoticeBoard, nullptr);
    EXPECT_NE(dynamic_cast<GongGao*>(made), nullptr);
}

TEST_F(NoticeBoard, PrioritiesReachEveryGoMenu) {
    addNotice("甲", {}, 12, 1);
    addNotice("乙", {}, 18, 1);
    GongGao* board = openFromSettings();
    ASSERT_NE(board, nullptr);
    board->setLayerPriority(-4000);
    EXPECT_EQ(board->getTouchPriority(), -4000);
    // The go menus get one less than the board, -4001 for -4000. Both notices have a go type, so
    // the loop covers more than the first cell.
    for (GongGaoCell* cell : board->cells()) EXPECT_EQ(cell->getGoMenu()->getTouchPriority(), -4001);
    EXPECT_EQ(board->getScrollView()->getTouchPriority(), -22001) << "the scroll view keeps its own";
}

}  // namespace
