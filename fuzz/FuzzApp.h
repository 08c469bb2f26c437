#pragma once
// What the toolkit fuzz targets share: an application that launches nothing (the targets drive
// the director themselves) and the input read as a byte stream.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/platform/CCApplication.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"

namespace fuzzsupport {

class HeadlessApp : public engine::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// The bytes as a stream; past the end every read answers 0.  Targets derive their own readers.
struct ByteStream {
    ByteStream(const uint8_t* bytes, size_t count) : data(bytes), size(count) {}
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
};

// Reads from the game bundle beside the executable (the build puts it there) when it holds
// `probe`, else from `fallback` (the build tree's own bundle).
inline void useGameBundle(int* argc, char*** argv, const char* probe, const char* fallback) {
    const std::filesystem::path beside =
        std::filesystem::path(*argc > 0 ? (*argv)[0] : "").parent_path() / "resources";
    std::error_code ec;
    const std::filesystem::path root =
        std::filesystem::is_regular_file(beside / probe, ec) ? beside : std::filesystem::path(fallback);
    engine::CCFileUtilsLinux::setBundleRoot(std::filesystem::absolute(root).string());
    engine::CCFileUtils::purgeFileUtils();
}

}  // namespace fuzzsupport
