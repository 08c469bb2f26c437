// The account protocol module: the scrambler and its inverse, the timestamp, replaceAll, the
// base-URL rule and the request builders against the bytes of the wire.
#include <gtest/gtest.h>

#include <string>

#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "Classes/ui/GameLogin/Validation.h"
#include "extensions/network/HttpRequest.h"
#include "tests/Classes/ui/GameLogin/LoginTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks the account protocol's text functions with case tables and round trips. A password byte
// becomes its position in a 62-character alphabet, moves on by a shift taken from the seconds of a
// timestamp, and is written back as the character at the new position modulo 63. The login and
// registration builders take the scrambled text together with a timestamp, and both travel in the
// URL. The clock, the setting reader and the base-URL override outlive a test, so a test that sets
// one resets it before it ends.
TEST(AccountScrambler, BytesToPositions) {
    struct Case {
        const char* name;
        std::string password;
        int shift;
        std::string expected;
    };
    // Digits hold positions 0 to 9, capitals 10 to 35 and small letters 36 to 61. So 'z' with
    // shift 3 gives 64, which wraps to 1, while 'x' gives 62, the extra '_' slot. A byte outside
    // the alphabet counts as -1, so '!' with shift 9 lands on 8, and a two-byte UTF-8 letter
    // yields two characters.
    const Case cases[] = {
        {"first position", "0", 3, "3"},
        {"last digit to a letter", "9", 3, "C"},
        {"last letter wraps past 62", "z", 3, "1"},
        {"wraps to position 0", "y", 3, "0"},
        {"lands on position 62", "x", 3, "_"},
        {"position-62 byte is outside", "_", 3, "2"},
        {"punctuation is outside", "!", 9, "8"},
        {"each byte of a non-ASCII letter", "\xC3\xA9", 9, "88"},
        {"empty password", "", 5, ""},
        {"mixed", "aZ5", 4, "ed9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(accountproto::scramblePassword(c.password, c.shift), c.expected) << c.name;
        // Validation must give the same result as accountproto, so both run against one table.
        EXPECT_EQ(Validation::scramblePassword(c.password, c.shift), c.expected) << c.name;
    }
}

TEST(AccountScrambler, AlphabetPositions) {
    const std::string alphabet = accountproto::kAlphabet;
    // Fatal, because the loop below and the next test index the alphabet up to position 61.
    ASSERT_EQ(alphabet.size(), 63u);
    for (int i = 0; i < 62; ++i) {
        EXPECT_EQ(accountproto::charToIndex(static_cast<unsigned char>(alphabet[i])), i);
        EXPECT_EQ(Validation::indexToChar(i), alphabet[i]);
    }
    // '_' can come out of the scrambler but does not count as a password character, so looking it
    // up gives -1 although it sits at position 62.
    EXPECT_EQ(Validation::charToIndex('_'), -1);
    EXPECT_EQ(accountproto::charToIndex(0xC3), -1);
    EXPECT_EQ(accountproto::charToIndex(' '), -1);
    EXPECT_EQ(accountproto::indexToChar(62), '_');
    // Positions wrap modulo 63 in both directions: 63 becomes 0 and -1 becomes 62.
    EXPECT_EQ(accountproto::indexToChar(63), '0');
    EXPECT_EQ(accountproto::indexToChar(-1), '_');
}

TEST(AccountScrambler, ServerUndoesEveryShiftOfTheSeconds) {
    std::string every;
    for (int i = 0; i < 62; ++i) every += accountproto::kAlphabet[i];
    // The 60 seconds cover the seven shifts from 3 to 9 several times over.
    for (int seconds = 0; seconds < 60; ++seconds) {
        const int shift = accountproto::shiftForSeconds(seconds);
        EXPECT_EQ(shift, seconds % 7 + 3) << seconds;
        const std::string scrambled = accountproto::scramblePassword(every, shift);
        ASSERT_EQ(scrambled.size(), every.size());
        // The inverse has to accept '_' as input, since with shift 3 it stands for 'x'. It refuses
        // a result that falls on position 62: '!' scrambles to shift - 1, and taking the shift off
        // again gives -1, which wraps to 62.
        const auto back = accountproto::unscramblePassword(scrambled, shift);
        ASSERT_TRUE(back.has_value()) << seconds;
        EXPECT_EQ(*back, every) << seconds;
        // One character at a time, so that a failure names the character and no neighbour plays a
        // part.
        for (char c : every) {
            const auto one = accountproto::unscramblePassword(accountproto::scramblePassword(std::string(1, c), shift), shift);
            ASSERT_TRUE(one.has_value());
            EXPECT_EQ(*one, std::string(1, c));
        }
        // A byte outside the alphabet cannot come back.
        EXPECT_FALSE(accountproto::unscramblePassword(accountproto::scramblePassword("a!", shift), shift).has_value());
    }
    // '-' is not in the alphabet, so no shift can have produced it and the whole text is refused.
    // Empty text is valid and comes back empty, not as a missing value.
    EXPECT_FALSE(accountproto::unscramblePassword("a-b", 3).has_value());
    EXPECT_EQ(accountproto::unscramblePassword("", 3), std::string());
}

TEST(AccountScrambler, ShiftFromTheTimestampSeconds) {
    struct Case {
        const char* timestamp;
        int shift;
    };
    // Only the last two digits matter: 59 % 7 is 3, which gives shift 6, and 13 % 7 is 6, which
    // gives the largest shift, 9. Text that is no full timestamp falls back to shift 3.
    const Case cases[] = {
        {"20260102030405", 5 % 7 + 3},
        {"20260102030459", 59 % 7 + 3},
        {"20260102030400", 3},
        {"20260102030413", 13 % 7 + 3},
        {"short", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(accountproto::shiftForTimestamp(c.timestamp), c.shift) << c.timestamp;
}

TEST(AccountTimestamp, FourteenDigitsOfLocalTime) {
    // The timestamp is in local time, so the zone is pinned to keep the expected digits the same
    // on every machine. tzset makes the C library take up the changed variable.
    enginetest::ScopedEnv zone("TZ", "UTC");
    tzset();
    EXPECT_EQ(accountproto::makeTimestamp(logintest::fixedLoginClock()), "20260102030405");
    // The fixed clock has one-digit month, day and time fields and so checks the zero padding;
    // this second time has two digits in each. timegm reads the fields as UTC, which matches the
    // pinned zone.
    struct tm later = {};
    later.tm_year = 2031 - 1900;
    later.tm_mon = 11;
    later.tm_mday = 31;
    later.tm_hour = 23;
    later.tm_min = 59;
    later.tm_sec = 58;
    EXPECT_EQ(accountproto::makeTimestamp(timegm(&later)), "20311231235958");
    accountproto::setClock(logintest::fixedLoginClock);
    EXPECT_EQ(Validation::makeTimestamp(), "20260102030405");
    accountproto::setClock(nullptr);
    // With the clock hook removed the value depends on when the test runs, so only its length can
    // be checked.
    EXPECT_EQ(accountproto::makeTimestamp().size(), 14u);
}

TEST(AccountReplaceAll, ScansOnAfterEachReplacement) {
    struct Case {
        std::string text, from, to, expected;
    };
    // Replacing "a" with "aa" must not look again at the text it has just put in, or it would
    // never end. An empty search text matches everywhere and therefore changes nothing.
    const Case cases[] = {
        {"2026 1 2", " ", "0", "20260102"},
        {"aa", "a", "aa", "aaaa"},
        {"abcabc", "bc", "", "aa"},
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        Validation::replaceAll(text, c.from, c.to);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(AccountBaseUrl, SchemesAndParts) {
    using accountproto::BaseUrlState;
    struct Case {
        const char* url;
        BaseUrlState state;
    };
    // An empty URL is told apart from a bad one: it means that nothing is configured. User info, a
    // query, a fragment or a space is refused, as is a URL without a host, because the builders
    // append their own path and query to the base.
    const Case cases[] = {
        {"https://accounts.example.org/relay-kv-master", BaseUrlState::Usable},
        {"http://127.0.0.1:8080/relay-kv-master", BaseUrlState::Usable},
        {"http://accounts.example.org:8080/relay-kv-master", BaseUrlState::Usable},
        {"", BaseUrlState::NotConfigured},
        {"ftp://127.0.0.1/relay-kv-master", BaseUrlState::Refused},
        {"127.0.0.1:8080/relay-kv-master", BaseUrlState::Refused},
        {"http://user:pw@127.0.0.1:8080/relay-kv-master", BaseUrlState::Refused},
        {"http://user@127.0.0.1:8080/relay-kv-master", BaseUrlState::Refused},
        {"http://127.0.0.1:8080/relay-kv-master?x=1", BaseUrlState::Refused},
        {"http://127.0.0.1:8080/relay-kv-master#top", BaseUrlState::Refused},
        {"http://127.0.0.1:8080/relay kv", BaseUrlState::Refused},
        {"http://", BaseUrlState::Refused},
    };
    for (const Case& c : cases) EXPECT_EQ(accountproto::checkBaseUrl(c.url), c.state) << c.url;
}

TEST(AccountBaseUrl, OverrideBeforeTheSetting) {
    accountproto::setSettingReader([](const std::string& key) {
        return key == "AccountServer" ? std::string("http://cfg.example/relay-kv-master") : std::string();
    });
    EXPECT_EQ(accountproto::baseUrl(), "http://cfg.example/relay-kv-master");
    accountproto::setBaseUrlOverride("http://127.0.0.1:9/relay-kv-master");
    EXPECT_EQ(accountproto::baseUrl(), "http://127.0.0.1:9/relay-kv-master");
    // An empty override counts as none, so the setting shows through again.
    accountproto::setBaseUrlOverride("");
    EXPECT_EQ(accountproto::baseUrl(), "http://cfg.example/relay-kv-master");
    accountproto::setSettingReader(nullptr);
}

TEST(AccountRequests, TheWireBytes) {
    const std::string base = "http://h:8080/relay-kv-master";
    struct Case {
        const char* name;
        accountproto::WireRequest wire;
        int method;
        std::string url;
        std::string body;
        std::string tag;
    };
    // Parameter values are percent-encoded, so '&' or '=' in a name cannot start another
    // parameter. The registration body is a JSON array with its own escaping and a closing
    // newline. An announcements code of "-1" or an empty one drops the channelCode parameter
    // altogether.
    const Case cases[] = {
        {"server list", accountproto::serverListRequest(base, "local", "0", "0.1.0", "linux"), 1,
         base + "/api/open/servers?channel=local&channelCode=0&version=0.1.0&platform=linux", "", "getService"},
        {"login", accountproto::loginRequest(base, "hero", "Sb3_", "20260102030405"), 0,
         base + "/api/user/login?username=hero&password=Sb3_&time=20260102030405&platformAlias=qarblenfour", "",
         "login"},
        {"registration", accountproto::registerRequest(base, "hero", "Sb3_", "20260102030405"), 1,
         base + "/api/user/register?username=hero&password=Sb3_&time=20260102030405", "[\"hero\",\"Sb3_\"]\n",
         "register"},
        {"announcements", accountproto::announcementsRequest(base, "local", "7"), 1,
         base + "/api/open/announcements?channel=local&channelCode=7", "", ""},
        {"announcements, code -1", accountproto::announcementsRequest(base, "local", "-1"), 1,
         base + "/api/open/announcements?channel=local", "", ""},
        {"announcements, no code", accountproto::announcementsRequest(base, "local", ""), 1,
         base + "/api/open/announcements?channel=local", "", ""},
        {"a name that would add parameters", accountproto::loginRequest(base, "a&b c", "x=y", "20260102030405"), 0,
         base + "/api/user/login?username=a%26b%20c&password=x%3Dy&time=20260102030405&platformAlias=qarblenfour",
         "", "login"},
        {"registration body escapes the name", accountproto::registerRequest(base, "a\"b", "S", "20260102030405"), 1,
         base + "/api/user/register?username=a%22b&password=S&time=20260102030405", "[\"a\\\"b\",\"S\"]\n",
         "register"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.wire.method, c.method) << c.name;
        EXPECT_EQ(c.wire.url, c.url) << c.name;
        EXPECT_EQ(c.wire.body, c.body) << c.name;
        EXPECT_EQ(c.wire.tag, c.tag) << c.name;
        // Fatal, because the next line reads the first header.
        ASSERT_EQ(c.wire.headers.size(), 1u) << c.name;
        EXPECT_EQ(c.wire.headers[0], "Content-Type:application/json") << c.name;
    }
}

TEST(AccountRequests, HttpRequestCarriesTheWire) {
    const accountproto::WireRequest wire =
        accountproto::registerRequest("http://h/relay-kv-master", "hero", "S", "20260102030405");
    // The caller owns the returned request and gives it up with release at the end.
    engine::extension::CCHttpRequest* request = accountproto::newHttpRequest(wire);
    EXPECT_EQ(request->getRequestType(), engine::extension::CCHttpRequest::kHttpRequestPost);
    EXPECT_EQ(std::string(request->getUrl()), wire.url);
    // The data is read with its explicit size, so the comparison does not rely on a terminating
    // zero.
    EXPECT_EQ(std::string(request->getRequestData(), request->getRequestDataSize()), wire.body);
    EXPECT_EQ(request->getHeaders(), wire.headers);
    EXPECT_EQ(std::string(request->getTag()), "register");
    request->release();
}

}  // namespace
