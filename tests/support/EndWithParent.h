#pragma once
// For a child just forked from a test or probe, before its exec: asks to be ended (SIGTERM)
// when the thread that forked it ends, so a server started by a test or probe that CTest killed
// at its time-out does not live on with its port; ends the child (status 125) when `parent`, the
// starter's process id taken before the fork, has already gone, since then no one would end it.
// Header-only and async-signal-safe, so the probes (one source each) use it too.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace enginetest {

inline void endWithParent(pid_t parent) {
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(125);
}

}  // namespace enginetest
