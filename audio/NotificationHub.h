#pragma once
// The sound classes' own notifications ("kCDN_BadAlContext", "kCDN_AudioManagerInitialised",
// "kCDN_AsynchLoadComplete", ...).  Unlike the engine's notification centre it may be used
// from any thread: a post calls every observer of the name, in registration order,
// synchronously on the posting thread.  Observers are called from a snapshot under a
// recursive lock, so removing an observer from another thread waits for a running delivery.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace audio {
namespace platform {

extern const char* const kCDN_BadAlContext;
extern const char* const kCDN_AudioManagerInitialised;
extern const char* const kCDN_AsynchLoadComplete;

class NotificationHub {
public:
    using Callback = std::function<void()>;

    static NotificationHub& shared();

    void addObserver(const void* observer, const std::string& name, Callback callback);
    // Removes every registration of `observer`.
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const std::string& name);
    void post(const std::string& name);

private:
    struct Entry {
        const void* observer;
        std::string name;
        Callback callback;
    };
    std::recursive_mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace platform
}  // namespace audio
