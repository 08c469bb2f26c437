// config-dump [--bundle DIR] [--lookup KIND ID | --text ID]: loads the game's settings,
// language file and rules tables as start-up does, from the default bundle (beside the
// program) or DIR, with the engine's log lines on standard error.
//   (no option)        one line per table in load order: "<n> config/<file> <manager> <rows>"
//   --lookup KIND ID   the template a lookup of KIND (item, equip, magic, horse, npc) answers:
//                      "<typeID> <name>", then " <description>" when the row has one, then
//                      " fallback" when a fallback template answered for an id without a row
//                      of its own (names and descriptions hold no blank, so the line splits)
//   --text ID          the language text of ID
// A table that cannot be opened loads empty (its "cannot open" line on standard error) and the
// run goes on.  Exit 0 on success, 1 when DIR is not a folder or a looked-up id or text has no
// answer, 2 for bad usage.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameCfg.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/support/CCLog.h"
#include "tools/common/BundleFolder.h"
#include "tools/common/StderrLog.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: config-dump [--bundle DIR] [--lookup item|equip|magic|horse|npc ID | --text ID]\n");
    return 2;
}

// A decimal id without sign or other characters.
bool parseId(const char* text, long* out) {
    if (text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value > 0x7FFFFFFF) return false;
    *out = value;
    return true;
}

// The fields of a looked-up record that the tool prints.
struct Answer {
    const std::string* typeID = nullptr;
    const std::string* name = nullptr;
    const std::string* description = nullptr;
};

template <typename Record>
void answerWith(const Record* record, Answer* out) {
    if (record != nullptr) *out = {&record->typeID, &record->name, &record->description};
}

// The record a lookup of `kind` answers; false for an unknown kind.
bool lookup(const std::string& kind, const std::string& id, Answer* out) {
    if (kind == "item") {
        answerWith(ItemManager::getInstance()->getItemData(id), out);
    } else if (kind == "equip") {
        answerWith(ItemManager::getInstance()->getEquipData(id), out);
    } else if (kind == "magic") {
        answerWith(ItemManager::getInstance()->getMagicData(id), out);
    } else if (kind == "horse") {
        answerWith(HorseManager::getInstance()->getHorseData(id), out);
    } else if (kind == "npc") {
        answerWith(PersonManager::getInstance()->getNpcData(id), out);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string bundle;
    std::string kind;
    long id = -1;
    bool text = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--bundle" && i + 1 < argc && bundle.empty()) {
            bundle = argv[++i];
            if (bundle.empty()) return usage();
        } else if (arg == "--lookup" && i + 2 < argc && kind.empty() && !text) {
            kind = argv[++i];
            if (!parseId(argv[++i], &id)) return usage();
            if (kind != "item" && kind != "equip" && kind != "magic" && kind != "horse" && kind != "npc") return usage();
        } else if (arg == "--text" && i + 1 < argc && kind.empty() && !text) {
            text = true;
            if (!parseId(argv[++i], &id)) return usage();
        } else {
            return usage();
        }
    }

    if (!bundle.empty() && !tools::useBundleFolder("config-dump", "--bundle", bundle)) return 1;
    engine::CCPoolManager::sharedPoolManager()->push();

    GameCfg::getInstance();
    LangMgr::getInstance()->loadLangFile();
    ConfigHelper reader;
    loadAllConfigTables(&reader);

    int status = 0;
    if (text) {
        const char* value = LangMgr::getInstance()->getString(static_cast<int>(id));
        if (value == nullptr) {
            std::fprintf(stderr, "config-dump: no text %ld\n", id);
            status = 1;
        } else {
            std::printf("%s\n", value);
        }
    } else if (!kind.empty()) {
        const std::string key = std::to_string(id);
        Answer answer;
        lookup(kind, key, &answer);
        if (answer.typeID == nullptr) {
            std::fprintf(stderr, "config-dump: no %s %s and no fallback\n", kind.c_str(), key.c_str());
            status = 1;
        } else {
            std::printf("%s %s%s%s%s\n", answer.typeID->c_str(), answer.name->c_str(),
                        answer.description->empty() ? "" : " ", answer.description->c_str(),
                        *answer.typeID == key ? "" : " fallback");
        }
    } else {
        int n = 0;
        for (const LoadedTable& table : loadedTables()) {
            std::printf("%d config/%s %s %d\n", ++n, table.file, table.manager, table.rows());
        }
    }
    std::fflush(stdout);
    engine::CCPoolManager::sharedPoolManager()->pop();
    return status;
}
