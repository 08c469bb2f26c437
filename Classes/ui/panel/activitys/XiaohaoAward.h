#pragma once
// One row of the spending ranking's awards: the rank's title, the award's description and its
// icon, a button that opens the award's information.  The list host builds it for cell kind 35
// (a plain loader, PubilcLoader<XiaohaoAwardCell>) from "ccb/XiaohaoAwardCell.ccbi" and does not
// tell it the panel that shows it: a screen that lists these rows gives each its panel
// (setPanel), and a row without one refuses its button.  No screen of the game lists them yet.
#include "Classes/framework/uiControl/TableCell.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class AwardV;
class xiaohaoawardData;

class XiaohaoAwardCell : public TableCell {
public:
    static XiaohaoAwardCell* create();
    ~XiaohaoAwardCell() override;
    bool init() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows a xiaohaoawardData; anything else empties the row.
    void updateCell(engine::CCObject* record) override;

    void callBackInfo(engine::CCObject* sender);

    xiaohaoawardData* entry() const { return m_pData; }
    AwardV* award() const { return m_pAwardV; }
    engine::CCSprite* qualityFrame() const { return s_BG; }
    engine::CCLabelTTF* rankLabel() const { return tx_ranknum; }
    engine::CCLabelTTF* descriptionLabel() const { return tx_des; }
    engine::CCMenu* menu() const { return m_pMenu; }
    engine::CCMenuItemImage* infoButton() const { return m_iteminfo; }

private:
    engine::CCSprite* s_BG = nullptr;
    engine::CCLabelTTF* tx_ranknum = nullptr;
    engine::CCLabelTTF* tx_des = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_iteminfo = nullptr;
    xiaohaoawardData* m_pData = nullptr;  // retained
    AwardV* m_pAwardV = nullptr;          // the row's own
};
