#pragma once
// EquipCell, the row of the equipment list (cell kind 1, "ccb/EquipCell"): the piece's icon on
// its quality background, name, level, main attribute, type label and talent, and either the
// companion who wears it with a strengthen button or, for a free piece, a dismantle button.
//
// Strengthen ("qianghua") is allowed when the piece's level is below the player character's
// and the coins cover the next level's cost (the piece's base cost times the strengthen
// table's multiple of its level, truncated); otherwise the button looks disabled and a press
// explains why (text 355, text 288).  Allowed, it hands the piece's instance id to
// GameInfo::setStrengthenEquipId and posts "uiQiHuaEquip" with the piece.  Dismantle calls the
// panel's cellCallBack(2, piece); the icon opens the equipment detail pop-up (show type 1).
// Every button ignores a press that was a drag of the list.
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
namespace extension {
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
class Equipe;

class EquipCell : public TableCell, public MessageBoxCallBack {
public:
    static constexpr int kMemberCount = 16;
    // The wearer-less layout lowers the text group by this much.
    static constexpr float kUnwornDrop = -12;

    static EquipCell* create();
    ~EquipCell() override;

    void onEnter() override { TableCell::onEnter(); }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void checkClick() override;
    void setCellState(void*) override {}
    // Shows an Equipe; anything else keeps the row and forgets the piece.
    void updateCell(engine::CCObject* record) override;

    virtual bool getCellFlag() const { return m_bCellFlag; }
    virtual void setCellFlag(bool flag) { m_bCellFlag = flag; }
    void msgBoxCallBackOK(engine::CCObject*) override {}
    void msgBoxCallBackCancel(engine::CCObject*) override {}
    void msgBoxCallBackClose(engine::CCObject*) override {}
    virtual void onCellExtra(int) {}

    void qianghua(engine::CCObject* sender);
    void callBackLeftBtn(engine::CCObject* sender);
    void callBackIconBtn(engine::CCObject* sender);

    Equipe* getPiece() const { return m_pPiece; }
    bool isLevelAllowed() const { return m_bLevelAllowed; }
    bool isCoinEnough() const { return m_bCoinEnough; }
    engine::CCSprite* getIcon() const { return pic; }
    engine::CCLabelTTF* getNameLabel() const { return name; }
    engine::CCLabelTTF* getWearerLabel() const { return equipTo; }
    engine::CCLabelTTF* getWearerCaption() const { return equipToExplain; }
    engine::CCLabelTTF* getLevelLabel() const { return m_lv; }
    engine::CCLabelTTF* getValueLabel() const { return value; }
    engine::CCSprite* getQualityFrame() const { return eclass; }
    engine::CCSprite* getTypeImage() const { return m_nTypes; }
    engine::CCMenuItemImage* getIconButton() const { return m1; }
    engine::CCLayer* getSubLayer() const { return m_pSubLayer; }
    engine::CCNode* getResolveNode() const { return resolveNode; }
    engine::CCNode* getStrengthenNode() const { return strengthenNode; }
    engine::CCMenuItemImage* getStrengthenButton() const { return strengthBtn; }

protected:
    // Made by create(); a row drawn but never filled (the list benchmarks' baseline) derives.
    EquipCell() = default;

private:
    void updateStrengthenButton(Equipe* piece);

    engine::CCSprite* pic = nullptr;
    engine::CCLabelTTF* name = nullptr;
    engine::CCLabelTTF* equipTo = nullptr;
    engine::CCSprite* eclass = nullptr;
    engine::CCLabelTTF* m_lv = nullptr;
    engine::CCLabelTTF* value = nullptr;
    engine::CCSprite* m_nTypes = nullptr;
    engine::CCMenuItemImage* m1 = nullptr;
    engine::CCLayer* m_pSubLayer = nullptr;
    engine::CCLabelTTF* m_lTalentLabel = nullptr;
    engine::CCSprite* m_sTalentSprite = nullptr;
    engine::CCNode* resolveNode = nullptr;
    engine::CCNode* strengthenNode = nullptr;
    engine::CCLabelTTF* equipToExplain = nullptr;
    engine::extension::CCScale9Sprite* m_sTalentBg = nullptr;
    engine::CCMenuItemImage* strengthBtn = nullptr;

    Equipe* m_pPiece = nullptr;  // the host's array holds it while the row shows it
    bool m_bCellFlag = false;
    bool m_bLevelAllowed = true;
    bool m_bCoinEnough = true;
};

class EquipCellLoader : public engine::CCNodeLoaderFor<EquipCellLoader, EquipCell> {};
