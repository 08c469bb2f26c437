/*
 * Prepares the account server's HTTP requests and judges its replies. A caller obtains a checked
 * address from takeBaseUrl, makes a timestamp, derives the shift from that text, scrambles the
 * password and passes the results to a request builder. The builders only fill a WireRequest;
 * sendWire turns it into a client request and sends it. On the reply side, isCompletedTransfer and
 * failureText sort out transport results, while listReplyFits, parseReply and memberText deal with
 * the body. The address override, setting reader and clock are shared state under one mutex.
 */
#include "Classes/ui/GameLogin/AccountProtocol.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include <curl/curl.h>
#include <json/json.h>

#include "Classes/main/manager/GameCfg.h"
#include "engine/support/CCLog.h"
#include "extensions/network/HttpClient.h"
#include "extensions/network/HttpRequest.h"
#include "extensions/network/HttpResponse.h"
#include "extensions/network/HttpUtil.h"

namespace accountproto {

namespace {

// The override and the seams are set on the main thread before any exchange; the mutex only
// keeps a tool's threads honest.
std::mutex g_settingsMutex;
// An empty override means none is set, and baseUrl then falls back to the setting.
std::string g_baseUrlOverride;
std::function<std::string(const std::string&)> g_settingReader;
// While empty, the system time is used.
std::function<time_t()> g_clock;

struct AccountUrlFree {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// Asks for presence, not content: a part that exists with empty text still counts, which
// accountUrlPart could not tell from a missing one. The text curl allocates must be freed with
// curl_free, which accepts null.
bool accountUrlHasPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    const bool has = curl_url_get(url, part, &text, 0) == CURLUE_OK && text != nullptr;
    curl_free(text);
    return has;
}

std::string accountUrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    std::string out;
    if (curl_url_get(url, part, &text, 0) == CURLUE_OK && text != nullptr) out = text;
    curl_free(text);
    return out;
}

// Base and path are joined as they stand, with no slash added or removed. The question mark is
// appended unconditionally, which is why checkBaseUrl refuses a base that already has one.
WireRequest makeWire(int method, const std::string& base, const char* path,
                     const std::vector<std::pair<std::string, std::string>>& query, const char* tag) {
    WireRequest wire;
    wire.method = method;
    wire.url = base + path + "?" + engine::extension::buildQuery(query);
    wire.headers.push_back(kContentTypeLine);
    wire.tag = tag;
    return wire;
}

}  // namespace

// Digits take positions 0 to 9, capitals 10 to 35 and small letters 36 to 61, so 'B' is 11 and 'c'
// is 38. Anything else is -1.
int charToIndex(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return 10 + (c - 'A');
    if (c >= 'a' && c <= 'z') return 36 + (c - 'a');
    return -1;
}

char indexToChar(int index) {
    int at = index % kAlphabetSize;
    // The remainder keeps the sign of the index in C++, so -1 would read before the table; adding
    // the size of 63 makes it 62.
    if (at < 0) at += kAlphabetSize;
    return kAlphabet[at];
}

// The result runs from kShiftOffset to kShiftOffset + kShiftModulus - 1, for negative seconds too.
int shiftForSeconds(int seconds) {
    int reduced = seconds % kShiftModulus;
    if (reduced < 0) reduced += kShiftModulus;
    return reduced + kShiftOffset;
}

// Takes the seconds from characters 12 and 13 of the text rather than from the clock, so the shift
// belongs to the timestamp that is sent. "20240305070809" gives 9; a short text or non-digits
// there count as 0 seconds.
int shiftForTimestamp(const std::string& timestamp) {
    int seconds = 0;
    if (timestamp.size() >= 14 && timestamp[12] >= '0' && timestamp[12] <= '9' && timestamp[13] >= '0' &&
        timestamp[13] <= '9') {
        seconds = (timestamp[12] - '0') * 10 + (timestamp[13] - '0');
    }
    return shiftForSeconds(seconds);
}

// Moves each character forward by the shift, wrapping at 63, and keeps the length. With shift 5,
// position 36 becomes 41, and position 61 becomes 66, which wraps to 3.
std::string scramblePassword(const std::string& password, int shift) {
    std::string out;
    out.reserve(password.size());
    for (char c : password) {
        // -1 for a byte outside the alphabet lands on (shift - 1).
        out += indexToChar(charToIndex(static_cast<unsigned char>(c)) + shift);
    }
    return out;
}

// Reverses scramblePassword when given the same shift. Nothing is returned if a character cannot
// be mapped back, because bytes outside the alphabet all scramble to one character and their
// original value is lost.
std::optional<std::string> unscramblePassword(const std::string& scrambled, int shift) {
    std::string out;
    out.reserve(scrambled.size());
    for (char c : scrambled) {
        int position = charToIndex(static_cast<unsigned char>(c));
        if (position < 0) {
            // The last alphabet character has no position in charToIndex, yet scrambling can
            // produce it, so it is recognised here.
            if (c != kAlphabet[kAlphabetSize - 1]) return std::nullopt;
            position = kAlphabetSize - 1;
        }
        // With shift 5, position 3 gives -2, and adding 63 restores 61.
        int original = (position - shift) % kAlphabetSize;
        if (original < 0) original += kAlphabetSize;
        // Position 62 before the shift stands for a byte the alphabet does not hold.
        if (original == kAlphabetSize - 1) return std::nullopt;
        out += kAlphabet[original];
    }
    return out;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text would match at every position and the loop would not end.
    if (from.empty()) return;
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Skipping the inserted text keeps it from being searched again, so replacing "a" with
        // "aa" still terminates.
        at += to.size();
    }
}

// Local time as 14 digits for a four-digit year. The fields are padded with spaces that then
// become zeros: 5 March 2024, 07:08:09 is first "2024 3 5 7 8 9" and then "20240305070809". A
// failed conversion gives 14 zeros, which keeps the length that shiftForTimestamp expects.
std::string makeTimestamp(time_t when) {
    struct tm local = {};
    if (localtime_r(&when, &local) == nullptr) return std::string(14, '0');
    char buffer[64];
    snprintf(buffer, sizeof(buffer), "%d%2d%2d%2d%2d%2d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
             local.tm_hour, local.tm_min, local.tm_sec);
    std::string text = buffer;
    replaceAll(text, " ", "0");
    return text;
}

std::string makeTimestamp() {
    std::function<time_t()> clock;
    {
        std::lock_guard<std::mutex> lock(g_settingsMutex);
        // Copied under the lock but called after it is released, so a clock that itself calls
        // setClock cannot deadlock.
        clock = g_clock;
    }
    return makeTimestamp(clock ? clock() : time(nullptr));
}

void setClock(std::function<time_t()> clock) {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    g_clock = std::move(clock);
}

void setBaseUrlOverride(const std::string& url) {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    g_baseUrlOverride = url;
}

void setSettingReader(std::function<std::string(const std::string&)> reader) {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    g_settingReader = std::move(reader);
}

std::string setting(const std::string& key) {
    std::function<std::string(const std::string&)> reader;
    {
        std::lock_guard<std::mutex> lock(g_settingsMutex);
        // As with the clock, the reader runs outside the lock, so it may call back into these
        // functions.
        reader = g_settingReader;
    }
    return reader ? reader(key) : GameCfg::getInstance()->getValue(key);
}

std::string baseUrl() {
    {
        // The inner scope must end before setting is called, because setting locks the same mutex
        // and std::mutex is not recursive.
        std::lock_guard<std::mutex> lock(g_settingsMutex);
        if (!g_baseUrlOverride.empty()) return g_baseUrlOverride;
    }
    return setting("AccountServer");
}

// Only an empty text is NotConfigured; any other unusable one is Refused. Usable means printable
// ASCII without spaces, an http or https scheme, a host, and no user, password or options part.
BaseUrlState checkBaseUrl(const std::string& url) {
    if (url.empty()) return BaseUrlState::NotConfigured;
    for (unsigned char c : url) {
        if (c < 0x21 || c > 0x7E) return BaseUrlState::Refused;
    }
    // The parser would take these as query or fragment; a base URL holds neither.
    if (url.find_first_of("?#") != std::string::npos) return BaseUrlState::Refused;
    std::unique_ptr<CURLU, AccountUrlFree> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return BaseUrlState::Refused;
    }
    const std::string scheme = accountUrlPart(parsed.get(), CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https") return BaseUrlState::Refused;
    if (accountUrlPart(parsed.get(), CURLUPART_HOST).empty()) return BaseUrlState::Refused;
    if (accountUrlHasPart(parsed.get(), CURLUPART_USER) || accountUrlHasPart(parsed.get(), CURLUPART_PASSWORD) ||
        accountUrlHasPart(parsed.get(), CURLUPART_OPTIONS)) {
        return BaseUrlState::Refused;
    }
    return BaseUrlState::Usable;
}

WireRequest serverListRequest(const std::string& base, const std::string& channel, const std::string& channelCode,
                              const std::string& version, const std::string& platform) {
    // The parameters travel in the query even though the method is POST; the body stays empty.
    return makeWire(kMethodPost, base, kServerListPath,
                    {{"channel", channel}, {"channelCode", channelCode}, {"version", version}, {"platform", platform}},
                    "getService");
}

WireRequest loginRequest(const std::string& base, const std::string& user, const std::string& scrambled,
                         const std::string& timestamp) {
    return makeWire(kMethodGet, base, kLoginPath,
                    {{"username", user}, {"password", scrambled}, {"time", timestamp}, {"platformAlias", kPlatformAlias}},
                    "login");
}

WireRequest registerRequest(const std::string& base, const std::string& user, const std::string& scrambled,
                            const std::string& timestamp) {
    WireRequest wire = makeWire(kMethodPost, base, kRegisterPath,
                                {{"username", user}, {"password", scrambled}, {"time", timestamp}}, "register");
    // The name and scrambled password go out twice, in the query and again in the body.
    wire.body = registrationBody(user, scrambled);
    return wire;
}

WireRequest announcementsRequest(const std::string& base, const std::string& channel, const std::string& channelCode) {
    std::vector<std::pair<std::string, std::string>> query = {{"channel", channel}};
    // An empty code or "-1" counts as no channel code, and the parameter is left out altogether.
    if (!channelCode.empty() && channelCode != "-1") query.emplace_back("channelCode", channelCode);
    // The announcements carry no tag.
    return makeWire(kMethodPost, base, kAnnouncementsPath, query, "");
}

std::string registrationBody(const std::string& user, const std::string& scrambled) {
    Json::Value array(Json::arrayValue);
    array.append(user);
    array.append(scrambled);
    Json::StreamWriterBuilder builder;
    // Empty indentation makes the writer put the array on one line, so user bob with password xyz
    // gives ["bob","xyz"] and the newline added here.
    builder["indentation"] = "";
    return Json::writeString(builder, array) + "\n";
}

// The caller owns the returned reference and must release it. The method number is cast unchecked,
// so it has to be a valid HttpRequestType value.
engine::extension::CCHttpRequest* newHttpRequest(const WireRequest& wire) {
    using engine::extension::CCHttpRequest;
    auto* request = new CCHttpRequest();
    request->setRequestType(static_cast<CCHttpRequest::HttpRequestType>(wire.method));
    request->setUrl(wire.url.c_str());
    request->setHeaders(wire.headers);
    if (!wire.body.empty()) request->setRequestData(wire.body.data(), static_cast<unsigned int>(wire.body.size()));
    request->setTag(wire.tag.c_str());
    return request;
}

void sendWire(const WireRequest& wire, engine::CCObject* target, engine::extension::SEL_HttpResponse selector) {
    engine::extension::CCHttpRequest* request = newHttpRequest(wire);
    request->setResponseCallback(target, selector);
    engine::extension::CCHttpClient::getInstance()->send(request);
    // Gives up the reference that came from newHttpRequest; the request must not be used here
    // afterwards.
    request->release();
}

// The address is written to base even when the answer is false, so callers must go by the result.
// The log lines leave the address out.
bool takeBaseUrl(std::string* base) {
    *base = baseUrl();
    switch (checkBaseUrl(*base)) {
        case BaseUrlState::Usable:
            return true;
        case BaseUrlState::NotConfigured:
            CCLog("account server not configured");
            return false;
        case BaseUrlState::Refused:
            CCLog("account server URL refused");
            return false;
    }
    return false;
}

// Tells a reply worth reading from a failed transfer. A 204 without a body counts, as does a 404
// with one; a 404 without a body, or no status at all, does not.
bool isCompletedTransfer(engine::extension::CCHttpResponse* response) {
    if (response->isSucceed()) return true;
    const int status = response->getResponseCode();
    if (status <= 0) return false;
    return (status >= 200 && status < 300) || !response->getResponseData()->empty();
}

std::string failureText(engine::extension::CCHttpResponse* response) {
    const char* buffer = response->getErrorBuffer();
    // The transfer layer's own text comes first; the status is used only when that text is missing
    // or empty. So 302 is reported as a redirect, 500 as a status without a body, and 0 as no
    // reply.
    if (buffer != nullptr && buffer[0] != '\0') return buffer;
    // The transfer layer leaves no text when it failed by the status alone.
    const int status = response->getResponseCode();
    if (status >= 300 && status < 400) {
        return "HTTP status " + std::to_string(status) + ", a redirect this request does not follow";
    }
    if (status > 0) return "HTTP status " + std::to_string(status) + " without a body";
    return "no reply";
}

bool parseReply(const std::string& body, Json::Value* out) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // Text after the JSON value makes the parse fail, so a valid start followed by other data is
    // not accepted.
    builder["failIfExtra"] = true;
    builder["stackLimit"] = 1000;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try {
        return reader->parse(body.data(), body.data() + body.size(), out, nullptr);
    } catch (const Json::Exception&) {
        // Past the nesting limit the reader throws instead of answering false: a reply nested
        // that deep is as unreadable as any other text that is not JSON.
        *out = Json::Value();
        return false;
    }
}

bool listReplyFits(const std::string& body, const char* what) {
    // A body of exactly the cap still passes. The refusal logs sizes only, not the text.
    if (body.size() <= kMaxListReplyBytes) return true;
    CCLog("%s reply refused: %zu bytes, over the %zu-byte cap", what, body.size(), kMaxListReplyBytes);
    return false;
}

std::string memberText(const Json::Value& object, const char* name) {
    // Checked before the lookup, because JsonCpp throws when a member is asked of a value such as
    // an array or a string.
    if (!object.isObject()) return std::string();
    const Json::Value& value = object[name];
    // A missing member reads as null and gives "". Numbers are not converted, so a member holding
    // 5 also gives "".
    return value.isString() ? value.asString() : std::string();
}

// Accepts the space but not tabs, line breaks or any byte of a non-ASCII UTF-8 character; an empty
// text passes.
bool isPrintableAscii(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

// Describes a body by its size alone, so 12 gives the text "12 bytes" in angle brackets and none
// of the content.
std::string bodyLengthText(size_t length) {
    return "<" + std::to_string(length) + " bytes>";
}

}  // namespace accountproto
