// The "PlatformLogin" text from six values taken from the bytes (split at NUL bytes; the low
// bit of the first byte asks for the reconnect form): it parses as JSON into exactly those
// values under the fixed keys in their fixed order, or it was refused as longer than 299
// bytes.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Classes/main/manager/PlatformLogin.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace login_json_fuzz {

namespace {

bool sameText(const rapidjson::Value& value, const std::string& text) {
    return value.IsString() && value.GetStringLength() == text.size() &&
           std::memcmp(value.GetString(), text.data(), text.size()) == 0;
}

}  // namespace

ENGINE_FUZZ_TARGET(login_json_fuzz)(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool reconnect = (data[0] & 1) != 0;
    std::vector<std::string> parts(6);
    size_t part = 0;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            if (++part == parts.size()) break;
            continue;
        }
        parts[part] += static_cast<char>(data[i]);
    }
    const PlatformLoginValues values{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
    size_t length = 0;
    const std::string text = buildPlatformLogin(values, reconnect, &length);
    if (text.empty()) {
        if (length <= kPlatformLoginMaxBytes) abort();
        return 0;
    }
    if (text.size() != length || text.size() > kPlatformLoginMaxBytes) abort();

    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject()) abort();
    std::vector<std::pair<std::string, std::string>> expected = {
        {"Command", "PlatformLogin"}, {"Account", values.account}, {"Password", values.password}};
    if (reconnect) expected.push_back({"Reconnect", "1"});
    expected.insert(expected.end(), {{"Time", values.time},
                                     {"Version", values.version},
                                     {"DeviceId", values.deviceId},
                                     {"Platform", values.platform}});
    if (document.MemberCount() != expected.size()) abort();
    size_t index = 0;
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member, ++index) {
        if (!sameText(member->name, expected[index].first)) abort();
        if (!sameText(member->value, expected[index].second)) abort();
    }
    return 0;
}

}  // namespace login_json_fuzz
