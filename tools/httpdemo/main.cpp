// httpdemo: the loopback HTTP(S) server, one request through the engine's HTTP client, or a
// self-test of both in one process.
//
//   httpdemo serve [--port P] [--tls DIR] [--routes FILE]
//   httpdemo get|post|put|delete URL [--data TEXT] [--header LINE]... [--cacert FILE]
//                                    [--timeout S] [--body]
//   httpdemo selftest
//
// The server listens on 127.0.0.1 only.  No option turns certificate verification off.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/platform/PathChecks.h"
#include "engine/support/CCLog.h"
#include "engine/support/MainThread.h"
#include "extensions/network/HttpClient.h"
#include "extensions/network/HttpUtil.h"
#include "tools/common/StderrLog.h"
#include "tools/httpdemo/loopback/HttpLoopback.h"
#include "tools/netdemo/Loopback.h"

using engine::extension::CCHttpClient;
using engine::extension::CCHttpRequest;
using engine::extension::CCHttpResponse;

namespace {

// Runs a scripted loopback server until a signal comes, sends a single request through the
// engine's HTTP client, or checks the client against local servers. main() prepares the engine's
// logging and an autorelease pool, then passes the arguments to serve(), request() or selftest(),
// whose result becomes the exit code: 0 for success, 1 for failure, 2 for wrong usage. request()
// and selftest() share exchange(), which steps the engine's scheduler by hand until the client's
// callback has filled a Catcher, and both shut the client down after their last exchange.
const char kUsage[] =
    "usage: httpdemo serve [--port P] [--tls DIR] [--routes FILE]\n"
    "       httpdemo get|post|put|delete URL [--data TEXT] [--header LINE]... [--cacert FILE]\n"
    "                                        [--timeout S] [--body]\n"
    "       httpdemo selftest\n";

int usage() {
    fputs(kUsage, stderr);
    return 2;
}

// ---- serve ----

// One routes-file line: METHOD PATH STATUS [text:BODY | file:PATH | location:URL].
bool parseRoute(const std::string& line, httploop::Server& server, std::string* error) {
    std::istringstream in(line);
    std::string method, path, status;
    if (!(in >> method >> path >> status)) {
        *error = "expected METHOD PATH STATUS";
        return false;
    }
    char* end = nullptr;
    long code = strtol(status.c_str(), &end, 10);
    // A status such as "20x" stops strtol at the "x", so `end` doesn't reach the terminator and
    // the line is refused.
    if (*end != '\0' || code < 100 || code > 599) {
        *error = "bad status " + status;
        return false;
    }
    httploop::Reply reply;
    reply.status = static_cast<int>(code);
    std::string rest;
    // Takes the rest of the line whole, so a text body may contain spaces: "GET /hi 200 text:a b"
    // gives the body "a b". Only the spaces before "text:" are dropped.
    std::getline(in, rest);
    size_t start = rest.find_first_not_of(' ');
    rest = start == std::string::npos ? std::string() : rest.substr(start);
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    if (rest.rfind("text:", 0) == 0) {
        reply.body = rest.substr(5);
    } else if (rest.rfind("file:", 0) == 0) {
        // Read once, while the routes are loaded, so later changes to the file don't reach the
        // replies.
        std::ifstream file(engine::platform::absolutePath(rest.substr(5)), std::ios::binary);
        if (!file) {
            *error = "cannot read " + rest.substr(5);
            return false;
        }
        std::ostringstream bytes;
        bytes << file.rdbuf();
        reply.body = bytes.str();
    } else if (rest.rfind("location:", 0) == 0) {
        reply.headers.emplace_back("Location", rest.substr(9));
    } else if (!rest.empty()) {
        *error = "expected text:, file: or location:";
        return false;
    }
    // on() replaces an earlier route, so of two lines with the same method and path the later one
    // counts.
    server.on(method, path, {reply});
    return true;
}

int serve(const std::vector<std::string>& args) {
    int port = 0;
    std::string tlsDir, routes;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Each option here takes a value, so a last argument without one is wrong whatever its
        // name.
        if (i + 1 >= args.size()) return usage();
        if (a == "--port") {
            char* end = nullptr;
            long p = strtol(args[++i].c_str(), &end, 10);
            // An empty value parses as 0 and is caught by the range check.
            if (*end != '\0' || p < 1 || p > 65535) return usage();
            port = static_cast<int>(p);
        } else if (a == "--tls") {
            tlsDir = engine::platform::absolutePath(args[++i]);
        } else if (a == "--routes") {
            routes = engine::platform::absolutePath(args[++i]);
        } else {
            return usage();
        }
    }
    // SIGINT and SIGTERM are taken by sigwait below, on this thread only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must happen before the server starts its threads, as they inherit this mask. A thread with
    // the signals unblocked could take one, and its default action would end the process before
    // sigwait returns.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httploop::Server server;
    if (routes.empty()) {
        server.on("GET", "/hello", {httploop::Reply::text(200, "hello")});
    } else {
        std::ifstream file(routes);
        if (!file) {
            fprintf(stderr, "httpdemo: cannot read %s\n", routes.c_str());
            return 1;
        }
        std::string line;
        int number = 0;
        while (std::getline(file, line)) {
            // Counts comments and blank lines as well, so that the number in an error message
            // matches the file.
            ++number;
            if (line.empty() || line[0] == '#') continue;
            std::string error;
            if (!parseRoute(line, server, &error)) {
                fprintf(stderr, "httpdemo: %s:%d: %s\n", routes.c_str(), number, error.c_str());
                return 1;
            }
        }
    }
    httploop::Server::Options options;
    options.port = port;
    if (!tlsDir.empty()) {
        std::error_code ignored;
        // Makes missing parent folders too, which writeTestPki() doesn't. An error is left to show
        // up as pki.ok being false.
        std::filesystem::create_directories(tlsDir, ignored);
        httploop::TestPki pki = httploop::writeTestPki(tlsDir);
        if (!pki.ok) {
            fprintf(stderr, "httpdemo: cannot write the test PKI into %s\n", tlsDir.c_str());
            return 1;
        }
        options.tlsCert = pki.serverCert;
        options.tlsKey = pki.serverKey;
        // Tells the user which file to give as --cacert to a client of this server.
        printf("ca %s\n", pki.caCert.c_str());
    }
    // The logger runs on the server's threads, so each output line is printed and flushed under
    // this lock.
    std::mutex printing;
    server.setLogger([&server, &printing](const httploop::Request& request, int status) {
        std::string target = request.path;
        if (!request.rawQuery.empty()) target += "?" + request.rawQuery;
        std::lock_guard<std::mutex> lock(printing);
        printf("%s %s %d\n", request.method.c_str(),
               engine::extension::redactedUrl(server.url(target)).c_str(), status);
        fflush(stdout);
    });
    if (!server.start(options)) {
        fprintf(stderr, "httpdemo: cannot listen on 127.0.0.1%s\n",
                port > 0 ? (":" + std::to_string(port)).c_str() : "");
        return 1;
    }
    {
        // The server is already answering, so a logged request could otherwise mix with this line.
        std::lock_guard<std::mutex> lock(printing);
        printf("listening %s\n", server.url("").c_str());
        // Through a pipe stdout is fully buffered; without the flush, a script waiting for the
        // address, which may hold a freshly chosen port, would not see it.
        fflush(stdout);
    }
    int signal = 0;
    sigwait(&stopSignals, &signal);
    // Stopped explicitly because `printing` is declared after `server` and so destroyed before it,
    // while the logger still refers to it.
    server.stop();
    return 0;
}

// ---- one request through the client ----

class Catcher : public engine::CCObject {
public:
    void onResponse(CCHttpClient*, CCHttpResponse* response) {
        done = true;
        success = response->isSucceed();
        status = response->getResponseCode();
        // Copied by length from the response's buffer, so zero bytes in the body are kept and the
        // result can be read after the callback.
        body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
        error = response->getErrorBuffer();
    }
    bool done = false;
    bool success = false;
    int status = 0;
    std::string body;
    std::string error;
};

// One frame of the director's loop without a view: the scheduler, then the pool drain.
void frame() {
    engine::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 30);
    engine::CCPoolManager::sharedPoolManager()->pop();
}

struct Exchange {
    CCHttpRequest::HttpRequestType type = CCHttpRequest::kHttpRequestGet;
    std::string url;
    std::string data;
    std::vector<std::string> headers;
    std::string caFile;
    // Stays 0 unless --timeout was given.
    long timeoutMs = 0;
};

// Sends one request and steps frames 30 times a second until its callback ran.
void exchange(const Exchange& what, Catcher* catcher) {
    CCHttpClient* client = CCHttpClient::getInstance();
    CCHttpClient::TransferOverrides overrides;
    overrides.caFile = what.caFile;
    overrides.totalTimeoutMs = what.timeoutMs;
    // The client is shared, so the overrides are set for each exchange, even when empty; otherwise
    // the CA file of one selftest case would carry over to the next.
    client->setTransferOverrides(overrides);
    auto* request = new CCHttpRequest();
    request->setRequestType(what.type);
    request->setUrl(what.url.c_str());
    request->setRequestData(what.data.data(), static_cast<unsigned>(what.data.size()));
    request->setHeaders(what.headers);
    request->setResponseCallback(catcher, httpresponse_selector(Catcher::onResponse));
    client->send(request);
    // Gives up the reference that came from new; nothing below touches the request again.
    request->release();
    // Ends only when the callback has run, so this relies on the client calling back for failed
    // transfers as well.
    while (!catcher->done) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
}

int request(CCHttpRequest::HttpRequestType type, const std::vector<std::string>& args) {
    // The URL must come first; an option in its place is taken as a mistake and not sent as an
    // address.
    if (args.empty() || args[0].rfind("--", 0) == 0) return usage();
    Exchange what;
    what.type = type;
    what.url = args[0];
    bool printBody = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The only option without a value, so it is handled before the check that one follows.
        if (a == "--body") {
            printBody = true;
            continue;
        }
        if (i + 1 >= args.size()) return usage();
        const std::string& value = args[++i];
        if (a == "--data") {
            what.data = value;
        } else if (a == "--header") {
            what.headers.push_back(value);
        } else if (a == "--cacert") {
            what.caFile = engine::platform::absolutePath(value);
        } else if (a == "--timeout") {
            char* end = nullptr;
            double seconds = strtod(value.c_str(), &end);
            // Written as !(seconds > 0) so that "nan", for which each comparison is false, is
            // refused too; "inf" fails the upper limit. An empty value parses as 0 and is refused.
            // A value of 2.5 becomes 2500 ms.
            if (*end != '\0' || !(seconds > 0) || seconds > 3600) return usage();
            what.timeoutMs = static_cast<long>(seconds * 1000);
        } else {
            return usage();
        }
    }
    auto* catcher = new Catcher();
    exchange(what, catcher);
    printf("status=%d success=%d bytes=%zu\n", catcher->status, catcher->success ? 1 : 0, catcher->body.size());
    if (!catcher->success) printf("error=%s\n", catcher->error.c_str());
    if (printBody) {
        // Written by length, since a body may contain zero bytes that would cut a "%s" short.
        fwrite(catcher->body.data(), 1, catcher->body.size(), stdout);
        // Ends the output with a line break, so that a shell prompt doesn't follow the body on the
        // same line.
        if (!catcher->body.empty() && catcher->body.back() != '\n') putchar('\n');
    }
    // Read before release(), which may free the catcher.
    int rc = catcher->success ? 0 : 1;
    catcher->release();
    CCHttpClient::shutdown();
    return rc;
}

// ---- selftest ----

int selftest() {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char folder[] = "/tmp/httpdemo-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        fprintf(stderr, "httpdemo: cannot make a scratch folder\n");
        return 1;
    }
    httploop::TestPki pki = httploop::writeTestPki(std::string(folder) + "/pki");
    httploop::Server plain;
    httploop::Server tls;
    // The && chain skips the later starts once something failed. The cases are then still listed,
    // each as failed, so the summary keeps its full count.
    bool up = pki.ok && plain.start();
    httploop::Server::Options tlsOptions;
    tlsOptions.tlsCert = pki.serverCert;
    tlsOptions.tlsKey = pki.serverKey;
    up = up && tls.start(tlsOptions);
    netloop::FakeGameServer::Options refuseOptions;
    refuseOptions.refuse = true;
    netloop::FakeGameServer refusing(refuseOptions);

    // Added after start() because the redirect needs plain.url(), which has the real port only
    // once the socket is bound. on() takes the server's lock, so adding routes while it runs is
    // allowed.
    plain.on("GET", "/hello", {httploop::Reply::text(200, "hello")});
    plain.on("POST", "/echo", [](const httploop::Request& r) { return httploop::Reply::text(200, r.body); });
    plain.on("GET", "/moved", {httploop::Reply::redirect(302, plain.url("/hello"))});
    plain.on("GET", "/empty", {httploop::Reply::text(204, "")});
    // One byte over the client's limit, the smallest body that must be refused.
    plain.on("GET", "/huge", {httploop::Reply::sized(engine::extension::kMaxResponseBodyBytes + 1)});
    tls.on("GET", "/hello", {httploop::Reply::text(200, "hello")});

    struct Case {
        const char* name;
        Exchange what;
        std::function<bool(const Catcher&)> check;
    };
    auto get = [](const std::string& url, const std::string& ca = std::string()) {
        Exchange e;
        e.url = url;
        e.caFile = ca;
        return e;
    };
    Exchange echo = get(plain.url("/echo"));
    echo.type = CCHttpRequest::kHttpRequestPost;
    echo.data = "ping";
    std::string refusedUrl = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/";
    // The cases run in this order through the one shared client. A status of -1 is expected where
    // no response was accepted: the refused port, the body over the limit and the unknown CA. The
    // two https cases ask for the same URL and differ only in the CA file, so together they show
    // that the certificate is verified and that the CA file is what makes it pass.
    std::vector<Case> cases = {
        {"get 200", get(plain.url("/hello")),
         [](const Catcher& c) { return c.success && c.status == 200 && c.body == "hello"; }},
        {"post echo", echo, [](const Catcher& c) { return c.success && c.body == "ping"; }},
        {"302 then 200", get(plain.url("/moved")),
         [](const Catcher& c) { return c.success && c.status == 200 && c.body == "hello"; }},
        {"204 is not success", get(plain.url("/empty")),
         [](const Catcher& c) { return !c.success && c.status == 204; }},
        {"refused port", get(refusedUrl),
         [](const Catcher& c) { return !c.success && c.status == -1 && !c.error.empty(); }},
        {"over-cap body", get(plain.url("/huge")),
         [](const Catcher& c) {
             // A part of the body may have been kept, but never more than the limit.
             return !c.success && c.status == -1 && c.body.size() <= engine::extension::kMaxResponseBodyBytes;
         }},
        {"https without the test CA", get(tls.url("/hello")),
         [](const Catcher& c) { return !c.success && c.status == -1 && !c.error.empty(); }},
        {"https with the test CA", get(tls.url("/hello"), pki.caCert),
         [](const Catcher& c) { return c.success && c.status == 200 && c.body == "hello"; }},
    };
    int passed = 0, failed = 0;
    for (const Case& c : cases) {
        bool ok = false;
        std::string detail;
        if (up) {
            auto* catcher = new Catcher();
            exchange(c.what, catcher);
            // Checked while the catcher is still held; its fields are not to be read after the
            // release() below.
            ok = c.check(*catcher);
            detail = "status=" + std::to_string(catcher->status) + " success=" + (catcher->success ? "1" : "0");
            catcher->release();
        } else {
            detail = "the loopback servers did not start";
        }
        printf("%s: %s (%s)\n", c.name, ok ? "ok" : "FAILED", detail.c_str());
        (ok ? passed : failed)++;
    }
    CCHttpClient::shutdown();
    plain.stop();
    tls.stop();
    std::error_code ignored;
    // The overload with an error code doesn't throw, so a folder that can't be removed doesn't
    // change the test result.
    std::filesystem::remove_all(folder, ignored);
    printf("selftest: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    engine::markMainThread();
    // The engine's object lines stay out of the tool's output, also those of objects freed
    // after main returns: the sink is never destroyed.
    static engine::DiscardLogSink* quiet = new engine::DiscardLogSink;
    engine::setLogSink(quiet);
    if (argc < 2) return usage();
    std::string command = argv[1];
    // argc is at least 2 here, so argv + 2 is at most the end of the array and the list is empty
    // for a bare command.
    std::vector<std::string> args(argv + 2, argv + argc);
    // Pushed before a command runs, because frame() pops the pool manager at the end of each step.
    engine::CCPoolManager::sharedPoolManager()->push();
    int rc;
    if (command == "serve") rc = serve(args);
    else if (command == "get") rc = request(CCHttpRequest::kHttpRequestGet, args);
    else if (command == "post") rc = request(CCHttpRequest::kHttpRequestPost, args);
    else if (command == "put") rc = request(CCHttpRequest::kHttpRequestPut, args);
    else if (command == "delete") rc = request(CCHttpRequest::kHttpRequestDelete, args);
    else if (command == "selftest" && args.empty()) rc = selftest();
    else if (command == "--help") {
        // Help that was asked for goes to stdout with code 0, while usage() writes to stderr and
        // returns 2. Extra arguments after "selftest" end up in usage() as well.
        fputs(kUsage, stdout);
        rc = 0;
    } else rc = usage();
    fflush(stdout);
    return rc;
}
