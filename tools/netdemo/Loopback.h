#pragma once
// An in-process game server on 127.0.0.1 for the connection's tests, netdemo and net_bench:
// it writes server frames, reads client command frames and misbehaves on request (refusing,
// a full backlog, half-closes, resets, silence).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace netloop {

// A server frame: five little-endian words (w0, number, length, sequence, w4) and the body.
// `lengthOverride` replaces the length word when it is not kNoOverride.
constexpr int64_t kNoOverride = INT64_MIN;
std::string serverFrame(int number, int sequence, const std::string& body,
                        int64_t lengthOverride = kNoOverride, uint32_t w0 = 0, uint32_t w4 = 0);
// A client command frame: marker 10000, length, body.
std::string clientFrame(const std::string& body);

// One accepted connection.
class Peer {
public:
    explicit Peer(int fd);
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // All bytes in one write (TCP_NODELAY is on).
    bool send(const std::string& bytes);
    // Consecutive pieces of the given sizes (the rest in one last piece), `gapMs` apart.
    bool sendChunks(const std::string& bytes, const std::vector<size_t>& sizes, int gapMs);
    // For each k in 1..n-1: sends [0,k), waits `gapMs`, sends the rest.
    bool splitSweep(const std::string& stream, int gapMs);
    // Reads one client frame (checking the marker) within `deadlineMs`; false on timeout,
    // end of stream, a bad marker or a length above `maxBody`.
    bool readClientFrame(std::string* body, int deadlineMs, uint32_t maxBody = 64u << 20);
    // SHUT_WR: the client sees end of stream; this side keeps reading.
    void halfClose();
    // Orderly close (FIN).
    void closeFin();
    // Abortive close (RST).
    void closeReset();
    // Does nothing: the connection stays open and quiet.
    void silent() {}
    int fd() const { return m_fd; }

private:
    int m_fd;
};

class FakeGameServer {
public:
    struct Options {
        int receiveBuffer = 0;     // SO_RCVBUF before listen; 0 = system
        bool refuse = false;       // bound but not listening: connects are refused
        bool fullBacklog = false;  // listen(0) plus one filler: later connects time out
        int port = 0;              // the port on 127.0.0.1; 0 = a free one
    };
    FakeGameServer();
    explicit FakeGameServer(const Options& options);
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    // The bound port; 0 when binding failed (a taken port, no sockets).
    int port() const { return m_port; }
    int acceptCount() const { return m_accepts.load(); }
    // The next connection within `deadlineMs`, or null.
    std::unique_ptr<Peer> accept(int deadlineMs);

private:
    int m_fd = -1;
    int m_filler = -1;
    int m_port = 0;
    std::atomic<int> m_accepts{0};
};

// Steps run against one accepted connection on a server thread.
class Script {
public:
    using Step = std::function<void(Peer&)>;
    Script& then(Step step);
    // Starts the thread: accept within `acceptDeadlineMs`, then the steps in order.
    void start(FakeGameServer& server, int acceptDeadlineMs = 5000);
    // Joins the thread; whether a connection was accepted.  The connection stays open until
    // the Script is destroyed (or a step closed it).
    bool finish();
    ~Script();

private:
    std::vector<Step> m_steps;
    std::unique_ptr<Peer> m_peer;
    std::thread m_thread;
    std::atomic<bool> m_accepted{false};
};

void sleepMs(int ms);

}  // namespace netloop
