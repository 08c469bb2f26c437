// The login tests' last check: no password, scrambled password or token in any log line.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace logintest {

// Fails the running test for every secret that shows in a line of the client's log or of the
// loopback server's log (which the server's thread appends to under `serverLogMutex`).
inline void expectNoSecretInLogs(const std::vector<std::string>& secrets, const std::vector<std::string>& clientLog,
                                 std::mutex& serverLogMutex, const std::vector<std::string>& serverLog) {
    std::lock_guard<std::mutex> lock(serverLogMutex);
    for (const std::string& secret : secrets) {
        if (secret.empty()) continue;
        for (const std::string& line : clientLog) {
            EXPECT_EQ(line.find(secret), std::string::npos) << "a secret in the log: " << line;
        }
        for (const std::string& line : serverLog) {
            EXPECT_EQ(line.find(secret), std::string::npos) << "a secret in the server's log: " << line;
        }
    }
}

}  // namespace logintest
