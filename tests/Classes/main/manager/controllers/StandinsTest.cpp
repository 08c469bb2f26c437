// The stand-ins the game manager calls until their owners land: what each records and
// answers.
#include <gtest/gtest.h>

#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/standins/guide/FunctionOpen.h"
#include "Classes/standins/guide/NewPlayerGuideManager.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"

namespace {

TEST(MessageBoxService, BoxesAndToastsAreRecordedAndABoxHidesTheIndicator) {
    enginetest::ensurePool();
    enginetest::RunningScene running;
    gametest::BoxRecorder boxes;
    UILoading* indicator = Singleton<UILoading>::getInstance();
    indicator->showLoading(true, false);
    ASSERT_NE(indicator->getParent(), nullptr);
    MessageBoxManager* service = Singleton<MessageBoxManager>::getInstance();
    enginetest::LogCapture log;
    service->toast("稍后再试");
    EXPECT_NE(indicator->getParent(), nullptr);
    service->show("%s%n", 0, nullptr, true, false);
    EXPECT_EQ(indicator->getParent(), nullptr);
    // The null text is recorded as an empty string, and the second box swaps the last two flags so
    // that a mix-up of dim and close would show.
    service->show(nullptr, 1, nullptr, false, true);
    EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"稍后再试"});
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "%s%n");
    EXPECT_EQ(boxes.boxes()[0].mode, 0);
    EXPECT_TRUE(boxes.boxes()[0].dim);
    EXPECT_FALSE(boxes.boxes()[0].close);
    EXPECT_EQ(boxes.boxes()[1].text, "");
    EXPECT_EQ(boxes.boxes()[1].mode, 1);
    EXPECT_TRUE(boxes.boxes()[1].close);
    // Texts are data, never a format.
    ASSERT_NE(boxes.boxes()[0].panel, nullptr);
    EXPECT_STREQ(boxes.boxes()[0].panel->getMessageBox()->getMsgLabel()->getString(), "%s%n");
    // A box without a target takes the answer and calls nothing.
    EXPECT_TRUE(boxes.answer(0, gametest::BoxRecorder::Answer::Ok));
}

TEST(GuideStandin, NoTutorialUntilASegmentStartsAndEveryCallIsRecorded) {
    // A stand-in of the case's own, as a process starts with it.
    Singleton<NewPlayerGuideManager>::release();
    // Fetched after the release, so the call list starts empty and the segment is 11 until
    // startSegment(3) changes it.
    NewPlayerGuideManager* guide = Singleton<NewPlayerGuideManager>::getInstance();
    // The count belongs to the process, not to this guide, so the case compares the difference.
    const int resetsBefore = standinResetFunctionOpenKeysCalls();
    enginetest::LogCapture log;
    EXPECT_EQ(guide->getSegment(), 11);
    EXPECT_EQ(guide->getGuideId(), "10200");
    guide->startSegment(3);
    EXPECT_EQ(guide->getSegment(), 3);
    guide->setGuiding(true);
    EXPECT_TRUE(guide->isGuiding());
    guide->setTouchEnable(false);
    guide->setGuideTouchEnable(true);
    guide->jumpStep(4);
    guide->setStep(5);
    guide->removeGuidePanel();
    // Getters are recorded as well, so an extra query above needs its own entry here, in call
    // order.
    EXPECT_EQ(guide->standinCalls(),
              (std::vector<std::string>{"getSegment()", "getGuideId()", "startSegment(3)", "getSegment()",
                                        "setGuiding(true)", "isGuiding()", "setTouchEnable(false)",
                                        "setGuideTouchEnable(true)", "jumpStep(4)", "setStep(5)",
                                        "removeGuidePanel()"}));
    // Eleven calls leave a single log line.
    EXPECT_EQ(log.count("guide: stand-in"), 1u);
    resetFunctionOpenKeys();
    resetFunctionOpenKeys();
    EXPECT_EQ(standinResetFunctionOpenKeysCalls() - resetsBefore, 2);
}

}  // namespace
