// The loopback server on Debian's compiled cpp-httplib.  httplib.h is included only here: it
// must see the same feature macros as the library was built with (they come from
// cpp-httplib.pc), and its types stay out of our headers.
#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <strings.h>
#include <thread>

#include "tools/httpdemo/loopback/HttpLoopback.h"

namespace httploop {

namespace {

// Serves scripted replies over HTTP or HTTPS on the loopback address and records the requests it
// answers. One catch-all handler copies the library's request into a Request, has answer() choose
// the reply and record the request, then turns that reply into headers and a body provider. The
// routes, the request list, the logger and the stopping flag are shared between the caller's
// thread and the library's threads, so they are touched only under one mutex; its condition
// variable wakes both delayed replies and waitForRequests(). A Server can be started again after
// stop(), and its routes and recorded requests carry over.
const char kBindAddress[] = "127.0.0.1";

struct Route {
    // Shared, so that a large scripted body is never copied per request.
    std::vector<std::shared_ptr<const Reply>> replies;
    // Index of the reply the next request takes. It stops growing at replies.size(), which
    // answer() clamps to the last reply.
    size_t next = 0;
    Server::Handler handler;
};

}  // namespace

Reply Reply::text(int status, std::string body) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

Reply Reply::redirect(int code, const std::string& location) {
    Reply r;
    r.status = code;
    r.headers.emplace_back("Location", location);
    return r;
}

Reply Reply::sized(size_t n, bool chunked) {
    Reply r;
    // Doubling keeps the length a multiple of 26, so the alphabet runs on unbroken: for n = 60 the
    // body grows 26, 52, 104 and is then cut to 60. Below 26 the loop doesn't run and resize()
    // only shortens.
    r.body = "abcdefghijklmnopqrstuvwxyz";
    while (r.body.size() < n) r.body += r.body;
    r.body.resize(n);
    r.chunked = chunked;
    return r;
}

std::string Request::header(const std::string& name) const {
    for (const auto& h : headers) {
        if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return h.second;
    }
    return std::string();
}

struct Server::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    // Kept after stop(), so url() still gives the last address; 0 before the first start.
    int port = 0;
    bool tls = false;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;  // a request was recorded, or stopping
    std::map<std::pair<std::string, std::string>, Route> routes;
    // Never cleared, so the count in waitForRequests() is a total since the Server was made.
    std::vector<Request> requests;
    bool stopping = false;
    std::function<void(const Request&, int)> logger;

    // The reply for a request, recording it first.
    std::shared_ptr<const Reply> answer(const Request& request) {
        Handler handler;
        std::shared_ptr<const Reply> reply;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = routes.find({request.method, request.path});
            if (it != routes.end()) {
                Route& route = it->second;
                if (route.handler) {
                    // Copied so that it can run after the lock is dropped, even if on() replaces
                    // the route meanwhile.
                    handler = route.handler;
                } else if (!route.replies.empty()) {
                    // With replies A and B, next goes 0, 1, 2 and stays there, so the requests get
                    // A, B, B and so on.
                    reply = route.replies[std::min(route.next, route.replies.size() - 1)];
                    if (route.next < route.replies.size()) ++route.next;
                }
            }
        }
        // Called without the mutex, so a handler may itself call on() or requests(), and a slow
        // one doesn't hold up other requests.
        if (handler) reply = std::make_shared<const Reply>(handler(request));
        if (!reply) reply = std::make_shared<const Reply>(Reply::text(404, "not found"));
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Done before handle() starts any delay, so a test can see a request whose reply is
            // still held back. Requests that matched no route are recorded as well.
            requests.push_back(request);
        }
        changed.notify_all();
        return reply;
    }

    // Waits for `ms` or until the server stops.
    void delay(int ms) {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate is tested before the first wait, so a server already stopping doesn't
        // sleep at all, and wake-ups for newly recorded requests don't shorten the delay.
        changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    void handle(const httplib::Request& in, httplib::Response& out) {
        Request request;
        request.method = in.method;
        request.path = in.path;
        // A target of "/a?x=%20" gives the raw query "x=%20", still escaped; without a "?" it
        // stays empty.
        size_t q = in.target.find('?');
        if (q != std::string::npos) request.rawQuery = in.target.substr(q + 1);
        for (const auto& p : in.params) request.query.emplace_back(p.first, p.second);
        for (const auto& h : in.headers) request.headers.emplace_back(h.first, h.second);
        request.body = in.body;

        std::shared_ptr<const Reply> reply = answer(request);
        if (reply->delayMs > 0) delay(reply->delayMs);
        out.status = reply->status;
        std::string type = "text/plain";
        for (const auto& h : reply->headers) {
            // The provider calls below set the type themselves, so a scripted Content-Type is
            // handed to them instead of being added as a second header.
            if (strcasecmp(h.first.c_str(), "Content-Type") == 0) {
                type = h.second;
                continue;
            }
            out.set_header(h.first.c_str(), h.second);
        }
        // Wins over chunked and body: the head promises one byte that never follows.
        if (reply->dropAfterHead) {
            // A provider that writes nothing makes the server close the connection.
            out.set_content_provider(1, type, [](size_t, size_t, httplib::DataSink&) { return false; });
        } else if (reply->chunked) {
            // The library calls this after handle() has returned, so the lambda shares ownership
            // of the reply. The offset is what was already written: a body of 100000 bytes goes
            // out as 65536 and 34464, and the third call ends it.
            out.set_chunked_content_provider(type, [reply](size_t offset, httplib::DataSink& sink) {
                constexpr size_t kChunk = 64 * 1024;
                if (offset < reply->body.size()) {
                    return sink.write(reply->body.data() + offset, std::min(kChunk, reply->body.size() - offset));
                }
                sink.done();
                return true;
            });
        } else if (!reply->body.empty()) {
            out.set_content_provider(reply->body.size(), type,
                                     [reply](size_t offset, size_t length, httplib::DataSink& sink) {
                                         return sink.write(reply->body.data() + offset, length);
                                     });
        }
        std::function<void(const Request&, int)> log;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Copied under the lock and called outside it, so a logger may use the server's
            // locking methods.
            log = logger;
        }
        if (log) log(request, reply->status);
    }
};

Server::Server() : m_impl(new Impl) {}

Server::~Server() {
    // The thread must be joined before Impl is destroyed, as destroying a joinable std::thread
    // terminates the process.
    stop();
}

bool Server::start() {
    return start(Options());
}

bool Server::start(const Options& options) {
    if (m_impl->server) return false;
    // Either path alone already selects TLS, so a missing half fails at is_valid() and doesn't
    // fall back to plain HTTP.
    if (!options.tlsCert.empty() || !options.tlsKey.empty()) {
        auto tlsServer =
            std::make_unique<httplib::SSLServer>(options.tlsCert.c_str(), options.tlsKey.c_str());
        if (!tlsServer->is_valid()) return false;
        m_impl->server = std::move(tlsServer);
        m_impl->tls = true;
    } else {
        m_impl->server = std::make_unique<httplib::Server>();
        m_impl->tls = false;
    }
    httplib::Server& server = *m_impl->server;
    // One request per connection: the client opens a fresh connection for every transfer.
    server.set_keep_alive_max_count(1);
    server.set_payload_max_length(64u * 1024u * 1024u);
    // A raw pointer is enough, since stop() joins the server's thread before Impl goes away.
    Impl* impl = m_impl.get();
    auto handler = [impl](const httplib::Request& in, httplib::Response& out) { impl->handle(in, out); };
    // The pattern matches any path, so unknown ones also reach answer(), which records them and
    // replies 404.
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);
    server.Patch(".*", handler);
    server.Options(".*", handler);

    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        // An earlier stop() left this set, which would end each delay of the new run at once.
        m_impl->stopping = false;
    }
    if (options.port > 0) {
        m_impl->port = server.bind_to_port(kBindAddress, options.port) ? options.port : -1;
    } else {
        m_impl->port = server.bind_to_any_port(kBindAddress);
    }
    if (m_impl->port <= 0) {
        m_impl->server.reset();
        return false;
    }
    // The socket is already bound here, so the port is known before the first connection. The
    // thread uses `server` by reference, which is why stop() joins before it resets the pointer.
    m_impl->thread = std::thread([&server] { server.listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Returns only once the accept loop runs, so that a stop() right after start() finds a running
    // server to stop.
    while (!server.is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            stop();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void Server::stop() {
    if (!m_impl->server) return;
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        // Set and announced before the join, otherwise a reply sleeping in delay() would hold up
        // the shutdown for its full time.
        m_impl->stopping = true;
    }
    m_impl->changed.notify_all();
    m_impl->server->stop();
    if (m_impl->thread.joinable()) m_impl->thread.join();
    m_impl->server.reset();
}

int Server::port() const {
    return m_impl->port;
}

bool Server::tls() const {
    return m_impl->tls;
}

std::string Server::url(const std::string& path) const {
    return std::string(m_impl->tls ? "https" : "http") + "://" + kBindAddress + ":" +
           std::to_string(m_impl->port) + path;
}

void Server::on(const std::string& method, const std::string& path, std::vector<Reply> replies) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    Route& route = m_impl->routes[{method, path}];
    // A fresh Route also restarts the reply sequence and drops an earlier handler. With an empty
    // list the route has neither, so it answers 404.
    route = Route();
    for (auto& reply : replies) route.replies.push_back(std::make_shared<const Reply>(std::move(reply)));
}

void Server::on(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    Route& route = m_impl->routes[{method, path}];
    route = Route();
    route.handler = std::move(handler);
}

void Server::setLogger(std::function<void(const Request&, int)> logger) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->logger = std::move(logger);
}

std::vector<Request> Server::requests() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->requests;
}

bool Server::waitForRequests(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    // Returns at once when enough requests are already there, so it may be called after the
    // traffic it waits for.
    return m_impl->changed.wait_for(lock, timeout, [&] { return m_impl->requests.size() >= n; });
}

}  // namespace httploop
