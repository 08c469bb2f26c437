/*
 * Enters the gear screens' cells, panels and pop-ups into two registries, so other code can make
 * them from a number or kind. Four small templates turn a class into a registry entry, and
 * registerGearScreens calls them for each screen. Slots already filled are left alone and count as
 * success, which makes repeated calls harmless.
 */
#include "Classes/ui/panel/equip/GearScreens.h"

#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/panel/commonLayer/CommonCell.h"
#include "Classes/ui/panel/equip/EquipChoicePanel.h"
#include "Classes/ui/panel/equip/EquipInfoPanel.h"
#include "Classes/ui/panel/equip/EquipPanels.h"
#include "Classes/ui/panel/equip/EquipTeamCell.h"
#include "Classes/ui/panel/horse/CardHorseInfo.h"
#include "Classes/ui/panel/horse/HorseCell.h"
#include "Classes/ui/panel/horse/HorseChoiceCell.h"
#include "Classes/ui/panel/horse/HorseChoiceList.h"
#include "Classes/ui/panel/horse/HorseInfo.h"
#include "Classes/ui/panel/horse/HorsePanel.h"
#include "Classes/ui/panel/wugongs/MagicCell.h"
#include "Classes/ui/panel/wugongs/MagicInfoPanel.h"
#include "Classes/ui/panel/wugongs/MagicLevelUpCell.h"
#include "Classes/ui/panel/wugongs/MagicNewLvUpPanel.h"
#include "Classes/ui/panel/wugongs/MagicPanel.h"
#include "Classes/ui/panel/wugongs/MagicSelectPanel.h"
#include "Classes/ui/panel/wugongs/MagicTeamCell.h"

namespace {

// Each registers its slot unless it is filled already (a second launch in the same process).
template <class Loader, class Cell>
bool cellKind(int kind) {
    // The check looks only at whether the number is taken, not by which class, so two cells given
    // the same number would leave the first in place and still report success.
    if (ToolkitRegistry::hasCellKind(kind)) return true;
    // The loader builds the cell and isA tests for its type. Nothing at compile time ties the two
    // template arguments together, so they must be kept as a matching pair.
    return ToolkitRegistry::registerCellKind(kind, toolkit::loaderOf<Loader>, toolkit::isA<Cell>);
}

// For panels built in code: only maker.create is set here. The lambda captures nothing, as the
// panel class is fixed by the template argument.
template <class Panel>
bool panel(int type) {
    if (HubRegistry::hasPanel(type)) return true;
    PanelMaker maker;
    maker.create = []() -> CCPanel* { return panelCreate<Panel>(); };
    return HubRegistry::registerPanel(type, maker);
}

// For panels read through a node loader: it sets maker.loader in place of maker.create.
template <class Loader>
bool panelFromFile(int type) {
    if (HubRegistry::hasPanel(type)) return true;
    PanelMaker maker;
    maker.loader = []() -> engine::CCNodeLoader* { return Loader::loader(); };
    return HubRegistry::registerPanel(type, maker);
}

template <class Loader, class Popup>
bool popup(ToolkitPopup kind) {
    if (ToolkitRegistry::hasPopup(kind)) return true;
    return ToolkitRegistry::registerPopup(kind, {toolkit::loaderOf<Loader>, toolkit::isA<Popup>});
}

}  // namespace

bool registerGearScreens() {
    // The &= operator does not short-circuit, so one failed registration still lets the later ones
    // run, and the result is true only if none failed.
    bool all = true;
    all &= cellKind<EquipCellLoader, EquipCell>(1);
    all &= cellKind<MagicCellLoader, MagicCell>(2);
    all &= cellKind<HorseCellLoader, HorseCell>(17);
    all &= cellKind<MagicTeamCellLoader, MagicTeamCell>(28);
    all &= cellKind<HorseChoiceCellLoader, HorseChoiceCell>(29);
    all &= cellKind<EquipTeamCellLoader, EquipTeamCell>(30);
    all &= cellKind<MagicLevelUpCellLoader, MagicLevelUpCell>(37);
    all &= panel<EquipPanels>(PanelType_Equip);
    all &= panel<MagicPanel>(PanelType_Wugong);
    all &= panel<HorsePanel>(PanelType_Horse);
    all &= panelFromFile<MagicNewLvUpPanelLoader>(PanelType_MagicLevelUp);
    all &= panel<EquipChoicePanel>(PanelType_EquipChoice);
    all &= panel<MagicSelectPanel>(PanelType_MagicChoice);
    all &= panel<HorseChoiceList>(PanelType_HorseChoice);
    all &= popup<EquipInfoPanelLoader, EquipInfoPanel>(ToolkitPopup::EquipInfoPanel);
    all &= popup<MagicInfoPanelLoader, MagicInfoPanel>(ToolkitPopup::MagicInfoPanel);
    all &= popup<HorseInfoLoader, HorseInfo>(ToolkitPopup::HorseInfo);
    // This pop-up goes into HubRegistry and not ToolkitRegistry, so the popup template does not
    // fit and the check for a filled slot is written out. A filled slot leaves the result
    // unchanged.
    if (!HubRegistry::hasPopup(PopupKind::HorseCard)) {
        PopupMaker maker;
        maker.create = &CardHorseInfo::createNode;
        all &= HubRegistry::registerPopup(PopupKind::HorseCard, maker);
    }
    return all;
}
