// award-dump [--resources DIR] LIST...: loads the game's settings, language file and rules
// tables as start-up does, from the bundle beside the program or DIR, and prints the display
// record of every award of each award list ("type:id:count" joined by "|") as one JSON line
// with the record's fields.  The engine's log lines go to standard error.  Exit 0 on success,
// 1 when DIR is not a folder, 2 for bad usage.
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameCfg.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/AwardData.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/support/CCLog.h"
#include "tools/common/BundleFolder.h"
#include "tools/common/StderrLog.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: award-dump [--resources DIR] AWARD_LIST...\n");
    return 2;
}

// A JSON string literal of `text` (quotes, backslashes and control characters escaped).
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string json(const AwardData& award) {
    return "{\"type\":" + std::to_string(award.type) + ",\"code\":" + quoted(award.code) +
           ",\"quality\":" + quoted(award.quality) + ",\"name\":" + quoted(award.name) +
           ",\"count\":" + quoted(award.count) + ",\"description\":" + quoted(award.description) +
           ",\"id\":" + quoted(award.id) + ",\"displayMode\":" + std::to_string(award.displayMode) +
           ",\"iconStyle\":" + quoted(award.iconStyle) + ",\"isSoul\":" + (award.isSoul ? "true" : "false") + "}";
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources;
    std::vector<std::string> lists;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--resources" && i + 1 < argc && resources.empty()) {
            resources = argv[++i];
            if (resources.empty()) return usage();
        } else if (arg.rfind("--", 0) == 0) {
            return usage();
        } else {
            lists.push_back(arg);
        }
    }
    if (lists.empty()) return usage();

    if (!resources.empty() && !tools::useBundleFolder("award-dump", "--resources", resources)) return 1;
    engine::CCPoolManager::sharedPoolManager()->push();
    GameCfg::getInstance();
    LangMgr::getInstance()->loadLangFile();
    ConfigHelper reader;
    loadAllConfigTables(&reader);

    for (const std::string& list : lists) {
        auto* awards = new engine::CCArray();
        GameHelper::parseAwardList(awards, list);
        for (unsigned i = 0; i < awards->count(); ++i) {
            std::printf("%s\n", json(*static_cast<AwardData*>(awards->objectAtIndex(i))).c_str());
        }
        awards->release();
    }
    std::fflush(stdout);
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
