// Compressed data: the memory inflate of 1 MiB of text from the default 256 KiB hint, beside
// zlib's one-shot uncompress into a buffer already of the right size.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/support/ZipUtils.h"

namespace {

// Appends numbered names until the text reaches 1 MiB, then cuts it to exactly 1048576 bytes, so
// the last entry may be partial. Both benchmarks count that same figure as the bytes of one
// iteration.
const std::string& oneMiBText() {
    static const std::string text = [] {
        std::string t;
        for (size_t i = 0; t.size() < 1048576; ++i) t += "frame_" + std::to_string(i) + ".png ";
        t.resize(1048576);
        return t;
    }();
    return text;
}

const std::vector<unsigned char>& compressedText() {
    static const std::vector<unsigned char> packed = [] {
        const std::string& text = oneMiBText();
        // size goes in as the capacity, compressBound's worst case, and compress2 overwrites it
        // with the length written; the resize then drops the unused tail.
        uLongf size = compressBound(text.size());
        std::vector<unsigned char> out(size);
        compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 6);
        out.resize(size);
        return out;
    }();
    return packed;
}

}  // namespace

static void BM_InflateMemory_1MiB(benchmark::State& state) {
    const auto& packed = compressedText();
    for (auto _ : state) {
        // inflateMemory hands back a new array through out, so each pass must delete it or leak;
        // the baseline reuses one buffer.
        unsigned char* out = nullptr;
        const int n = engine::ZipUtils::inflateMemory(packed.data(), packed.size(), &out);
        benchmark::DoNotOptimize(n);
        delete[] out;
    }
    state.SetBytesProcessed(state.iterations() * 1048576);
}
BENCHMARK(BM_InflateMemory_1MiB);

static void BM_InflateMemory_1MiB_Baseline_uncompress(benchmark::State& state) {
    const auto& packed = compressedText();
    std::vector<unsigned char> out(1048576);
    for (auto _ : state) {
        // uncompress also replaces size with the length written, so the capacity is set afresh
        // each pass.
        uLongf size = out.size();
        const int err = uncompress(out.data(), &size, packed.data(), packed.size());
        benchmark::DoNotOptimize(err);
    }
    state.SetBytesProcessed(state.iterations() * 1048576);
}
BENCHMARK(BM_InflateMemory_1MiB_Baseline_uncompress);
