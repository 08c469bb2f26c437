// The main of every test executable: marks the main thread, sandboxes HOME and the XDG
// folders, pins the locale environment, and keeps engine log lines to print them only
// after a failed test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/GL.h"
#include "engine/support/CCLog.h"
#include "engine/support/MainThread.h"
#include "tests/support/TestSupport.h"

namespace {

std::string g_sandbox;

// Keeps the last 2,000 lines; printed by the listener when a test fails.
class RingLogSink : public engine::LogSink {
public:
    void write(const char* line, size_t length) override {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.emplace_back(line, length);
        if (lines_.size() > kKeep) lines_.pop_front();
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }
    void dump() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (lines_.empty()) return;
        fprintf(stdout, "---- engine log of the failed test (last %zu lines) ----\n", lines_.size());
        for (const auto& l : lines_) fwrite(l.data(), 1, l.size(), stdout);
        fprintf(stdout, "---- end of engine log ----\n");
        fflush(stdout);
    }

private:
    static constexpr size_t kKeep = 2000;
    std::mutex mutex_;
    std::deque<std::string> lines_;
};

RingLogSink g_ring;

class LogDumpListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { g_ring.clear(); }
    void OnTestEnd(const testing::TestInfo& info) override {
        if (info.result() != nullptr && info.result()->Failed()) g_ring.dump();
    }
};

// A GL call without a context is a bug of the test or of the code it runs, even when the call
// is harmless: it fails the test that made it.  Calls on the late-release path (objects
// released while the context goes away, or after it) are expected and not counted here.
uint64_t g_noContextBaseline = 0;

class NoContextGLCallListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        g_noContextBaseline = engine::gl::noContextCalls().unexpected;
    }
    void OnTestEnd(const testing::TestInfo&) override {
        uint64_t made = engine::gl::noContextCalls().unexpected - g_noContextBaseline;
        if (made != 0) {
            ADD_FAILURE() << made << " GL call(s) without a context; the first call of the process is "
                          << "logged as \"engine: GL call without a context: <name>\"";
        }
    }
};

void removeSandbox() {
    const char* keep = getenv("ENGINE_KEEP_TEST_TMP");
    if (keep != nullptr && strcmp(keep, "1") == 0) {
        fprintf(stderr, "test sandbox kept: %s\n", g_sandbox.c_str());
        return;
    }
    std::error_code ec;
    std::filesystem::remove_all(g_sandbox, ec);
}

void makeSandbox() {
    const char* tmp = getenv("TMPDIR");
    std::string base = (tmp != nullptr && *tmp != '\0') ? tmp : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/engine-test-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) {
        perror("mkdtemp");
        exit(2);
    }
    g_sandbox = buf.data();
    const char* sub[][2] = {{"HOME", "/home"},
                            {"XDG_CONFIG_HOME", "/config"},
                            {"XDG_DATA_HOME", "/data"},
                            {"XDG_CACHE_HOME", "/cache"}};
    for (auto& s : sub) {
        std::string dir = g_sandbox + s[1];
        std::filesystem::create_directories(dir);
        setenv(s[0], dir.c_str(), 1);
    }
    atexit(removeSandbox);
}

}  // namespace

namespace enginetest {
const std::string& sandboxPath() {
    return g_sandbox;
}

void acceptNoContextGLCalls() {
    g_noContextBaseline = engine::gl::noContextCalls().unexpected;
}
}  // namespace enginetest

int main(int argc, char** argv) {
    engine::markMainThread();
    makeSandbox();
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    // Run directly too, a test never opens the machine's sound device (CTest sets the same).
    setenv("ALSOFT_DRIVERS", "null", 0);

    testing::InitGoogleMock(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");

    const char* logMode = getenv("ENGINE_TEST_LOG");
    if (logMode == nullptr || strcmp(logMode, "stdout") != 0) {
        engine::setLogSink(&g_ring);
        testing::UnitTest::GetInstance()->listeners().Append(new LogDumpListener);
    }
    // Appended after the log dump listener: OnTestEnd runs in reverse order, so a failure
    // added here still makes the log of the test print.
    testing::UnitTest::GetInstance()->listeners().Append(new NoContextGLCallListener);
    int rc = RUN_ALL_TESTS();
    engine::setLogSink(nullptr);
    fflush(stdout);
    return rc;
}
