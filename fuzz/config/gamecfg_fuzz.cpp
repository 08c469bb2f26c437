// The settings parser on any bytes: no key or value holds a line feed, and every key has the
// value of its first line, as a naive reading of the same text gives (its first 4,096 key
// lines).
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "Classes/main/manager/GameCfg.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace gamecfg_fuzz {

ENGINE_FUZZ_TARGET(gamecfg_fuzz)(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::map<std::string, std::string> settings = GameCfg::parse(bytes);

    std::map<std::string, std::string> expected;
    const std::string text = bytes.substr(0, bytes.find('\0'));
    size_t start = 0;
    size_t keyLines = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t equals = line.find('=');
        if (line.empty() || line[0] == ';' || equals == std::string::npos) continue;
        if (++keyLines > GameCfg::kMaxKeyLines) break;
        expected.insert({line.substr(0, equals), line.substr(equals + 1)});
    }
    if (settings != expected) abort();
    for (const auto& entry : settings) {
        if (entry.first.find('\n') != std::string::npos || entry.second.find('\n') != std::string::npos) abort();
    }
    return 0;
}

}  // namespace gamecfg_fuzz
