// The guest generator: the names' and passwords' form over many draws from the system's
// generator, the draw order and shuffle pinned with scripted draws, and a seeded source that
// gives identical candidate lists and picks.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Classes/ui/GameLogin/GuestAccount.h"
#include "tests/Classes/ui/GameLogin/SeededGuestRandom.h"

namespace {

// Answers the scripted values in turn (each taken modulo the bound) and records every bound.
class ScriptedRandom : public GuestRandom {
public:
    explicit ScriptedRandom(std::vector<uint32_t> values) : m_values(std::move(values)) {}
    uint32_t next(uint32_t bound) override {
        bounds.push_back(bound);
        const uint32_t value = m_at < m_values.size() ? m_values[m_at++] : 0;
        return bound == 0 ? 0 : value % bound;
    }
    std::vector<uint32_t> bounds;

private:
    std::vector<uint32_t> m_values;
    size_t m_at = 0;
};

using logintest::SeededRandom;

bool isGuestAccount(const std::string& name) {
    if (name.size() != 9 || !std::isdigit(static_cast<unsigned char>(name[8]))) return false;
    int letters = 0;
    int digits = 0;
    for (char c : name) {
        if (c >= 'a' && c <= 'z') ++letters;
        else if (c >= '0' && c <= '9') ++digits;
        else return false;
    }
    return letters == 6 && digits == 3;
}

bool isGuestPassword(const std::string& password) {
    if (password.size() != 6) return false;
    for (char c : password) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

TEST(GuestAccount, TenThousandNamesAndPasswordsFromTheSystemHaveTheirForm) {
    SystemGuestRandom random;
    std::set<std::string> names;
    std::set<char> lettersSeen;
    char buffer[16];
    for (int i = 0; i < 10000; ++i) {
        const std::string name = randomGuestAccount(buffer, random);
        ASSERT_TRUE(isGuestAccount(name)) << name;
        EXPECT_EQ(buffer[9], '\0');
        names.insert(name);
        for (char c : name) lettersSeen.insert(c);
        const std::string password = randomGuestPassword(buffer, random);
        ASSERT_TRUE(isGuestPassword(password)) << password;
        EXPECT_EQ(buffer[6], '\0');
    }
    // Uniform draws over 26^6 x 10^3 names: a repeat among 10 000 is all but impossible, and
    // every letter and digit shows up.
    EXPECT_GT(names.size(), 9990u);
    EXPECT_EQ(lettersSeen.size(), 36u);
}

TEST(GuestAccount, TheSystemSourceStaysBelowItsBound) {
    SystemGuestRandom random;
    for (uint32_t bound : {1u, 2u, 3u, 10u, 26u, 1000u, 0x80000001u}) {
        for (int i = 0; i < 200; ++i) EXPECT_LT(random.next(bound), bound) << bound;
    }
    EXPECT_EQ(random.next(0), 0u);
}

TEST(GuestAccount, DrawOrderAndShuffleAsScripted) {
    struct Case {
        const char* name;
        std::vector<uint32_t> draws;
        const char* expected;
    };
    // Six letters, three digits, then one draw per shuffle step i = 8 .. 1.
    const Case accounts[] = {
        {"no exchange", {0, 1, 2, 3, 4, 5, 1, 2, 3, 7, 6, 5, 4, 3, 2, 1, 0}, "abcdef123"},
        {"each step exchanges with the first", {0, 1, 2, 3, 4, 5, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0}, "bcdef12a3"},
    };
    for (const Case& c : accounts) {
        ScriptedRandom random(c.draws);
        char buffer[16];
        EXPECT_EQ(std::string(randomGuestAccount(buffer, random)), c.expected) << c.name;
        const std::vector<uint32_t> bounds = {26, 26, 26, 26, 26, 26, 10, 10, 10, 8, 7, 6, 5, 4, 3, 2, 1};
        EXPECT_EQ(random.bounds, bounds) << c.name;
    }
    // Six digits, then i = 5 .. 1; the sixth digit never moves.
    const Case passwords[] = {
        {"no exchange", {1, 2, 3, 4, 5, 6, 4, 3, 2, 1, 0}, "123456"},
        {"each step exchanges with the first", {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0}, "234516"},
    };
    for (const Case& c : passwords) {
        ScriptedRandom random(c.draws);
        char buffer[16];
        EXPECT_EQ(std::string(randomGuestPassword(buffer, random)), c.expected) << c.name;
        const std::vector<uint32_t> bounds = {10, 10, 10, 10, 10, 10, 5, 4, 3, 2, 1};
        EXPECT_EQ(random.bounds, bounds) << c.name;
    }
}

TEST(GuestAccount, CandidatesDrawNamesThenPasswordsThenThePicks) {
    ScriptedRandom random({});
    GuestCandidates candidates;
    candidates.generate(random);
    ASSERT_EQ(random.bounds.size(), 10u * 17u + 10u * 11u + 2u);
    EXPECT_EQ(random.bounds[0], 26u);
    EXPECT_EQ(random.bounds[10 * 17], 10u);        // the first password's first digit
    EXPECT_EQ(random.bounds[10 * 17 + 6], 5u);     // its first shuffle step
    EXPECT_EQ(random.bounds[random.bounds.size() - 2], 10u);
    EXPECT_EQ(random.bounds[random.bounds.size() - 1], 10u);
    EXPECT_EQ(candidates.accounts().size(), 10u);
    EXPECT_EQ(candidates.passwords().size(), 10u);
}

TEST(GuestAccount, AFixedSeedGivesIdenticalListsAndPicks) {
    SeededRandom first(20260102);
    SeededRandom second(20260102);
    GuestCandidates a;
    GuestCandidates b;
    a.generate(first);
    b.generate(second);
    EXPECT_EQ(a.accounts(), b.accounts());
    EXPECT_EQ(a.passwords(), b.passwords());
    EXPECT_EQ(a.accountPick(), b.accountPick());
    EXPECT_EQ(a.passwordPick(), b.passwordPick());
    EXPECT_EQ(a.pickedAccount(), a.accounts()[static_cast<size_t>(a.accountPick())]);
    EXPECT_EQ(a.pickedPassword(), a.passwords()[static_cast<size_t>(a.passwordPick())]);
    for (const std::string& name : a.accounts()) EXPECT_TRUE(isGuestAccount(name)) << name;
    for (const std::string& password : a.passwords()) EXPECT_TRUE(isGuestPassword(password)) << password;
    // Another seed, other candidates.
    SeededRandom other(7);
    GuestCandidates c;
    c.generate(other);
    EXPECT_NE(a.accounts(), c.accounts());
    // A second generation replaces the first.
    a.generate(first);
    EXPECT_EQ(a.accounts().size(), 10u);
    EXPECT_NE(a.accounts(), b.accounts());
}

TEST(GuestAccount, NoPairBeforeAGeneration) {
    GuestCandidates candidates;
    EXPECT_EQ(candidates.pickedAccount(), "");
    EXPECT_EQ(candidates.pickedPassword(), "");
}

}  // namespace
