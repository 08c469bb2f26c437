// Network threads ask for the writable folder on first use: each gets the same path, and the
// folder already exists (mode 0700) when its call returns.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/CCFileUtils.h"
#include "tests/support/TestSupport.h"

using engine::CCFileUtils;
using enginetest::ScopedEnv;
using enginetest::TempDir;

TEST(WritablePathThreads, CreatedOnceAndReadyForEveryCaller) {
    // One race proves little, so it is repeated 20 times. Each round has a fresh folder and a
    // purge, which makes the first use happen again.
    for (int round = 0; round < 20; ++round) {
        TempDir base;
        // Neither "deep" nor "share" exists yet, so the parent folders have to be created too.
        ScopedEnv data("XDG_DATA_HOME", base.file("deep/share"));
        CCFileUtils::purgeFileUtils();
        const std::string expected = base.file("deep/share/game-client/");

        // The threads spin on this flag until all six have been started, so their first calls fall
        // close together.
        std::atomic<bool> go{false};
        std::atomic<int> bad{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t) {
            threads.emplace_back([&] {
                while (!go.load()) std::this_thread::yield();
                const std::string path = CCFileUtils::sharedFileUtils()->getWritablePath();
                struct stat info;
                // The order matters: the mode in info is read only after stat has succeeded. The
                // check runs in the calling thread right after the call returns, so a path handed
                // out before its folder exists is counted.
                if (path != expected || stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
                    (info.st_mode & 0777) != 0700)
                    ++bad;
            });
        }
        go = true;
        for (auto& t : threads) t.join();
        EXPECT_EQ(bad.load(), 0) << "round " << round;
    }
    CCFileUtils::purgeFileUtils();
}
