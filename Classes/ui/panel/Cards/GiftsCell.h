#pragma once
// A row of the shop's VIP gift tab: a pack a player of its VIP level or above may buy once
// for gold.  It shows the pack's icon, the VIP level it needs in digit images, its
// description and gold price, a buy button greyed below the needed level (still pressable: it
// explains the refusal) and an icon button listing the pack's contents.
//
// Read from "ccb/GiftsCell" by the list host as cell kind 6.  The record is retained until
// the next fill or the cell's end.
#include "Classes/framework/uiControl/TableCell.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
namespace extension {
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
namespace sClient {
class Item;
}  // namespace sClient

class GiftsCell : public TableCell {
public:
    static GiftsCell* create();
    ~GiftsCell() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void updateCell(engine::CCObject* record) override;
    void setData(sClient::Item* item);

    void callBackBtn(engine::CCObject* sender);
    void callBackIcon(engine::CCObject* sender);

    sClient::Item* getItem() const { return m_pItem; }
    bool isBuyAllowed() const { return m_bCanBuy; }
    engine::CCSprite* getTitle() const { return m_pTitle; }
    engine::CCLabelTTF* getExplainLabel() const { return m_pExplainLabel; }
    engine::CCLabelTTF* getPriceLabel() const { return m_pSpecialOffer; }
    engine::CCSprite* getIcon() const { return m_pIcon; }
    engine::CCSprite* getGoldIcon() const { return m_pSpecialGold; }
    engine::CCMenuItemImage* getBuyButton() const { return m_pBtn; }
    engine::CCLabelTTF* getBuyCaption() const { return m_sBtnFont; }
    engine::CCLabelTTF* getVipHolder() const { return m_lVIPLvLabel; }
    engine::CCMenuItemImage* getIconButton() const { return m_sIconbBtn; }
    engine::extension::CCScale9Sprite* getPriceBackground() const { return m_pPriceBg; }

private:
    GiftsCell() = default;
    void keep(sClient::Item* item);
    void updateVipState();

    engine::CCSprite* m_pTitle = nullptr;
    engine::CCLabelTTF* m_pExplainLabel = nullptr;
    engine::CCLabelTTF* m_pSpecialOffer = nullptr;
    engine::CCSprite* m_pIcon = nullptr;
    engine::CCSprite* m_pSpecialGold = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pBtn = nullptr;
    engine::CCLabelTTF* m_sBtnFont = nullptr;
    engine::CCLabelTTF* m_lVIPLvLabel = nullptr;
    engine::CCMenuItemImage* m_sIconbBtn = nullptr;
    engine::CCSprite* m_sDiscountSprite = nullptr;
    engine::extension::CCScale9Sprite* m_pPriceBg = nullptr;
    sClient::Item* m_pItem = nullptr;  // retained
    bool m_bCanBuy = false;
    int m_nNeededLevelMinusOne = 0;
};

class GiftsCellLoader : public engine::CCNodeLoaderFor<GiftsCellLoader, GiftsCell> {};
