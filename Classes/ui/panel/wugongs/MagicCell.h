#pragma once
// MagicCell, the row of the magic weapon list (cell kind 2, "ccb/MagicCell"): an owned weapon's
// icon on its quality background, name, level, wearer, scope label, up to three attribute rows
// and one action button.  For a worn weapon the button leads to the level-up screen (below the
// top level: GameInfo::setMagicLevelUpId, then the panel's cellCallBack(0, null); at the top
// level toast 477); for a free one it asks to dismantle (cellCallBack(3, weapon), or toast 74
// when the template cannot be dismantled).  The icon asks for the details (cellCallBack(2,
// weapon)).  Both ignore a press that was a drag of the list.
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class MagicWeapon;

class MagicCell : public TableCell {
public:
    static constexpr int kMemberCount = 17;
    static constexpr float kUnwornDrop = -20;

    static MagicCell* create();
    ~MagicCell() override;

    bool init() override { return true; }
    void onEnter() override { TableCell::onEnter(); }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void checkClick() override {}
    // Shows a MagicWeapon; anything else keeps the row and forgets the weapon.
    void updateCell(engine::CCObject* record) override;

    void qianghua(engine::CCObject* sender);
    void callBackIconBtn(engine::CCObject* sender);

    MagicWeapon* getWeapon() const { return m_pWeapon; }
    // Whether the action button shows its enabled look.
    bool isActionLookOn() const { return m_bActionOn; }
    engine::CCLabelTTF* getNameLabel() const { return name; }
    engine::CCLabelTTF* getWearerCaption() const { return person; }
    engine::CCLabelTTF* getWearerLabel() const { return equipTo; }
    engine::CCLabelTTF* getButtonCaption() const { return btnFont; }
    engine::CCLayer* getSubLayer() const { return m_pSubLayer; }
    engine::CCSprite* getIcon() const { return pic; }
    engine::CCMenuItemImage* getActionButton() const { return funBtn; }
    engine::CCMenuItemImage* getIconButton() const { return m1; }
    engine::CCSprite* getRowKind(int row) const { return row >= 0 && row < 3 ? m_pKinds[row] : nullptr; }
    engine::CCLabelTTF* getRowValue(int row) const { return row >= 0 && row < 3 ? m_pValues[row] : nullptr; }

private:
    MagicCell() = default;
    bool isTopLevel(const MagicWeapon& weapon) const;

    engine::CCSprite* pic = nullptr;
    engine::CCLabelTTF* name = nullptr;
    engine::CCLabelTTF* person = nullptr;
    engine::CCSprite* eclass = nullptr;
    engine::CCLabelTTF* lv = nullptr;
    engine::CCSprite* attType = nullptr;
    engine::CCMenuItemImage* funBtn = nullptr;
    engine::CCMenuItemImage* m1 = nullptr;
    engine::CCSprite* m_pKinds[3] = {};
    engine::CCLabelTTF* m_pValues[3] = {};
    engine::CCLayer* m_pSubLayer = nullptr;
    engine::CCLabelTTF* btnFont = nullptr;
    engine::CCLabelTTF* equipTo = nullptr;

    MagicWeapon* m_pWeapon = nullptr;  // the host's array holds it while the row shows it
    bool m_bActionOn = true;
};

class MagicCellLoader : public engine::CCNodeLoaderFor<MagicCellLoader, MagicCell> {};
