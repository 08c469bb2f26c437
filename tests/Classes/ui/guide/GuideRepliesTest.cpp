// The tutorial's scripted replies on a seeded player over the sample tables, handed to
// recording hooks: each replying step's message parsed back equals the script's values field
// by field, through the right hook, with the script's model changes; a second command at the
// same step answers again; the silent steps hand on nothing; the skip rules; a missing or
// refusing hook leaves no message behind.  Then the hooks wireGameServices() installs, over the
// real controllers.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/framework/net/Msg.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "Classes/ui/guide/GuideDelivery.h"
#include "Classes/ui/guide/GuideReplies.h"
#include "engine/base/CCObject.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/ui/guide/TutorialPlayer.h"
#include "tests/support/RunningScene.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/model/SampleDataFixture.h"
#include "tools/controller-replay/ModelDigest.h"

namespace {

namespace qp = ::Q7::Protocol;
using controllerprobe::ModelDigest;

// The player's own character has an id beyond 32 bits, as the server's ids are.
constexpr int64_t kOwnId = (int64_t{1} << 32) + 5;
using guidetest::kOwnIdText;

// One message a reply handed on: the hook ("character:<handler>", "battle") or the posted name
// ("post:<name>"), and its body.
struct Delivered {
    std::string hook;
    std::string body;
};

// Hooks that record what they are given and answer `accept`; the posts of "CompleteTempleTask"
// too.  Each Msg is kept, so a case can see that the reply dropped its own reference.
class RecordingDelivery : public engine::CCObject {
public:
    RecordingDelivery() {
        GuideDelivery hooks;
        hooks.toCharacter = [this](const char* handler, Msg* msg) {
            keep(std::string("character:") + handler, msg);
            return accept;
        };
        hooks.toBattle = [this](Msg* msg) {
            keep("battle", msg);
            return accept;
        };
        hooks.send = [this](const char* text, bool) { sent.push_back(text); };
        guide::installDelivery(hooks);
        engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(RecordingDelivery::onPost), "CompleteTempleTask", nullptr);
    }
    ~RecordingDelivery() override {
        engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
        guide::installDelivery(GuideDelivery());
        clear();
    }

    void onPost(engine::CCObject* object) {
        auto* msg = dynamic_cast<Msg*>(object);
        ASSERT_NE(msg, nullptr) << "posted without its message";
        EXPECT_EQ(msg->name, nullptr) << "a reply's Msg has no name";
        keep("post:CompleteTempleTask", msg);
    }

    // Whether every kept Msg is held by us alone (the reply released its own).
    bool onlyOursLeft() const {
        for (const Msg* msg : msgs_) {
            if (msg->retainCount() != 1) return false;
        }
        return true;
    }
    std::vector<std::string> hooks() const {
        std::vector<std::string> out;
        for (const Delivered& d : delivered) out.push_back(d.hook);
        return out;
    }
    void clear() {
        for (Msg* msg : msgs_) msg->release();
        msgs_.clear();
        delivered.clear();
    }

    bool accept = true;
    std::vector<Delivered> delivered;
    std::vector<std::string> sent;

private:
    void keep(const std::string& hook, Msg* msg) {
        ASSERT_NE(msg, nullptr);
        ASSERT_GE(msg->length, 0);
        msg->retain();
        msgs_.push_back(msg);
        delivered.push_back({hook, std::string(msg->data, static_cast<size_t>(msg->length))});
    }
    std::vector<Msg*> msgs_;
};

// Parses a delivered body into `message`, requiring the whole body to be read.
template <class M>
M parsed(const Delivered& d) {
    M message;
    EXPECT_EQ(q7proto::parse(d.body.data(), d.body.size(), &message), q7proto::ParseResult::Ok) << d.hook;
    // The body is exactly the message's size: nothing left over, nothing cut.
    EXPECT_EQ(d.body.size(), message.ByteSizeLong()) << d.hook;
    return message;
}

// A temple task reply of the tutorial, field by field.
void expectTempleTask(const qp::CompleteTempleTask& reply, int32_t nextTask, int64_t equipTypeId) {
    EXPECT_EQ(reply.merit(), 100);
    EXPECT_EQ(reply.believer(), 100);
    EXPECT_EQ(reply.nexttaskindex(), nextTask);
    EXPECT_FALSE(reply.has_battlewin());
    EXPECT_FALSE(reply.has_horsetypeid());
    ASSERT_EQ(reply.awardlist_size(), 1);
    const qp::Award& award = reply.awardlist(0);
    EXPECT_EQ(award.entitytype(), qp::ENTITY_TYPE_EQUIP);
    EXPECT_EQ(award.shadowentity().typeid_(), equipTypeId);
    EXPECT_EQ(award.shadowentity().count(), 1);
    EXPECT_TRUE(award.preview());
    EXPECT_FALSE(award.satisfied());
}

class GuideRepliesTest : public modeltest::SampleDataFixture {
protected:
    void SetUp() override {
        SampleDataFixture::SetUp();
        load();
        seedPlayer();
    }
    void TearDown() override {
        dropPlayer();
        SampleDataFixture::TearDown();
    }

    // A level-1 player with temple stamina "5": the own character, the guide companion "1000"
    // of template "10200" and one mount it rides.
    static void seedPlayer() {
        dropPlayer();
        Person* person = guidetest::seedTutorialPlayer();
        person->getPlayerNpc()->name = "own";
        person->findNpcById("1000")->name = "companion";
    }
    static void dropPlayer() {
        Person* person = PersonManager::getInstance()->getPerson();
        PersonManager::getInstance()->setPerson(nullptr);
        if (person != nullptr) person->release();
    }
    static Person* person() { return PersonManager::getInstance()->getPerson(); }

    enginetest::RunningScene running;
};

// One replying step: what it hands on, how each body reads back, and what it changes in the
// model after one and after two commands.
struct ReplyRow {
    int step;
    std::vector<std::string> hooks;
    std::function<void(const std::vector<Delivered>&)> check;
    // The model keys the reply changes, with their values after the first and second command.
    std::vector<std::string> changed;
    std::function<void(int commands)> model;
};

TEST_F(GuideRepliesTest, EachReplyingStepHandsOnTheScriptedMessage) {
    const std::string enemy = LangMgr::getInstance()->getText(guide::kEnemyNameText);
    ASSERT_FALSE(enemy.empty());
    Character* transformed = PersonManager::getInstance()->getNpcData("10201");
    ASSERT_NE(transformed, nullptr);
    ASSERT_EQ(PersonManager::getInstance()->getNpcData("10200")->evoluationTargetId, "10201");
    ASSERT_EQ(transformed->geniusMagicType, "20001");
    const std::string weaponName = ItemManager::getInstance()->getMagicData("20001")->name;
    ASSERT_FALSE(weaponName.empty());

    const ReplyRow rows[] = {
        {0, {"post:CompleteTempleTask"},
         [](const std::vector<Delivered>& d) { expectTempleTask(parsed<qp::CompleteTempleTask>(d[0]), 50, 30006); },
         {"person.believernumber", "person.godstamina"},
         [](int commands) {
             EXPECT_EQ(person()->believernumber, "1700");
             EXPECT_EQ(person()->godstamina, commands == 1 ? "4" : "3");
         }},
        {1, {"post:CompleteTempleTask"},
         [](const std::vector<Delivered>& d) { expectTempleTask(parsed<qp::CompleteTempleTask>(d[0]), 51, 30067); },
         {"person.believernumber", "person.godstamina"},
         [](int commands) {
             EXPECT_EQ(person()->believernumber, "1700");
             EXPECT_EQ(person()->godstamina, commands == 1 ? "4" : "3");
         }},
        {2, {"battle"},
         [&enemy](const std::vector<Delivered>& d) {
             const auto battle = parsed<qp::BattleResult>(d[0]);
             const std::string player = "\xE7\x8E\xA9\xE5\xAE\xB6";
             // The shared builder with the model's ids, the player's name and text 418.
             EXPECT_EQ(battle.SerializeAsString(),
                       q7tutorial::firstBattle({kOwnId, 10901, player}, {1000, 10200, "companion"}, enemy)
                           .SerializeAsString());
             EXPECT_EQ(battle.battlename(), enemy);
             EXPECT_EQ(battle.attacker().leaderid(), kOwnId);
             EXPECT_EQ(battle.attacker().leadername(), player);
             ASSERT_EQ(battle.attacker().actors_size(), 2);
             EXPECT_EQ(battle.attacker().actors(0).name(), player);
             EXPECT_EQ(battle.attacker().actors(1).id(), 1000);
             EXPECT_EQ(battle.attacker().actors(1).typeid_(), 10200);
             EXPECT_EQ(battle.defender().leadername(), enemy);
             ASSERT_EQ(battle.defender().actors_size(), 2);
             EXPECT_EQ(battle.defender().actors(1).name(), enemy);
         },
         {"npc[0]"},
         [](int) { EXPECT_EQ(person()->getPlayerNpc()->name, person()->name); }},
        {4, {"character:getCaptureHorseResultData"},
         [](const std::vector<Delivered>& d) {
             const auto result = parsed<qp::CaptureHorseResult>(d[0]);
             EXPECT_TRUE(result.success());
             const qp::Horse& horse = result.horse();
             EXPECT_EQ(horse.id(), 61);
             EXPECT_EQ(horse.equiptorid(), 1000);
             EXPECT_EQ(horse.typeid_(), 60015);
             EXPECT_EQ(horse.todaytrainingtimes(), 0);
             EXPECT_EQ(horse.level(), 1);
             EXPECT_EQ(horse.battlepower(), 255);
             EXPECT_EQ(horse.exp(), 0);
             EXPECT_EQ(horse.nextlevelexp(), 100);
             EXPECT_FALSE(horse.satisfied());
         },
         {},
         nullptr},
        {8, {"character:getEvolveLevelData"},
         [](const std::vector<Delivered>& d) { EXPECT_TRUE(parsed<qp::EvolveLevel>(d[0]).success()); },
         {"npc[1]"},
         [](int) { EXPECT_EQ(person()->findNpcById("1000")->evolvelevel, "1"); }},
        {9, {"character:getEvolveLevelData"},
         [](const std::vector<Delivered>& d) { EXPECT_TRUE(parsed<qp::EvolveLevel>(d[0]).success()); },
         {"npc[1]"},
         [](int) { EXPECT_EQ(person()->findNpcById("1000")->evolvelevel, "2"); }},
        {10, {"character:getNpcData", "character:getEvolveData"},
         [&](const std::vector<Delivered>& d) {
             const auto made = parsed<qp::NewNpc>(d[0]);
             const qp::Npc& npc = made.thenpc();
             EXPECT_EQ(npc.id(), 10086);
             EXPECT_EQ(npc.name(), transformed->name);
             EXPECT_EQ(npc.typeid_(), 10201);
             EXPECT_EQ(npc.attack(), 300);
             EXPECT_EQ(npc.defense(), 160);
             EXPECT_EQ(npc.level(), 1);
             EXPECT_EQ(npc.magic(), 160);
             EXPECT_EQ(npc.maxhp(), 520);
             EXPECT_EQ(npc.position(), 2);
             EXPECT_EQ(npc.npcclass(), 3) << "the quality of template 10201";
             EXPECT_FALSE(npc.ismain());
             EXPECT_EQ(npc.battlepower(), 0);
             EXPECT_EQ(npc.relation(), 2);
             EXPECT_EQ(npc.evolvelevel(), 0);
             EXPECT_FALSE(npc.inhufa());
             EXPECT_EQ(npc.baseattack(), 300);
             EXPECT_EQ(npc.basedefense(), 160);
             EXPECT_EQ(npc.basehp(), 520);
             EXPECT_EQ(npc.basemagic(), 160);
             EXPECT_EQ(npc.activatedmifaindex(), 0);
             EXPECT_FALSE(npc.inxiulian());
             EXPECT_EQ(npc.exp(), 0);
             EXPECT_EQ(npc.nextlevelexp(), 100);
             EXPECT_EQ(npc.potential(), 0);
             EXPECT_TRUE(npc.has_seq());
             EXPECT_EQ(npc.seq(), 0);
             const qp::Magic& weapon = made.geniusmagic();
             EXPECT_EQ(weapon.id(), 10087);
             EXPECT_EQ(weapon.name(), weaponName);
             EXPECT_EQ(weapon.typeid_(), 20001);
             EXPECT_EQ(weapon.category(), qp::MAGIC_CATEGORY_3);
             EXPECT_EQ(weapon.buffattack(), 0.0);
             EXPECT_EQ(weapon.buffdefense(), 10.0);
             EXPECT_EQ(weapon.buffhp(), 0.0);
             EXPECT_TRUE(weapon.has_buffmagic());
             EXPECT_EQ(weapon.buffmagic(), 0.0);
             EXPECT_EQ(weapon.seq(), 0);
             EXPECT_EQ(weapon.magicpower(), 10);
             EXPECT_EQ(weapon.power(), 10);
             EXPECT_EQ(weapon.level(), 1);
             EXPECT_EQ(weapon.equiptorid(), 10086);
             EXPECT_EQ(weapon.equippart(), qp::MAGIC_PART_1);
             EXPECT_EQ(weapon.exp(), 0);
             EXPECT_EQ(weapon.nextlevelexp(), 100);
             EXPECT_FALSE(weapon.satisfied());
             EXPECT_EQ(weapon.battlepower(), 0);
             EXPECT_EQ(parsed<qp::Evolve>(d[1]).originalactor(), 1000);
         },
         {},
         nullptr},
        {12, {"character:getLevelRecordsData"},
         [](const std::vector<Delivered>& d) {
             const auto records = parsed<qp::GetLevelRecords>(d[0]);
             EXPECT_TRUE(records.has_currentlevelid());
             EXPECT_EQ(records.currentlevelid(), 0);
             EXPECT_EQ(records.currentsceneid(), 0);
             EXPECT_EQ(records.nextsweeptime(), 0);
             EXPECT_EQ(records.recordlist_size(), 0);
         },
         {},
         nullptr},
    };

    for (const ReplyRow& row : rows) {
        SCOPED_TRACE("step " + std::to_string(row.step));
        seedPlayer();
        RecordingDelivery hooks;
        const ModelDigest before = ModelDigest::take();
        for (int command = 1; command <= 2; ++command) {
            SCOPED_TRACE("command " + std::to_string(command));
            hooks.clear();
            const GuideReplyOutcome outcome = guide::runGuideReply(row.step);
            EXPECT_TRUE(outcome.replied);
            EXPECT_EQ(outcome.transformPortrait, row.step == 10);
            ASSERT_EQ(hooks.hooks(), row.hooks);
            row.check(hooks.delivered);
            EXPECT_TRUE(hooks.onlyOursLeft()) << "the reply keeps no reference to its messages";
            EXPECT_TRUE(hooks.sent.empty());
            EXPECT_EQ(before.changedKeys(ModelDigest::take()), row.changed);
            if (row.model) row.model(command);
        }
    }
}

TEST_F(GuideRepliesTest, StepsWithoutAReplyHandOnNothing) {
    for (int step : {3, 5, 6, 7, 11, 13, 14, 15, -1, 1000}) {
        SCOPED_TRACE(step);
        RecordingDelivery hooks;
        const ModelDigest before = ModelDigest::take();
        const GuideReplyOutcome outcome = guide::runGuideReply(step);
        EXPECT_FALSE(outcome.replied);
        EXPECT_FALSE(outcome.transformPortrait);
        EXPECT_TRUE(hooks.delivered.empty());
        EXPECT_TRUE(hooks.sent.empty());
        EXPECT_EQ(before, ModelDigest::take());
    }
}

TEST_F(GuideRepliesTest, StepsSkipWhenTheModelLacksWhatTheyNeed) {
    struct Row {
        const char* what;
        int step;
        std::function<void()> strip;
        std::vector<std::string> hooks;
    };
    const Row rows[] = {
        {"no companion beside the own character", 2, [] { person()->removeNpc(person()->findNpcById("1000")); }, {}},
        {"no own character", 2, [] { person()->removeNpc(person()->getPlayerNpc()); }, {}},
        {"no companion", 8, [] { person()->removeNpc(person()->findNpcById("1000")); }, {}},
        {"no companion", 9, [] { person()->removeNpc(person()->findNpcById("1000")); }, {}},
        {"no mount", 4, [] { person()->clearHorseList(); }, {}},
        // The transformed companion still comes; only the transformation of the guide companion
        // has nothing to name.
        {"no guide companion", 10,
         [] { person()->findNpcById("1000")->typeID = "10002"; },
         {"character:getNpcData"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.step) + ": " + row.what);
        seedPlayer();
        row.strip();
        RecordingDelivery hooks;
        const ModelDigest before = ModelDigest::take();
        const GuideReplyOutcome outcome = guide::runGuideReply(row.step);
        EXPECT_EQ(outcome.replied, !row.hooks.empty());
        EXPECT_EQ(hooks.hooks(), row.hooks);
        EXPECT_EQ(before, ModelDigest::take()) << "a skipped step changes nothing";
    }
}

TEST_F(GuideRepliesTest, WithoutAPlayerOnlyTheModelFreeRepliesGo) {
    dropPlayer();
    const std::vector<std::vector<std::string>> expected = {
        {"post:CompleteTempleTask"}, {"post:CompleteTempleTask"}, {}, {}, {}, {}, {}, {}, {}, {},
        {"character:getNpcData"},    {},                          {"character:getLevelRecordsData"}};
    for (int step = 0; step < static_cast<int>(expected.size()); ++step) {
        SCOPED_TRACE(step);
        RecordingDelivery hooks;
        EXPECT_EQ(guide::runGuideReply(step).replied, !expected[step].empty());
        EXPECT_EQ(hooks.hooks(), expected[step]);
    }
}

TEST_F(GuideRepliesTest, ARefusingOrMissingHookLeavesNoMessageBehind) {
    // A hook that refuses (the controller is not the expected one): handed over, not kept.
    {
        RecordingDelivery hooks;
        hooks.accept = false;
        for (int step : {2, 4, 8, 10, 12}) {
            SCOPED_TRACE(step);
            hooks.clear();
            EXPECT_FALSE(guide::runGuideReply(step).replied);
            EXPECT_FALSE(hooks.delivered.empty());
            EXPECT_TRUE(hooks.onlyOursLeft());
        }
    }
    // No hook at all: nothing handed on, and the leak check sees every Msg freed.
    guide::installDelivery(GuideDelivery());
    for (int step : {2, 4, 8, 9, 10, 12}) {
        SCOPED_TRACE(step);
        const GuideReplyOutcome outcome = guide::runGuideReply(step);
        EXPECT_FALSE(outcome.replied);
        EXPECT_EQ(outcome.transformPortrait, step == 10);
    }
}

TEST_F(GuideRepliesTest, TheEnemyNameIsCarriedAsDataNotAsAFormat) {
    rewrite("lang/zh.xml", "<t key=\"418\"><s>赤目山魈</s></t>",
            "<t key=\"418\"><s>%s%n%d</s></t>");
    load();
    seedPlayer();
    RecordingDelivery hooks;
    ASSERT_TRUE(guide::runGuideReply(2).replied);
    ASSERT_EQ(hooks.delivered.size(), 1u);
    const auto battle = parsed<qp::BattleResult>(hooks.delivered[0]);
    EXPECT_EQ(battle.battlename(), "%s%n%d");
    EXPECT_EQ(battle.defender().leadername(), "%s%n%d");
    EXPECT_EQ(battle.defender().actors(0).name(), "%s%n%d");
}

}  // namespace

// The hooks the game installs at start-up, over the real controllers (made once per process
// and observing this case's notification centre).
class GuideWiringTest : public GuideRepliesTest {
protected:
    void SetUp() override {
        GuideRepliesTest::SetUp();
        gametest::observeWithControllers();
        guide::installDelivery(GuideDelivery());
        wireGameServices();
    }
    void TearDown() override {
        guide::installDelivery(GuideDelivery());
        GameInfo::getInstance()->setGuideMode(false);
        GameInfo::getInstance()->setInBattle(false);
        GuideRepliesTest::TearDown();
    }
};

TEST_F(GuideWiringTest, TheInstalledHooksReachTheRealControllersAndTheGameManager) {
    const GuideDelivery& hooks = guide::delivery();
    ASSERT_TRUE(hooks.toCharacter);
    ASSERT_TRUE(hooks.toBattle);
    ASSERT_TRUE(hooks.send);

    // Each reply through the installed hooks does what the controller's handler does with it,
    // in the tutorial mode the replies run in (its battle answers no command sent).
    GameInfo::getInstance()->setGuideMode(true);
    struct Row {
        int step;
        const char* posted;
    };
    const Row rows[] = {
        {2, "UI_Battle_Start"}, {4, "UISHOWCATCHHORSEAWARD"}, {8, "UIEvolveLevel"}, {12, "UIGetLevelRecord"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        gametest::PostRecorder posts({row.posted});
        EXPECT_TRUE(guide::runGuideReply(row.step).replied);
        EXPECT_EQ(posts.names(), std::vector<std::string>{row.posted});
    }
    EXPECT_TRUE(GameInfo::getInstance()->isInBattle()) << "the battle controller took the scripted battle";

    // The transformation: the new companion joins, the guide companion goes.
    ASSERT_NE(person()->findNpcById("1000"), nullptr);
    EXPECT_TRUE(guide::runGuideReply(10).replied);
    NPC* made = person()->findNpcById("10086");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->typeID, "10201");
    EXPECT_EQ(person()->findNpcById("1000"), nullptr);

    // A handler name the character hook does not know hands nothing over.
    Msg* msg = new Msg();
    EXPECT_FALSE(hooks.toCharacter("getBattleResultData", msg));
    EXPECT_FALSE(hooks.toCharacter(nullptr, msg));
    msg->release();

    // Commands go through the game manager's send, which the tutorial intercepts.
    GameInfo::getInstance()->setGuideMode(true);
    gametest::PostRecorder intercepted({"DataNewPlayerGuide"});
    EXPECT_TRUE(guide::sendCommand("FinishUserGuide 11", true));
    EXPECT_EQ(intercepted.names(), std::vector<std::string>{"DataNewPlayerGuide"});
}
