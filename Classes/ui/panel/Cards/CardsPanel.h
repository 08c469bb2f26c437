#pragma once
// The shop, screen type 6: one list at a time under the list head's tabs.  Tab 0 the three
// recruiting rows, 1 the shop's items, 2 the VIP gift packs not yet bought, and 3 the
// limited-time sale (only while a sale runs, with its countdown).  Beside the tabs a top-up
// button; the cells and pop-ups open the purchase pop-up, the item details or award list, the
// ten-draw pop-up, the top-up pop-up and the money-shortage prompt through it.
//
// Made by the hub for type 6 (HubRegistry); it observes "UICardsUpdate",
// "UIUpdataBoughtVIPGift", "uiUpdataBag" and "UIUpdateSaleList" from its init to its exit and
// asks for the bought gifts and the sale list each time it enters.  The sale payload belongs
// to its poster.  The sale countdown starts when tab 3 is chosen, and also when a sale list
// arrives while tab 3 shows and no countdown runs (the one that reached zero asked for it), so
// every sale period counts down and asks for the next list when it ends.
#include <string>
#include <vector>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"
#include "Classes/ui/kit/QuestionMap.h"
#include "Classes/ui/panel/Cards/ShopSupport.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenuItemSprite;
}  // namespace engine
namespace sClient {
class Item;
class SaleItemData;
}  // namespace sClient
class CCTableViewLayer;

class CardsPanel : public CCPanel, public shopui::ShortagePrompt {
public:
    static constexpr int kRecruitTab = 0;
    static constexpr int kItemTab = 1;
    static constexpr int kGiftTab = 2;
    static constexpr int kSaleTab = 3;
    // The cell kinds of the tabs.
    static constexpr int kRecruitKind = 5;
    static constexpr int kItemKind = 23;
    static constexpr int kGiftKind = 6;
    static constexpr int kSaleKind = 27;
    // The sale countdown's label and its background, children of the panel.
    static constexpr int kSaleTimeTag = 0;
    static constexpr int kSaleTimeBackTag = 1;
    // The shop's list and menus take touches here.
    static constexpr int kListPriority = -512;
    static constexpr int kRechargeTag = 9998;

    CardsPanel() = default;
    ~CardsPanel() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // 0 the purchase pop-up for the item, 2 its details or award list; others nothing.
    void cellCallBack(int mode, void* object) override;
    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    void onTabClick(engine::CCObject* node);
    // 0 gold: the question leading to the top-up pop-up; 1 coins: a toast.
    void showLackOfMoney(int currency) override;
    // "UIVIPAwardList" with the item's award list.
    void showAwardList(sClient::Item* item);
    void showBuySaleItem(sClient::SaleItemData* sale);
    void showShilianchou();
    void showRechargeInfo();
    void callBackRecharge(engine::CCObject* sender);

    // The observers.
    void updataUI(engine::CCObject* object);
    void onBoughtVipGift(engine::CCObject* object);
    void onUpdataBag(engine::CCObject* object);
    void onUpdateSaleList(engine::CCObject* object);
    // The sale countdown, every second while tab 3 shows.
    void updateSaleTime(float dt);
    // Whether the sale countdown runs now.
    bool isSaleCountdownRunning() const { return m_bSaleCountdown; }

    void showTab(int tab);
    void refreshLists();

    int getCurrentTab() const { return m_nCurrentTab; }
    CCTableViewLayer* getHost() const { return m_pHost; }
    engine::CCArray* getRecruitRows() const { return m_pRecruitRows; }
    engine::CCArray* getShopItems() const { return m_pShopItems; }
    engine::CCArray* getGifts() const { return m_pGifts; }
    engine::CCArray* getSaleItems() const { return m_pSaleItems; }
    const std::vector<std::string>& getTabImages() const { return m_tabImages; }
    engine::CCMenuItemSprite* getRechargeButton() const { return m_pRechargeButton; }
    engine::CCLabelTTF* getSaleTimeLabel();
    const engine::CCSize& getCellSize() const { return m_cellSize; }

private:
    void createHead();
    // The tab strip with or without the sale tab; the list head hears of it only on a change.
    void setTabs(bool withSale);
    // The countdown shown at once and then every second (nothing while it runs or without
    // time left); and stopped.
    void startSaleCountdown();
    void stopSaleCountdown();

    engine::CCSize m_cellSize;
    engine::CCArray* m_pRecruitRows = nullptr;  // retained
    engine::CCArray* m_pShopItems = nullptr;    // retained
    engine::CCArray* m_pGifts = nullptr;        // retained
    CCTableViewLayer* m_pHost = nullptr;        // a child
    std::vector<std::string> m_tabImages;
    engine::CCArray* m_pSaleItems = nullptr;    // the item manager's list
    engine::CCMenuItemSprite* m_pRechargeButton = nullptr;  // a child of the head's menu
    int m_nCurrentTab = -1;
    bool m_bSheetHeld = false;
    bool m_bSaleCountdown = false;
    screenkit::QuestionMap m_questions{this};
    screenkit::ListOffsetKeeper m_offsets{PanelType_Macket};
};
