// The stand-ins the game manager calls until their owners land: what each records and
// answers.
#include <gtest/gtest.h>

#include "Classes/Singleton.h"
#include "Classes/standins/guide/FunctionOpen.h"
#include "Classes/standins/guide/NewPlayerGuideManager.h"
#include "Classes/standins/login/ServerManager.h"
#include "Classes/standins/uitoolkit/MessageBoxManager.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(GuideStandin, NoTutorialUntilASegmentStartsAndEveryCallIsRecorded) {
    NewPlayerGuideManager* guide = Singleton<NewPlayerGuideManager>::getInstance();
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
    EXPECT_EQ(guide->standinCalls(),
              (std::vector<std::string>{"getSegment()", "getGuideId()", "startSegment(3)", "getSegment()",
                                        "setGuiding(true)", "isGuiding()", "setTouchEnable(false)",
                                        "setGuideTouchEnable(true)", "jumpStep(4)", "setStep(5)",
                                        "removeGuidePanel()"}));
    EXPECT_EQ(log.count("guide: stand-in"), 1u);
    resetFunctionOpenKeys();
    resetFunctionOpenKeys();
    EXPECT_EQ(standinResetFunctionOpenKeysCalls(), 2);
}

TEST(ServerListStandin, RequestsAreCountedNotSent) {
    ServerManager* servers = Singleton<ServerManager>::getInstance();
    enginetest::LogCapture log;
    servers->requestServerList();
    servers->requestServerList();
    EXPECT_EQ(servers->standinRequestCount(), 2);
    EXPECT_EQ(log.count("server list: stand-in"), 1u);
}

}  // namespace
