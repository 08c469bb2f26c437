// The login mark is cleared by the receive thread while the main thread reads it.
#include <gtest/gtest.h>

#include <thread>

#include "Classes/main/model/GameInfo.h"

TEST(GameInfoThreadTest, LoginMarkClearedOnOneThreadWhileAnotherReads) {
    GameInfo* info = GameInfo::getInstance();
    info->setLoginSent(true);
    constexpr int kRounds = 100000;
    std::thread clearer([info] {
        for (int i = 0; i < kRounds; ++i) info->setLoginSent(false);
    });
    int seenSent = 0;
    for (int i = 0; i < kRounds; ++i) seenSent += info->isLoginSent() ? 1 : 0;
    clearer.join();
    EXPECT_FALSE(info->isLoginSent());
    EXPECT_LE(seenSent, kRounds);
}
