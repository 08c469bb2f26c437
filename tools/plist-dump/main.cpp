// plist-dump FILE: prints the root dictionary or array of an XML property list as an indented
// tree.  Exits 1 with a message when the file cannot be read as one.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <climits>
#include <cstdio>
#include <string>

#include "engine/base/CCObject.h"
#include "engine/base/CCPrettyPrinter.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCPlist.h"
#include "engine/platform/PathChecks.h"
#include "engine/support/Limits.h"
#include "engine/support/ScopedLogSink.h"

namespace {

}  // namespace

// Exit status 2 means a wrong argument count, and 1 any failure to reach, read or parse the file.
// The tests run from cheap to costly, so a wrong type or size is refused before anything is
// loaded.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: plist-dump FILE\n");
        return 2;
    }
    engine::ScopedLogSink quiet;

    const std::string path = engine::platform::absolutePath(argv[1]);
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        std::fprintf(stderr, "plist-dump: %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    // stat follows symbolic links, so a link to a regular file passes, while a directory or FIFO
    // stops here.
    if (!S_ISREG(info.st_mode)) {
        std::fprintf(stderr, "plist-dump: %s: not a regular file\n", argv[1]);
        return 1;
    }
    // A file of exactly kMaxResourceBytes still passes. The cast makes both sides of the
    // comparison unsigned.
    if (static_cast<unsigned long long>(info.st_size) > engine::kMaxResourceBytes) {
        std::fprintf(stderr, "plist-dump: %s: refused: %lld bytes, more than the cap of %zu bytes (64 MiB) on a file\n",
                     argv[1], static_cast<long long>(info.st_size), engine::kMaxResourceBytes);
        return 1;
    }
    unsigned long size = 0;
    unsigned char* data = engine::CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
    if (data == nullptr) {
        std::fprintf(stderr, "plist-dump: %s: cannot read the file\n", argv[1]);
        return 1;
    }
    std::string error;
    engine::CCObject* root = engine::plist::read(reinterpret_cast<const char*>(data), size, &error);
    // The buffer is this function's to free, and freeing it before the null test covers both
    // outcomes. The tree is used afterwards, so it must not point into these bytes.
    delete[] data;
    if (root == nullptr) {
        std::fprintf(stderr, "plist-dump: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    engine::CCPrettyPrinter printer;
    root->acceptVisitor(printer);
    std::printf("%s\n", printer.getResult().c_str());
    root->release();
    engine::CCFileUtils::purgeFileUtils();
    return 0;
}
