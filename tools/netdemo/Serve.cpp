/*
 * Runs a single-threaded poll loop that accepts connections, gathers their bytes and prints a line
 * for each complete client frame. A connection's bytes collect in `pending` until a whole frame is
 * there, since a read may end anywhere in one. Each round closes the connections whose time has
 * come, then reads, then accepts, and entries are looked up by descriptor because closing one
 * shifts the rest. Nothing is sent back, and errors in setting up the listener end the call with
 * 1.
 */
#include "tools/netdemo/Serve.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace netloop {

namespace {

constexpr uint32_t kClientMarker = 10000;
constexpr uint32_t kMaxBody = 1u << 20;

int64_t serveNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

uint32_t wordAt(const std::string& bytes, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    // The top byte is widened first: as a plain int, a byte of 0x80 or more shifted by 24 would
    // reach the sign bit. The caller makes sure that four bytes are there.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

struct Connection {
    int fd = -1;
    int number = 0;
    std::string pending;
    int64_t closeAt = -1;  // steady milliseconds, or -1
};

}  // namespace

std::string describeClientFrame(const std::string& body) {
    if (body.find("\"Command\":\"PlatformLogin\"") != std::string::npos) {
        const bool reconnect = body.find("\"Reconnect\":\"1\"") != std::string::npos;
        return "PlatformLogin " + std::to_string(body.size()) + " bytes reconnect=" + (reconnect ? "1" : "0");
    }
    std::string prefix;
    int spaces = 0;
    for (char c : body) {
        // Stops before the second space: "GetRanks 1 2" gives "GetRanks 1 12 bytes", where 12 is
        // the length of the whole body.
        if (c == ' ' && ++spaces == 2) break;
        if (prefix.size() == 40) break;
        const unsigned char u = static_cast<unsigned char>(c);
        prefix += (u >= 0x20 && u < 0x7f) ? c : '?';
    }
    if (prefix.empty()) prefix = "(empty)";
    return prefix + " " + std::to_string(body.size()) + " bytes";
}

int serve(int port, int closeAfterLoginSeconds, const std::atomic<bool>& stop, FILE* out) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        std::fprintf(stderr, "netdemo: socket: %s\n", std::strerror(errno));
        return 1;
    }
    int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 8) != 0) {
        std::fprintf(stderr, "netdemo: cannot listen on 127.0.0.1:%d: %s\n", port, std::strerror(errno));
        ::close(listener);
        return 1;
    }
    // With port 0 the system picks the port, so the bound address is read back for the printed
    // line.
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::fprintf(out, "netdemo: serving on 127.0.0.1:%d\n", ntohs(address.sin_port));
    std::fflush(out);

    std::vector<Connection> connections;
    int accepted = 0;
    auto closeConnection = [&](size_t i, const char* why) {
        std::fprintf(out, "connection %d closed (%s)\n", connections[i].number, why);
        std::fflush(out);
        ::close(connections[i].fd);
        connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
    };
    while (!stop.load()) {
        std::vector<pollfd> fds;
        fds.push_back(pollfd{listener, POLLIN, 0});
        int64_t wait = 200;  // also how soon a stop request is seen
        const int64_t now = serveNowMs();
        for (const Connection& c : connections) {
            fds.push_back(pollfd{c.fd, POLLIN, 0});
            // The wait shrinks to the nearest close: 50 ms away gives 50. A close already due
            // gives 0, as a negative timeout would make poll wait without end.
            if (c.closeAt >= 0) wait = std::max<int64_t>(0, std::min(wait, c.closeAt - now));
        }
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(wait));
        // An interrupted wait is no error: the round goes on without reads and the loop then tests
        // `stop`.
        if (ready < 0 && errno != EINTR) {
            std::fprintf(stderr, "netdemo: poll: %s\n", std::strerror(errno));
            break;
        }
        // Scheduled closes first, then reads (the vector shrinks as connections go).
        for (size_t i = connections.size(); i-- > 0;) {
            if (connections[i].closeAt >= 0 && serveNowMs() >= connections[i].closeAt)
                closeConnection(i, "after the login");
        }
        if (ready <= 0) continue;
        // Entry 0 is the listener, so the walk ends at 1. New connections are accepted after it,
        // so a descriptor number freed in this round cannot come back and match an old entry.
        for (size_t k = fds.size(); k-- > 1;) {
            if (fds[k].revents == 0) continue;
            size_t i = 0;
            while (i < connections.size() && connections[i].fd != fds[k].fd) ++i;
            if (i == connections.size()) continue;  // closed above
            Connection& c = connections[i];
            char buffer[4096];
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closeConnection(i, n == 0 ? "by the client" : std::strerror(errno));
                continue;
            }
            c.pending.append(buffer, static_cast<size_t>(n));
            bool bad = false;
            while (c.pending.size() >= 8) {
                const uint32_t marker = wordAt(c.pending, 0);
                const uint32_t size = wordAt(c.pending, 4);
                if (marker != kClientMarker || size > kMaxBody) {
                    bad = true;
                    break;
                }
                // `size` is at most 1 MiB here, so 8 + size cannot wrap. A frame with a 5-byte
                // body needs 13 bytes; with fewer it waits for the next read.
                if (c.pending.size() < 8 + size) break;
                const std::string body = c.pending.substr(8, size);
                c.pending.erase(0, 8 + size);
                const std::string line = describeClientFrame(body);
                std::fprintf(out, "%s\n", line.c_str());
                std::fflush(out);
                // The first login sets the time; a later one finds closeAt set and leaves it.
                if (closeAfterLoginSeconds >= 0 && c.closeAt < 0 && line.rfind("PlatformLogin ", 0) == 0) {
                    c.closeAt = serveNowMs() + int64_t{closeAfterLoginSeconds} * 1000;
                }
            }
            // Closed after the loop, because closing erases the element that `c` refers to.
            if (bad) closeConnection(i, "not a client frame");
        }
        if (fds[0].revents & POLLIN) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                Connection c;
                c.fd = fd;
                c.number = ++accepted;
                connections.push_back(c);
                std::fprintf(out, "connection %d accepted\n", c.number);
                std::fflush(out);
            }
        }
    }
    for (const Connection& c : connections) ::close(c.fd);
    ::close(listener);
    return 0;
}

}  // namespace netloop
