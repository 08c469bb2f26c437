/*
 * Builds the hub's panels and pop-ups from makers that other code registers at run time. Two fixed
 * tables say how each type or kind is made, by a scene file with a loader or by a create()
 * function, and a registration that does not match its row is refused. makePanel and makePopup
 * then combine the row with the registered maker and return null when there is none. All
 * registrations live in one shared record, so a maker must be registered before the first request
 * for its node.
 */
#include "Classes/HubRegistry.h"

#include <array>
#include <string>

#include "Classes/PanelType.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "engine/support/CCLog.h"
#include "extensions/CCBReader/CCNodeLoader.h"

using namespace engine;

namespace {

// Also the row that buildRow returns for a type out of range, so such a type is treated like one
// without a panel.
constexpr PanelBuildRow kNoPanel{PanelBuild::None, nullptr, false};
constexpr PanelBuildRow kCreate{PanelBuild::Create, nullptr, false};

// The build table: which types come from a scene file (with its name and owner), which from
// a create(), and the two that have no panel.
constexpr std::array<PanelBuildRow, kPanelTypeCount> kBuildTable = {{
    {PanelBuild::SceneFile, "MainInterface", true},  // 0
    {PanelBuild::SceneFile, "diziListLayer", true},  // 1
    kCreate, kCreate, kCreate, kCreate, kCreate,     // 2 to 6
    kCreate, kCreate, kCreate, kCreate,              // 7 to 10
    kNoPanel,                                        // 11
    kCreate, kCreate, kCreate, kCreate,              // 12 to 15
    {PanelBuild::SceneFile, "LiudaoLayer", true},    // 16
    {PanelBuild::SceneFile, "TempleRun", false},     // 17
    kCreate,                                         // 18
    {PanelBuild::SceneFile, "MagicLevelUpPanel", false},
    {PanelBuild::SceneFile, "XianyouAdvancePanel", false},
    {PanelBuild::SceneFile, "HuashenPanel", false},
    {PanelBuild::SceneFile, "XianyouSalvationPanel", false},
    {PanelBuild::SceneFile, "XianyouCombinePanel", false},  // 23
    kCreate,                                                // 24
    kNoPanel,                                               // 25
    kCreate, kCreate, kCreate,                              // 26 to 28
}};

// The name is used only in log lines. The file decides how the kind is made: an empty one means
// create(), any other a loader.
struct PopupRow {
    const char* name;
    const char* file;  // "" for a create() kind
    bool withCommonFrame;
};

// Indexed by the numeric value of PopupKind, so the rows must keep the order of the enum. A new
// kind without a row would get a null file, and registerPopup and makePopup read its first
// character.
constexpr std::array<PopupRow, kPopupKindCount> kPopupTable = {{
    {"AwardList", "CommonInfo", false},
    {"SingleAward", "AwardInfoOne", true},
    {"Card", "", false},
    {"TenDraw", "", false},
    {"PlayerInfo", "PlayerInfo", true},
    {"SweepResult", "", false},
    {"MailWriter", "SendMailPanel", true},
    {"NpcInfo", "NPCInfo", true},
    {"LevelUpAward", "LvUpAwardPanel", false},
    {"NewFun", "NewFunPanel", true},
    {"HorseCard", "", false},
}};

struct Registrations {
    std::array<PanelMaker, kPanelTypeCount> panels{};
    std::array<PopupMaker, kPopupKindCount> popups{};
    CCNodeLoader* (*commonFrameLoader)() = nullptr;
    HubFrame frame{};
};

// Made on first use, so makers can be registered from static initialisers in any order. It is
// never deleted and thus stays usable while other statics are destroyed at exit.
Registrations& registrations() {
    static Registrations* r = new Registrations();
    return *r;
}

bool inRange(int type) {
    return type >= 0 && type < kPanelTypeCount;
}

// Gives -1 for an unknown kind. Callers must test for it before casting to size_t, where it would
// become a huge index.
int popupIndex(PopupKind kind) {
    const int index = static_cast<int>(kind);
    return (index >= 0 && index < kPopupKindCount) ? index : -1;
}

// Whether a maker carries exactly the member its kind needs.
template <class Maker>
bool fits(const Maker& maker, bool fromFile) {
    // A maker with both members set is refused, and so is one with neither.
    return fromFile ? (maker.loader != nullptr && maker.create == nullptr)
                    : (maker.create != nullptr && maker.loader == nullptr);
}

}  // namespace

const PanelBuildRow& HubRegistry::buildRow(int type) {
    return inRange(type) ? kBuildTable[static_cast<size_t>(type)] : kNoPanel;
}

bool HubRegistry::registerPanel(int type, const PanelMaker& maker) {
    const PanelBuildRow& row = buildRow(type);
    // Catches types 11 and 25 and every type out of range, so the index into the slots below needs
    // no range test of its own.
    if (row.kind == PanelBuild::None) {
        CCLog("hub: refused: panel type %d has no panel", type);
        return false;
    }
    // For example, type 17 comes from a scene file and needs a loader, while type 18 needs a
    // create function.
    if (!fits(maker, row.kind == PanelBuild::SceneFile)) {
        CCLog("hub: refused: panel type %d is made by %s", type,
              row.kind == PanelBuild::SceneFile ? "a loader" : "create()");
        return false;
    }
    PanelMaker& slot = registrations().panels[static_cast<size_t>(type)];
    // The first registration stays. To replace a maker, call forgetPanel first.
    if (slot.create != nullptr || slot.loader != nullptr) {
        CCLog("hub: refused: panel type %d is registered already", type);
        return false;
    }
    slot = maker;
    return true;
}

bool HubRegistry::hasPanel(int type) {
    if (!inRange(type)) return false;
    const PanelMaker& slot = registrations().panels[static_cast<size_t>(type)];
    return slot.create != nullptr || slot.loader != nullptr;
}

CCPanel* HubRegistry::makePanel(int type, CCObject* hub) {
    // Covers a type out of range and an empty slot at once, so the maker used below has the one
    // member its row needs.
    if (!hasPanel(type)) return nullptr;
    const PanelMaker& maker = registrations().panels[static_cast<size_t>(type)];
    const PanelBuildRow& row = buildRow(type);
    if (row.kind == PanelBuild::Create) return maker.create();
    // The hub is passed as owner only where the row asks for it: types 0, 1 and 16 get it, type 17
    // gets null. A root that is no CCPanel comes back as null.
    CCNode* root = GameHelper::createNodeFromCCB("ccb/", row.sceneName, maker.loader(), row.hubIsOwner ? hub : nullptr);
    return dynamic_cast<CCPanel*>(root);
}

const char* HubRegistry::popupFile(PopupKind kind) {
    const int index = popupIndex(kind);
    // An empty string means either an unknown kind or one made by create(); the result does not
    // tell them apart.
    return index < 0 ? "" : kPopupTable[static_cast<size_t>(index)].file;
}

bool HubRegistry::popupWithCommonFrame(PopupKind kind) {
    const int index = popupIndex(kind);
    return index >= 0 && kPopupTable[static_cast<size_t>(index)].withCommonFrame;
}

bool HubRegistry::registerPopup(PopupKind kind, const PopupMaker& maker) {
    const int index = popupIndex(kind);
    if (index < 0) {
        CCLog("hub: refused: pop-up kind %d is unknown", static_cast<int>(kind));
        return false;
    }
    const PopupRow& row = kPopupTable[static_cast<size_t>(index)];
    // The same test on the file name chooses the route in makePopup, so a maker accepted here
    // always fits the call made there.
    if (!fits(maker, row.file[0] != '\0')) {
        CCLog("hub: refused: pop-up %s is made by %s", row.name, row.file[0] != '\0' ? "a loader" : "create()");
        return false;
    }
    PopupMaker& slot = registrations().popups[static_cast<size_t>(index)];
    if (slot.create != nullptr || slot.loader != nullptr) {
        CCLog("hub: refused: pop-up %s is registered already", row.name);
        return false;
    }
    slot = maker;
    return true;
}

bool HubRegistry::hasPopup(PopupKind kind) {
    const int index = popupIndex(kind);
    if (index < 0) return false;
    const PopupMaker& slot = registrations().popups[static_cast<size_t>(index)];
    return slot.create != nullptr || slot.loader != nullptr;
}

// Takes one of three routes: create(), a scene file alone, or a scene file that embeds the common
// frame and needs a second loader for it.
CCNode* HubRegistry::makePopup(PopupKind kind) {
    if (!hasPopup(kind)) return nullptr;
    const PopupRow& row = kPopupTable[static_cast<size_t>(popupIndex(kind))];
    const PopupMaker& maker = registrations().popups[static_cast<size_t>(popupIndex(kind))];
    if (row.file[0] == '\0') return maker.create();
    if (!row.withCommonFrame) return GameHelper::createNodeFromCCB("ccb/", row.file, maker.loader(), nullptr);
    // Fetched before the pop-up's own loader is made, so a missing frame loader ends the call with
    // nothing built.
    CCNodeLoader* frameLoader = makeCommonFrameLoader();
    if (frameLoader == nullptr) {
        CCLog("hub: pop-up %s needs the common frame's loader; none is registered", row.name);
        return nullptr;
    }
    return GameHelper::createNodeFromCCB("ccb/", row.file, maker.loader(), nullptr, "CommonInfo", frameLoader);
}

// Unlike the panel and pop-up slots, a second call simply replaces the first, and null removes the
// loader.
void HubRegistry::registerCommonFrameLoader(CCNodeLoader* (*loader)()) {
    registrations().commonFrameLoader = loader;
}

CCNodeLoader* HubRegistry::makeCommonFrameLoader() {
    return registrations().commonFrameLoader != nullptr ? registrations().commonFrameLoader() : nullptr;
}

void HubRegistry::registerFrame(const HubFrame& frame) {
    registrations().frame = frame;
}

// Refers to the stored frame itself, so a later registerFrame or clearAll changes what the caller
// sees. Before any registration it holds the default values.
const HubFrame& HubRegistry::frame() {
    return registrations().frame;
}

// Empties the slot so that registerPanel accepts the type again; a type out of range is ignored.
void HubRegistry::forgetPanel(int type) {
    if (inRange(type)) registrations().panels[static_cast<size_t>(type)] = PanelMaker();
}

void HubRegistry::forgetPopup(PopupKind kind) {
    const int index = popupIndex(kind);
    if (index >= 0) registrations().popups[static_cast<size_t>(index)] = PopupMaker();
}

// Resets the common frame loader and the frame as well as all makers. The record is overwritten in
// place, so references from frame() stay valid.
void HubRegistry::clearAll() {
    registrations() = Registrations();
}

