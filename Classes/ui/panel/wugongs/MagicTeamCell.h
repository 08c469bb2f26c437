#pragma once
// MagicTeamCell, a row of the magic weapon choice screen (cell kind 28, "ccb/MagicTeamCell"):
// a candidate weapon (icon on its quality background, name, level, scope label, up to three
// attribute rows and the companion who wears it) with the choice mark when it is the chosen
// one.  Its select button hands the panel the weapon's select index (cellCallBack(index,
// null)); its info button opens the magic weapon detail pop-up in info mode 0, on top of any
// open one.  A row that never showed a weapon ignores both, and both ignore a press that was a
// drag of the list.
#include "Classes/framework/uiControl/TableCell.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class MagicWeapon;

class MagicTeamCell : public TableCell {
public:
    static constexpr int kMemberCount = 18;
    static constexpr float kUnwornDrop = -20;

    static MagicTeamCell* create();
    ~MagicTeamCell() override;

    bool init() override { return true; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows a MagicWeapon; anything else keeps the row and forgets the weapon.
    void updateCell(engine::CCObject* record) override;

    void callBackSelected(engine::CCObject* sender);
    void showInfo(engine::CCObject* sender);

    MagicWeapon* getWeapon() const { return m_magic; }
    engine::CCLabelTTF* getNameLabel() const { return name; }
    engine::CCLabelTTF* getWearerLabel() const { return person; }
    engine::CCLabelTTF* getWearerCaption() const { return equipToExplain; }
    engine::CCLayer* getSubLayer() const { return m_pSubLayer; }
    engine::CCSprite* getIcon() const { return pic; }
    engine::CCSprite* getScope() const { return attType; }
    engine::CCSprite* getMarkHolder() const { return m_sSelectSprite; }
    engine::CCMenuItemImage* getSelectButton() const { return m_pSelectedBtn; }
    engine::CCMenuItemImage* getIconButton() const { return m1; }
    engine::CCSprite* getRowKind(int row) const { return row >= 0 && row < 3 ? m_pKinds[row] : nullptr; }
    engine::CCLabelTTF* getRowValue(int row) const { return row >= 0 && row < 3 ? m_pValues[row] : nullptr; }

private:
    MagicTeamCell() = default;

    engine::CCSprite* pic = nullptr;
    engine::CCLabelTTF* name = nullptr;
    engine::CCSprite* eclass = nullptr;
    engine::CCLabelTTF* lv = nullptr;
    engine::CCMenuItemImage* m1 = nullptr;
    engine::CCSprite* attType = nullptr;
    engine::CCSprite* m_pKinds[3] = {};
    engine::CCLabelTTF* m_pValues[3] = {};
    engine::CCLabelTTF* person = nullptr;
    engine::CCLayer* m_pSubLayer = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pSelectedBtn = nullptr;
    engine::CCSprite* m_sSelectSprite = nullptr;
    engine::CCLabelTTF* equipToExplain = nullptr;

    MagicWeapon* m_magic = nullptr;  // the player's shared list holds it while the row shows it
};

class MagicTeamCellLoader : public engine::CCNodeLoaderFor<MagicTeamCellLoader, MagicTeamCell> {};
