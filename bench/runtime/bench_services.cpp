// Scheduler and notification centre: one frame step and one post, each beside the plain
// loop that makes the same calls.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/RefPtr.h"
#include "engine/support/CCNotificationCenter.h"

using engine::CCObject;
using engine::RefPtr;

namespace {

long g_calls = 0;

class Ticker : public CCObject {
public:
    void update(float dt) override { g_calls += dt > 0; }
    void t0(float dt) { g_calls += dt >= 0; }
    void t1(float dt) { g_calls += dt >= 0; }
    void t2(float dt) { g_calls += dt >= 0; }
    void t3(float dt) { g_calls += dt >= 0; }
    void t4(float dt) { g_calls += dt >= 0; }
    void note(CCObject*) { ++g_calls; }
};

// The baseline's callees: one virtual call per scheduled callback, through two classes so
// that the call stays a real dispatch.
class Callee {
public:
    virtual ~Callee() = default;
    virtual void call(float dt) = 0;
};
class TimerCallee : public Callee {
public:
    void call(float dt) override { g_calls += dt >= 0; }
};
class UpdateCallee : public Callee {
public:
    void call(float dt) override { g_calls += dt > 0; }
};

}  // namespace

// 100 targets with 5 every-frame timers each, plus 100 update targets: 600 calls a frame.
static void BM_SchedulerStep_600Calls(benchmark::State& state) {
    RefPtr<engine::CCScheduler> scheduler = RefPtr<engine::CCScheduler>::adopt(new engine::CCScheduler());
    std::vector<RefPtr<Ticker>> tickers;
    const engine::SEL_SCHEDULE selectors[] = {schedule_selector(Ticker::t0), schedule_selector(Ticker::t1),
                                              schedule_selector(Ticker::t2), schedule_selector(Ticker::t3),
                                              schedule_selector(Ticker::t4)};
    for (int i = 0; i < 100; ++i) {
        tickers.push_back(RefPtr<Ticker>::adopt(new Ticker()));
        for (auto sel : selectors) scheduler->scheduleSelector(sel, tickers.back().get(), 0, false);
    }
    for (int i = 0; i < 100; ++i) {
        tickers.push_back(RefPtr<Ticker>::adopt(new Ticker()));
        scheduler->scheduleUpdateForTarget(tickers.back().get(), i % 3 - 1, false);
    }
    scheduler->update(1.0f / 60);  // every timer's first frame only starts its clock

    std::vector<TimerCallee> timerCallees(500);
    std::vector<UpdateCallee> updateCallees(100);
    std::vector<Callee*> calls;
    for (Callee& c : updateCallees) calls.push_back(&c);
    for (Callee& c : timerCallees) calls.push_back(&c);
    benchmark::DoNotOptimize(calls.data());

    runAgainstBaseline(
        state, [&] { scheduler->update(1.0f / 60); },
        [&] {
            for (Callee* c : calls) {
                benchmark::DoNotOptimize(c);
                c->call(1.0f / 60);
            }
            benchmark::ClobberMemory();
        });
    benchmark::DoNotOptimize(g_calls);
}
BENCHMARK(BM_SchedulerStep_600Calls)->UseManualTime()->Unit(benchmark::kMicrosecond);

namespace {

struct Record {
    std::string name;
    Ticker* target;
    engine::SEL_CallFuncO selector;
};

}  // namespace

// 600 observers, 300 of them of the posted name, interleaved; the snapshot is released at the
// end of the "frame" as the pool drain would.
static void BM_Post_300Of600Observers(benchmark::State& state) {
    engine::CCPoolManager* pools = engine::CCPoolManager::sharedPoolManager();
    if (pools->getCurrentPool() == nullptr) pools->push();
    engine::CCNotificationCenter* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    std::vector<RefPtr<Ticker>> targets;
    std::vector<Record> records;
    const engine::SEL_CallFuncO note = callfuncO_selector(Ticker::note);
    for (int i = 0; i < 600; ++i) {
        targets.push_back(RefPtr<Ticker>::adopt(new Ticker()));
        const std::string name = (i % 2 == 0) ? "ServerMessage_Hit" : "ServerMessage_Other";
        centre->addObserver(targets.back().get(), note, name.c_str(), nullptr);
        records.push_back({name, targets.back().get(), note});
    }

    runAgainstBaseline(
        state,
        [&] {
            centre->postNotification("ServerMessage_Hit");
            pools->pop();
        },
        [&] {
            const char* posted = "ServerMessage_Hit";
            for (const Record& r : records) {
                if (strcmp(r.name.c_str(), posted) == 0) (r.target->*r.selector)(nullptr);
            }
            benchmark::ClobberMemory();
        });
    benchmark::DoNotOptimize(g_calls);
    engine::CCNotificationCenter::purgeNotificationCenter();
}
BENCHMARK(BM_Post_300Of600Observers)->UseManualTime()->Unit(benchmark::kMicrosecond);
