// The companion relations evaluated against the player's line-up and guardians, and the
// login-flag clearing of the player manager.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TalentManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "engine/base/CCArray.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/RecordBuild.h"

namespace {

using Slots = std::array<std::pair<const char*, const char*>, 6>;  // demand type, demand list

// Checks how TalentManager judges companion relations for the player installed in PersonManager. A
// typical test adds companions, calls lineup() so that the player works out who is placed, and
// then asks the manager. Positions "1" and "2" put a companion in the line-up, while "0" leaves it
// on the bench. Both managers are singletons, so the fixture installs a new player before each
// test and removes it afterwards.
class RelationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        enginetest::ensurePool();
        person = new Person();
        PersonManager::getInstance()->setPerson(person);
    }
    void TearDown() override {
        // The manager lets go of the player before the release, so it is not left with a pointer
        // to a freed object.
        PersonManager::getInstance()->setPerson(nullptr);
        person->release();
    }

    // An owned companion with relation slots named "R0" … "R5".
    NPC* companion(const std::string& typeId, const std::string& position, const Slots& slots, bool guardian = false) {
        NPC* npc = modeltest::npc("id" + typeId, typeId, position);
        npc->name = "N" + typeId;
        npc->inhufa = guardian;
        // The six slots are separately named fields; these pointer tables let the loop below fill
        // slot i by index.
        std::string* types[] = {&npc->karma1DemandTypeInt, &npc->karma2DemandTypeInt, &npc->karma3DemandTypeInt,
                                &npc->karma4DemandTypeInt, &npc->karma5DemandTypeInt, &npc->karma6DemandTypeInt};
        std::string* lists[] = {&npc->karma1DemandId, &npc->karma2DemandId, &npc->karma3DemandId,
                                &npc->karma4DemandId, &npc->karma5DemandId, &npc->karma6DemandId};
        std::string* names[] = {&npc->relationName1, &npc->relationName2, &npc->relationName3,
                                &npc->relationName4, &npc->relationName5, &npc->relationName6};
        for (size_t i = 0; i < 6; ++i) {
            *types[i] = slots[i].first;
            *lists[i] = slots[i].second;
            *names[i] = "R" + std::to_string(i);
        }
        // Must follow the loop, because it works from the slot texts written there.
        npc->buildRelationLists();
        person->addNpc(npc);
        // The player keeps its own reference, so the one from creation is given back. The returned
        // pointer is borrowed: callers must not release it, and it is valid while the player holds
        // the companion.
        npc->release();
        return npc;
    }
    // Call it after the last companion() of a test; the manager is asked about the line-up as of
    // this update.
    void lineup() { person->updateLineup(); }

    // Turns the entries into "name/relationName" texts in list order. A null list gives an empty
    // result, so a test that cares about null must check the pointer itself.
    static std::vector<std::string> reported(engine::CCArray* list) {
        std::vector<std::string> out;
        for (unsigned i = 0; list && i < list->count(); ++i) {
            auto* entry = static_cast<PerfectMatchActiveData*>(list->objectAtIndex(i));
            out.push_back(entry->name + "/" + entry->relationName);
        }
        return out;
    }
    using Texts = std::vector<std::string>;

    Person* person = nullptr;
    TalentManager* talents = TalentManager::getInstance();
};

// Six unused slots; tests copy it and fill in just the ones they need.
const Slots kNone{{{"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}}};

TEST_F(RelationsTest, DemandListsAgainstTheLineup) {
    companion("10023", "1", kNone);
    companion("10061", "2", kNone);
    lineup();
    // The full-width comma separates groups that must all be met, and a colon separates
    // alternatives inside a group. With 10023 and 10061 placed, "10023:10045，10061" holds, but
    // "10045，10061" fails on its first group. A list that names nobody is false, not trivially
    // true.
    const struct {
        const char* list;
        bool active;
    } rows[] = {
        {"10023:10045，10061", true}, {"10045，10061", false}, {"10061", true},
        {"", false},                    {"，", false},           {"10045:10023", true},
    };
    for (const auto& row : rows) EXPECT_EQ(talents->checkRelationNpcs(row.list), row.active) << row.list;
}

TEST_F(RelationsTest, AGuardianMeetsItsGroup) {
    companion("10023", "1", kNone);
    // Position "0" with the guardian flag set: it is outside the line-up and still meets a demand,
    // unlike 10077 below.
    companion("10061", "0", kNone, true);
    companion("10077", "0", kNone);
    lineup();
    EXPECT_TRUE(talents->checkRelationNpcs("10023，10061"));
    EXPECT_FALSE(talents->checkRelationNpcs("10077")) << "a bench companion is neither";
}

TEST_F(RelationsTest, ModesReportAllActiveOrInactiveSlots) {
    Slots slots = kNone;
    slots[0] = {"1", "10061"};  // active
    // Its demand is met, yet a slot of type "0" is reported in none of the modes below.
    slots[1] = {"0", "10061"};
    slots[2] = {"1", "10099"};  // inactive
    NPC* owner = companion("10023", "1", slots);
    companion("10061", "2", kNone);
    lineup();
    enginetest::LogCapture log;
    // Mode 0 gives both kinds, 1 the active slots and 2 the inactive ones; an unknown mode such as
    // 7 acts like 0.
    EXPECT_EQ(reported(talents->getActiveRelations(owner, 0)), (Texts{"N10023/R0", "N10023/R2"}));
    EXPECT_TRUE(log.contains("name==N10023,i==1,type==0"));
    EXPECT_TRUE(log.contains("relationName==R2"));
    EXPECT_EQ(reported(talents->getActiveRelations(owner, 1)), (Texts{"N10023/R0"}));
    EXPECT_EQ(reported(talents->getActiveRelations(owner, 2)), (Texts{"N10023/R2"}));
    EXPECT_EQ(reported(talents->getActiveRelations(owner, 7)), (Texts{"N10023/R0", "N10023/R2"}));
    EXPECT_EQ(talents->getActiveRelations(nullptr, 0), nullptr);

    // The demand is not met, so mode 1 yields no entry, while mode 2 below returns one for the
    // same arguments.
    PerfectMatchActiveData* inactive = talents->checkRelation("X", "10099", 1, owner);
    EXPECT_EQ(inactive, nullptr);
    PerfectMatchActiveData* shown = talents->checkRelation("X", "10099", 2, owner);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name, "N10023");
    EXPECT_EQ(shown->relationName, "X");
    // A single entry comes back with one reference that belongs to the caller, hence the release.
    EXPECT_EQ(shown->retainCount(), 1u);
    shown->release();
}

TEST_F(RelationsTest, LineupRelationsThatNameACandidate) {
    Slots first = kNone;
    // Being named is enough: 10061 is not placed, so this demand is not met as a whole, but
    // candidate 10045 still matches it.
    first[0] = {"1", "10045:10046，10061"};
    first[3] = {"0", "10050"};
    Slots second = kNone;
    second[1] = {"1", "10045"};
    second[2] = {"1", "10099"};
    companion("10023", "1", first);
    companion("10024", "2", second);
    companion("10025", "0", second);  // bench: not asked
    lineup();
    NPC* candidate = modeltest::npc("c", "10045", "0");
    NPC* onlyTypeZero = modeltest::npc("d", "10050", "0");
    NPC* stranger = modeltest::npc("e", "10777", "0");
    EXPECT_TRUE(talents->hasLineupRelation(candidate));
    EXPECT_TRUE(talents->getLineupRelations(candidate));
    EXPECT_FALSE(talents->hasLineupRelation(onlyTypeZero));
    EXPECT_FALSE(talents->hasLineupRelation(stranger));
    EXPECT_FALSE(talents->hasLineupRelation(nullptr));

    engine::CCArray* target = engine::CCArray::create();
    // The entries are appended to the array passed in, and that same array is returned.
    EXPECT_EQ(talents->getPerfectMatchData(target, candidate), target);
    // Each entry carries the name of the placed companion whose slot names the candidate, not the
    // candidate's own name.
    EXPECT_EQ(reported(target), (Texts{"N10023/R0", "N10024/R1"}));
    EXPECT_EQ(reported(talents->getPerfectMatchData(engine::CCArray::create(), stranger)), Texts{});
    // These were never added to the player, so the test holds their references and must release
    // them.
    for (NPC* npc : {candidate, onlyTypeZero, stranger}) npc->release();
}

TEST_F(RelationsTest, EmptyLineupMatchesNothing) {
    Slots slots = kNone;
    slots[0] = {"1", "10045"};
    // The only companion sits on the bench, so the line-up is empty although the slot names the
    // candidate.
    companion("10023", "0", slots);
    lineup();
    NPC* candidate = modeltest::npc("c", "10045", "0");
    EXPECT_EQ(reported(talents->getPerfectMatchData(engine::CCArray::create(), candidate)), Texts{});
    EXPECT_FALSE(talents->hasLineupRelation(candidate));
    // Owning 10023 does not meet the demand; it has to be placed or be a guardian.
    EXPECT_FALSE(talents->checkRelationNpcs("10023"));
    candidate->release();
}

TEST_F(RelationsTest, WithoutAPlayerNothingIsMet) {
    // Only the manager forgets the player; the fixture still holds its reference and releases it
    // in TearDown.
    PersonManager::getInstance()->setPerson(nullptr);
    EXPECT_FALSE(talents->checkRelationNpcs("10023"));
    NPC* candidate = modeltest::npc("c", "10045", "0");
    EXPECT_FALSE(talents->hasLineupRelation(candidate));
    candidate->release();
    PersonManager::getInstance()->clearPersonFlags();  // nothing to clear
}

TEST_F(RelationsTest, ClearPersonFlagsForgetsTheLoadedLists) {
    // Both flags are raised first, so that the false values afterwards prove the clearing and not
    // the initial state.
    person->setFansLoaded(true);
    person->setFriendsLoaded(true);
    PersonManager::getInstance()->clearPersonFlags();
    EXPECT_FALSE(person->getFansLoaded());
    EXPECT_FALSE(person->getFriendsLoaded());
}

}  // namespace
