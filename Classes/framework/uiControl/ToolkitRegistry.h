#pragma once
// The classes of the game's screens that the toolkit builds (list cells by kind, the shared
// pop-ups of the pop-up host) enter the toolkit only through this registry, filled once at
// start-up (wireGameServices).  The toolkit never includes their headers.
//
//   ToolkitRegistry::registerCellKind(7, toolkit::loaderOf<MailCellLoader>, toolkit::isA<MailCell>);
//   ToolkitRegistry::registerPopup(ToolkitPopup::RechargeInfo,
//                                  {toolkit::loaderOf<RechargeInfoLoader>, toolkit::isA<RechargeInfo>});
//
// Main thread only.
#include <string>
#include <vector>

namespace engine {
class CCNode;
class CCNodeLoader;
}  // namespace engine
class TableCell;

// The shared pop-ups the host opens by notification, each read from "ccb/" + its file with
// its class's loader and the common frame's.
enum class ToolkitPopup {
    HorseInfo,
    ItemInfo,
    EquipInfoPanel,
    MagicInfoPanel,
    RechargeInfo,
    BaseInfoChangeName,
};
constexpr int kToolkitPopupCount = 6;

// A class the toolkit reads from a scene file: a new autoreleased loader of the class, and
// the test that a read root is of the class.
struct ToolkitPopupMaker {
    engine::CCNodeLoader* (*loader)() = nullptr;
    bool (*isA)(engine::CCNode*) = nullptr;
};

class ToolkitRegistry {
public:
    ToolkitRegistry() = delete;

    // ---- List cells by kind ----

    // Registers the cell class of `kind`.  Refused (false, one log line) for an undefined
    // kind, a kind registered already and a null loader or class test.
    static bool registerCellKind(int kind, engine::CCNodeLoader* (*loader)(), bool (*isA)(engine::CCNode*));
    static bool hasCellKind(int kind);
    // A new list cell of `kind` read from the kind's scene file, autoreleased, or null: the kind
    // is undefined or unregistered, the file cannot be read, or its root is not the kind's
    // class (or no TableCell).  Each null logs "cell kind %d: no cell class" once per kind.
    static TableCell* buildCell(int kind);
    // How many list cells of `kind` were built so far.
    static int buildCount(int kind);

    // ---- Shared pop-ups ----

    // The scene file a pop-up is read from (under "ccb/").
    static const char* popupFile(ToolkitPopup kind);
    // Registers the class of `kind`.  Refused (false, one log line) for an unknown kind, a
    // second registration and a null loader or class test.
    static bool registerPopup(ToolkitPopup kind, const ToolkitPopupMaker& maker);
    static bool hasPopup(ToolkitPopup kind);
    // A new pop-up of `kind`, autoreleased, read with its loader and the common frame's and no
    // owner; null (logged once per kind) when the kind has no class, the read fails or the
    // root is not of the class.
    static engine::CCNode* makePopup(ToolkitPopup kind);

    // ---- The battle-power change pop-up ----

    // Registers the class the effect layer shows when the battle power changed: a maker of a
    // new autoreleased pop-up (it reads both values when made) and the test for the class.
    // Refused (false, one log line) for a null maker or test and a second registration.
    static bool registerBattlePowerPopup(engine::CCNode* (*create)(), bool (*isA)(engine::CCNode*));
    static bool hasBattlePowerPopup();
    // A new pop-up, or null when none is registered (or the maker fails).
    static engine::CCNode* makeBattlePowerPopup();
    // Whether `node` is of the registered class; false when none is registered.
    static bool isBattlePowerPopup(engine::CCNode* node);

    // The scene files ("ccb/NAME.ccbi") of every registered cell kind and pop-up, for the check
    // that the bundle holds them.
    static std::vector<std::string> registeredSceneFiles();

    // Everything registered and counted, for tests that fill the registry for a scope.
    struct State;
    static State* snapshot();
    static void restore(State* state);  // takes the snapshot back and deletes it
    static void clearAll();

    // True the first time `key` is asked for (until clearAll or restore): the toolkit's
    // once-per-kind log lines.
    static bool firstTime(const std::string& key);
};

namespace toolkit {

// Adapters for the registration of a class: the loader class's static loader() as a plain
// loader maker, and the test for the class.
template <class Loader>
engine::CCNodeLoader* loaderOf() {
    return Loader::loader();
}
template <class T>
bool isA(engine::CCNode* node) {
    return dynamic_cast<T*>(node) != nullptr;
}

}  // namespace toolkit
