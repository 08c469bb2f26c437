/*
 * Keeps two process-wide services: a registry that calls observers by notification name, and the
 * AlcApi object that callers get from current(). Each has its own mutex, and both are created on
 * first use.
 */
#include "audio/NotificationHub.h"

#include <algorithm>

#include "audio/AlcApi.h"

namespace audio {
namespace platform {

const char* const kCDN_BadAlContext = "kCDN_BadAlContext";
const char* const kCDN_AudioManagerInitialised = "kCDN_AudioManagerInitialised";
const char* const kCDN_AsynchLoadComplete = "kCDN_AsynchLoadComplete";

NotificationHub& NotificationHub::shared() {
    static NotificationHub* hub = new NotificationHub;  // lives for the whole process
    return *hub;
}

void NotificationHub::addObserver(const void* observer, const std::string& name, Callback callback) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Duplicates are not filtered: an observer registered twice for a name is called twice per
    // post.
    entries_.push_back({observer, name, std::move(callback)});
}

void NotificationHub::removeObserver(const void* observer) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.observer == observer; }),
                   entries_.end());
}

void NotificationHub::removeObserver(const void* observer, const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.observer == observer && e.name == name; }),
                   entries_.end());
}

void NotificationHub::post(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Callbacks may add or remove observers through the recursive lock, which would invalidate a
    // loop over entries_ itself. The copy also means that an observer removed by an earlier
    // callback of this post is still called.
    std::vector<Callback> snapshot;
    for (const Entry& e : entries_) {
        if (e.name == name) snapshot.push_back(e.callback);
    }
    for (const Callback& cb : snapshot) cb();
}

// ---- AlcApi -----------------------------------------------------------------------------

namespace {
std::mutex g_alcMutex;
std::shared_ptr<AlcApi> g_alcCurrent;
}  // namespace

std::shared_ptr<AlcApi> AlcApi::standard() {
    static std::shared_ptr<AlcApi> api = std::make_shared<AlcApi>();
    return api;
}

std::shared_ptr<AlcApi> AlcApi::current() {
    std::lock_guard<std::mutex> lock(g_alcMutex);
    // standard() takes no lock of its own, so calling it with g_alcMutex held cannot deadlock.
    return g_alcCurrent ? g_alcCurrent : standard();
}

void AlcApi::setCurrent(std::shared_ptr<AlcApi> api) {
    std::lock_guard<std::mutex> lock(g_alcMutex);
    // Null brings back the standard object; holders of the previous one keep it alive through
    // their shared pointers.
    g_alcCurrent = std::move(api);
}

}  // namespace platform
}  // namespace audio
