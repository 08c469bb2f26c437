#include "Classes/ui/panel/activitys/EventScreens.h"

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/PubilcLoader.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/panel/activitys/ActivityPanel.h"
#include "Classes/ui/panel/activitys/XiaohaoAward.h"

namespace {

struct CellKind {
    int kind;
    engine::CCNodeLoader* (*loader)();
    bool (*isA)(engine::CCNode*);
};

const CellKind kCellKinds[] = {
    {35, toolkit::loaderOf<engine::extension::PubilcLoader<XiaohaoAwardCell>>,
     toolkit::isA<XiaohaoAwardCell>},
    {39, toolkit::loaderOf<VIPShopCellLoader>, toolkit::isA<VIPShopCell>},
    {40, toolkit::loaderOf<ShopXianbaoCellLoader>, toolkit::isA<ShopXianbaoCell>},
    {41, toolkit::loaderOf<ChongzhiAwardCellLoader>, toolkit::isA<ChongzhiAwardCell>},
    {42, toolkit::loaderOf<LeijiPayCellLoader>, toolkit::isA<LeijiPayCell>},
    {43, toolkit::loaderOf<CollectHeroAwardCellLoader>, toolkit::isA<CollectHeroAwardCell>},
};

CCPanel* createEventHub() { return ActivityPanel::create(); }

}  // namespace

bool registerEventScreens() {
    bool all = true;
    if (!HubRegistry::hasPanel(PanelType_OpenServiceActivities)) {
        PanelMaker hub;
        hub.create = &createEventHub;
        all = HubRegistry::registerPanel(PanelType_OpenServiceActivities, hub) && all;
    }
    for (const CellKind& cell : kCellKinds) {
        if (ToolkitRegistry::hasCellKind(cell.kind)) continue;
        all = ToolkitRegistry::registerCellKind(cell.kind, cell.loader, cell.isA) && all;
    }
    return all;
}
