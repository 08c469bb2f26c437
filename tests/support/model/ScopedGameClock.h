#pragma once
// Sets the game clock for a scope and puts the previous source back at its end.
#include <cstdint>
#include <functional>
#include <utility>

#include "Classes/main/helper/GameClock.h"

namespace modeltest {

class ScopedGameClock {
public:
    explicit ScopedGameClock(int64_t seconds)
        : previous_(gameclock::set([this] { return seconds_; })), seconds_(seconds) {}
    ~ScopedGameClock() { gameclock::set(std::move(previous_)); }
    ScopedGameClock(const ScopedGameClock&) = delete;
    ScopedGameClock& operator=(const ScopedGameClock&) = delete;

    void set(int64_t seconds) { seconds_ = seconds; }
    void advance(int64_t seconds) { seconds_ += seconds; }

private:
    std::function<int64_t()> previous_;
    int64_t seconds_;
};

}  // namespace modeltest
