/*
 * Starts a tool as a child process, waits for it to end and hands back its exit status with all it
 * wrote to stdout and stderr. The output goes to two files in the caller's directory instead of
 * pipes, so the parent can wait first and read afterwards without a full pipe blocking the child.
 */
#include "tests/support/ToolRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace enginetest {

ToolRun runTool(const char* tool, const std::vector<std::string>& args, const TempDir& dir,
                const std::string& workingDir) {
    const std::string outPath = dir.file(".tool-stdout");
    const std::string errPath = dir.file(".tool-stderr");
    std::vector<std::string> store = {tool};
    store.insert(store.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers borrow the buffers in store, so store must be complete before this loop and
    // unchanged until the spawn.
    for (std::string& arg : store) argv.push_back(&arg[0]);
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, tool, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ToolRun run;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << tool;
        return run;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) == pid) {
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

}  // namespace enginetest
