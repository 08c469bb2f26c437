#pragma once
// The VIP shop page of the event hub (page kind 12): a header with the player's VIP level,
// the next level and the VIP experience still missing for it, a top-up button, and the list of
// the VIP shop's items (VIPShopCell rows, cell kind 39) in the server's order.  Read from
// "ccb/VIPShopPanel.ccbi".
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/ui/kit/QuestionMap.h"
#include "Classes/ui/panel/activitys/EventPage.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class AwardV;
class CCTableViewLayer;
class VIPShopItemData;

class VIPShopPanel : public EventPage {
public:
    static VIPShopPanel* create();
    VIPShopPanel();
    ~VIPShopPanel() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    // The header: the level, the next level, the experience still missing, laid out.
    void refreshVipInfo();
    // "UIVIPShopItems": the list again, keeping its place.
    void onShopItems(engine::CCObject* object = nullptr);
    // The question a row asks when the player lacks dollars; its OK opens the top-up window.
    void showTopUpPrompt();
    void onChongzhi(engine::CCObject* sender);

    CCTableViewLayer* tableLayer() const { return m_pTableLayer; }
    engine::CCLabelTTF* levelHolder() const { return m_lvb; }
    engine::CCLabelTTF* nextLevelHolder() const { return m_lva; }
    engine::CCLabelTTF* costLabel() const { return m_cost; }
    // The header's fixed parts: the first line's text, picture, text and currency mark, the
    // second line's text, picture and text.
    engine::CCLabelTTF* firstLineStart() const { return m_lBaseLabel0; }
    engine::CCSprite* firstLinePicture() const { return m_sBaseSprite1; }
    engine::CCLabelTTF* firstLineMiddle() const { return m_lBaseLabel2; }
    engine::CCSprite* costMark() const { return m_lExplainLabel; }
    engine::CCLabelTTF* secondLineStart() const { return m_lBaseLabel4; }
    engine::CCSprite* secondLinePicture() const { return m_sBaseSprite5; }
    engine::CCLabelTTF* secondLineEnd() const { return m_lBaseLabel6; }

protected:
    void queryOnEnter() override;
    // A top-up may raise the level: the header first, then the list.
    void queryOnTopUp() override;
    void addObservers() override;

private:
    void layoutVipInfo();

    engine::CCLabelTTF* m_lvb = nullptr;
    engine::CCLabelTTF* m_lva = nullptr;
    engine::CCLabelTTF* m_cost = nullptr;
    engine::CCSprite* m_lExplainLabel = nullptr;
    engine::CCLabelTTF* m_lBaseLabel0 = nullptr;
    engine::CCSprite* m_sBaseSprite1 = nullptr;
    engine::CCLabelTTF* m_lBaseLabel2 = nullptr;
    engine::CCLabelTTF* m_lBaseLabel4 = nullptr;
    engine::CCSprite* m_sBaseSprite5 = nullptr;
    engine::CCLabelTTF* m_lBaseLabel6 = nullptr;
    engine::CCMenu* m_rechargeMenu = nullptr;
    CCTableViewLayer* m_pTableLayer = nullptr;  // a child
    screenkit::QuestionMap m_questions{this};
};

class VIPShopCell : public TableCell {
public:
    static VIPShopCell* create();
    ~VIPShopCell() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows a VIPShopItemData; another object leaves the row without an item and as it was.
    void updateCell(engine::CCObject* record) override;

    void onInfo(engine::CCObject* sender);
    void onLingqu(engine::CCObject* sender);

    VIPShopItemData* item() const { return m_pItem; }
    bool isBuyable() const { return m_bBuyable; }
    engine::CCMenuItemImage* buyButton() const { return m_1; }
    engine::CCLabelTTF* buyCaption() const { return m_btnFont; }
    engine::CCSprite* boughtMark() const { return m_sBtnFont; }
    engine::CCMenuItemImage* awardButton() const { return m_item1; }
    engine::CCMenuItemImage* plainButton() const { return m_item; }
    engine::CCLabelTTF* priceLabel() const { return m_its; }
    engine::CCLabelTTF* countLabel() const { return m_its1; }
    engine::CCNode* levelLine() const { return m_pVIPLvBuyNode; }
    engine::CCSprite* fragmentMark() const { return m_fragmentSprite; }

    // Lays the needed-level line out: the text before, the level's digits, the text after.
    void showVipLevel(int level);

private:
    void showAward();

    engine::CCSprite* m_itemBg = nullptr;
    engine::CCSprite* m_itemBg1 = nullptr;
    engine::CCMenuItemImage* m_item = nullptr;
    engine::CCMenuItemImage* m_1 = nullptr;
    engine::CCMenuItemImage* m_item1 = nullptr;
    engine::CCSprite* m_sBtnFont = nullptr;
    engine::CCLabelTTF* m_its = nullptr;
    engine::CCLabelTTF* m_its1 = nullptr;
    engine::CCNode* m_pVIPLvBuyNode = nullptr;
    engine::CCLabelTTF* m_btnFont = nullptr;
    engine::CCSprite* m_fragmentSprite = nullptr;
    VIPShopItemData* m_pItem = nullptr;  // retained
    AwardV* m_pAwardV = nullptr;         // the row's own
    bool m_bBuyable = false;
};
