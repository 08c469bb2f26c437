#pragma once
// Daily local notifications, forwarded to an installable backend.  A phone schedules them
// with the system; on Linux the default backend schedules nothing and says so in the log
// ("local notification not scheduled: ..."); tests install a recording backend.
//
// Main thread only.
#include <functional>
#include <string>

struct LocalNotificationBackend {
    std::function<void()> cancelAll;
    // `text` daily at hour:minute:second local time.
    std::function<void(const std::string& text, int hour, int minute, int second)> addDaily;
};

class LocalNotificationHelper {
public:
    // Cancels every scheduled local notification of the application.
    static void cancelAllNotifications();
    // Schedules `text` (null counts as "") every day at hour:minute:second.
    static void addDailyNotification(const char* text, int hour, int minute, int second);

    // Installs `backend`; an empty member (or an empty backend) puts that part of the default
    // back.
    static void setBackend(LocalNotificationBackend backend);
};
