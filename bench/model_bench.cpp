// The player model's sorts and the award readers, each beside a plain baseline in the same
// run (ratio = case / baseline).  The award cases read the project's sample data.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"

namespace {

// Times the in-place list sorts, the mail cut and two award readers on data built before the
// measured loop, from fixed seeds or fixed tables, so that runs can be compared. The sorting cases
// keep their unsorted order in a vector and put it back through refill at the start of a pass,
// because the previous pass left the list sorted. The two award cases must call loadSampleData
// first; it does its work on the first call and nothing afterwards. Objects made with new are
// owned by the benchmark function, which releases them after the loop.
void loadSampleData() {
    // The initialiser of a local static runs once, so the second award benchmark finds the tables
    // loaded and does not pay for them again.
    static bool loaded = [] {
        // The root comes first and the shared file helper is purged next, so both loads below
        // start from the bundle root named here.
        engine::CCFileUtilsLinux::setBundleRoot(MODEL_BENCH_RESOURCES);
        engine::CCFileUtils::purgeFileUtils();
        LangMgr::getInstance()->loadLangFile();
        // Static, so the pointer handed to the table loader stays valid for the rest of the
        // program.
        static ConfigHelper reader;
        loadAllConfigTables(&reader);
        return true;
    }();
    (void)loaded;
}

// Refills `list` with `order` (the same objects), as a fresh reply would leave it.
void refill(engine::CCArray* list, const std::vector<engine::CCObject*>& order) {
    // Emptying the list must not destroy the objects about to be added again, so the caller has to
    // hold its own reference to them for as long as it refills.
    list->removeAllObjects();
    for (engine::CCObject* o : order) list->addObject(o);
}

// One record of the baseline sort: four numbers compared in the order a, b, c, d, with the object
// carried along. Reading them from the model's strings happens once, before timing, so the
// baseline pays for comparing and moving alone.
struct Keyed {
    int64_t a, b, c, d;
    engine::CCObject* object;
};

}  // namespace

// sortAllLists with 500 companions and 500 equipment pieces, against std::stable_sort of the
// same number of records on precomputed integer keys.
static void BM_SortAllLists_500x500(benchmark::State& state) {
    engine::CCPoolManager::sharedPoolManager()->push();
    auto* person = new Person();
    // A fixed seed gives the same sequence on every run, and so the same amount of sorting work.
    std::mt19937 random(7);
    std::vector<engine::CCObject*> npcs, equips;
    std::vector<Keyed> keys;
    for (int i = 0; i < 500; ++i) {
        auto* npc = new NPC();
        npc->position = std::to_string(random() % 9);
        npc->quality = std::to_string(random() % 6);
        npc->battlepower = std::to_string(random() % 100000);
        npc->typeID = std::to_string(10000 + random() % 1000);
        npcs.push_back(npc);
        keys.push_back({std::atoi(npc->position.c_str()), std::atoi(npc->quality.c_str()),
                        std::atoi(npc->battlepower.c_str()), std::atoi(npc->typeID.c_str()), npc});
        auto* equip = new Equipe();
        // Two draws out of three on average give "0", so many pieces tie on this first key and the
        // later keys decide. The second draw is made just when the first one is divisible by
        // three.
        equip->equiptorid = random() % 3 ? "0" : std::to_string(random() % 100000);
        equip->quality = std::to_string(random() % 6);
        equip->battlepower = std::to_string(random() % 100000);
        equip->typeID = std::to_string(30000 + random() % 1000);
        equips.push_back(equip);
        keys.push_back({std::atoll(equip->equiptorid.c_str()), std::atoi(equip->quality.c_str()),
                        std::atoi(equip->battlepower.c_str()), std::atoi(equip->typeID.c_str()), equip});
    }
    std::vector<Keyed> scratch;
    // Larger values come first, key by key: {3, 5, 900, 10001} goes before {3, 4, 99999, 10999},
    // because a ties and 5 beats 4, whatever c and d say. Two equal records give false both ways,
    // which std::stable_sort requires of its comparison.
    auto better = [](const Keyed& x, const Keyed& y) {
        if (x.a != y.a) return x.a > y.a;
        if (x.b != y.b) return x.b > y.b;
        if (x.c != y.c) return x.c > y.c;
        return x.d > y.d;
    };
    runAgainstBaseline(
        state,
        [&] {
            // Both lists go back to their unsorted order here; otherwise passes after the first
            // would measure sorting a sorted list.
            refill(person->npcList, npcs);
            refill(person->equipList, equips);
            person->sortAllLists();
        },
        [&] {
            scratch.assign(keys.begin(), keys.begin() + 500);
            std::stable_sort(scratch.begin(), scratch.end(), better);
            scratch.assign(keys.begin() + 500, keys.end());
            std::stable_sort(scratch.begin(), scratch.end(), better);
            benchmark::DoNotOptimize(scratch.data());
        });
    // Gives back the reference that new created for each object; the vectors hold bare pointers
    // and would not do it.
    for (engine::CCObject* o : npcs) o->release();
    for (engine::CCObject* o : equips) o->release();
    person->release();
}
// With manual time the library reports what the loop hands to it, rather than the whole iteration,
// in which the baseline runs too.
BENCHMARK(BM_SortAllLists_500x500)->UseManualTime()->Unit(benchmark::kMicrosecond);

namespace {

std::string hundredAwards() {
    static const char* kinds[] = {"7:40001:2", "5:30012:1", "3:20001:1", "2:10002:5", "101:500", "8:60009:1"};
    std::string list;
    // Cycles through the six kinds, so the first four occur 17 times and the last two 16 times.
    // The separator follows the last award as well, and "101:500" has two fields instead of three.
    for (int i = 0; i < 100; ++i) list += std::string(kinds[i % 6]) + "|";
    return list;
}

// The baseline's result for one award. The fields are long because strtol returns long; a field
// absent from the text stays zero, so "101:500" becomes {101, 500, 0}.
struct PlainAward {
    long type, id, count;
};

}  // namespace

// parseAwardList of 100 awards against splitting the same text and reading it with strtol.
static void BM_ParseAwardList_100(benchmark::State& state) {
    loadSampleData();
    engine::CCPoolManager::sharedPoolManager()->push();
    const std::string list = hundredAwards();
    std::vector<PlainAward> plain;
    runAgainstBaseline(
        state,
        [&] {
            // A new array per pass puts its creation and release into the measured case, while the
            // baseline's vector keeps its capacity across clear.
            auto* array = new engine::CCArray();
            GameHelper::parseAwardList(array, list);
            array->release();
        },
        [&] {
            plain.clear();
            size_t start = 0;
            // For "7:40001:2|5:30012:1|" the first separator is at 9, the piece is characters 0 to
            // 8 and the next start is 10. After the closing separator start equals the size and
            // the loop ends.
            while (start < list.size()) {
                size_t end = list.find('|', start);
                if (end == std::string::npos) end = list.size();
                // Two separators in a row, or one at the very front, give an empty piece, which
                // adds no record.
                if (end > start) {
                    const std::string piece = list.substr(start, end - start);
                    long fields[3] = {0, 0, 0};
                    const char* p = piece.c_str();
                    // Three turns at most, so the loop ends even on text where strtol consumes
                    // nothing and leaves p in place.
                    for (int f = 0; f < 3 && *p; ++f) {
                        char* next = nullptr;
                        fields[f] = std::strtol(p, &next, 10);
                        p = (*next == ':') ? next + 1 : next;
                    }
                    plain.push_back({fields[0], fields[1], fields[2]});
                }
                start = end + 1;
            }
            benchmark::DoNotOptimize(plain.data());
        });
}
BENCHMARK(BM_ParseAwardList_100)->UseManualTime()->Unit(benchmark::kMicrosecond);

// getAward of 100 protocol awards against reading the same fields into plain records.
static void BM_GetAward_100(benchmark::State& state) {
    loadSampleData();
    engine::CCPoolManager::sharedPoolManager()->push();
    Q7::Protocol::RetrieveLevelAward reply;
    const int types[] = {7, 5, 3, 2, 8, 12, 102, 101};
    const int64_t ids[] = {40001, 30012, 20001, 10002, 60009, 200013, 1, 40095};
    // Types and ids are paired by index, so the two arrays must keep the same length and order.
    // Counts run from 1 to 100.
    for (int i = 0; i < 100; ++i) {
        Q7::Protocol::Award* award = reply.add_awards();
        award->set_entitytype(static_cast<Q7::Protocol::EntityType>(types[i % 8]));
        award->mutable_shadowentity()->set_typeid_(ids[i % 8]);
        award->mutable_shadowentity()->set_count(i + 1);
        award->set_preview(false);
        award->set_satisfied(false);
    }
    std::vector<PlainAward> plain;
    runAgainstBaseline(
        state,
        [&] {
            auto* array = new engine::CCArray();
            GameHelper::getAward(reply.awards(), array);
            array->release();
        },
        [&] {
            plain.clear();
            for (const Q7::Protocol::Award& award : reply.awards()) {
                plain.push_back({award.entitytype(), static_cast<long>(award.shadowentity().typeid_()),
                                 award.shadowentity().count()});
            }
            benchmark::DoNotOptimize(plain.data());
        });
}
BENCHMARK(BM_GetAward_100)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The bubble sort by the numeric key, as the screens call it, on 300 pieces (reported only).
static void BM_SortCollections_300(benchmark::State& state) {
    engine::CCPoolManager::sharedPoolManager()->push();
    std::mt19937 random(11);
    std::vector<engine::CCObject*> pieces;
    for (int i = 0; i < 300; ++i) {
        auto* equip = new Equipe();
        equip->equiptorid = random() % 2 ? "0" : "5";
        equip->quality = std::to_string(random() % 6);
        equip->level = std::to_string(random() % 100);
        equip->typeID = std::to_string(30000 + random() % 1000);
        pieces.push_back(equip);
    }
    auto* list = new engine::CCArray();
    // No baseline here: the reported time includes the refill, which restores the unsorted order
    // the sort needs to have any work.
    for (auto _ : state) {
        refill(list, pieces);
        Person::sortCollections(0, list, 1);
    }
    list->release();
    for (engine::CCObject* o : pieces) o->release();
}
BENCHMARK(BM_SortCollections_300)->Unit(benchmark::kMicrosecond);

// The mail box a server may send in one body under the body cap (about 46,000 mails, send times
// in random order with many ties) refilled and put in order by sortMailList, which also drops
// all but the newest it keeps; against the same refill plus a stable sort of keys read
// beforehand and the same cut.
static void BM_MailBox(benchmark::State& state) {
    engine::CCPoolManager::sharedPoolManager()->push();
    constexpr int kMails = 46000;
    auto* person = new Person();
    std::mt19937 random(5);
    std::vector<engine::CCObject*> mails;
    std::vector<std::pair<int64_t, engine::CCObject*>> keys;
    for (int i = 0; i < kMails; ++i) {
        auto* mail = new MailInfo();
        mail->id = std::to_string(i);
        // 46,000 mails share 20,000 possible times, so at least 26,000 of them repeat a time
        // already used, and the handling of ties is exercised.
        const int64_t time = 1700000000 + static_cast<int64_t>(random() % 20000);
        mail->sendtime = std::to_string(time);
        mails.push_back(mail);
        keys.emplace_back(time, mail);
    }
    // The first refill empties the list again, so this mail is not in it twice when the sort runs.
    person->addMail(static_cast<MailInfo*>(mails[0]));
    auto* plain = new engine::CCArray();
    std::vector<std::pair<int64_t, engine::CCObject*>> scratch;
    runAgainstBaseline(
        state,
        [&] {
            refill(person->getMailList(), mails);
            person->sortMailList();
            benchmark::DoNotOptimize(person->getMailList()->count());
        },
        [&] {
            refill(plain, mails);
            // A copy is sorted, so keys keeps its original order for the next pass.
            scratch = keys;
            // Newest first, comparing the time alone; the stable sort leaves mails of the same
            // time in the order they were made.
            std::stable_sort(scratch.begin(), scratch.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            plain->removeAllObjects();
            // Reads scratch without a bounds check, so kMails must stay at or above
            // Person::kMaxMails.
            for (unsigned i = 0; i < Person::kMaxMails; ++i) plain->addObject(scratch[i].second);
            benchmark::DoNotOptimize(plain->count());
        });
    plain->release();
    person->release();
    for (engine::CCObject* o : mails) o->release();
}
BENCHMARK(BM_MailBox)->UseManualTime()->Unit(benchmark::kMillisecond);
