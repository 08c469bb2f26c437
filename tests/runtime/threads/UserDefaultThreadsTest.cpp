// The connect thread reads "s1" while the main thread changes other keys and flushes.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/CCUserDefault.h"
#include "tests/support/TestSupport.h"

using engine::CCUserDefault;
using enginetest::ScopedEnv;
using enginetest::TempDir;

TEST(UserDefaultThreads, ReadersOfS1RaceTheMainThreadsWritesAndFlushes) {
    TempDir base;
    ScopedEnv config("XDG_CONFIG_HOME", base.file("config"));
    ScopedEnv cache("XDG_CACHE_HOME", base.file("cache"));
    // The purge comes after the environment is redirected, so that the next shared instance is set
    // up from the temporary folders and not from an earlier test's state.
    CCUserDefault::purgeSharedUserDefault();
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    defaults->setStringForKey("s1", "3");

    constexpr int kReads = 10000;
    // Several readers count into this at once, hence the atomic. They count mismatches and leave
    // the check to the main thread after the join.
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 2; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < kReads; ++i) {
                if (CCUserDefault::sharedUserDefault()->getStringForKey("s1") != "3") ++wrong;
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        defaults->setIntegerForKey("counter", i);
        // The modulo keeps rewriting the same 50 keys, so the store changes constantly without
        // growing. A flush happens at i = 0, 200, up to 1800, ten in all, while the readers are
        // running.
        defaults->setStringForKey(("k" + std::to_string(i % 50)).c_str(), "v");
        if (i % 200 == 0) defaults->flush();
    }
    for (auto& r : readers) r.join();
    EXPECT_EQ(wrong.load(), 0);

    CCUserDefault::purgeSharedUserDefault();
    // The loop's last pass has i = 1999, so any smaller number would mean a lost write.
    EXPECT_EQ(defaults->getIntegerForKey("counter"), 1999);
    EXPECT_EQ(defaults->getStringForKey("s1"), "3");
    CCUserDefault::purgeSharedUserDefault();
}

TEST(UserDefaultThreads, ReadersMigrateFromTheOldFileExactlyOnce) {
    TempDir base;
    ScopedEnv config("XDG_CONFIG_HOME", base.file("config"));
    ScopedEnv cache("XDG_CACHE_HOME", base.file("cache"));
    // The old file has to be in place before the first read, because that read is what triggers
    // the move.
    ASSERT_TRUE(std::filesystem::create_directories(base.file("cache/game-client")));
    ASSERT_TRUE(enginetest::writeFile(base.file("cache/game-client/UserDefault.xml"),
                                      "<r><s1>2</s1><a>x</a></r>"));
    CCUserDefault::purgeSharedUserDefault();

    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    // The main thread does not touch the store first, so the four readers compete for the very
    // first access. A reader that gets in before the value has been moved would see something
    // other than "2" and be counted.
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                if (CCUserDefault::sharedUserDefault()->getStringForKey("s1") != "2") ++wrong;
            }
        });
    }
    for (auto& r : readers) r.join();
    EXPECT_EQ(wrong.load(), 0);
    const std::string old = enginetest::readFile(base.file("cache/game-client/UserDefault.xml"));
    // Only the moved key leaves the old file; the unrelated entry must survive the rewrite.
    EXPECT_EQ(old.find("s1"), std::string::npos);
    EXPECT_NE(old.find("<a>x</a>"), std::string::npos);
    CCUserDefault::purgeSharedUserDefault();
}
