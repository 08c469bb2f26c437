// The analytics facade: each setter stores and logs exactly its value; events log nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/Kelvoran_Analytics.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"

namespace {

// Checks what the analytics facade stores, logs and passes on. The facade is one singleton for the
// whole process, so values set by one test are still there in the next. Recorders for the outgoing
// calls and the log are created just before the calls under test, so they hold nothing from
// earlier setup.
Kelvoran_Analytics* facade() {
    return Singleton<Kelvoran_Analytics>::getInstance();
}

// Holds only while no setter has run in this process, so it has to stay ahead of the tests below,
// which leave their values behind.
TEST(Analytics, StartsEmpty) {
    EXPECT_EQ(facade()->getServer(), "");
    EXPECT_EQ(facade()->getAccount(), "");
    EXPECT_EQ(facade()->getLevel(), 0);
    EXPECT_EQ(facade()->m_nPendingDraw, 0);
    EXPECT_EQ(facade()->m_nPendingDrawPrice, 0);
}

TEST(Analytics, EachSetterLogsItsLineWithTheValueItStores) {
    struct Row {
        std::function<void()> set;
        std::string line;
        std::function<bool()> stored;
        std::string call;
    };
    // The account value contains a percent directive on purpose: it must come out of the log
    // unchanged, which would fail if the value were ever used as a format string.
    const Row rows[] = {
        {[] { facade()->setServer("2"); }, "aaaaaa   m_server   2", [] { return facade()->getServer() == "2"; },
         "setServer(2)"},
        {[] { facade()->setAccount("%s10086"); }, "aaaaaa   m_account   %s10086",
         [] { return facade()->getAccount() == "%s10086"; }, "setAccount(%s10086)"},
        {[] { facade()->setAccountName("李逍遥"); }, "aaaaaa   m_account_name  李逍遥",
         [] { return facade()->getAccountName() == "李逍遥"; }, "setAccountName(李逍遥)"},
        {[] { facade()->setChannel("qarblenfour"); }, "aaaaaa   channel  qarblenfour",
         [] { return facade()->getChannel() == "qarblenfour"; }, "setChannel(qarblenfour)"},
        {[] { facade()->setLevel(37); }, "aaaaaa   level  37", [] { return facade()->getLevel() == 37; },
         "setLevel(37)"},
        {[] { facade()->setSex(1); }, "aaaaaa   sex  1", [] { return facade()->getSex() == 1; }, "setSex(1)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // Both recorders are new for each row, so the single line and the two calls expected below
        // belong to this setter alone.
        gametest::AnalyticsRecorder calls;
        enginetest::LogCapture log;
        row.set();
        const std::vector<std::string> lines = enginetest::messageLines(log);
        // Fatal, because the next line reads the first element.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "Engine: " + row.line);
        EXPECT_TRUE(row.stored());
        // Order matters: the setter's own call comes first, then one account update.
        EXPECT_EQ(calls.texts(), (std::vector<std::string>{row.call, "updateAccount()"}));
    }
}

TEST(Analytics, EventsChangeNothingAndLogNothing) {
    // Set before the recorders exist, so these two setters' log lines and calls stay out of the
    // results, while their values serve as the state the events must not change.
    facade()->setLevel(5);
    facade()->setServer("s");
    gametest::AnalyticsRecorder calls;
    enginetest::LogCapture log;
    facade()->onPurchase("购买体力", 1, 0);
    facade()->onPurchase("万里挑一,卡牌十连抽", 1, 3000);
    facade()->onStageBegin("50001");
    facade()->onBattleWon();
    facade()->onBattleLost();
    facade()->onTopUpSuccess();
    EXPECT_TRUE(enginetest::messageLines(log).empty());
    EXPECT_EQ(facade()->getLevel(), 5);
    EXPECT_EQ(facade()->getServer(), "s");
    EXPECT_EQ(calls.texts(), (std::vector<std::string>{"onPurchase(购买体力,1,0)", "onPurchase(万里挑一,卡牌十连抽,1,3000)",
                                                       "onStageBegin(50001)", "onBattleWon()", "onBattleLost()",
                                                       "onTopUpSuccess()"}));
}

}  // namespace
