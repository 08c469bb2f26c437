// Strings and dictionaries against the standard library, each beside its baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchRatio.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"

using engine::CCDictionary;
using engine::CCObject;
using engine::CCPoolManager;
using engine::CCString;

namespace {

// Times the engine's formatted strings and its dictionary against standard library code doing the
// same work. Each benchmark prepares its data, then hands runAgainstBaseline the case first and
// its baseline second, so set-up stays outside both callables. The two format benchmarks share one
// baseline, and the two lookup benchmarks share one key sequence, as integers and as text.
constexpr int kFormats = 1000;
constexpr int kKeys = 10000;

void snprintfToStdString() {
    for (int i = 0; i < kFormats; ++i) {
        // The longest text is "999/1000", 8 characters plus the terminator, so 32 bytes never
        // truncate.
        char buf[32];
        snprintf(buf, sizeof buf, "%d/%d", i, i + 1);
        std::string text(buf);
        benchmark::DoNotOptimize(text.data());
    }
}

// A heap buffer of the whole 102,400-byte limit for every call: the cost that formatting
// into a stack buffer first avoids.
void heapBufferPerCall() {
    for (int i = 0; i < kFormats; ++i) {
        char* buf = static_cast<char*>(malloc(102400));
        snprintf(buf, 102400, "%d/%d", i, i + 1);
        std::string text(buf);
        // The std::string has already copied the text, so the buffer can go before the string is
        // used.
        free(buf);
        benchmark::DoNotOptimize(text.data());
    }
}

// Table ids in a random lookup order.
std::vector<intptr_t> integerKeys() {
    std::vector<intptr_t> keys;
    // Gives 100000, 100007, up to 169993 for i = 9999. The keys are all distinct, so a container
    // filled from them holds exactly kKeys entries.
    for (int i = 0; i < kKeys; ++i) keys.push_back(100000 + 7 * i);
    // The fixed seed repeats the same order on every call, so runs stay comparable.
    std::shuffle(keys.begin(), keys.end(), std::mt19937(12345));
    return keys;
}

std::vector<std::string> textKeys() {
    std::vector<std::string> keys;
    // Keeps the shuffled order of the integer keys; each text is six digits long.
    for (intptr_t key : integerKeys()) keys.push_back(std::to_string(key));
    return keys;
}

}  // namespace

// CCString::createWithFormat("%d/%d") x 1,000, then a drain.
static void BM_CCStringFormat1000(benchmark::State& state) {
    CCPoolManager::sharedPoolManager()->push();
    runAgainstBaseline(
        state,
        [] {
            for (int i = 0; i < kFormats; ++i) {
                benchmark::DoNotOptimize(CCString::createWithFormat("%d/%d", i, i + 1));
            }
            // The pop is part of the case, so releasing the strings counts there, just as the
            // baseline pays for destroying each std::string.
            CCPoolManager::sharedPoolManager()->pop();
        },
        snprintfToStdString);
    state.SetItemsProcessed(state.iterations() * kFormats);
}
BENCHMARK(BM_CCStringFormat1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same baseline against a full-size heap buffer per call, for comparison.
static void BM_HeapBufferFormat1000(benchmark::State& state) {
    runAgainstBaseline(state, heapBufferPerCall, snprintfToStdString);
    state.SetItemsProcessed(state.iterations() * kFormats);
}
BENCHMARK(BM_HeapBufferFormat1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Lookups of 10,000 integer keys.
static void BM_CCDictionaryLookupInt10k(benchmark::State& state) {
    const std::vector<intptr_t> keys = integerKeys();
    // One object stands under every key, so only the key search differs from lookup to lookup.
    CCObject* value = new CCObject();
    CCDictionary* dict = new CCDictionary();
    std::unordered_map<intptr_t, CCObject*> map;
    for (intptr_t key : keys) {
        dict->setObject(value, key);
        // The map holds a bare pointer and takes no reference; value must outlive the lookups.
        map.emplace(key, value);
    }
    runAgainstBaseline(
        state,
        [&] {
            for (intptr_t key : keys) benchmark::DoNotOptimize(dict->objectForKey(key));
        },
        [&] {
            // The result of find is dereferenced unchecked, which holds because every key was
            // inserted above.
            for (intptr_t key : keys) benchmark::DoNotOptimize(map.find(key)->second);
        });
    dict->release();
    value->release();
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_CCDictionaryLookupInt10k)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Lookups of 10,000 text keys shaped like table ids ("100007").
static void BM_CCDictionaryLookupText10k(benchmark::State& state) {
    const std::vector<std::string> keys = textKeys();
    CCObject* value = new CCObject();
    CCDictionary* dict = new CCDictionary();
    std::unordered_map<std::string, CCObject*> map;
    for (const std::string& key : keys) {
        dict->setObject(value, key);
        map.emplace(key, value);
    }
    runAgainstBaseline(
        state,
        [&] {
            for (const std::string& key : keys) benchmark::DoNotOptimize(dict->objectForKey(key));
        },
        [&] {
            for (const std::string& key : keys) benchmark::DoNotOptimize(map.find(key)->second);
        });
    // Released only after the timing, since both callables capture these locals by reference.
    dict->release();
    value->release();
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_CCDictionaryLookupText10k)->UseManualTime()->Unit(benchmark::kMicrosecond);
