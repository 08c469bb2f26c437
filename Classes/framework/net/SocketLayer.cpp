/*
 * Turns failed socket, mutex and lookup calls into exceptions whose kind is an index into a text
 * table, chosen for sockets by operation and errno. The caller first fills an IPAddress; the
 * TCPClientSocket constructor then creates the descriptor, connects within a time limit and
 * records both endpoints, after which SendData and RecvData are allowed. Sending, connecting and
 * the address queries hold the object's lock, while Recv, Shutdown and Close do not, so a blocked
 * reader holds up none of them. A reader is stopped by Shutdown, then waiting for its thread, then
 * Close.
 */
#include "Classes/framework/net/SocketLayer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Classes/framework/net/NetConfig.h"

namespace {

// The index is the ThreadException kind, so the order is fixed. Lock, Unlock and TryLock raise
// kinds 0 to 2.
const char* const kThreadTexts[] = {
    "Unknown Mutual Exclusion Error\n",
    "Error Checking MutEx - Calling Thread has already locked this MutEx\n",
    "Error Checking MutEx - Calling Thread does not own this MutEx to Unlock it\n",
    "Unknown Semaphore Error\n",
    "Operation would increase the Semaphore Count above the maximum value\n",
    "Unable to create a process to support the new thread\n",
    "An unknown error occured\n",
};

// The index is the SocketException kind that kErrorRows and the throw statements use as a bare
// number. A text inserted in the middle would shift the meaning of each later kind.
const char* const kSocketTexts[] = {
    "Specified Host Name is Invalid\n",
    "No IP Address for this host\n",
    "DNS Error - Try again later\n",
    "Protocol Type not Supported\n",
    "Out of Kernel Memory\n",
    "IP Address is not an IPv4-mapped IPv6 address, cannot convert it to an IPv4 address\n",
    "No Descriptors left for Socket\n",
    "Permission to create Socket denied\n",
    "Out of Memory Error\n",
    "Protocol unknown or not available\n",
    "Bad Socket Descriptor\n",
    "Pointer is outside the user's address space\n",
    "The socket is already connected\n",
    "Server refused the Connection\n",
    "Timeout while attempting connection\n",
    "The Network is unreachable\n",
    "The specified IP Host is unreachable\n",
    "The provided Address is already in use\n",
    "Socket is Non-Blocking, operation currently in progress\n",
    "Socket is Non-Blocking, previous connect still in progress\n",
    "Incorrect Address Family\n",
    "Broadcast flag was not enabled\n",
    "The socket is already bound to an address\n",
    "Permission to Access the specified Port Number is denied\n",
    "Listen Operation not Supported on this Socket\n",
    "Cannot Accept Connection - not a TCP Socket\n",
    "Socket is Non-Blocking, no pending connections\n",
    "Firewall rules forbid connection\n",
    "Illegal operation on an unconnected Socket\n",
    "Socket is Non-Blocking, requested operation would block\n",
    "The send/receive was interrupted by a signal\n",
    "An invalid argument was presented\n",
    "Message too Big for atomic transmission\n",
    "Local Socket is not bound to an address/port number\n",
    "This options is unsupported at the specified Code Level\n",
    "An unknown error occured\n",
};
constexpr int kSocketKindCount = sizeof(kSocketTexts) / sizeof(kSocketTexts[0]);
static_assert(kSocketKindCount == 36, "36 socket exception kinds");

// The caller owns the copy and releases it with free(). Null input or a failed malloc gives null,
// so an exception's text can be null.
char* copyText(const char* text) {
    if (text == nullptr) return nullptr;
    size_t n = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (copy != nullptr) std::memcpy(copy, text, n + 1);
    return copy;
}

// One row per error number: the kind for socket creation, connect, receive, send and the
// address queries; -1 is "kind 35 with the number".
struct ErrorRow {
    int error;
    // Indexed by SocketOp, so the columns must keep the order of that enum. ECONNREFUSED, for
    // example, is 13 (refused) for a connect but 28 (unconnected socket) for a receive or send.
    int kinds[5];
};
const ErrorRow kErrorRows[] = {
    {EINTR, {-1, -1, 30, 30, -1}},
    {EBADF, {-1, 10, 10, 10, 10}},
    {ENOTSOCK, {-1, 10, 10, 10, 10}},
    {ENOMEM, {8, -1, -1, 4, -1}},
    {EACCES, {7, 21, -1, -1, -1}},
    {EFAULT, {-1, 11, 11, 11, 11}},
    {EINVAL, {9, -1, 31, 31, -1}},
    {ENFILE, {4, -1, -1, -1, -1}},
    {EMFILE, {6, -1, -1, -1, -1}},
    {EPIPE, {-1, -1, -1, 28, -1}},
    {EAGAIN, {-1, -1, 29, 29, -1}},
    {EINPROGRESS, {-1, 18, -1, -1, -1}},
    {EALREADY, {-1, 19, -1, -1, -1}},
    {EMSGSIZE, {-1, -1, -1, 32, -1}},
    {EPROTONOSUPPORT, {3, -1, -1, -1, -1}},
    {EPFNOSUPPORT, {3, -1, -1, -1, -1}},
    {EAFNOSUPPORT, {3, 20, -1, -1, -1}},
    {EADDRINUSE, {-1, 17, -1, -1, -1}},
    {ENETUNREACH, {-1, 15, -1, -1, -1}},
    {ENOBUFS, {-1, -1, -1, 4, 4}},
    {EISCONN, {-1, 12, -1, -1, -1}},
    {ENOTCONN, {-1, -1, 28, -1, -1}},
    {ETIMEDOUT, {-1, 14, -1, -1, -1}},
    {ECONNREFUSED, {-1, 13, 28, 28, -1}},
    {EHOSTUNREACH, {-1, 16, -1, 16, -1}},
};

[[noreturn]] void throwFor(SocketOp op, int error) {
    throw SocketException(socketErrorKind(op, error), error);
}

// Never freed: a detached connect thread may still be resolving at exit.
MutualExclusion& resolutionLock() {
    static MutualExclusion* lock = new MutualExclusion(0);
    return *lock;
}

// Gives SIGIO a handler that does nothing, because the signal's default action would end the
// process. With sa_flags left at zero a system call it interrupts is not restarted but fails with
// EINTR, which Send and Recv report as kind 30.
void installSignalHandlerOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = &SocketBase::IOSignalHandler;
        sigemptyset(&action.sa_mask);
        sigaction(SIGIO, &action, nullptr);
    });
}

// Uses the monotonic clock so that the deadlines in Connect and SendAll do not move when the wall
// clock is set. 12 s and 345678901 ns give 12345.
int64_t steadyNowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

// ---------------------------------------------------------------------------------------

ThreadException::ThreadException(int kind) : m_kind(kind), m_text(copyText(textOf(kind))) {}
// Copies the text as well, since each object frees its own; sharing the pointer would free it
// twice when a thrown exception is copied.
ThreadException::ThreadException(const ThreadException& other)
    : m_kind(other.m_kind), m_text(copyText(other.m_text)) {}
ThreadException::~ThreadException() {
    std::free(m_text);
}
const char* ThreadException::textOf(int kind) {
    if (kind < 0 || kind >= static_cast<int>(sizeof(kThreadTexts) / sizeof(kThreadTexts[0])))
        return nullptr;
    return kThreadTexts[kind];
}

SocketException::SocketException(int kind, int error) : m_kind(kind), m_error(error), m_text(nullptr) {
    if (kind == 35 && error != 0) {
        // The longest result is under 50 characters, so 64 is enough. Error 104 reads "(errno =
        // 0x00000068)", and a negative number shows as its 32-bit pattern.
        char text[64];
        std::snprintf(text, sizeof text, "An unknown error occured (errno = %#.8x)\n",
                      static_cast<unsigned int>(error));
        m_text = copyText(text);
    } else {
        m_text = copyText(textOf(kind));
    }
}
SocketException::SocketException(const SocketException& other)
    : m_kind(other.m_kind), m_error(other.m_error), m_text(copyText(other.m_text)) {}
SocketException::~SocketException() {
    std::free(m_text);
}
const char* SocketException::textOf(int kind) {
    if (kind < 0 || kind >= kSocketKindCount) return nullptr;
    return kSocketTexts[kind];
}

int socketErrorKind(SocketOp op, int error) {
    // The first row with the number decides. A row's -1 and a number without a row both end as
    // kind 35, and throwFor passes the number along so that the text can show it.
    for (const ErrorRow& row : kErrorRows) {
        if (row.error == error) {
            int kind = row.kinds[static_cast<int>(op)];
            return kind < 0 ? 35 : kind;
        }
    }
    return 35;
}

// ---------------------------------------------------------------------------------------

MutualExclusion::MutualExclusion(int kind) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // Any other kind leaves the attributes at the system's default type.
    if (kind == 0) pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_NORMAL);
    else if (kind == 1) pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    else if (kind == 2) pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ERRORCHECK);
    pthread_mutex_init(&m_mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

MutualExclusion::~MutualExclusion() {
    // Wait for a current holder, then destroy an unlocked mutex.
    pthread_mutex_lock(&m_mutex);
    pthread_mutex_unlock(&m_mutex);
    pthread_mutex_destroy(&m_mutex);
}

// Only an error-checking mutex (kind 2) reports EDEADLK when its holder locks it again. A normal
// one (kind 0), as SocketBase uses, simply blocks forever, so a method holding that lock must not
// call another that takes it.
void MutualExclusion::Lock() {
    int rc = pthread_mutex_lock(&m_mutex);
    if (rc == 0) return;
    throw ThreadException(rc == EDEADLK ? 1 : 0);
}

void MutualExclusion::Unlock() {
    int rc = pthread_mutex_unlock(&m_mutex);
    if (rc == 0) return;
    throw ThreadException(rc == EPERM ? 2 : 0);
}

// False means that the mutex is held. The holder of a recursive mutex gets true and then owes one
// more Unlock.
bool MutualExclusion::TryLock() {
    int rc = pthread_mutex_trylock(&m_mutex);
    if (rc == 0) return true;
    if (rc == EBUSY) return false;
    throw ThreadException(0);
}

// ---------------------------------------------------------------------------------------

IPAddress::IPAddress()
    : m_family(AF_INET), m_length(4), m_hostName("localhost"), m_address{0x7F, 0, 0, 1},
      m_text("127.0.0.1"), m_hostNameStale(false), m_textStale(false) {}

// Lookups run one at a time across the process, so a slow one delays the others. The members
// change only after success; a failed lookup throws and leaves the previous address and name in
// place.
void IPAddress::SetHostName(const char* name, bool wantIPv6) {
    ResolvedHost result;
    MutualExclusion& lock = resolutionLock();
    lock.Lock();
    int rc = netConfig().resolver(name == nullptr ? "" : name, wantIPv6 ? AF_INET6 : AF_INET, result);
    lock.Unlock();
    if (rc != 0) {
        if (rc == EAI_NONAME) throw SocketException(0);
        if (rc == EAI_NODATA || rc == EAI_ADDRFAMILY) throw SocketException(1);
        if (rc == EAI_AGAIN || rc == EAI_FAIL) throw SocketException(2);
        // Here rc is the resolver's own EAI code, not an errno value, and that code is what the
        // text shows.
        throw SocketException(35, rc);
    }
    m_family = result.family;
    m_hostName = result.canonicalName;
    // SetAddressBytes touches neither the family nor the stale flags, so both are set around it.
    // The name was just resolved and is current, while the text must be built again.
    SetAddressBytes(result.address, result.length);
    m_hostNameStale = false;
    m_textStale = true;
}

void IPAddress::SetAddressBytes(const unsigned char* bytes, int length) {
    // Clamps the length to the 16 bytes of m_address. A shorter address leaves the bytes behind it
    // as they were, so readers go by the family or m_length.
    if (length < 0) length = 0;
    if (length > 16) length = 16;
    std::memcpy(m_address, bytes, static_cast<size_t>(length));
    m_length = length;
}

void IPAddress::SetAddress(const unsigned char* bytes, bool ipv6) {
    m_family = ipv6 ? AF_INET6 : AF_INET;
    SetAddressBytes(bytes, ipv6 ? 16 : 4);
    // No reverse lookup is made, so the host name may belong to the former address.
    m_hostNameStale = true;
    m_textStale = true;
}

void IPAddress::SetIPv4Address(uint32_t networkOrder) {
    unsigned char bytes[4];
    std::memcpy(bytes, &networkOrder, 4);
    SetAddress(bytes, false);
}

void IPAddress::SetIPv6Address(const unsigned char* bytes) {
    SetAddress(bytes, true);
}

// Builds the text on the first call after a change and keeps it. The pointer leads into this
// object, and a later conversion overwrites what it shows; a failed conversion gives an empty
// text.
const char* IPAddress::GetAddressString() {
    if (m_textStale) {
        if (inet_ntop(m_family, m_address, m_text, sizeof m_text) == nullptr) m_text[0] = '\0';
        m_textStale = false;
    }
    return m_text;
}

// ---------------------------------------------------------------------------------------

SocketAddress::SocketAddress() {
    // Clears the fields no setter fills, such as the IPv6 flow and scope values, before the
    // structure goes to the system.
    std::memset(&m_storage, 0, sizeof m_storage);
}

void SocketAddress::SetIPAddress(const IPAddress& address) {
    m_storage.generic.sa_family = static_cast<sa_family_t>(address.GetAddressFamily());
    if (address.GetAddressFamily() == AF_INET6)
        std::memcpy(&m_storage.v6.sin6_addr, address.Get_in_addr(), 16);
    else
        std::memcpy(&m_storage.v4.sin_addr, address.Get_in_addr(), 4);
}

void SocketAddress::SetPortNumber(int port) {
    // Call SetIPAddress first, since the family it stores selects the port field. Only the low 16
    // bits survive: 8080 (0x1F90) is stored as the bytes 1F 90, and 65537 would become 1.
    uint16_t value = htons(static_cast<uint16_t>(port));
    if (m_storage.generic.sa_family == AF_INET6) m_storage.v6.sin6_port = value;
    else m_storage.v4.sin_port = value;
}

void SocketAddress::GetIPAddress(IPAddress& address) const {
    if (m_storage.generic.sa_family == AF_INET6) {
        address.SetIPv6Address(reinterpret_cast<const unsigned char*>(&m_storage.v6.sin6_addr));
    } else {
        uint32_t v4;
        std::memcpy(&v4, &m_storage.v4.sin_addr, 4);
        address.SetIPv4Address(v4);
    }
}

void SocketAddress::GetPortNumber(int& port) const {
    if (m_storage.generic.sa_family == AF_INET6) port = ntohs(m_storage.v6.sin6_port);
    else port = ntohs(m_storage.v4.sin_port);
}

int SocketAddress::Size() const {
    // The sizes of sockaddr_in and sockaddr_in6. An unset family counts as the larger one.
    return m_storage.generic.sa_family == AF_INET ? 16 : 28;
}

// ---------------------------------------------------------------------------------------

SocketBase::SocketBase(bool ipv6, int type) : m_lock(0), m_owner(getpid()), m_fd(-1) {
    installSignalHandlerOnce();
    // SOCK_CLOEXEC keeps the descriptor from being inherited by a program started with exec.
    int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0) throwFor(SocketOp::Create, errno);
    m_fd.store(fd, std::memory_order_release);
}

SocketBase::~SocketBase() {
    // Within this destructor the virtual call reaches SocketBase::Close, as the derived part is
    // already gone. After an earlier Close it finds -1 and does nothing.
    Close();
    // The lock's own destructor waits for a thread still inside a locked call.
}

void SocketBase::IOSignalHandler(int) {}

// Must be paired with ClearMutex by hand. Callers throw only after ClearMutex, because an
// exception in between would leave the lock held and block the next caller and the destructor.
void SocketBase::WaitMutex() {
    m_lock.Lock();
    m_owner = getpid();
}

void SocketBase::ClearMutex() {
    m_lock.Unlock();
}

// Makes the socket non-blocking so that connect returns at once, then polls it together with
// wakeFd. The lock is held for the whole wait, so a Send or address query on this object waits
// too. Failure and abort are only noted inside and thrown at the end, after the flags are restored
// and the lock released.
void SocketBase::Connect(const IPAddress& address, int port, int timeoutMs, int wakeFd) {
    SocketAddress target;
    target.SetIPAddress(address);
    target.SetPortNumber(port);
    const int fd = descriptor();
    WaitMutex();
    int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int error = 0;
    bool aborted = false;
    if (::connect(fd, target, static_cast<socklen_t>(target.Size())) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            // EINPROGRESS is the normal answer of a non-blocking connect, so it is cleared and the
            // real result is read later.
            error = 0;
            // A fixed end time keeps interruptions from extending the wait. With 5000 ms from
            // 100000 the deadline is 105000, and after a signal at 102000 the next poll gets 3000.
            const int64_t deadline = timeoutMs < 0 ? -1 : steadyNowMs() + timeoutMs;
            for (;;) {
                pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
                int wait = -1;
                if (deadline >= 0) {
                    int64_t left = deadline - steadyNowMs();
                    wait = left > 0 ? static_cast<int>(left) : 0;
                }
                int rc = ::poll(fds, wakeFd >= 0 ? 2 : 1, wait);
                if (rc < 0) {
                    if (errno == EINTR) continue;
                    error = errno;
                    break;
                }
                // Checked before the socket, so the abort wins when both are ready. The descriptor
                // is not read here and stays readable.
                if (wakeFd >= 0 && (fds[1].revents & POLLIN) != 0) {
                    aborted = true;
                    break;
                }
                if (rc == 0) {
                    error = ETIMEDOUT;
                    break;
                }
                // Any event counts, because a refused connect shows up as an error or hang-up.
                // SO_ERROR then holds the outcome: 0 for connected, or for example ECONNREFUSED,
                // which becomes kind 13.
                if (fds[0].revents != 0) {
                    socklen_t length = sizeof error;
                    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
                    break;
                }
            }
        }
    }
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    ClearMutex();
    if (aborted) throw ConnectAborted();
    if (error != 0) throwFor(SocketOp::Connect, error);
}

int SocketBase::Send(const void* data, int length, int flags) {
    WaitMutex();
    ssize_t n = ::send(descriptor(), data, static_cast<size_t>(length), flags | MSG_NOSIGNAL);
    // Saved before ClearMutex, whose own calls might change errno. The same is done in the address
    // queries.
    int error = errno;
    ClearMutex();
    if (n < 0) throwFor(SocketOp::Send, error);
    return static_cast<int>(n);
}

// Takes no lock, since a reader waiting for data would otherwise stop Send for as long as the
// server is silent. May return fewer bytes than asked, but at least one. The length must be above
// 0, as an empty read would look like a closed peer.
int SocketBase::Recv(void* buffer, int length, int flags) {
    ssize_t n = ::recv(descriptor(), buffer, static_cast<size_t>(length), flags);
    if (n == 0) throw SocketException(28);
    if (n < 0) throwFor(SocketOp::Receive, errno);
    return static_cast<int>(n);
}

void SocketBase::GetSockName(IPAddress& address, int& port) {
    SocketAddress result;
    // The full size of the storage, enough for either family; the system replaces it with the size
    // used.
    socklen_t size = 28;
    WaitMutex();
    int rc = ::getsockname(descriptor(), result, &size);
    int error = errno;
    ClearMutex();
    if (rc != 0) throwFor(SocketOp::AddressQuery, error);
    result.GetIPAddress(address);
    result.GetPortNumber(port);
}

void SocketBase::GetPeerName(IPAddress& address, int& port) {
    SocketAddress result;
    socklen_t size = 28;
    WaitMutex();
    // On an unconnected socket this fails with ENOTCONN, which has no kind in the address column
    // and so becomes kind 35 with the number.
    int rc = ::getpeername(descriptor(), result, &size);
    int error = errno;
    ClearMutex();
    if (rc != 0) throwFor(SocketOp::AddressQuery, error);
    result.GetIPAddress(address);
    result.GetPortNumber(port);
}

void SocketBase::Close() {
    // The exchange hands the descriptor to one caller only. A second close of the same number
    // could hit a descriptor that has been reused in the meantime.
    int fd = m_fd.exchange(-1, std::memory_order_acq_rel);
    if (fd >= 0) ::close(fd);
}

void SocketBase::Shutdown() {
    int fd = descriptor();
    // A blocked recv then returns 0 and Recv throws kind 28. The descriptor stays open so its
    // number cannot be reused while the reader still holds it.
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

// ---------------------------------------------------------------------------------------

TCPSocket::TCPSocket(bool ipv6)
    : SocketBase(ipv6, SOCK_STREAM), m_localKnown(false), m_connected(false), m_localPort(0),
      m_peerPort(0) {}

void TCPSocket::UpdateLocal() {
    GetSockName(m_local, m_localPort);
    m_localKnown = true;
}

void TCPSocket::UpdateRemote() {
    GetPeerName(m_peer, m_peerPort);
    // Stored last and with release, so a thread that sees connected() true also sees the peer
    // address and port. If GetPeerName throws, the socket stays unconnected.
    m_connected.store(true, std::memory_order_release);
}

int TCPSocket::SendData(const void* data, int length, int flags) {
    // The flag is cleared by Close, not by the peer hanging up; that is noticed by the system call
    // itself.
    if (!connected()) throw SocketException(28);
    return Send(data, length, flags);
}

int TCPSocket::RecvData(void* buffer, int length, int flags) {
    if (!connected()) throw SocketException(28);
    return Recv(buffer, length, flags);
}

// Sends what fits, then waits for room. Of 1000 bytes the first call may take 600; the next
// reports a full buffer (kind 29), poll waits for the time left, and the last 400 follow.
// MSG_DONTWAIT is needed because the socket is blocking, and a full buffer would otherwise hold
// the call past the deadline.
void TCPSocket::SendAll(const void* data, int length, int timeoutMs, int* sent) {
    const char* bytes = static_cast<const char*>(data);
    int done = 0;
    if (sent != nullptr) *sent = 0;
    // One deadline covers all parts together. A zero or negative timeout means that the first full
    // buffer throws.
    const int64_t deadline = steadyNowMs() + (timeoutMs < 0 ? 0 : timeoutMs);
    while (done < length || length == 0) {
        if (length == 0) {
            // An empty write still goes through the system, so a broken socket is noticed.
            SendData(bytes, 0, MSG_DONTWAIT);
            return;
        }
        try {
            done += SendData(bytes + done, length - done, MSG_DONTWAIT);
            if (sent != nullptr) *sent = done;
        } catch (const SocketException& e) {
            if (e.kind() == 30) continue;
            if (e.kind() != 29) throw;
            int64_t left = deadline - steadyNowMs();
            if (left <= 0) throw;
            pollfd pfd = {descriptor(), POLLOUT, 0};
            int rc = ::poll(&pfd, 1, static_cast<int>(left));
            // Rethrows the kind 29 exception when time runs out. Any other poll result goes back
            // to sending, which either proceeds or reports the socket's error.
            if (rc == 0) throw;
        }
    }
}

void TCPSocket::Close() {
    SocketBase::Close();
    m_connected.store(false, std::memory_order_release);
}

TCPClientSocket::TCPClientSocket(const IPAddress& address, int port, int timeoutMs, int wakeFd)
    : TCPSocket(address.GetAddressFamily() == AF_INET6) {
    // UpdateRemote comes last because it marks the socket connected. If a step throws, the base
    // destructors still run and close the descriptor, so an object that exists has been connected.
    Connect(address, port, timeoutMs, wakeFd);
    UpdateLocal();
    UpdateRemote();
}
