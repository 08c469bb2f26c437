#pragma once
// For fuzz targets whose inputs must go through files: a scratch folder made once per
// process (on /dev/shm when TMPDIR is unset, so runs stay fast) and removed at exit.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzzsupport {

inline std::string& scratchRoot() {
    static std::string root;
    return root;
}

// Makes the folder "<base>/<prefix>-XXXXXX" and returns its path; aborts when it cannot.
inline const std::string& makeScratchDir(const char* prefix) {
    const char* tmp = getenv("TMPDIR");
    std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    std::error_code ec;
    if ((tmp == nullptr || *tmp == '\0') && std::filesystem::is_directory("/dev/shm", ec)) base = "/dev/shm";
    std::string pattern = base + "/" + prefix + "-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) abort();
    scratchRoot() = buf.data();
    atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratchRoot(), ignored);
    });
    return scratchRoot();
}

}  // namespace fuzzsupport
