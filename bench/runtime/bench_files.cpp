// File layer: a fullPathForFilename cache hit beside an unordered_map find, a miss and the
// stat calls it costs, a 500-frame sprite-sheet plist read beside tinyxml2's parse of the same
// text, and a user-default read under its mutex.
#include <benchmark/benchmark.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchRatio.h"
#include "engine/base/CCObject.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCPlist.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"

namespace {

// A scratch bundle with a few files, removed at exit.
const std::string& scratchBundle() {
    static const std::string root = [] {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/bench-files-XXXXXX";
        // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable buffer. Copying
        // the string's characters leaves out the terminator, which is therefore pushed separately.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) == nullptr) std::abort();
        std::string path = buf.data();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchBundle(), ec);
        });
        return path;
    }();
    return root;
}

// These 64 names serve both to create the files and to look them up, so the cache-hit benchmark
// asks only for files that exist.
const std::vector<std::string>& resourceNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (int i = 0; i < 64; ++i) out.push_back("ui/buttons/button_" + std::to_string(i) + "_normal.png");
        return out;
    }();
    return names;
}

// Runs its setup on the first call only; the hit and miss benchmarks then share one instance with
// the same search settings.
engine::CCFileUtils* utilsWithFiles() {
    static engine::CCFileUtils* utils = [] {
        const std::string& root = scratchBundle();
        for (const auto& name : resourceNames()) {
            // An ofstream does not create directories, so the parent has to exist first. The
            // temporary stream closes at the end of its statement, which puts the file in place
            // before any lookup.
            std::filesystem::create_directories(std::filesystem::path(root + "/res/" + name).parent_path());
            std::ofstream(root + "/res/" + name) << "x";
        }
        engine::CCFileUtilsLinux::setBundleRoot(root);
        engine::CCFileUtils* u = engine::CCFileUtils::sharedFileUtils();
        // The files sit under res, the second entry, so the writable directory listed ahead of it
        // holds none of them.
        u->setSearchPaths({root + "/writable", "res", "shared", "extra"});
        u->setSearchResolutionsOrder({"hd", "sd"});
        return u;
    }();
    return utils;
}

// Builds the plist text in memory, one dictionary per frame, so the caller sets the size of the
// input through frames alone.
std::string spriteSheetPlist(int frames) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    for (int i = 0; i < frames; ++i) {
        // Lays the frames out 25 to a row on a 40-pixel pitch: frame 27 gets x = 2 * 40 = 80 and y
        // = 1 * 40 = 40. With 500 frames the last one lands at 960,760.
        const int x = (i % 25) * 40, y = (i / 25) * 40;
        text += "\t\t<key>frame_" + std::to_string(i) + ".png</key>\n\t\t<dict>\n";
        text += "\t\t\t<key>frame</key>\n\t\t\t<string>{{" + std::to_string(x) + "," + std::to_string(y) +
                "},{38,38}}</string>\n";
        text += "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n";
        text += "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n";
        // A 38-pixel frame placed at 1,1 in a 40-pixel source leaves one pixel on every side,
        // which agrees with the zero offset above.
        text += "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{1,1},{38,38}}</string>\n";
        text += "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{40,40}</string>\n";
        text += "\t\t</dict>\n";
    }
    text += "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
            "\t\t<key>textureFileName</key>\n\t\t<string>sheet.png</string>\n\t</dict>\n</dict>\n</plist>\n";
    return text;
}

}  // namespace

// A cache hit against its like-for-like floor: a find in a plain map plus the copy of the
// path that the lookup's std::string result must make.
static void BM_FullPathForFilename_CacheHit(benchmark::State& state) {
    engine::CCFileUtils* utils = utilsWithFiles();
    std::unordered_map<std::string, std::string> baseline;
    // Resolving each name here fills the plain map and also makes the first lookup of every name
    // before timing starts, so the timed lookups are repeats.
    for (const auto& name : resourceNames()) baseline[name] = utils->fullPathForFilename(name.c_str());
    const auto& names = resourceNames();
    runAgainstBaseline(
        state,
        [&] {
            for (const auto& name : names) benchmark::DoNotOptimize(utils->fullPathForFilename(name.c_str()));
        },
        [&] {
            // The find result is dereferenced unchecked, which holds because the map was filled
            // from this same list of names.
            for (const auto& name : names) benchmark::DoNotOptimize(std::string(baseline.find(name)->second));
        });
    // One iteration resolves the whole list, so the item count is scaled by its length to give a
    // rate per lookup.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
// Manual time makes the library use the durations reported to it instead of its own clock around
// the loop, as each pass here involves two workloads.
BENCHMARK(BM_FullPathForFilename_CacheHit)->UseManualTime();

// A name found nowhere tries every search path with every resolution directory, one stat each.
static void BM_FullPathForFilename_Miss(benchmark::State& state) {
    engine::CCFileUtils* utils = utilsWithFiles();
    for (auto _ : state) benchmark::DoNotOptimize(utils->fullPathForFilename("ui/missing.png"));
    // The counter is worked out from the sizes of the two configured lists, not measured.
    state.counters["stat_calls"] = static_cast<double>(utils->getSearchPaths().size() *
                                                       utils->getSearchResolutionsOrder().size());
}
BENCHMARK(BM_FullPathForFilename_Miss);

static void BM_SpriteSheetPlist_500Frames(benchmark::State& state) {
    // Built once outside the timed work; both parsers read this same buffer.
    const std::string text = spriteSheetPlist(500);
    runAgainstBaseline(
        state,
        [&] {
            engine::CCObject* root = engine::plist::read(text.data(), text.size());
            benchmark::DoNotOptimize(root);
            // The caller releases the tree that read returns, and a null result is skipped. The
            // tinyxml2 document is likewise destroyed within its own lambda, so both sides build
            // and free their result.
            if (root != nullptr) root->release();
        },
        [&] {
            tinyxml2::XMLDocument document;
            benchmark::DoNotOptimize(document.Parse(text.data(), text.size()));
        });
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SpriteSheetPlist_500Frames)->UseManualTime();

static void BM_UserDefault_GetStringForKey(benchmark::State& state) {
    const std::string root = scratchBundle();
    // The order matters: the variables point into the scratch directory, overwriting existing
    // values, before the shared instance is purged and fetched again, so that the new one can pick
    // them up.
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    engine::CCUserDefault::purgeSharedUserDefault();
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    // Stored before the loop so that the timed reads ask for a key that has a value.
    defaults->setStringForKey("s1", "3");
    for (auto _ : state) benchmark::DoNotOptimize(defaults->getStringForKey("s1"));
}
BENCHMARK(BM_UserDefault_GetStringForKey);
