// Local notifications: the default backend schedules nothing and says so; an installed one
// receives the calls.
#include <gtest/gtest.h>

#include "Classes/LocalNotificationHelper.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"

namespace {

TEST(LocalNotifications, TheDefaultBackendLogsThatNothingIsScheduled) {
    enginetest::LogCapture log;
    LocalNotificationHelper::cancelAllNotifications();
    LocalNotificationHelper::addDailyNotification("仙桃熟了", 18, 0, 0);
    const auto lines = enginetest::messageLines(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Engine: local notification not scheduled: daily at 18:0:0 \"仙桃熟了\"");
}

TEST(LocalNotifications, AnInstalledBackendReceivesTheCallsUntilItGoes) {
    {
        gametest::NotificationBackendRecorder backend;
        enginetest::LogCapture log;
        LocalNotificationHelper::cancelAllNotifications();
        LocalNotificationHelper::addDailyNotification("a", 12, 0, 0);
        LocalNotificationHelper::addDailyNotification(nullptr, 7, 30, 5);
        EXPECT_EQ(backend.events(), (std::vector<std::string>{"cancel", "daily 12:0:0 a", "daily 7:30:5 "}));
        EXPECT_TRUE(enginetest::messageLines(log).empty());
    }
    enginetest::LogCapture log;
    LocalNotificationHelper::addDailyNotification("b", 12, 0, 0);
    EXPECT_TRUE(log.contains("local notification not scheduled"));
}

}  // namespace
