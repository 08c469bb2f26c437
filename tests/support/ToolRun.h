#pragma once
// Runs a tool as a user would: a fresh process, its output and its exit status.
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

}  // namespace enginetest
