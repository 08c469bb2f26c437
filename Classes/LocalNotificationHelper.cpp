#include "Classes/LocalNotificationHelper.h"

#include "engine/support/CCLog.h"

namespace {

LocalNotificationBackend& notificationBackend() {
    static LocalNotificationBackend* backend = new LocalNotificationBackend();
    return *backend;
}

}  // namespace

void LocalNotificationHelper::setBackend(LocalNotificationBackend backend) {
    notificationBackend() = std::move(backend);
}

void LocalNotificationHelper::cancelAllNotifications() {
    // Nothing is ever scheduled by the default backend, so there is nothing to cancel.
    if (notificationBackend().cancelAll) notificationBackend().cancelAll();
}

void LocalNotificationHelper::addDailyNotification(const char* text, int hour, int minute, int second) {
    const std::string body = text != nullptr ? text : "";
    if (notificationBackend().addDaily) {
        notificationBackend().addDaily(body, hour, minute, second);
        return;
    }
    CCLog("local notification not scheduled: daily at %d:%d:%d \"%s\"", hour, minute, second, body.c_str());
}
