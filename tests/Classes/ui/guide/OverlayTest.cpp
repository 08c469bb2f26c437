// The tutorial overlay without GL: the fourteen layouts on screens of 960 and 1136 points, the
// view a first step builds, the holes, the touch priorities and who gets a tap, the press order,
// the last press removing the overlay from inside its own callback, and a resumed tutorial with
// no layout left ending itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/manager/LangMgr.h"
#include "Classes/ui/guide/GuideData.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCClippingNode.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "engine/touch/CCTouchHandler.h"
#include "tests/Classes/ui/guide/GuideFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::CCPoint;
using guidetest::GuideStage;
using guidetest::TextPosts;

void expectPoint(const CCPoint& actual, const CCPoint& expected, const char* what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
}

// The layouts as a player sees them: the button's place and the text, with `o` the screen's
// extra height over 960 points.  The finger is 150 above (pointing down) or below (up).
struct Layout {
    float x, y;
    bool fingerBelow;
    CCPoint text;
    const char* line;
};

std::vector<Layout> layoutsFor(float o) {
    const float h = o / 2;
    return {
        {0, -242, true, {0, 0}, "0"},
        {0, -242, true, {0, 0}, "0"},
        {150, -425, false, {0, 0}, "0"},
        {0, -243, true, {0, 0}, "0"},
        {-135, -175, true, {0, 0}, "0"},
        {0, -190, true, {0, 0}, "0"},
        {-260, -330 - h, false, {-300, -100}, "在出发前，先为我提升一下实力吧！"},
        {227, 68 + h, true, {-300, -324}, "让我化神成完全体吧，主人！"},
        {147, -345 - h, false, {-300, 80}, "0"},
        {147, -345 - h, false, {-300, 80}, "0"},
        {147, -345 - h, false, {-300, 80}, "0"},
        {150, -400 - h, false, {-300, 100}, "0"},
        {-92, -442 - h, false, {-300, 30}, "让我们去找回乾坤鼎吧。"},
        {218, 162 + h, false, {-300, -200}, "前面有很多妖魔鬼怪，让我们先消灭它们吧。"},
    };
}

class GuideLayouts : public GuideStage, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { setUpStage(static_cast<float>(GetParam())); }
};

TEST_P(GuideLayouts, EachStepShowsItsLayout) {
    const float o = static_cast<float>(GetParam()) - 960;
    const std::vector<Layout> layouts = layoutsFor(o);
    manager()->jumpStep(0);
    NewPlayerGuideStep* step = stepLayer();
    ASSERT_NE(step, nullptr);
    for (int k = 0; k < NewPlayerGuideStep::kSteps; ++k) {
        SCOPED_TRACE(k);
        const Layout& want = layouts[static_cast<size_t>(k)];
        const CCPoint button(want.x, want.y);
        const CCPoint finger(want.x, want.y + (want.fingerBelow ? -150.f : 150.f));
        const GuideData* data = step->guideData(k);
        ASSERT_NE(data, nullptr);
        expectPoint(data->buttonPos, button, "buttonPos");
        expectPoint(data->holePos, button, "holePos");
        expectPoint(data->fingerPos, finger, "fingerPos");
        EXPECT_FLOAT_EQ(data->fingerRotation, want.fingerBelow ? 180.f : 0.f);
        EXPECT_FLOAT_EQ(data->scale, 1.f);
        EXPECT_EQ(data->text, want.line);

        step->jumpStep(k);
        step->setStep(k);
        expectPoint(step->getButton()->getPosition(), button, "button");
        expectPoint(step->getFinger()->getPosition(), finger, "finger");
        EXPECT_FLOAT_EQ(step->getFinger()->getRotation(), data->fingerRotation);
        EXPECT_EQ(step->getTextBox()->isVisible(), std::string(want.line) != "0") << "portrait included";
        if (step->getTextBox()->isVisible()) {
            expectPoint(step->getTextBox()->getPosition(), want.text, "text box");
            EXPECT_EQ(std::string(step->getLabel()->getString()), want.line);
        }
        // The hole of this step lies under the button, in the mask's bottom-left space.
        engine::CCNode* hole = step->getHoles()->getChildByTag(k);
        ASSERT_NE(hole, nullptr);
        expectPoint(hole->getPosition(), fromCentre(button), "hole");
        EXPECT_EQ(step->getHoles()->getChildByTag(k - 1), nullptr) << "the previous step's hole is gone";
    }
}

TEST_P(GuideLayouts, TheFingerBobsTwentyPointsAboveItsPlace) {
    manager()->jumpStep(6);
    manager()->setStep(6);
    const CCPoint start = stepLayer()->getFinger()->getPosition();
    // The move under way when the layout changed ends first; from then on the finger bobs
    // between its place and 20 points above, a second each way.
    running->step(1.0);
    for (const float up : {20.f, 0.f, 20.f, 0.f}) {
        SCOPED_TRACE(up);
        running->step(1.0);
        EXPECT_NEAR(stepLayer()->getFinger()->getPositionY(), start.y + up, 0.5);
        EXPECT_NEAR(stepLayer()->getFinger()->getPositionX(), start.x, 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GuideLayouts, ::testing::Values(960, 1048),
                         [](const ::testing::TestParamInfo<int>& info) { return "h" + std::to_string(info.param); });

TEST_F(GuideStage, AStepPastTheTableFirstBuildsTheStartViewWithNoHole) {
    manager()->setStep(14);
    NewPlayerGuideStep* step = stepLayer();
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(step->isViewBuilt());
    expectPoint(step->getButton()->getPosition(), CCPoint(-95.9f, -519.2f), "button");
    expectPoint(step->getFinger()->getPosition(), CCPoint(-91, -404), "finger");
    EXPECT_TRUE(step->getTextBox()->isVisible());
    EXPECT_EQ(std::string(step->getLabel()->getString()), LangMgr::getInstance()->getText(196));
    EXPECT_EQ(step->getHoles()->getChildrenCount(), 0u);
    EXPECT_EQ(step->getStepNumber(), 0);
    // The mask: the dim layer (tag 1, 60 of 255) covers the screen inside two clipping levels.
    ASSERT_NE(step->getClip(), nullptr);
    EXPECT_EQ(step->getClip()->getContentSize().height, 960.f);
}

TEST_F(GuideStage, TheHoleCarriesTheCounterAndTwoShowsLeaveTwo) {
    manager()->jumpStep(3);
    manager()->setStep(3);
    manager()->setStep(3);
    EXPECT_EQ(holeTags(), (std::vector<int>{3, 3}));
    // Showing another step tags its hole with the counter too.
    manager()->setStep(7);
    EXPECT_EQ(holeTags(), (std::vector<int>{3, 3, 3}));
    // A press removes one hole tagged with the step just completed.
    manager()->setTouchEnable(true);
    tapButton();
    EXPECT_EQ(stepLayer()->getStepNumber(), 4);
    EXPECT_EQ(holeTags(), (std::vector<int>{3, 3, 4}));
}

TEST_F(GuideStage, AJumpThenAShowOfTheSameStepRemovesThePreviousHole) {
    manager()->jumpStep(4);
    manager()->setStep(4);
    EXPECT_EQ(holeTags(), (std::vector<int>{4}));
    manager()->jumpStep(5);
    manager()->setStep(5);
    EXPECT_EQ(holeTags(), (std::vector<int>{5}));
}

TEST_F(GuideStage, TheThreeTouchHandlersStandInFrontOfTheScreen) {
    manager()->setStep(0);
    manager()->setGuideTouchEnable(true);
    frame();
    engine::CCTouchDispatcher* dispatcher = engine::CCDirector::sharedDirector()->getTouchDispatcher();
    struct Row {
        const char* who;
        engine::CCTouchDelegate* delegate;
        int priority;
    };
    const Row rows[] = {
        {"menu", stepLayer()->getMenu(), -46002},
        {"step layer", stepLayer(), -46001},
        {"panel", overlay(), -46000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.who);
        engine::CCTouchHandler* handler = dispatcher->findHandler(row.delegate);
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->getPriority(), row.priority);
    }
}

// Who gets a tap on the button's place and one elsewhere, by the overlay's two switches.
TEST_F(GuideStage, GuideTouchAndVisibilityDecideWhoGetsATap) {
    guidetest::TouchCounter* below = guidetest::TouchCounter::create();
    scene()->addChild(below);
    guidetest::TextPosts presses("UINewPlaerGuide");
    manager()->jumpStep(0);
    manager()->setStep(0);
    frame();
    const CCPoint elsewhere(600, 900);
    struct Row {
        const char* state;
        bool visible;
        bool guideTouch;
        int belowGetsElsewhere;
        bool buttonWorks;
    };
    const Row rows[] = {
        {"shown, guide touch on", true, true, 0, true},
        {"shown, guide touch off", true, false, 1, true},
        {"hidden, guide touch off", false, false, 1, false},
        {"hidden, guide touch on", false, true, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        manager()->setTouchEnable(row.visible);
        manager()->setGuideTouchEnable(row.guideTouch);
        frame();
        below->began = 0;
        presses.texts.clear();
        const int stepBefore = stepLayer()->getStepNumber();
        tap(elsewhere);
        EXPECT_EQ(below->began, row.belowGetsElsewhere);
        EXPECT_TRUE(presses.texts.empty());
        tapButton();
        EXPECT_EQ(presses.texts.size(), row.buttonWorks ? 1u : 0u);
        EXPECT_EQ(stepLayer()->getStepNumber(), stepBefore + (row.buttonWorks ? 1 : 0));
    }
}

TEST_F(GuideStage, ANewStepLayerSwallowsUntilGuideTouchIsTurnedOff) {
    guidetest::TouchCounter* below = guidetest::TouchCounter::create();
    scene()->addChild(below);
    manager()->startSegment(2);  // the panel with guide touch off, its new step layer on
    frame();
    tap(CCPoint(600, 900));
    EXPECT_EQ(below->began, 0);
    manager()->setGuideTouchEnable(false);
    frame();
    tap(CCPoint(600, 900));
    EXPECT_EQ(below->began, 1);
}

// Fourteen presses post the steps in order; the hub's reaction to the last removes the whole
// overlay from inside the press, which ends without touching a destroyed node (ASan watches).
// With guide touch off nothing but the scene holds the panel and its step layer.
TEST_F(GuideStage, FourteenPressesPostEveryStepAndTheLastRemovesTheOverlay) {
    for (const bool guideTouch : {true, false}) {
        SCOPED_TRACE(guideTouch);
        guidetest::TextPosts presses("UINewPlaerGuide");
        presses.then = [this](const std::string& step) {
            if (step == "13") {
                manager()->setGuideTouchEnable(false);
                manager()->setTouchEnable(false);
                manager()->removeGuidePanel();
            }
        };
        manager()->jumpStep(0);
        manager()->setStep(0);
        manager()->setTouchEnable(true);
        manager()->setGuideTouchEnable(guideTouch);
        frame();
        for (int k = 0; k < NewPlayerGuideStep::kSteps; ++k) {
            SCOPED_TRACE(k);
            ASSERT_NE(stepLayer(), nullptr);
            tapButton();
        }
        std::vector<std::string> expected;
        for (int k = 0; k < NewPlayerGuideStep::kSteps; ++k) expected.push_back(std::to_string(k));
        EXPECT_EQ(presses.texts, expected);
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_EQ(manager()->getGuidePanel(), nullptr);
        frame();
        EXPECT_EQ(guide::GuideSheet::users(), 0) << "the step layer let the sheet go";
    }
}

TEST_F(GuideStage, TheStepLayerHoldsTheGuideSheetWhileItLives) {
    guide::GuideSheet::acquire();  // another user, as the opening story
    manager()->setStep(0);
    EXPECT_EQ(guide::GuideSheet::users(), 2);
    manager()->removeGuidePanel();
    frame();
    EXPECT_EQ(guide::GuideSheet::users(), 1);
    EXPECT_NE(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bg_xinshou_001.png"), nullptr)
        << "the other user's frames stay";
    guide::GuideSheet::release();
}

// A tutorial resumed past its last layout ends on the first intercepted command instead of
// swallowing every command with nothing on screen.
TEST_F(GuideStage, ACommandPastTheLastLayoutEndsTheTutorial) {
    struct Row {
        const char* label;
        int step;
        bool tutoring;
        bool ends;
    };
    const Row rows[] = {
        {"step 15 while tutoring", 15, true, true},
        {"step 35 while tutoring", 35, true, true},
        {"step 13 while tutoring", 13, true, false},
        {"step 15 after the tutorial", 15, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::vector<std::string> sent;
        GuideDelivery delivery;
        delivery.send = [&sent](const char* text, bool unsequenced) {
            // The tutorial mode is already off, so the command reaches the wire.
            sent.push_back(std::string(text) + (unsequenced ? " unsequenced" : "") +
                           (GameInfo::getInstance()->isGuideMode() ? " while tutoring" : ""));
        };
        guide::installDelivery(delivery);
        GameInfo::getInstance()->setGuideMode(row.tutoring);
        manager()->jumpStep(row.step);
        manager()->setTouchEnable(true);
        manager()->setGuideTouchEnable(true);
        frame();
        enginetest::LogCapture log;
        engine::gl::ScopedRecorder gl;
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("DataNewPlayerGuide");
        frame();
        EXPECT_EQ(log.contains("tutorial resumed past its last layout: ended"), row.ends);
        if (row.ends) {
            EXPECT_EQ(overlay(), nullptr);
            EXPECT_EQ(manager()->getGuidePanel(), nullptr);
            EXPECT_FALSE(GameInfo::getInstance()->isGuideMode());
            EXPECT_EQ(guidetest::lastDepthSwitch(gl), 0);
            EXPECT_EQ(sent, std::vector<std::string>{"FinishUserGuide 11 unsequenced"});
        } else {
            EXPECT_NE(overlay(), nullptr);
            EXPECT_EQ(GameInfo::getInstance()->isGuideMode(), row.tutoring);
            EXPECT_TRUE(sent.empty());
        }
        manager()->removeGuidePanel();
        GameInfo::getInstance()->setGuideMode(false);
        frame();
    }
}

TEST_F(GuideStage, TheStepLayerAnswersOnlyWhileInTheScene) {
    GameInfo::getInstance()->setGuideMode(true);
    std::vector<std::string> sent;
    GuideDelivery delivery;
    delivery.send = [&sent](const char* text, bool) { sent.push_back(text); };
    guide::installDelivery(delivery);
    manager()->jumpStep(20);
    NewPlayerGuideStep* step = stepLayer();
    step->retain();
    step->removeFromParentAndCleanup(true);
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("DataNewPlayerGuide");
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(GameInfo::getInstance()->isGuideMode());
    EXPECT_EQ(overlay()->getStep(), nullptr) << "the panel forgets a step layer taken from it";
    step->release();
}

// Guide mode on, and the handlers the guide's replies are delivered to recorded; guide mode off
// again at the end.
struct RecordedDelivery {
    RecordedDelivery() {
        GameInfo::getInstance()->setGuideMode(true);
        GuideDelivery delivery;
        delivery.toCharacter = [this](const char* handler, Msg*) {
            handed.push_back(handler);
            return true;
        };
        guide::installDelivery(delivery);
    }
    ~RecordedDelivery() { GameInfo::getInstance()->setGuideMode(false); }
    RecordedDelivery(const RecordedDelivery&) = delete;
    RecordedDelivery& operator=(const RecordedDelivery&) = delete;
    std::vector<std::string> handed;
};

// The counter moves on only after the press's post has returned: a command that the hub's
// reaction to step 12's press sends (the stage panel asking for its records) gets step 12's
// reply, not step 13's silence.
TEST_F(GuideStage, ACommandSentFromThePressesReactionGetsThePressedStepsReply) {
    RecordedDelivery delivery;
    const std::vector<std::string>& handed = delivery.handed;
    TextPosts presses("UINewPlaerGuide");
    presses.then = [](const std::string&) {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("DataNewPlayerGuide");
    };
    manager()->jumpStep(12);
    manager()->setStep(12);
    manager()->setTouchEnable(true);
    manager()->setGuideTouchEnable(true);
    frame();
    tapButton();
    EXPECT_EQ(presses.texts, std::vector<std::string>{"12"});
    EXPECT_EQ(handed, std::vector<std::string>{"getLevelRecordsData"});
    EXPECT_EQ(stepLayer()->getStepNumber(), 13) << "then the next layout";
}

// The step layer answers an intercepted command with the reply of the step it is at, whatever
// the command was; a step without a reply answers nothing; after the scripted transformation the
// text box shows the transformed companion's portrait.
TEST_F(GuideStage, AnInterceptedCommandGetsTheReplyOfTheCurrentStep) {
    RecordedDelivery delivery;
    const std::vector<std::string>& handed = delivery.handed;
    TextPosts temple("CompleteTempleTask");
    manager()->jumpStep(0);
    manager()->setStep(0);
    frame();
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("DataNewPlayerGuide");
    EXPECT_EQ(temple.texts.size(), 1u) << "step 0 answers with its temple task";

    manager()->jumpStep(3);
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("DataNewPlayerGuide");
    EXPECT_EQ(temple.texts.size(), 1u) << "step 3 has no reply";
    EXPECT_TRUE(handed.empty());

    engine::CCSpriteFrame* transformed =
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("rw_xingongneng_003.png");
    ASSERT_NE(transformed, nullptr);
    ASSERT_FALSE(stepLayer()->getIcon()->isFrameDisplayed(transformed));
    manager()->jumpStep(10);
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("DataNewPlayerGuide");
    EXPECT_TRUE(stepLayer()->getIcon()->isFrameDisplayed(transformed));
    EXPECT_EQ(temple.texts.size(), 1u);
}

}  // namespace
