/*
 * Maps cell kinds and pop-up kinds to a loader and a class test, and builds nodes by reading scene
 * files through them. Registration fills one shared state and refuses duplicates; building looks
 * the kind up, reads its file and checks the root's class before handing it out, with null for a
 * failure. The same state holds the build counts and the keys of lines already logged, so a
 * snapshot, restore or clear covers those too.
 */
#include "Classes/framework/uiControl/ToolkitRegistry.h"

#include <map>
#include <set>

#include "Classes/framework/uiControl/CellKinds.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/support/CCLog.h"

using namespace engine;

struct ToolkitRegistry::State {
    struct CellMaker {
        CCNodeLoader* (*loader)() = nullptr;
        bool (*isA)(CCNode*) = nullptr;
    };
    std::map<int, CellMaker> cells;
    std::map<int, int> builds;
    // Indexed by the enum's value; a null loader marks a free slot.
    ToolkitPopupMaker popups[kToolkitPopupCount];
    CCNode* (*battlePowerCreate)() = nullptr;
    bool (*battlePowerIsA)(CCNode*) = nullptr;
    std::set<std::string> logged;
};

namespace {

ToolkitRegistry::State& state() {
    static ToolkitRegistry::State value;
    return value;
}

// In the order of ToolkitPopup, since the enum's value is the index. A new kind needs its entry at
// the same position here and a larger kToolkitPopupCount.
const char* const kPopupFiles[kToolkitPopupCount] = {
    "HorseInfo", "ItemInfo", "EquipInfoPanel", "MagicInfoPanel", "RechargeInfo", "BaseInfoChangeName",
};

// Guards the arrays against a value cast from outside the enum: 0 to 5 pass, while 6 or -1 gives
// -1.
int popupIndex(ToolkitPopup kind) {
    const int index = static_cast<int>(kind);
    return index >= 0 && index < kToolkitPopupCount ? index : -1;
}

void noCell(int kind) {
    if (ToolkitRegistry::firstTime("cell " + std::to_string(kind))) CCLog("cell kind %d: no cell class", kind);
}

}  // namespace

// A kind must have a row before it is stored, because registeredSceneFiles later reads that row
// without a null test.
bool ToolkitRegistry::registerCellKind(int kind, CCNodeLoader* (*loader)(), bool (*isA)(CCNode*)) {
    if (cellkinds::row(kind) == nullptr) {
        CCLog("toolkit registry: cell kind %d is not defined", kind);
        return false;
    }
    if (loader == nullptr || isA == nullptr) {
        CCLog("toolkit registry: cell kind %d without a loader or class test", kind);
        return false;
    }
    if (state().cells.count(kind) != 0) {
        CCLog("toolkit registry: cell kind %d registered already", kind);
        return false;
    }
    state().cells[kind] = State::CellMaker{loader, isA};
    return true;
}

bool ToolkitRegistry::hasCellKind(int kind) {
    return state().cells.count(kind) != 0;
}

TableCell* ToolkitRegistry::buildCell(int kind) {
    const cellkinds::Row* row = cellkinds::row(kind);
    auto found = state().cells.find(kind);
    if (row == nullptr || found == state().cells.end()) {
        noCell(kind);
        return nullptr;
    }
    CCNode* root = GameHelper::createNodeFromCCB("ccb/", row->sceneFile, found->second.loader(), nullptr, "",
                                                 nullptr, "", nullptr);
    // The registered class test runs first, then the cast: a root of the right class that is no
    // TableCell still ends as null. A refused root needs no release here, being autoreleased.
    TableCell* cell = root != nullptr && found->second.isA(root) ? dynamic_cast<TableCell*>(root) : nullptr;
    if (cell == nullptr) {
        noCell(kind);
        return nullptr;
    }
    // Counted only after both checks, so a failed build leaves the count alone.
    ++state().builds[kind];
    return cell;
}

int ToolkitRegistry::buildCount(int kind) {
    auto found = state().builds.find(kind);
    return found == state().builds.end() ? 0 : found->second;
}

const char* ToolkitRegistry::popupFile(ToolkitPopup kind) {
    const int index = popupIndex(kind);
    return index < 0 ? "" : kPopupFiles[index];
}

bool ToolkitRegistry::registerPopup(ToolkitPopup kind, const ToolkitPopupMaker& maker) {
    const int index = popupIndex(kind);
    if (index < 0) {
        CCLog("toolkit registry: pop-up kind %d is not known", static_cast<int>(kind));
        return false;
    }
    if (maker.loader == nullptr || maker.isA == nullptr) {
        CCLog("toolkit registry: pop-up %s without a loader or class test", kPopupFiles[index]);
        return false;
    }
    if (state().popups[index].loader != nullptr) {
        CCLog("toolkit registry: pop-up %s registered already", kPopupFiles[index]);
        return false;
    }
    state().popups[index] = maker;
    return true;
}

bool ToolkitRegistry::hasPopup(ToolkitPopup kind) {
    const int index = popupIndex(kind);
    return index >= 0 && state().popups[index].loader != nullptr;
}

// An unknown kind gives null without a log line, as it has no file name to report.
CCNode* ToolkitRegistry::makePopup(ToolkitPopup kind) {
    const int index = popupIndex(kind);
    if (index < 0) return nullptr;
    const ToolkitPopupMaker& maker = state().popups[index];
    CCNode* root = nullptr;
    if (maker.loader != nullptr) {
        root = GameHelper::createNodeFromCCB("ccb/", kPopupFiles[index], maker.loader(), nullptr, "CommonInfo",
                                             CommonInfoLoader::loader());
        if (root != nullptr && !maker.isA(root)) root = nullptr;
    }
    // The prefix keeps these keys apart from the "cell 7" style keys of noCell, which share the
    // same set.
    if (root == nullptr && firstTime(std::string("popup ") + kPopupFiles[index])) {
        CCLog("tip host: no pop-up %s", kPopupFiles[index]);
    }
    return root;
}

bool ToolkitRegistry::registerBattlePowerPopup(CCNode* (*create)(), bool (*isA)(CCNode*)) {
    if (create == nullptr || isA == nullptr) {
        CCLog("toolkit registry: battle-power pop-up without a maker or class test");
        return false;
    }
    if (state().battlePowerCreate != nullptr) {
        CCLog("toolkit registry: battle-power pop-up registered already");
        return false;
    }
    // Both pointers are stored together, so a non-null maker implies a class test.
    state().battlePowerCreate = create;
    state().battlePowerIsA = isA;
    return true;
}

bool ToolkitRegistry::hasBattlePowerPopup() {
    return state().battlePowerCreate != nullptr;
}

CCNode* ToolkitRegistry::makeBattlePowerPopup() {
    return state().battlePowerCreate != nullptr ? state().battlePowerCreate() : nullptr;
}

bool ToolkitRegistry::isBattlePowerPopup(CCNode* node) {
    return node != nullptr && state().battlePowerIsA != nullptr && state().battlePowerIsA(node);
}

std::vector<std::string> ToolkitRegistry::registeredSceneFiles() {
    std::vector<std::string> files;
    for (const auto& entry : state().cells) {
        files.push_back(std::string("ccb/") + cellkinds::row(entry.first)->sceneFile + ".ccbi");
    }
    for (int i = 0; i < kToolkitPopupCount; ++i) {
        if (state().popups[i].loader != nullptr) files.push_back(std::string("ccb/") + kPopupFiles[i] + ".ccbi");
    }
    return files;
}

// The caller owns the copy until restore takes it. Restore deletes it, so a snapshot can be given
// back only once.
ToolkitRegistry::State* ToolkitRegistry::snapshot() {
    return new State(state());
}

// Replaces rather than merges: registrations made since the snapshot are dropped, and the log keys
// go back as well, so a line may appear again.
void ToolkitRegistry::restore(State* saved) {
    if (saved == nullptr) return;
    state() = *saved;
    delete saved;
}

void ToolkitRegistry::clearAll() {
    state() = State();
}

// Asking also records the key: insert reports whether it was new, so a second call with "cell 7"
// answers false.
bool ToolkitRegistry::firstTime(const std::string& key) {
    return state().logged.insert(key).second;
}
