// A guest-credential source for tests: a linear congruential generator, so the same seed
// gives the same draws (the production source reads the system's random bytes).
#pragma once

#include <cstdint>

#include "Classes/ui/GameLogin/GuestAccount.h"

namespace logintest {

class SeededRandom : public GuestRandom {
public:
    explicit SeededRandom(uint32_t seed) : m_state(seed) {}
    uint32_t next(uint32_t bound) override {
        m_state = m_state * 1103515245u + 12345u;
        return bound == 0 ? 0 : (m_state >> 16) % bound;
    }

private:
    uint32_t m_state;
};

}  // namespace logintest
