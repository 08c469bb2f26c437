#pragma once
// A small real account server on 127.0.0.1, speaking the client's wire: the server list,
// login, registration and the announcements under "/relay-kv-master".  The account-server tool
// serves it; the tests script it (servers, announcements, accounts, a fault per endpoint) and
// read what it saw, by shape only.
//
// Accounts live in memory only: a salted SHA-256 of each password.  Tokens are 32 lower-case
// hex characters from the system's random source.  Nothing it logs or records holds a body,
// a query value or a token.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace accountloop {

constexpr char kBasePath[] = "/relay-kv-master";

struct ServerEntry {
    std::string id;
    std::string name;
    std::string ip;
    std::string port;
    std::string status = "1";
    int recommend = 0;
};

struct Announcement {
    std::string title;
    std::string content;
};

struct TestAccount {
    std::string name;
    std::string password;  // the plain password
};

struct Options {
    std::vector<ServerEntry> servers;
    std::vector<Announcement> announcements;
    std::vector<TestAccount> accounts;
};

enum class Endpoint { ServerList, Login, Register, Announcements };

// What one endpoint does instead of its normal answer.
struct Fault {
    int status = 0;                   // 0: the normal status (200)
    int delayMs = 0;                  // waits before answering
    bool closeWithoutReply = false;   // closes the connection before any body byte
    std::optional<std::string> body;  // replaces the normal body
};

// One request as the server saw it, without any value.
struct SeenRequest {
    std::string method;
    std::string path;                     // without the query
    std::vector<std::string> queryNames;  // in the order sent
    std::string contentType;
    size_t bodyLength = 0;
    // The body as parsed: "none", "not json", or its JSON shape, e.g. "array[string,string]".
    std::string bodyShape;
    // For a body that is a JSON array of two strings: whether they equal the query's
    // "username" and "password".
    bool bodyMatchesQuery = false;
};

class AccountServer {
public:
    explicit AccountServer(Options options = Options());
    ~AccountServer();
    AccountServer(const AccountServer&) = delete;
    AccountServer& operator=(const AccountServer&) = delete;

    // Binds 127.0.0.1 (port 0: a free one), https when both PEM files are given; false when
    // the port or the TLS files fail.
    bool start(int port = 0, const std::string& tlsCert = std::string(), const std::string& tlsKey = std::string());
    void stop();
    int port() const;
    // "http://127.0.0.1:<port>/relay-kv-master" (https with TLS).
    std::string baseUrl() const;

    void setFault(Endpoint endpoint, const Fault& fault);
    void clearFaults();
    void setServers(const std::vector<ServerEntry>& servers);
    void setAnnouncements(const std::vector<Announcement>& announcements);

    std::vector<SeenRequest> requests() const;
    bool waitForRequests(size_t n, std::chrono::milliseconds timeout) const;
    // The account a token was issued to, or "" when none.
    std::string tokenOwner(const std::string& token) const;
    bool hasAccount(const std::string& name) const;

    // One line per answered request: "METHOD /path STATUS" (never a query or a body).
    void setLogger(std::function<void(const std::string& line)> logger);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The JSON reply texts, shared with the tool's files (the same shapes).
std::string serverListJson(const std::vector<ServerEntry>& servers);
std::string announcementsJson(const std::vector<Announcement>& announcements);
// Reads a server list or announcements in the reply's form; false when the text is not that.
bool parseServerList(const std::string& text, std::vector<ServerEntry>* out);
bool parseAnnouncements(const std::string& text, std::vector<Announcement>* out);

}  // namespace accountloop
