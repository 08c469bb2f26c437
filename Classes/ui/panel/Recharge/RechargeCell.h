#pragma once
// One row of the top-up goods list (cell kind 20, "ccb/RechargeCell"): the amount of gold the
// goods give, the price in yuan, a picture by the goods' place in the list and, for goods with
// the first-top-up bonus, the bonus mark and amount.  Its buy button hands the goods to the
// platform's top-up (PlatformBridge::requestTopUp); the row itself sends nothing.
//
// The row keeps a reference to the goods it shows: a new goods list shortens the player's list
// while the rows are on screen, and a press before the reload still hands on a live record.
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class RechargeData;

class RechargeCell : public TableCell {
public:
    // The goods pictures "ic_chongzhi_001.png" to "ic_chongzhi_008.png": the eighth goods and
    // every later one show the last.
    static constexpr int kPictureCount = 8;
    // How far the amount and price row drops when there is no bonus line under it.
    static constexpr float kPriceDropWithoutBonus = -10;

    static RechargeCell* create();
    ~RechargeCell() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows `record` when it is a RechargeData; anything else changes nothing.
    void updateCell(engine::CCObject* record) override;
    // The row one behind the list, its menu two.
    void setCellExtra2(int priority) override;

    // The buy button: a tap (not a drag, inside the list) hands the goods to the top-up.
    void onRecharge(engine::CCObject* sender);
    // The picture button: nothing.
    void onIconClick(engine::CCObject* sender);

    // The picture of the goods at `index` ("ic_chongzhi_00N.png", N = min(index, 7) + 1).
    static std::string pictureName(int index);

    RechargeData* getRecord() const { return m_rechargeData; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCMenuItemImage* getIconButton() const { return m_pIconBtn; }
    engine::CCNode* getBonusNode() const { return m_diamondExNode; }
    engine::CCSprite* getIcon() const { return m_sIcon; }
    engine::CCSprite* getFirstMark() const { return m_sFirstRecharge; }
    engine::CCLabelTTF* getAmountLabel() const { return m_rmbFlipLabel; }
    engine::CCLabelTTF* getPriceLabel() const { return m_rmbNeedLabel; }
    engine::CCNode* getPriceNode() const { return m_priceNode; }
    engine::CCNode* getRowNode() const { return m_dollarSubNode; }
    engine::CCLabelTTF* getButtonText() const { return m_pBtnFont; }

private:
    void layoutRow();
    void layoutBonus(int bonus);

    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pIconBtn = nullptr;
    engine::CCNode* m_diamondExNode = nullptr;
    engine::CCLabelTTF* m_pBtnFont = nullptr;
    engine::CCSprite* m_sIcon = nullptr;
    engine::CCSprite* m_sFirstRecharge = nullptr;
    engine::CCLabelTTF* m_rmbFlipLabel = nullptr;
    engine::CCNode* m_priceNode = nullptr;
    engine::CCLabelTTF* m_rmbNeedLabel = nullptr;
    engine::CCNode* m_dollarSubNode = nullptr;
    RechargeData* m_rechargeData = nullptr;  // retained
};

class RechargeCellLoader : public PanelLoader<RechargeCellLoader, RechargeCell> {};
