#pragma once
// How the hub's panels and pop-ups are made.  Every class of the family has either a static
// create() (panelCreate below) or a loader that the scene reader asks for a new node while it
// reads the class's scene file (CCNodeLoaderFor: its createNode ignores its arguments and
// returns the class's create()).
//
// The classes themselves belong to the screens above the hub; they reach it through
// HubRegistry.  The family table says, for each, how it is made, so a screen's registration
// can be checked against its row.
#include <cstring>

#include "extensions/CCBReader/CCStandardLoaders.h"

// The factory every create() of the family forwards to: construct, init, then autorelease;
// when init fails the object is destroyed through its virtual destructor and null comes back.
// A constructor that throws frees the memory (new does) and the exception passes.
//
// Classes whose members the screens would otherwise leave to a zero-filled allocation give
// every member a default initialiser instead, so a constructed but not yet initialised panel
// has empty texts and null pointers without touching raw memory.
template <class T>
T* panelCreate() {
    T* object = new T();
    if (object->init()) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// A panel's loader in one line:
//   class MainInterfaceLoader : public PanelLoader<MainInterfaceLoader, MainInterface> {};
template <class Derived, class Node, class Base = engine::CCLayerLoader>
using PanelLoader = engine::CCNodeLoaderFor<Derived, Node, Base>;

namespace panelfamily {

enum class MadeBy { Create, Loader };
// Own: the class has its own constructor.  Implicit: every member starts at zero, empty or
// null through its default initialiser.
enum class Construction { Own, Implicit };

struct Row {
    const char* className;
    MadeBy madeBy;
    const char* loaderName;      // null for a create() class
    const char* registeredName;  // the name the loader is registered under (the file name)
    bool withCommonFrame;        // "CommonInfo" with its loader is registered beside it
    Construction construction;
    const char* madeFor;
};

constexpr int kClassCount = 39;
constexpr int kLoaderCount = 16;

inline constexpr Row kRows[kClassCount] = {
    {"AllEffectLayer", MadeBy::Create, nullptr, nullptr, false, Construction::Implicit, "the hub's frame"},
    {"MainInterface", MadeBy::Loader, "MainInterfaceLoader", "MainInterface", false, Construction::Own, "panel 0"},
    {"RenwuPanel", MadeBy::Loader, "RenwusPanelLoader", "diziListLayer", false, Construction::Own, "panel 1"},
    {"TaskPanel", MadeBy::Create, nullptr, nullptr, false, Construction::Own, "panel 2"},
    {"LilianPanel", MadeBy::Create, nullptr, nullptr, false, Construction::Implicit, "panel 3"},
    {"AdventrueScrollPanel", MadeBy::Create, nullptr, nullptr, false, Construction::Implicit, "panel 4"},
    {"PKPanel", MadeBy::Create, nullptr, nullptr, false, Construction::Own, "panel 5"},
    {"CardsPanel", MadeBy::Create, nullptr, nullptr, false, Construction::Own, "panel 6"},
    {"BagPanel", MadeBy::Create, nullptr, nullptr, false, Construction::Implicit, "panel 7"},
    {"MailPanel", MadeBy::Create, nullptr, nullptr, false, Construction::Own, "panel 8"},
    {"FriendPanel", MadeBy::Create, nullptr, nullptr, false, Construction::Own, "panel 9"},
    {"ChatPanel", MadeBy::Create, nullptr, nullptr, false, Construction::Implicit, "panel 10"},
    {"XianyouPanel", MadeBy::Create, nullptr, nullptr, false, Construction::Own, "panel 12"},
    {"EquipPanels", MadeBy::Create, nullptr, nullptr, false, Construction::Implicit, "panel 13"},
    {"MagicPanel", MadeBy::Create, nullptr, nullptr, false, Construction::Own, "panel 14"},
    {"HorsePanel", MadeBy::Create, nullptr, nullptr, false, Construction::Implicit, "panel 15"},
    {"LiudaoLayer", MadeBy::Loader, "LiudaoLayerLoader", "LiudaoLayer", false, Construction::Own, "panel 16"},
    {"TempleRun", MadeBy::Loader, "TempleRunLoader", "TempleRun", false, Construction::Own,
     "panel 17 and \"CurrentTempleTask\""},
    {"ActivityPanel", MadeBy::Create, nullptr, nullptr, false, Construction::Implicit, "panel 18"},
    {"MagicNewLvUpPanel", MadeBy::Loader, "MagicNewLvUpPanelLoader", "MagicLevelUpPanel", false, Construction::Own,
     "panel 19"},
    {"XianyouAdvancePanel", MadeBy::Loader, "XianyouAdvancePanelLoader", "XianyouAdvancePanel", false,
     Construction::Own, "panel 20"},
    {"HuashenPanel", MadeBy::Loader, "HuashenPanelLoader", "HuashenPanel", false, Construction::Own, "panel 21"},
    {"XianyouSalvationPanel", MadeBy::Loader, "XianyouSalvationPanelLoader", "XianyouSalvationPanel", false,
     Construction::Implicit, "panel 22"},
    {"XianyouCombinePanel", MadeBy::Loader, "XianyouCombinePanelLoader", "XianyouCombinePanel", false,
     Construction::Own, "panel 23"},
    {"TeamPanel", MadeBy::Create, nullptr, nullptr, false, Construction::Implicit, "panel 24"},
    {"EquipChoicePanel", MadeBy::Create, nullptr, nullptr, false, Construction::Implicit, "panel 26"},
    {"MagicSelectPanel", MadeBy::Create, nullptr, nullptr, false, Construction::Implicit, "panel 27"},
    {"HorseChoiceList", MadeBy::Create, nullptr, nullptr, false, Construction::Implicit, "panel 28"},
    {"SendMailPanel", MadeBy::Loader, "SendMailPanelLoader", "SendMailPanel", true, Construction::Implicit,
     "\"MailResponse\""},
    {"ShilianchouActionInfo", MadeBy::Create, nullptr, nullptr, false, Construction::Implicit,
     "\"UIShowShilianchouNPC\""},
    {"TaskAttackInfo", MadeBy::Create, nullptr, nullptr, false, Construction::Own, "\"UISweepLevel\""},
    {"CardInfo", MadeBy::Create, nullptr, nullptr, false, Construction::Implicit, "the end of a card effect"},
    {"CardHorseInfo", MadeBy::Create, nullptr, nullptr, false, Construction::Implicit,
     "the end of a mount draw effect (\"UIShowGetHorse\")"},
    {"AwardInfoOne", MadeBy::Loader, "AwardInfoOneLoader", "AwardInfoOne", true, Construction::Own,
     "a single award"},
    {"AwardInfoAll", MadeBy::Loader, "AwardInfoAllLoader", "CommonInfo", false, Construction::Own,
     "award lists and previews"},
    {"LvUpAwardPanel", MadeBy::Loader, "LvUpAwardPanelLoader", "LvUpAwardPanel", false, Construction::Own,
     "the level-up award"},
    {"NewFunPanel", MadeBy::Loader, "NewFunPanelLoader", "NewFunPanel", true, Construction::Own,
     "\"UIShowNewFunAfterLvUp\""},
    {"NPCInfo", MadeBy::Loader, "NPCInfoLoader", "NPCInfo", true, Construction::Implicit, "\"UIShowNPCInfo\""},
    {"PlayerInfo", MadeBy::Loader, "PlayerInfoLoader", "PlayerInfo", true, Construction::Own, "\"UIViewTeam\""},
};

// The row of `className`, or null.
inline const Row* find(const char* className) {
    if (className == nullptr) return nullptr;
    for (const Row& row : kRows) {
        if (std::strcmp(row.className, className) == 0) return &row;
    }
    return nullptr;
}

}  // namespace panelfamily
