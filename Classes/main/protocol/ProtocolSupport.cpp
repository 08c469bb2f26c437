/*
 * Converts received bytes into protobuf messages and built messages into bytes, writing failures
 * through CCLog. parseOrReport runs parse and, when that fails, asks one process-wide limiter
 * whether the failure gets a line or is only counted. The limiter's clock and per-name records are
 * touched only under its mutex. serialize and routeRuntimeLog write their lines without consulting
 * it.
 */
#include "Classes/main/protocol/ProtocolSupport.h"

#include <chrono>
#include <climits>
#include <map>
#include <mutex>

#include <google/protobuf/stubs/common.h>

#include "engine/support/CCLog.h"

namespace q7proto {
namespace {

constexpr int64_t kReportIntervalMs = 60 * 1000;

int64_t steadyMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct ReportState {
    // The initial 0 is not compared with the clock: a record is created only by a failure that is
    // about to be logged, and the same locked block stores the real time.
    int64_t lastLoggedMs = 0;
    unsigned long suppressed = 0;
};

// Names are the literal message names of our handlers, so the map stays small.
struct ReportLimiter {
    std::mutex mutex;
    MillisecondClock clock = nullptr;
    std::map<std::string, ReportState> byName;
};

ReportLimiter& limiter() {
    static ReportLimiter* instance = new ReportLimiter;  // never destroyed: used until exit
    return *instance;
}

void routeRuntimeLog(google::protobuf::LogLevel level, const char* filename, int line,
                     const std::string& message) {
    const char* name = "INFO";
    switch (level) {
        case google::protobuf::LOGLEVEL_INFO: name = "INFO"; break;
        case google::protobuf::LOGLEVEL_WARNING: name = "WARNING"; break;
        case google::protobuf::LOGLEVEL_ERROR: name = "ERROR"; break;
        case google::protobuf::LOGLEVEL_FATAL: name = "FATAL"; break;
    }
    CCLog("[libprotobuf %s %s:%d] %s", name, filename != nullptr ? filename : "?", line, message.c_str());
}

}  // namespace

const char* toString(ParseResult result) {
    switch (result) {
        case ParseResult::Ok: return "ok";
        case ParseResult::TooLarge: return "too large";
        case ParseResult::Malformed: return "malformed";
        case ParseResult::MissingRequired: return "missing required fields";
    }
    return "unknown";
}

ParseResult parse(const void* data, size_t size, google::protobuf::MessageLite* message) {
    // Clearing comes before the checks because the early returns below do not reach the parser; a
    // refused body would otherwise leave the fields of an earlier parse in place.
    message->Clear();
    // Checked before the size is narrowed to the runtime's int.
    if (size > kMaxBodyBytes) return ParseResult::TooLarge;
    // A null pointer with size 0 goes on as an empty body: Ok when the message has no required
    // field, MissingRequired when it has one.
    if (data == nullptr && size != 0) return ParseResult::Malformed;
    // The partial parse never logs; the required-field test is ours, so a failure is reported
    // once by parseOrReport rather than on every body by the runtime.
    if (!message->ParsePartialFromArray(data, static_cast<int>(size))) return ParseResult::Malformed;
    if (!message->IsInitialized()) return ParseResult::MissingRequired;
    return ParseResult::Ok;
}

bool parseOrReport(const char* name, const void* data, size_t size, google::protobuf::MessageLite* message) {
    const ParseResult result = parse(data, size, message);
    if (result == ParseResult::Ok) return true;
    const char* shown = name != nullptr ? name : "?";
    ReportLimiter& l = limiter();
    unsigned long more = 0;
    {
        std::lock_guard<std::mutex> lock(l.mutex);
        // The clock runs while the mutex is held, so an installed clock must not call
        // setReportClock, resetReportLimiter or a failing parseOrReport: the mutex is not
        // recursive.
        const int64_t now = l.clock != nullptr ? l.clock() : steadyMillis();
        auto it = l.byName.find(shown);
        // With failures at 0, 10000 and 59999 ms the first is logged and two are counted; one at
        // 60000 is no longer inside the interval and logs "(2 more)". Counting leaves lastLoggedMs
        // alone, so a steady stream of failures still gets its line each interval.
        if (it != l.byName.end() && now - it->second.lastLoggedMs < kReportIntervalMs) {
            ++it->second.suppressed;
            return false;
        }
        if (it == l.byName.end()) it = l.byName.emplace(shown, ReportState()).first;
        // Copied out under the lock so that the CCLog call can run after the mutex is released.
        more = it->second.suppressed;
        it->second.suppressed = 0;
        it->second.lastLoggedMs = now;
    }
    if (more > 0) {
        CCLog("protocol: %s body of %zu bytes not applied (%s) (%lu more)", shown, size, toString(result), more);
    } else {
        CCLog("protocol: %s body of %zu bytes not applied (%s)", shown, size, toString(result));
    }
    return false;
}

bool serialize(const google::protobuf::MessageLite& message, std::string* out) {
    if (out == nullptr) return false;
    out->clear();
    if (!message.IsInitialized()) {
        CCLog("protocol: %s not serialised (missing required fields)", message.GetTypeName().c_str());
        return false;
    }
    if (message.ByteSizeLong() > static_cast<size_t>(INT_MAX)) {
        CCLog("protocol: %s not serialised (too large)", message.GetTypeName().c_str());
        return false;
    }
    // The partial form skips the runtime's own required-field check, which IsInitialized has
    // already covered above.
    return message.SerializePartialToString(out);
}

void initialise() {
    GOOGLE_PROTOBUF_VERIFY_VERSION;
    google::protobuf::SetLogHandler(&routeRuntimeLog);
}

MillisecondClock setReportClock(MillisecondClock clock) {
    ReportLimiter& l = limiter();
    std::lock_guard<std::mutex> lock(l.mutex);
    MillisecondClock previous = l.clock;
    // Times already recorded are not converted. A name logged at 5000000 ms gives a negative
    // difference under a new clock starting at 0 and counts as recent; resetReportLimiter drops
    // such records.
    l.clock = clock;
    return previous;
}

void resetReportLimiter() {
    ReportLimiter& l = limiter();
    std::lock_guard<std::mutex> lock(l.mutex);
    l.byName.clear();
}

}  // namespace q7proto
