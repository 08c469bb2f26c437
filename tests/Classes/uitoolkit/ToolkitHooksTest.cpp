// The toolkit's hooks: empty hooks answer 0 and say so once; a scope installs heights and
// puts the previous hooks back.  Singleton<T>::release destroys the instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "tests/support/TestSupport.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

namespace {

TEST(ToolkitHooks, EmptyHooksAnswerZeroAndLogOncePerRun) {
    // The hooks are shared by the whole program, so the previous set is kept and put back at the
    // end for the tests that follow.
    const ToolkitHooks previous = toolkit::setHooks({});
    enginetest::LogCapture log;
    EXPECT_EQ(toolkit::topBarHeight(), 0.0f);
    EXPECT_EQ(toolkit::topBarHeight(), 0.0f);
    EXPECT_EQ(toolkit::bottomBarHeight(), 0.0f);
    EXPECT_EQ(toolkit::bottomBarHeight(), 0.0f);
    // Each height was asked for twice, yet each has one log line, and the two are counted
    // separately.
    EXPECT_EQ(log.count("toolkit: no top bar height"), 1u);
    EXPECT_EQ(log.count("toolkit: no bottom bar height"), 1u);
    toolkit::setHooks(previous);
}

TEST(ToolkitHooks, ScopedBarHeightsInstallAndRestore) {
    // Starting from empty hooks lets the last two checks tell a true restore from heights left
    // installed.
    toolkit::setHooks({});
    {
        uitoolkittest::ScopedBarHeights bars(74, 96);
        EXPECT_EQ(toolkit::topBarHeight(), 74.0f);
        EXPECT_EQ(toolkit::bottomBarHeight(), 96.0f);
        {
            uitoolkittest::ScopedBarHeights inner(10, 20);
            EXPECT_EQ(toolkit::topBarHeight(), 10.0f);
        }
        // The inner scope puts back what it found, 74 and 96, and not the empty hooks.
        EXPECT_EQ(toolkit::topBarHeight(), 74.0f);
        EXPECT_EQ(toolkit::bottomBarHeight(), 96.0f);
    }
    EXPECT_FALSE(toolkit::hooks().topBarHeight);
    EXPECT_FALSE(toolkit::hooks().bottomBarHeight);
}

TEST(ToolkitHooks, CommandsGoThroughTheHookAndWithoutOneAreLoggedNotSent) {
    const ToolkitHooks previous = toolkit::setHooks({});
    {
        enginetest::LogCapture log;
        toolkit::sendCommand("BuyQi");
        // The log names the command that was dropped.
        EXPECT_EQ(log.count("toolkit: no command hook, BuyQi not sent"), 1u);
    }
    {
        uitoolkittest::ScopedCommandHook hook;
        toolkit::sendCommand("BuyQi");
        toolkit::sendCommand("CoolDownSweepLevel");
        // Commands reach the hook in the order they were sent.
        EXPECT_EQ(hook.commands, (std::vector<std::string>{"BuyQi", "CoolDownSweepLevel"}));
    }
    EXPECT_FALSE(toolkit::hooks().sendCommand);
    toolkit::setHooks(previous);
}

// live counts the existing instances, and value tells a fresh instance from the old one: 7 is
// written to the first, and the next must read 0.
struct Counted : Singleton<Counted> {
    static int live;
    Counted() { ++live; }
    ~Counted() { --live; }
    int value = 0;
};
int Counted::live = 0;

TEST(SingletonRelease, DeletesTheInstanceAndTheNextGetMakesANewOne) {
    Counted::getInstance()->value = 7;
    EXPECT_EQ(Counted::live, 1);
    Singleton<Counted>::release();
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(Counted::getInstance()->value, 0);
    EXPECT_EQ(Counted::live, 1);
    Singleton<Counted>::release();
    Singleton<Counted>::release();  // nothing left: no second delete
    EXPECT_EQ(Counted::live, 0);
}

}  // namespace
