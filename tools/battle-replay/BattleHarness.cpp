/*
 * Makes battles by hand, as protocol messages or directly as records, and plays them on the battle
 * screen one frame at a time while lines about the battle collect in a trace. The Harness
 * constructor swaps in its own random source, audio port and clock, then brings up the director
 * with an empty scene. After that show adds the screen, step or runUntilFinished drives it, and
 * addSettlementLine reads the screen that may follow. The random source, audio port and director
 * are process-wide, so harnesses must not overlap in time.
 */
#include "tools/battle-replay/BattleHarness.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/manager/AudioPort.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/SoundManager.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "Classes/SmartRes.h"
#include "Classes/ui/battle/BattleNotifications.h"
#include "Classes/ui/battle/FightCell.h"
#include "Classes/ui/battle/FightLayer.h"
#include "Classes/ui/battle/action/ActionFramework.h"
#include "Classes/ui/battle/settlement/FightSettlementLayer.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GLSurface.h"
#include "engine/platform/GLRecorder.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/Random.h"
#include "tools/battle-replay/BattleTrace.h"

namespace battlereplay {

namespace {

engine::CCArray* arrayOf(std::initializer_list<engine::CCObject*> items) {
    engine::CCArray* array = engine::CCArray::create();
    for (engine::CCObject* item : items) array->addObject(item);
    return array;
}

// A null `consequences` turns into an empty array and both buff lists start empty, so a reader
// finds an array in each of the three. The hits of syntheticRecord rely on this.
DT_BattleActionResult* actionRecord(int64_t leader, int64_t actor, int kind, int64_t value, engine::CCArray* consequences) {
    DT_BattleActionResult* record = DT_BattleActionResult::create();
    record->setLeaderId(leader);
    record->setActorId(actor);
    record->setAction(kind);
    record->setValue(value);
    record->setConsequence(consequences != nullptr ? consequences : engine::CCArray::create());
    record->setPreBuffEffect(engine::CCArray::create());
    record->setPostBuffEffect(engine::CCArray::create());
    return record;
}

// Drops each request and keeps no playback state. Only playEffect has a result: a new number per
// call, starting at 1, so effect numbers stay distinct.
class SilentAudio : public AudioPort {
public:
    void preloadBackgroundMusic(const char*) override {}
    void playBackgroundMusic(const char*, bool) override {}
    void stopBackgroundMusic(bool) override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    unsigned int playEffect(const char*, bool) override { return ++next; }
    void stopEffect(unsigned int) override {}
    void stopAllEffects() override {}
    void unloadEffect(const char*) override {}
    void end() override {}
    unsigned int next = 0;
};

class App : public engine::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

// The player's id is 2^32 + 5 = 4294967301, which does not fit in 32 bits: code that narrowed it
// to an int would see 5.
DT_BattleResult* tutorialRecord() {
    return DT_BattleResult::fromProto(
        q7tutorial::firstBattle({(int64_t{1} << 32) + 5, 10901, "p"}, {1000, 10200, "c"}, "e"));
}

namespace {

namespace qp = Q7::Protocol;

// The returned pointer refers to the element inside `list`, which keeps ownership. Passing an
// action's own consequence list nests the new action under it.
qp::BattleActionResult* addAction(google::protobuf::RepeatedPtrField<qp::BattleActionResult>* list, int64_t leader,
                                  int64_t actor, int kind, int64_t value) {
    qp::BattleActionResult* action = list->Add();
    action->set_leaderid(leader);
    action->set_actorid(actor);
    action->set_action(static_cast<qp::BattleActionType>(kind));
    action->set_value(value);
    return action;
}

void addBuff(google::protobuf::RepeatedPtrField<qp::BuffEffect>* list, int64_t leader, int64_t actor, int64_t art,
             bool activated) {
    qp::BuffEffect* buff = list->Add();
    buff->set_leaderid(leader);
    buff->set_actorid(actor);
    buff->set_mifatypeid(art);
    buff->set_iconactiviated(activated);
}

}  // namespace

// The amounts are matched to the health set below. Each defender has 500 and loses exactly that
// over two rounds: 300 + 200 for fighter 1, 250 + 250 for fighters 2 and 3. Attacker 1003 loses
// its full 600 in one hit. Changing a maximum or a hit changes who falls and when.
Q7::Protocol::BattleResult showcaseBattle() {
    constexpr int64_t a = 100, d = -1;
    constexpr int attack = 1, magic = 2, hit = 3, stageless = 5;
    // The tutorial's award and fail statistics; sides and rounds of its own.
    qp::BattleResult battle =
        q7tutorial::firstBattle({(int64_t{1} << 32) + 5, 10901, "p"}, {1000, 10200, "c"}, "e");
    battle.set_battletype(qp::BATTLE_TYPE_STAGE);
    battle.set_battlename("showcase");
    battle.clear_rounds();
    for (int side = 0; side < 2; ++side) {
        qp::BattleGroup* group = side == 0 ? battle.mutable_attacker() : battle.mutable_defender();
        group->set_leaderid(side == 0 ? a : d);
        group->set_leadername(side == 0 ? "a" : "d");
        group->set_battlepower(side == 0 ? 3100 : 0);
        group->clear_actors();
        for (int i = 1; i <= 3; ++i) {
            qp::BattleActor* actor = group->add_actors();
            // Attackers get 1001 to 1003 and defenders 1 to 3. The turns and buffs below name a
            // fighter by leader id plus this id, so both must agree with them.
            actor->set_id(side == 0 ? 1000 + i : i);
            actor->set_typeid_(side == 0 ? (i == 1 ? 10901 : 10200) : 11270);
            actor->set_maxhp(side == 0 ? 600 : 500);
            actor->set_magic(40);
            actor->set_name(side == 0 ? "a" : "d");
            actor->set_quality(i + 1);
        }
    }

    // Round 1: buffs before the round; an attack with buffs before and after it; a magic attack
    // on two targets; an attack that fells 1003, who comes back unyielding; a kind without
    // stages whose hit lands all the same.
    qp::BattleRoundResult* first = battle.add_rounds();
    first->set_finished(false);
    addBuff(first->mutable_prebuffeffect(), a, 1001, 80002, false);
    addBuff(first->mutable_prebuffeffect(), d, 1, 80003, false);
    qp::BattleActionResult* turn = addAction(first->mutable_turns(), a, 1001, attack, 1);
    addBuff(turn->mutable_prebuffeffect(), a, 1001, 80001, false);
    addBuff(turn->mutable_postbuffeffect(), a, 1001, 80004, false);
    addAction(turn->mutable_consequence(), d, 1, hit, 300);
    turn = addAction(first->mutable_turns(), a, 1002, magic, 20059);
    addAction(turn->mutable_consequence(), d, 2, hit, 250);
    addAction(turn->mutable_consequence(), d, 3, hit, 250);
    turn = addAction(first->mutable_turns(), d, 1, attack, 1);
    addAction(turn->mutable_consequence(), a, 1003, hit, 600);
    addBuff(turn->mutable_postbuffeffect(), a, 1003, 80012, false);
    turn = addAction(first->mutable_turns(), d, 2, stageless, 0);
    addAction(turn->mutable_consequence(), a, 1002, hit, 50);

    // Round 2: activated buffs before the round; the attackers finish all three.
    qp::BattleRoundResult* second = battle.add_rounds();
    second->set_finished(true);
    addBuff(second->mutable_prebuffeffect(), a, 1002, 80006, true);
    addBuff(second->mutable_prebuffeffect(), d, 3, 80007, true);
    turn = addAction(second->mutable_turns(), a, 1001, attack, 1);
    addAction(turn->mutable_consequence(), d, 1, hit, 200);
    turn = addAction(second->mutable_turns(), a, 1002, magic, 20059);
    addAction(turn->mutable_consequence(), d, 2, hit, 250);
    addAction(turn->mutable_consequence(), d, 3, hit, 250);
    return battle;
}

DT_BattleResult* showcaseRecord() { return DT_BattleResult::fromProto(showcaseBattle()); }

namespace {

constexpr const char* kRecordedBody = "demo/battle/two-rounds.bin";

// fclose comes first in the final expression, so the file is closed even after a short write, and
// an error that only shows when buffered bytes are flushed at closing also gives false. Empty
// `bytes` leave an empty file and count as success.
bool writeFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// The body `syntheticRecord` builds directly: R rounds in which each of N fighters a side
// strikes its opposite number once.
qp::BattleResult syntheticBattle(int rounds, int perSide) {
    qp::BattleResult battle =
        q7tutorial::firstBattle({(int64_t{1} << 32) + 5, 10901, "p"}, {1000, 10200, "c"}, "e");
    battle.clear_rounds();
    battle.clear_failstat();
    for (int side = 0; side < 2; ++side) {
        qp::BattleGroup* group = side == 0 ? battle.mutable_attacker() : battle.mutable_defender();
        group->set_leaderid(side == 0 ? 100 : -1);
        group->set_leadername(side == 0 ? "a" : "d");
        group->clear_actors();
        for (int i = 1; i <= perSide; ++i) {
            qp::BattleActor* actor = group->add_actors();
            // Both sides number their fighters from 1, so an id is unique only together with its
            // leader, 100 or -1.
            actor->set_id(i);
            actor->set_typeid_(10200);
            actor->set_maxhp(1000);
            actor->set_magic(0);
            actor->set_name(side == 0 ? "a" : "d");
            actor->set_quality(3);
        }
    }
    for (int r = 0; r < rounds; ++r) {
        qp::BattleRoundResult* round = battle.add_rounds();
        round->set_finished(r + 1 == rounds);
        for (int i = 1; i <= perSide; ++i) {
            // The inner call adds the turn (kind 1) and returns it; the outer call adds a hit
            // (kind 3) of 1 under it. Three rounds with 8 a side give 3 * 8 * 2 = 48 turns. A
            // fighter loses 1 of its 1000 health per round, so nobody falls in fewer than 1000
            // rounds.
            addAction(addAction(round->mutable_turns(), 100, i, 1, 0)->mutable_consequence(), -1, i, 3, 1);
            addAction(addAction(round->mutable_turns(), -1, i, 1, 0)->mutable_consequence(), 100, i, 3, 1);
        }
    }
    return battle;
}

}  // namespace

// Ids, templates, health, qualities and the order of turns match syntheticBattle, so a change to
// one belongs in the other as well.
DT_BattleResult* syntheticRecord(int rounds, int perSide) {
    DT_BattleResult* record = DT_BattleResult::create();
    record->setWin(true);
    record->setFailStat(engine::CCDictionary::create());
    engine::CCArray* roundList = engine::CCArray::create();
    for (int r = 0; r < rounds; ++r) {
        engine::CCArray* turns = engine::CCArray::create();
        for (int i = 1; i <= perSide; ++i) {
            turns->addObject(actionRecord(100, i, 1, 0, arrayOf({actionRecord(-1, i, 3, 1, nullptr)})));
            turns->addObject(actionRecord(-1, i, 1, 0, arrayOf({actionRecord(100, i, 3, 1, nullptr)})));
        }
        DT_BattleRoundResult* round = DT_BattleRoundResult::create();
        round->setTurns(turns);
        round->setPreBuffEffect(engine::CCArray::create());
        roundList->addObject(round);
    }
    record->setRounds(roundList);
    for (int side = 0; side < 2; ++side) {
        DT_BattleGroup* group = DT_BattleGroup::create();
        group->setLeaderId(side == 0 ? 100 : -1);
        group->setLeaderName(side == 0 ? "a" : "d");
        engine::CCArray* actors = engine::CCArray::create();
        for (int i = 1; i <= perSide; ++i) {
            DT_BattleActor* actor = DT_BattleActor::create();
            actor->setId(i);
            actor->setTypeId(10200);
            actor->setMaxHp(1000);
            actor->setQuality(3);
            actors->addObject(actor);
        }
        group->setActors(actors);
        if (side == 0) {
            record->setAttacker(group);
        } else {
            record->setDefender(group);
        }
    }
    return record;
}

// The bodies other than the recorded one are built in memory before the first file is opened.
// Writing stops at the first failure and leaves the files already written; `folder` must exist,
// because fopen does not create folders.
bool writeSeeds(const std::string& folder) {
    namespace qp = Q7::Protocol;
    // Many seeds are edited copies of this battle that address its entries by index. They need a
    // round 0 with at least five turns (turn 4 is changed below), a consequence on turns 0 and 1,
    // and two defenders.
    const qp::BattleResult tutorial =
        q7tutorial::firstBattle({(int64_t{1} << 32) + 5, 10901, "p"}, {1000, 10200, "c"}, "e");
    std::vector<std::pair<std::string, qp::BattleResult>> seeds;
    seeds.emplace_back("tutorial", tutorial);
    seeds.emplace_back("showcase", showcaseBattle());
    qp::BattleResult stageless = tutorial;
    stageless.mutable_rounds(0)->mutable_turns(0)->set_action(static_cast<qp::BattleActionType>(5));
    seeds.emplace_back("stageless-kind", stageless);
    qp::BattleResult unknown = tutorial;
    unknown.mutable_rounds(0)->mutable_turns(1)->set_actorid(77);
    seeds.emplace_back("unknown-fighter", unknown);
    qp::BattleResult huge = tutorial;
    // 2^40 is 1099511627776 and its low 32 bits are all zero, so cutting it to 32 bits would give
    // 0 instead of a large amount.
    huge.mutable_rounds(0)->mutable_turns(0)->mutable_consequence(0)->set_value(int64_t{1} << 40);
    seeds.emplace_back("huge-amount", huge);
    qp::BattleResult rounds = tutorial;
    for (int i = 0; i < 100; ++i) *rounds.add_rounds() = tutorial.rounds(0);
    seeds.emplace_back("over-rounds", rounds);
    qp::BattleResult deep = tutorial;
    qp::BattleActionResult* node = deep.mutable_rounds(0)->mutable_turns(0);
    // Each pass adds an action under the current one and then steps into it, which leaves a chain
    // nine levels deep below turn 0, beside the consequences the turn already had.
    for (int i = 0; i < 9; ++i) {
        node = node->add_consequence();
        node->set_leaderid(-1);
        node->set_actorid(1);
        node->set_action(qp::BATTLE_ACTION_TYPE_ATTACK);
        node->set_value(1);
    }
    seeds.emplace_back("over-depth", deep);
    seeds.emplace_back("synthetic-3-8", syntheticBattle(3, 8));

    // Fault bodies: each keeps the tutorial's sides and changes the one thing the replay once
    // mishandled.
    constexpr int64_t enemy = -1;
    const int64_t player = tutorial.attacker().leaderid();
    qp::BattleResult revive = tutorial;  // the companion (id 1000) felled, then back unyielding
    qp::BattleActionResult* felling = addAction(revive.mutable_rounds(0)->mutable_turns(), enemy, 1, 1, 1);
    addAction(felling->mutable_consequence(), player, 1000, 3, 300);
    addBuff(felling->mutable_postbuffeffect(), player, 1000, 80012, false);
    seeds.emplace_back("companion-revive", revive);
    qp::BattleResult wide = tutorial;  // ids above 32 bits on both sides
    constexpr int64_t wideEnemy = (int64_t{1} << 40) + 7;
    wide.mutable_defender()->set_leaderid(wideEnemy);
    wide.mutable_defender()->mutable_actors(0)->set_id((int64_t{1} << 33) + 1);
    // The leader is rewritten before the fighter is tested, since the second condition in each
    // pair compares with the new leader id. Cut to 32 bits, the new ids 2^33 + 1 and 2^40 + 7
    // would read as 1 and 7, no longer equal to the full ones.
    for (qp::BattleActionResult& turn : *wide.mutable_rounds(0)->mutable_turns()) {
        if (turn.leaderid() == enemy) turn.set_leaderid(wideEnemy);
        if (turn.leaderid() == wideEnemy && turn.actorid() == 1) turn.set_actorid((int64_t{1} << 33) + 1);
        for (qp::BattleActionResult& hit : *turn.mutable_consequence()) {
            if (hit.leaderid() == enemy) hit.set_leaderid(wideEnemy);
            if (hit.leaderid() == wideEnemy && hit.actorid() == 1) hit.set_actorid((int64_t{1} << 33) + 1);
        }
    }
    seeds.emplace_back("wide-ids", wide);
    qp::BattleResult names = tutorial;  // a weapon, qualities and an art no table has
    names.mutable_attacker()->mutable_actors(0)->set_quality(7);
    names.mutable_defender()->mutable_actors(0)->set_quality(0);
    names.mutable_defender()->mutable_actors(1)->set_typeid_(99999999);
    names.mutable_rounds(0)->mutable_turns(4)->set_value(99999);
    addBuff(names.mutable_rounds(0)->mutable_prebuffeffect(), player, player, 1, true);
    seeds.emplace_back("unknown-names", names);
    qp::BattleResult negative = tutorial;  // a hurt below 0 and one beyond an int
    negative.mutable_rounds(0)->mutable_turns(0)->mutable_consequence(0)->set_value(-5);
    // INT_MAX is widened before 1 is added, which gives 2147483648; the same sum in int would
    // overflow.
    negative.mutable_rounds(0)->mutable_turns(1)->mutable_consequence(0)->set_value(int64_t{INT_MAX} + 1);
    seeds.emplace_back("out-of-range-amounts", negative);
    qp::BattleResult empty = tutorial;  // rounds without turns or buffs, played inside one call
    for (int i = 0; i < 99; ++i) empty.add_rounds()->set_finished(false);
    seeds.emplace_back("empty-rounds", empty);
    qp::BattleResult stagelessRounds = tutorial;  // many turns of a kind without stages
    for (int r = 0; r < 20; ++r) {
        qp::BattleRoundResult* round = stagelessRounds.add_rounds();
        round->set_finished(false);
        // 64 turns in each of 20 rounds make 1280 turns, while each round stays one below the 65
        // that `over-turns` uses to pass the limit.
        for (int t = 0; t < 64; ++t) addAction(round->mutable_turns(), player, player, 5, 0);
    }
    seeds.emplace_back("stageless-rounds", stagelessRounds);
    qp::BattleResult missing = tutorial;  // steps whose cells or targets are missing
    addAction(missing.mutable_rounds(0)->mutable_turns(), player, player, 1, 1);              // no target
    addAction(missing.mutable_rounds(0)->mutable_turns(), player, player, 2, 20059);          // no target
    addAction(missing.mutable_rounds(0)->mutable_turns(), 424242, 1, 1, 1);                   // no such side
    addBuff(missing.mutable_rounds(0)->mutable_prebuffeffect(), enemy, 55, 80003, false);     // no such cell
    seeds.emplace_back("missing-cells", missing);

    // One body over each of the other limits (rounds and depth above).
    qp::BattleResult turns = tutorial;
    // Starts at the tutorial's own count and so tops the round up to 65 turns: from 5 turns it
    // would add 60.
    for (int i = tutorial.rounds(0).turns_size(); i < 65; ++i) *turns.mutable_rounds(0)->add_turns() = tutorial.rounds(0).turns(0);
    seeds.emplace_back("over-turns", turns);
    qp::BattleResult actions = tutorial;
    qp::BattleActionResult* wideTurn = actions.mutable_rounds(0)->mutable_turns(0);
    for (int i = 0; i < 65; ++i) *wideTurn->add_consequence() = tutorial.rounds(0).turns(0).consequence(0);
    seeds.emplace_back("over-actions", actions);
    qp::BattleResult effects = tutorial;
    for (int i = 0; i < 33; ++i) addBuff(effects.mutable_rounds(0)->mutable_prebuffeffect(), player, player, 80002, false);
    seeds.emplace_back("over-effects", effects);
    qp::BattleResult actors = tutorial;
    for (int i = 3; i <= 9; ++i) {
        qp::BattleActor* actor = actors.mutable_defender()->add_actors();
        *actor = tutorial.defender().actors(0);
        // Set after the copy, which would otherwise overwrite it. Ids 3 to 9 follow the monsters 1
        // and 2, so the side has nine fighters with distinct ids.
        actor->set_id(i);
    }
    seeds.emplace_back("over-actors", actors);

    for (const auto& [name, message] : seeds) {
        if (!writeFile(folder + "/" + name + ".bin", message.SerializeAsString())) return false;
    }
    // The recorded battle is encoded from its reviewed text form at build time, beside the tool.
    unsigned long size = 0;
    // The buffer belongs to this function once it is returned, so its bytes are copied into a
    // string and it is freed with delete[] before the write, whose result can then be returned
    // directly.
    unsigned char* recorded = engine::CCFileUtils::sharedFileUtils()->getFileData(kRecordedBody, "rb", &size);
    if (recorded == nullptr) {
        std::fprintf(stderr, "battle-replay: %s not found beside the tool\n", kRecordedBody);
        return false;
    }
    const std::string bytes(reinterpret_cast<const char*>(recorded), size);
    delete[] recorded;
    return writeFile(folder + "/two-rounds.bin", bytes);
}

// Holds what a harness installs and puts it back. Member order matters: `clock` stands before
// `scopedClock`, which takes its address. The destructor's body runs before the members are
// destroyed, so the director shuts down while the clock, audio port, application and any GL
// recorder still exist.
class Harness::State {
public:
    State(uint32_t seed, bool drawing) : random(seed) {
        if (!drawing) gl.emplace(engine::gl::ScopedRecorder::Mode::Count);
    }
    ~State() {
        // existingDirector avoids creating a director only to end it. end() requests the shutdown
        // and the mainLoop call after it carries it out, so both are needed.
        if (engine::CCDirector* director = engine::CCDirector::existingDirector()) {
            director->end();
            director->mainLoop();
        }
        engine::CCDirectorCaller::destroy();
        engine::CCEGLView::purgeSharedOpenGLView();
        engine::EAGLView::destroySharedView();
        engine::CCConfiguration::setGPUInfoProvider(previousGpu);
        // The installed source holds a raw pointer to this State and would dangle after it.
        engine::setRandomSource(nullptr);
        AudioPort::install(previousAudio);
    }

    uint32_t random;
    SilentAudio audio;
    AudioPort* previousAudio = nullptr;
    engine::CCConfiguration::GPUInfoProvider previousGpu;
    engine::ManualClock clock;
    engine::ScopedFrameClock scopedClock{&clock};
    std::optional<engine::gl::ScopedRecorder> gl;
    App app;
    std::unique_ptr<TraceRecorder> recorder;
};

Harness::Harness(uint32_t seed, bool loadTables, engine::platform::GLSurface* surface, bool touchable)
    : m_state(std::make_unique<State>(seed, surface != nullptr)) {
    State* state = m_state.get();
    // A linear congruential generator whose state wraps modulo 2^32, so equal seeds give equal
    // sequences. The state's lowest bit merely alternates between 0 and 1 and is shifted out,
    // which also keeps the result from being negative. From seed 1 the state becomes 1103527590
    // and the first number returned is 551763795.
    engine::setRandomSource([state] {
        state->random = state->random * 1103515245u + 12345u;
        return static_cast<int>((state->random >> 1) & 0x7fffffff);
    });
    state->previousAudio = AudioPort::install(&state->audio);
    if (surface == nullptr) {
        // Textures are made under the counting recorder once the configuration knows a size.
        state->previousGpu = engine::CCConfiguration::setGPUInfoProvider([](engine::GPUInfo& info) {
            info.maxTextureSize = 4096;
            info.maxTextureUnits = 8;
            return true;
        });
    }
    if (surface != nullptr || touchable) {
        if (surface != nullptr) {
            engine::EAGLView::createOverSurface(surface);
        } else {
            engine::EAGLView::createDetached(kDrawWidth, kDrawHeight);
        }
        engine::CCDirector::sharedDirector()->setOpenGLView(engine::CCEGLView::sharedOpenGLView());
        // The screen lays itself out from the game's resolution metrics, as in the client.
        SmartRes::getInstance()->initResolution();
        engine::CCDirector::sharedDirector()->setDisplayStats(false);
    }
    engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    if (loadTables) {
        LangMgr::getInstance()->loadLangFile();
        ConfigHelper reader;
        loadAllConfigTables(&reader);
    }
    // The common sheet the client loads at start-up and the later screens' sheets it reads at
    // the game's entry (the top bar, the skip button).
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
    loadGameSheets();
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("effectCtrl", true);
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("musicCtrl", true);
    SoundManager::getInstance()->resetForTesting();
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->runWithScene(engine::CCScene::create());
    // This first loop lets the director take the scene as the running one, which show needs as a
    // parent for the screen. It does not go through step, so the frame count stays 0.
    director->mainLoop();
}

// The screen and the recorder go first because resetting m_state runs State's destructor, whose
// body ends the director before State's own members are destroyed. Left to that, the recorder
// would outlive the director's shutdown.
Harness::~Harness() {
    m_layer.reset();
    m_state->recorder.reset();  // before the director ends
    m_state.reset();
}

// The recorder gets the addresses of m_trace, m_frame and m_rounds, so it must not outlive this
// object. A second call replaces the recorder, while the trace and the counters carry on from the
// first battle.
FightLayer* Harness::show(DT_BattleResult* record) {
    FightLayer* layer = FightLayer::create();
    layer->setBattleData(record);
    m_layer = layer;
    // Made before the screen enters, so it sees each notification before the screen does.
    m_state->recorder = std::make_unique<TraceRecorder>(&m_trace, &m_frame, &m_rounds);
    m_state->recorder->setLayer(layer);
    engine::CCDirector::sharedDirector()->getRunningScene()->addChild(layer, 0, 15);
    return layer;
}

// The count goes up first, so the first step is frame 1 and the hook sees the number of the frame
// about to run. The clock has to advance before mainLoop, or that loop would see no time pass.
void Harness::step(double seconds) {
    ++m_frame;
    if (m_beforeFrame) m_beforeFrame(m_frame);
    m_state->clock.advance(seconds);
    engine::CCDirector::sharedDirector()->mainLoop();
}

// The child with tag 254 is the sign that the battle is over. `maxFrames` is compared with the
// harness's total count, not with the frames of this call: after 10 single steps, a limit of 100
// leaves at most 90. Without a screen from show no frame runs and the result is false.
bool Harness::runUntilFinished(int maxFrames, double seconds) {
    while (m_layer && m_layer->getChildByTag(254) == nullptr && m_frame < maxFrames) step(seconds);
    const bool finished = m_layer && m_layer->getChildByTag(254) != nullptr;
    m_trace.push_back("end frame=" + std::to_string(m_frame) + " rounds=" + std::to_string(m_rounds) +
                      " finished=" + (finished ? "1" : "0"));
    return finished;
}

// The cast gives null for a node of another type under the same tag; then the trace stays as it
// was. A settlement without a record is written as win=0, just like a lost battle.
bool Harness::addSettlementLine() {
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    auto* settlement = scene != nullptr ? dynamic_cast<FightSettlementLayer*>(
                                              scene->getChildByTag(FightSettlementLayer::kBattleScreenTag))
                                        : nullptr;
    if (settlement == nullptr) return false;
    DT_BattleResult* record = settlement->getBattleResult();
    m_trace.push_back("settlement rows=" + std::to_string(settlement->getShownRows()) +
                      " stars=" + std::to_string(settlement->getLitStars()) +
                      " win=" + (record != nullptr && record->getWin() ? "1" : "0"));
    return true;
}

}  // namespace battlereplay
