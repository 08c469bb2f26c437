// The scripted game server's side of the companion road: the accounts file's grade field and
// soul lines (their bounds and error rows), and the advancement and salvation replies with what
// they take, give and refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tools/account-server/CompanionReplies.h"
#include "tools/account-server/GameScript.h"

namespace {

using accountloop::AccountLine;
using accountloop::CompanionCatalogue;
using accountloop::GameCharacter;
using accountloop::GameReply;

const char* const kHead = "veteran vet12345 character 青鸾 2 30 2 11\n";

// An empty result means the text was refused, because the output is cleared on failure. An
// accepted text yields at least the account from kHead.
std::vector<AccountLine> parse(const std::string& lines, std::string* error) {
    std::vector<AccountLine> out;
    if (!accountloop::parseAccountLines(kHead + lines, &out, error)) out.clear();
    return out;
}

std::vector<std::string> namesOf(const std::vector<GameReply>& frames) {
    std::vector<std::string> names;
    for (const GameReply& frame : frames) names.push_back(frame.name);
    return names;
}

TEST(CompanionServerTest, TheGradeFieldAndSoulLinesAreRead) {
    std::string error;
    const std::vector<AccountLine> read =
        parse("companion 10935 20 0 2\ncompanion 10002 5 2\nsoul 10006 60\nsoul 10934 12\n", &error);
    ASSERT_EQ(read.size(), 1u) << error;
    const GameCharacter& character = *read[0].character;
    ASSERT_EQ(character.companions.size(), 2u);
    EXPECT_EQ(character.companions[0].grade, 2);
    // The second companion line stops after its position, so the optional fourth field falls back
    // to grade 0.
    EXPECT_EQ(character.companions[1].grade, 0) << "absent: 0";
    ASSERT_EQ(character.souls.size(), 2u);
    // Soul lines carry no instance id: the parser numbers them in file order from kFirstSoulId.
    EXPECT_EQ(character.souls[0].id, accountloop::kFirstSoulId);
    EXPECT_EQ(character.souls[0].templateId, 10006);
    EXPECT_EQ(character.souls[0].count, 60);
    EXPECT_EQ(character.souls[1].id, accountloop::kFirstSoulId + 1);
}

TEST(CompanionServerTest, BadGradesAndSoulLinesRefuseTheFileWithTheirLineNumber) {
    struct Case {
        std::string lines;
        const char* reason;
    };
    std::string tooMany;
    // Each of the 51 lines names a different template (20001 to 20051), so the limit of 50 is what
    // refuses them and not the check for duplicates.
    for (int i = 0; i < 51; ++i) tooMany += "soul " + std::to_string(20001 + i) + " 1\n";
    // Each reason is searched for as a substring of the error, so it need not be the whole
    // message. The numeric rows sit just outside the ranges: 8 and -1 for the grade, 0 and 10000
    // for the count.
    const std::vector<Case> cases = {
        {"companion 10935 20 0 8\n", "GRADE is 0 to 7"},
        {"companion 10935 20 0 x\n", "GRADE is 0 to 7"},
        {"companion 10935 20 0 -1\n", "GRADE is 0 to 7"},
        {"companion 10935 20 0 2 1\n", "expected \"companion TEMPLATE LEVEL POSITION [GRADE]\""},
        {"soul 10006\n", "expected \"soul TEMPLATE COUNT\""},
        {"soul 10006 0\n", "COUNT is 1 to 9999"},
        {"soul 10006 10000\n", "COUNT is 1 to 9999"},
        {"soul x 3\n", "TEMPLATE is"},
        {"soul 10006 3\nsoul 10006 4\n", "soul 10006 listed twice"},
        {tooMany, "at most 50 soul lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.substr(0, 40));
        std::string error;
        EXPECT_TRUE(parse(c.lines, &error).empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    std::vector<AccountLine> out;
    // Called directly, because parse() would put a character line in front and the soul line would
    // then be accepted.
    EXPECT_FALSE(accountloop::parseAccountLines("soul 10006 3\n", &out, &error));
    EXPECT_NE(error.find("soul before any character line"), std::string::npos) << error;
}

class CompanionRepliesTest : public ::testing::Test {
protected:
    void SetUp() override {
        accountloop::CompanionTemplate row;
        row.quality = 3;  // top grade 5
        row.cardMerit = 500;
        row.spiritMerit = 50;
        // Indexed by the grade the companion has now: going from 2 to 3 takes two of item 40013
        // and four of item 40016. Entries are separated by "|", each with its kind, template and
        // count.
        row.gradeNeeds[2] = "7:40013:2|7:40016:4";
        row.gradeNeeds[3] = "7:40013:1|2:77:1";  // a soul entry is never held as an item
        catalogue.templates[77] = row;
        character.companions.push_back({100001, 77, 20, 0, 2});
        // Already at grade 5, the top for quality 3, so no advancement of this one can succeed.
        character.companions.push_back({100002, 77, 20, 0, 5});
        // One more than grade 2 needs, so a stack of 1 remains; the 40016 stack below is exactly
        // enough and disappears.
        character.items.push_back({200001, 40013, 3});
        character.items.push_back({200002, 40016, 4});
        character.souls.push_back({300001, 77, 12});
    }
    // The reply function changes the fixture's character in place, so calls within one test build
    // on each other. No frames means the command went unanswered; a refusal is a single frame
    // without success.
    std::vector<GameReply> advance(const std::string& id, const std::string& flag) {
        return accountloop::upgradeActorRankReplies(character, {id, flag}, catalogue,
                                                    [this](const std::string& line) { log.push_back(line); });
    }
    std::vector<GameReply> release(const std::string& entries) {
        return accountloop::releaseSoulReplies(character, {entries}, catalogue,
                                               [this](const std::string& line) { log.push_back(line); });
    }
    // A body that does not parse also counts as no success.
    static bool succeeded(const GameReply& frame) {
        Q7::Protocol::UpgradeActorRank reply;
        return reply.ParseFromString(frame.body) && reply.issuccess();
    }

    CompanionCatalogue catalogue;
    GameCharacter character;
    std::vector<std::string> log;
};

TEST_F(CompanionRepliesTest, AnAdvancementTakesItsMaterialsAndRaisesTheGrade) {
    const std::vector<GameReply> frames = advance("100001", "false");
    // One ItemGet per material in the order of the needs, then the changed companion, then the
    // answer. The checks below index frames by this order, hence the ASSERT.
    ASSERT_EQ(namesOf(frames),
              (std::vector<std::string>{"ItemGet", "ItemGet", "DataUpdateNpcList", "DataUpgradeActorRank"}));
    EXPECT_TRUE(succeeded(frames.back()));
    EXPECT_EQ(character.companions[0].grade, 3);
    ASSERT_EQ(character.items.size(), 1u) << "the stones used up";
    EXPECT_EQ(character.items[0].templateId, 40013);
    EXPECT_EQ(character.items[0].count, 1);
    Q7::Protocol::UpdateNpcList update;
    ASSERT_TRUE(update.ParseFromString(frames[2].body));
    ASSERT_EQ(update.list_size(), 1);
    EXPECT_EQ(update.list(0).id(), 100001);
    EXPECT_EQ(update.list(0).potential(), 3);
    Q7::Protocol::GetItem used;
    ASSERT_TRUE(used.ParseFromString(frames[1].body));
    // A stack that is used up is still sent, with count 0, although its row has left the
    // character's items.
    EXPECT_EQ(used.item().count(), 0);
}

TEST_F(CompanionRepliesTest, MissingMaterialsOrTheTopGradeAreRefusedAndBuyingTakesWhatIsHeld) {
    character.items[1].count = 3;  // one stone short
    std::vector<GameReply> frames = advance("100001", "false");
    ASSERT_EQ(namesOf(frames), std::vector<std::string>{"DataUpgradeActorRank"});
    EXPECT_FALSE(succeeded(frames[0]));
    EXPECT_EQ(character.companions[0].grade, 2);
    EXPECT_EQ(character.items[1].count, 3) << "nothing taken";

    // The same shortage passes once the buying flag is "true".
    frames = advance("100001", "true");
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(succeeded(frames.back()));
    EXPECT_EQ(character.companions[0].grade, 3);

    // Grade 3's soul entry is no item: refused without buying.
    frames = advance("100001", "false");
    // The character's 12 souls of template 77 do not satisfy the entry, since only items are
    // counted.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_FALSE(succeeded(frames[0]));

    // Buying makes up for missing materials but does not lift the top grade.
    frames = advance("100002", "true");  // quality 3 at grade 5
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_FALSE(succeeded(frames[0]));
    EXPECT_EQ(character.companions[1].grade, 5);
}

TEST_F(CompanionRepliesTest, CommandsAboutWhatTheCharacterDoesNotOwnAreLeftUnanswered) {
    EXPECT_TRUE(advance("999", "false").empty());
    EXPECT_TRUE(advance("100001", "maybe").empty());
    // The flag is missing here, which advance() cannot express as it passes both arguments. The
    // null logger keeps this call out of the log, so the count of 2 below comes from the unknown
    // id and the bad flag.
    EXPECT_TRUE(accountloop::upgradeActorRankReplies(character, {"100001"}, catalogue, nullptr).empty());
    EXPECT_EQ(character.companions[0].grade, 2);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(CompanionRepliesTest, ASalvationReleasesItsEntriesForTheirMerit) {
    // Entries are id:kind:count separated by commas, where kind 0 is a companion and kind 1 a soul
    // stack.
    const std::vector<GameReply> frames = release("100001:0:1,300001:1:5");
    ASSERT_EQ(namesOf(frames), (std::vector<std::string>{"DataDeleteNpc", "DataGetSpirit", "DataReleaseSoul"}));
    Q7::Protocol::ReleaseSoul reply;
    ASSERT_TRUE(reply.ParseFromString(frames.back().body));
    // merit is what this release earned, 500 for the companion and 5 * 50 for the souls. newmerit
    // is the character's total, equal here because it started at 0.
    EXPECT_EQ(reply.merit(), 500 + 5 * 50);
    EXPECT_EQ(reply.newmerit(), 750);
    ASSERT_EQ(character.companions.size(), 1u);
    EXPECT_EQ(character.companions[0].id, 100002);
    ASSERT_EQ(character.souls.size(), 1u);
    EXPECT_EQ(character.souls[0].count, 7);
    Q7::Protocol::GetSpirit left;
    ASSERT_TRUE(left.ParseFromString(frames[1].body));
    // The frame carries what remains of the stack, 12 - 5 = 7, not the amount released.
    EXPECT_EQ(left.spirit().count(), 7);
}

TEST_F(CompanionRepliesTest, ABadSalvationReleasesNothing) {
    // In turn: a repeated companion, more souls than the 12 held, a companion count other than 1,
    // an unknown kind, an id not owned, a missing count, a valid entry followed by a malformed
    // one, and no entries. The mixed row shows that one bad entry stops the whole command.
    for (const char* entries : {"100001:0:1,100001:0:1", "300001:1:13", "100001:0:2", "100001:2:1", "5:0:1",
                                "100001:0", "100001:0:1,300001:1:x", ""}) {
        SCOPED_TRACE(entries);
        EXPECT_TRUE(release(entries).empty());
        // The character is shared by all rows, so anything released by one row would also fail the
        // rows after it.
        EXPECT_EQ(character.companions.size(), 2u);
        EXPECT_EQ(character.souls[0].count, 12);
        EXPECT_EQ(character.merit, 0);
    }
}

}  // namespace
