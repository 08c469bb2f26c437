/*
 * Holds the connection settings in one atomic pointer and supplies the default resolver, clock and
 * thread starter. Setting a configuration fills its empty functions and publishes a fresh copy;
 * readers on other threads load the pointer without a lock. Replaced copies are kept, so a
 * reference obtained earlier stays valid.
 */
#include "Classes/framework/net/NetConfig.h"

#include <netdb.h>
#include <sys/socket.h>
#include <netinet/in.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>
#include <system_error>

namespace {

NetConfig withDefaults(NetConfig config) {
    if (!config.resolver) config.resolver = &defaultResolveHost;
    if (!config.clock) config.clock = [] { return time(nullptr); };
    if (!config.threadStarter) {
        // With a null out the thread is detached. Otherwise *out must not already hold a running
        // thread, because assigning over a joinable std::thread ends the process.
        config.threadStarter = [](std::function<void()> body, std::thread* out) {
            try {
                std::thread thread(std::move(body));
                if (out != nullptr) *out = std::move(thread);
                else thread.detach();
                return true;
            } catch (const std::system_error&) {
                return false;
            }
        };
    }
    return config;
}

// Never freed: detached connect threads read it until the process ends.
std::atomic<NetConfig*>& configSlot() {
    static std::atomic<NetConfig*> config{new NetConfig(withDefaults(NetConfig()))};
    return config;
}

}  // namespace

const NetConfig& netConfig() {
    return *configSlot().load(std::memory_order_acquire);
}

void setNetConfig(const NetConfig& config) {
    // Earlier values stay alive (and reachable): a detached connect thread may still read one.
    static std::mutex* mutex = new std::mutex();
    static std::vector<NetConfig*>* retired = new std::vector<NetConfig*>();
    std::lock_guard<std::mutex> lock(*mutex);
    // Store the old pointer before swapping, under the lock, so two concurrent setters cannot
    // retire the same copy twice.
    retired->push_back(configSlot().load(std::memory_order_acquire));
    configSlot().store(new NetConfig(withDefaults(config)), std::memory_order_release);
}

// On failure out is left untouched. On success the address bytes stay in network order, 16 of them
// for IPv6 and 4 otherwise.
int defaultResolveHost(const char* host, int family, ResolvedHost& out) {
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* result = nullptr;
    int rc = getaddrinfo(host, nullptr, &hints, &result);
    if (rc != 0) return rc;
    if (result == nullptr) return EAI_NODATA;
    out.family = result->ai_family;
    if (result->ai_family == AF_INET6) {
        out.length = 16;
        std::memcpy(out.address, &reinterpret_cast<sockaddr_in6*>(result->ai_addr)->sin6_addr, 16);
    } else {
        out.length = 4;
        std::memcpy(out.address, &reinterpret_cast<sockaddr_in*>(result->ai_addr)->sin_addr, 4);
    }
    // Copied into out before the list is freed; without a canonical name the requested host stands
    // in.
    out.canonicalName = result->ai_canonname != nullptr ? result->ai_canonname : host;
    freeaddrinfo(result);
    return 0;
}
