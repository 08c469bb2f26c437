/*
 * Makes the event hub, the adventure holder, a home screen pop-up and the rows of the event lists
 * available to code that asks for them by number or name. registerEventScreens passes over panels
 * and cell kinds that are already present and folds the results of the others into one answer. The
 * pop-up loader is set again on each call and has no part in that answer.
 */
#include "Classes/ui/panel/activitys/EventScreens.h"

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/PubilcLoader.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/panel/activitys/ActivityPanel.h"
#include "Classes/ui/panel/activitys/XiaohaoAward.h"
#include "Classes/ui/panel/adventure/AdventrueScrollPanel.h"
#include "Classes/ui/panel/adventure/NoviceWelfarePanel.h"
#include "Classes/ui/panel/adventure/VipAwardPanel.h"
#include "Classes/ui/panel/lilan/AlchemyCell.h"
#include "Classes/ui/panel/Tianyuan/TianyuanLayer.h"
#include "Classes/ui/uiMain/HomeLoaders.h"

namespace {

// The loader and the isA check are registered as a pair, so both must name the same cell class;
// nothing here compares them.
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
    // The adventure holder's award rows.
    {44, toolkit::loaderOf<NoviceWelfareCellLoader>, toolkit::isA<NoviceWelfareCell>},
    {45, toolkit::loaderOf<VipLingCellLoader>, toolkit::isA<VipLingCell>},
    // The trials hub's alchemy recipes.
    {AlchemyCell::kCellKind, toolkit::loaderOf<AlchemyCellLoader>, toolkit::isA<AlchemyCell>},
};

// These wrappers return CCPanel* because a pointer to a function returning a derived class does
// not convert to one returning the base.
CCPanel* createEventHub() { return ActivityPanel::create(); }
CCPanel* createAdventureHolder() { return AdventrueScrollPanel::create(); }

}  // namespace

bool registerEventScreens() {
    bool all = true;
    if (!HubRegistry::hasPanel(PanelType_OpenServiceActivities)) {
        PanelMaker hub;
        hub.create = &createEventHub;
        // The registration stands left of && so that it runs even after an earlier failure; with
        // the operands swapped, one failure would skip the rest.
        all = HubRegistry::registerPanel(PanelType_OpenServiceActivities, hub) && all;
    }
    if (!HubRegistry::hasPanel(PanelType_Adventrue)) {
        PanelMaker holder;
        holder.create = &createAdventureHolder;
        all = HubRegistry::registerPanel(PanelType_Adventrue, holder) && all;
    }
    // The main interface's karma button opens the fate collection in the common frame.
    HomeLoaders::set("TianyuanLayer", []() -> engine::CCNodeLoader* { return TianyuanLayerLoader::loader(); });
    for (const CellKind& cell : kCellKinds) {
        if (ToolkitRegistry::hasCellKind(cell.kind)) continue;
        all = ToolkitRegistry::registerCellKind(cell.kind, cell.loader, cell.isA) && all;
    }
    return all;
}
