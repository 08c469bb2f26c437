/*
 * Passes daily notifications to an installed backend or, for each operation the backend leaves
 * empty, keeps them in an in-memory list. Every change to that list rewrites the whole JSON file
 * through writeSchedule, which asks nextFireTime for the next occurrence of each entry. The
 * backend, the clock and the list are process-wide and have no lock.
 */
#include "Classes/LocalNotificationHelper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/CCFileUtils.h"
#include "engine/support/CCLog.h"

namespace {

// One daily entry of the default schedule; addDailyNotification checks the ranges before it stores
// one, so writeSchedule need not.
struct Entry {
    std::string text;
    int hour;
    int minute;
    int second;
};

LocalNotificationBackend& notificationBackend() {
    static LocalNotificationBackend* backend = new LocalNotificationBackend();
    return *backend;
}

std::function<time_t()>& clockFunction() {
    static std::function<time_t()>* clock = new std::function<time_t()>();
    return *clock;
}

// Only the file's "next" values depend on this clock; nextFireTime itself works from the time it
// is given.
time_t now() {
    return clockFunction() ? clockFunction()() : time(nullptr);
}

// This run's schedule: the game cancels everything at start-up and schedules again.
std::vector<Entry>& schedule() {
    static std::vector<Entry>* entries = new std::vector<Entry>();
    return *entries;
}

// Returns the text as a quoted JSON string. Bytes from 0x80 up pass through unchanged, so UTF-8
// text stays as it is.
std::string jsonText(const std::string& text) {
    std::string out = "\"";
    // The unsigned type matters: as a signed char, a UTF-8 byte would be negative and fall into
    // the control-character branch below.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    return out + "\"";
}

// Writes the schedule to a private temporary file beside the target, then renames it over.
void writeSchedule() {
    const std::string folder = engine::CCFileUtils::sharedFileUtils()->getWritablePath();
    // The list in memory keeps its entries, so a later write that finds a folder includes them.
    if (folder.empty()) {
        CCLog("local notifications: no writable folder; schedule not written");
        return;
    }
    std::string json = "[";
    for (size_t i = 0; i < schedule().size(); ++i) {
        const Entry& e = schedule()[i];
        json += i == 0 ? "\n" : ",\n";
        json += "  {\"text\": " + jsonText(e.text) + ", \"hour\": " + std::to_string(e.hour) +
                ", \"minute\": " + std::to_string(e.minute) + ", \"second\": " + std::to_string(e.second) +
                ", \"repeat\": \"daily\", \"next\": \"" +
                LocalNotificationHelper::nextFireTime(now(), e.hour, e.minute, e.second) + "\"}";
    }
    // An empty schedule gives "[]" and a newline, which is still a valid JSON array.
    json += schedule().empty() ? "]\n" : "\n]\n";

    const std::string target = folder + LocalNotificationHelper::kScheduleFile;
    // mkstemp replaces the six X characters in place. The file sits in the target's folder because
    // rename cannot move a file across file systems.
    std::string temp = target + ".tmp-XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        CCLog("local notifications: cannot write %s", target.c_str());
        return;
    }
    fchmod(fd, 0600);
    size_t written = 0;
    // write may accept only part of the data, so the loop goes on from where it stopped; an early
    // exit leaves written short and fails the check below.
    while (written < json.size()) {
        const ssize_t n = write(fd, json.data() + written, json.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // The data is flushed before the rename, so the target name is not given to contents that have
    // yet to reach the disk.
    const bool ok = written == json.size() && fsync(fd) == 0;
    close(fd);
    if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
        // On failure the previous schedule file stays in place and only the temporary one is
        // removed.
        unlink(temp.c_str());
        CCLog("local notifications: cannot write %s", target.c_str());
    }
}

}  // namespace

void LocalNotificationHelper::setBackend(LocalNotificationBackend backend) {
    notificationBackend() = std::move(backend);
}

void LocalNotificationHelper::setClock(std::function<time_t()> clock) {
    clockFunction() = std::move(clock);
}

void LocalNotificationHelper::cancelAllNotifications() {
    if (notificationBackend().cancelAll) {
        notificationBackend().cancelAll();
        return;
    }
    // The empty list is written too, so entries from an earlier run disappear from the file.
    schedule().clear();
    writeSchedule();
}

void LocalNotificationHelper::addDailyNotification(const char* text, int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        CCLog("local notification refused: %d:%d:%d is no time of day", hour, minute, second);
        return;
    }
    const std::string body = text != nullptr ? text : "";
    if (notificationBackend().addDaily) {
        notificationBackend().addDaily(body, hour, minute, second);
        return;
    }
    schedule().push_back({body, hour, minute, second});
    writeSchedule();
}

std::string LocalNotificationHelper::nextFireTime(time_t from, int hour, int minute, int second) {
    struct tm local {};
    localtime_r(&from, &local);
    struct tm wanted = local;
    wanted.tm_hour = hour;
    wanted.tm_min = minute;
    wanted.tm_sec = second;
    // -1 lets mktime work out whether daylight saving applies at the wanted time instead of
    // reusing the flag of `from`.
    wanted.tm_isdst = -1;
    time_t fire = mktime(&wanted);
    // An exact match counts as past: at 12:00:00, a 12:00:00 entry moves to tomorrow.
    if (fire <= from) {
        wanted = local;
        // Adding a calendar day, not 86400 seconds, keeps the wall-clock hour across a
        // daylight-saving change. mktime normalises the overflow, so 32 January becomes 1
        // February.
        wanted.tm_mday += 1;
        wanted.tm_hour = hour;
        wanted.tm_min = minute;
        wanted.tm_sec = second;
        wanted.tm_isdst = -1;
        fire = mktime(&wanted);
    }
    struct tm shown {};
    // The offset is read at the fire time, as it may differ from the offset at `from`.
    localtime_r(&fire, &shown);
    char text[96];
    const long offset = shown.tm_gmtoff;
    // The sign is printed separately, so the divisions need a positive value: -12600 seconds gives
    // 12600, then 3 and 30, printed as "-03:30".
    const long magnitude = offset < 0 ? -offset : offset;
    snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", shown.tm_year + 1900, shown.tm_mon + 1,
             shown.tm_mday, shown.tm_hour, shown.tm_min, shown.tm_sec, offset < 0 ? '-' : '+', magnitude / 3600,
             (magnitude % 3600) / 60);
    return text;
}
