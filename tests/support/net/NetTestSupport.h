#pragma once
// Test-only support of the net tests: the main-thread event pump and the per-test network
// environment (writable folder, user defaults, time zone and clock).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/framework/net/NetConfig.h"
#include "engine/base/CCObject.h"
#include "tests/support/TestSupport.h"

namespace nettest {

// One post seen by the pump.
struct Posted {
    std::string name;
    int length = 0;
    std::string body;
    uint64_t generation = 0;
    int update = 0;  // which update call posted it
};

// Stands for the main loop: observes every message name and the five connection events, and
// runs MessageHandler's update every millisecond.
class EventPump : public engine::CCObject {
public:
    EventPump();
    ~EventPump() override;

    void onPosted(engine::CCObject* object);
    // One update of the handler.
    void step();
    // Steps every 1 ms until `done` holds (true) or `deadlineMs` pass (false).
    bool pumpUntil(const std::function<bool()>& done, int deadlineMs);
    // Steps for `ms` milliseconds.
    void pumpFor(int ms);
    // Steps until `count` posts of `name` were seen.
    bool waitFor(const std::string& name, int deadlineMs, size_t count = 1);

    std::vector<std::string> names() const;
    size_t count(const std::string& name) const;
    const std::vector<Posted>& posted() const { return m_posted; }
    void clear() { m_posted.clear(); }
    // Called inside each post, after recording.
    std::function<void(const Posted&)> onPost;

private:
    std::vector<Posted> m_posted;
    int m_updates = 0;
};

// The 7th of December 2026, 09:05:03 UTC: the clock of every net test.
time_t fixedClock();

// Per test: a temporary writable folder for the log files, user defaults in the sandbox,
// TZ=UTC and the fixed clock.  `adjust` may change the configuration further.
class NetEnvironment {
public:
    explicit NetEnvironment(const std::function<void(NetConfig&)>& adjust = nullptr);
    ~NetEnvironment();
    const std::string& folder() const { return m_dir.path(); }
    std::string logFile(const char* name) const;
    std::string readLog(const char* name) const;
    NetConfig& config() { return m_config; }
    // Applies config() again after changes.
    void apply();

private:
    enginetest::TempDir m_dir;
    enginetest::ScopedEnv m_tz;
    NetConfig m_config;
};

// A resolver that answers a fixed getaddrinfo code for every name except "localhost" and
// numeric IPv4 hosts, which resolve for real.
std::function<int(const char*, int, ResolvedHost&)> resolverFailingWith(int code);

// Threads and descriptors of this process right now.
int threadCount();
int descriptorCount();

// Monotonic milliseconds.
int64_t nowMs();

}  // namespace nettest
