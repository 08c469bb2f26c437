/*
 * Makes the companion screens and their row kinds known to the registries, so that the hub and the
 * lists can build them by number. Entries already present are left alone, which allows the
 * function to be called more than once. One flag gathers the results: a failure turns the answer
 * false but does not stop the later registrations.
 */
#include "Classes/ui/panel/xianyou/CompanionScreens.h"

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/kit/Registrations.h"
#include "Classes/ui/panel/xianyou/SalvationScreens.h"
#include "Classes/ui/panel/xianyou/XianyouAdvancePanel.h"
#include "Classes/ui/panel/xianyou/XianyouCell.h"
#include "Classes/ui/panel/xianyou/XianyouCombinePanel.h"
#include "Classes/ui/panel/xianyou/XianyouFitCell.h"
#include "Classes/ui/panel/xianyou/XianyouHuashenCell.h"
#include "Classes/ui/panel/xianyou/XianyouPanel.h"
#include "Classes/ui/panel/xianyou/XianyouSoulCell.h"

namespace {

// Gives the registration a plain function that returns the base type CCPanel.
CCPanel* createCompanionPanel() { return XianyouPanel::create(); }

}  // namespace

bool registerCompanionScreens() {
    bool ok = screenkit::registerPanelOnce(PanelType_Xianyou, &createCompanionPanel);
    // The call stands before && ok here and below; with ok first, an earlier failure would
    // short-circuit the expression and skip the registration.
    ok = registerSalvationScreens() && ok;
    // This panel and the next are registered with a layout loader instead of a create function. An
    // entry that already exists is kept and does not count as a failure.
    if (!HubRegistry::hasPanel(PanelType_Advance)) {
        PanelMaker maker;
        maker.loader = []() -> engine::CCNodeLoader* { return XianyouAdvancePanelLoader::loader(); };
        ok = HubRegistry::registerPanel(PanelType_Advance, maker) && ok;
    }
    if (!HubRegistry::hasPanel(PanelType_CombinePanel)) {
        PanelMaker maker;
        maker.loader = []() -> engine::CCNodeLoader* { return XianyouCombinePanelLoader::loader(); };
        ok = HubRegistry::registerPanel(PanelType_CombinePanel, maker) && ok;
    }
    // Each row kind is registered with the loader that builds its cell and a type test for that
    // same cell class, so the two must be changed together.
    ok = screenkit::registerCellKindOnce(XianyouPanel::kCompanionKind, toolkit::loaderOf<XianyouCellLoader>,
                                         toolkit::isA<XianyouCell>) &&
         ok;
    ok = screenkit::registerCellKindOnce(XianyouPanel::kSoulKind, toolkit::loaderOf<XianyouSoulCellLoader>,
                                         toolkit::isA<XianyouSoulCell>) &&
         ok;
    ok = screenkit::registerCellKindOnce(XianyouPanel::kHuashenKind, toolkit::loaderOf<XianyouHuashenCellLoader>,
                                         toolkit::isA<XianyouHuashenCell>) &&
         ok;
    ok = screenkit::registerCellKindOnce(XianyouPanel::kFitKind, toolkit::loaderOf<XianyouFitCellLoader>,
                                         toolkit::isA<XianyouFitCell>) &&
         ok;
    return ok;
}
