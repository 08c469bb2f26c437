// A raw HTTP peer on the game-server loopback: it adds to the loopback's listener and
// connection only the reading of one request head and its Content-Length body.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <strings.h>

#include <poll.h>
#include <sys/socket.h>

#include "tools/httpdemo/loopback/HttpLoopback.h"
#include "tools/netdemo/Loopback.h"

namespace httploop {

namespace {

// Upper bound on what one request may carry into the peer.
constexpr size_t kMaxRequestBytes = 1u << 20;

// The Content-Length value of a request head, or 0.
size_t contentLength(const std::string& head) {
    // Walks the head line by line; lines without a colon, such as the usual request line, are
    // passed over.
    size_t at = 0;
    while (true) {
        size_t eol = head.find("\r\n", at);
        if (eol == std::string::npos) return 0;
        std::string line = head.substr(at, eol - at);
        at = eol + 2;
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // strncasecmp looks at only the first `colon` characters, so a header named "Content"
        // would match too; requiring the colon at 14, the length of the full name, rules that out.
        if (strncasecmp(line.c_str(), "Content-Length", colon) == 0 && colon == 14) {
            return static_cast<size_t>(std::strtoull(line.c_str() + colon + 1, nullptr, 10));
        }
    }
}

}  // namespace

RawPeer::RawPeer() : m_server(new netloop::FakeGameServer()) {}

RawPeer::~RawPeer() = default;

int RawPeer::port() const {
    return m_server->port();
}

std::string RawPeer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port()) + path;
}

bool RawPeer::accepted() const {
    // Stays true when readRequest() fails after the accept, which tells a client that never
    // connected from one whose request was incomplete.
    return m_peer != nullptr;
}

bool RawPeer::readRequest(int deadlineMs, int acceptDeadlineMs) {
    // One deadline covers both the accept and the reading, so time spent waiting for the
    // connection is taken from the time for the request.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    auto left = [&] {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<int64_t>(0, ms.count()));
    };
    m_head.clear();
    m_body.clear();
    m_extra.clear();
    // Replaces the connection of an earlier call. With limits of 5000 and 200 ms the accept gives
    // up after 200.
    m_peer = m_server->accept(acceptDeadlineMs >= 0 ? std::min(acceptDeadlineMs, deadlineMs) : deadlineMs);
    if (!m_peer) return false;

    std::string data;
    size_t headEnd = std::string::npos;
    size_t wanted = 0;
    while (true) {
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                headEnd += 4;
                // The full length to wait for: a head of 120 bytes announcing 30 gives 150. The
                // announced length is capped at kMaxRequestBytes, which also keeps the sum from
                // overflowing.
                wanted = headEnd + std::min(contentLength(data.substr(0, headEnd)), kMaxRequestBytes);
            }
        }
        if (headEnd != std::string::npos && data.size() >= wanted) break;
        // Bounds the buffer when the end of the head never comes.
        if (data.size() > kMaxRequestBytes * 2) return false;
        pollfd pfd = {m_peer->fd(), POLLIN, 0};
        int wait = left();
        if (wait == 0) return false;
        int rc = ::poll(&pfd, 1, wait);
        // An interrupted poll goes round again, and left() then gives only the time that remains.
        if (rc < 0 && errno == EINTR) continue;
        if (rc <= 0) return false;
        char buffer[16384];
        ssize_t n = ::recv(m_peer->fd(), buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the client closed its side before the request was complete.
        if (n <= 0) return false;
        data.append(buffer, static_cast<size_t>(n));
    }
    m_head = data.substr(0, headEnd);
    m_body = data.substr(headEnd, wanted - headEnd);
    // One recv may bring more than was announced; the surplus is kept for readExtra().
    m_extra = data.substr(wanted);
    return true;
}

const std::string& RawPeer::readExtra(int waitMs) {
    if (!m_peer || m_peer->fd() < 0) return m_extra;
    pollfd pfd = {m_peer->fd(), POLLIN, 0};
    // Makes a single read of at most 4096 bytes and appends it, so repeated calls add up. A wait
    // of 0 only picks up what has already arrived.
    if (::poll(&pfd, 1, waitMs) > 0) {
        char buffer[4096];
        ssize_t n = ::recv(m_peer->fd(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) m_extra.append(buffer, static_cast<size_t>(n));
    }
    return m_extra;
}

bool RawPeer::send(const std::string& bytes) {
    return m_peer != nullptr && m_peer->send(bytes);
}

void RawPeer::closeFin() {
    if (m_peer) m_peer->closeFin();
}

void RawPeer::closeReset() {
    if (m_peer) m_peer->closeReset();
}

}  // namespace httploop
