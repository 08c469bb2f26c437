/*
 * Builds the login command as one flat JSON object by joining text; each value passes through the
 * escaper first, so a quote inside a value cannot end its string early.
 */
#include "Classes/main/manager/PlatformLogin.h"

#include <cstdio>

std::string escapeLoginValue(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        // Plain char may be signed: a UTF-8 byte such as 0xE4 would then be negative, pass the
        // test below 0x20 and be escaped by mistake.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

std::string buildPlatformLogin(const PlatformLoginValues& values, bool reconnect, size_t* length) {
    std::string text = "{\"Command\":\"PlatformLogin\",\"Account\":\"" + escapeLoginValue(values.account) +
                       "\",\"Password\":\"" + escapeLoginValue(values.password) + "\",";
    if (reconnect) text += "\"Reconnect\":\"1\",";
    text += "\"Time\":\"" + escapeLoginValue(values.time) + "\",\"Version\":\"" + escapeLoginValue(values.version) +
            "\",\"DeviceId\":\"" + escapeLoginValue(values.deviceId) + "\",\"Platform\":\"" +
            escapeLoginValue(values.platform) + "\"}";
    if (length != nullptr) *length = text.size();
    // The limit counts escaped bytes: 299 pass, 300 give the empty string.
    if (text.size() > kPlatformLoginMaxBytes) return std::string();
    return text;
}
