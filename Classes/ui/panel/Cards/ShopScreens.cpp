#include "Classes/ui/panel/Cards/ShopScreens.h"

#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/panel/Cards/CardInfo.h"
#include "Classes/ui/panel/Cards/CardsCell.h"
#include "Classes/ui/panel/Cards/CardsPanel.h"
#include "Classes/ui/panel/Cards/GiftsCell.h"
#include "Classes/ui/panel/Cards/SaleItemCell.h"
#include "Classes/ui/panel/Cards/ShilianchouActionInfo.h"
#include "Classes/ui/panel/Cards/ShopCell.h"
#include "Classes/ui/panel/bag/BagCell.h"
#include "Classes/ui/panel/bag/BagPanel.h"
#include "Classes/ui/panel/bag/ItemInfo.h"

namespace {

bool panel(int type, CCPanel* (*create)()) {
    if (HubRegistry::hasPanel(type)) return true;
    PanelMaker maker;
    maker.create = create;
    return HubRegistry::registerPanel(type, maker);
}

bool popup(PopupKind kind, engine::CCNode* (*create)()) {
    if (HubRegistry::hasPopup(kind)) return true;
    PopupMaker maker;
    maker.create = create;
    return HubRegistry::registerPopup(kind, maker);
}

bool cell(int kind, engine::CCNodeLoader* (*loader)(), bool (*isA)(engine::CCNode*)) {
    return ToolkitRegistry::hasCellKind(kind) || ToolkitRegistry::registerCellKind(kind, loader, isA);
}

}  // namespace

bool registerShopScreens() {
    bool all = true;
    all = panel(PanelType_Macket, []() -> CCPanel* { return panelCreate<CardsPanel>(); }) && all;
    all = panel(PanelType_Package, []() -> CCPanel* { return panelCreate<BagPanel>(); }) && all;
    all = popup(PopupKind::Card, &CardInfo::createNode) && all;
    all = popup(PopupKind::TenDraw, &ShilianchouActionInfo::createNode) && all;
    all = cell(3, toolkit::loaderOf<BagCellLoader>, toolkit::isA<BagCell>) && all;
    all = cell(5, toolkit::loaderOf<CardsCellLoader>, toolkit::isA<CardsCell>) && all;
    all = cell(6, toolkit::loaderOf<GiftsCellLoader>, toolkit::isA<GiftsCell>) && all;
    all = cell(23, toolkit::loaderOf<ShopCellLoader>, toolkit::isA<ShopCell>) && all;
    all = cell(27, toolkit::loaderOf<SaleItemCellLoader>, toolkit::isA<SaleItemCell>) && all;
    if (!ToolkitRegistry::hasPopup(ToolkitPopup::ItemInfo)) {
        all = ToolkitRegistry::registerPopup(ToolkitPopup::ItemInfo,
                                             {toolkit::loaderOf<ItemInfoLoader>, toolkit::isA<ItemInfo>}) &&
              all;
    }
    return all;
}
