// The message box, its panel and the front end, GL-free under a running scene: the box is the
// game bundle's "ccb/MessageBox"; answers go through the box's own handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

namespace {

using uitoolkittest::RecordingBoxCallback;
using Answers = std::vector<std::string>;

class MessageBoxFixture : public ::testing::Test {
protected:
    MessageBoxManager* manager() { return Singleton<MessageBoxManager>::getInstance(); }
    // The box the latest show opened.
    MessageBox* box() {
        MessageBoxPanel* panel = manager()->getCurrentPanel();
        return panel != nullptr ? panel->getMessageBox() : nullptr;
    }
    bool onScene(engine::CCNode* node) {
        engine::CCArray* children = running.scene()->getChildren();
        return children != nullptr && children->containsObject(node);
    }
    // Counts the panels that are direct children of the scene, including those the manager no
    // longer treats as current. A scene without children may have no array at all, hence the null
    // check in the loop.
    size_t openPanels() {
        size_t count = 0;
        engine::CCArray* children = running.scene()->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (dynamic_cast<MessageBoxPanel*>(children->objectAtIndex(i)) != nullptr) ++count;
        }
        return count;
    }

    void SetUp() override { uitoolkittest::loadCommonSheet(); }

    enginetest::RunningScene running;
    // The 960 comes back as the expected height of the dim layer.
    uitoolkittest::ScopedScreen screen{960};
    RecordingBoxCallback answers;
};

// The panel takes the centring and the box stays at the panel's origin, so the box lands in the
// middle of the window. The dim layer sits inside the box, and must be shifted back to start at
// the window's lower-left corner.
TEST_F(MessageBoxFixture, ShowPutsAPanelAtTheWindowCentreCarryingTheBoxAtItsOrigin) {
    manager()->show("你好", 1, &answers, true, false);
    MessageBoxPanel* panel = manager()->getCurrentPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(onScene(panel));
    EXPECT_EQ(panel->getZOrder(), MessageBoxPanel::kZOrder);
    const engine::CCSize window = running.director()->getWinSize();
    EXPECT_FLOAT_EQ(panel->getPositionX(), window.width / 2);
    EXPECT_FLOAT_EQ(panel->getPositionY(), window.height / 2);
    MessageBox* shown = box();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getParent(), panel);
    EXPECT_EQ(shown->getZOrder(), MessageBoxPanel::kZOrder);
    EXPECT_FLOAT_EQ(shown->getPositionX(), 0);
    // The box and its menus are registered at two different priorities. All three menus share one
    // value, whichever of them the mode shows.
    EXPECT_EQ(shown->getTouchPriority(), touchprio::kBoxPanel);
    for (engine::CCMenu* menu :
         {shown->getOneButtonMenu(), shown->getTwoButtonMenu(), shown->getCloseMenu()}) {
        EXPECT_EQ(menu->getTouchPriority(), touchprio::kBoxMenu);
    }
    EXPECT_STREQ(shown->getMsgLabel()->getString(), "你好");
    EXPECT_EQ(shown->getCallback(), &answers);
    // The dim layer covers the screen from its lower-left corner.
    const engine::CCPoint origin = shown->getDimLayer()->convertToWorldSpace(engine::CCPointZero);
    EXPECT_FLOAT_EQ(origin.x, 0);
    EXPECT_FLOAT_EQ(origin.y, 0);
    EXPECT_FLOAT_EQ(shown->getDimLayer()->getContentSize().height, 960);
    EXPECT_TRUE(running.director()->getTouchDispatcher()->isDispatchEvents());
}

// Only mode 0 gives the one-button box; any other number, even -3, gives two buttons. The rows run
// through all four pairs of dim and close flags, which act independently of the mode.
TEST_F(MessageBoxFixture, ModeAndFlagsChooseWhatIsShown) {
    struct Row {
        int mode;
        bool dim, close;
    };
    for (const Row& row :
         {Row{0, true, false}, Row{1, false, true}, Row{2, true, true}, Row{-3, false, false}}) {
        SCOPED_TRACE(row.mode);
        // The boxes of earlier rows stay open, so each check has to go through the newest one.
        manager()->show("text", row.mode, nullptr, row.dim, row.close);
        MessageBox* shown = box();
        ASSERT_NE(shown, nullptr);
        const bool two = row.mode != 0;
        EXPECT_EQ(shown->getOneButtonMenu()->isVisible(), !two);
        EXPECT_EQ(shown->getCloseLabel()->isVisible(), !two);
        EXPECT_EQ(shown->getTwoButtonMenu()->isVisible(), two);
        EXPECT_EQ(shown->getFirstLabel()->isVisible(), two);
        EXPECT_EQ(shown->getSecondLabel()->isVisible(), two);
        EXPECT_EQ(shown->getCloseMenu()->isVisible(), row.close);
        EXPECT_EQ(shown->getCloseButton()->isVisible(), row.close);
        EXPECT_EQ(shown->getDimLayer()->isVisible(), row.dim);
    }
}

// Every row shows a new box and calls its handler directly. The two names "close" and
// "callBackExit" lead to the same handler, so the scene file may use either.
TEST_F(MessageBoxFixture, EachHandlerAnswersThenClosesTheBoxAOneButtonBoxAnswersClose) {
    struct Row {
        const char* name;
        void (MessageBox::*handler)(engine::CCObject*);
        const char* answer;
    };
    const Row rows[] = {{"sure", &MessageBox::callBackSure, "ok"},
                        {"cancel", &MessageBox::callBackCancel, "cancel"},
                        {"close", &MessageBox::callBackClose, "close"},
                        {"callBackExit", &MessageBox::callBackClose, "close"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        answers.answers.clear();
        manager()->show("q", 0, &answers, true, false);
        MessageBox* shown = box();
        ASSERT_NE(shown, nullptr);
        // The scene file's selector names resolve to the handler of the row.
        EXPECT_EQ(shown->onResolveCCBCCMenuItemSelector(shown, row.name),
                  static_cast<engine::SEL_MenuHandler>(row.handler));
        MessageBoxPanel* panel = manager()->getCurrentPanel();
        // The answer is given before the box closes. A callback can therefore still use the box
        // and its panel while it runs, but must not count on them afterwards.
        answers.onAnswer = [&](const std::string&) { EXPECT_TRUE(onScene(panel)); };  // still shown
        (shown->*row.handler)(nullptr);
        EXPECT_EQ(answers.answers, Answers{row.answer});
        EXPECT_EQ(openPanels(), 0u);
        // The observer refers to this round's local panel pointer, so it is taken off before that
        // variable goes out of scope.
        answers.onAnswer = nullptr;
    }
    // The only button of the one-button box is a close button.
    manager()->show("q", 0, &answers, true, false);
    engine::CCMenuItem* only =
        dynamic_cast<engine::CCMenuItem*>(box()->getOneButtonMenu()->getChildren()->objectAtIndex(0));
    ASSERT_NE(only, nullptr);
    answers.answers.clear();
    // Activating the real menu item tests the binding from the scene file as well: the single
    // button reports "close", not "ok".
    only->activate();
    EXPECT_EQ(answers.answers, Answers{"close"});
    // Without a callback a box still closes.
    manager()->show("q", 1, nullptr, true, false);
    // With no receiver the handler skips the answer and still closes, after which the manager has
    // no current panel.
    box()->callBackSure(nullptr);
    EXPECT_EQ(openPanels(), 0u);
    EXPECT_EQ(box(), nullptr);
}

// A null text leaves the mode, flags, receiver and text as they were; only the label's wrap width
// goes back to 0. A caller cannot use it to change just the flags or the callback.
TEST_F(MessageBoxFixture, ANullTextKeepsTheOldStateAndAHiddenMenuStaysHidden) {
    manager()->show("first", 0, &answers, false, true);
    MessageBox* shown = box();
    RecordingBoxCallback other;
    // The width is first set to 500 so that the reset to 0 can be seen; a short text would have
    // had 0 from the start.
    shown->getMsgLabel()->setDimensions(engine::CCSize(500, 0));
    shown->setMsg(nullptr, 1, &other, true, false);
    EXPECT_FLOAT_EQ(shown->getMsgLabel()->getDimensions().width, 0);
    EXPECT_EQ(shown->getCallback(), &answers);
    EXPECT_TRUE(shown->getOneButtonMenu()->isVisible());
    EXPECT_FALSE(shown->getTwoButtonMenu()->isVisible());
    EXPECT_TRUE(shown->getCloseButton()->isVisible());
    EXPECT_FALSE(shown->getDimLayer()->isVisible());
    EXPECT_STREQ(shown->getMsgLabel()->getString(), "first");

    // The other mode hides the one-button menu; the first mode's hidden menu stays hidden.
    shown->setMsg("second", 1, &other, true, false);
    EXPECT_FALSE(shown->getOneButtonMenu()->isVisible());
    EXPECT_FALSE(shown->getTwoButtonMenu()->isVisible());
    EXPECT_EQ(shown->getCallback(), &other);

    // A record given to the plain box is no text.
    enginetest::LogCapture log;
    engine::CCObject record;
    // An object in place of the text is treated like null: the receiver stays the one from the
    // call before, and one line is logged.
    shown->setMsg(&record, 0, &answers, true, true);
    EXPECT_EQ(shown->getCallback(), &other);
    EXPECT_EQ(log.count("message box: a record given to the plain box is read as no text"), 1u);
}

// A result of 0 means no wrapping. The limit itself already wraps: 499.9 gives 0, 500 gives 500,
// and 650 is held to 500.
TEST_F(MessageBoxFixture, WrapsAt500PointsFrom500On) {
    struct Row {
        float width, wrap;
    };
    for (const Row& row : {Row{499.9f, 0}, Row{500, 500}, Row{650, 500}, Row{0, 0}}) {
        EXPECT_FLOAT_EQ(MessageBox::wrapWidthFor(row.width), row.wrap) << row.width;
    }
    // A short text keeps its natural single line.
    manager()->show("短", 0, nullptr, true, false);
    EXPECT_FLOAT_EQ(box()->getMsgLabel()->getDimensions().width, 0);
}

// Each box keeps its own receiver and closes its own panel. The older box can still be answered
// through its saved pointer after the newer one has gone.
TEST_F(MessageBoxFixture, TwoBoxesCloseOnTheirOwnTheNewestIsCurrent) {
    RecordingBoxCallback second;
    manager()->show("one", 1, &answers, true, false);
    MessageBoxPanel* first = manager()->getCurrentPanel();
    manager()->show("two", 1, &second, true, false);
    MessageBoxPanel* newer = manager()->getCurrentPanel();
    ASSERT_NE(first, newer);
    EXPECT_EQ(openPanels(), 2u);
    // Drawn above: added later at the same z-order.
    EXPECT_GT(newer->getOrderOfArrival(), first->getOrderOfArrival());
    newer->getMessageBox()->callBackCancel(nullptr);
    EXPECT_EQ(second.answers, Answers{"cancel"});
    EXPECT_TRUE(onScene(first));
    first->getMessageBox()->callBackSure(nullptr);
    EXPECT_EQ(answers.answers, Answers{"ok"});
    EXPECT_EQ(openPanels(), 0u);
}

// A receiver that goes away while boxes are open has to be forgotten first, or an answer would
// call a deleted object. One call clears it from each open box that holds it and leaves other
// receivers alone; null is accepted.
TEST_F(MessageBoxFixture, BoxesForgetACallbackThatIsGoneAndAnsweredOnlyClose) {
    RecordingBoxCallback other;
    manager()->show("one", 1, &answers, true, false);
    MessageBoxPanel* first = manager()->getCurrentPanel();
    manager()->show("two", 1, &answers, true, false);
    MessageBoxPanel* second = manager()->getCurrentPanel();
    manager()->show("three", 1, &other, true, false);
    MessageBoxPanel* third = manager()->getCurrentPanel();
    MessageBox::forgetCallback(&answers);
    MessageBox::forgetCallback(nullptr);
    EXPECT_EQ(first->getMessageBox()->getCallback(), nullptr);
    EXPECT_EQ(second->getMessageBox()->getCallback(), nullptr);
    EXPECT_EQ(third->getMessageBox()->getCallback(), &other);
    // The two boxes without a receiver answer nobody but still close, so forgetting a receiver
    // does not leave a box stuck on the scene.
    for (MessageBoxPanel* panel : {third, second, first}) panel->getMessageBox()->callBackSure(nullptr);
    EXPECT_TRUE(answers.answers.empty());
    EXPECT_EQ(other.answers, Answers{"ok"});
    EXPECT_EQ(openPanels(), 0u);
}

// Since the answer comes before the closing, both panels are on the scene inside the callback.
// Closing the old one afterwards must remove that panel only, and must not clear the manager's
// newer current panel.
TEST_F(MessageBoxFixture, ACallbackThatOpensABoxSeesItOpenAndTheOldOneGoesRightAfter) {
    RecordingBoxCallback next;
    // The lambda holds this variable by reference because the panel does not exist yet. It gets
    // its value after the show and before the answer that reads it.
    MessageBoxPanel* old = nullptr;
    answers.onAnswer = [&](const std::string&) {
        manager()->show("next", 1, &next, true, false);
        EXPECT_EQ(openPanels(), 2u);
        EXPECT_TRUE(onScene(old));
    };
    manager()->show("first", 1, &answers, true, false);
    old = manager()->getCurrentPanel();
    box()->callBackSure(nullptr);
    answers.onAnswer = nullptr;
    EXPECT_EQ(answers.answers, Answers{"ok"});
    EXPECT_EQ(openPanels(), 1u);
    ASSERT_NE(box(), nullptr);
    EXPECT_STREQ(box()->getMsgLabel()->getString(), "next");
}

TEST_F(MessageBoxFixture, ShowHidesTheLoadingIndicator) {
    UILoading* indicator = Singleton<UILoading>::getInstance();
    // The indicator is put on the scene first; without a parent to lose, the check after the show
    // would prove nothing.
    indicator->showLoading(true, false);
    ASSERT_NE(indicator->getParent(), nullptr);
    manager()->show("x", 0, nullptr, true, false);
    EXPECT_EQ(indicator->getParent(), nullptr);
}

// An attached box is used up by one show: the slot is null afterwards, and the next show reads a
// box of its own.
TEST_F(MessageBoxFixture, TheAttachedBoxIsCarriedByTheNextShowOnly) {
    auto* prepared = dynamic_cast<MessageBox*>(
        GameHelper::createNodeFromCCB("ccb/", "MessageBox", MessageBoxLoader::loader(), nullptr));
    ASSERT_NE(prepared, nullptr);
    manager()->setAttachedObject(prepared);
    // Attaching the same box twice must be harmless. Letting go of the old value before keeping
    // the new one could destroy the box when both are the same.
    manager()->setAttachedObject(prepared);
    manager()->show("carried", 1, &answers, true, false);
    EXPECT_EQ(box(), prepared);
    EXPECT_EQ(manager()->getAttachedObject(), nullptr);
    EXPECT_STREQ(prepared->getMsgLabel()->getString(), "carried");
    manager()->show("plain", 1, &answers, true, false);
    EXPECT_NE(box(), prepared);
}

// The second call finds a box that already has the panel as its parent, so it only fills it.
// Adding it again would break the rule that a node has one parent, and the count of 1 shows that
// this does not happen.
TEST_F(MessageBoxFixture, AHeldBoxWithAParentIsOnlyFilled) {
    MessageBoxPanel* panel = MessageBoxPanel::create();
    running.scene()->addChild(panel);
    panel->setMsg("a", 0, nullptr, true, false);
    MessageBox* held = panel->getMessageBox();
    ASSERT_NE(held, nullptr);
    panel->setMsg("b", 0, nullptr, true, false);
    EXPECT_EQ(panel->getMessageBox(), held);
    EXPECT_EQ(panel->getChildrenCount(), 1u);
    EXPECT_STREQ(held->getMsgLabel()->getString(), "b");
}

TEST_F(MessageBoxFixture, ReleasingTheManagerLeavesOpenBoxesAnswering) {
    manager()->show("kept", 1, &answers, true, false);
    // The panel pointer is saved before the release, because the manager obtained afterwards has
    // no current panel. The open box needs no manager to answer and close.
    MessageBoxPanel* panel = manager()->getCurrentPanel();
    Singleton<MessageBoxManager>::release();
    EXPECT_EQ(manager()->getCurrentPanel(), nullptr);
    ASSERT_TRUE(onScene(panel));
    panel->getMessageBox()->callBackSure(nullptr);
    EXPECT_EQ(answers.answers, Answers{"ok"});
    EXPECT_EQ(openPanels(), 0u);
}

TEST_F(MessageBoxFixture, LabelsAfterTheBoxClosedDoNothingAndLogOnce) {
    // Setting labels before any box was opened must do no harm either. This call comes before the
    // log capture, so the count of one belongs to the call made after the box closed.
    manager()->setMsgLabel("a.png", "b.png", "c.png");
    manager()->show("x", 1, &answers, true, false);
    box()->callBackCancel(nullptr);
    running.step(0.1);
    enginetest::LogCapture log;
    manager()->setMsgLabel("ft_xiaoxi_01.png", "ft_normal_128.png", "ft_normal_078.png");
    EXPECT_EQ(log.count("message box: no open box for its labels"), 1u);
}

TEST_F(MessageBoxFixture, TheOpenBoxSwallowsEveryTouchItsButtonsDoNotTake) {
    uitoolkittest::TouchJournal journal;
    running.scene()->addChild(
        uitoolkittest::RecordingTouchDelegate::create("popup", touchprio::kPopup, true, &journal));
    manager()->show("x", 1, &answers, true, false);
    controlstest::TouchDriver touches;
    // The point (1, 1) lies in the window's corner, away from the buttons, so the box itself has
    // to swallow the touch. After the box has closed, the same touch reaches the pop-up delegate.
    touches.began(1, 1);
    touches.ended(1, 1);
    EXPECT_TRUE(journal.empty());
    box()->callBackClose(nullptr);
    touches.began(1, 1);
    touches.ended(1, 1);
    EXPECT_EQ(journal, uitoolkittest::TouchJournal{"popup"});
}

TEST_F(MessageBoxFixture, AMissingBoxFileTakesThePanelOffAtOnce) {
    enginetest::TempDir empty;
    // The file lookup is pointed at an empty directory for this one show, so the read of the box
    // must fail. The root is set again before the results are checked.
    engine::CCFileUtilsLinux::setBundleRoot(empty.path());
    uitoolkittest::TouchJournal journal;
    running.scene()->addChild(
        uitoolkittest::RecordingTouchDelegate::create("popup", touchprio::kPopup, true, &journal));
    enginetest::LogCapture log;
    manager()->show("x", 1, &answers, true, false);
    engine::CCFileUtilsLinux::setBundleRoot("");
    EXPECT_EQ(log.count("message box: cannot read ccb/MessageBox.ccbi"), 1u);
    EXPECT_EQ(openPanels(), 0u);
    // A failed read must leave neither a panel nor a current pointer. A panel left behind without
    // a box would go on swallowing touches with nothing on it to close it.
    EXPECT_EQ(manager()->getCurrentPanel(), nullptr);
    controlstest::TouchDriver touches;
    touches.began(1, 1);
    touches.ended(1, 1);
    EXPECT_EQ(journal, uitoolkittest::TouchJournal{"popup"});
    manager()->setMsgLabel("a.png", "b.png", "c.png");  // nothing to label, no crash
}

TEST_F(MessageBoxFixture, ToastsAreIgnoredWithoutTextAndShownWhenEmpty) {
    std::vector<std::string> toasts;
    // The observer is shared by the whole class and refers to this test's local list, so it must
    // be taken off before the test ends.
    MessageBoxManager::setToastObserver([&](const std::string& text) { toasts.push_back(text); });
    enginetest::LogCapture log;
    // Null text stops early with a log line and does not reach the observer.
    manager()->toast(nullptr);
    EXPECT_EQ(log.count("toast: no text, nothing shown"), 1u);
    EXPECT_TRUE(toasts.empty());
    manager()->toast("");
    EXPECT_EQ(toasts, std::vector<std::string>{""});
    MessageBoxManager::setToastObserver(nullptr);
}

TEST(MessageBoxDeathTest, AMistypedMemberAndLabelsWithoutABoxStop) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            enginetest::RunningScene running;
            MessageBox* box = MessageBox::create();
            box->onAssignCCBMemberVariable(box, "m_pCloseBtn", engine::CCSprite::createEmpty());
        },
        "Assert failed: m_pCloseBtn");
    // The panel itself is stricter than the manager: labels without a box stop the program here,
    // while the manager logs and goes on. The pattern is a regular expression, so the parentheses
    // are escaped.
    EXPECT_DEATH(
        {
            enginetest::RunningScene running;
            MessageBoxPanel::create()->setMsgLabel("a", "b", "c");
        },
        "Assert failed: getMessageBox\\(\\) != NULL");
}

}  // namespace
