#pragma once
// Checks of the paths a program is given on its command line, made before anything is opened,
// each naming the problem in words: shared by the client program and the developer tools.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

namespace engine {
namespace platform {

// The engine's file layer never opens relative to the working directory, so a program makes the
// names it is given absolute against it.  A name that is already absolute, or a working
// directory that cannot be read, leaves the name as it is.
inline std::string absolutePath(const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return name;
    return std::string(cwd) + "/" + name;
}

// The reason `error` (an errno value) gives for a path that cannot be used.
inline std::string pathErrorText(int error) {
    return error == ENOENT ? std::string("no such file") : std::string(std::strerror(error));
}

// Why `path` cannot be read as an input file, or "" when it is a regular file.  Anything else
// (a folder, a FIFO, a device) is refused before it is opened: a FIFO would block the read.
inline std::string inputFileProblem(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return pathErrorText(errno);
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    return std::string();
}

// Why `path` cannot be read as a folder, or "" when it is one.
inline std::string inputFolderProblem(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? "no such folder" : std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return "not a folder";
    return std::string();
}

// Why a file cannot be written at `path` (through a temporary beside it and a rename), or "".
inline std::string outputFileProblem(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return "is a directory";
        if (!S_ISREG(info.st_mode)) return "exists and is not a regular file";
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::stat(folder.c_str(), &info) != 0) return "its folder: " + std::string(std::strerror(errno));
    if (!S_ISDIR(info.st_mode)) return "its folder is not a folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "its folder: " + std::string(std::strerror(errno));
    return std::string();
}

}  // namespace platform
}  // namespace engine
