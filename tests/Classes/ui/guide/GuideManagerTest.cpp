// The tutorial manager over a running scene: where a segment starts, one overlay however often
// it is asked for, the overlay shown and hidden with the depth test, and an overlay removed by
// someone else never used again (every operation then acts as with no overlay).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/Classes/ui/guide/GuideFixture.h"

namespace {

using guidetest::GuideStage;

TEST_F(GuideStage, ASegmentStartsAtItsFirstStepWithNothingShown) {
    struct Row {
        int segment;
        int firstStep;
    };
    const Row rows[] = {{0, 0}, {12, 0}, {-1, 0}, {1, 3},   {2, 6},   {3, 10},  {4, 12},
                        {5, 15}, {6, 19}, {7, 21}, {8, 24}, {9, 27}, {10, 30}, {11, 35}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.segment);
        manager()->removeGuidePanel();
        manager()->startSegment(row.segment);
        EXPECT_EQ(manager()->getSegment(), row.segment);
        ASSERT_NE(stepLayer(), nullptr);
        EXPECT_EQ(stepLayer()->getStepNumber(), row.firstStep);
        EXPECT_FALSE(stepLayer()->isViewBuilt()) << "a jump shows nothing";
        // The panel is made with guide touch off; its new step layer swallows until guide touch
        // is turned off as well.
        EXPECT_FALSE(overlay()->isTouchEnabled());
        EXPECT_TRUE(stepLayer()->isTouchEnabled());
    }
}

TEST_F(GuideStage, TwoShowsMakeOneOverlayAndGuideTouchOrRemovalNeverMakeOne) {
    manager()->setGuideTouchEnable(true);
    manager()->removeGuidePanel();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(manager()->getGuidePanel(), nullptr);

    manager()->showGuidePanel();
    manager()->showGuidePanel();
    int overlays = 0;
    for (unsigned i = 0; i < scene()->getChildrenCount(); ++i) {
        auto* child = static_cast<engine::CCNode*>(scene()->getChildren()->objectAtIndex(i));
        if (child->getTag() == NewPlayerGuidePanel::kTag) ++overlays;
    }
    EXPECT_EQ(overlays, 1);
    ASSERT_EQ(manager()->getGuidePanel(), overlay());
    EXPECT_EQ(overlay()->getZOrder(), NewPlayerGuidePanel::kZOrder);
    EXPECT_FALSE(overlay()->isTouchEnabled());
    EXPECT_EQ(overlay()->getStep(), nullptr) << "the step layer comes with the first step";
}

TEST_F(GuideStage, ShowingOrHidingTheOverlaySwitchesTheDepthTestWithIt) {
    for (const bool on : {false, true, false}) {
        SCOPED_TRACE(on);
        engine::gl::ScopedRecorder gl;
        manager()->setTouchEnable(on);
        ASSERT_NE(overlay(), nullptr) << "made when missing";
        EXPECT_EQ(overlay()->isVisible(), on);
        EXPECT_EQ(guidetest::lastDepthSwitch(gl), on ? 1 : 0);
    }
    manager()->setStep(0);
    manager()->setTouchEnable(false);
    EXPECT_FALSE(stepLayer()->isVisible());
    manager()->setTouchEnable(true);
    EXPECT_TRUE(stepLayer()->isVisible());
}

TEST_F(GuideStage, SetStepAfterAnOutsideRemovalMakesANewOverlay) {
    manager()->setStep(0);
    NewPlayerGuidePanel* first = overlay();
    ASSERT_NE(first, nullptr);
    first->removeFromParentAndCleanup(true);
    frame();
    EXPECT_EQ(manager()->getGuidePanel(), nullptr);
    manager()->setStep(1);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(manager()->getGuidePanel(), overlay());
    EXPECT_TRUE(stepLayer()->isViewBuilt());
}

// An overlay removed by someone else (a scene change, a removeFromParent) and destroyed: every
// operation afterwards behaves as with no overlay, never through the old pointer.
TEST_F(GuideStage, EveryOperationAfterAnOutsideRemovalActsAsWithNoOverlay) {
    struct Row {
        const char* operation;
        std::function<void(NewPlayerGuideManager*)> run;
        bool makesOverlay;
    };
    const Row rows[] = {
        {"jumpStep", [](NewPlayerGuideManager* m) { m->jumpStep(4); }, true},
        {"setStep", [](NewPlayerGuideManager* m) { m->setStep(4); }, true},
        {"setTouchEnable", [](NewPlayerGuideManager* m) { m->setTouchEnable(true); }, true},
        {"setGuideTouchEnable", [](NewPlayerGuideManager* m) { m->setGuideTouchEnable(true); }, false},
        {"removeGuidePanel", [](NewPlayerGuideManager* m) { m->removeGuidePanel(); }, false},
        {"showGuidePanel", [](NewPlayerGuideManager* m) { m->showGuidePanel(); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.operation);
        manager()->jumpStep(2);
        ASSERT_NE(overlay(), nullptr);
        overlay()->removeFromParentAndCleanup(true);
        frame();  // the pool drains: the old panel is gone
        EXPECT_EQ(manager()->getGuidePanel(), nullptr);
        row.run(manager());
        EXPECT_EQ(overlay() != nullptr, row.makesOverlay);
        EXPECT_EQ(manager()->getGuidePanel(), overlay());
        if (row.makesOverlay) {
            EXPECT_FALSE(overlay()->isTouchEnabled()) << "a new panel starts with guide touch off";
        }
        manager()->removeGuidePanel();
        frame();
    }
}

TEST_F(GuideStage, ThePanelsDestructorLeavesAnotherHeldPanelAlone) {
    manager()->showGuidePanel();
    NewPlayerGuidePanel* held = manager()->getGuidePanel();
    ASSERT_NE(held, nullptr);
    {
        NewPlayerGuidePanel* stray = NewPlayerGuidePanel::create();
        ASSERT_NE(stray, nullptr);
    }
    frame();  // the stray panel is destroyed
    EXPECT_EQ(manager()->getGuidePanel(), held);
}

}  // namespace
