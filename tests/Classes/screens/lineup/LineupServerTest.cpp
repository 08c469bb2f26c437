// The scripted game server's side of the line-up road: the accounts file's possession lines
// (their bounds and error rows), the ids the script gives them, and the two arrangement replies
// with what they refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tools/account-server/GameScript.h"
#include "tools/account-server/LineupReplies.h"

namespace {

using accountloop::AccountLine;
using accountloop::GameCharacter;

const char* const kHead = "veteran vet12345 character 青鸾 2 30 2 11\n";

// Empties the result when the parser refuses, so an empty vector stands for a refused file
// whatever was read before the bad line. An accepted text gives one account, since kHead holds the
// only character line.
std::vector<AccountLine> parse(const std::string& lines, std::string* error) {
    std::vector<AccountLine> out;
    if (!accountloop::parseAccountLines(kHead + lines, &out, error)) out.clear();
    return out;
}

// Ids run on across the kinds of possession instead of restarting for each: the two companions
// take the first id and the next, so the equip line after them gets kFirstPossessionId + 2. A
// wearer is written in the file as a line-up position but stored as an id: position 1 becomes
// kWornByHero, position 2 the id of the companion standing there, and 0 stays 0 for no wearer.
TEST(LineupServerTest, PossessionLinesGiveIdsInFileOrderAndResolveTheirWearers) {
    std::string error;
    const std::vector<AccountLine> read = parse(
        "companion 10002 28 2\ncompanion 10003 27 0\nequip 30001 12 1\nmagic 20003 8 2 1\nhorse 60001 10 0\n", &error);
    ASSERT_EQ(read.size(), 1u) << error;
    const GameCharacter& character = *read[0].character;
    ASSERT_EQ(character.companions.size(), 2u);
    EXPECT_EQ(character.companions[0].id, accountloop::kFirstPossessionId);
    EXPECT_EQ(character.companions[0].position, 2);
    EXPECT_EQ(character.companions[1].position, 0);
    ASSERT_EQ(character.equips.size(), 1u);
    EXPECT_EQ(character.equips[0].id, accountloop::kFirstPossessionId + 2);
    EXPECT_EQ(character.equips[0].wearerId, accountloop::kWornByHero);
    ASSERT_EQ(character.magics.size(), 1u);
    EXPECT_EQ(character.magics[0].wearerId, character.companions[0].id);
    EXPECT_EQ(character.magics[0].slot, 1);
    ASSERT_EQ(character.horses.size(), 1u);
    EXPECT_EQ(character.horses[0].wearerId, 0);
}

TEST(LineupServerTest, BadPossessionLinesRefuseTheFileWithTheirLineNumber) {
    struct Case {
        const char* lines;
        const char* reason;
    };
    // Holds thirteen lines, one over the limit. All use position 0, which several companions may
    // share, so the count is what gets refused and not a taken position. The string must outlive
    // the cases below, which keep only its c_str() pointer.
    std::string twelve;
    for (int i = 0; i < 13; ++i) twelve += "companion 10002 1 0\n";
    // Level 0 and 201 sit just outside the bounds. Position 1 is refused for a companion because
    // the character holds it, though gear may name it as its wearer.
    const std::vector<Case> cases = {
        {"companion 10002 28\n", "expected \"companion"},
        {"companion 10002 0 2\n", "LEVEL is 1 to 200"},
        {"companion 10002 201 2\n", "LEVEL is 1 to 200"},
        {"companion 10002 5 9\n", "POSITION is 0"},
        {"companion 10002 5 1\n", "POSITION is 0"},
        {"companion 10002 5 -2\n", "POSITION is 0"},
        {"companion 1000000000 5 2\n", "TEMPLATE is"},
        {"companion 10002 5 2\ncompanion 10003 5 2\n", "position 2 is taken"},
        {twelve.c_str(), "at most 12 companion lines"},
        {"equip 30001 5 4\n", "no line-up member at position 4"},
        {"equip 30001 5 x\n", "the wearer's position"},
        {"magic 20003 5 1 0\n", "SLOT is 1 to 3"},
        {"magic 20003 5 0 2\n", "SLOT is 1 to 3"},
        {"magic 20003 5 1 1\nmagic 20004 5 1 1\n", "slot 1 of that wearer is taken"},
        {"horse 60001 5 1\nhorse 60009 5 1\n", "has a mount already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        std::string error;
        EXPECT_TRUE(parse(c.lines, &error).empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.rfind("2: ", 0) == 0 || error.rfind("3: ", 0) == 0 || error.rfind("14: ", 0) == 0, true)
            << "the line number leads: " << error;
    }
    std::string error;
    std::vector<AccountLine> out;
    // Calls the parser directly because parse() would add kHead, and the point here is a
    // possession line with no character to belong to.
    EXPECT_FALSE(accountloop::parseAccountLines("companion 10002 5 2\n", &out, &error));
    EXPECT_EQ(error, "1: companion before any character line");
}

// Starts each test with the character at position 1, companions at 2 and 3, a third companion in
// reserve at 0, and one piece of equipment worn by the member at 3. Companion ids are
// kFirstPossessionId, + 1 and + 2 in that order.
class LineupRepliesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        std::vector<AccountLine> read = parse(
            "companion 10002 28 2\ncompanion 10003 27 3\ncompanion 10004 25 0\nequip 30001 12 3\n", &error);
        // A fatal failure here also keeps the test body from running on an unfilled character.
        ASSERT_EQ(read.size(), 1u) << error;
        character = *read[0].character;
        // The arrangement arguments name the character by this id, hence "10001" in the tests
        // below.
        character.id = 10001;
    }
    // Hands over the fixture's own character, which an accepted change updates in place; refusals
    // are collected in logged.
    std::vector<accountloop::GameReply> change(const std::vector<std::string>& arguments) {
        return accountloop::changeNpcPositionReplies(character, arguments, [this](const std::string& line) {
            logged.push_back(line);
        });
    }
    std::vector<accountloop::GameReply> rearrange(const std::vector<std::string>& arguments) {
        return accountloop::rearrangeNpcReplies(character, arguments, [this](const std::string& line) {
            logged.push_back(line);
        });
    }
    GameCharacter character;
    std::vector<std::string> logged;
};

TEST_F(LineupRepliesTest, AReserveTakesAPlaceAndTheDisplacedMemberHandsOverItsGear) {
    const int64_t reserve = accountloop::kFirstPossessionId + 2;
    const int64_t third = accountloop::kFirstPossessionId + 1;
    const auto replies = change({std::to_string(reserve), "3"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].name, "ChangeNpcPosition");
    Q7::Protocol::ChangeNpcPosition body;
    ASSERT_TRUE(body.ParseFromString(replies[0].body));
    EXPECT_EQ(body.id(), reserve);
    EXPECT_EQ(body.position(), 3);
    EXPECT_EQ(body.affectednpcid(), third);
    // Position 0 sends the displaced member to the reserve.
    EXPECT_EQ(body.affectednpcposition(), 0);
    EXPECT_EQ(character.companions[2].position, 3);
    EXPECT_EQ(character.companions[1].position, 0);
    EXPECT_EQ(character.equips[0].wearerId, reserve) << "the displaced member's weapon";

    // The last reserve goes after the last member: position 4, nobody displaced.
    const auto added = change({std::to_string(third), "4"});
    ASSERT_EQ(added.size(), 1u);
    Q7::Protocol::ChangeNpcPosition appended;
    ASSERT_TRUE(appended.ParseFromString(added[0].body));
    // Presence is tested, not value: with nobody displaced the field must be left out altogether.
    EXPECT_FALSE(appended.has_affectednpcid());
}

TEST_F(LineupRepliesTest, BadChangesAreLeftUnansweredWithALogLine) {
    const std::string reserve = std::to_string(accountloop::kFirstPossessionId + 2);
    const std::vector<std::vector<std::string>> bad = {
        {"999999", "3"},          // no such companion
        {"10001", "2"},           // the character itself is no companion to move
        {reserve, "1"},           // the character's own place
        {reserve, "5"},           // past the line-up's length + 1
        {reserve, "9"},
        {reserve, "-1"},
        {reserve},
        {"12x", "3"},
    };
    for (const auto& arguments : bad) {
        // Cleared for each case so that the count below covers this call alone.
        logged.clear();
        EXPECT_TRUE(change(arguments).empty());
        EXPECT_EQ(logged.size(), 1u);
    }
    EXPECT_EQ(character.companions[2].position, 0) << "nothing moved";
}

TEST_F(LineupRepliesTest, ARearrangementNeedsEveryMemberOnceAndNoOneElse) {
    const std::string a = std::to_string(accountloop::kFirstPossessionId);
    const std::string b = std::to_string(accountloop::kFirstPossessionId + 1);
    const std::string reserve = std::to_string(accountloop::kFirstPossessionId + 2);
    // An entry's index gives the position, counted from 1: the second companion goes to 1, the
    // character to 2, the first companion to 3. Zeros fill the empty places up to the required
    // eight entries.
    const auto replies = rearrange({b, "10001", a, "0", "0", "0", "0", "0"});
    ASSERT_EQ(replies.size(), 1u);
    Q7::Protocol::RearrangeNpc body;
    ASSERT_TRUE(body.ParseFromString(replies[0].body));
    ASSERT_EQ(body.npcidlist_size(), 8);
    EXPECT_EQ(character.heroPosition, 2);
    EXPECT_EQ(character.companions[0].position, 3);
    EXPECT_EQ(character.companions[1].position, 1);
    // These run against the line-up as just rearranged; its membership has not changed, so each
    // list is refused for its own defect.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {b, "10001", "0", "0", "0", "0", "0", "0"},              // a member missing
             {b, "10001", a, reserve, "0", "0", "0", "0"},            // a reserve pulled in
             {b, "10001", a, a, "0", "0", "0", "0"},                  // twice
             {b, "10001", a, "0", "0", "0", "0"},                     // seven entries
             {b, "10001", a, "0", "0", "0", "0", "z"}}) {
        logged.clear();
        EXPECT_TRUE(rearrange(arguments).empty());
        EXPECT_EQ(logged.size(), 1u);
    }
}

}  // namespace
