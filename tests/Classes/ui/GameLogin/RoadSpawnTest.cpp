// The ways tests start long-lived programs (the road probes' `roadprobe::spawn`, the tool
// tests' fork with `enginetest::endWithParent`): a program started by a test or probe that is
// then killed, as CTest kills one at its time-out, is ended with it instead of living on with
// its port and scratch folder.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/EndWithParent.h"
#include "tests/support/probe/Spawn.h"

namespace {

std::string commandOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(file, name);
    return name;
}

// Waits for `pid` (a child of this process) to end, within `seconds`; false when it did not.
bool reaped(pid_t pid, int* status, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Laid out before any fork: the stand-in probe is a child of a process with threads.
const std::vector<std::string> kLongProgram = {"/bin/sleep", "600"};

pid_t startWithRoadSpawn(int quiet) { return roadprobe::spawn(kLongProgram, quiet, "", {}); }

pid_t startWithEndWithParent(int quiet) {
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    enginetest::endWithParent(parent);
    dup2(quiet, 1);
    execl("/bin/sleep", "/bin/sleep", "600", static_cast<char*>(nullptr));
    _exit(127);
}

// Whatever a case leaves running when it stops early is ended with it, and orphans go back to
// the machine's first process.
struct Cleanup {
    pid_t probe = -1;
    pid_t child = -1;
    ~Cleanup() {
        for (const pid_t pid : {probe, child}) {
            if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
        }
        prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
};

class ProgramOfAKilledTest : public ::testing::TestWithParam<pid_t (*)(int)> {};

TEST_P(ProgramOfAKilledTest, EndsWithIt) {
    Cleanup cleanup;
    // Orphans come to this process, so the test can wait on the probe's child once the probe is
    // gone; without it they would go to the machine's first process, out of reach.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int pids[2];
    ASSERT_EQ(pipe2(pids, O_CLOEXEC), 0);
    const pid_t probe = fork();
    ASSERT_GE(probe, 0);
    cleanup.probe = probe;
    if (probe == 0) {
        // The stand-in probe: starts a long program, says its id, then waits to be killed.
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        const pid_t child = GetParam()(quiet);
        if (write(pids[1], &child, sizeof child) != sizeof child) _exit(1);
        for (;;) pause();
    }
    close(pids[1]);
    pid_t child = -1;
    ASSERT_EQ(read(pids[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
    close(pids[0]);
    ASSERT_GT(child, 0);
    cleanup.child = child;

    // Once the program runs (its request to be ended with the probe made before the exec)...
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (commandOf(child) != "sleep" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(commandOf(child), "sleep") << "the started program did not come up within 60 s";

    // ...the probe is killed the way CTest kills one, with nothing of its own run.
    ASSERT_EQ(kill(probe, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(probe, &status, 0), probe);
    cleanup.probe = -1;

    ASSERT_TRUE(reaped(child, &status, 60)) << "the program outlived the probe that started it by 60 s";
    cleanup.child = -1;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
}

INSTANTIATE_TEST_SUITE_P(StartedBy, ProgramOfAKilledTest,
                         ::testing::Values(&startWithRoadSpawn, &startWithEndWithParent));

TEST(RoadSpawnTest, AProgramThatCannotBeStartedEndsWithItsOwnStatus) {
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t child = roadprobe::spawn({"/nonexistent/program"}, quiet, "", {});
    close(quiet);
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 127) << "status " << status;
}

}  // namespace
