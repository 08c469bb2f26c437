/*
 * Fills the registries with the makers of one list cell, three panels and two pop-ups. Each slot
 * is asked for first and filled only when empty, so a repeated call with all slots filled
 * registers nothing and still answers true. A maker carries either a create function, which builds
 * the panel in code, or a loader function, which hands out the node loader for a scene file.
 */
#include "Classes/ui/panel/character/LineupScreens.h"

#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/panel/character/HuashenPanel.h"
#include "Classes/ui/panel/character/NPCInfo.h"
#include "Classes/ui/panel/character/PlayerInfo.h"
#include "Classes/ui/panel/character/RenPanel.h"
#include "Classes/ui/panel/zhenrong/TeamCell.h"
#include "Classes/ui/panel/zhenrong/TeamPanel.h"

bool registerLineupScreens() {
    // The results are joined with &=, which does not short-circuit: one refused registration turns
    // the answer false, but the later ones are still tried.
    bool all = true;
    if (!ToolkitRegistry::hasCellKind(TeamPanel::kCellKind)) {
        all &= ToolkitRegistry::registerCellKind(TeamPanel::kCellKind, toolkit::loaderOf<TeamCellLoader>,
                                                 toolkit::isA<TeamCell>);
    }
    if (!HubRegistry::hasPanel(PanelType_Team)) {
        PanelMaker maker;
        maker.create = []() -> CCPanel* { return panelCreate<TeamPanel>(); };
        all &= HubRegistry::registerPanel(PanelType_Team, maker);
    }
    if (!HubRegistry::hasPanel(PanelType_RenWu)) {
        PanelMaker maker;
        maker.loader = []() -> engine::CCNodeLoader* { return RenwusPanelLoader::loader(); };
        all &= HubRegistry::registerPanel(PanelType_RenWu, maker);
    }
    if (!HubRegistry::hasPanel(PanelType_Huashen)) {
        PanelMaker maker;
        maker.loader = []() -> engine::CCNodeLoader* { return HuashenPanelLoader::loader(); };
        all &= HubRegistry::registerPanel(PanelType_Huashen, maker);
    }
    if (!HubRegistry::hasPopup(PopupKind::NpcInfo)) {
        PopupMaker maker;
        maker.loader = []() -> engine::CCNodeLoader* { return NPCInfoLoader::loader(); };
        all &= HubRegistry::registerPopup(PopupKind::NpcInfo, maker);
    }
    if (!HubRegistry::hasPopup(PopupKind::PlayerInfo)) {
        PopupMaker maker;
        maker.loader = []() -> engine::CCNodeLoader* { return PlayerInfoLoader::loader(); };
        all &= HubRegistry::registerPopup(PopupKind::PlayerInfo, maker);
    }
    return all;
}
