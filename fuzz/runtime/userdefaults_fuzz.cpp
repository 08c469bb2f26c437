// The settings file and the old user-defaults XML file on arbitrary bytes: the settings text is
// parsed (and what parses is written and parsed again), then the same bytes are put in place
// of both files and the store loads, migrates, writes and unloads.
#include "fuzz/FuzzTarget.h"
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/CCUserDefault.h"
#include "engine/support/ScopedLogSink.h"
#include "fuzz/FuzzScratch.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace userdefaults_fuzz {

namespace {

std::string g_root;

void put(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(userdefaults_fuzz)(int*, char***) {
    static engine::ScopedLogSink quiet;
    g_root = fuzzsupport::makeScratchDir("userdefaults-fuzz");
    setenv("XDG_CONFIG_HOME", (g_root + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_root + "/cache").c_str(), 1);
    std::filesystem::create_directories(g_root + "/config/game-client");
    std::filesystem::create_directories(g_root + "/cache/game-client");
    return 0;
}

ENGINE_FUZZ_TARGET(userdefaults_fuzz)(const uint8_t* data, size_t size) {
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

}  // namespace userdefaults_fuzz
