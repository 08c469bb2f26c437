// The battle record tree: built from a resolved battle exactly as the replay reads it, with the
// companion table of the sample data (plus a leader-quality row) behind template fighters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/battle/data/BattleRecords.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/SampleDataFixture.h"

namespace {

namespace pb = Q7::Protocol;

// The tests build a message with minimal() and addActor(), turn it into records through
// DT_BattleResult::fromProto and read the entries back with at(). SetUp adds one template, 10999,
// to the companion table, which the fighter test needs for a template of leader quality.
class BattleRecords : public modeltest::SampleDataFixture {
protected:
    // The order matters: the base SetUp provides the bundle, the table is then rewritten on disk,
    // and load() comes last so that it sees the added row. A failed ASSERT leaves SetUp early, and
    // gtest then skips the test body.
    void SetUp() override {
        SampleDataFixture::SetUp();
        // A template whose quality column reads 6: it stands for the side's leader.
        const std::string path = bundle.path() + "/config/XNpc.csv";
        std::string table = enginetest::readFile(path);
        // The newline before and the comma after tie the match to a whole first cell. A longer id
        // that ends in 10002, or the same number in another column, is not taken.
        const size_t start = table.find("\n10002,");
        ASSERT_NE(start, std::string::npos);
        // Starts after the newline that was matched and stops before the next one. If the row is
        // the last and has no newline, find returns npos and substr simply runs to the end of the
        // text.
        std::string row = table.substr(start + 1, table.find('\n', start + 1) - start - 1);
        std::vector<std::string> cells;
        // Splits at each comma and keeps empty cells, so the new row has as many columns as the
        // copied one. For the last cell comma is npos, substr takes the rest, and the loop ends
        // only after that cell was stored.
        for (size_t from = 0;;) {
            const size_t comma = row.find(',', from);
            cells.push_back(row.substr(from, comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        // Only the cells that the fighter test depends on are replaced; the others stay as in row
        // 10002. The indexes up to 5 require that row to have at least six cells.
        cells[0] = "10999";
        cells[1] = "Template Leader";
        cells[2] = "lead10999";
        cells[4] = "男";
        // With 6 in this column a fighter built from the template is named after the side's
        // leader, so "Template Leader" must not appear as its name.
        cells[5] = "6";
        std::string leaderRow;
        for (size_t i = 0; i < cells.size(); ++i) leaderRow += (i == 0 ? "" : ",") + cells[i];
        // Without a newline at the end of the table the new row would be glued to the last one and
        // spoil both.
        if (!table.empty() && table.back() != '\n') table += '\n';
        ASSERT_TRUE(enginetest::writeFile(path, table + leaderRow + "\n"));
        load();
    }

    // Fills both sides and the award with zeros and empty strings, so the message is complete and
    // a test sets only what it is about. Attacker first is false here, which lets the root test
    // show that a true is copied.
    static pb::BattleResult minimal(int type) {
        pb::BattleResult message;
        message.set_win(true);
        message.set_attackerfirst(false);
        message.set_battletype(static_cast<pb::BattleType>(type));
        message.set_battlename("stage");
        message.set_tripleaward(false);
        for (pb::BattleGroup* group : {message.mutable_attacker(), message.mutable_defender()}) {
            group->set_leaderid(1);
            group->set_battlepower(0);
            group->set_leadername("");
        }
        // Setting even a 0 creates the award, so getAward() has a message to be built from.
        message.mutable_award()->set_coin(0);
        return message;
    }

    // The message owns the actor; the pointer returned lets a test add more fields. "sent name" is
    // a marker: finding it in a record shows that the name came from the message and not from a
    // template or the leader. The setter ends in an underscore because typeid is a C++ keyword.
    static pb::BattleActor* addActor(pb::BattleGroup* group, int64_t id, int64_t typeId) {
        pb::BattleActor* actor = group->add_actors();
        actor->set_id(id);
        actor->set_typeid_(typeId);
        actor->set_maxhp(100);
        actor->set_magic(7);
        actor->set_name("sent name");
        return actor;
    }

    // Reads entry i as a T. A null list or an index past the end is reported as a failure and
    // gives null, instead of reading outside the array.
    template <class T>
    static T* at(engine::CCArray* list, unsigned i) {
        EXPECT_NE(list, nullptr);
        if (list == nullptr || i >= list->count()) {
            ADD_FAILURE() << "no entry " << i;
            return nullptr;
        }
        // An entry of another type gives null without a failure of its own, which is why callers
        // assert on the result before they use it.
        return dynamic_cast<T*>(list->objectAtIndex(i));
    }
};

// Fixes the defaults a reader meets before anything is set: level id -1 stands for no stage,
// object members are null, and the name is empty.
TEST_F(BattleRecords, AFreshRecordIsEmptyWithNoStage) {
    DT_BattleResult* result = DT_BattleResult::create();
    EXPECT_EQ(result->getLevelId(), -1);
    EXPECT_EQ(result->getRounds(), nullptr);
    EXPECT_EQ(result->getAttacker(), nullptr);
    EXPECT_TRUE(result->getBattleName().empty());
    EXPECT_FALSE(result->getWin());
    DT_UIBattleOPT* step = DT_UIBattleOPT::create();
    EXPECT_EQ(step->getCbk(), nullptr);
    EXPECT_EQ(step->getData(), nullptr);
    EXPECT_EQ(step->getParentData(), nullptr);
}

TEST_F(BattleRecords, TheRootCopiesItsScalarsAndGatesByBattleType) {
    struct Row {
        int type;
        bool hasLevel;
        int32_t bestStar, liudaoStar;
        int64_t levelId;
    };
    // Stage battles (0) keep the best star and the stage id when sent; level-run battles (2)
    // keep the level star; every other kind keeps neither.
    const Row rows[] = {
        {0, true, 3, 0, 50001}, {0, false, 3, 0, -1}, {2, true, 0, 9, -1}, {1, true, 0, 0, -1}, {8, true, 0, 0, -1},
    };
    // Each message carries best star 3 and level star 9, and the level id 50001 where hasLevel is
    // true. A 0 or -1 in the expected columns for such a row is therefore the work of the battle
    // type.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        pb::BattleResult message = minimal(row.type);
        message.set_star(2);
        message.set_tripleaward(true);
        message.set_attackerfirst(true);
        message.set_battlename("Ridge");
        message.set_skiptype(static_cast<pb::SkipBattleType>(2));
        message.set_beststar(3);
        message.set_liudaolevelstar(9);
        if (row.hasLevel) message.set_levelid(50001);
        DT_BattleResult* result = DT_BattleResult::fromProto(message);
        EXPECT_TRUE(result->getWin());
        EXPECT_EQ(result->getStar(), 2);
        EXPECT_TRUE(result->getTripleAward());
        EXPECT_TRUE(result->getAttackerFirst());
        EXPECT_EQ(result->getBattleType(), row.type);
        EXPECT_EQ(result->getBattleName(), "Ridge");
        EXPECT_EQ(result->getSkipType(), 2);
        EXPECT_EQ(result->getBestStar(), row.bestStar);
        EXPECT_EQ(result->getLiudaoLevelStar(), row.liudaoStar);
        // Type 2 is sent 50001 and still reads -1, so the level id belongs to type 0 alone among
        // the types tried. The second row shows that type 0 also reads -1 when no id was sent.
        EXPECT_EQ(result->getLevelId(), row.levelId);
    }
}

// Rounds, actors, awards and statistics can be walked without a null check even when nothing was
// sent. Buff types are the exception: null means that none were sent, so their readers must test
// for it.
TEST_F(BattleRecords, RepeatedFieldsAreEmptyArraysButBuffTypesStayNull) {
    pb::BattleResult message = minimal(0);
    addActor(message.mutable_attacker(), 11, 10002);
    DT_BattleResult* result = DT_BattleResult::fromProto(message);
    ASSERT_NE(result->getRounds(), nullptr);
    EXPECT_EQ(result->getRounds()->count(), 0u);
    ASSERT_NE(result->getFailStat(), nullptr);
    EXPECT_EQ(result->getFailStat()->count(), 0u);
    ASSERT_NE(result->getAward()->getNpcAwards(), nullptr);
    EXPECT_EQ(result->getDefender()->getActors()->count(), 0u);
    DT_BattleActor* actor = at<DT_BattleActor>(result->getAttacker()->getActors(), 0);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->getBuffTypes(), nullptr);
}

// Ids above 32 bits are used on purpose: leader id 4294967297 is 2^32 + 1 and would read 1 if it
// were cut.
TEST_F(BattleRecords, SidesAwardsAndFailStatisticsAreCopiedInOrder) {
    pb::BattleResult message = minimal(0);
    pb::BattleGroup* attacker = message.mutable_attacker();
    attacker->set_leaderid(4294967297LL);
    attacker->set_leadername("Hero");
    attacker->set_battlepower(1234);
    // 3000000000 does not fit a signed 32-bit value. Buff types are kept as decimal strings, so it
    // must come back as "3000000000"; the 7 added next shows that the order is kept.
    addActor(attacker, 21, 10002)->add_bufftype(3000000000LL);
    attacker->mutable_actors(0)->add_bufftype(7);
    addActor(attacker, 22, 10003);
    message.mutable_defender()->set_leadername("Foe");

    pb::BattleAward* award = message.mutable_award();
    // The nine fields get the values 1 to 9, each once, so two fields swapped in the copy would
    // show up in the comparison below.
    award->set_coin(1);
    award->set_cexp(2);
    award->set_levelup(3);
    award->set_levelupdollar(4);
    award->set_newcexp(5);
    award->set_oldlevel(6);
    award->set_arenascore(7);
    award->set_sectfeats(8);
    award->set_sectcredit(9);
    // The values follow the index, so the second award must read id 101, exp 11, level up 1, new
    // exp 21 and old level 31.
    for (int i = 0; i < 2; ++i) {
        pb::NpcExpAward* npc = award->add_npcawards();
        npc->set_id(100 + i);
        npc->set_exp(10 + i);
        npc->set_levelup(i);
        npc->set_newexp(20 + i);
        npc->set_oldlevel(30 + i);
        npc->set_type(pb::EXP_TYPE_1);
    }
    // Two statistics of fighter 21: the later one stays.
    for (int damage : {50, 70}) {
        pb::FailStat* stat = message.add_failstat();
        stat->set_id(21);
        stat->set_failedround(2);
        stat->set_alldamage(damage);
    }
    // This id is 4294967318, whose low 32 bits are 22, the id of the other fighter. It tests that
    // the statistics are keyed by the whole id.
    pb::FailStat* far = message.add_failstat();
    far->set_id(4294967296LL + 22);
    far->set_failedround(0);
    far->set_alldamage(1);

    DT_BattleResult* result = DT_BattleResult::fromProto(message);
    DT_BattleGroup* group = result->getAttacker();
    EXPECT_EQ(group->getLeaderId(), 4294967297LL);
    EXPECT_EQ(group->getLeaderName(), "Hero");
    EXPECT_EQ(group->getBattlePower(), 1234);
    EXPECT_EQ(result->getDefender()->getLeaderName(), "Foe");
    ASSERT_EQ(group->getActors()->count(), 2u);
    DT_BattleActor* first = at<DT_BattleActor>(group->getActors(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getId(), 21);
    EXPECT_EQ(first->getTypeId(), 10002);
    EXPECT_EQ(first->getMaxHp(), 100);
    EXPECT_EQ(first->getMagic(), 7);
    ASSERT_NE(first->getBuffTypes(), nullptr);
    ASSERT_EQ(first->getBuffTypes()->count(), 2u);
    EXPECT_STREQ(at<engine::CCString>(first->getBuffTypes(), 0)->getCString(), "3000000000");
    EXPECT_STREQ(at<engine::CCString>(first->getBuffTypes(), 1)->getCString(), "7");
    EXPECT_EQ(at<DT_BattleActor>(group->getActors(), 1)->getId(), 22);

    DT_BattleAward* got = result->getAward();
    EXPECT_EQ(std::vector<int>({got->getCoin(), got->getCexp(), got->getLevelUp(), got->getLevelUpDollar(),
                                got->getNewCexp(), got->getOldLevel(), got->getArenaScore(), got->getSectFeats(),
                                got->getSectCredit()}),
              std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_EQ(got->getNpcAwards()->count(), 2u);
    DT_NpcExpAward* npc = at<DT_NpcExpAward>(got->getNpcAwards(), 1);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->getId(), 101);
    EXPECT_EQ(npc->getExp(), 11);
    EXPECT_EQ(npc->getLevelUp(), 1);
    EXPECT_EQ(npc->getNewExp(), 21);
    EXPECT_EQ(npc->getOldLevel(), 31);

    engine::CCDictionary* stats = result->getFailStat();
    // Three statistics were sent, but the two of fighter 21 share a key, so two entries remain.
    EXPECT_EQ(stats->count(), 2u);
    auto* stat = dynamic_cast<DT_FailStat*>(stats->objectForKey(static_cast<intptr_t>(21)));
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(stat->getFailedRound(), 2);
    // The damage of 70 from the second statistic replaced the 50 from the first.
    EXPECT_EQ(stat->getAllDamage(), 70);
    // The key passes through intptr_t, which can hold this id only where pointers have 64 bits.
    // Looking up 22 must find nothing, or the id was cut on the way in.
    EXPECT_NE(stats->objectForKey(static_cast<intptr_t>(4294967296LL + 22)), nullptr);
    EXPECT_EQ(stats->objectForKey(static_cast<intptr_t>(22)), nullptr);
}

// A fighter with a code keeps the sent code, quality and name, and has gender "-1". Without a code
// the template of its type supplies them, and a type without a template falls back to the texts of
// npc10001 with quality 0. In both of the first cases quality 6 replaces the name by the leader's.
TEST_F(BattleRecords, FightersTakeTheirTextsFromTheirCodeOrTheirTemplate) {
    struct Row {
        const char* what;
        int64_t typeId;
        const char* code;  // null: no code sent
        int quality;       // sent quality (when the code is sent)
        const char* name;
        const char* wantCode;
        int wantQuality;
        const char* gender;
    };
    const Row rows[] = {
        {"own code", 10002, "hero01", 3, "sent name", "hero01", 3, "-1"},
        {"own code, leader quality", 10002, "hero01", 6, "Lead", "hero01", 6, "-1"},
        {"template", 10002, nullptr, 0, "秦照夜", "npc10002", 1, "男"},
        {"template of leader quality", 10999, nullptr, 0, "Lead", "lead10999", 6, "男"},
        {"missing template: the fallback", 77777, nullptr, 0, "林晚晴", "npc10001", 0, "女"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        pb::BattleResult message = minimal(0);
        // "Lead" differs from the sent name and from the template names, so a fighter can have it
        // only by taking it from its side.
        message.mutable_attacker()->set_leadername("Lead");
        pb::BattleActor* actor = addActor(message.mutable_attacker(), 5, row.typeId);
        // A null code leaves the field unset, and that is what sends the record to the template.
        // The quality of 4 sent in that branch appears in none of the expected values, which are
        // 1, 6 and 0.
        if (row.code != nullptr) {
            actor->set_code(row.code);
            actor->set_quality(row.quality);
        } else {
            actor->set_quality(4);  // ignored: the template's column decides
        }
        DT_BattleActor* got = at<DT_BattleActor>(DT_BattleResult::fromProto(message)->getAttacker()->getActors(), 0);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->getName(), row.name);
        EXPECT_EQ(got->getCode(), row.wantCode);
        EXPECT_EQ(got->getQuality(), row.wantQuality);
        EXPECT_EQ(got->getGender(), row.gender);
    }
}

// Each node gets its own ids and values, so one that lands in the wrong list or at the wrong depth
// is noticed. Effects before a round, and before and after an action, are kept in separate lists.
TEST_F(BattleRecords, RoundsActionsConsequencesAndEffectsKeepTheirTreeAndOrder) {
    pb::BattleResult message = minimal(0);
    pb::BattleRoundResult* round = message.add_rounds();
    round->set_finished(true);
    pb::BuffEffect* opening = round->add_prebuffeffect();
    opening->set_actorid(1);
    opening->set_leaderid(2);
    opening->set_mifatypeid(300);
    // The flag is sent as false rather than left out. The record keeps these apart: here
    // getHasIconActiviated() is true and getIconActiviated() is false.
    opening->set_iconactiviated(false);

    pb::BattleActionResult* attack = round->add_turns();
    attack->set_leaderid(2);
    attack->set_actorid(1);
    attack->set_action(static_cast<pb::BattleActionType>(2));
    attack->set_value(60001);
    // This effect leaves the mifa type and the icon flag unset, so the record must read 0 for the
    // one and report the other as not sent.
    pb::BuffEffect* before = attack->add_prebuffeffect();
    before->set_actorid(3);
    before->set_leaderid(4);
    pb::BuffEffect* after = attack->add_postbuffeffect();
    after->set_actorid(5);
    after->set_leaderid(6);
    after->set_iconactiviated(true);
    // Three levels of consequences, the innermost two side by side.
    pb::BattleActionResult* hurt = attack->add_consequence();
    hurt->set_leaderid(9);
    hurt->set_actorid(8);
    hurt->set_action(static_cast<pb::BattleActionType>(3));
    hurt->set_value(250);
    // The two innermost actions differ by actor id, 70 and 71, which shows that siblings keep
    // their order.
    for (int i = 0; i < 2; ++i) {
        pb::BattleActionResult* deeper = hurt->add_consequence();
        deeper->set_leaderid(9);
        deeper->set_actorid(70 + i);
        deeper->set_action(static_cast<pb::BattleActionType>(3));
        deeper->set_value(i);
    }
    // Copies hurt with its two consequences into a second turn, so the copy has to come after the
    // loop that adds them. Protobuf keeps the elements of a repeated message field in place when
    // it grows, so hurt stays valid during add_turns().
    round->add_turns()->CopyFrom(*hurt);
    // A round without turns, which must give an empty array and not null.
    message.add_rounds()->set_finished(false);

    DT_BattleResult* result = DT_BattleResult::fromProto(message);
    ASSERT_EQ(result->getRounds()->count(), 2u);
    DT_BattleRoundResult* first = at<DT_BattleRoundResult>(result->getRounds(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->getFinished());
    EXPECT_FALSE(at<DT_BattleRoundResult>(result->getRounds(), 1)->getFinished());
    EXPECT_EQ(at<DT_BattleRoundResult>(result->getRounds(), 1)->getTurns()->count(), 0u);

    DT_BuffEffect* effect = at<DT_BuffEffect>(first->getPreBuffEffect(), 0);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getActorId(), 1);
    EXPECT_EQ(effect->getLeaderId(), 2);
    EXPECT_EQ(effect->getMifaTypeId(), 300);
    EXPECT_TRUE(effect->getHasIconActiviated());
    EXPECT_FALSE(effect->getIconActiviated());

    ASSERT_EQ(first->getTurns()->count(), 2u);
    DT_BattleActionResult* action = at<DT_BattleActionResult>(first->getTurns(), 0);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getLeaderId(), 2);
    EXPECT_EQ(action->getActorId(), 1);
    EXPECT_EQ(action->getAction(), 2);
    EXPECT_EQ(action->getValue(), 60001);
    DT_BuffEffect* pre = at<DT_BuffEffect>(action->getPreBuffEffect(), 0);
    DT_BuffEffect* post = at<DT_BuffEffect>(action->getPostBuffEffect(), 0);
    ASSERT_NE(pre, nullptr);
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(pre->getActorId(), 3);
    EXPECT_EQ(pre->getMifaTypeId(), 0);
    EXPECT_FALSE(pre->getHasIconActiviated());
    EXPECT_EQ(post->getActorId(), 5);
    EXPECT_TRUE(post->getHasIconActiviated());
    EXPECT_TRUE(post->getIconActiviated());

    DT_BattleActionResult* got = at<DT_BattleActionResult>(action->getConsequence(), 0);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getValue(), 250);
    ASSERT_EQ(got->getConsequence()->count(), 2u);
    EXPECT_EQ(at<DT_BattleActionResult>(got->getConsequence(), 0)->getActorId(), 70);
    EXPECT_EQ(at<DT_BattleActionResult>(got->getConsequence(), 1)->getActorId(), 71);
    // The innermost action has an empty consequence array, so code that walks the tree can end on
    // a count of 0 without a null check.
    EXPECT_EQ(at<DT_BattleActionResult>(got->getConsequence(), 1)->getConsequence()->count(), 0u);
    EXPECT_EQ(at<DT_BattleActionResult>(first->getTurns(), 1)->getConsequence()->count(), 2u);
}

// Counts are compared with a base taken before the first setter, so the test does not depend on
// the count that create() starts with.
TEST_F(BattleRecords, ObjectSettersRetainTheNewAndReleaseTheOld) {
    DT_BattleResult* result = DT_BattleResult::create();
    DT_BattleGroup* a = DT_BattleGroup::create();
    DT_BattleGroup* b = DT_BattleGroup::create();
    const unsigned base = a->retainCount();
    result->setAttacker(a);
    EXPECT_EQ(a->retainCount(), base + 1);
    result->setAttacker(a);  // the stored one: nothing changes
    EXPECT_EQ(a->retainCount(), base + 1);
    result->setAttacker(b);
    EXPECT_EQ(a->retainCount(), base);
    EXPECT_EQ(b->retainCount(), base + 1);
    // Setting null releases the stored side, which brings b back to its base; the destructor check
    // further down relies on that.
    result->setAttacker(nullptr);
    EXPECT_EQ(b->retainCount(), base);

    // The step record keeps its callback and data but not the action that caused a hurt.
    DT_UIBattleOPT* step = DT_UIBattleOPT::create();
    DT_BattleActionResult* parent = DT_BattleActionResult::create();
    engine::CCArray* data = engine::CCArray::create();
    const unsigned parentBase = parent->retainCount();
    const unsigned dataBase = data->retainCount();
    // The parent is stored without a retain, so whoever sets it has to keep it alive for as long
    // as the step may read it. The data array gains one reference.
    step->setParentData(parent);
    step->setData(data);
    EXPECT_EQ(step->getParentData(), parent);
    EXPECT_EQ(parent->retainCount(), parentBase);
    EXPECT_EQ(data->retainCount(), dataBase + 1);

    // The destructor releases what the record holds.
    DT_BattleResult* owner = new DT_BattleResult();
    owner->setDefender(b);
    EXPECT_EQ(b->retainCount(), base + 1);
    owner->release();
    EXPECT_EQ(b->retainCount(), base);
}

}  // namespace
