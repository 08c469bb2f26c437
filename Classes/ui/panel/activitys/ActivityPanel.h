#pragma once
// The event hub, the panel of screen type 18: a paged panel whose pages are the event pages
// the player's snapshot opens, built once when the hub is made, in this order (the page strip
// sorts them by page kind): the top-up gift page (always), the monthly card (always), the
// companion collection (activityopening entry 2), the top-up award list (entry 3), the VIP shop
// (always), the treasure award page (entry 10), the consumption award list (entry 12) and the
// treasure bowl (entry 19).  Each is read from "ccb/" + its class name; a file that does not read
// as its class adds no page.  On every entry the hub opens the top-up window again when one was
// open, asks for the collection and VIP-salary statuses, turns to the page another screen asked
// for (GameInfo's pending activity page, consumed) and follows "ACTIVITY_CHANG_PAGE" (a
// CCInteger page kind) until it leaves.
//
// The loaders of the pages and of the rows they list are here too.
#include <vector>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCScrollPanel.h"
#include "Classes/ui/panel/activitys/CollectHeroPanel.h"
#include "Classes/ui/panel/activitys/MilestoneList.h"
#include "Classes/ui/panel/activitys/RechargeActivityPanel.h"
#include "Classes/ui/panel/activitys/ShopXianbao.h"
#include "Classes/ui/panel/activitys/TreasureBowlPanel.h"
#include "Classes/ui/panel/activitys/VIPShopPanel.h"
#include "Classes/ui/panel/activitys/VipYuekaPanel.h"

class RechargeActivityPanelLoader : public PanelLoader<RechargeActivityPanelLoader, RechargeActivityPanel> {};
class VipYuekaPanelLoader : public PanelLoader<VipYuekaPanelLoader, VipYuekaPanel> {};
class CollectHeroPanelLoader : public PanelLoader<CollectHeroPanelLoader, CollectHeroPanel> {};
class CollectHeroAwardCellLoader : public PanelLoader<CollectHeroAwardCellLoader, CollectHeroAwardCell> {};
class ChongzhiAwardPanelLoader : public PanelLoader<ChongzhiAwardPanelLoader, ChongzhiAwardPanel> {};
class ChongzhiAwardCellLoader : public PanelLoader<ChongzhiAwardCellLoader, ChongzhiAwardCell> {};
class VIPShopPanelLoader : public PanelLoader<VIPShopPanelLoader, VIPShopPanel> {};
class VIPShopCellLoader : public PanelLoader<VIPShopCellLoader, VIPShopCell> {};
class ShopXianbaoLoader : public PanelLoader<ShopXianbaoLoader, ShopXianbao> {};
class ShopXianbaoCellLoader : public PanelLoader<ShopXianbaoCellLoader, ShopXianbaoCell> {};
class LeijiPayLayerLoader : public PanelLoader<LeijiPayLayerLoader, LeijiPayLayer> {};
class LeijiPayCellLoader : public PanelLoader<LeijiPayCellLoader, LeijiPayCell> {};
class TreasureBowlPanelLoader : public PanelLoader<TreasureBowlPanelLoader, TreasureBowlPanel> {};

class ActivityPanel : public CCScrollPanel {
public:
    static constexpr const char* kSheet = "image/ui/activity/activityImg.plist";
    static constexpr const char* kSheetTexture = "image/ui/activity/activityImg.png";
    static constexpr const char* kChangePage = "ACTIVITY_CHANG_PAGE";

    // One page of the hub: its scene file (and class name), the loaders of its class and of the
    // row class it lists, the test that a read root is of its class, and the snapshot flag that
    // opens it (-1: always open).
    struct PageSource {
        const char* file;
        engine::CCNodeLoader* (*loader)();
        const char* rowFile;
        engine::CCNodeLoader* (*rowLoader)();
        bool (*isA)(engine::CCNode*);
        int openingFlag;
    };
    // The pages in the order the hub builds them.
    static const std::vector<PageSource>& pageSources();

    static ActivityPanel* create();
    ~ActivityPanel() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The two status queries of an entry.
    void requestStatuses();
    // "ACTIVITY_CHANG_PAGE": the page of the posted kind (a CCInteger), as showPage chooses it.
    void onChangePage(engine::CCObject* object);
};
