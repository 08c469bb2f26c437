/*
 * Plays the server side of a TCP connection on the loopback address, for exercising a client.
 * FakeGameServer binds a port and hands out a Peer for each accepted connection; the Peer sends
 * raw bytes, in one go or cut into pieces, reads client frames and closes the connection in
 * different ways. Script runs a list of steps against one Peer on its own thread, so steps are
 * added first, then start() is called, then finish() joins. Waits for input are measured against a
 * monotonic deadline.
 */
#include "tools/netdemo/Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace netloop {

namespace {

// Lowest byte first, whatever the host's byte order: 10000 goes out as 10 27 00 00.
void putLE(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

int64_t nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool writeAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would by default end the process. send may take only part of the data, hence the
        // loop.
        ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Reads exactly n bytes before `deadline` (monotonic ms).
bool readExact(int fd, char* out, size_t n, int64_t deadline) {
    while (n > 0) {
        // The time left is worked out anew on each round, so interrupted polls and data arriving
        // in small pieces cannot stretch the deadline. On failure the bytes already read are lost
        // to the caller.
        int64_t left = deadline - nowMs();
        if (left <= 0) return false;
        pollfd pfd = {fd, POLLIN, 0};
        int rc = ::poll(&pfd, 1, static_cast<int>(left));
        if (rc < 0 && errno == EINTR) continue;
        if (rc <= 0) return false;
        ssize_t r = ::recv(fd, out, n, 0);
        if (r < 0 && errno == EINTR) continue;
        // A result of 0 means the other side has closed its sending half, so the missing bytes
        // will not come.
        if (r <= 0) return false;
        out += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

int loopbackSocket(int receiveBuffer, int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Set before listening because accepted sockets inherit the buffer size, and TCP settles its
    // window scaling during the handshake.
    if (receiveBuffer > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which boundPort then reads back. The socket is
    // returned bound but not yet listening.
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int boundPort(int fd) {
    sockaddr_in address;
    socklen_t size = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
    return ntohs(address.sin_port);
}

}  // namespace

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string serverFrame(int number, int sequence, const std::string& body, int64_t lengthOverride,
                        uint32_t w0, uint32_t w4) {
    // A 20-byte header of five little-endian words comes before the body. The override changes
    // only the announced length: a 5-byte body with an override of 100 still puts 25 bytes on the
    // wire.
    std::string out;
    putLE(out, w0);
    putLE(out, static_cast<uint32_t>(number));
    uint32_t length = lengthOverride == kNoOverride ? static_cast<uint32_t>(body.size())
                                                    : static_cast<uint32_t>(lengthOverride);
    putLE(out, length);
    putLE(out, static_cast<uint32_t>(sequence));
    putLE(out, w4);
    out += body;
    return out;
}

std::string clientFrame(const std::string& body) {
    // The counterpart of readClientFrame, which expects the same 10000 marker. The body "abc"
    // gives 11 bytes: the marker, the length 3 and the text.
    std::string out;
    putLE(out, 10000);
    putLE(out, static_cast<uint32_t>(body.size()));
    out += body;
    return out;
}

Peer::Peer(int fd) : m_fd(fd) {
    int on = 1;
    // Without TCP_NODELAY the kernel could hold back small writes and join them, which would undo
    // the cuts made by sendChunks and splitSweep.
    setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

Peer::~Peer() {
    if (m_fd >= 0) ::close(m_fd);
}

bool Peer::send(const std::string& bytes) {
    return m_fd >= 0 && writeAll(m_fd, bytes.data(), bytes.size());
}

bool Peer::sendChunks(const std::string& bytes, const std::vector<size_t>& sizes, int gapMs) {
    size_t offset = 0;
    // Ten bytes with sizes 3 and 4 go out as 3, pause, 4, pause, then the remaining 3 at once.
    // Sizes beyond the end are cut or ignored.
    for (size_t size : sizes) {
        if (offset >= bytes.size()) break;
        size_t n = std::min(size, bytes.size() - offset);
        if (!writeAll(m_fd, bytes.data() + offset, n)) return false;
        offset += n;
        sleepMs(gapMs);
    }
    if (offset < bytes.size()) return writeAll(m_fd, bytes.data() + offset, bytes.size() - offset);
    return true;
}

bool Peer::splitSweep(const std::string& stream, int gapMs) {
    // The whole stream is sent once for each inner cut: 4 bytes go as 1+3, 2+2 and 3+1, three
    // copies in all. A stream shorter than two bytes has no inner cut, so nothing is sent and the
    // result is true.
    for (size_t k = 1; k < stream.size(); ++k) {
        if (!writeAll(m_fd, stream.data(), k)) return false;
        sleepMs(gapMs);
        if (!writeAll(m_fd, stream.data() + k, stream.size() - k)) return false;
    }
    return true;
}

bool Peer::readClientFrame(std::string* body, int deadlineMs, uint32_t maxBody) {
    // One deadline covers header and body together.
    const int64_t deadline = nowMs() + deadlineMs;
    unsigned char header[8];
    if (!readExact(m_fd, reinterpret_cast<char*>(header), 8, deadline)) return false;
    uint32_t marker = header[0] | (header[1] << 8) | (header[2] << 16) | (uint32_t(header[3]) << 24);
    uint32_t length = header[4] | (header[5] << 8) | (header[6] << 16) | (uint32_t(header[7]) << 24);
    // The length is checked before the buffer is allocated, so a wild value costs no memory. The
    // header has been consumed by then, so after a refusal the connection no longer stands at a
    // frame boundary.
    if (marker != 10000 || length > maxBody) return false;
    std::string data(length, '\0');
    if (length > 0 && !readExact(m_fd, &data[0], length, deadline)) return false;
    if (body != nullptr) *body = std::move(data);
    return true;
}

void Peer::halfClose() {
    ::shutdown(m_fd, SHUT_WR);
}

void Peer::closeFin() {
    if (m_fd >= 0) ::close(m_fd);
    // The -1 keeps the destructor from closing a descriptor number that may since have been
    // reused, and makes a later send() return false.
    m_fd = -1;
}

void Peer::closeReset() {
    if (m_fd < 0) return;
    // Linger switched on with a time of zero makes close drop unsent data and send a reset instead
    // of the ordinary shutdown.
    linger option = {1, 0};
    setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &option, sizeof option);
    ::close(m_fd);
    m_fd = -1;
}

FakeGameServer::FakeGameServer() : FakeGameServer(Options()) {}

FakeGameServer::FakeGameServer(const Options& options) {
    m_fd = loopbackSocket(options.receiveBuffer, options.port);
    if (m_fd < 0) return;
    m_port = boundPort(m_fd);
    // A port that is bound but not listening refuses connections, and holding it keeps others from
    // taking it.
    if (options.refuse) return;
    if (options.fullBacklog) {
        ::listen(m_fd, 0);
        // One connection that is never accepted fills the queue; later SYNs are dropped.
        m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address;
        std::memset(&address, 0, sizeof address);
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(m_port));
        ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        return;
    }
    ::listen(m_fd, 64);
}

FakeGameServer::~FakeGameServer() {
    if (m_filler >= 0) ::close(m_filler);
    if (m_fd >= 0) ::close(m_fd);
}

std::unique_ptr<Peer> FakeGameServer::accept(int deadlineMs) {
    const int64_t deadline = nowMs() + deadlineMs;
    for (;;) {
        int64_t left = deadline - nowMs();
        if (left <= 0) return nullptr;
        pollfd pfd = {m_fd, POLLIN, 0};
        int rc = ::poll(&pfd, 1, static_cast<int>(left));
        if (rc < 0 && errno == EINTR) continue;
        if (rc <= 0) return nullptr;
        int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // A waiting connection can vanish between poll and accept4, so these errors go back to
            // waiting under the same deadline.
            if (errno == EINTR || errno == EAGAIN) continue;
            return nullptr;
        }
        ++m_accepts;
        return std::unique_ptr<Peer>(new Peer(fd));
    }
}

Script& Script::then(Step step) {
    // Steps must be added before start(), because the thread walks this vector without a lock.
    m_steps.push_back(std::move(step));
    return *this;
}

void Script::start(FakeGameServer& server, int acceptDeadlineMs) {
    // The thread uses both the script and the server by reference, so the server must outlive
    // finish(). If no client comes before the deadline, no step runs. The connection stays open
    // after the last step, as m_peer still holds it.
    m_thread = std::thread([this, &server, acceptDeadlineMs] {
        m_peer = server.accept(acceptDeadlineMs);
        if (!m_peer) return;
        m_accepted = true;
        for (Step& step : m_steps) step(*m_peer);
    });
}

bool Script::finish() {
    // The joinable test makes a second call harmless, such as the destructor's after an explicit
    // finish(). The result tells whether a client connected, not whether the steps succeeded.
    if (m_thread.joinable()) m_thread.join();
    return m_accepted.load();
}

Script::~Script() {
    // Destroying a std::thread that is still joinable ends the program, so the destructor waits
    // for the steps to end.
    finish();
}

}  // namespace netloop
