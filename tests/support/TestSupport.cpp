/*
 * Gives tests their fixture paths, scratch files, environment changes and captured log lines. The
 * scope guards make their change when built and undo it when destroyed, so nested guards on the
 * same variable or on the log sink must end in reverse order. Captured lines go through one mutex
 * shared by all captures, for writing and reading alike.
 */
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace enginetest {

std::string dataPath(const std::string& relative) {
    return std::string(ENGINE_TEST_DATA_DIR) + "/" + relative;
}

std::string generatedPath(const std::string& relative) {
    return std::string(ENGINE_TEST_GENERATED_DIR) + "/" + relative;
}

TempDir::TempDir() {
    // No dot before the random letters: the texture cache routes a file by any extension-like
    // text in its full path, so a folder drawn as "tmp.PvrQ52" would send "blue.png" to the
    // PVR loader.
    std::string pattern = sandboxPath() + "/tmp-XXXXXX";
    // mkdtemp replaces the X letters in place, so it needs a writable buffer with its own
    // terminator.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir() {
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const {
    return path_ + "/" + name;
}

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value) : name_(name) {
    const char* old = getenv(name.c_str());
    // Tells an unset variable from an empty one, since the destructor removes the first and
    // restores the second.
    hadValue_ = old != nullptr;
    // Copied before setenv, which may invalidate the pointer from getenv.
    if (old) oldValue_ = old;
    setenv(name.c_str(), value.c_str(), 1);
    active_ = true;
}

ScopedEnv ScopedEnv::unset(const std::string& name) {
    ScopedEnv env;
    env.name_ = name;
    const char* old = getenv(name.c_str());
    env.hadValue_ = old != nullptr;
    if (old) env.oldValue_ = old;
    unsetenv(name.c_str());
    env.active_ = true;
    return env;
}

ScopedEnv::ScopedEnv(ScopedEnv&& other) noexcept
    : name_(std::move(other.name_)),
      hadValue_(other.hadValue_),
      oldValue_(std::move(other.oldValue_)),
      active_(other.active_) {
    // Only one guard may restore the variable; the emptied one would otherwise act on a moved-out
    // name.
    other.active_ = false;
}

ScopedEnv::~ScopedEnv() {
    if (!active_) return;
    if (hadValue_) {
        setenv(name_.c_str(), oldValue_.c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

namespace {
std::mutex g_captureMutex;
}

LogCapture::LogCapture() : previous_(engine::setLogSink(this)) {}

LogCapture::~LogCapture() {
    engine::setLogSink(previous_);
}

void LogCapture::write(const char* line, size_t length) {
    std::lock_guard<std::mutex> lock(g_captureMutex);
    // Drops one newline at most: "a\n" with length 2 is stored as "a".
    if (length > 0 && line[length - 1] == '\n') --length;
    lines_.emplace_back(line, length);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(g_captureMutex);
    // The copy is made under the lock, so the caller's list does not change as more lines arrive.
    return lines_;
}

bool LogCapture::contains(const std::string& text) const {
    // Takes no lock here because count() does, and locking a std::mutex twice on one thread is not
    // allowed.
    return count(text) > 0;
}

size_t LogCapture::count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(g_captureMutex);
    size_t n = 0;
    for (const auto& l : lines_) {
        // Counts lines, not matches: a line holding the text twice adds one.
        if (l.find(text) != std::string::npos) ++n;
    }
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(g_captureMutex);
    lines_.clear();
}

bool writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened and an empty file give the same answer.
    if (!in) return std::string();
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace enginetest
