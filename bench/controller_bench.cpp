// The character controller on the sample data, each case beside its baseline in the same run
// (ratio = case / baseline):
// - the login burst (200 companions, 300 equipment pieces, 300 magic weapons, 200 items, 100
//   soul stones, 50 mounts, then "CharacterAllInfo") through the real dispatcher, against the
//   same records made from their templates and appended directly plus the parse of the bodies;
// - "GetLevelRecordsToClient" with 300 records over 300 stages, against resetLevelRecords and
//   300 look-ups (registered once that handler is in the table);
// - updatePersonInfo of a full player record, against its parse alone;
// - Person::addItem of 500 items of different templates, against appending them to a list;
// - "BattleResult" of 8 against 8 fighters, 20 rounds of 8 turns with two-level consequence
//   chains (proto_bench's battle) through the real dispatcher, against its parse plus making
//   and draining as many objects and arrays as its record tree holds.
// - RemindManager::getLineupRemind over 6 line-up companions, 500 equipment pieces, 500 magic
//   weapons and 100 horses where no check finds anything (every list is scanned, every free
//   weapon logged), against one linear pass over the three lists.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/PendingRequests.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/RemindManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "bench/BattleBenchBody.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCObject.h"
#include "engine/support/MainThread.h"
#include "tools/controller-replay/ModelSeed.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace {

void setUp() {
    static bool ready = [] {
        engine::markMainThread();
        engine::CCPoolManager::sharedPoolManager()->push();
        std::string problem;
        if (!controllerprobe::loadGameData(CONTROLLER_BENCH_RESOURCES, &problem)) std::abort();
        GameManager::getInstance()->createControllers();
        return true;
    }();
    (void)ready;
}

void freshPlayer() {
    PersonManager* people = PersonManager::getInstance();
    Person* old = people->getPerson();
    people->setPerson(new Person());
    if (old != nullptr) old->release();
}

void dispatch(const char* name, const std::string& body) {
    controllerprobe::dispatch(name, body.data(), body.size());
}

std::string serialised(const google::protobuf::MessageLite& message) {
    std::string out;
    if (!q7proto::serialize(message, &out)) std::abort();
    return out;
}

// The six snapshot lists, in the order the burst sends them.
struct Lists {
    Q7::Protocol::AllNpc npcs;
    Q7::Protocol::AllEquip equips;
    Q7::Protocol::AllMagic magics;
    Q7::Protocol::AllItem items;
    Q7::Protocol::AllSpirit spirits;
    Q7::Protocol::AllHorse horses;
    google::protobuf::MessageLite* at(size_t i) {
        google::protobuf::MessageLite* all[] = {&npcs, &equips, &magics, &items, &spirits, &horses};
        return all[i];
    }
};

struct Burst : Lists {
    std::vector<std::pair<const char*, std::string>> bodies;
};

const Burst& burst() {
    static const Burst made = [] {
        Burst b;
        for (int i = 0; i < 200; ++i) {
            Q7::Protocol::Npc* npc = b.npcs.add_npclist();
            npc->set_id(1000 + i);
            npc->set_typeid_(10001 + i % 20);
            npc->set_position(i < 5 ? i + 1 : 0);
            npc->set_ismain(i == 0);
            npc->set_relation(0);
            npc->set_battlepower(100 * i);
            npc->set_potential(0);
            npc->set_evolvelevel(0);
            npc->set_inxiulian(false);
            npc->set_inhufa(false);
            npc->set_activatedmifaindex(0);
        }
        for (int i = 0; i < 300; ++i) {
            Q7::Protocol::Equip* equip = b.equips.add_equiplist();
            equip->set_id(3000 + i);
            equip->set_typeid_(30006);
            equip->set_equiptorid(i % 3 == 0 ? 1000 + i % 5 : 0);
            equip->set_level(1 + i % 10);
            equip->set_battlepower(10 * i);
            equip->set_satisfied(false);
            equip->set_attack(i);
            Q7::Protocol::Magic* magic = b.magics.add_magiclist();
            magic->set_id(2000 + i);
            magic->set_typeid_(i % 2 ? 20001 : 20002);
            magic->set_equiptorid(0);
            magic->set_category(Q7::Protocol::MAGIC_CATEGORY_1);
            magic->set_power(1);
            magic->set_equippart(Q7::Protocol::MAGIC_PART_0);
            magic->set_level(1);
            magic->set_battlepower(5 * i);
            magic->set_exp(0);
            magic->set_nextlevelexp(100);
            magic->set_satisfied(false);
        }
        for (int i = 0; i < 200; ++i) {
            Q7::Protocol::Item* item = b.items.add_itemlist();
            item->set_id(4000 + i);
            item->set_typeid_(40001 + i);
            item->set_count(1 + i % 9);
        }
        for (int i = 0; i < 100; ++i) {
            Q7::Protocol::Spirit* spirit = b.spirits.add_spiritlist();
            spirit->set_id(5000 + i);
            spirit->set_typeid_(10001 + i % 20);
            spirit->set_count(i);
        }
        for (int i = 0; i < 50; ++i) {
            Q7::Protocol::Horse* horse = b.horses.add_horselist();
            horse->set_id(6000 + i);
            horse->set_typeid_(60001);
            horse->set_equiptorid(0);
            horse->set_todaytrainingtimes(0);
            horse->set_level(1);
            horse->set_battlepower(i);
            horse->set_exp(0);
            horse->set_nextlevelexp(10);
            horse->set_satisfied(false);
        }
        b.bodies = {{"AllNpc", serialised(b.npcs)},       {"AllMagic", serialised(b.equips)},
                    {"AllEquip", serialised(b.magics)},   {"AllItem", serialised(b.items)},
                    {"AllSpirit", serialised(b.spirits)}, {"AllHorse", serialised(b.horses)},
                    {"CharacterAllInfo", ""}};
        return b;
    }();
    return made;
}

template <class T, class Made>
T* narrow(Made* made) {
    T* out = dynamic_cast<T*>(made);
    if (out == nullptr && made != nullptr) made->release();
    return out;
}

// The same records as the burst, made from their templates and appended directly, after the
// parse of the same bodies.
void appendDirectly(const Burst& b) {
    Lists parsed;
    for (size_t i = 0; i < 6; ++i) {
        const std::string& body = b.bodies[i].second;
        q7proto::parse(body.data(), body.size(), parsed.at(i));
    }
    const Q7::Protocol::AllNpc& npcs = parsed.npcs;
    const Q7::Protocol::AllEquip& equips = parsed.equips;
    const Q7::Protocol::AllMagic& magics = parsed.magics;
    const Q7::Protocol::AllItem& items = parsed.items;
    const Q7::Protocol::AllSpirit& spirits = parsed.spirits;
    const Q7::Protocol::AllHorse& horses = parsed.horses;
    Person* person = PersonManager::getInstance()->getPerson();
    for (const auto& r : npcs.npclist()) {
        if (NPC* npc = narrow<NPC>(PersonManager::getInstance()->createNpc(std::to_string(r.typeid_()), 1))) {
            person->npcList->addObject(npc);
            npc->release();
        }
    }
    for (const auto& r : equips.equiplist()) {
        if (Equipe* equip = ItemManager::getInstance()->createEquipe(std::to_string(r.typeid_()))) {
            person->equipList->addObject(equip);
            equip->release();
        }
    }
    for (const auto& r : magics.magiclist()) {
        if (MagicWeapon* magic = ItemManager::getInstance()->createMagicWeapon(std::to_string(r.typeid_()))) {
            person->magicList->addObject(magic);
            magic->release();
        }
    }
    for (const auto& r : items.itemlist()) {
        if (sClient::Item* item = ItemManager::getInstance()->createItem(std::to_string(r.typeid_()))) {
            person->itemList->addObject(item);
            item->release();
        }
    }
    for (const auto& r : spirits.spiritlist()) {
        if (SoulNPC* soul = narrow<SoulNPC>(PersonManager::getInstance()->createNpc(std::to_string(r.typeid_()), 2))) {
            person->spiritList->addObject(soul);
            soul->release();
        }
    }
    for (const auto& r : horses.horselist()) {
        if (HorseOne* horse = narrow<HorseOne>(HorseManager::getInstance()->createHorse(std::to_string(r.typeid_()), 1))) {
            person->horseList->addObject(horse);
            horse->release();
        }
    }
}

void drain() {
    engine::CCPoolManager::sharedPoolManager()->pop();
    engine::CCPoolManager::sharedPoolManager()->push();
}

}  // namespace

static void BM_LoginBurst(benchmark::State& state) {
    setUp();
    const Burst& b = burst();
    // Each side starts from a fresh player; dropping the other side's records is not timed.
    freshPlayer();
    runAgainstBaselineBetween(
        state,
        [&] {
            for (const auto& [name, body] : b.bodies) dispatch(name, body);
            drain();
        },
        [] { freshPlayer(); }, [&] { appendDirectly(b); },
        [] {
            drain();
            freshPlayer();
        });
}
BENCHMARK(BM_LoginBurst)->UseManualTime()->Unit(benchmark::kMillisecond);

// A full player record: every scalar the snapshot carries and its flag lists.
static void BM_UpdatePersonInfo(benchmark::State& state) {
    setUp();
    Q7::Protocol::CharacterInfo info;
    info.set_id(1001);
    info.set_name("玩家");
    info.set_level(40);
    info.set_exp(12345);
    info.set_dollar(500);
    info.set_coin(99999);
    info.set_vip(5);
    info.set_stamina(80);
    info.set_qi(30);
    info.set_nextlevelexp(20000);
    info.set_merit(700);
    info.set_battlepower(54321);
    info.set_horseinterferecount(3);
    info.set_horsegeniusinterferecount(4);
    info.set_sectjob("长老");
    info.set_hasunopitionstatus(7);
    for (int i = 0; i < 20; ++i) info.add_activityopening(i % 2 == 0);
    for (int i = 0; i < 8; ++i) info.add_levelawardretrieved(i % 3 == 0);
    for (int i = 0; i < 4; ++i) info.add_maincharacterskillenabled(true);
    const std::string body = serialised(info);
    CharacterController* controller = GameManager::getInstance()->getCharacterController();
    freshPlayer();
    runAgainstBaseline(
        state,
        [&] {
            Q7::Protocol::CharacterInfo parsed;
            q7proto::parse(body.data(), body.size(), &parsed);
            controller->updatePersonInfo(parsed);
        },
        [&] {
            Q7::Protocol::CharacterInfo parsed;
            q7proto::parse(body.data(), body.size(), &parsed);
            benchmark::DoNotOptimize(parsed);
        });
    drain();
}
BENCHMARK(BM_UpdatePersonInfo)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Person::addItem scans the list by template on every add.
static void BM_AddItem500(benchmark::State& state) {
    setUp();
    std::vector<sClient::Item*> made;
    for (int i = 0; i < 500; ++i) {
        auto* item = new sClient::Item();
        item->id = std::to_string(4000 + i);
        item->typeID = std::to_string(40001 + i);
        made.push_back(item);
    }
    Person* person = nullptr;
    engine::CCArray* list = nullptr;
    runAgainstBaselineBetween(
        state,
        [&] {
            person = new Person();
            for (sClient::Item* item : made) person->addItem(item);
            person->release();
        },
        [&] { list = new engine::CCArray(); list->init(); },
        [&] {
            for (sClient::Item* item : made) list->addObject(item);
        },
        [&] { list->release(); });
    for (sClient::Item* item : made) item->release();
    drain();
}
BENCHMARK(BM_AddItem500)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The bottom menu's 3-second check on a large player where nothing is found: no piece is free,
// every companion rides, and the line-up fills every open position.  With argument 1 the 494
// spare weapons are free with a template their companion already wears, so each companion
// logs each of them; with 0 they are worn by someone outside the line-up and nothing is
// logged, which shows what the per-weapon line costs.
static void BM_LineupRemind(benchmark::State& state) {
    setUp();
    freshPlayer();
    controllerprobe::ModelSeed seed;
    seed.player("1001", "玩家", "50");
    for (int i = 1; i <= 6; ++i) {
        const std::string id = std::to_string(i);
        seed.companion(id, std::to_string(10000 + i), id).magic("w" + id, "20010", id).horse("h" + id, "60001", id);
    }
    for (int i = 0; i < 500; ++i) seed.equip("e" + std::to_string(i), "30006", "99", "1", std::to_string(1 + i % 3));
    const std::string spareOwner = state.range(0) != 0 ? "0" : "99";
    for (int i = 6; i < 500; ++i) seed.magic("w" + std::to_string(i + 1), "20010", spareOwner);
    for (int i = 6; i < 100; ++i) seed.horse("h" + std::to_string(i + 1), "60001", "99");
    seed.lineup();
    Person* person = PersonManager::getInstance()->getPerson();
    RemindManager* remind = Singleton<RemindManager>::getInstance();
    if (remind->getLineupRemind() != 0) {
        state.SkipWithError("the seeded player should give no reminder");
        return;
    }
    runAgainstBaseline(
        state,
        [&] {
            benchmark::DoNotOptimize(remind->getLineupRemind());
            drain();
        },
        [&] {
            int free = 0;
            auto pass = [&free](engine::CCArray* list, auto* kind) {
                using Record = std::remove_pointer_t<decltype(kind)>;
                for (unsigned i = 0; i < list->count(); ++i) {
                    free += std::atoi(static_cast<Record*>(list->objectAtIndex(i))->equiptorid.c_str()) == 0;
                }
            };
            pass(person->equipList, static_cast<Equipe*>(nullptr));
            pass(person->magicList, static_cast<MagicWeapon*>(nullptr));
            pass(person->horseList, static_cast<HorseOne*>(nullptr));
            benchmark::DoNotOptimize(free);
        });
    freshPlayer();
    drain();
}
BENCHMARK(BM_LineupRemind)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

namespace {

// The objects (records and buff-type texts) and the lists (arrays and the statistics table) of
// the record tree a battle becomes.
struct TreeSize {
    int objects = 0;
    int lists = 0;
    void buffs(int count) {
        objects += count;
        lists += 1;
    }
    void action(const Q7::Protocol::BattleActionResult& a) {
        objects += 1;
        buffs(a.prebuffeffect_size());
        buffs(a.postbuffeffect_size());
        lists += 1;
        for (const auto& next : a.consequence()) action(next);
    }
    void group(const Q7::Protocol::BattleGroup& g) {
        objects += 1;
        lists += 1;
        for (const auto& actor : g.actors()) {
            objects += 1 + actor.bufftype_size();
            if (actor.bufftype_size() > 0) lists += 1;
        }
    }
    explicit TreeSize(const Q7::Protocol::BattleResult& b) {
        objects += 1 + 1 + b.award().npcawards_size() + b.failstat_size();
        lists += 1 + 1;  // the award's list and the statistics table
        group(b.attacker());
        group(b.defender());
        lists += 1;
        for (const auto& round : b.rounds()) {
            objects += 1;
            buffs(round.prebuffeffect_size());
            lists += 1;
            for (const auto& turn : round.turns()) action(turn);
        }
    }
};

}  // namespace

static void BM_BattleResult(benchmark::State& state) {
    setUp();
    static const std::string body = benchbattle::battleBody();
    Q7::Protocol::BattleResult message;
    if (q7proto::parse(body.data(), body.size(), &message) != q7proto::ParseResult::Ok) {
        state.SkipWithError("the battle body does not parse");
        return;
    }
    const TreeSize size(message);
    runAgainstBaseline(
        state,
        [&] {
            PendingRequests::noteSent("AttackLevel 50001");  // the attack it answers
            dispatch("BattleResult", body);
            drain();
        },
        [&] {
            Q7::Protocol::BattleResult parsed;
            q7proto::parse(body.data(), body.size(), &parsed);
            benchmark::DoNotOptimize(parsed);
            for (int i = 0; i < size.objects; ++i) (new engine::CCObject())->autorelease();
            for (int i = 0; i < size.lists; ++i) benchmark::DoNotOptimize(engine::CCArray::create());
            drain();
        });
    state.counters["objects"] = size.objects;
    state.counters["lists"] = size.lists;
}
BENCHMARK(BM_BattleResult)->UseManualTime()->Unit(benchmark::kMicrosecond);

namespace {

// "GetLevelRecordsToClient" with 300 records over 300 stages (the sample's stages, repeated
// when it has fewer), against resetLevelRecords and 300 look-ups.
void levelRecords(benchmark::State& state) {
    setUp();
    std::vector<std::string> stages;
    engine::CCDictionary* table = TaskManager::getInstance()->getTaskDic();
    engine::CCDictElement* element = nullptr;
    if (table != nullptr) {
        CCDICT_FOREACH(table, element) {
            if (element->getStrKey() != nullptr) stages.push_back(element->getStrKey());
        }
    }
    if (stages.empty()) {
        state.SkipWithError("no stages in the sample data");
        return;
    }
    Q7::Protocol::GetLevelRecords message;
    message.set_currentsceneid(1);
    message.set_currentlevelid(std::atoll(stages[0].c_str()));
    message.set_nextsweeptime(0);
    for (int i = 0; i < 300; ++i) {
        Q7::Protocol::LevelRecord* record = message.add_recordlist();
        record->set_levelid(std::atoll(stages[i % stages.size()].c_str()));
        record->set_star(1 + i % 3);
        record->set_attackcounttoday(i % 4);
    }
    const std::string body = serialised(message);
    freshPlayer();
    runAgainstBaseline(
        state,
        [&] {
            dispatch("GetLevelRecordsToClient", body);
            drain();
        },
        [&] {
            TaskManager* tasks = TaskManager::getInstance();
            tasks->resetLevelRecords();
            for (int i = 0; i < 300; ++i) {
                benchmark::DoNotOptimize(tasks->getTaskLevelByKey(stages[i % stages.size()]));
            }
        });
}

const bool g_levelRecordsRegistered = [] {
    if (controllerprobe::findObserverRow("GetLevelRecordsToClient") != nullptr) {
        benchmark::RegisterBenchmark("BM_GetLevelRecords300", levelRecords)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
