/*
 * Fills the registries through which the rest of the game builds the top-up and award screens,
 * their list cells, the notice board and the gift-code panel. Two helpers wrap the
 * has-then-register step for hub pop-ups and cell kinds, and their answers are gathered in one
 * flag. What is stored is a loader function, in several cases with a type test beside it, so no
 * screen is built here.
 */
#include "Classes/ui/panel/Recharge/TopupScreens.h"

#include "Classes/HubRegistry.h"
#include "Classes/PlatformBridge.h"
#include "Classes/RootScreens.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/panel/Award/AwardInfo.h"
#include "Classes/ui/panel/Recharge/RechargeCell.h"
#include "Classes/ui/panel/Recharge/RechargeInfo.h"
#include "Classes/ui/panel/Recharge/TopUpStandIn.h"
#include "Classes/ui/panel/Recharge/VIPCell.h"
#include "Classes/ui/panel/Settings/CDKeyPanel.h"
#include "Classes/ui/tips/announcements/AnnouncementPanel.h"
#include "Classes/ui/uiMain/HomeLoaders.h"

namespace {

// A kind already registered counts as success and keeps its first loader and type test; only a
// refused new registration answers false.
bool cell(int kind, engine::CCNodeLoader* (*loader)(), bool (*isA)(engine::CCNode*)) {
    return ToolkitRegistry::hasCellKind(kind) || ToolkitRegistry::registerCellKind(kind, loader, isA);
}

bool hubPopup(PopupKind kind, engine::CCNodeLoader* (*loader)()) {
    if (HubRegistry::hasPopup(kind)) return true;
    PopupMaker maker;
    maker.loader = loader;
    return HubRegistry::registerPopup(kind, maker);
}

}  // namespace

bool registerTopupScreens() {
    bool ok = hubPopup(PopupKind::SingleAward, []() -> engine::CCNodeLoader* { return AwardInfoOneLoader::loader(); });
    // The call stands left of && so that it runs even after an earlier failure. With ok first, one
    // failed registration would skip all the later ones.
    ok = hubPopup(PopupKind::AwardList, []() -> engine::CCNodeLoader* { return AwardInfoAllLoader::loader(); }) && ok;
    if (!ToolkitRegistry::hasPopup(ToolkitPopup::RechargeInfo)) {
        ok = ToolkitRegistry::registerPopup(ToolkitPopup::RechargeInfo,
                                            {toolkit::loaderOf<RechargeInfoLoader>, toolkit::isA<RechargeInfo>}) &&
             ok;
    }
    ok = cell(20, toolkit::loaderOf<RechargeCellLoader>, toolkit::isA<RechargeCell>) && ok;
    ok = cell(21, toolkit::loaderOf<VIPCellLoader>, toolkit::isA<VIPCell>) && ok;
    ok = cell(awardinfo::kAwardCellKind, toolkit::loaderOf<AwardCellLoader>, toolkit::isA<AwardCell>) && ok;
    // The notice board the root layer opens after the main page is made (tag 10086).
    if (!RootScreens::has(RootScreens::NoticeBoard)) {
        ScreenSource board;
        board.sceneFile = "CommonInfo";
        board.loader = []() -> engine::CCNodeLoader* { return GongGaoLoader::loader(); };
        board.isA = toolkit::isA<GongGao>;
        RootScreens::registerSource(RootScreens::NoticeBoard, board);
    }
    // The settings pop-up's notice and gift-code buttons.
    HomeLoaders::set("GongGao", []() -> engine::CCNodeLoader* { return GongGaoLoader::loader(); });
    HomeLoaders::set("CDKeyPanel", []() -> engine::CCNodeLoader* { return CDKeyPanelLoader::loader(); });
    // This platform's top-up buys nothing (TopUpStandIn.h); a handler already there stays.
    if (!PlatformBridge::hasTopUpHandler()) TopUpStandIn::install();
    // The board and the handler are asked for here because the steps that add them leave ok alone;
    // one that was there before this call counts as well.
    return ok && PlatformBridge::hasTopUpHandler() && RootScreens::has(RootScreens::NoticeBoard);
}
