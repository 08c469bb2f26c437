#pragma once
// Guest accounts made on the device: ten candidate account names ("nine characters: six
// lower-case letters and two digits shuffled, then a digit") and ten six-digit passwords, and
// one of each picked for the registration.  The draws come from a GuestRandom: the system's
// generator in production, a seeded one in tests, so the same seed gives the same lists and
// picks.  Nothing here is logged.
#include <cstdint>
#include <string>
#include <vector>

// A source of uniform draws.
class GuestRandom {
public:
    virtual ~GuestRandom() = default;
    // A value in [0, bound); bound 0 answers 0.
    virtual uint32_t next(uint32_t bound) = 0;
};

// The system CSPRNG (getrandom), uniform by rejection.
class SystemGuestRandom : public GuestRandom {
public:
    uint32_t next(uint32_t bound) override;
};

// Writes a guest account name and its terminating NUL into `buffer` (at least 10 bytes).
char* randomGuestAccount(char* buffer, GuestRandom& random);
// Writes a six-digit guest password and its terminating NUL into `buffer` (at least 7 bytes).
char* randomGuestPassword(char* buffer, GuestRandom& random);

// The candidates of one guest registration and the pair picked from them.
class GuestCandidates {
public:
    static constexpr int kCount = 10;

    // Ten names, then ten passwords, then the two picks, in that draw order.
    void generate(GuestRandom& random);
    void clear();

    const std::vector<std::string>& accounts() const { return m_accounts; }
    const std::vector<std::string>& passwords() const { return m_passwords; }
    int accountPick() const { return m_accountPick; }
    int passwordPick() const { return m_passwordPick; }
    // The picked pair; "" before a generation.
    std::string pickedAccount() const;
    std::string pickedPassword() const;

private:
    std::vector<std::string> m_accounts;
    std::vector<std::string> m_passwords;
    int m_accountPick = 0;
    int m_passwordPick = 0;
};
