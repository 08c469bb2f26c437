// The probe assets.bundle_up_to_date: regenerates the real manifests into a temporary folder
// and compares every file, byte for byte, with the build's bundle; then checks that every path
// the bundle steps list is in the bundle and that the bundle holds nothing else outside demo/.
// One line per difference, then "bundle_up_to_date: N files, M differences".  A difference means the bundle was not
// rebuilt after a manifest, table or generator change, or that the generator is not
// deterministic.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/support/CCLog.h"
#include "tools/gen_game_assets/Generator.h"
#include "tools/gen_game_assets/Manifest.h"

namespace {

void removeTree(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (dir != nullptr) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            std::string child = path + "/" + name;
            struct stat info;
            if (lstat(child.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
                removeTree(child);
            } else {
                unlink(child.c_str());
            }
        }
        closedir(dir);
    }
    rmdir(path.c_str());
}

}  // namespace

int main() {
    engine::DiscardLogSink quiet;
    engine::setLogSink(&quiet);
    const std::string source = GAME_SOURCE_DIR;
    const std::string bundle = GAME_BUNDLE_DIR;
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/bundle-up-to-date-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        perror("bundle_up_to_date: mkdtemp");
        return 1;
    }
    const std::string scratch = buffer.data();

    assetgen::DataSources data(source + "/resources/config");
    assetgen::Manifest manifest;
    assetgen::Error error;
    assetgen::Stats stats;
    std::string message;
    if (!assetgen::readManifestFiles(assetgen::manifestFilesIn(source + "/resources/assets"), data, &manifest, &error)) {
        printf("%s\n", error.text().c_str());
        removeTree(scratch);
        return 1;
    }
    if (!assetgen::generateAssets(manifest, scratch, &stats, &message)) {
        printf("bundle_up_to_date: %s\n", message.c_str());
        removeTree(scratch);
        return 1;
    }
    int differences = 0;
    for (const std::string& path : stats.paths) {
        std::string fresh;
        std::string built;
        assetgen::readFileBytes(scratch + "/" + path, &fresh);
        if (!assetgen::readFileBytes(bundle + "/" + path, &built)) {
            printf("missing %s\n", path.c_str());
            ++differences;
        } else if (built != fresh) {
            printf("differs %s (%zu bytes in the bundle, %zu regenerated)\n", path.c_str(), built.size(), fresh.size());
            ++differences;
        }
    }
    // What the last build's generator recorded must be what the manifests give now.
    std::string recorded;
    std::string expected;
    for (const std::string& path : stats.paths) expected += path + "\n";
    if (!assetgen::readFileBytes(GAME_BUNDLE_LISTS "/assets.list", &recorded) || recorded != expected) {
        printf("differs bundle-lists/assets.list\n");
        ++differences;
    }
    removeTree(scratch);

    // The steps' lists against the bundle: the prune step leaves nothing unlisted.
    std::vector<std::string> listed;
    for (const char* step : {"copy", "scenes", "assets"}) {
        std::string text;
        if (!assetgen::readFileBytes(std::string(GAME_BUNDLE_LISTS) + "/" + step + ".list", &text)) {
            printf("missing bundle-lists/%s.list\n", step);
            ++differences;
            continue;
        }
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            listed.push_back(line);
            struct stat info;
            if (stat((bundle + "/" + line).c_str(), &info) != 0) {
                printf("missing %s (listed by the %s step)\n", line.c_str(), step);
                ++differences;
            }
        }
    }
    std::sort(listed.begin(), listed.end());
    const std::vector<std::string> present = assetgen::listFilesBelow(bundle);
    for (const std::string& path : present) {
        if (path.compare(0, 5, "demo/") == 0) continue;
        if (!std::binary_search(listed.begin(), listed.end(), path)) {
            printf("unlisted %s\n", path.c_str());
            ++differences;
        }
    }
    printf("bundle_up_to_date: %zu files, %d differences\n", stats.paths.size(), differences);
    return differences == 0 ? 0 : 1;
}
