#pragma once
// Daily local notifications, forwarded to an installable backend.  A phone schedules them
// with the system.  On Linux the default backend keeps the schedule as a file,
// "local_notifications.json" in the writable folder (mode 0600, replaced whole through a
// temporary file): each entry holds the text, the hour, minute and second, "daily", and the
// next fire time in local ISO 8601 with its offset.  Nothing fires while the program is
// closed; the file is the honest record of what a phone would have scheduled.  Tests install
// a recording backend.
//
// Hours outside 0 to 23, and minutes or seconds outside 0 to 59, are refused (one log line)
// whatever the backend.  Main thread only.
#include <ctime>
#include <functional>
#include <string>

struct LocalNotificationBackend {
    std::function<void()> cancelAll;
    // `text` daily at hour:minute:second local time.
    std::function<void(const std::string& text, int hour, int minute, int second)> addDaily;
};

class LocalNotificationHelper {
public:
    static constexpr const char* kScheduleFile = "local_notifications.json";

    // Cancels every scheduled local notification of the application.
    static void cancelAllNotifications();
    // Schedules `text` (null counts as "") every day at hour:minute:second.
    static void addDailyNotification(const char* text, int hour, int minute, int second);

    // Installs `backend`; an empty member (or an empty backend) puts that part of the default
    // back.
    static void setBackend(LocalNotificationBackend backend);
    // The default backend's clock (seconds since the epoch); an empty function puts the
    // system clock back.
    static void setClock(std::function<time_t()> clock);

    // The next time at or after `now` when the local wall clock (the zone of TZ) shows
    // hour:minute:second, as "YYYY-MM-DDTHH:MM:SS+hh:mm"; a time not later than now moves to
    // the next day.
    static std::string nextFireTime(time_t now, int hour, int minute, int second);
};
