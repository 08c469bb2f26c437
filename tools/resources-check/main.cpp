// resources-check --bundle DIR --source-root DIR [--list] [--unreferenced]
// Checks that every resource name the code, the name rules and the scene files reference is
// in the bundle.  Exit 0 when all are found, 1 when anything is missing, unexplained, stale or
// unsafe, 2 for bad usage.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/PathChecks.h"
#include "engine/support/ScopedLogSink.h"
#include "tools/resources-check/Check.h"

namespace {

int usage(const char* message) {
    if (message != nullptr) std::fprintf(stderr, "resources-check: %s\n", message);
    std::fprintf(stderr, "usage: resources-check --bundle DIR --source-root DIR [--list] [--unreferenced]\n");
    return 2;
}

bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
    rescheck::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--bundle" || arg == "--source-root") && i + 1 < argc) {
            (arg == "--bundle" ? options.bundle : options.sourceRoot) =
                engine::platform::absolutePath(argv[++i]);
        } else if (arg == "--list") {
            options.list = true;
        } else if (arg == "--unreferenced") {
            options.unreferenced = true;
        } else if (arg == "--help") {
            usage(nullptr);
            return 0;
        } else {
            return usage(("unknown or incomplete option \"" + arg + "\"").c_str());
        }
    }
    if (options.bundle.empty() || options.sourceRoot.empty()) return usage("--bundle and --source-root are required");
    if (!isFolder(options.bundle)) return usage(("--bundle " + options.bundle + " is not a folder").c_str());
    if (!isFolder(options.sourceRoot)) return usage(("--source-root " + options.sourceRoot + " is not a folder").c_str());

    engine::ScopedLogSink quiet;
    std::string out, err;
    const int status = rescheck::run(options, out, err);
    std::fputs(err.c_str(), stderr);
    std::fputs(out.c_str(), stdout);
    return status;
}
