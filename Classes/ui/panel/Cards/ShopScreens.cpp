/*
 * Makes the shop, recruiting and bag screens known to the hub and the toolkit under their panel
 * types, pop-up kinds and cell kind numbers. A single function makes the registrations one after
 * another and folds their results into one flag. The entries pass functions rather than objects,
 * so no panel, pop-up or cell is built by the code here.
 */
#include "Classes/ui/panel/Cards/ShopScreens.h"

#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/kit/Registrations.h"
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

PopupMaker made(engine::CCNode* (*create)()) {
    PopupMaker maker;
    maker.create = create;
    return maker;
}

}  // namespace

bool registerShopScreens() {
    bool all = true;
    // The call stands to the left of && so that it runs even after an earlier failure; written the
    // other way round, one false would skip every later registration.
    all = screenkit::registerPanelOnce(PanelType_Macket, []() -> CCPanel* { return panelCreate<CardsPanel>(); }) && all;
    all = screenkit::registerPanelOnce(PanelType_Package, []() -> CCPanel* { return panelCreate<BagPanel>(); }) && all;
    all = screenkit::registerPopupOnce(PopupKind::Card, made(&CardInfo::createNode)) && all;
    all = screenkit::registerPopupOnce(PopupKind::TenDraw, made(&ShilianchouActionInfo::createNode)) && all;
    // Loader and type test of a cell kind must name the same cell class.
    all = screenkit::registerCellKindOnce(3, toolkit::loaderOf<BagCellLoader>, toolkit::isA<BagCell>) && all;
    all = screenkit::registerCellKindOnce(5, toolkit::loaderOf<CardsCellLoader>, toolkit::isA<CardsCell>) && all;
    all = screenkit::registerCellKindOnce(6, toolkit::loaderOf<GiftsCellLoader>, toolkit::isA<GiftsCell>) && all;
    all = screenkit::registerCellKindOnce(23, toolkit::loaderOf<ShopCellLoader>, toolkit::isA<ShopCell>) && all;
    all = screenkit::registerCellKindOnce(27, toolkit::loaderOf<SaleItemCellLoader>, toolkit::isA<SaleItemCell>) && all;
    // An entry already present leaves the flag as it was, so a repeated call does not count as a
    // failure.
    if (!ToolkitRegistry::hasPopup(ToolkitPopup::ItemInfo)) {
        all = ToolkitRegistry::registerPopup(ToolkitPopup::ItemInfo,
                                             {toolkit::loaderOf<ItemInfoLoader>, toolkit::isA<ItemInfo>}) &&
              all;
    }
    return all;
}
