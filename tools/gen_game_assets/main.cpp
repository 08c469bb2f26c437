// gen_game_assets OUT_DIR --tables DIR [--record FILE] MANIFEST...
// Writes every sprite sheet, image and sound the manifests list into OUT_DIR (the bundle) and,
// with --record, the sorted list of bundle paths it produced into FILE.  DIR is the rules
// tables' folder; game.cfg and the language file are read from its parent.
// Prints "assets: S sheets F frames I images N sounds A armatures, B bytes, T ms".
// Exit status: 0; 1 with "file:line: message" for a manifest error (or a plain message when a
// file cannot be written); 2 for bad usage.
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/PathChecks.h"
#include "engine/support/CCLog.h"
#include "tools/gen_game_assets/Generator.h"
#include "tools/gen_game_assets/Manifest.h"

namespace {

const char kUsage[] = "usage: gen_game_assets OUT_DIR --tables DIR [--record FILE] MANIFEST...\n";

// Engine lines go to standard error, without the object construction and destruction lines
// that every container of a sheet's property list would add.
class ToolLogSink final : public engine::LogSink {
public:
    void write(const char* line, size_t length) override {
        std::string_view text(line, length);
        if (text.find("++++++++ : ") != std::string_view::npos || text.find("-------- : ") != std::string_view::npos) {
            return;
        }
        fwrite(line, 1, length, stderr);
    }
};

bool makeFolderPath(const std::string& path) {
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        std::string folder = path.substr(0, at);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
    ToolLogSink sink;
    engine::setLogSink(&sink);
    // The sink lives on this frame: it is taken out again on every return, since objects built
    // before main (such as the touch slots' dictionary) log their destruction after main.
    struct SinkRestore {
        ~SinkRestore() { engine::setLogSink(nullptr); }
    } restore;
    std::string out;
    std::string tables;
    std::string record;
    std::vector<std::string> manifests;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--tables" || arg == "--record") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                fputs(kUsage, stderr);
                return 2;
            }
            (arg == "--tables" ? tables : record) = engine::platform::absolutePath(argv[++i]);
        } else if (!arg.empty() && arg[0] == '-') {
            fputs(kUsage, stderr);
            return 2;
        } else if (out.empty()) {
            if (arg.empty()) {
                fputs(kUsage, stderr);
                return 2;
            }
            out = engine::platform::absolutePath(arg);
        } else {
            manifests.push_back(engine::platform::absolutePath(arg));
        }
    }
    if (out.empty() || tables.empty()) {
        fputs(kUsage, stderr);
        return 2;
    }
    auto start = std::chrono::steady_clock::now();

    assetgen::DataSources data(tables);
    assetgen::Manifest manifest;
    assetgen::Error error;
    if (!assetgen::readManifestFiles(manifests, data, &manifest, &error)) {
        fprintf(stderr, "%s\n", error.text().c_str());
        return 1;
    }
    if (!makeFolderPath(out)) {
        fprintf(stderr, "gen_game_assets: cannot create %s\n", out.c_str());
        return 1;
    }
    assetgen::Stats stats;
    std::string message;
    if (!assetgen::generateAssets(manifest, out, &stats, &message)) {
        fprintf(stderr, "gen_game_assets: %s\n", message.c_str());
        return 1;
    }
    if (!record.empty()) {
        std::string list;
        for (const std::string& path : stats.paths) list += path + "\n";
        size_t slash = record.rfind('/');
        std::string folder = record.substr(0, slash);
        if (!makeFolderPath(folder) ||
            !assetgen::replaceIfDifferent(folder, record.substr(slash + 1), list, nullptr, &message)) {
            fprintf(stderr, "gen_game_assets: cannot write %s %s\n", record.c_str(), message.c_str());
            return 1;
        }
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    printf("assets: %d sheets %d frames %d images %d sounds %d armatures, %" PRIu64 " bytes, %lld ms\n", stats.sheets,
           stats.frames, stats.images, stats.sounds, stats.armatures, stats.bytes, static_cast<long long>(ms));
    return 0;
}
