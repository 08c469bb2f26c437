/*
 * Registers the salvation panel and its row cell with their registries, skipping what is already
 * there, and combines the results into one answer.
 */
#include "Classes/ui/panel/xianyou/SalvationScreens.h"

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/kit/Registrations.h"
#include "Classes/ui/panel/xianyou/XianyouSalvationCell.h"
#include "Classes/ui/panel/xianyou/XianyouSalvationPanel.h"

bool registerSalvationScreens() {
    bool ok = true;
    if (!HubRegistry::hasPanel(PanelType_Salvation)) {
        PanelMaker maker;
        maker.loader = []() -> engine::CCNodeLoader* { return XianyouSalvationPanelLoader::loader(); };
        ok = HubRegistry::registerPanel(PanelType_Salvation, maker) && ok;
    }
    // The call stands to the left of "&& ok", so the row kind is registered even when the panel's
    // registration has failed.
    ok = screenkit::registerCellKindOnce(XianyouSalvationPanel::kCellKind, toolkit::loaderOf<XianyouSalvationCellLoader>,
                                         toolkit::isA<XianyouSalvationCell>) &&
         ok;
    return ok;
}
