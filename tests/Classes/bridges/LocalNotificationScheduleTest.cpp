// The Linux schedule of local notifications: the next fire time in three zones (one on the
// day the clocks go forward), the file's content and mode, cancelling, and refused times.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "Classes/LocalNotificationHelper.h"
#include "engine/platform/CCFileUtils.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"

namespace {

// Sets TZ for the scope (and puts the previous value back).
class ZoneScope {
public:
    // Whether TZ was set is kept apart from its value, since an unset TZ and an empty one mean
    // different things. tzset makes the C library read the variable again.
    explicit ZoneScope(const char* zone) {
        const char* old = getenv("TZ");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // TZ belongs to the whole process, so a scope that did not restore it would shift local times
    // in later tests.
    ~ZoneScope() {
        if (had_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

// Seconds since the epoch of a UTC calendar time.
time_t utc(int year, int month, int day, int hour, int minute) {
    struct tm t {};
    // struct tm counts years from 1900 and months from 0, so June 2026 is 126 and 5.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // timegm reads the fields as UTC whatever TZ says, so the rows can be built before a zone is
    // set.
    return timegm(&t);
}

TEST(LocalNotificationSchedule, NextFireTimeInLocalWallClockTime) {
    // A fire time equal to now counts as passed: at 12:00 sharp the next 12:00 is tomorrow's. In
    // the second Berlin row 17:30 UTC is 18:30 local, so 18:00 is over. The next one, at +02:00,
    // is 23 hours after the last, so adding 24 hours would give 19:00.
    const struct {
        const char* zone;
        time_t now;
        int hour;
        const char* next;
    } rows[] = {
        {"UTC", utc(2026, 6, 10, 11, 0), 12, "2026-06-10T12:00:00+00:00"},
        {"UTC", utc(2026, 6, 10, 18, 30), 12, "2026-06-11T12:00:00+00:00"},
        {"UTC", utc(2026, 6, 10, 12, 0), 12, "2026-06-11T12:00:00+00:00"},
        {"UTC", utc(2026, 12, 31, 19, 0), 18, "2027-01-01T18:00:00+00:00"},
        // 11:00 in Shanghai is 03:00 UTC.
        {"Asia/Shanghai", utc(2026, 6, 10, 3, 0), 12, "2026-06-10T12:00:00+08:00"},
        {"Asia/Shanghai", utc(2026, 6, 10, 10, 30), 12, "2026-06-11T12:00:00+08:00"},
        // Berlin goes from +01:00 to +02:00 at 01:00 UTC on 29 March 2026.
        {"Europe/Berlin", utc(2026, 3, 29, 0, 30), 12, "2026-03-29T12:00:00+02:00"},
        {"Europe/Berlin", utc(2026, 3, 28, 17, 30), 18, "2026-03-29T18:00:00+02:00"},
        {"Europe/Berlin", utc(2026, 3, 28, 10, 0), 12, "2026-03-28T12:00:00+01:00"},
    };
    for (const auto& row : rows) {
        // Ends with each pass of the loop, so the zone is restored before the next row sets its
        // own.
        ZoneScope zone(row.zone);
        EXPECT_EQ(LocalNotificationHelper::nextFireTime(row.now, row.hour, 0, 0), row.next) << row.zone;
    }
}

class ScheduleFileTest : public testing::Test {
protected:
    void SetUp() override {
        // Fixed at 11:00 UTC on 10 June 2026, so that entries for 12:00 and 18:00 both fall on the
        // same day.
        LocalNotificationHelper::setClock([] { return utc(2026, 6, 10, 11, 0); });
    }
    void TearDown() override {
        // The schedule is a real file in the writable path; cancelling here keeps entries from
        // reaching the next test.
        LocalNotificationHelper::cancelAllNotifications();
        LocalNotificationHelper::setClock(nullptr);
    }
    static std::string path() {
        return engine::CCFileUtils::sharedFileUtils()->getWritablePath() + LocalNotificationHelper::kScheduleFile;
    }
    // As a member it is set before SetUp and restored after TearDown, so cancelling there still
    // runs in UTC.
    ZoneScope zone{"UTC"};
};

TEST_F(ScheduleFileTest, TheScheduleIsAPrivateFileOfTheDailyEntries) {
    // Cancelling writes an empty list and does not delete the file, which gives the test a known
    // start.
    LocalNotificationHelper::cancelAllNotifications();
    EXPECT_EQ(enginetest::readFile(path()), "[]\n");
    LocalNotificationHelper::addDailyNotification("仙桃\"熟\"了", 12, 0, 0);
    LocalNotificationHelper::addDailyNotification("b", 18, 0, 0);
    // The whole file is compared: quotes in a text are escaped with a backslash, other characters
    // stay as UTF-8, and entries keep the order in which they were added.
    EXPECT_EQ(enginetest::readFile(path()),
              "[\n"
              "  {\"text\": \"仙桃\\\"熟\\\"了\", \"hour\": 12, \"minute\": 0, \"second\": 0, \"repeat\": \"daily\", "
              "\"next\": \"2026-06-10T12:00:00+00:00\"},\n"
              "  {\"text\": \"b\", \"hour\": 18, \"minute\": 0, \"second\": 0, \"repeat\": \"daily\", "
              "\"next\": \"2026-06-10T18:00:00+00:00\"}\n"
              "]\n");
    struct stat info {};
    ASSERT_EQ(stat(path().c_str(), &info), 0);
    // The mask drops the file type bits; 0600 lets only the owner read and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    LocalNotificationHelper::cancelAllNotifications();
    EXPECT_EQ(enginetest::readFile(path()), "[]\n");
}

TEST_F(ScheduleFileTest, TimesOutsideTheDayAreRefused) {
    LocalNotificationHelper::cancelAllNotifications();
    gametest::NotificationBackendRecorder recorder;
    // Each row breaks one bound by a single step: hours run from 0 to 23, minutes and seconds from
    // 0 to 59.
    const int refused[][3] = {{24, 0, 0}, {-1, 0, 0}, {12, 60, 0}, {12, -1, 0}, {12, 0, 60}, {12, 0, -1}};
    for (const auto& t : refused) {
        // A new capture for each time, so the count of 1 belongs to this call alone.
        enginetest::LogCapture log;
        LocalNotificationHelper::addDailyNotification("x", t[0], t[1], t[2]);
        EXPECT_EQ(log.count("local notification refused"), 1u);
    }
    // A refused time must not reach the backend at all.
    EXPECT_TRUE(recorder.events().empty());
    // The last and the first second of the day are both accepted.
    LocalNotificationHelper::addDailyNotification("x", 23, 59, 59);
    LocalNotificationHelper::addDailyNotification("x", 0, 0, 0);
    EXPECT_EQ(recorder.events().size(), 2u);
}

}  // namespace
