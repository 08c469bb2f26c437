#include "Classes/ui/GameLogin/GuestAccount.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// Exchanges downwards over the first `count` characters: for i from count down to 1 the
// character at i - 1 swaps with one drawn below i (a draw is made even for i = 1).
void shuffleFront(char* buffer, int count, GuestRandom& random) {
    for (int i = count; i >= 1; --i) {
        const int j = i - 1;
        const int k = static_cast<int>(random.next(static_cast<uint32_t>(i)));
        if (k != j) std::swap(buffer[j], buffer[k]);
    }
}

uint32_t systemWord() {
    uint32_t word = 0;
    char* at = reinterpret_cast<char*>(&word);
    size_t filled = 0;
    while (filled < sizeof word) {
        const ssize_t got = getrandom(at + filled, sizeof word - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            // No source of randomness is a broken system; a guest account cannot be made safely.
            std::abort();
        }
        filled += static_cast<size_t>(got);
    }
    return word;
}

}  // namespace

uint32_t SystemGuestRandom::next(uint32_t bound) {
    if (bound <= 1) return 0;
    // Values at or above the last whole multiple of bound would favour the low remainders.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    for (;;) {
        const uint32_t word = systemWord();
        if (word < limit) return word % bound;
    }
}

char* randomGuestAccount(char* buffer, GuestRandom& random) {
    for (int i = 0; i < 6; ++i) buffer[i] = static_cast<char>('a' + random.next(26));
    for (int i = 6; i < 9; ++i) buffer[i] = static_cast<char>('0' + random.next(10));
    buffer[9] = '\0';
    shuffleFront(buffer, 8, random);
    return buffer;
}

char* randomGuestPassword(char* buffer, GuestRandom& random) {
    for (int i = 0; i < 6; ++i) buffer[i] = static_cast<char>('0' + random.next(10));
    buffer[6] = '\0';
    shuffleFront(buffer, 5, random);
    return buffer;
}

void GuestCandidates::generate(GuestRandom& random) {
    clear();
    char buffer[16];
    for (int i = 0; i < kCount; ++i) m_accounts.emplace_back(randomGuestAccount(buffer, random));
    for (int i = 0; i < kCount; ++i) m_passwords.emplace_back(randomGuestPassword(buffer, random));
    m_accountPick = static_cast<int>(random.next(kCount));
    m_passwordPick = static_cast<int>(random.next(kCount));
}

void GuestCandidates::clear() {
    m_accounts.clear();
    m_passwords.clear();
    m_accountPick = 0;
    m_passwordPick = 0;
}

std::string GuestCandidates::pickedAccount() const {
    if (m_accountPick < 0 || m_accountPick >= static_cast<int>(m_accounts.size())) return std::string();
    return m_accounts[static_cast<size_t>(m_accountPick)];
}

std::string GuestCandidates::pickedPassword() const {
    if (m_passwordPick < 0 || m_passwordPick >= static_cast<int>(m_passwords.size())) return std::string();
    return m_passwords[static_cast<size_t>(m_passwordPick)];
}
