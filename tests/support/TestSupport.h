#pragma once
// Helpers shared by every test executable.  Tests never depend on the working directory.
#include <string>
#include <vector>

#include "engine/support/CCLog.h"

namespace enginetest {

// Absolute path of a reviewed fixture under tests/data/, e.g. dataPath("core/x.plist").
std::string dataPath(const std::string& relative);
// Absolute path of a fixture generated at build time under <build>/tests/generated/.
std::string generatedPath(const std::string& relative);
// The per-process sandbox folder that HOME and the XDG folders point into.
const std::string& sandboxPath();

// A fresh folder inside the sandbox, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;

private:
    std::string path_;
};

// Sets (or, with unset(), removes) an environment variable for the scope, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const std::string& name, const std::string& value);
    static ScopedEnv unset(const std::string& name);
    ~ScopedEnv();
    ScopedEnv(ScopedEnv&& other) noexcept;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ScopedEnv& operator=(ScopedEnv&&) = delete;

private:
    ScopedEnv() = default;
    std::string name_;
    bool hadValue_ = false;
    std::string oldValue_;
    bool active_ = false;
};

// Records every engine log line written while it lives (and restores the previous sink).
// Lines are kept whole, "Engine: " prefix included, without the trailing newline.
class LogCapture : public engine::LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void write(const char* line, size_t length) override;
    std::vector<std::string> lines() const;
    // Whether some line contains `text`.
    bool contains(const std::string& text) const;
    // How many lines contain `text`.
    size_t count(const std::string& text) const;
    void clear();

private:
    engine::LogSink* previous_;
    std::vector<std::string> lines_;
};

// Writes `data` to `path` (creating or truncating it); false on failure.
bool writeFile(const std::string& path, const std::string& data);
// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::string& path);

// Accepts the GL calls without a context made so far in this test: for tests of the
// no-context table itself (every other such call fails the test that made it).
void acceptNoContextGLCalls();

// Drains the current autorelease pool, as the end of a frame would.
void drainPool();
// Pushes an autorelease pool when there is none, so that a test can count live objects
// before the first autorelease of the process creates the pool's own objects.
void ensurePool();

}  // namespace enginetest
