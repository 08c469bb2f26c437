/*
 * Registers the temple screen with the hub and three row cell kinds with the toolkit, each behind
 * a lookup that skips what is already there. A cell kind is handed over as its loader paired with
 * the isA check for its class. The registrations don't depend on each other, and their results are
 * gathered in ok.
 */
#include "Classes/ui/panel/shenmiao/TempleScreens.h"

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/panel/shenmiao/TempleGhosts.h"
#include "Classes/ui/panel/shenmiao/TempleGuardians.h"
#include "Classes/ui/panel/shenmiao/TempleRank.h"
#include "Classes/ui/panel/shenmiao/TempleRun.h"

bool registerTempleScreens() {
    bool ok = true;
    if (!HubRegistry::hasPanel(PanelType_TempleRun)) {
        PanelMaker maker;
        maker.loader = []() -> engine::CCNodeLoader* { return TempleRunLoader::loader(); };
        ok = HubRegistry::registerPanel(PanelType_TempleRun, maker);
    }
    if (!ToolkitRegistry::hasCellKind(TempleRun_rank::kCellKind)) {
        // The call stands left of && so that it runs even when an earlier registration failed;
        // with ok first, one failure would skip the rest.
        ok = ToolkitRegistry::registerCellKind(TempleRun_rank::kCellKind, toolkit::loaderOf<TempleRun_rankContentLoader>,
                                               toolkit::isA<TempleRun_rankContent>) &&
             ok;
    }
    if (!ToolkitRegistry::hasCellKind(RobbyInfoPanel::kCellKind)) {
        ok = ToolkitRegistry::registerCellKind(RobbyInfoPanel::kCellKind, toolkit::loaderOf<RobbyInfoCellLoader>,
                                               toolkit::isA<RobbyInfoCell>) &&
             ok;
    }
    if (!ToolkitRegistry::hasCellKind(TempleRun_protect::kCellKind)) {
        ok = ToolkitRegistry::registerCellKind(TempleRun_protect::kCellKind, toolkit::loaderOf<TempleUnActiveCellLoader>,
                                               toolkit::isA<TempleUnActiveCell>) &&
             ok;
    }
    return ok;
}
