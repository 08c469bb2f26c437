#pragma once
// Helpers shared by the developer tools.
#include <climits>
#include <string>

#include <unistd.h>

namespace tools {

// The engine's file layer never opens relative to the working directory, so a tool makes the
// names it is given absolute against it.  A name that is already absolute, or a working
// directory that cannot be read, leaves the name as it is.
inline std::string absolutePath(const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return name;
    return std::string(cwd) + "/" + name;
}

}  // namespace tools
