// Local notifications: an installed backend receives the calls; without one the default
// schedule file takes them (its own suite is in bridges_tests).
#include <gtest/gtest.h>

#include "Classes/LocalNotificationHelper.h"
#include "engine/platform/CCFileUtils.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"

namespace {

// Follows the notification calls through a change of receiver. While the recorder lives in the
// inner block it gets each call in order and nothing is logged; once the block ends and destroys
// it, the same static calls reach the default, seen in the JSON file in the writable folder.
TEST(LocalNotifications, AnInstalledBackendReceivesTheCallsUntilItGoes) {
    {
        gametest::NotificationBackendRecorder backend;
        enginetest::LogCapture log;
        LocalNotificationHelper::cancelAllNotifications();
        LocalNotificationHelper::addDailyNotification("a", 12, 0, 0);
        // A null text arrives as an empty string, so the expected event ends in a bare space.
        LocalNotificationHelper::addDailyNotification(nullptr, 7, 30, 5);
        EXPECT_EQ(backend.events(), (std::vector<std::string>{"cancel", "daily 12:0:0 a", "daily 7:30:5 "}));
        EXPECT_TRUE(enginetest::messageLines(log).empty());
    }
    LocalNotificationHelper::cancelAllNotifications();
    LocalNotificationHelper::addDailyNotification("b", 12, 0, 0);
    const std::string file = engine::CCFileUtils::sharedFileUtils()->getWritablePath() + "local_notifications.json";
    EXPECT_NE(enginetest::readFile(file).find("\"text\": \"b\""), std::string::npos) << "the default is back";
    LocalNotificationHelper::cancelAllNotifications();
}

}  // namespace
