// Foundation benchmarks.  Each case runs beside a simple baseline in the same run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/BenchRatio.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCObject.h"
#include "engine/support/CCLog.h"

using engine::CCArray;
using engine::CCObject;
using engine::CCPoolManager;

static void BM_LogLine(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) CCLog("++++++++ : %d", ++i);
}
BENCHMARK(BM_LogLine);

static void BM_LogLine_Baseline_snprintf(benchmark::State& state) {
    char buf[64];
    int i = 0;
    for (auto _ : state) {
        snprintf(buf, sizeof buf, "Engine: ++++++++ : %d\n", ++i);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_LogLine_Baseline_snprintf);

namespace {

constexpr int kObjects = 10000;

// The baseline's object: plain new/delete, logging the same two lines through the same
// sink, so the ratio measures the pool rather than the log.
class PlainObject {
public:
    PlainObject() {
        int64_t live = ++s_live;
        CCLog("++++++++ : %ld", static_cast<long>(live));
    }
    ~PlainObject() {
        int64_t live = --s_live;
        CCLog("-------- : %ld", static_cast<long>(live));
    }

private:
    static int64_t s_live;
};
int64_t PlainObject::s_live = 0;

void autoreleaseAndDrain() {
    CCPoolManager* manager = CCPoolManager::sharedPoolManager();
    for (int i = 0; i < kObjects; ++i) (new CCObject())->autorelease();
    manager->pop();
}

void newAndDelete(std::vector<PlainObject*>& objects) {
    objects.clear();
    for (int i = 0; i < kObjects; ++i) objects.push_back(new PlainObject());
    for (PlainObject* o : objects) delete o;
}

}  // namespace

// Autorelease and drain of 10,000 objects, log lines into the discarding sink.
static void BM_AutoreleaseDrain10k_NullSink(benchmark::State& state) {
    CCPoolManager::sharedPoolManager()->push();
    std::vector<PlainObject*> objects;
    objects.reserve(kObjects);
    runAgainstBaseline(state, autoreleaseAndDrain, [&objects] { newAndDelete(objects); });
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_AutoreleaseDrain10k_NullSink)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same through the default sink with standard output sent to /dev/null: the cost of
// the log lines themselves.
static void BM_AutoreleaseDrain10k_StdoutToDevNull(benchmark::State& state) {
    fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    close(devNull);
    engine::LogSink* previous = engine::setLogSink(nullptr);
    CCPoolManager::sharedPoolManager()->push();
    for (auto _ : state) autoreleaseAndDrain();
    state.SetItemsProcessed(state.iterations() * kObjects);
    engine::setLogSink(previous);
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
}
BENCHMARK(BM_AutoreleaseDrain10k_StdoutToDevNull)->Unit(benchmark::kMicrosecond);

// CCArray append of 10,000 objects (growing from capacity 1, then released) against
// std::vector push with manual retain (and the matching releases).
static void BM_CCArrayAppend10k(benchmark::State& state) {
    std::vector<CCObject*> objects;
    for (int i = 0; i < kObjects; ++i) objects.push_back(new CCObject());
    runAgainstBaseline(
        state,
        [&objects] {
            CCArray* array = new CCArray();
            for (CCObject* o : objects) array->addObject(o);
            benchmark::DoNotOptimize(array->data->arr);
            array->release();
        },
        [&objects] {
            // Reserved: growing a vector of this size makes glibc return and fault in
            // pages each round, which would flatter the case ten-fold.
            std::vector<CCObject*> vector;
            vector.reserve(objects.size());
            for (CCObject* o : objects) {
                o->retain();
                vector.push_back(o);
            }
            benchmark::DoNotOptimize(vector.data());
            for (CCObject* o : vector) o->release();
        });
    for (CCObject* o : objects) o->release();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_CCArrayAppend10k)->UseManualTime()->Unit(benchmark::kMicrosecond);
