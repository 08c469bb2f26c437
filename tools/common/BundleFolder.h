#pragma once
// The bundle folder a tool is given on its command line.
#include <cstdio>
#include <string>

#include "engine/platform/PathChecks.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"

namespace tools {

// Makes `folder` (taken against the working directory) the bundle.  False, with
// "TOOL: OPTION FOLDER: why" on standard error, when it is not a folder: nothing is then read.
inline bool useBundleFolder(const char* tool, const char* option, const std::string& folder) {
    const std::string path = engine::platform::absolutePath(folder);
    const std::string problem = engine::platform::inputFolderProblem(path);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s %s: %s\n", tool, option, folder.c_str(), problem.c_str());
        return false;
    }
    engine::CCFileUtilsLinux::setBundleRoot(path);
    return true;
}

}  // namespace tools
