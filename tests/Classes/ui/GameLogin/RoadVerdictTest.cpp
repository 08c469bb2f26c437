// The road probes' verdict (tests/support/probe/RoadVerdict.h) on made-up outputs of the two
// programs: a clean road passes, and each thing a probe refuses fails it on its own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/probe/RoadVerdict.h"

namespace {

// Checks `roadprobe::failures`, which judges a probe's run from what the client and the server
// printed. `veteranRoad` and `cleanRun` give expectations and outputs that fit each other, and
// `verdict` hands both over with a set of names in place of the screenshots on disk. Each refusal
// case takes fresh copies, makes its change and looks for one exact text at the front of the
// failures. This server text is shared by them all, so a line added here can change the frame
// count and which figures lines a pattern finds.
const char kCleanServer[] =
    "listening http://127.0.0.1:40001/relay-kv-master\n"
    "game server 127.0.0.1:40002\n"
    "POST /relay-kv-master/api/open/login 200\n"
    "game connection 1 opened\n"
    "game < PlatformLogin 212 bytes\n"
    "game > CharacterLogin 40 bytes\n"
    "game < SellItem 19 bytes\n"
    "game SellItem not answered: arguments out of bounds\n"
    "game KickGhost not answered: no such ghost\n"
    "game upgradeActorRank not answered: no companion 100004\n"
    "game < BuyStamina 14 bytes\n"
    "game < AttackLevel 17 bytes\n"
    "game figures: level 30 exp 150 stamina 24 qi 30 coin 10302 dollar 100 merit 4500 battle power 4711\n"
    "game < SweepLevel 16 bytes\n"
    "game figures: level 30 exp 900 stamina 19 qi 30 coin 11810 dollar 100 merit 4500 battle power 4711\n"
    "game connection 1 closed\n";

// The order inside the lists counts. A secret is reported by its place, so the first word here is
// "secret word 1", and the figures are patterns that must match successive figures lines: the
// first fits the line with stamina 24 and coin 10302, the second the later line with coin 11810.
roadprobe::Expected veteranRoad() {
    roadprobe::Expected expected;
    expected.shots = {"screens-home.png", "last.png"};
    expected.gameWords = {"PlatformLogin"};
    expected.password = "vet12345";
    expected.secrets = {"翡翠令", "token-0123"};
    expected.figures = {"stamina 24 .*coin 10302", "coin 11810"};
    return expected;
}

// Neither text holds the password or a secret word, so a failure found after a case's change comes
// from that change.
roadprobe::Outputs cleanRun() {
    roadprobe::Outputs outputs;
    outputs.exitedZero = true;
    outputs.client = "Engine: the main screen\nEngine: 青鸾 level 30\n";
    outputs.server = kCleanServer;
    return outputs;
}

// The default set holds the two shots `veteranRoad` expects, so a shot a case adds to the
// expectations counts as not written.
std::vector<std::string> verdict(const roadprobe::Expected& expected, const roadprobe::Outputs& outputs,
                                 const std::set<std::string>& written = {"screens-home.png", "last.png"}) {
    // The verdict asks through a callback whether a shot exists, which lets these tests run
    // without making a file.
    return roadprobe::failures(expected, outputs,
                               [&written](const std::string& shot) { return written.count(shot) != 0; });
}

TEST(RoadVerdict, ACleanRoadPasses) {
    EXPECT_TRUE(verdict(veteranRoad(), cleanRun()).empty());
    // The frames counted are the received ones, marked "game <": PlatformLogin, SellItem,
    // BuyStamina, AttackLevel and SweepLevel. The "game >" line of CharacterLogin is not among
    // them.
    EXPECT_EQ(roadprobe::gameFrames(kCleanServer), 5u);
    // The empty piece between the two commas is dropped, and below an empty text gives no piece at
    // all rather than one empty piece.
    EXPECT_EQ(roadprobe::split("PlatformLogin,,CreateCharacter", ','),
              (std::vector<std::string>{"PlatformLogin", "CreateCharacter"}));
    EXPECT_TRUE(roadprobe::split("", ',').empty());
}

TEST(RoadVerdict, EachRefusalFailsTheRoadOnItsOwn) {
    // The figures cases rest on each pattern using up its line. With "coin 11810" first, the
    // second figures line is taken and nothing after it holds "coin 10302". With "coin 10302"
    // first, "stamina 24" would need the same line again, since the next one says stamina 19.
    const struct {
        const char* name;
        // A plain function pointer, so a case's lambda can capture nothing and works only on the
        // two copies it is given.
        void (*change)(roadprobe::Expected&, roadprobe::Outputs&);
        // The whole text of the first failure, not a part of it.
        std::string failure;
    } cases[] = {
        {"a non-zero exit", [](roadprobe::Expected&, roadprobe::Outputs& o) { o.exitedZero = false; },
         "the client's exit status"},
        {"a screenshot not written",
         [](roadprobe::Expected& e, roadprobe::Outputs&) { e.shots.push_back("more.png"); },
         "no screenshot more.png"},
        {"a command word never received",
         [](roadprobe::Expected& e, roadprobe::Outputs&) { e.gameWords.push_back("CreateCharacter"); },
         "the game server received no CreateCharacter"},
        {"a word that only begins a received one",
         [](roadprobe::Expected& e, roadprobe::Outputs&) { e.gameWords = {"Platform"}; },
         "the game server received no Platform"},
        {"the password printed by the client",
         [](roadprobe::Expected&, roadprobe::Outputs& o) { o.client += "Engine: typed vet12345\n"; },
         "the password in the client's output"},
        {"the password printed by the server",
         [](roadprobe::Expected&, roadprobe::Outputs& o) { o.server += "game < vet12345 9 bytes\n"; },
         "the password in the server's output"},
        {"a secret word printed by the client",
         [](roadprobe::Expected&, roadprobe::Outputs& o) { o.client += "Engine: reward 翡翠令\n"; },
         "secret word 1 in the client's output"},
        {"a secret word printed by the server",
         [](roadprobe::Expected&, roadprobe::Outputs& o) { o.server += "game < token-0123 9 bytes\n"; },
         "secret word 2 in the server's output"},
        {"a server line of another shape",
         [](roadprobe::Expected&, roadprobe::Outputs& o) { o.server += "game < SellItem body 200001 3\n"; },
         "a server line of another shape: game < SellItem body 200001 3"},
        {"a frame gap of more processing than the road allows",
         [](roadprobe::Expected& e, roadprobe::Outputs& o) {
             // The bound is on the processing time, not on the length of the gap, and it is
             // inclusive: of the three gaps below, 74 ms and 5000 ms pass and 5001 ms fails,
             // though the first gap is the longest.
             e.maxFrameProcessingMs = 5000;
             o.client += "Engine: frame driver: a gap of 9250 ms before frame 3, 74 ms of it processing\n"
                         "Engine: frame driver: a gap of 5300 ms before frame 418, 5000 ms of it processing\n"
                         "Engine: frame driver: a gap of 5302 ms before frame 419, 5001 ms of it processing\n";
         },
         "a frame gap of over 5000 ms of processing: Engine: frame driver: a gap of 5302 ms before frame 419, 5001 "
         "ms of it processing"},
        {"the lying server's own line, then a bad one",
         [](roadprobe::Expected&, roadprobe::Outputs& o) {
             // The line put in front is accepted and the one at the end is refused; the expected
             // text names the second, so refusing the first as well would show at the front.
             o.server = "game replies: every reply after the login lies (--lie int32-min)\n" + o.server +
                        "game replies: every reply lies (--lie int32-min)\n";
         },
         "a server line of another shape: game replies: every reply lies (--lie int32-min)"},
        {"a reason that is no plain words",
         [](roadprobe::Expected&, roadprobe::Outputs& o) { o.server += "game Speak not answered: 你好 there\n"; },
         "a server line of another shape: game Speak not answered: 你好 there"},
        {"a figure the server never told",
         [](roadprobe::Expected& e, roadprobe::Outputs&) { e.figures = {"stamina 24 .*coin 10303"}; },
         "no figures line, in order, matching: stamina 24 .*coin 10303"},
        {"figures told in another order",
         [](roadprobe::Expected& e, roadprobe::Outputs&) { e.figures = {"coin 11810", "coin 10302"}; },
         "no figures line, in order, matching: coin 10302"},
        {"a figure matched by the one line twice",
         [](roadprobe::Expected& e, roadprobe::Outputs&) { e.figures = {"coin 10302", "stamina 24"}; },
         "no figures line, in order, matching: stamina 24"},
        {"a figures line of another shape",
         [](roadprobe::Expected&, roadprobe::Outputs& o) { o.server += "game figures: coin 9\n"; },
         "a server line of another shape: game figures: coin 9"},
        {"an unanswered command's line without its reason",
         [](roadprobe::Expected&, roadprobe::Outputs& o) { o.server += "game KickGhost not answered: 30104\n"; },
         "a server line of another shape: game KickGhost not answered: 30104"},
        {"an engine line from the server",
         [](roadprobe::Expected&, roadprobe::Outputs& o) { o.server = "Engine: ++++++++ : 1\n" + o.server; },
         "a server line of another shape: Engine: ++++++++ : 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        roadprobe::Expected expected = veteranRoad();
        roadprobe::Outputs outputs = cleanRun();
        c.change(expected, outputs);
        const std::vector<std::string> failed = verdict(expected, outputs);
        // This has to stop the test, as `front()` on an empty vector is undefined.
        ASSERT_FALSE(failed.empty());
        EXPECT_EQ(failed.front(), c.failure);
        // A failure names a secret by its place, never by the word.
        for (const std::string& line : failed) {
            EXPECT_EQ(line.find("翡翠令"), std::string::npos) << line;
            EXPECT_EQ(line.find("token-0123"), std::string::npos) << line;
            EXPECT_EQ(line.find("vet12345"), std::string::npos) << line;
        }
    }
    // A gap of long processing fails only a road that bounds it; a gap that was mostly waiting
    // for a processor fails none.
    roadprobe::Outputs gaps = cleanRun();
    gaps.client += "Engine: frame driver: a gap of 321400 ms before frame 90, 320900 ms of it processing\n";
    EXPECT_TRUE(verdict(veteranRoad(), gaps).empty());
    // The same gap of 320900 ms passed above, where the road set no bound, and is the single
    // failure once the bound is 5000.
    roadprobe::Expected bounded = veteranRoad();
    bounded.maxFrameProcessingMs = 5000;
    EXPECT_EQ(verdict(bounded, gaps).size(), 1u);
    roadprobe::Outputs waiting = cleanRun();
    // A 90000 ms gap with 999 ms of processing stays under the bound of 5000.
    waiting.client += "Engine: frame driver: a gap of 90000 ms before frame 90, 999 ms of it processing\n";
    EXPECT_TRUE(verdict(bounded, waiting).empty());
    roadprobe::Outputs endless = cleanRun();
    // The processing figure has 25 digits, more than a 64-bit integer can hold; it must still
    // count as over the bound instead of wrapping round or being skipped.
    endless.client += "Engine: frame driver: a gap of 99999999999 ms before frame 90, 9999999999999999999999999 ms of it processing\n";
    EXPECT_EQ(verdict(bounded, endless).size(), 1u);

    // Without SECRETS only the password is looked for.
    roadprobe::Expected plain = veteranRoad();
    plain.secrets.clear();
    roadprobe::Outputs outputs = cleanRun();
    // The same line fails the road in the case above where the word is listed as a secret.
    outputs.client += "Engine: reward 翡翠令\n";
    EXPECT_TRUE(verdict(plain, outputs).empty());
}

}  // namespace
