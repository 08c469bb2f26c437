#pragma once
// The benchmarks of shell_bench share one process, which the game's managers outlive: a
// second start-up load would add the tables' rows again, and the client's run ends the
// director and the HTTP client that the headless cases keep.  So the process serves either the
// headless cases (the one-step load, the send) or the client's own run, whichever comes first.
namespace shellbench {

enum class ProcessUse { Headless, ClientRun };

// True when the process may serve `use` (and from now on serves it); false when it serves the
// other already.
inline bool claimProcess(ProcessUse use) {
    static bool claimed = false;
    static ProcessUse owner = ProcessUse::Headless;
    if (!claimed) {
        claimed = true;
        owner = use;
    }
    return owner == use;
}

}  // namespace shellbench
