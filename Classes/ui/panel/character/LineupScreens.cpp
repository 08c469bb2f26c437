#include "Classes/ui/panel/character/LineupScreens.h"

#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/panel/zhenrong/TeamCell.h"
#include "Classes/ui/panel/zhenrong/TeamPanel.h"

bool registerLineupScreens() {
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
    return all;
}
