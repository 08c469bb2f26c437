// Zip entries on arbitrary bytes: the bytes become an archive file and entry "a" is read.
#include "fuzz/FuzzTarget.h"
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/CCFileUtils.h"
#include "engine/support/ScopedLogSink.h"
#include "fuzz/FuzzScratch.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace zip_fuzz {

namespace {

std::string g_root;
std::string g_archive;

}  // namespace

ENGINE_FUZZ_INITIALIZE(zip_fuzz)(int*, char***) {
    static engine::ScopedLogSink quiet;
    g_root = fuzzsupport::makeScratchDir("zip-fuzz");
    g_archive = g_root + "/input.zip";
    return 0;
}

ENGINE_FUZZ_TARGET(zip_fuzz)(const uint8_t* data, size_t size) {
    {
        std::ofstream out(g_archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    unsigned long length = 12345;
    unsigned char* entry = engine::CCFileUtils::sharedFileUtils()->getFileDataFromZip(g_archive.c_str(), "a", &length);
    if (entry == nullptr && length != 0) abort();
    if (entry != nullptr) {
        volatile unsigned sum = 0;
        for (unsigned long i = 0; i < length; ++i) sum = sum + entry[i];
        delete[] entry;
    }
    return 0;
}

}  // namespace zip_fuzz
