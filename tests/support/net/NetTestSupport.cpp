/*
 * Drives MessageHandler by hand on the calling thread and records what it posts. Each step runs
 * one update; posts of the observed names come back through the notification center into onPosted,
 * which copies them into a list that the waiting calls search. The environment half installs a
 * NetConfig for a test and puts a default one back at its end.
 */
#include "tests/support/net/NetTestSupport.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <time.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/framework/net/Msg.h"
#include "engine/base/CCSelectors.h"
#include "engine/support/CCNotificationCenter.h"

namespace nettest {

namespace {

const char* const kEvents[] = {"removeLoading", "reconnect", "netError", "connected", "connectError"};

// Returns -1 when the directory cannot be opened. Names starting with a dot are skipped, which
// leaves out "." and "..".
int countEntries(const char* path) {
    DIR* dir = opendir(path);
    if (dir == nullptr) return -1;
    int n = 0;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') ++n;
    }
    closedir(dir);
    return n;
}

}  // namespace

// The type names are initialised before their table is read, since the observers are registered
// under those names.
EventPump::EventPump() {
    initGoogleProtoTypeNames();
    auto* center = engine::CCNotificationCenter::sharedNotificationCenter();
    size_t count = 0;
    const GoogleProtoTypeEntry* entries = googleProtoTypeEntries(&count);
    for (size_t i = 0; i < count; ++i)
        center->addObserver(this, callfuncO_selector(EventPump::onPosted), entries[i].name, nullptr);
    for (const char* name : kEvents)
        center->addObserver(this, callfuncO_selector(EventPump::onPosted), name, nullptr);
    MessageHandler::getInstance();
}

EventPump::~EventPump() {
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
}

// A post without an object, or with one that is not a Msg, is not recorded. `onPost` gets a
// reference into the list, so a callback must not use it after clearing the list or pumping
// further.
void EventPump::onPosted(engine::CCObject* object) {
    Msg* msg = dynamic_cast<Msg*>(object);
    if (msg == nullptr) return;
    Posted posted;
    posted.name = msg->name != nullptr ? msg->name : "";
    posted.length = msg->length;
    if (msg->data != nullptr && msg->length > 0) posted.body.assign(msg->data, static_cast<size_t>(msg->length));
    posted.generation = msg->generation;
    posted.update = m_updates;
    m_posted.push_back(posted);
    if (onPost) onPost(m_posted.back());
}

void EventPump::step() {
    // Counted before the update, so posts of the first step carry 1.
    ++m_updates;
    MessageHandler::getInstance()->update(1.0f / 60);
}

// Steps at least once, even with a deadline of 0, and tests `done` before the clock, so a success
// on the last step still counts.
bool EventPump::pumpUntil(const std::function<bool()>& done, int deadlineMs) {
    const int64_t deadline = nowMs() + deadlineMs;
    for (;;) {
        step();
        if (done()) return true;
        if (nowMs() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void EventPump::pumpFor(int ms) {
    pumpUntil([] { return false; }, ms);
}

// Counts every post since the last clear(), so one recorded before the call already satisfies n =
// 1.
bool EventPump::waitFor(const std::string& name, int deadlineMs, size_t n) {
    return pumpUntil([&] { return count(name) >= n; }, deadlineMs);
}

std::vector<std::string> EventPump::names() const {
    std::vector<std::string> out;
    for (const Posted& p : m_posted) out.push_back(p.name);
    return out;
}

size_t EventPump::count(const std::string& name) const {
    size_t n = 0;
    for (const Posted& p : m_posted)
        if (p.name == name) ++n;
    return n;
}

time_t fixedClock() {
    tm when;
    std::memset(&when, 0, sizeof when);
    // tm_year counts from 1900 and tm_mon from 0, so 11 is December.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 7;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 3;
    return timegm(&when);
}

// tzset() makes the C library take up the TZ value set by `m_tz`. `adjust` runs after the
// defaults, so it can override them.
NetEnvironment::NetEnvironment(const std::function<void(NetConfig&)>& adjust) : m_tz("TZ", "UTC") {
    tzset();
    m_config.writableFolder = m_dir.path() + "/";
    m_config.clock = &fixedClock;
    if (adjust) adjust(m_config);
    setNetConfig(m_config);
}

// Runs before the members are destroyed, so the configuration stops naming the folder while
// `m_dir` still exists.
NetEnvironment::~NetEnvironment() {
    setNetConfig(NetConfig());
}

void NetEnvironment::apply() {
    setNetConfig(m_config);
}

std::string NetEnvironment::logFile(const char* name) const {
    return m_dir.path() + "/" + name;
}

std::string NetEnvironment::readLog(const char* name) const {
    return enginetest::readFile(logFile(name));
}

std::function<int(const char*, int, ResolvedHost&)> resolverFailingWith(int code) {
    return [code](const char* host, int family, ResolvedHost& out) {
        in_addr numeric;
        // inet_pton accepts only full dotted IPv4 here; an IPv6 literal such as "::1" gets `code`,
        // with `out` untouched.
        if (std::strcmp(host, "localhost") == 0 || inet_pton(AF_INET, host, &numeric) == 1)
            return defaultResolveHost(host, family, out);
        return code;
    };
}

int threadCount() {
    return countEntries("/proc/self/task");
}

// Includes the descriptor opendir itself holds while counting, so compare two counts rather than
// reading one as exact.
int descriptorCount() {
    return countEntries("/proc/self/fd");
}

int64_t nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Whole milliseconds, rounded down: 2 s and 345678901 ns give 2345.
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace nettest
