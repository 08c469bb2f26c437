/*
 * Gives HubRegistry a maker for each of the two stage screens, so neither is built before its
 * maker is called.
 */
#include "Classes/ui/panel/task/StageScreens.h"

#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/ui/panel/task/TaskAttackInfo.h"
#include "Classes/ui/panel/task/TaskPanel.h"

bool registerStageScreens() {
    bool accepted = true;
    if (!HubRegistry::hasPanel(PanelType_Task)) {
        PanelMaker stages;
        stages.create = []() -> CCPanel* { return panelCreate<TaskPanel>(); };
        // The registration stands left of && so that it still runs after an earlier one was
        // refused.
        accepted = HubRegistry::registerPanel(PanelType_Task, stages) && accepted;
    }
    if (!HubRegistry::hasPopup(PopupKind::SweepResult)) {
        PopupMaker sweep;
        sweep.create = []() -> engine::CCNode* { return TaskAttackInfo::create(); };
        accepted = HubRegistry::registerPopup(PopupKind::SweepResult, sweep) && accepted;
    }
    return accepted;
}
