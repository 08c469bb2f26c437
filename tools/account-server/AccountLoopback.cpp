/*
 * Serves a small account service over HTTP from memory: a server list, login, registration and
 * announcements. The constructor stores the accounts and registers a handler for each endpoint,
 * and start() then opens the port. A handler works out its normal text under the mutex, lets go of
 * it, and passes the text to answer(), which locks again to lay a configured fault over the reply.
 * Once handlers can run, accounts, tokens, faults and options are touched only under that mutex,
 * which is not recursive. The list functions at the end write and read the JSON of the two lists.
 */
#include "tools/account-server/AccountLoopback.h"

#include <json/json.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <map>
#include <mutex>

#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "extensions/network/HttpUtil.h"
#include "tools/httpdemo/loopback/HttpLoopback.h"

namespace accountloop {

namespace {

// Drawn anew for each account, so two accounts with the same password have different digests.
constexpr size_t kSaltBytes = 16;
constexpr size_t kTokenBytes = 16;  // 32 hex characters
constexpr size_t kMaxNameBytes = 20;
// Applies to the unscrambled password and only at registration; accounts given in the options are
// not measured against it.
constexpr size_t kMaxPasswordBytes = 20;

// Both fields are raw bytes, not text: a 16-byte salt and a 32-byte SHA-256 digest. They may
// contain zero bytes, so they must not pass through C string functions.
struct StoredAccount {
    std::string salt;
    std::string digest;
};

std::string loopHex(const unsigned char* bytes, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // The high half comes first, so 0x3F becomes "3f", and n bytes always give 2n characters.
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
    }
    return out;
}

// Random bytes from OpenSSL's generator; empty when it fails.
std::string loopRandomBytes(size_t n) {
    std::string out(n, '\0');
    // RAND_bytes reports success only with 1. Callers ask for at least 16 bytes, so an empty
    // string can only mean failure.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1) return std::string();
    return out;
}

// SHA-256 over the salt followed by the password. addAccount() and login() must share this order
// or no login would match. Empty means failure, and since addAccount() never stores an empty
// digest, a failure during login cannot compare equal.
std::string loopDigest(const std::string& salt, const std::string& password) {
    const std::string input = salt + password;
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), md, &length, EVP_sha256(), nullptr) != 1) return std::string();
    return std::string(reinterpret_cast<const char*>(md), length);
}

bool loopValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    for (char c : name) {
        // The cast keeps bytes from 0x80 up from becoming negative values where char is signed.
        if (accountproto::charToIndex(static_cast<unsigned char>(c)) < 0 && c != '_') return false;
    }
    return true;
}

// Only the form is checked: 14 decimal digits, so 99999999999999 passes as well. Login and
// registration both test it before the shift is derived from the time.
bool loopValidTime(const std::string& time) {
    if (time.size() != 14) return false;
    for (char c : time) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The first value of a query parameter, or nothing.
std::optional<std::string> loopQueryValue(const httploop::Request& request, const char* name) {
    // When a parameter is repeated the first one wins. A parameter with an empty value is returned
    // as an empty string, which callers can tell from an absent one.
    for (const auto& pair : request.query) {
        if (pair.first == name) return pair.second;
    }
    return std::nullopt;
}

std::string loopJsonText(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

// Describes a body by its JSON types, so requests() can report its form without its content.
// ["bob","x"] gives "array[string,string]" and an empty array gives "array[]". Only one level is
// opened: an array inside an array is just "array".
std::string loopShape(const std::string& body) {
    if (body.empty()) return "none";
    Json::Value root;
    if (!accountproto::parseReply(body, &root)) return "not json";
    auto typeName = [](const Json::Value& v) -> std::string {
        switch (v.type()) {
            case Json::nullValue: return "null";
            case Json::intValue:
            case Json::uintValue:
            case Json::realValue: return "number";
            case Json::stringValue: return "string";
            case Json::booleanValue: return "bool";
            case Json::arrayValue: return "array";
            case Json::objectValue: return "object";
        }
        return "?";
    };
    if (!root.isArray()) return typeName(root);
    std::string shape = "array[";
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
        if (i > 0) shape += ",";
        shape += typeName(root[i]);
    }
    return shape + "]";
}

// Whether the registration body is [username, password] as the query has them.
bool loopBodyMatches(const std::string& body, const std::string& user, const std::string& password) {
    // The password compared is the scrambled text as sent. The isString() tests come before
    // asString(), which would turn the number 12 into "12" and let a wrongly typed body match.
    Json::Value root;
    return accountproto::parseReply(body, &root) && root.isArray() && root.size() == 2 && root[0].isString() &&
           root[1].isString() && root[0].asString() == user && root[1].asString() == password;
}

}  // namespace

struct AccountServer::Impl {
    httploop::Server server;
    // Mutable so that const queries such as tokenOwner() can lock it.
    mutable std::mutex mutex;
    Options options;
    std::map<std::string, StoredAccount> accounts;
    // Each successful login adds an entry and removes none, so an account can own several tokens
    // at once.
    std::map<std::string, std::string> tokens;  // token -> account
    std::map<Endpoint, Fault> faults;

    // The caller holds the mutex, except in the constructor, where no handler runs yet. An
    // existing name is overwritten, so registerAccount() looks for it first. On failure nothing is
    // stored.
    bool addAccount(const std::string& name, const std::string& password) {
        StoredAccount stored;
        stored.salt = loopRandomBytes(kSaltBytes);
        if (stored.salt.empty()) return false;
        stored.digest = loopDigest(stored.salt, password);
        if (stored.digest.empty()) return false;
        accounts[name] = stored;
        return true;
    }

    // The normal answer, then the endpoint's fault applied over it.
    httploop::Reply answer(Endpoint endpoint, const std::string& body, bool json) {
        // The endpoint's work is done by the time this runs, so a fault changes only what the
        // client sees: a login answered with a faulty status has still issued its token, and a
        // registration has still added its account.
        httploop::Reply reply = httploop::Reply::text(200, body);
        if (json) reply.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
        // Taken here, so callers must have released it; locking a std::mutex twice on one thread
        // is undefined behaviour.
        std::lock_guard<std::mutex> lock(mutex);
        auto found = faults.find(endpoint);
        if (found == faults.end()) return reply;
        const Fault& fault = found->second;
        // Status 0 keeps the normal status. The body is optional, so an empty one set on purpose
        // still replaces the normal text.
        if (fault.status != 0) reply.status = fault.status;
        if (fault.body) reply.body = *fault.body;
        reply.delayMs = fault.delayMs;
        reply.dropAfterHead = fault.closeWithoutReply;
        return reply;
    }

    // Returns a 32-character token or a one-character code, which the length tells apart: "4" for
    // a malformed time, "1" for an unknown or missing name, "2" for a password that is missing,
    // cannot be unscrambled or does not match, or when no token could be made. The time is checked
    // first because unscrambling depends on it.
    std::string login(const httploop::Request& request) {
        const auto user = loopQueryValue(request, "username");
        const auto scrambled = loopQueryValue(request, "password");
        const auto time = loopQueryValue(request, "time");
        if (!time || !loopValidTime(*time)) return "4";
        std::lock_guard<std::mutex> lock(mutex);
        // A missing name takes the same end() path as an unknown one, so *user is read below only
        // when it exists.
        auto found = user ? accounts.find(*user) : accounts.end();
        if (found == accounts.end()) return "1";
        const auto password = scrambled ? accountproto::unscramblePassword(*scrambled, accountproto::shiftForTimestamp(*time))
                                        : std::nullopt;
        if (!password || loopDigest(found->second.salt, *password) != found->second.digest) return "2";
        const std::string raw = loopRandomBytes(kTokenBytes);
        if (raw.empty()) return "2";
        const std::string token = loopHex(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
        tokens[token] = *user;
        return token;
    }

    // Answers "ok" or a code: "4" for a malformed time, "1" for a bad name, "2" for a body or
    // password that is not accepted or an account that could not be stored, and "3" for a name
    // already taken.
    std::string registerAccount(const httploop::Request& request) {
        const auto user = loopQueryValue(request, "username");
        const auto scrambled = loopQueryValue(request, "password");
        const auto time = loopQueryValue(request, "time");
        if (!time || !loopValidTime(*time)) return "4";
        if (!user || !loopValidName(*user)) return "1";
        // The client sends name and scrambled password twice, in the query and in the JSON body,
        // and the two must agree before anything is unscrambled.
        if (!scrambled || !loopBodyMatches(request.body, *user, *scrambled)) return "2";
        const auto password = accountproto::unscramblePassword(*scrambled, accountproto::shiftForTimestamp(*time));
        if (!password || password->empty() || password->size() > kMaxPasswordBytes) return "2";
        // Held from the lookup through the insertion, so of two simultaneous registrations of one
        // name the second gets "3" and does not overwrite the first. The checks above read only
        // the request and need no lock.
        std::lock_guard<std::mutex> lock(mutex);
        if (accounts.count(*user) != 0) return "3";
        return addAccount(*user, *password) ? "ok" : "2";
    }
};

AccountServer::AccountServer(Options options) : m_impl(new Impl) {
    m_impl->options = std::move(options);
    for (const auto& account : m_impl->options.accounts) m_impl->addAccount(account.name, account.password);
    // The passwords are not kept in the clear.
    m_impl->options.accounts.clear();

    // The handlers capture a plain pointer. It stays good because Impl sits on the heap at a fixed
    // address and owns the server that holds the handlers.
    Impl* impl = m_impl.get();
    const std::string base = kBasePath;
    m_impl->server.on("POST", base + accountproto::kServerListPath, [impl](const httploop::Request&) {
        std::string body;
        {
            // The inner block ends the lock before answer() takes it again; without the braces the
            // handler would lock its own mutex twice.
            std::lock_guard<std::mutex> lock(impl->mutex);
            body = serverListJson(impl->options.servers);
        }
        return impl->answer(Endpoint::ServerList, body, true);
    });
    m_impl->server.on("GET", base + accountproto::kLoginPath, [impl](const httploop::Request& request) {
        // The argument is evaluated before answer() is entered, so the lock inside login() is
        // already gone. Registration below relies on the same order.
        return impl->answer(Endpoint::Login, impl->login(request), false);
    });
    m_impl->server.on("POST", base + accountproto::kRegisterPath, [impl](const httploop::Request& request) {
        return impl->answer(Endpoint::Register, impl->registerAccount(request), false);
    });
    m_impl->server.on("POST", base + accountproto::kAnnouncementsPath, [impl](const httploop::Request&) {
        std::string body;
        {
            std::lock_guard<std::mutex> lock(impl->mutex);
            body = announcementsJson(impl->options.announcements);
        }
        return impl->answer(Endpoint::Announcements, body, true);
    });
}

AccountServer::~AccountServer() {
    // Serving has to end before Impl goes. Members are destroyed in reverse order, so the maps and
    // the mutex would vanish before the server whose handlers use them.
    stop();
}

bool AccountServer::start(int port, const std::string& tlsCert, const std::string& tlsKey) {
    httploop::Server::Options options;
    options.port = port;
    options.tlsCert = tlsCert;
    options.tlsKey = tlsKey;
    return m_impl->server.start(options);
}

void AccountServer::stop() {
    m_impl->server.stop();
}

int AccountServer::port() const {
    return m_impl->server.port();
}

std::string AccountServer::baseUrl() const {
    return m_impl->server.url(kBasePath);
}

void AccountServer::setFault(Endpoint endpoint, const Fault& fault) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // Replaces the endpoint's earlier fault as a whole; fields of the two are not merged. It stays
    // in force for every later request until it is replaced or cleared.
    m_impl->faults[endpoint] = fault;
}

void AccountServer::clearFaults() {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->faults.clear();
}

void AccountServer::setServers(const std::vector<ServerEntry>& servers) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->options.servers = servers;
}

void AccountServer::setAnnouncements(const std::vector<Announcement>& announcements) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->options.announcements = announcements;
}

// Builds a fresh summary of the requests the server has recorded. It holds parameter names,
// lengths and types but no parameter values or body text, so names and passwords do not appear in
// it.
std::vector<SeenRequest> AccountServer::requests() const {
    std::vector<SeenRequest> out;
    for (const httploop::Request& request : m_impl->server.requests()) {
        SeenRequest seen;
        seen.method = request.method;
        seen.path = request.path;
        size_t start = 0;
        // Splits the raw query by hand to keep order and repeats: "a=1&b=2&a=3" gives a, b, a. An
        // empty field between two ampersands gives an empty name, while a trailing ampersand adds
        // nothing.
        while (start < request.rawQuery.size()) {
            size_t amp = request.rawQuery.find('&', start);
            if (amp == std::string::npos) amp = request.rawQuery.size();
            const std::string field = request.rawQuery.substr(start, amp - start);
            std::string name;
            // Without an equals sign find() returns npos and substr() takes the whole field as the
            // name.
            if (!engine::extension::percentDecode(field.substr(0, field.find('=')), name)) name = "(bad escape)";
            seen.queryNames.push_back(name);
            // For the last field amp is the query's length, so start passes the end and the loop
            // stops.
            start = amp + 1;
        }
        seen.contentType = request.header("Content-Type");
        seen.bodyLength = request.body.size();
        seen.bodyShape = loopShape(request.body);
        const auto user = loopQueryValue(request, "username");
        const auto password = loopQueryValue(request, "password");
        // False as well when either parameter is absent, so a login without a JSON body simply
        // reads as not matching.
        seen.bodyMatchesQuery = user && password && loopBodyMatches(request.body, *user, *password);
        out.push_back(std::move(seen));
    }
    return out;
}

bool AccountServer::waitForRequests(size_t n, std::chrono::milliseconds timeout) const {
    return m_impl->server.waitForRequests(n, timeout);
}

std::string AccountServer::tokenOwner(const std::string& token) const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    auto found = m_impl->tokens.find(token);
    // An empty string means the token was not issued here.
    return found == m_impl->tokens.end() ? std::string() : found->second;
}

bool AccountServer::hasAccount(const std::string& name) const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->accounts.count(name) != 0;
}

void AccountServer::setLogger(std::function<void(const std::string& line)> logger) {
    // An empty function is passed on as null. Wrapped in the lambda below it would look set, and
    // calling it would throw std::bad_function_call on the first request.
    if (!logger) {
        m_impl->server.setLogger(nullptr);
        return;
    }
    m_impl->server.setLogger([logger](const httploop::Request& request, int status) {
        // Gives lines such as "GET /path 200". The query is left out, as it carries the name and
        // password.
        logger(request.method + " " + request.path + " " + std::to_string(status));
    });
}

std::string serverListJson(const std::vector<ServerEntry>& servers) {
    // Typed as an array from the start, so an empty list is written as [] and not as null, which
    // parseServerList() would refuse.
    Json::Value array(Json::arrayValue);
    for (const ServerEntry& entry : servers) {
        Json::Value server(Json::objectValue);
        server["server_id"] = entry.id;
        server["server_ip"] = entry.ip;
        server["server_port"] = entry.port;
        server["name"] = entry.name;
        server["status"] = entry.status;
        server["recommend"] = entry.recommend;
        array.append(server);
    }
    return loopJsonText(array);
}

std::string announcementsJson(const std::vector<Announcement>& announcements) {
    Json::Value array(Json::arrayValue);
    for (const Announcement& entry : announcements) {
        Json::Value item(Json::objectValue);
        item["n_title"] = entry.title;
        item["n_content"] = entry.content;
        array.append(item);
    }
    return loopJsonText(array);
}

bool parseServerList(const std::string& text, std::vector<ServerEntry>* out) {
    Json::Value root;
    if (!accountproto::parseReply(text, &root) || !root.isArray()) return false;
    // Collected apart and moved to *out only at the end, so a list with one bad element returns
    // false and leaves the caller's vector as it was.
    std::vector<ServerEntry> servers;
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
        const Json::Value& element = root[i];
        if (!element.isObject()) return false;
        ServerEntry entry;
        entry.id = accountproto::memberText(element, "server_id");
        entry.ip = accountproto::memberText(element, "server_ip");
        entry.port = accountproto::memberText(element, "server_port");
        entry.name = accountproto::memberText(element, "name");
        entry.status = accountproto::memberText(element, "status");
        // The one numeric field: missing or not an integer, it counts as 0 and does not fail the
        // list. The element is const, so looking up an absent key yields null and inserts nothing.
        entry.recommend = element["recommend"].isInt() ? element["recommend"].asInt() : 0;
        servers.push_back(entry);
    }
    *out = std::move(servers);
    return true;
}

bool parseAnnouncements(const std::string& text, std::vector<Announcement>* out) {
    Json::Value root;
    if (!accountproto::parseReply(text, &root) || !root.isArray()) return false;
    std::vector<Announcement> announcements;
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
        // All or nothing, as for the server list: one element that is not an object rejects the
        // text and *out keeps its old contents.
        if (!root[i].isObject()) return false;
        announcements.push_back(
            {accountproto::memberText(root[i], "n_title"), accountproto::memberText(root[i], "n_content")});
    }
    *out = std::move(announcements);
    return true;
}

}  // namespace accountloop
