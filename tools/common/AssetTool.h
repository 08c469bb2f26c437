#pragma once
// The command line of the build-time asset generators: `TOOL FOLDER`, where FOLDER exists.
#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace tools {

// Reads FOLDER from the command line of `tool`.  Answers 0 with `folder` set, or the exit
// status after printing why: 2 for bad usage, 1 when FOLDER is not a folder.
inline int assetFolderArgument(int argc, char** argv, const char* tool, std::string* folder) {
    if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
        fprintf(stderr, "usage: %s FOLDER\n", tool);
        return 2;
    }
    struct stat info;
    if (stat(argv[1], &info) != 0 || !S_ISDIR(info.st_mode)) {
        fprintf(stderr, "%s: \"%s\" is not a folder\n", tool, argv[1]);
        return 1;
    }
    *folder = argv[1];
    return 0;
}

}  // namespace tools
