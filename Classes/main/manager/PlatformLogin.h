#pragma once
// The "PlatformLogin" command: the one JSON command, sent raw as the first line of a
// connection.  Keys, their order and the place of "Reconnect" are fixed; each value is
// escaped as a JSON string ('"' and '\' with a backslash, bytes below 0x20 as \u00XX,
// everything else as it is), so ordinary values give the plain text.
#include <cstddef>
#include <string>

struct PlatformLoginValues {
    std::string account;
    std::string password;  // the login token: never logged
    std::string time;
    std::string version;
    std::string deviceId;
    std::string platform;
};

// The longest command that is sent.
constexpr size_t kPlatformLoginMaxBytes = 299;

// The command text, with "Reconnect":"1" between "Password" and "Time" after an automatic
// reconnect.  Empty when it would be longer than kPlatformLoginMaxBytes; `*length` (when
// given) receives its length either way.
std::string buildPlatformLogin(const PlatformLoginValues& values, bool reconnect, size_t* length = nullptr);

// `value` escaped for a JSON string, without the quotes.
std::string escapeLoginValue(const std::string& value);
