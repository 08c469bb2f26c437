/*
 * Sends standard output to a temporary file, lets four threads log through the default sink at
 * once, then restores stdout and parses the file. Each line carries its thread, its index and a
 * payload that can be computed again from both, so torn, lost or reordered lines are detected.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/support/CCLog.h"
#include "tests/support/TestSupport.h"

namespace {

// Long enough that a line split into several writes would show it.
std::string payload(int thread, int line) {
    return std::string(static_cast<size_t>(40 + (thread * 37 + line) % 200), static_cast<char>('a' + thread));
}

}  // namespace

// The default sink writes each line with one call under the log lock: lines of different
// threads never interleave.
TEST(CCLogThreads, LinesOfFourThreadsStayWhole) {
    enginetest::TempDir dir;
    const std::string path = dir.file("stdout.txt");
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // Output still buffered from before must leave now, or it would land in the file and count as
    // a broken line.
    fflush(stdout);
    int savedStdout = dup(STDOUT_FILENO);
    ASSERT_GE(savedStdout, 0);
    ASSERT_EQ(dup2(fd, STDOUT_FILENO), STDOUT_FILENO);
    close(fd);
    engine::LogSink* previous = engine::setLogSink(nullptr);

    constexpr int kThreads = 4;
    constexpr int kLines = 5000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) CCLog("t%d %05d %s|", t, i, payload(t, i).c_str());
        });
    }
    for (std::thread& t : threads) t.join();

    engine::setLogSink(previous);
    // Flush while descriptor 1 still refers to the file; later, the buffered rest would go to the
    // restored stdout.
    fflush(stdout);
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);

    const std::string text = enginetest::readFile(path);
    // next[t] is the index expected next from thread t; lines of different threads may alternate
    // freely.
    std::vector<int> next(kThreads, 0);
    size_t start = 0;
    size_t bad = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "output ends inside a line";
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        int t = -1;
        int i = -1;
        if (sscanf(line.c_str(), "Engine: t%d %d ", &t, &i) != 2 || t < 0 || t >= kThreads ||
            line != "Engine: t" + std::to_string(t) + " " + std::string(5 - std::to_string(i).size(), '0') +
                        std::to_string(i) + " " + payload(t, i) + "|") {
            if (++bad <= 3) ADD_FAILURE() << "broken line: " << line.substr(0, 120);
            continue;
        }
        EXPECT_EQ(i, next[static_cast<size_t>(t)]) << "lines of one thread keep their order";
        next[static_cast<size_t>(t)] = i + 1;
    }
    EXPECT_EQ(bad, 0u);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[static_cast<size_t>(t)], kLines) << "thread " << t;
}
