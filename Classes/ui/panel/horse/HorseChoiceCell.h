#pragma once
// HorseChoiceCell, a row of the mount choice screen (cell kind 29, "ccb/HorseChoiceCell"): a
// candidate mount (head, quality frames, name, level, talents, magic bonus and its rider) with
// the choice mark when it is the chosen one.  Its select button hands the panel the mount's
// select index (cellCallBack(index, null)); its info button opens the mount detail pop-up
// (close only, tag 10087, replacing an open one).  A row that never showed a mount ignores
// both, and both ignore a press that was a drag of the list.
#include <string>

#include "Classes/framework/uiControl/TableCell.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class HorseOne;

class HorseChoiceCell : public TableCell {
public:
    static constexpr int kMemberCount = 13;
    static constexpr float kFreeDrop = -20;

    static HorseChoiceCell* create();
    ~HorseChoiceCell() override;

    bool init() override { return true; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows a HorseOne; anything else keeps the row and forgets the mount.
    void updateCell(engine::CCObject* record) override;

    void callBackSelected(engine::CCObject* sender);
    void showInfo(engine::CCObject* sender);
    void refreshEquipTo(const std::string& riderId);

    HorseOne* getHorse() const { return m_horse; }
    engine::CCLabelTTF* getNameLabel() const { return name; }
    engine::CCLabelTTF* getRiderLabel() const { return m_lEquipToLabel; }
    engine::CCLabelTTF* getRiderCaption() const { return equipToExplain; }
    engine::CCLabelTTF* getTalentLabel() const { return m_lTalentLabel; }
    engine::CCLabelTTF* getMagicLabel() const { return magicAdd; }
    engine::CCLayer* getSubLayer() const { return m_pSubLayer; }
    engine::CCSprite* getHead() const { return head; }
    engine::CCSprite* getMarkHolder() const { return m_sSelectSprite; }
    engine::CCMenuItemImage* getSelectButton() const { return m_pSelectedBtn; }
    engine::CCMenuItemImage* getIconButton() const { return m_sIconBG; }

private:
    HorseChoiceCell() = default;

    engine::CCLabelTTF* name = nullptr;
    engine::CCLabelTTF* lv = nullptr;
    engine::CCSprite* head = nullptr;
    engine::CCSprite* nClass = nullptr;
    engine::CCLabelTTF* m_lEquipToLabel = nullptr;
    engine::CCMenuItemImage* m_sIconBG = nullptr;
    engine::CCLabelTTF* m_lTalentLabel = nullptr;
    engine::CCLayer* m_pSubLayer = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pSelectedBtn = nullptr;
    engine::CCSprite* m_sSelectSprite = nullptr;
    engine::CCLabelTTF* magicAdd = nullptr;
    engine::CCLabelTTF* equipToExplain = nullptr;

    HorseOne* m_horse = nullptr;  // the player's shared list holds it while the row shows it
};

class HorseChoiceCellLoader : public engine::CCNodeLoaderFor<HorseChoiceCellLoader, HorseChoiceCell> {};
