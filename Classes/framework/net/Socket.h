#pragma once
// The one TCP connection to the game server.
//
// Made on the main thread: the constructor takes a snapshot of the server to use (the one
// chosen in the server list, else GameInfo's default) and starts a new connection generation.
// startConnect() connects on a detached thread; a receive thread then cuts the byte stream
// into frames and queues each as a Msg for MessageHandler.  Every record queued for this
// connection carries its generation, so nothing of an older or closed attempt is posted.
//
// Threads: the connect and receive threads share only a reference-counted state with the
// Socket; close() stops the reader with a flag, shutdown() and join, never by cancelling.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "Classes/framework/net/SocketLayer.h"

class MessageHandler;
struct ConnState;

class Socket {
public:
    // Main thread: snapshots the endpoint, starts a generation, ensures MessageHandler.
    Socket();
    // Main thread, for tools only: connects to `host`:`port` instead of the server list.
    Socket(const std::string& host, const std::string& port);
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Blocking connect on the calling thread; true when connected and the reader runs.
    // A second call returns false.
    bool connectServer();
    // Main thread: connectServer on a detached thread, which queues "connected" or
    // "connectError" with this generation.  False when the thread cannot be started.
    bool startConnect();
    // Main thread: frames and writes one command.  Raw sends the text as it is; otherwise
    // unsequenced prefixes "0 " and sequenced the current sequence and a blank.
    void sendCommand(const char* text, bool raw, bool unsequenced);
    // Main thread, idempotent: stops the connection and joins the reader.  Nothing of this
    // connection is queued, logged or written after it returns.
    void close();

    // 0 pending, 1 connected, -1 failed.
    int connectState() const;
    // Any thread: queues `name` with this connection's generation.
    void queueEvent(const char* name);
    uint64_t generation() const { return m_generation; }
    // Monotonic milliseconds of the last heartbeat frame; 0 before the first.
    int64_t lastHeartbeatMs() const;

    // The endpoint snapshot.
    const std::string& host() const { return m_host; }
    int port() const { return m_port; }

    // Log-file names in the writable folder (both begin with a blank).
    static const char* const kReceiveLogFile;
    static const char* const kConnectLogFile;
    // What the last command records for a raw command.
    static const char* const kRedactedCommand;

private:
    void init(const std::string& host, const std::string& port);

    std::string m_host;
    int m_port = 0;
    // -1 when the endpoint is usable, else the exception kind it fails with.
    int m_endpointError = -1;
    uint64_t m_generation = 0;
    std::shared_ptr<ConnState> m_state;
    int m_finalConnectState = 0;
    bool m_closed = false;
    MessageHandler* m_handler = nullptr;
};

// Read-only traffic counts over every connection since the process began, for tests that
// wait until the client and a server are quiet: the command frames written whole, and the
// server frames the receive threads handed to MessageHandler.  Any thread.
uint64_t commandFramesWritten();
uint64_t serverFramesHandedOver();
// Whether a game-server answer may be on its way: a command frame was written after the last
// server frame arrived, or a server frame arrived less than 3 ms before `now` (an answer of
// several frames may still be coming).  Arrivals are noticed by these calls: the first call
// that sees a new frame takes `now` as its arrival.  Main thread.
bool gameAnswerOnItsWay(std::chrono::steady_clock::time_point now);

// Appends one exception line to `fileName` in the writable folder: "<day>  <h>:<m>:<s> "
// then `prefix`, `text` and a newline.  A file over 1 MiB is first renamed to name + ".old".
void appendExceptionLine(const char* fileName, const char* prefix, const char* text);
