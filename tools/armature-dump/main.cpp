// armature-dump FILE [--relative]: reads one skeletal-animation export (JSON ".ExportJson" or
// ".json", XML ".xml", binary ".csb") through the armature data manager and prints the
// canonical text of every record it holds.  --relative adds what each file contributed and
// the sprite sheets it named (recorded, not loaded: no GL).  Exits 1 with a message when
// nothing was read.  Reader log lines go to standard error.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/PathChecks.h"
#include "engine/support/CCLog.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/datas/CCSpriteSheetLoader.h"
#include "tools/armature-dump/RecordDump.h"
#include "tools/common/StderrLog.h"

namespace {

// Reader lines to standard error; the object construction and destruction lines are dropped.
class StderrSink : public engine::LogSink {
public:
    void write(const char* line, size_t length) override {
        if (std::strstr(line, "++++++++ :") != nullptr || std::strstr(line, "-------- :") != nullptr) return;
        std::fwrite(line, 1, length, stderr);
    }
};

const char kUsage[] = "usage: armature-dump FILE [--relative]\n";

}  // namespace

int main(int argc, char** argv) {
    std::string file;
    bool relative = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--relative") {
            relative = true;
        } else if (file.empty() && !arg.empty() && arg[0] != '-') {
            file = arg;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (file.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // From here to the end of the process (records released at exit log too): never destroyed.
    static engine::LogSink* const sink = new StderrSink();
    engine::setLogSink(sink);
    engine::extension::CCSpriteSheetLoader::setLoadHook([](const std::string&, const std::string&) {});
    const std::string path = engine::platform::absolutePath(file);
    const std::string problem = engine::platform::inputFileProblem(path);
    if (!problem.empty()) {
        std::fprintf(stderr, "armature-dump: %s: %s\n", file.c_str(), problem.c_str());
        return 1;
    }
    auto* manager = engine::extension::CCArmatureDataManager::sharedArmatureDataManager();
    manager->addArmatureFileInfo(path.c_str());
    if (manager->getArmatureDatas()->count() == 0 && manager->getAnimationDatas()->count() == 0 &&
        manager->getTextureDatas()->count() == 0) {
        std::fprintf(stderr,
                     "armature-dump: %s: nothing was read (an empty or unreadable file, an unknown extension "
                     "or no records)\n",
                     file.c_str());
        return 1;
    }
    const std::string dump = armaturedump::recordDump(relative);
    std::fwrite(dump.data(), 1, dump.size(), stdout);
    return 0;
}
