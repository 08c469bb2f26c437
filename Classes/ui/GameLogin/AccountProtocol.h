#pragma once
// The account server's wire, shared by the client (Validation, AnnounceHttp) and by the
// loopback account server: the password scrambler and its inverse, the request timestamp, the
// base-URL rule and the four request builders as pure functions, so that both sides and the
// tests read one definition of every byte that goes out.
//
// The scrambler is obfuscation, not protection: anyone who reads a request can undo it from
// the timestamp beside it.  What protects a password on a real deployment is an https base
// URL.
#include <cstddef>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Json {
class Value;
}

#include "extensions/network/HttpRequest.h"

namespace engine {
namespace extension {
class CCHttpResponse;
}
}  // namespace engine

namespace accountproto {

// The 63 positions of the scrambler's alphabet: 0-61 the ASCII digits and letters, 62 the
// underscore (unreserved in a URL, so percent-encoding never changes a scrambled byte).
constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";
constexpr int kAlphabetSize = 63;
static_assert(sizeof(kAlphabet) == kAlphabetSize + 1, "63 positions and the terminator");
// shift = (seconds mod kShiftModulus) + kShiftOffset, never negative and never 0 mod 63.
constexpr int kShiftModulus = 7;
constexpr int kShiftOffset = 3;

// The byte's position among positions 0-61, or -1 (the position-62 byte included).
int charToIndex(unsigned char c);
// The byte at a position; the index is taken modulo 63 (negative ones included).
char indexToChar(int index);
int shiftForSeconds(int seconds);
// The shift of a 14-digit timestamp: from its seconds, the digits at positions 12 and 13;
// a shorter text or other bytes there count as 0 seconds.
int shiftForTimestamp(const std::string& timestamp);
// Each byte to the byte at (its position + shift) mod 63; a byte outside the alphabet to the
// byte at (shift - 1) mod 63.  As many bytes out as in.
std::string scramblePassword(const std::string& password, int shift);
// The server's side: the original password, or nothing when a byte is outside the 63
// positions or decodes to the position that stands for "a byte outside the alphabet".
std::optional<std::string> unscramblePassword(const std::string& scrambled, int shift);

// Replaces every occurrence of `from` by `to`, scanning on after each replacement (so a `to`
// that contains `from` is not replaced again).  An empty `from` changes nothing.
void replaceAll(std::string& text, const std::string& from, const std::string& to);

// The local time of `when` as 14 digits: year, month, day, hour, minute, second.
std::string makeTimestamp(time_t when);
// The same for the protocol's clock (the system clock unless a test set another).
std::string makeTimestamp();
// Test seam: the clock makeTimestamp() reads; an empty function restores the system clock.
void setClock(std::function<time_t()> clock);

// The base URL: the one-run override when set, else the "game.cfg" value "AccountServer".
std::string baseUrl();
// The one-run override of the client's --account-server option; empty clears it.
void setBaseUrlOverride(const std::string& url);
// Test seam: where the protocol reads its "game.cfg" values ("Channel", "ChannelCode",
// "Platform", "AccountServer"); an empty function restores GameCfg.
void setSettingReader(std::function<std::string(const std::string&)> reader);
std::string setting(const std::string& key);

enum class BaseUrlState { Usable, NotConfigured, Refused };
// A usable base URL is http or https, with a host and without user information, query or
// fragment, and only bytes 0x21 to 0x7E.
BaseUrlState checkBaseUrl(const std::string& url);

// The paths under the base URL.
constexpr char kServerListPath[] = "/api/open/servers";
constexpr char kLoginPath[] = "/api/user/login";
constexpr char kRegisterPath[] = "/api/user/register";
constexpr char kAnnouncementsPath[] = "/api/open/announcements";
// The login's fixed platform alias.
constexpr char kPlatformAlias[] = "qarblenfour";
// The one header line of every request.
constexpr char kContentTypeLine[] = "Content-Type:application/json";

// One request as it goes on the wire.  `method` is the HTTP client's request type (0 GET,
// 1 POST).
struct WireRequest {
    int method = 1;
    std::string url;
    std::vector<std::string> headers;
    std::string body;
    std::string tag;
};

constexpr int kMethodGet = 0;
constexpr int kMethodPost = 1;

WireRequest serverListRequest(const std::string& base, const std::string& channel,
                              const std::string& channelCode, const std::string& version,
                              const std::string& platform);
WireRequest loginRequest(const std::string& base, const std::string& user, const std::string& scrambled,
                         const std::string& timestamp);
WireRequest registerRequest(const std::string& base, const std::string& user, const std::string& scrambled,
                            const std::string& timestamp);
// "&channelCode=" only when the code is neither empty nor "-1".
WireRequest announcementsRequest(const std::string& base, const std::string& channel,
                                 const std::string& channelCode);

// The registration body: the compact JSON text of [user, scrambled] and one line feed.
std::string registrationBody(const std::string& user, const std::string& scrambled);

// A new HTTP request (reference count 1) carrying the wire request; no callback set.
engine::extension::CCHttpRequest* newHttpRequest(const WireRequest& wire);

// Whether a transfer completed: status 200, another 2xx, or any status with a body (a reply
// the handlers read).  A non-2xx status without a body counts as failed.
bool isCompletedTransfer(engine::extension::CCHttpResponse* response);

// Why a transfer that did not complete failed, for the "error buffer:" log line: the
// transfer's own text, or for a failure by status alone the status ("HTTP status 302, a
// redirect this request does not follow"; "HTTP status 500 without a body").
std::string failureText(engine::extension::CCHttpResponse* response);

// Sends the wire request through the HTTP client with the response callback; the request
// retains the target until the response has been delivered.
void sendWire(const WireRequest& wire, engine::CCObject* target, engine::extension::SEL_HttpResponse selector);
// The base URL when it may be used; otherwise false, with the log line that says why
// ("account server not configured" or "account server URL refused", never the URL).
bool takeBaseUrl(std::string* base);

// Parses a reply body as one JSON value (nesting at most 1000 deep, nothing after the value);
// false when it is not JSON, a deeper nesting included (`out` is then null).
bool parseReply(const std::string& body, Json::Value* out);

// A server-list or announcements reply longer than this is refused before it is parsed, so
// that no reply of either kind makes the main thread build a large tree: 500 servers take
// about 60 KiB and 50 announcements with two 4 KiB texts each about 400 KiB, while a body
// within the cap holds at most half a million JSON values, parsed in milliseconds.
constexpr size_t kMaxListReplyBytes = 1024 * 1024;
// Whether a list reply is within kMaxListReplyBytes; otherwise false and one log line,
// "<what> reply refused: N bytes, over the 1048576-byte cap".
bool listReplyFits(const std::string& body, const char* what);
// A member as text: the string, or "" when it is absent or of another JSON type.
std::string memberText(const Json::Value& object, const char* name);

// Whether every byte is printable ASCII (0x20 to 0x7E).
bool isPrintableAscii(const std::string& text);
// "<N bytes>": what a log line shows in place of a body.
std::string bodyLengthText(size_t length);

}  // namespace accountproto
