#pragma once
// The purchase pop-up: the player chooses how many pieces of an item to buy (step buttons or a
// typed count) and confirms; the shop sends "Buy <id> <n>" or, for an offer of the
// limited-time sale, "BuySaleItem <sale id> <n>".  The total turns red when the player cannot
// pay it; a purchase the player cannot pay goes to the opener's money-shortage prompt and the
// pop-up stays.  Money and items change only by the server's replies.
//
// Read from "ccb/BuyItemInfo" in the common frame; opened by the shop screen (shop items and
// sale offers) and by the bag screen.  It keeps its record and its opener alive while it is
// open (retained), so a sale list rebuilt or a panel switched under it leaves both valid.
//
// The typed count comes from the platform's quantity alert: only the confirmed text of the
// request this pop-up opened is read, once; every byte must be a decimal digit.  The count
// stays within 0 to 999 (and the maximum, when one applies); totals are 64-bit.
#include <cstdint>
#include <string>

#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/kit/Popups.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCSprite;
}  // namespace engine
namespace sClient {
class Item;
}  // namespace sClient
class CommonInfo;
class CCPanel;

class BuyItemInfo : public TipLayer,
                    public engine::CCBMemberVariableAssigner,
                    public engine::CCBSelectorResolver,
                    public engine::CCNodeLoaderListener {
public:
    // The count's bounds and the touch priority the pop-up always takes.
    static constexpr int kMaxCount = 999;
    static constexpr int kTouchPriority = -1024;
    // The red of a total the player cannot pay.
    static constexpr unsigned char kShortRed[3] = {252, 90, 54};

    static BuyItemInfo* create();
    ~BuyItemInfo() override;

    bool init() override;
    using TipLayer::init;
    void onEnter() override;
    void onExit() override;
    // Swallows every touch at kTouchPriority, whatever priority the host gives the layer; its
    // frame and menu are served first.
    void registerWithTouchDispatcher() override;
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // The record (an item template or held item, or a sale offer), the mode (0 shop, 1 sale),
    // the maximum (applies when 1 or more) and whether the offer's own prices count.  The
    // record is retained until the pop-up goes.
    void setData(sClient::Item* item, int mode, int maximum, bool salePrices);
    // The screen whose money-shortage prompt answers a shortage (retained).
    void setOpenerPanel(CCPanel* opener);

    // The step buttons (tags 0 +1, 1 +10, 2 -1, 3 -10), the count button, the buy button.
    void callBackBtn(engine::CCObject* sender);
    void callBackNum(engine::CCObject* sender);
    void callBackBuy(engine::CCObject* sender);
    void callBackClose(engine::CCObject* sender);
    // "Data_FromUIAlertView": the confirmed text of this pop-up's request, once.
    void callBackFromAlertView(engine::CCObject* object);

    int getCount() const { return m_nCount; }
    int64_t getUnitPrice() const { return m_nUnitPrice; }
    int getCurrency() const { return m_nCurrency; }
    int getMaximum() const { return m_nMaximum; }
    int getMode() const { return m_nMode; }
    int getPendingRequest() const { return m_nAlertRequest; }
    sClient::Item* getItem() const { return m_pItem; }
    CCPanel* getOpener() const { return m_pOpener; }
    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCLabelTTF* getContentLabel() const { return m_lCotent; }
    engine::CCLabelTTF* getTotalLabel() const { return m_lItemDollar; }
    engine::CCLabelTTF* getCountLabel() const { return m_lItemCount; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCSprite* getCurrencyIcon() const { return m_pGoldSprite; }

    // The count a typed text gives, as the pop-up reads it: -1 when a byte is not a decimal
    // digit; otherwise the value, saturated at kMaxCount + 1 (an empty text reads 0).
    static int readTypedCount(const std::string& text);
    // count × unit price, saturated at the 64-bit maximum (negative prices read 0).
    static int64_t totalOf(int count, int64_t unitPrice);

private:
    BuyItemInfo() = default;
    void setPrice(const std::string& dollar, const std::string& coin);
    void setContent(const std::string& name);
    void showCount();
    // The player's balance in the currency, read afresh.
    int64_t balance(int currency) const;

    CommonInfo* m_pInfo = nullptr;
    engine::CCLabelTTF* m_lCotent = nullptr;
    engine::CCLabelTTF* m_lItemDollar = nullptr;
    engine::CCLabelTTF* m_lItemCount = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCSprite* m_pGoldSprite = nullptr;
    engine::CCNode* totalPriceNode = nullptr;

    sClient::Item* m_pItem = nullptr;  // retained
    CCPanel* m_pOpener = nullptr;      // retained
    int m_nCount = 1;
    int64_t m_nUnitPrice = 0;
    int m_nCurrency = 0;
    int m_nMode = 0;
    int m_nMaximum = -1;
    bool m_bSalePrices = false;
    int m_nAlertRequest = 0;  // the quantity alert's request, 0 when none is open
    screenkit::PriorityChain m_chain;
};

class BuyItemInfoLoader : public engine::CCNodeLoaderFor<BuyItemInfoLoader, BuyItemInfo> {};
