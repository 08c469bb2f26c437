#pragma once
// The seams of the game connection.  Set before the first Socket is made; read-only after.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <thread>

// One resolved IPv4 or IPv6 host.
struct ResolvedHost {
    int family = 0;               // AF_INET or AF_INET6
    int length = 0;               // 4 or 16
    unsigned char address[16] = {};
    std::string canonicalName;
};

struct NetConfig {
    // Whole connect (resolution excluded), in milliseconds.
    int connectTimeoutMs = 15000;
    // How long one command may wait for room in the send buffer, in milliseconds.
    int sendTimeoutMs = 2000;
    // TCP keepalive: idle seconds before the first probe, seconds between probes, probes.
    int keepAliveIdle = 60;
    int keepAliveInterval = 10;
    int keepAliveCount = 3;
    // Resolves `host` for `family`; returns 0 or a getaddrinfo error code (EAI_*).
    // Default: getaddrinfo with AI_CANONNAME.
    std::function<int(const char* host, int family, ResolvedHost& out)> resolver;
    // Wall clock of the log-file lines.  Default: time().
    std::function<time_t()> clock;
    // Starts a thread running `body`; false when it cannot.  Default: std::thread, detached
    // or handed back through `out` (null for a detached start).
    std::function<bool(std::function<void()> body, std::thread* out)> threadStarter;
    // SO_SNDBUF of the client socket; 0 keeps the system's size.
    int sendBufferSize = 0;
    // The folder of the two failure log files (ending in '/'); empty = the engine's writable path.
    std::string writableFolder;
};

// The configuration in force (defaults filled in).  Read on any thread.
const NetConfig& netConfig();
// Replaces the configuration; unset functions get their defaults.  Main thread, before any
// Socket exists.
void setNetConfig(const NetConfig& config);

// The default resolver: getaddrinfo (AI_CANONNAME), first address.
int defaultResolveHost(const char* host, int family, ResolvedHost& out);
