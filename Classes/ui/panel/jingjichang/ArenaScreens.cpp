/*
 * Puts the arena and trials screens and their list rows into the registries, pairing each screen
 * type or cell kind with what builds it. The separate results are gathered into one answer, so a
 * single failed registration makes the whole call answer false. The remaining registrations are
 * still attempted after such a failure.
 */
#include "Classes/ui/panel/jingjichang/ArenaScreens.h"

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/kit/Registrations.h"
#include "Classes/ui/panel/jingjichang/LingJiangLayer.h"
#include "Classes/ui/panel/jingjichang/PKCell.h"
#include "Classes/ui/panel/jingjichang/PKPanel.h"
#include "Classes/ui/panel/lilan/LilianPanel.h"
#include "Classes/ui/panel/lilan/NewPVP/PVPFightCell.h"
#include "Classes/ui/panel/liudao/LiuDaoRank.h"
#include "Classes/ui/panel/liudao/LiudaoLayer.h"
#include "Classes/ui/panel/zhumo/ZhumoCell.h"

bool registerArenaScreens() {
    bool ok = screenkit::registerPanelOnce(PanelType_PK, &PKPanel::createPanel);
    // The call must stay on the left of the && here and below: written as "ok && register", one
    // failure would skip the registrations after it.
    ok = screenkit::registerCellKindOnce(8, toolkit::loaderOf<PKMeCellLoader>, toolkit::isA<PKMeCell>) && ok;
    ok = screenkit::registerCellKindOnce(16, toolkit::loaderOf<LingJiangLayerLoader>, toolkit::isA<LingJiangLayer>) &&
         ok;
    ok = screenkit::registerCellKindOnce(26, toolkit::loaderOf<RankAwardCellLoader>, toolkit::isA<RankAwardCell>) && ok;
    ok = screenkit::registerCellKindOnce(47, toolkit::loaderOf<ZhumoCellLoader>, toolkit::isA<ZhumoCell>) && ok;
    ok = screenkit::registerCellKindOnce(48, toolkit::loaderOf<PVPFightCellLoader>, toolkit::isA<PVPFightCell>) && ok;
    // The trials hub, built in code.
    ok = screenkit::registerPanelOnce(PanelType_Lilian, [] { return static_cast<CCPanel*>(LilianPanel::create()); }) && ok;
    // The level run for screen type 16, read from its scene file by the hub.
    if (!HubRegistry::hasPanel(PanelType_Liudao)) {
        // This runs only when the screen type has no entry yet; an entry already there leaves ok
        // untouched and counts as in place.
        PanelMaker maker;
        maker.loader = toolkit::loaderOf<LiudaoLayerLoader>;
        ok = HubRegistry::registerPanel(PanelType_Liudao, maker) && ok;
    }
    ok = screenkit::registerCellKindOnce(LiudaoRankLayer::kCellKind, toolkit::loaderOf<LiudaoRankCellLoader>,
                                         toolkit::isA<LiudaoRankCell>) &&
         ok;
    return ok;
}
