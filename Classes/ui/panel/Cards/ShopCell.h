#pragma once
// A row of the shop's item tab: icon in its quality frame, name, description, the count held,
// the price in gold (or coins) and the buy and icon buttons.  The buy button hands the item to
// the shop screen's purchase pop-up, the icon its details or award list.  A held stack of the
// template takes the template's place, so the buttons hand on the held record.
//
// Read from "ccb/ShopCell" by the list host as cell kind 23.  The record shown is retained
// until the next fill or the cell's end: a bag update that rebuilds the shop's lists cannot
// free it under the buttons.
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

class ShopCell : public TableCell {
public:
    static ShopCell* create();
    ~ShopCell() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // The list host's fill: an item template of the shop list.
    void updateCell(engine::CCObject* record) override;
    void setData(sClient::Item* item);

    void callBackRightBtn(engine::CCObject* sender);
    void callBackIcon(engine::CCObject* sender);

    sClient::Item* getItem() const { return m_pItem; }
    engine::CCLabelTTF* getTitleLabel() const { return m_pTitleLabel; }
    engine::CCLabelTTF* getExplainLabel() const { return m_pExplainLabel; }
    engine::CCSprite* getIcon() const { return m_pIcon; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCLabelTTF* getPriceLabel() const { return m_lDollar; }
    engine::extension::CCScale9Sprite* getCountBackground() const { return m_sCountBG; }
    engine::CCLabelTTF* getCountLabel() const { return m_lCountLabel; }
    engine::CCSprite* getCurrencyIcon() const { return m_sGoldSprite; }
    engine::CCMenuItemImage* getIconButton() const { return m_sIconbBtn; }
    engine::CCMenuItemImage* getBuyButton() const;
    engine::extension::CCScale9Sprite* getPriceBackground() const { return m_pPriceBg; }

private:
    ShopCell() = default;
    void keep(sClient::Item* item);

    engine::CCLabelTTF* m_pTitleLabel = nullptr;
    engine::CCLabelTTF* m_pExplainLabel = nullptr;
    engine::CCSprite* m_pIcon = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCLabelTTF* m_lDollar = nullptr;
    engine::extension::CCScale9Sprite* m_sCountBG = nullptr;
    engine::CCLabelTTF* m_lCountLabel = nullptr;
    engine::CCSprite* m_sGoldSprite = nullptr;
    engine::CCMenuItemImage* m_sIconbBtn = nullptr;
    engine::CCSprite* m_sRightBtnFont = nullptr;
    engine::extension::CCScale9Sprite* m_pPriceBg = nullptr;
    sClient::Item* m_pItem = nullptr;  // retained
};

class ShopCellLoader : public engine::CCNodeLoaderFor<ShopCellLoader, ShopCell> {};
