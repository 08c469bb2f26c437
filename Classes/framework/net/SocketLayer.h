#pragma once
// A thin layer over blocking BSD stream sockets and POSIX mutexes.  Every failure is thrown
// as SocketException or ThreadException, each with a fixed English text.
#include <pthread.h>
#include <sys/socket.h>
#include <netinet/in.h>

#include <atomic>
#include <string>

// ---------------------------------------------------------------------------------------
// Exceptions

class ThreadException {
public:
    explicit ThreadException(int kind);
    ThreadException(const ThreadException& other);
    ThreadException& operator=(const ThreadException&) = delete;
    ~ThreadException();
    int kind() const { return m_kind; }
    operator char const*() const { return m_text; }
    // The fixed text of a kind (0..6), or null.
    static const char* textOf(int kind);

private:
    int m_kind;
    char* m_text;
};

class SocketException {
public:
    // `error` is the system's error number; only kind 35 shows it.
    explicit SocketException(int kind, int error = 0);
    SocketException(const SocketException& other);
    SocketException& operator=(const SocketException&) = delete;
    ~SocketException();
    int kind() const { return m_kind; }
    int error() const { return m_error; }
    operator char const*() const { return m_text; }
    // The fixed text of a kind (0..35; kind 35 without a number), or null.
    static const char* textOf(int kind);

private:
    int m_kind;
    int m_error;
    char* m_text;
};

// A connect given up because its wake descriptor was written (the connection is being
// closed).  Not an error: nothing is logged or reported for it.
struct ConnectAborted {};

// Maps a system error number to a SocketException kind, per operation.
enum class SocketOp { Create, Connect, Receive, Send, AddressQuery };
int socketErrorKind(SocketOp op, int error);

// ---------------------------------------------------------------------------------------
// Locks

class MutualExclusion {
public:
    // 0 normal, 1 recursive, 2 error-checking, other: default attributes.
    explicit MutualExclusion(int kind);
    virtual ~MutualExclusion();
    MutualExclusion(const MutualExclusion&) = delete;
    MutualExclusion& operator=(const MutualExclusion&) = delete;
    void Lock();
    void Unlock();
    bool TryLock();

private:
    pthread_mutex_t m_mutex;
};

// ---------------------------------------------------------------------------------------
// Addresses

class IPAddress {
public:
    IPAddress();
    // Resolves `name` (IPv4 unless `wantIPv6`) through the configured resolver, under the
    // process-wide resolution lock.
    void SetHostName(const char* name, bool wantIPv6);
    void SetAddressBytes(const unsigned char* bytes, int length);
    void SetAddress(const unsigned char* bytes, bool ipv6);
    void SetIPv4Address(uint32_t networkOrder);
    void SetIPv6Address(const unsigned char* bytes);
    int GetAddressFamily() const { return m_family; }
    const unsigned char* Get_in_addr() const { return m_address; }
    int Get_in_addr_length() const { return m_length; }
    const std::string& GetHostName() const { return m_hostName; }
    // The dotted (or colon) text of the current address.
    const char* GetAddressString();
    bool hostNameStale() const { return m_hostNameStale; }
    bool textStale() const { return m_textStale; }

private:
    int m_family;
    int m_length;
    std::string m_hostName;
    unsigned char m_address[16];
    char m_text[46];
    bool m_hostNameStale;
    bool m_textStale;
};

class SocketAddress {
public:
    SocketAddress();
    void SetIPAddress(const IPAddress& address);
    void SetPortNumber(int port);
    void GetIPAddress(IPAddress& address) const;
    void GetPortNumber(int& port) const;
    int Size() const;
    operator sockaddr*() { return &m_storage.generic; }
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(&m_storage); }

private:
    union Storage {
        sockaddr generic;
        sockaddr_in v4;
        sockaddr_in6 v6;
        unsigned char raw[28];
    } m_storage;
};

// ---------------------------------------------------------------------------------------
// Sockets

class SocketBase {
public:
    SocketBase(bool ipv6, int type);
    virtual ~SocketBase();
    SocketBase(const SocketBase&) = delete;
    SocketBase& operator=(const SocketBase&) = delete;

    // Connects within `timeoutMs` (negative: no limit).  A write to `wakeFd` (an eventfd, or
    // -1 for none) gives up with ConnectAborted.  The socket is blocking again afterwards.
    void Connect(const IPAddress& address, int port, int timeoutMs = -1, int wakeFd = -1);
    // One send call (never raises SIGPIPE).
    int Send(const void* data, int length, int flags);
    // One receive call; 0 bytes (the peer closed) throws kind 28.
    int Recv(void* buffer, int length, int flags);
    void GetSockName(IPAddress& address, int& port);
    void GetPeerName(IPAddress& address, int& port);
    virtual void Close();

    // Wakes a thread blocked in Recv on this socket (shutdown both ways); the descriptor stays.
    void Shutdown();
    int descriptor() const { return m_fd.load(std::memory_order_acquire); }
    static void IOSignalHandler(int signal);

protected:
    void WaitMutex();
    void ClearMutex();

private:
    MutualExclusion m_lock;
    pid_t m_owner;
    std::atomic<int> m_fd;
};

class TCPSocket : public SocketBase {
public:
    explicit TCPSocket(bool ipv6);
    void UpdateLocal();
    void UpdateRemote();
    int SendData(const void* data, int length, int flags);
    int RecvData(void* buffer, int length, int flags);
    // Writes all `length` bytes: partial writes continue, EINTR is retried, a full buffer
    // is waited for up to `timeoutMs` in all.  `*sent` is what went out before a throw.
    void SendAll(const void* data, int length, int timeoutMs, int* sent);
    void Close() override;
    bool connected() const { return m_connected.load(std::memory_order_acquire); }
    IPAddress& localAddress() { return m_local; }
    IPAddress& peerAddress() { return m_peer; }
    int localPort() const { return m_localPort; }
    int peerPort() const { return m_peerPort; }

private:
    bool m_localKnown;
    std::atomic<bool> m_connected;
    IPAddress m_local;
    IPAddress m_peer;
    int m_localPort;
    int m_peerPort;
};

class TCPClientSocket : public TCPSocket {
public:
    TCPClientSocket(const IPAddress& address, int port, int timeoutMs = -1, int wakeFd = -1);
};
