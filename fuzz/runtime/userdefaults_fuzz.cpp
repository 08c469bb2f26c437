// The settings file and the old user-defaults XML file on arbitrary bytes: the settings text is
// parsed (and what parses is written and parsed again), then the same bytes are put in place
// of both files and the store loads, migrates, writes and unloads.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/CCUserDefault.h"
#include "engine/support/CCLog.h"

namespace {

class Discard : public engine::LogSink {
public:
    void write(const char*, size_t) override {}
};
Discard g_discard;
std::string g_root;

void removeRoot() {
    std::error_code ec;
    std::filesystem::remove_all(g_root, ec);
}

void put(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink(&g_discard);
    // Every input writes files with fsync: a memory-backed folder keeps the runs fast.
    const char* tmp = getenv("TMPDIR");
    std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    std::error_code ec;
    if ((tmp == nullptr || *tmp == '\0') && std::filesystem::is_directory("/dev/shm", ec)) base = "/dev/shm";
    std::string pattern = base + "/userdefaults-fuzz.XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) abort();
    g_root = buf.data();
    atexit(removeRoot);
    setenv("XDG_CONFIG_HOME", (g_root + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_root + "/cache").c_str(), 1);
    std::filesystem::create_directories(g_root + "/config/game-client");
    std::filesystem::create_directories(g_root + "/cache/game-client");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::userdefault::Store store;
    if (engine::userdefault::parseSettings(reinterpret_cast<const char*>(data), size, store)) {
        const std::string text = engine::userdefault::writeSettings(store);
        engine::userdefault::Store back;
        if (!engine::userdefault::parseSettings(text.data(), text.size(), back)) abort();
    }

    using engine::CCUserDefault;
    put(CCUserDefault::getSettingsFilePath(), data, size);
    put(CCUserDefault::getXMLFilePath(), data, size);
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    CCUserDefault::purgeSharedUserDefault();
    defaults->getStringForKey("s1");
    defaults->getBoolForKey("a");
    defaults->getIntegerForKey("b");
    defaults->setIntegerForKey("n", 1);
    CCUserDefault::purgeSharedUserDefault();
    return 0;
}
