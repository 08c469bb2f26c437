// A resolved battle and its record tree walked side by side: every field, every array in
// order, buffTypes null exactly when the fighter lists no buff.  The walk is fed the generated
// builder's fully filled body, the tutorial's scripted first battle, a three-level consequence
// tree and the deepest body that parses; a body one level deeper is Malformed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "Classes/ui/battle/data/BattleRecords.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/support/NumberParse.h"
#include "tests/Classes/main/manager/controllers/BattleMessages.h"
#include "tests/main/protocol/generated_builders.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/SampleDataFixture.h"

namespace {

namespace pb = Q7::Protocol;

// Collects "path: expected != got" lines.
class TreeWalk {
public:
    // An empty vector means the message and the tree agree. The tests compare this result with an
    // empty list, so a failure prints each differing path instead of a bare false.
    const std::vector<std::string>& differences() const { return m_out; }

    // Plain fields come first, then attacker, defender, award, rounds and the failure statistics.
    // Differences are appended in that order, and TheWalkNamesTheFieldThatDiffers reads them by
    // index, so moving a call here moves the entries that test expects.
    void battle(const pb::BattleResult& m, const DT_BattleResult& r) {
        same("win", m.win(), r.getWin());
        same("star", m.star(), r.getStar());
        same("attackerFirst", m.attackerfirst(), r.getAttackerFirst());
        // The enum is compared as a number, so a value without a name in the enum still prints as
        // digits in the difference line.
        same("battleType", static_cast<int64_t>(m.battletype()), r.getBattleType());
        same("battleName", m.battlename(), r.getBattleName());
        same("tripleAward", m.tripleaward(), r.getTripleAward());
        same("skipType", static_cast<int64_t>(m.skiptype()), r.getSkipType());
        // Type 2 alone keeps its level star; type 0 alone its best star and level (-1 unsent).
        same("liudaoLevelStar", m.battletype() == 2 ? m.liudaolevelstar() : 0, r.getLiudaoLevelStar());
        same("bestStar", m.battletype() == 0 ? m.beststar() : 0, r.getBestStar());
        // An unsent level id and a level id of 0 must stay distinct, hence the presence test. Type
        // 0 with 40001 sent expects 40001, type 0 with nothing sent expects -1, and type 5 expects
        // -1 even if 40001 was sent.
        same("levelId", m.battletype() == 0 && m.has_levelid() ? m.levelid() : -1, r.getLevelId());
        group("attacker", m.attacker(), r.getAttacker());
        group("defender", m.defender(), r.getDefender());
        award("award", m.award(), r.getAward());
        list("rounds", m.rounds(), r.getRounds(), &TreeWalk::round);
        failStats(m, r.getFailStat());
    }

private:
    // The two sides may have different types, such as an int64 field against an int getter. They
    // are compared with the ordinary == and rendered separately by text(). The expected value from
    // the message stands left of "!=", the tree's value right.
    template <class A, class B>
    void same(const std::string& path, const A& expected, const B& got) {
        if (!(expected == got)) m_out.push_back(path + ": " + text(expected) + " != " + text(got));
    }
    // Quotes make an empty string visible in a difference line, which would otherwise end in
    // nothing.
    static std::string text(const std::string& value) { return "\"" + value + "\""; }
    // For a bool argument this plain overload wins over the template below, so flags print as true
    // or false and not as 1 or 0.
    static std::string text(bool value) { return value ? "true" : "false"; }
    // This takes the numeric types only. A const char* would also select it and fail to compile in
    // std::to_string, so C strings have to be wrapped in std::string before they reach same().
    template <class T>
    static std::string text(T value) { return std::to_string(value); }

    // Every entry of a repeated field against the array's element of the same place.
    template <class Entry, class Record>
    void list(const std::string& path, const google::protobuf::RepeatedPtrField<Entry>& entries,
              engine::CCArray* array, void (TreeWalk::*walk)(const std::string&, const Entry&, Record*)) {
        // A null array is a difference even when the message lists no entry: these lists must
        // exist and be empty. Only buffTypes, which actor() checks without this method, is allowed
        // to be null.
        if (array == nullptr) {
            m_out.push_back(path + ": null array");
            return;
        }
        // Both sizes are widened to int64_t so that a signed and an unsigned count are never
        // compared directly.
        same(path + ".count", static_cast<int64_t>(entries.size()), static_cast<int64_t>(array->count()));
        // A count mismatch does not end the walk. The loop covers the places both sides have, so
        // three entries against two elements give one count line and still compare places 0 and 1
        // without reading past the array.
        for (int i = 0; i < entries.size() && i < static_cast<int>(array->count()); ++i) {
            const std::string at = path + "[" + std::to_string(i) + "]";
            // The cast yields null for an element of another class as well as for a null element.
            // Either is reported once under its index, and the loop goes on with the next place.
            Record* record = dynamic_cast<Record*>(array->objectAtIndex(static_cast<unsigned>(i)));
            if (record == nullptr) {
                m_out.push_back(at + ": wrong class");
                continue;
            }
            (this->*walk)(at, entries.Get(i), record);
        }
    }

    // Compares one side's header and then its fighters. A missing record is reported and ends the
    // group, since everything below reads through the pointer.
    void group(const std::string& path, const pb::BattleGroup& m, DT_BattleGroup* r) {
        if (r == nullptr) {
            m_out.push_back(path + ": null");
            return;
        }
        same(path + ".leaderId", m.leaderid(), r->getLeaderId());
        same(path + ".battlePower", m.battlepower(), r->getBattlePower());
        same(path + ".leaderName", m.leadername(), r->getLeaderName());
        // Has to be set before the list call below, because actor() reads it for fighters of
        // quality 6. The defender's group overwrites the attacker's value, so each fighter is
        // measured against the leader of its own side.
        m_leaderName = m.leadername();
        list(path + ".actors", m.actors(), r->getActors(), &TreeWalk::actor);
    }

    // Ids, hit points and magic are compared as sent. Name, code, quality and gender have two
    // possible sources, so their expected values are worked out first and compared afterwards.
    void actor(const std::string& path, const pb::BattleActor& m, DT_BattleActor* r) {
        same(path + ".id", m.id(), r->getId());
        same(path + ".typeId", m.typeid_(), r->getTypeId());
        same(path + ".maxHp", m.maxhp(), r->getMaxHp());
        same(path + ".magic", m.magic(), r->getMagic());
        // A fighter with its own figure keeps the sent texts; another takes its template's.
        std::string name = m.name(), code = m.code(), gender = "-1";
        // The sent quality is only the starting value; for a fighter without a code of its own the
        // template's quality replaces it below.
        int quality = m.quality();
        // Presence decides here, not content: a code that was sent empty still counts as the
        // fighter's own and keeps the sent name and quality, with gender "-1".
        if (!m.has_code()) {
            // The row is looked up by the type id written as decimal text, so the sample tables
            // have to hold every type id used by a fighter without a code. A missing row is
            // reported and ends this fighter, its buff types included.
            Character* row = PersonManager::getInstance()->getNpcData(std::to_string(m.typeid_()));
            if (row == nullptr) {
                m_out.push_back(path + ": no template row in the test data");
                return;
            }
            name = row->name;
            code = row->code;
            gender = row->gender;
            // The row keeps its quality as text, while the record's value is compared as an int,
            // so it is parsed here.
            quality = engine::c_atoi(row->quality.c_str());
        }
        // This runs after the template branch because the quality may come from either source. A
        // fighter sent as "Boss" with a code and quality 6 is therefore expected under its group's
        // leader name, not as "Boss".
        if (quality == 6) name = m_leaderName;
        same(path + ".name", name, r->getName());
        same(path + ".code", code, r->getCode());
        same(path + ".quality", quality, r->getQuality());
        same(path + ".gender", gender, r->getGender());
        // Null is the only accepted form of "no buff": an empty array for a fighter without buff
        // types is reported too. With at least one buff type the array must exist.
        engine::CCArray* types = r->getBuffTypes();
        if (m.bufftype_size() == 0) {
            if (types != nullptr) m_out.push_back(path + ".buffTypes: not null for no buff");
            return;
        }
        if (types == nullptr) {
            m_out.push_back(path + ".buffTypes: null");
            return;
        }
        same(path + ".buffTypes.count", static_cast<int64_t>(m.bufftype_size()), static_cast<int64_t>(types->count()));
        for (int i = 0; i < m.bufftype_size() && i < static_cast<int>(types->count()); ++i) {
            // The message holds numbers and the record holds strings, so each number is compared
            // in its decimal form. An element that is not a CCString becomes "?", which no decimal
            // number equals, so it always shows up as a difference.
            auto* type = dynamic_cast<engine::CCString*>(types->objectAtIndex(static_cast<unsigned>(i)));
            same(path + ".buffTypes[" + std::to_string(i) + "]", std::to_string(m.bufftype(i)),
                 std::string(type != nullptr ? type->getCString() : "?"));
        }
    }

    // The award record must exist for every battle walked here, also when the message's award is
    // all defaults, since a null one counts as a difference.
    void award(const std::string& path, const pb::BattleAward& m, DT_BattleAward* r) {
        if (r == nullptr) {
            m_out.push_back(path + ": null");
            return;
        }
        same(path + ".coin", m.coin(), r->getCoin());
        same(path + ".cexp", m.cexp(), r->getCexp());
        same(path + ".levelUp", m.levelup(), r->getLevelUp());
        same(path + ".levelUpDollar", m.levelupdollar(), r->getLevelUpDollar());
        same(path + ".newCexp", m.newcexp(), r->getNewCexp());
        same(path + ".oldLevel", m.oldlevel(), r->getOldLevel());
        same(path + ".arenaScore", m.arenascore(), r->getArenaScore());
        same(path + ".sectFeats", m.sectfeats(), r->getSectFeats());
        same(path + ".sectCredit", m.sectcredit(), r->getSectCredit());
        list(path + ".npcAwards", m.npcawards(), r->getNpcAwards(), &TreeWalk::npcAward);
    }

    void npcAward(const std::string& path, const pb::NpcExpAward& m, DT_NpcExpAward* r) {
        same(path + ".id", m.id(), r->getId());
        same(path + ".exp", m.exp(), r->getExp());
        same(path + ".levelUp", m.levelup(), r->getLevelUp());
        same(path + ".newExp", m.newexp(), r->getNewExp());
        same(path + ".oldLevel", m.oldlevel(), r->getOldLevel());
    }

    // A round has its own effects ahead of the turns. Each turn goes through action(), which
    // descends into the consequences by itself.
    void round(const std::string& path, const pb::BattleRoundResult& m, DT_BattleRoundResult* r) {
        same(path + ".finished", m.finished(), r->getFinished());
        list(path + ".preBuffEffect", m.prebuffeffect(), r->getPreBuffEffect(), &TreeWalk::buff);
        list(path + ".turns", m.turns(), r->getTurns(), &TreeWalk::action);
    }

    void action(const std::string& path, const pb::BattleActionResult& m, DT_BattleActionResult* r) {
        same(path + ".leaderId", m.leaderid(), r->getLeaderId());
        same(path + ".actorId", m.actorid(), r->getActorId());
        same(path + ".action", static_cast<int64_t>(m.action()), r->getAction());
        same(path + ".value", m.value(), r->getValue());
        list(path + ".preBuffEffect", m.prebuffeffect(), r->getPreBuffEffect(), &TreeWalk::buff);
        list(path + ".postBuffEffect", m.postbuffeffect(), r->getPostBuffEffect(), &TreeWalk::buff);
        // The recursion of the walk: each consequence is an action in its own right, and the path
        // grows by one "consequence[i]" per level. It ends at an action whose consequence list is
        // empty, so its depth is that of the message.
        list(path + ".consequence", m.consequence(), r->getConsequence(), &TreeWalk::action);
    }

    void buff(const std::string& path, const pb::BuffEffect& m, DT_BuffEffect* r) {
        same(path + ".actorId", m.actorid(), r->getActorId());
        same(path + ".leaderId", m.leaderid(), r->getLeaderId());
        same(path + ".mifaTypeId", m.mifatypeid(), r->getMifaTypeId());
        // Whether the flag was sent is compared apart from its value. An unsent flag reads as its
        // default, so the value alone could not tell "not sent" from "sent with the default".
        same(path + ".hasIconActiviated", m.has_iconactiviated(), r->getHasIconActiviated());
        same(path + ".iconActiviated", m.iconactiviated(), r->getIconActiviated());
    }

    // One statistic per fighter id, the later of two entries for the same id.
    void failStats(const pb::BattleResult& m, engine::CCDictionary* r) {
        if (r == nullptr) {
            m_out.push_back("failStat: null");
            return;
        }
        // Collects the ids already met. It serves both to skip older duplicates and, at the end,
        // as the expected size of the dictionary.
        std::vector<int64_t> ids;
        for (int i = m.failstat_size() - 1; i >= 0; --i) {
            const pb::FailStat& entry = m.failstat(i);
            bool later = false;
            for (int64_t id : ids) later = later || id == entry.id();
            if (later) continue;
            ids.push_back(entry.id());
            const std::string path = "failStat[" + std::to_string(entry.id()) + "]";
            auto* stat = dynamic_cast<DT_FailStat*>(r->objectForKey(static_cast<intptr_t>(entry.id())));
            if (stat == nullptr) {
                m_out.push_back(path + ": missing");
                continue;
            }
            same(path + ".failedRound", entry.failedround(), stat->getFailedRound());
            same(path + ".allDamage", entry.alldamage(), stat->getAllDamage());
        }
        // The loop looks up only ids the message names, so a surplus record in the dictionary
        // would go unnoticed without this. Two entries for id 7 count as one.
        same("failStat.count", static_cast<int64_t>(ids.size()), static_cast<int64_t>(r->count()));
    }

    // Filled in walk order and never cleared, so one TreeWalk serves one comparison; walk() makes
    // a new one per call.
    std::vector<std::string> m_out;
    // State passed from group() to actor(): the leader name of the side being walked at the
    // moment.
    std::string m_leaderName;
};

// A null tree is returned as a difference of its own, so a conversion that gave nothing fails the
// caller's comparison with a readable line and is never dereferenced.
std::vector<std::string> walk(const pb::BattleResult& message, const DT_BattleResult* tree) {
    TreeWalk walker;
    if (tree == nullptr) return {"no tree"};
    walker.battle(message, *tree);
    return walker.differences();
}

// The message after a round trip through its bytes, as the handler sees it.
pb::BattleResult reparsed(const pb::BattleResult& message) {
    // The expectations are non-fatal because fatal assertions cannot be used in a function that
    // returns a value. After a failed step the test is marked failed and still receives whatever
    // message the parse left.
    std::string bytes;
    EXPECT_TRUE(q7proto::serialize(message, &bytes));
    pb::BattleResult out;
    EXPECT_EQ(q7proto::parse(bytes.data(), bytes.size(), &out), q7proto::ParseResult::Ok);
    return out;
}

// Searches the generated tables for the row named "BattleResult", lets that row create and fill a
// message, and returns a copy. Callers may change the copy freely; each call builds a new one.
pb::BattleResult generatedFull() {
    for (size_t t = 0; t < q7prototest::gen::kAllTableCount; ++t) {
        const q7prototest::RoundTripTable* table = q7prototest::gen::kAllTables[t];
        for (size_t i = 0; i < table->count; ++i) {
            if (std::string(table->rows[i].name) != "BattleResult") continue;
            std::unique_ptr<google::protobuf::MessageLite> message(table->rows[i].create());
            table->rows[i].build(message.get());
            // The cast is unchecked and relies on the row's name matching the class its create()
            // makes. The return value is copied before the unique_ptr destroys the original.
            return *static_cast<pb::BattleResult*>(message.get());
        }
    }
    // Reached only when no table has the row. The test is marked failed here, and the empty
    // message merely satisfies the return type.
    ADD_FAILURE() << "no generated builder for BattleResult";
    return {};
}

// Fills one action with values that identify it: actor 2 gets value 20, actor 3 gets 30. Returning
// the same pointer lets chain() add the next level to it directly.
pb::BattleActionResult* chainAction(pb::BattleActionResult* action, int64_t actor) {
    action->set_leaderid(1);
    action->set_actorid(actor);
    action->set_action(static_cast<pb::BattleActionType>(3));
    action->set_value(actor * 10);
    return action;
}

// A round whose first turn carries `levels` action levels in all, the turn included.
pb::BattleResult chain(int levels) {
    pb::BattleResult message = battlemessages::battle(4);
    pb::BattleRoundResult* round = message.add_rounds();
    round->set_finished(true);
    pb::BattleActionResult* action = chainAction(round->add_turns(), 1);
    // `action` moves down one level per pass. The nested messages belong to `message`, so nothing
    // has to be freed here.
    for (int level = 2; level <= levels; ++level) action = chainAction(action->add_consequence(), level);
    return message;
}

class BattleTree : public modeltest::SampleDataFixture {
protected:
    // The base fixture is set up before load(). The walk depends on the loaded tables, because
    // actor() takes names, codes, genders and qualities from their rows for fighters without a
    // code.
    void SetUp() override {
        SampleDataFixture::SetUp();
        load();
    }
};

TEST_F(BattleTree, TheGeneratedFullyFilledBodyMatchesFieldByField) {
    // The three types cover the three outcomes in battle(): 0 keeps best star and level id, 2
    // keeps the level star, 5 keeps none of them. The body fills these fields every time, so a
    // value kept for the wrong type would show.
    for (int type : {0, 2, 5}) {
        SCOPED_TRACE(type);
        pb::BattleResult message = generatedFull();
        message.set_battletype(static_cast<pb::BattleType>(type));
        message = reparsed(message);
        EXPECT_EQ(walk(message, DT_BattleResult::fromProto(message)), std::vector<std::string>{});
    }
}

TEST_F(BattleTree, TheTutorialsFirstBattleMatchesFieldByField) {
    const pb::BattleResult message =
        reparsed(q7tutorial::firstBattle({91, 10001, "Hero"}, {92, 10002, "Guide"}, "Bandit"));
    // Without a round the walk would compare two empty lists and pass while saying nothing about
    // turns or effects.
    ASSERT_GT(message.rounds_size(), 0);
    EXPECT_EQ(walk(message, DT_BattleResult::fromProto(message)), std::vector<std::string>{});
}

TEST_F(BattleTree, AThreeLevelConsequenceTreeWithEffectsAndBuffs) {
    pb::BattleResult message = chain(3);
    // Type 0 is chosen because the level id and best star set next survive only there; with
    // another type the tree would be expected to hold -1 and 0.
    message.set_battletype(static_cast<pb::BattleType>(0));
    message.set_levelid(40001);
    message.set_beststar(2);
    pb::FailStat* stat = message.add_failstat();
    stat->set_id(7);
    stat->set_failedround(1);
    stat->set_alldamage(10);
    // A second entry for id 7, with other numbers. The tree must keep round 2 and damage 20 and
    // hold one statistic, not two.
    stat = message.add_failstat();
    stat->set_id(7);
    stat->set_failedround(2);
    stat->set_alldamage(20);
    pb::BattleActionResult* top = message.mutable_rounds(0)->mutable_turns(0);
    // A sibling beside the consequence chain() already made, so this list has two elements and its
    // order matters: actor 2 with value 20 first, actor 30 with value 300 second.
    chainAction(top->add_consequence(), 30);
    pb::BuffEffect* effect = top->mutable_consequence(0)->add_postbuffeffect();
    effect->set_actorid(4);
    effect->set_leaderid(1);
    effect->set_iconactiviated(true);
    pb::BattleActor* actor = message.mutable_attacker()->add_actors();
    actor->set_id(91);
    actor->set_typeid_(10002);
    actor->set_maxhp(100);
    actor->set_magic(3);
    // No code is sent for this fighter, so the name "sent" must not reach the record; the one of
    // template 10002 is expected in its place.
    actor->set_name("sent");
    actor->add_bufftype(5);
    actor->add_bufftype(6);
    // The pointer is reused for a fighter on the other side; the first one stays in the message.
    // This one lists no buff type, so its buffTypes must be null while the first fighter's holds
    // "5" and "6".
    actor = message.mutable_defender()->add_actors();
    actor->set_id(92);
    actor->set_typeid_(1);
    actor->set_maxhp(50);
    actor->set_magic(0);
    actor->set_name("Boss");
    actor->set_code("boss01");
    // With a code present the sent quality counts, and 6 exchanges "Boss" for the defender's
    // leader name.
    actor->set_quality(6);
    message = reparsed(message);
    EXPECT_EQ(walk(message, DT_BattleResult::fromProto(message)), std::vector<std::string>{});
}

// The tutorial battle of controller-replay's battle.script is the tutorial's own, built for the
// player and companion of the script's login.
TEST_F(BattleTree, TheReplayScriptsTutorialBattleIsTheTutorialsOwn) {
    // The body is looked for next to the running test binary, found through /proc/self/exe, so the
    // test does not depend on the working directory. It does need Linux's /proc and the body file
    // built into that folder.
    const std::filesystem::path bin =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "controller-replay-bodies/tutorialbattle.bin";
    const std::string bytes = enginetest::readFile(bin.string());
    ASSERT_FALSE(bytes.empty()) << bin;
    pb::BattleResult scripted;
    ASSERT_EQ(q7proto::parse(bytes.data(), bytes.size(), &scripted), q7proto::ParseResult::Ok);
    std::string expected;
    ASSERT_TRUE(q7proto::serialize(q7tutorial::firstBattle({1001, 10001, "Replay"}, {1002, 10002, "Guide"}, "Bandit"),
                                   &expected));
    std::string got;
    // The file's message is serialized again, so both sides pass through the same writer and the
    // comparison concerns the content, not how the file happened to be encoded.
    ASSERT_TRUE(q7proto::serialize(scripted, &got));
    EXPECT_EQ(got, expected);
}

// The walk itself: one field changed in the tree, or a list made null, is named by its path.
TEST_F(BattleTree, TheWalkNamesTheFieldThatDiffers) {
    pb::BattleResult message = chain(3);
    message.mutable_attacker()->add_actors()->CopyFrom(generatedFull().attacker().actors(0));
    message = reparsed(message);
    DT_BattleResult* tree = DT_BattleResult::fromProto(message);
    // Read from the inside out: first round, its first turn, that turn's first consequence. In
    // chain(3) this is actor 2 with value 20, deep enough to prove that the recursion reports
    // nested paths.
    auto* deep = static_cast<DT_BattleActionResult*>(
        static_cast<DT_BattleActionResult*>(
            static_cast<DT_BattleRoundResult*>(tree->getRounds()->objectAtIndex(0))->getTurns()->objectAtIndex(0))
            ->getConsequence()
            ->objectAtIndex(0));
    deep->setValue(deep->getValue() + 1);
    static_cast<DT_BattleActor*>(tree->getAttacker()->getActors()->objectAtIndex(0))->setBuffTypes(nullptr);
    tree->setLevelId(3);
    // The three changes were made deepest first but come back in walk order: the plain field, then
    // the attacker's fighter, then the round.
    const std::vector<std::string> found = walk(message, tree);
    ASSERT_EQ(found.size(), 3u) << ::testing::PrintToString(found);
    // rfind with position 0 can match only at the very start, so this is a prefix test. The two
    // values after the path are left open.
    EXPECT_EQ(found[0].rfind("levelId:", 0), 0u);
    EXPECT_EQ(found[1], "attacker.actors[0].buffTypes: null");
    // The message still says 20 and the altered tree says 21, which also pins down that the
    // expected side is printed first.
    EXPECT_EQ(found[2], "rounds[0].turns[0].consequence[0].value: 20 != 21");
}

// A round plus 99 action levels (the turn included) is the deepest body that parses; one level
// more is Malformed and builds nothing.
TEST_F(BattleTree, TheDeepestBodyThatParsesAndOneLevelDeeper) {
    std::string bytes;
    // One round and 99 actions make 100 messages nested below the battle, which still parses.
    // chain(100) further down makes 101.
    ASSERT_TRUE(q7proto::serialize(chain(99), &bytes));
    pb::BattleResult deepest;
    ASSERT_EQ(q7proto::parse(bytes.data(), bytes.size(), &deepest), q7proto::ParseResult::Ok);
    EXPECT_EQ(walk(deepest, DT_BattleResult::fromProto(deepest)), std::vector<std::string>{});

    // Writing the deeper body is expected to succeed; the depth limit shows only when it is read
    // back.
    ASSERT_TRUE(q7proto::serialize(chain(100), &bytes));
    pb::BattleResult deeper;
    EXPECT_EQ(q7proto::parse(bytes.data(), bytes.size(), &deeper), q7proto::ParseResult::Malformed);
}

}  // namespace
