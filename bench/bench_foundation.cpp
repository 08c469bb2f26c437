// Foundation benchmarks.  Each case runs beside a simple baseline in the same run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchRatio.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCObject.h"
#include "engine/support/CCLog.h"
#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include "engine/support/Base64.h"
#include "engine/support/OrderedHashMap.h"

using engine::CCArray;
using engine::CCObject;
using engine::CCPoolManager;

// The counter changes each round, so every call has a new number to format. This case and the
// snprintf one are registered separately, so the run gives two times to compare and no ratio.
static void BM_LogLine(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) CCLog("++++++++ : %d", ++i);
}
BENCHMARK(BM_LogLine);

// The formatting alone: text with a prefix and newline goes into a stack buffer and reaches no
// sink. The longest line is 19 fixed characters, 11 for an int, the newline and the terminator, 32
// bytes in all, so the 64-byte buffer never truncates.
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

// Shared by the autorelease and append cases. Both sides of a comparison and the items-processed
// figure must use the same count, or the rates lose their meaning.
constexpr int kObjects = 10000;

// The baseline's object: plain new/delete, logging the same two lines through the same
// sink, so the ratio measures the pool rather than the log.
class PlainObject {
public:
    PlainObject() {
        // Counted before logging, so the line includes this object. The counter is a plain
        // integer, which holds only while one thread creates and deletes these objects.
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

// Standard output sent to /dev/null while it lives.
class StdoutToDevNull {
public:
    StdoutToDevNull() {
        // Text already buffered belongs to the real output, so it has to leave before the
        // descriptor under stdout is swapped.
        fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        // Descriptor 1 now has its own reference to /dev/null, so the temporary one can go.
        close(devNull);
    }
    ~StdoutToDevNull() {
        // Flushes while descriptor 1 still points to /dev/null. After the restore, log lines left
        // in the buffer would appear in the benchmark's real output.
        fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    StdoutToDevNull(const StdoutToDevNull&) = delete;
    StdoutToDevNull& operator=(const StdoutToDevNull&) = delete;

private:
    int saved_ = -1;
};

// Puts all the objects in the current pool first and releases them in one pop, so they are all
// alive together before the drain. It pushes no pool itself; both callers push one before their
// loop.
void autoreleaseAndDrain() {
    CCPoolManager* manager = CCPoolManager::sharedPoolManager();
    for (int i = 0; i < kObjects; ++i) (new CCObject())->autorelease();
    manager->pop();
}

// Creates the whole batch before deleting any of it, as the pool case does, so the allocator sees
// the same peak of 10,000 live objects. The vector still holds the deleted pointers on return; the
// clear at the next call drops them unread.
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
    // clear() keeps the capacity, so with this reserve the baseline never reallocates its vector
    // inside a round.
    objects.reserve(kObjects);
    runAgainstBaseline(state, autoreleaseAndDrain, [&objects] { newAndDelete(objects); });
    // Counts objects, not rounds: 5 iterations report 50,000 items.
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_AutoreleaseDrain10k_NullSink)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same through the default sink with standard output sent to /dev/null: the cost of
// the log lines themselves.
static void BM_AutoreleaseDrain10k_StdoutToDevNull(benchmark::State& state) {
    StdoutToDevNull quiet;
    engine::LogSink* previous = engine::setLogSink(nullptr);
    CCPoolManager::sharedPoolManager()->push();
    for (auto _ : state) autoreleaseAndDrain();
    state.SetItemsProcessed(state.iterations() * kObjects);
    // Runs before the destructor of `quiet` gives standard output back, so the default sink is no
    // longer selected by then.
    engine::setLogSink(previous);
}
BENCHMARK(BM_AutoreleaseDrain10k_StdoutToDevNull)->Unit(benchmark::kMicrosecond);

namespace {

// A plain struct of an object's size.
struct SameSize {
    // Taken from sizeof, so it follows CCObject if that class gains or loses fields.
    unsigned char bytes[sizeof(CCObject)];
};

}  // namespace

// One object's life, new CCObject then release, with its two log lines, against a plain
// new/delete of a struct of the same size.  Argument 0: the discarding sink; 1: the default
// sink writing to /dev/null.
static void BM_ObjectLifecycle(benchmark::State& state) {
    // One call of either lambda covers 1000 lives, so a call of 50 µs means 50 ns per object.
    constexpr int kBatch = 1000;
    const bool defaultSink = state.range(0) != 0;
    // Empty for argument 0, which leaves standard output alone. For argument 1 it lives until the
    // function returns, after the sink has been put back.
    std::unique_ptr<StdoutToDevNull> quiet;
    engine::LogSink* previous = nullptr;
    if (defaultSink) {
        quiet = std::make_unique<StdoutToDevNull>();
        previous = engine::setLogSink(nullptr);
    }
    runAgainstBaseline(
        state,
        [] {
            for (int i = 0; i < kBatch; ++i) {
                CCObject* object = new CCObject();
                // Lets the pointer escape, since a compiler may otherwise remove a matching new
                // and delete altogether. The baseline does the same.
                benchmark::DoNotOptimize(object);
                object->release();
            }
        },
        [] {
            for (int i = 0; i < kBatch; ++i) {
                // No initialiser, so the bytes are left unset and the baseline pays for the
                // allocator alone.
                SameSize* plain = new SameSize;
                benchmark::DoNotOptimize(plain);
                delete plain;
            }
        });
    if (defaultSink) engine::setLogSink(previous);
}
BENCHMARK(BM_ObjectLifecycle)->ArgName("default_sink")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// CCArray append of 10,000 objects (growing from capacity 1, then released) against
// std::vector push with manual retain (and the matching releases).
static void BM_CCArrayAppend10k(benchmark::State& state) {
    std::vector<CCObject*> objects;
    // Made outside the measured code. The reference kept here means the releases in both lambdas
    // never destroy an object, so the figures cover storage and reference counting, not
    // destruction.
    for (int i = 0; i < kObjects; ++i) objects.push_back(new CCObject());
    runAgainstBaseline(
        state,
        [&objects] {
            // A new array each round, so its growth is measured every time.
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
    // Drops the reference held since creation, now that no round needs the objects.
    for (CCObject* o : objects) o->release();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_CCArrayAppend10k)->UseManualTime()->Unit(benchmark::kMicrosecond);
// ---- Base64 decode of 1 MiB -------------------------------------------------------------



namespace {

// 1 MiB of Base64 text in 76-column lines, as tile and texture data is written.
const std::string& base64Input() {
    // Built once from a fixed seed, so both decoders read identical bytes and the building stays
    // outside their loops.
    static const std::string text = [] {
        const char alphabet[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::mt19937 rng(7);
        std::string s;
        s.reserve(1 << 20);
        // Stops one short of 1 MiB, so exactly one "=" follows. The 1,048,575 characters before it
        // hold 13,617 newlines and 1,034,958 digits, which is 258,739 groups of four and two
        // digits over, so the short tail is exercised too.
        while (s.size() + 1 < (1u << 20)) {
            s.push_back((s.size() % 77 == 76) ? '\n' : alphabet[rng() % 64]);
        }
        while (s.size() < (1u << 20)) s.push_back('=');
        return s;
    }();
    return text;
}

// Baseline: a plain table decoder of the same rules (skip non-digits, stop at "=").
size_t plainBase64Decode(const unsigned char* in, size_t n, unsigned char*& out) {
    static const std::vector<int> table = [] {
        std::vector<int> t(256, -1);
        const char alphabet[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = i;
        return t;
    }();
    // Room for three bytes per four characters, plus one for rounding; skipped characters only
    // leave slack. The caller owns the buffer and frees it with delete[].
    out = new unsigned char[n * 3 / 4 + 1];
    size_t w = 0;
    uint32_t acc = 0;
    int pending = 0;
    for (size_t i = 0; i < n && in[i] != '='; ++i) {
        const int d = table[in[i]];
        // A newline leaves `acc` and `pending` untouched, so a group of four may span two lines.
        if (d < 0) continue;
        // Four 6-bit digits make 24 bits, or three bytes. "TWFu" gives 19, 22, 5, 46, which is
        // 0x4D616E, written as "Man".
        acc = (acc << 6) | static_cast<uint32_t>(d);
        if (++pending == 4) {
            out[w++] = static_cast<unsigned char>(acc >> 16);
            out[w++] = static_cast<unsigned char>(acc >> 8);
            out[w++] = static_cast<unsigned char>(acc);
            pending = 0;
            acc = 0;
        }
    }
    // Two digits hold 12 bits, of which the low 4 are padding: "TQ" is 19 * 64 + 16 = 1232, and
    // 1232 >> 4 = 77, "M". A single leftover digit is too short for a byte and writes nothing.
    if (pending == 2) out[w++] = static_cast<unsigned char>(acc >> 4);
    // Three digits hold 18 bits, with 2 of padding: "TWE" gives 79236, whose shifts by 10 and 2
    // leave 77 and 97, "Ma".
    if (pending == 3) {
        out[w++] = static_cast<unsigned char>(acc >> 10);
        out[w++] = static_cast<unsigned char>(acc >> 2);
    }
    return w;
}

}  // namespace

static void BM_Base64Decode_1MiB(benchmark::State& state) {
    const std::string& text = base64Input();
    for (auto _ : state) {
        unsigned char* out = nullptr;
        const size_t n = engine::base64Decode(
            reinterpret_cast<const unsigned char*>(text.data()), text.size(), &out);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out);
        // Each round allocates and frees its output, here and in the baseline, so both times
        // include that cost.
        delete[] out;
    }
    // The rate is in bytes of Base64 text read, not bytes decoded; the baseline counts the same
    // way.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Base64Decode_1MiB);

static void BM_Base64Decode_1MiB_Baseline_plainTable(benchmark::State& state) {
    const std::string& text = base64Input();
    for (auto _ : state) {
        unsigned char* out = nullptr;
        const size_t n = plainBase64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                                           text.size(), out);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out);
        delete[] out;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Base64Decode_1MiB_Baseline_plainTable);

// ---- Ordered hash map lookups, 10,000 keys ------------------------------------------------
// Integer keys, and text keys shaped like table ids ("10001", "10004", ...).  Every
// iteration looks up all keys in a shuffled order.

namespace {

constexpr int kLookupKeys = 10000;

std::vector<intptr_t> integerKeys() {
    std::vector<intptr_t> keys;
    // Runs from 10001 to 39998 in steps of 3, so the keys are distinct and no insert meets a
    // duplicate.
    for (int i = 0; i < kLookupKeys; ++i) keys.push_back(10001 + 3 * i);
    // The fixed seed gives the same order on every call, so a map and its baseline see the same
    // sequence. The cases also insert in this order, so lookups follow insertion order.
    std::shuffle(keys.begin(), keys.end(), std::mt19937(11));
    return keys;
}

std::vector<std::string> textKeys() {
    std::vector<std::string> keys;
    for (intptr_t k : integerKeys()) keys.push_back(std::to_string(k));
    return keys;
}

// Every entry points here. The lookups only test for presence, so the number itself is never read.
int g_lookupValue = 0;

// For maps whose find returns an iterator. Every key was inserted beforehand, so only hits are
// timed and `found` ends at 10,000; using it keeps the lookups from being optimised away.
template <typename Map, typename Keys>
void lookupAll(benchmark::State& state, Map& map, const Keys& keys) {
    for (auto _ : state) {
        size_t found = 0;
        for (const auto& k : keys) found += map.find(k) != map.end();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLookupKeys);
}

// The same loop for a find that reports a miss as null instead of end(). Keep the two bodies
// alike, or the comparison with the baseline drifts.
template <typename Map, typename Keys>
void orderedLookupAll(benchmark::State& state, Map& map, const Keys& keys) {
    for (auto _ : state) {
        size_t found = 0;
        for (const auto& k : keys) found += map.find(k) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLookupKeys);
}

}  // namespace

static void BM_OrderedHashMap_Lookup_IntegerKeys(benchmark::State& state) {
    const std::vector<intptr_t> keys = integerKeys();
    engine::OrderedHashMap<intptr_t, int*> map;
    // Filled before the timed loop, so insertion and table growth are not part of the figure.
    for (intptr_t k : keys) map.insert(k, &g_lookupValue);
    orderedLookupAll(state, map, keys);
}
BENCHMARK(BM_OrderedHashMap_Lookup_IntegerKeys);

static void BM_OrderedHashMap_Lookup_IntegerKeys_Baseline_unordered_map(
    benchmark::State& state) {
    const std::vector<intptr_t> keys = integerKeys();
    std::unordered_map<intptr_t, int*> map;
    for (intptr_t k : keys) map.emplace(k, &g_lookupValue);
    lookupAll(state, map, keys);
}
BENCHMARK(BM_OrderedHashMap_Lookup_IntegerKeys_Baseline_unordered_map);

static void BM_OrderedHashMap_Lookup_TextKeys(benchmark::State& state) {
    // Already std::string, the maps' own key type, so no lookup builds a temporary string.
    const std::vector<std::string> keys = textKeys();
    engine::OrderedHashMap<std::string, int*> map;
    for (const std::string& k : keys) map.insert(k, &g_lookupValue);
    orderedLookupAll(state, map, keys);
}
BENCHMARK(BM_OrderedHashMap_Lookup_TextKeys);

static void BM_OrderedHashMap_Lookup_TextKeys_Baseline_unordered_map(benchmark::State& state) {
    const std::vector<std::string> keys = textKeys();
    std::unordered_map<std::string, int*> map;
    for (const std::string& k : keys) map.emplace(k, &g_lookupValue);
    lookupAll(state, map, keys);
}
BENCHMARK(BM_OrderedHashMap_Lookup_TextKeys_Baseline_unordered_map);
