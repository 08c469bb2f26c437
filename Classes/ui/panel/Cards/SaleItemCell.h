#pragma once
// A row of the shop's limited-time sale: the offer's icon in its quality frame, name and
// description, how many the player holds, the sale price with its currency and the sale's
// remaining count.  The buy button opens the purchase pop-up bounded by the offer's quota;
// the icon button asks the shop for the item's details.
//
// Read from "ccb/SaleItemCell" by the list host as cell kind 27.  The offer is retained until
// the next fill or the cell's end: a sale list rebuilt by a reply cannot free it under the
// buttons.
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
class SaleItemData;
}  // namespace sClient

class SaleItemCell : public TableCell {
public:
    static SaleItemCell* create();
    ~SaleItemCell() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void updateCell(engine::CCObject* record) override;
    void setData(sClient::SaleItemData* sale);

    void callBackRightBtn(engine::CCObject* sender);
    void callBackIcon(engine::CCObject* sender);

    sClient::SaleItemData* getSale() const { return m_pSale; }
    engine::CCLabelTTF* getTitleLabel() const { return m_pTitleLabel; }
    engine::CCLabelTTF* getPriceLabel() const { return m_lDollar; }
    engine::CCLabelTTF* getSaleCountLabel() const { return m_lSaleCount; }
    engine::CCLabelTTF* getCountLabel() const { return m_lCountLabel; }
    engine::extension::CCScale9Sprite* getCountBackground() const { return m_sCountBG; }
    engine::CCSprite* getCurrencyIcon() const { return m_sGoldSprite; }
    engine::CCMenuItemImage* getBuyButton() const { return m_pRightBtn; }
    engine::CCMenuItemImage* getIconButton() const { return m_sIconBtn; }
    engine::extension::CCScale9Sprite* getPriceBackground() const { return m_pPriceBg; }

private:
    SaleItemCell() = default;

    engine::CCLabelTTF* m_pTitleLabel = nullptr;
    engine::CCLabelTTF* m_pExplainLabel = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pRightBtn = nullptr;
    engine::CCMenuItemImage* m_sIconBtn = nullptr;
    engine::CCSprite* m_pIcon = nullptr;
    engine::extension::CCScale9Sprite* m_sCountBG = nullptr;
    engine::CCLabelTTF* m_lCountLabel = nullptr;
    engine::CCLabelTTF* m_lSaleCount = nullptr;
    engine::CCSprite* m_sRightBtnFont = nullptr;
    engine::extension::CCScale9Sprite* m_pPriceBg = nullptr;
    engine::CCLabelTTF* m_lDollar = nullptr;
    engine::CCSprite* m_sGoldSprite = nullptr;
    sClient::SaleItemData* m_pSale = nullptr;  // retained
};

class SaleItemCellLoader : public engine::CCNodeLoaderFor<SaleItemCellLoader, SaleItemCell> {};
