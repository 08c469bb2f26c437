#pragma once
// How a road probe starts the programs it watches.  Each child asks the kernel to end it
// (SIGTERM) when the probe ends, so a probe killed at its time-out, or with the run it belongs
// to, leaves no account server or client behind holding a port and a scratch folder.
// Header-only, so the probe stays one source; the login tests check it.
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/EndWithParent.h"

namespace roadprobe {

// Starts `argv` with stdout (and stderr) into `outFd`, in `dir` (the probe's own when empty)
// with the environment changes (an empty value removes the variable).  Returns the child's
// process id, or -1 when it could not be started.  The arguments are laid out before the fork:
// a child of a process with other threads must not allocate.
inline pid_t spawn(const std::vector<std::string>& argv, int outFd, const std::string& dir,
                   const std::vector<std::pair<std::string, std::string>>& env) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    enginetest::endWithParent(parent);
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    for (const auto& pair : env) {
        if (pair.second.empty()) {
            unsetenv(pair.first.c_str());
        } else {
            setenv(pair.first.c_str(), pair.second.c_str(), 1);
        }
    }
    dup2(outFd, 1);
    dup2(outFd, 2);
    execv(args[0], args.data());
    _exit(127);
}

}  // namespace roadprobe
