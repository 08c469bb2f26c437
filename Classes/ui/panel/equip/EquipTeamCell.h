#pragma once
// EquipTeamCell, a row of the equipment choice screen (cell kind 30, "ccb/EquipTeamCell"): a
// candidate piece (icon on its quality background, name, level, main attribute, type label,
// talent and the companion already wearing it) with the choice mark ("bg_0010.png") when the
// piece is the chosen one.  Its select button ("callBackSelected") hands the panel the piece's
// select index (cellCallBack(index, null)); its icon ("showInfo") opens the equipment detail
// pop-up (show type 1).  Both ignore a press that was a drag of the list.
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
class Equipe;

class EquipTeamCell : public TableCell {
public:
    static constexpr int kMemberCount = 16;
    // The text group's place with a wearer and without one.
    static constexpr float kWornY = 22;
    static constexpr float kFreeY = 10;

    static EquipTeamCell* create();
    ~EquipTeamCell() override;

    bool init() override { return true; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows an Equipe; anything else keeps the row and forgets the piece.
    void updateCell(engine::CCObject* record) override;

    void callBackSelected(engine::CCObject* sender);
    void showInfo(engine::CCObject* sender);

    Equipe* getPiece() const { return m_pPiece; }
    engine::CCLabelTTF* getNameLabel() const { return name; }
    engine::CCLabelTTF* getLevelLabel() const { return lv; }
    engine::CCSprite* getIcon() const { return pic; }
    engine::CCLabelTTF* getWearerLabel() const { return person; }
    engine::CCLabelTTF* getWearerCaption() const { return equipToExplain; }
    engine::CCLabelTTF* getValueLabel() const { return value; }
    engine::CCLayer* getSubLayer() const { return m_pSubLayer; }
    engine::CCSprite* getMarkHolder() const { return m_sSelectSprite; }
    engine::CCMenuItemImage* getSelectButton() const { return m_pSelectedBtn; }
    engine::CCMenuItemImage* getIconButton() const { return m_sIconBG; }

protected:
    // Made by create(); a row drawn but never filled (the list benchmarks' baseline) derives.
    EquipTeamCell() = default;

private:

    engine::CCLabelTTF* name = nullptr;
    engine::CCLabelTTF* lv = nullptr;
    engine::CCSprite* pic = nullptr;
    engine::CCSprite* nClass = nullptr;
    engine::CCLabelTTF* m_lTalentLabel = nullptr;
    engine::CCSprite* m_nTypes = nullptr;
    engine::CCLabelTTF* person = nullptr;
    engine::CCLabelTTF* value = nullptr;
    engine::CCMenuItemImage* m_sIconBG = nullptr;
    engine::CCLayer* m_pSubLayer = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pSelectedBtn = nullptr;
    engine::CCSprite* m_sSelectSprite = nullptr;
    engine::CCSprite* m_sTalentSprite = nullptr;
    engine::CCLabelTTF* equipToExplain = nullptr;
    engine::extension::CCScale9Sprite* m_sTalentBg = nullptr;

    Equipe* m_pPiece = nullptr;  // the host's array holds it while the row shows it
};

class EquipTeamCellLoader : public engine::CCNodeLoaderFor<EquipTeamCellLoader, EquipTeamCell> {};
