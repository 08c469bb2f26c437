#pragma once
// Runs a tool as a user would: a fresh process, its output and its exit status.
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace enginetest {

struct ToolRun {
    int status = -1;  // the exit code, or 128 + the signal that ended the process
    std::string out;
    std::string err;
};

// Runs `tool` with `args` in `workingDir` (when given), with the test's environment; stdout
// and stderr are captured through files in `dir`.
ToolRun runTool(const char* tool, const std::vector<std::string>& args, const TempDir& dir,
                const std::string& workingDir = "");

// For a child just forked from the test, before its exec: asks to be ended (SIGTERM) when the
// thread that forked it ends, so a server that a test killed at its time-out started does not
// live on with its port; ends the child (status 125) when `parent`, the test's process id taken
// before the fork, has already gone.
void endWithParent(pid_t parent);

}  // namespace enginetest
