#pragma once
// A real HTTP and HTTPS server on 127.0.0.1 for the HTTP client's tests, httpdemo and
// http_bench, with routes scripted per test and every request recorded; a raw peer for
// byte-exact and malformed exchanges; and a writer of a throw-away test PKI.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace netloop {
class FakeGameServer;
class Peer;
}  // namespace netloop

namespace httploop {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One scripted answer.
struct Reply {
    int status = 200;
    HeaderList headers;
    std::string body;
    int delayMs = 0;       // waits this long before answering (cut short by stop())
    bool chunked = false;  // chunked transfer encoding instead of a Content-Length
    bool dropAfterHead = false;  // sends the head announcing a body, then closes without it

    static Reply text(int status, std::string body);
    static Reply redirect(int code, const std::string& location);
    // A body of n bytes ('a' to 'z' repeating).
    static Reply sized(size_t n, bool chunked = false);
};

// One request as the server received it.
struct Request {
    std::string method;
    std::string path;
    std::string rawQuery;  // the target after "?", as sent
    HeaderList query;      // decoded parameters
    HeaderList headers;
    std::string body;

    // The first value of a header (names compared without case), or "".
    std::string header(const std::string& name) const;
};

class Server {
public:
    struct Options {
        std::string tlsCert;  // PEM files: both set makes an https server
        std::string tlsKey;
        int port = 0;  // 0: a free port
    };
    using Handler = std::function<Reply(const Request&)>;

    Server();
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds 127.0.0.1 (on a free port unless one is given) and serves on a thread of its own; false when the
    // socket or the TLS files fail.
    bool start();
    bool start(const Options& options);
    // Stops accepting, cuts pending delays short and joins.
    void stop();

    int port() const;
    bool tls() const;
    // "http://127.0.0.1:<port><path>" (https with TLS).
    std::string url(const std::string& path) const;

    // Each request takes the next reply; the last one repeats.  Replaces an earlier route.
    void on(const std::string& method, const std::string& path, std::vector<Reply> replies);
    void on(const std::string& method, const std::string& path, Handler handler);

    // Called after each answer (method, path with query, status); never sees a body.
    void setLogger(std::function<void(const Request&, int status)> logger);

    std::vector<Request> requests() const;
    // Waits until `n` requests were recorded; false after the timeout.
    bool waitForRequests(size_t n, std::chrono::milliseconds timeout) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A peer that answers one HTTP request with raw bytes: for verbatim header lines, malformed,
// truncated or oversized replies.  It listens on 127.0.0.1 through the game-server loopback.
class RawPeer {
public:
    RawPeer();
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    int port() const;
    std::string url(const std::string& path) const;

    // Accepts the next connection and reads its request head and Content-Length body within
    // the deadline (the accept alone within `acceptDeadlineMs` when that is not negative);
    // false when none arrived complete.
    bool readRequest(int deadlineMs, int acceptDeadlineMs = -1);
    // Whether a connection was accepted at all.
    bool accepted() const;
    // The raw bytes read: head (through the blank line) and body.
    const std::string& rawHead() const { return m_head; }
    const std::string& rawBody() const { return m_body; }
    // Bytes that arrived after the announced body (there should be none): what came with the
    // request, plus whatever arrives within `waitMs`.
    const std::string& readExtra(int waitMs);

    bool send(const std::string& bytes);
    void closeFin();
    void closeReset();

private:
    std::unique_ptr<netloop::FakeGameServer> m_server;
    std::unique_ptr<netloop::Peer> m_peer;
    std::string m_head;
    std::string m_body;
    std::string m_extra;
};

// Paths of a test PKI written by writeTestPki.
struct TestPki {
    std::string caCert;      // ca.pem
    std::string serverCert;  // server.pem
    std::string serverKey;   // server-key.pem, mode 0600
    bool ok = false;
};

// Writes into `dir` a test CA (ECDSA P-256, CA:TRUE) and a server certificate it signs for the
// given subjectAltNames (valid from a day ago to a day ahead), with the server key.
TestPki writeTestPki(const std::string& dir,
                     const std::vector<std::string>& subjectAltNames = {"IP:127.0.0.1"});

}  // namespace httploop
