// The screens' harness on its own classes, without a GL context: the fixture's hub and player,
// switching and reading panels and pop-ups back, list cells, presses and taps, the command and
// box recorders with their expectations, the reply script's frame, scoped frames and the
// binding contract.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/HelpPage.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/RootScreens.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/homePage/BaseInfoChangeName.h"
#include "Classes/ui/panel/homePage/MainInterface.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/Classes/screenkit/harness/HarnessClasses.h"
#include "tests/support/hub/ClientLaunch.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using screensharness::HarnessCell;
using screensharness::HarnessPanel;
using screensharness::HarnessPopup;
using screensharness::HarnessPopupLoader;
using screensharness::kHarnessPanelType;
using screenstest::ScreenFixture;
using screenstest::unsequenced;

class HarnessTest : public ScreenFixture {
protected:
    // The harness's screens go in once the fixture wired the client's.
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal failure in the base's SetUp() returns from that function alone, so without this
        // check the harness would be installed over a fixture that is only half set up.
        if (HasFatalFailure()) return;
        screens = std::make_unique<screensharness::ScopedHarnessScreens>();
    }
    void TearDown() override {
        // The screens go before the fixture, so the search paths and the registry are back as they
        // were when ScreenFixture takes its own part down.
        screens.reset();
        ScreenFixture::TearDown();
    }
    // The row the harness pop-up's class and file agree on.
    static assetstest::SceneContract popupRow() {
        assetstest::SceneContract row;
        row.file = "HarnessPopup";
        // The order counts for the mismatch test: it drops the last entry to lose m_pConfirm and
        // the one at index 2 to lose m_pMenu. A new member put in elsewhere would change what
        // those rows remove.
        row.members = {{"m_pInfo", "CommonInfo"},
                       {"m_pCaption", "CCLabelTTF"},
                       {"m_pMenu", "CCMenu"},
                       {"m_pConfirm", "CCMenuItemImage"}};
        row.selectors = {"onConfirm"};
        // The frame's file brings members of its own, such as m_pCloseBtn. Naming it here has them
        // counted, or they would be reported as bound but not in the row.
        row.subFiles = {{"m_pInfo", "ccb/CommonInfo.ccbi"}};
        return row;
    }

    // A pointer, because the screens must be built after the fixture's SetUp() and end before its
    // TearDown(). A plain member would be built before the one and destroyed after the other.
    std::unique_ptr<screensharness::ScopedHarnessScreens> screens;
};

TEST_F(HarnessTest, TheFixtureShowsTheRealHubOnItsHomePanelWithASeededPlayer) {
    ASSERT_NE(hub(), nullptr);
    EXPECT_EQ(hub()->getParent(), running.scene());
    EXPECT_EQ(screenstest::shownHub(), hub()) << "the pop-up host sits in the hub";
    EXPECT_NE(screenstest::currentPanel<MainInterface>(), nullptr);
    // Asking for a class other than the shown panel's gives null, so a test can tell which screen
    // is up without knowing its type number.
    EXPECT_EQ(screenstest::currentPanel<HarnessPanel>(), nullptr);
    Person* person = PersonManager::getInstance()->getPerson();
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->level, "20");
    EXPECT_EQ(person->name, "种子");
    EXPECT_NE(GameManager::getInstance()->getSocket(), nullptr) << "a connection that sends nowhere";
    commands().expectNothingSent();
    boxes().expectNoToast();
}

// The client's wiring leaves no screen unbuilt: every root slot is filled and every screen type
// has its screen but 11 (settings) and 25 (the temple's guardian change), which have none by
// design.  The README and docs/hub.md say so.
TEST_F(HarnessTest, TheClientsWiringBuildsEveryScreenButTheTwoWithoutAPanel) {
    // SetUp() put the harness's panel in the place of one of the client's screens. Wiring again
    // replaces it, so the loop judges the client's own registrations.
    hubtest::wireClient();
    for (int type = 0; type < kPanelTypeCount; ++type) {
        // Both sides are truth values, so this fails for a missing screen and also when one of the
        // two exceptions gains a panel.
        EXPECT_EQ(HubRegistry::hasPanel(type), type != PanelType_Setting && type != PanelType_TempleTeam) << type;
    }
    for (RootScreens::Slot slot : {RootScreens::Login, RootScreens::HeroCreate, RootScreens::Hub,
                                   RootScreens::OpeningComics, RootScreens::Battle, RootScreens::NoticeBoard}) {
        EXPECT_TRUE(RootScreens::has(slot)) << RootScreens::name(slot);
    }
}

TEST_F(HarnessTest, SwitchToReadsTheRegisteredPanelBackAndTheHubsRefusalsShowAsToasts) {
    auto* panel = screenstest::switchTo<HarnessPanel>(kHarnessPanelType);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(screenstest::currentPanel<HarnessPanel>(), panel);
    EXPECT_EQ(screenstest::currentPanel<MainInterface>(), nullptr) << "the home panel was replaced";
    EXPECT_EQ(hub()->getCurrentPanelType(), kHarnessPanelType);

    // A level gate refuses with its text formatted with the level, and keeps the panel.
    seed().player("1001", "种子", "19");
    GameInfo::getInstance()->setLilianPage(0);
    // Level 19 is one short of the gate's 20, so the hub refuses. switchTo() then reads back the
    // panel that is still shown, which is the same object as before.
    EXPECT_EQ(screenstest::switchTo(PanelType_Lilian), panel);
    boxes().expectToast(63, 20);
    // A type no screen has (its build row makes none) shows no panel and says so; the feature
    // screens' types are registered as their screens land.
    EXPECT_EQ(screenstest::switchTo(PanelType_TempleTeam), nullptr);
    boxes().expectToast(577);
    // A replaced panel can stay alive until the pool is drained at the end of a frame, so one
    // frame is run before the destructor's count is read.
    step();
    EXPECT_GE(HarnessPanel::destroyed(), 1) << "the hub freed the harness panel";
}

TEST_F(HarnessTest, CellAtReadsTheRowsTheHostShowsAndPressKeepsTheCellsTapRule) {
    auto* panel = screenstest::switchTo<HarnessPanel>(kHarnessPanelType);
    ASSERT_NE(panel, nullptr);
    panel->showNames({"青云", "紫霞", "玄冥", "赤焰", "碧落"});
    // The frame gives the host time to lay its rows out before they are read.
    step();
    // A 300-point list of 100-point rows shows three rows.
    for (unsigned int row = 0; row < 3; ++row) {
        auto* cell = screenstest::cellAt<HarnessCell>(panel->host(), row);
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->getCellIndex(), static_cast<int>(row));
    }
    // Rows count from 0, so row 1 carries the second name.
    EXPECT_EQ(screenstest::cellAt<HarnessCell>(panel->host(), 1)->name(), "紫霞");
    EXPECT_EQ(screenstest::cellAt<HarnessCell>(panel->host(), 4), nullptr) << "not shown";
    EXPECT_EQ(screenstest::cellAt<HarnessPanel>(panel->host(), 0), nullptr) << "another class";
    // A null host gives null as well, so a caller may pass on a panel's host unchecked and test
    // the cell alone.
    EXPECT_EQ(screenstest::cellAt<HarnessCell>(nullptr, 0), nullptr);

    // The cell's button passes its tap rule: the touch began inside the list.
    EXPECT_TRUE(screenstest::press(screenstest::cellAt<HarnessCell>(panel->host(), 2)->pick()));
    // expectSent() also takes away what it compared; that is why the next expectation lists
    // "HarnessPress" alone and not the pick before it.
    commands().expectSent({"HarnessPick 2"});
    // press() reaches the button although nothing took a wait indicator down after the pick.
    // tapNode() goes through the dispatcher and needs that done first, as the drag test shows.
    EXPECT_TRUE(screenstest::press(panel->button()));
    commands().expectSent({"HarnessPress"});
}

TEST_F(HarnessTest, PressRefusesWhatAFingerCouldNotPress) {
    auto* panel = screenstest::switchTo<HarnessPanel>(kHarnessPanelType);
    ASSERT_NE(panel, nullptr);
    engine::CCMenuItemSprite* button = panel->button();
    // Each row spoils one thing and mends it again, so every refusal has a single cause. The
    // lambdas capture nothing, which is what lets them be stored as plain function pointers.
    struct Row {
        const char* what;
        void (*spoil)(engine::CCMenuItemSprite*);
        void (*mend)(engine::CCMenuItemSprite*);
        const char* reason;
    };
    // The casts and the double getParent() rely on how the panel's init() nests things: the
    // button's parent is the menu, and the menu's parent is the panel.
    const Row rows[] = {
        {"hidden item", [](engine::CCMenuItemSprite* b) { b->setVisible(false); },
         [](engine::CCMenuItemSprite* b) { b->setVisible(true); }, "took no touch"},
        {"disabled item", [](engine::CCMenuItemSprite* b) { b->setEnabled(false); },
         [](engine::CCMenuItemSprite* b) { b->setEnabled(true); }, "took no touch"},
        {"disabled menu", [](engine::CCMenuItemSprite* b) { static_cast<engine::CCMenu*>(b->getParent())->setEnabled(false); },
         [](engine::CCMenuItemSprite* b) { static_cast<engine::CCMenu*>(b->getParent())->setEnabled(true); }, "took no touch"},
        {"hidden panel", [](engine::CCMenuItemSprite* b) { b->getParent()->getParent()->setVisible(false); },
         [](engine::CCMenuItemSprite* b) { b->getParent()->getParent()->setVisible(true); }, "took no touch"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.spoil(button);
        // The result is kept rather than asserted at once because its message is searched for the
        // reason; a press refused on other grounds must not pass.
        const ::testing::AssertionResult pressed = screenstest::press(button);
        EXPECT_FALSE(pressed);
        EXPECT_NE(std::string(pressed.message()).find(row.reason), std::string::npos) << pressed.message();
        row.mend(button);
        commands().expectNothingSent();
    }
    // Null is a refusal like the others, so a test may hand over the button of a lookup and read
    // the failure.
    EXPECT_FALSE(screenstest::press(nullptr));
    // An item over the button takes the touch.
    engine::CCMenuItemSprite* cover = engine::CCMenuItemSprite::create(
        engine::CCLayerColor::createWithSize(engine::ccColor4B{0, 0, 0, 255}, 160, 60), nullptr, nullptr, nullptr);
    // The cover has the button's place and its size of 160 by 60, so a touch on the button falls
    // on both and the order in the menu decides.
    cover->setPosition(button->getPosition());
    // The order of -1 puts the cover ahead of the button, which has 0. The menu takes the first
    // item that the touch falls on, so the cover gets it although it is drawn beneath.
    button->getParent()->addChild(cover, -1);
    step();  // the menu looks at its items in drawing order
    const ::testing::AssertionResult covered = screenstest::press(button);
    EXPECT_FALSE(covered);
    EXPECT_NE(std::string(covered.message()).find("another item"), std::string::npos) << covered.message();
    // With the cover gone the same button works again, which shows that the refusal came from the
    // cover and not from a state left by the rows above.
    cover->removeFromParent();
    EXPECT_TRUE(screenstest::press(button));
    commands().expectSent({"HarnessPress"});
}

TEST_F(HarnessTest, TapNodeAndDragListGoThroughTheTouchDispatcher) {
    auto* panel = screenstest::switchTo<HarnessPanel>(kHarnessPanelType);
    ASSERT_NE(panel, nullptr);
    panel->showNames({"青云", "紫霞", "玄冥", "赤焰", "碧落", "白露"});
    step();
    screenstest::tapNode(panel->button());
    commands().expectSent({"HarnessPress"});
    // The command's wait indicator takes every touch until a reply would take it down.
    screenstest::tapNode(panel->button());
    commands().expectNothingSent();
    // No reply comes in this test, so the indicator is taken down by hand. Without this the next
    // tap would be swallowed just like the one before.
    screenstest::hideWaitIndicator();
    screenstest::tapNode(screenstest::cellAt<HarnessCell>(panel->host(), 1)->pick());
    commands().expectSent({"HarnessPick 1"});
    // The drag is made of touches too, so the indicator of the last pick has to be gone before it
    // starts.
    screenstest::hideWaitIndicator();

    const float before = panel->host()->getContentOffset().y;
    // Six rows of 100 are 600 points high in a view of 300, which leaves room to scroll. Row 4
    // begins 400 points from the top, so it comes into view once the rows have moved more than
    // 100; the drag of 150 passes that.
    dragList(panel->host(), 150, 5);
    // The list may go on moving after the finger lifts, so it gets 30 frames to settle before its
    // offset is read. The check asks for more than 100 rather than for exactly 150.
    step(30);
    EXPECT_GT(panel->host()->getContentOffset().y, before + 100) << "the rows moved up";
    // After the drag the lower rows are shown.
    EXPECT_NE(screenstest::cellAt<HarnessCell>(panel->host(), 4), nullptr);
    // The drag ran over cells that have buttons, and none of them may take it for a tap.
    commands().expectNothingSent();
}

TEST_F(HarnessTest, TopPopupAndPopupByTagReadTheHost) {
    EXPECT_EQ(screenstest::topPopup(), nullptr) << "an empty host";
    HarnessPopup* first = screensharness::openHarnessPopup(7001);
    HarnessPopup* second = screensharness::openHarnessPopup(7002);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both pop-ups have the same z-order, so the one added later is on top.
    EXPECT_EQ(screenstest::topPopup<HarnessPopup>(), second);
    // Drawn once (which puts the drawn children's order of arrival back to 0), the one added
    // last is still the one on top.
    step();
    EXPECT_EQ(screenstest::topPopup<HarnessPopup>(), second);
    EXPECT_EQ(screenstest::topPopup<MainInterface>(), nullptr) << "the top one is of another class";
    EXPECT_EQ(screenstest::popupByTag<HarnessPopup>(7001), first);
    EXPECT_EQ(screenstest::popupByTag<HarnessPopup>(7003), nullptr);
    // A pop-up of a higher z-order is on top whatever the order they came in.
    first->setZOrder(5);
    EXPECT_EQ(screenstest::topPopup<HarnessPopup>(), first);
    second->setZOrder(7);
    EXPECT_EQ(screenstest::topPopup<HarnessPopup>(), second);
    // Back at equal orders the z-order no longer decides, and the press below goes to the second
    // pop-up as it would without the changes above.
    first->setZOrder(0);
    second->setZOrder(0);
    EXPECT_TRUE(screenstest::press(second->confirm()));
    // The count is raised in the handler itself, so 1 shows that a single press ran it once; the
    // command is checked apart from it.
    EXPECT_EQ(second->confirmations, 1);
    commands().expectSent({"HarnessConfirm"});
    TipManager::getInstance()->removeTipByTag(7002);
    EXPECT_EQ(screenstest::topPopup<HarnessPopup>(), first);
}

TEST_F(HarnessTest, CommandsAndRepliesShareTheSendSlotAndPutItBack) {
    std::vector<std::string> earlier;
    GameManager* manager = GameManager::getInstance();
    {
        // The recorders and the script are nested so that each one is installed over the one
        // before and has to pass every command on. Their ends in reverse order must put the
        // earlier observer back each time.
        gametest::CommandRecorder outer;
        {
            screenstest::Commands inner;
            {
                screenstest::ReplyScript replies;
                manager->sendCommand("HarnessOne 1", false);
                EXPECT_EQ(inner.commands(), std::vector<std::string>{"HarnessOne 1"});
            }
            // The script has ended here, and the inner recorder must still hear the command. The
            // true sends it in the form that the expectations write with unsequenced().
            manager->sendCommand("HarnessTwo 2", true);
            EXPECT_EQ(inner.take(), (std::vector<std::string>{"HarnessOne 1", unsequenced("HarnessTwo 2")}));
            EXPECT_TRUE(inner.take().empty()) << "take consumes";
        }
        manager->sendCommand("HarnessThree", false);
        // Copied out because the recorder ends with this block, while the comparison comes after
        // it.
        earlier = outer.commands();
    }
    EXPECT_EQ(earlier, (std::vector<std::string>{"HarnessOne 1", unsequenced("HarnessTwo 2"), "HarnessThree"}));
    // The fixture's own recorder lies beneath all three. It lists every command once, so none was
    // swallowed or passed on twice.
    commands().expectSent({"HarnessOne 1", unsequenced("HarnessTwo 2"), "HarnessThree"});
    // The expectations fail on anything else.
    manager->sendCommand("HarnessFour", false);
    // The macro passes only if the statement makes exactly one non-fatal failure whose text
    // contains the given words, so a failing expectation can be tested without failing the test.
    EXPECT_NONFATAL_FAILURE(commands().expectNothingSent(), "no command was to be sent");
    manager->sendCommand("HarnessFive", false);
    EXPECT_NONFATAL_FAILURE(commands().expectSent({"HarnessSix"}), "HarnessFive");
    // A command sent the other way than expected fails too.
    manager->sendCommand("HarnessSeven", true);
    // The mark is part of the recorded text, so "HarnessSeven" and its unsequenced form are
    // different entries and the message shows which one came.
    EXPECT_NONFATAL_FAILURE(commands().expectSent({"HarnessSeven"}), "(unsequenced) HarnessSeven");
    manager->sendCommand("HarnessEight", false);
    EXPECT_NONFATAL_FAILURE(commands().expectSent({unsequenced("HarnessEight")}), "the commands sent");
}

using screensharness::monthCard;

TEST_F(HarnessTest, AReplyScriptAnswersAtTheNextStepAndNotInsideTheSend) {
    screenstest::ReplyScript replies;
    std::vector<std::string> handled;
    // The script matches on the command's first word and gives the handler the whole text, so
    // "HarnessMonthCard 7" arrives with its argument.
    replies.on("HarnessMonthCard", [&handled](const std::string& command) {
        handled.push_back(command);
        return screenstest::reply("MonthVipStatus", monthCard(12));
    });
    modeltest::NotificationRecorder posts({"UIMonthVipStatus"});
    Person* person = PersonManager::getInstance()->getPerson();

    // Inside the send nothing is answered yet, not even by the handler.
    size_t postsInsideTheSend = 99;
    // The present observer is captured before the new one is set, so the script and the recorders
    // still hear the command. The counter starts at 99, which no run of the observer leaves
    // behind: a 0 proves that it was called.
    GameManager::getInstance()->setSendObserver(
        [&, chained = GameManager::getInstance()->getSendObserver()](const char* text, GameManager::SendForm form) {
            // The earlier observers run first, so a reply given inside the send would already be
            // in the count taken next.
            chained(text, form);
            postsInsideTheSend = posts.entries().size();
        });
    GameManager::getInstance()->sendCommand("HarnessMonthCard 7", false);
    EXPECT_EQ(postsInsideTheSend, 0u);
    EXPECT_TRUE(handled.empty());
    EXPECT_TRUE(posts.entries().empty());
    EXPECT_EQ(replies.pending(), 1u);
    // The record keeps the days as text, so the values compared are "0" before the reply and "12"
    // after it.
    EXPECT_EQ(person->yuekaData->remainingdays, "0");

    step();
    EXPECT_EQ(handled, std::vector<std::string>{"HarnessMonthCard 7"});
    ASSERT_EQ(posts.entries().size(), 1u) << "the real controller applied the reply and posted";
    EXPECT_EQ(person->yuekaData->remainingdays, "12");
    EXPECT_EQ(replies.pending(), 0u);
    EXPECT_EQ(replies.dispatched(), 1u);
    // Three more frames show that an answered command is not kept and answered again.
    step(3);
    EXPECT_EQ(posts.entries().size(), 1u) << "answered once";
    commands().expectSent({"HarnessMonthCard 7"});
}

TEST_F(HarnessTest, ARepliesCommandIsAnsweredAFrameLaterAndAnUnknownWordNever) {
    screenstest::ReplyScript replies;
    modeltest::NotificationRecorder posts({"UIMonthVipStatus"});
    int days = 0;
    replies.on("HarnessFirst", [](const std::string&) {
        // A handler that sends again, as a reply's observer may.
        GameManager::getInstance()->sendCommand("HarnessSecond", false);
        // An empty list still counts as an answer: "HarnessFirst" is not among the unanswered
        // commands, and it adds nothing to dispatched().
        return screenstest::Replies{};
    });
    // A braced list is evaluated from left to right, so the replies carry 1 and then 2. They are
    // applied in that order, which leaves "2" in the record.
    replies.on("HarnessSecond", [&days](const std::string&) {
        return screenstest::Replies{screenstest::reply("MonthVipStatus", monthCard(++days)),
                                    screenstest::reply("MonthVipStatus", monthCard(++days))};
    });
    GameManager::getInstance()->sendCommand("HarnessFirst", false);
    GameManager::getInstance()->sendCommand("HarnessNobody 1", false);
    // In this frame the handler of "HarnessFirst" sends "HarnessSecond", which becomes the one
    // pending command. It is answered in the next step and not within the same pass.
    step();
    EXPECT_TRUE(posts.entries().empty()) << "the second command waits for its own frame";
    EXPECT_EQ(replies.pending(), 1u);
    step();
    EXPECT_EQ(posts.entries().size(), 2u) << "two replies, in order";
    EXPECT_EQ(PersonManager::getInstance()->getPerson()->yuekaData->remainingdays, "2");
    step(2);
    EXPECT_EQ(replies.unanswered(), std::vector<std::string>{"HarnessNobody 1"});
    // This counts replies, not commands: both came from "HarnessSecond", none from the other two.
    EXPECT_EQ(replies.dispatched(), 2u);
    // "HarnessSecond" comes last although it answers the first command, because it was sent a
    // frame later, from the handler.
    commands().expectSent({"HarnessFirst", "HarnessNobody 1", "HarnessSecond"});
}

// Sends one command from its update, which the scheduler runs inside a frame.
class FrameSender : public engine::CCObject {
public:
    // The scheduler calls this in every frame, so the flag keeps the second step from sending
    // another command and blurring which frame was answered.
    void update(float) override {
        if (sent_) return;
        sent_ = true;
        GameManager::getInstance()->sendCommand("HarnessMonthCard inside", false);
    }

private:
    bool sent_ = false;
};

TEST_F(HarnessTest, ACommandSentInsideAFrameIsAnsweredAtTheFrameAfter) {
    screenstest::ReplyScript replies;
    replies.on("HarnessMonthCard", [](const std::string&) { return screenstest::reply("MonthVipStatus", monthCard(3)); });
    modeltest::NotificationRecorder posts({"UIMonthVipStatus"});
    // The new object carries a reference that belongs to the test. It is released at the end,
    // after the scheduler was told to stop, so no frame calls a sender that is gone.
    auto* sender = new FrameSender();
    engine::CCScheduler* scheduler = engine::CCDirector::sharedDirector()->getScheduler();
    scheduler->scheduleUpdateForTarget(sender, 0, false);
    step();
    // Taking the command here shows that it went out during this frame, so the empty list of posts
    // means a late answer and not a late send.
    EXPECT_EQ(commands().take(), std::vector<std::string>{"HarnessMonthCard inside"});
    EXPECT_TRUE(posts.entries().empty()) << "not in the frame that sent it";
    step();
    EXPECT_EQ(posts.entries().size(), 1u);
    scheduler->unscheduleUpdateForTarget(sender);
    sender->release();
}

TEST_F(HarnessTest, BoxesFormatToastsAsTheScreenDoes) {
    hubtoast::withInt(63, 20);
    boxes().expectToast(63, 20);
    hubtoast::plain(577);
    boxes().expectToast(577);
    EXPECT_EQ(screenstest::Boxes::toastText(63, 20), "历练需要20级才能开启");
    EXPECT_EQ(screenstest::Boxes::toastText(577), "该功能暂未开放，敬请期待");
    // A text with the wrong arguments shows unformatted, as the screen would show it.
    EXPECT_EQ(screenstest::Boxes::toastText(63, "二十"), "历练需要%d级才能开启");

    hubtoast::withInt(63, 21);
    // The shown text is compared after formatting, so 21 in place of 20 fails although both toasts
    // come from text 63.
    EXPECT_NONFATAL_FAILURE(boxes().expectToast(63, 20), "历练需要21级才能开启");
    hubtoast::withInt(63, 20);
    hubtoast::withInt(63, 20);
    // Two equal toasts are one too many: the expectation is for a single one, so a toast shown
    // twice is caught.
    EXPECT_NONFATAL_FAILURE(boxes().expectToast(63, 20), "the toasts of text 63");
    EXPECT_NONFATAL_FAILURE(boxes().expectToast(999999), "not in the language file");
    // This passes, so the failed expectations above took their toasts away too; the toast of 21
    // and the pair of 20 do not linger.
    boxes().expectNoToast();
    hubtoast::plain(577);
    EXPECT_NONFATAL_FAILURE(boxes().expectNoToast(), "no toast was to be shown");
}

TEST_F(HarnessTest, ScopedFramesAddAndRemoveFramesAndPutBothBack) {
    engine::CCSpriteFrameCache* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    engine::CCSpriteFrame* anniu = cache->spriteFrameByName("bt_normal_anniu.png");
    engine::CCSpriteFrame* guanbi = cache->spriteFrameByName("bt_normal_guanbi.png");
    ASSERT_NE(anniu, nullptr) << "the common sheet is loaded";
    ASSERT_NE(guanbi, nullptr);
    // The name must be unknown beforehand, or its absence after the scope would not show that the
    // placeholder was removed.
    ASSERT_EQ(cache->spriteFrameByName("harness_fallback.png"), nullptr);
    {
        // The first list covers two cases, a name the cache lacks and one it already has, and the
        // second list takes a real frame out. One scope thus has to undo an addition, a
        // replacement and a removal.
        screenstest::ScopedFrames frames({"harness_fallback.png", "bt_normal_guanbi.png"}, {"bt_normal_anniu.png"});
        engine::CCSpriteFrame* added = cache->spriteFrameByName("harness_fallback.png");
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added, frames.placeholder("harness_fallback.png"));
        EXPECT_FLOAT_EQ(added->getRect().size.width, 1);
        EXPECT_FLOAT_EQ(added->getRect().size.height, 1);
        EXPECT_EQ(cache->spriteFrameByName("bt_normal_guanbi.png"), frames.placeholder("bt_normal_guanbi.png"));
        EXPECT_EQ(cache->spriteFrameByName("bt_normal_anniu.png"), nullptr);
        // A name that was only taken out has no placeholder to ask for.
        EXPECT_EQ(frames.placeholder("bt_normal_anniu.png"), nullptr);
    }
    EXPECT_EQ(cache->spriteFrameByName("harness_fallback.png"), nullptr);
    // The pointers are compared with those read before the scope, so the very same frames have to
    // come back and not fresh ones under the same names.
    EXPECT_EQ(cache->spriteFrameByName("bt_normal_anniu.png"), anniu);
    EXPECT_EQ(cache->spriteFrameByName("bt_normal_guanbi.png"), guanbi);
}

TEST_F(HarnessTest, BindsContractPassesOnTheRowTheClassAndFileAgreeOn) {
    screenstest::expectBindsContract<HarnessPopupLoader>(popupRow());
}

TEST_F(HarnessTest, BindsContractFailsNonFatallyOnEachMismatch) {
    struct Row {
        const char* what;
        void (*change)(assetstest::SceneContract&);
        const char* message;
    };
    // Names are counted, not just looked up. The pop-up and its frame each bind an m_pMenu, which
    // makes two; one more in the row asks for three, and one left out accounts for only one, so
    // both rows fail.
    const Row rows[] = {
        {"an extra member", [](assetstest::SceneContract& r) { r.members.push_back({"m_pExtra", "CCSprite"}); },
         "member m_pExtra of the row is not bound by the class"},
        {"a member left out", [](assetstest::SceneContract& r) { r.members.pop_back(); },
         "member m_pConfirm is bound but not in the row"},
        {"a selector the class lacks", [](assetstest::SceneContract& r) { r.selectors.push_back("onNothing"); },
         "selector onNothing does not resolve on the class"},
        {"the frame's members not counted", [](assetstest::SceneContract& r) { r.subFiles.clear(); },
         "member m_pCloseBtn is bound but not in the row"},
        {"a name the frame binds too, named once more than bound",
         [](assetstest::SceneContract& r) { r.members.push_back({"m_pMenu", "CCMenu"}); },
         "member m_pMenu of the row is not bound by the class"},
        {"a name the frame binds too, left out",
         [](assetstest::SceneContract& r) { r.members.erase(r.members.begin() + 2); },
         "member m_pMenu is bound but not in the row"},
        {"a file the bundle lacks", [](assetstest::SceneContract& r) { r.file = "HarnessNoSuchFile"; },
         "was not read"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each round starts from a fresh row, so a change made for one case does not carry over
        // into the next.
        assetstest::SceneContract contract = popupRow();
        row.change(contract);
        // Exactly one failure is allowed here. Clearing subFiles leaves several of the frame's
        // members uncounted, m_pCloseBtn and m_pMenu among them, so the check has to gather its
        // findings into one report.
        EXPECT_NONFATAL_FAILURE(screenstest::expectBindsContract<HarnessPopupLoader>(contract), row.message);
    }
    EXPECT_NONFATAL_FAILURE(screenstest::expectBindsContract<HarnessPopupLoader>("HarnessPopup"),
                            "no row in the scene contracts");
}

// Given a name instead of a row, the check looks the row up in the scene contracts. The test
// before shows that a name without one fails; here the row is found and has to match.
TEST_F(HarnessTest, BindsContractReadsTheBundlesRowsByFileName) {
    // A landed pop-up and its row: the class binds exactly what its file offers.
    screenstest::expectBindsContract<BaseInfoChangeNameLoader>("BaseInfoChangeName");
}

}  // namespace
