// The common pop-up frame read from the game bundle's "ccb/CommonInfo" with its loader, GL-free
// under a running scene: bindings, layout, callbacks, priorities and the touch log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

namespace {

// Writes which of its handlers ran, with the pressed item's tag.
class PressRecorder : public engine::CCObject {
public:
    // The letter names the handler and the number is the sender's tag, so "a2" means onA ran for
    // the item tagged 2. The order of entries is the order of the presses.
    void onA(engine::CCObject* sender) { presses.push_back("a" + tagOf(sender)); }
    void onB(engine::CCObject* sender) { presses.push_back("b" + tagOf(sender)); }
    std::vector<std::string> presses;

private:
    static std::string tagOf(engine::CCObject* sender) {
        // The sender must be a node: the cast gives null for any other object, and the tag could
        // not be read from it.
        return std::to_string(dynamic_cast<engine::CCNode*>(sender)->getTag());
    }
};

class CommonInfoFrame : public ::testing::Test {
protected:
    // The frame is read afresh for each test. A failed assertion here makes the test framework
    // skip the test body, so the tests use the frame without checking it again.
    void SetUp() override {
        uitoolkittest::loadCommonSheet();
        frame = dynamic_cast<CommonInfo*>(
            GameHelper::createNodeFromCCB("ccb/", "CommonInfo", CommonInfoLoader::loader(), nullptr));
        ASSERT_NE(frame, nullptr);
    }
    engine::CCNode* button(int kind) { return frame->getButton(kind); }
    // The assertion returns from this helper only. A null node is reported and its position is not
    // read, but the calling test goes on with its next check.
    void expectAt(engine::CCNode* node, float x, float y) {
        ASSERT_NE(node, nullptr);
        EXPECT_FLOAT_EQ(node->getPositionX(), x);
        EXPECT_FLOAT_EQ(node->getPositionY(), y);
    }

    enginetest::RunningScene running;
    // The fixture holds no reference of its own. A test that drains the pool has to retain the
    // frame first, as the destructor test does.
    CommonInfo* frame = nullptr;
};

TEST_F(CommonInfoFrame, ReadingBindsEveryMemberAndPutsTheMenuInFront) {
    for (int kind = 0; kind < 4; ++kind) EXPECT_NE(frame->getButton(kind), nullptr) << kind;
    for (int kind = 0; kind < 3; ++kind) EXPECT_NE(frame->getBtnFont(kind), nullptr) << kind;
    EXPECT_NE(frame->getTitleSprite(), nullptr);
    EXPECT_NE(frame->getSubTitleLabel(), nullptr);
    EXPECT_NE(frame->getBackground(), nullptr);
    EXPECT_NE(frame->getBasemap(), nullptr);
    ASSERT_NE(frame->getMenu(), nullptr);
    EXPECT_EQ(frame->getMenu()->getTouchPriority(), touchprio::kFrameMenu);
    ASSERT_NE(frame->getDimLayer(), nullptr);
    EXPECT_EQ(frame->getDimLayer()->getOpacity(), 155);
    EXPECT_EQ(frame->getBtnMode(), 1);
    EXPECT_FLOAT_EQ(frame->getPopupSize().width, 580);
    EXPECT_FLOAT_EQ(frame->getPopupSize().height, 480);
    // Other targets and names bind nothing.
    EXPECT_FALSE(frame->onAssignCCBMemberVariable(nullptr, "m_pMenu", frame->getMenu()));
    EXPECT_FALSE(frame->onAssignCCBMemberVariable(frame, "m_pOther", frame->getMenu()));
    // The frame resolves one selector for all its buttons, and callBackBtn tells them apart by
    // tag. A name it does not know and a target that is not the frame both give null.
    EXPECT_NE(frame->onResolveCCBCCMenuItemSelector(frame, "callBackBtn"), nullptr);
    EXPECT_EQ(frame->onResolveCCBCCMenuItemSelector(frame, "close"), nullptr);
    EXPECT_EQ(frame->onResolveCCBCCMenuItemSelector(nullptr, "callBackBtn"), nullptr);
}

// The side buttons stand at half the button's width plus 41, then the x offset: 160 / 2 + 41 =
// 121, and 131 with offset 10. The height is minus half the pop-up's height, plus half the
// button's height, plus 38, plus the y offset: -240 + 30 + 38 = -172, and -177 with offset -5.
TEST_F(CommonInfoFrame, ButtonLayoutFromTheLeftButtonsSizeThePopupHeightAndTheOffsets) {
    struct Row {
        float bw, bh;
        int ox, oy;
        float x, y;
    };
    const Row rows[] = {
        {160, 60, 0, 0, 121, -172},
        {160, 60, 10, -5, 131, -177},
        {161, 61, 0, 0, 121, -171},  // 121.5 and -171.5 truncated toward zero
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.bw) + " " + std::to_string(row.ox));
        // The sizes go in before the offsets and the mode because setPopupSize does not move the
        // buttons. Checked right after it, they would still stand where the earlier size had put
        // them.
        frame->getButton(0)->setContentSize(engine::CCSize(row.bw, row.bh));
        frame->setPopupSize(engine::CCSize(580, 480));
        frame->setBtnOffsetX(row.ox);
        frame->setBtnOffsetY(row.oy);
        frame->setBtnMode(2);
        // The left side mirrors the right, so a positive x offset spreads the pair: with 10 they
        // stand at -131 and 131.
        expectAt(button(0), -row.x, row.y);
        expectAt(frame->getBtnFont(0), -row.x, row.y);
        expectAt(button(2), row.x, row.y);
        expectAt(frame->getBtnFont(2), row.x, row.y);
        // The middle button gets the same height though mode 2 hides it, and the x offset does not
        // reach it: it stays at 0 in the row with offset 10.
        expectAt(button(1), 0, row.y);
        EXPECT_TRUE(button(0)->isVisible());
        EXPECT_TRUE(button(2)->isVisible());
        EXPECT_FALSE(button(1)->isVisible());
    }
}

// The stored mode is held between 0 and 2, so 5 becomes 2 and -1 becomes 0. Mode 0 shows no
// button, 1 the middle one and 2 the two sides, and each label is shown or hidden together with
// its button.
TEST_F(CommonInfoFrame, ModesAreClampedAndChooseTheShownButtons) {
    struct Row {
        int mode, stored;
        bool sides, middle;
    };
    const Row rows[] = {{0, 0, false, false},
                        {1, 1, false, true},
                        {2, 2, true, false},
                        {5, 2, true, false},
                        {-1, 0, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        frame->setBtnMode(row.mode);
        EXPECT_EQ(frame->getBtnMode(), row.stored);
        EXPECT_EQ(button(0)->isVisible(), row.sides);
        EXPECT_EQ(frame->getBtnFont(0)->isVisible(), row.sides);
        EXPECT_EQ(button(2)->isVisible(), row.sides);
        EXPECT_EQ(button(1)->isVisible(), row.middle);
        EXPECT_EQ(frame->getBtnFont(1)->isVisible(), row.middle);
    }
}

// A new pop-up size moves the background, close button, titles and title base, but the lower
// buttons wait for a later call that places them. Code that changes the size and wants the buttons
// to follow must make such a call afterwards.
TEST_F(CommonInfoFrame, FrameLayoutAndSizeLeaveTheButtonsWhereTheyWere) {
    frame->getButton(0)->setContentSize(engine::CCSize(160, 60));
    frame->setBtnMode(1);
    expectAt(button(1), 0, -172);
    frame->setTitleOffset(4);
    frame->setPopupSize(engine::CCSize(586, 850));
    expectAt(button(1), 0, -172);  // the old height's place
    EXPECT_FLOAT_EQ(frame->getBackground()->getPreferredSize().width, 586);
    EXPECT_FLOAT_EQ(frame->getBackground()->getPreferredSize().height, 850);
    // Half of 586 less 30 is 263, and half of 850 less 24 is 401. The title offset has no part in
    // the close button's place.
    expectAt(button(3), 586 / 2.0f - 30, 425 - 24);
    // The title offset of 4 raises all three title parts alike: the title base to 355, the title 3
    // points above it to 358, and the subtitle to 329.
    expectAt(frame->getTitleSprite(), 0, 425 - 74 + 4 + 3);
    expectAt(frame->getSubTitleLabel(), 0, 425 - 100 + 4);
    expectAt(frame->getBasemap(), 0, 425 - 74 + 4);
    // Setting the offset places the buttons again even though its value is 0, now from the new
    // height: -425 + 30 + 38 = -357.
    frame->setBtnOffsetY(0);
    expectAt(button(1), 0, -425 + 30 + 38);
}

// A press is matched to its stored target and handler through the item's tag, which is not the
// same number as the kind. Pressing kinds 0 to 3 in order records tag 2 before tag 1, where tags
// equal to the kinds would have come out ascending.
TEST_F(CommonInfoFrame, CallbacksByKindAndTagUnsetPairsDoNothing) {
    PressRecorder recorder;
    // Kinds 0 left, 1 middle, 2 right, 3 close; 4 and -1 store nothing.
    frame->setBtnCallBack(0, &recorder, menu_selector(PressRecorder::onA));
    frame->setBtnCallBack(3, &recorder, menu_selector(PressRecorder::onA));
    // Kinds outside 0 to 3 must leave the stored pairs alone. Had either of these calls
    // overwritten one, a "b" entry would show up among the presses.
    frame->setBtnCallBack(4, &recorder, menu_selector(PressRecorder::onB));
    frame->setBtnCallBack(-1, &recorder, menu_selector(PressRecorder::onB));
    for (int kind = 0; kind < 4; ++kind) frame->callBackBtn(frame->getButton(kind));
    EXPECT_EQ(recorder.presses, (std::vector<std::string>{"a2", "a1"}));

    recorder.presses.clear();
    frame->setBtnCallBack0(&recorder, menu_selector(PressRecorder::onB));
    frame->setBtnCallBack2(&recorder, menu_selector(PressRecorder::onB));
    // A null target switches a pair off even with a handler given: tag 1 answered "a1" in the
    // first round and is silent in this one.
    frame->setBtnCallBack1(nullptr, menu_selector(PressRecorder::onB));
    for (int kind = 0; kind < 4; ++kind) frame->callBackBtn(frame->getButton(kind));
    EXPECT_EQ(recorder.presses, (std::vector<std::string>{"b2", "b0"}));

    // An item of another tag does nothing.
    recorder.presses.clear();
    engine::CCNode* stranger = engine::CCNode::create();
    stranger->setTag(7);
    // Tag 7 belongs to no pair, so nothing runs. A null sender is accepted too, and is turned away
    // before a handler is looked for.
    frame->callBackBtn(stranger);
    frame->callBackBtn(nullptr);
    EXPECT_TRUE(recorder.presses.empty());
    // The two getters treat a bad kind differently: getButton gives null, while getBtnFont falls
    // back to the middle label. A null check on getBtnFont therefore does not detect a wrong kind.
    EXPECT_EQ(frame->getButton(4), nullptr);
    EXPECT_EQ(frame->getButton(-1), nullptr);
    EXPECT_EQ(frame->getBtnFont(7), frame->getBtnFont(1));
}

TEST_F(CommonInfoFrame, TitleFromACachedFrameAbsentFrameOnlyAppliesVisibility) {
    // A cached frame under a name of the test's own: the label of the middle button.
    engine::CCSpriteFrame* wanted = frame->getBtnFont(1)->displayFrame();
    ASSERT_NE(wanted, nullptr);
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(wanted, "test_title.png");
    frame->setTitle("test_title.png", true);
    EXPECT_TRUE(frame->getTitleSprite()->isFrameDisplayed(wanted));
    // The title base is sized from the title now shown, its width plus 128, with a fixed height of
    // 68. The width therefore has to be taken after the new frame is set.
    EXPECT_FLOAT_EQ(frame->getBasemap()->getPreferredSize().width,
                    frame->getTitleSprite()->getContentSize().width + 128);
    EXPECT_FLOAT_EQ(frame->getBasemap()->getPreferredSize().height, 68);
    EXPECT_FLOAT_EQ(frame->getBasemap()->getInsetLeft(), 60);
    EXPECT_FLOAT_EQ(frame->getBasemap()->getInsetTop(), 15);

    // A name missing from the cache keeps the old picture, but the visibility flag still counts
    // and hides the title and its base together.
    frame->setTitle("no_such_frame.png", false);
    EXPECT_TRUE(frame->getTitleSprite()->isFrameDisplayed(wanted));
    EXPECT_FALSE(frame->getTitleSprite()->isVisible());
    EXPECT_FALSE(frame->getBasemap()->isVisible());

    frame->setSubTitle("sub", false);
    EXPECT_STREQ(frame->getSubTitleLabel()->getString(), "sub");
    EXPECT_FALSE(frame->getSubTitleLabel()->isVisible());
    // Null text means "keep the text", not "clear it"; the visibility is applied all the same, so
    // the earlier "sub" appears again.
    frame->setSubTitle(nullptr, true);
    EXPECT_STREQ(frame->getSubTitleLabel()->getString(), "sub");
    EXPECT_TRUE(frame->getSubTitleLabel()->isVisible());
}

// Lower numbers are served first. The menu is kept one below the frame, -3001 against -3000, so
// its buttons are offered a touch before the frame swallows it.
TEST_F(CommonInfoFrame, PriorityMovesFrameAndMenuAndTheFrameLogsAndTakesEveryTouch) {
    uitoolkittest::TouchJournal journal;
    running.scene()->addChild(
        uitoolkittest::RecordingTouchDelegate::create("under", touchprio::kEngineMenu, true, &journal));
    running.scene()->addChild(frame);
    EXPECT_EQ(frame->getTouchPriority(), touchprio::kPopup);
    // Entering the scene leaves the frame at the pop-up priority, so the new value is set once the
    // frame is there.
    frame->setPriority(-3000, true);
    EXPECT_EQ(frame->getTouchPriority(), -3000);
    EXPECT_EQ(frame->getMenu()->getTouchPriority(), -3001);
    frame->setPanelName("frame test");
    controlstest::TouchDriver touches;
    enginetest::LogCapture log;
    touches.began(5, 6);
    touches.ended(5, 6);
    // The delegate underneath writes down what it is offered. An empty journal shows that the
    // frame swallowed the touch, though the touch hit none of its buttons.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(
        log.contains("CommonInfo touch.x==5.000000,touch.y==6.000000,触控优先级＝＝-3000,name==frame test"));
}

TEST_F(CommonInfoFrame, DestructorLogs) {
    enginetest::LogCapture log;
    // The extra reference carries the frame over the pool's drain. The release then drops the last
    // one, so the destructor runs at a known point while the log is being captured.
    frame->retain();
    enginetest::drainPool();
    frame->release();
    EXPECT_TRUE(log.contains("CommonInfo进入析沟"));
}

// The scene is built inside each death statement, so it comes to life only in the child process
// that is meant to die. In the threadsafe style that child starts the test program anew instead of
// going on from a fork.
TEST(CommonInfoDeathTest, AMistypedOrMissingMemberStopsWithItsName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A plain node is not of the type the close button needs. The binding stops there with the
    // member's name, before a bad pointer could be stored and used later.
    EXPECT_DEATH(
        {
            enginetest::RunningScene running;
            CommonInfo* frame = CommonInfo::create();
            frame->onAssignCCBMemberVariable(frame, "m_pCloseBtn", engine::CCNode::create());
        },
        "Assert failed: m_pCloseBtn");
    EXPECT_DEATH(
        {
            enginetest::RunningScene running;
            CommonInfo* frame = CommonInfo::create();
            frame->onAssignCCBMemberVariable(frame, "m_pMenu", nullptr);
        },
        "Assert failed: m_pMenu");
}

}  // namespace
