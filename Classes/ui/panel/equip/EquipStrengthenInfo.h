#pragma once
// The equipment strengthening pop-up, read from "ccb/EquipStrengthenInfo" with the common
// frame bound as "m_pInfo": the piece (name, level, quality, icon, type images, talent), its
// main attribute now and after strengthening, the number of levels and the silver cost, in one
// of two modes: one level, or as many levels as the player's level allows (at most 10; the
// start mode).  The levels stop at the last level the strengthen table has a row for; a piece
// with no such level shows "--" and cannot be strengthened.  The right frame button sends
// "LvUpEquip <piece id> <levels>" when the piece is below the player's level (toast
// "强化等级不能超过主角等级") and the silver covers the cost (toast "银币不足"); the pop-up stays
// open and redraws from the piece each "UIQianghuaUpdate" carries (toast 17), in its mode.
//
// It holds a reference to the piece it shows and to the panel that opened it
// (setSourcePanel).  When that panel is an EquipListHost the hub still shows, a strengthen
// command first remembers the panel's list offset under the panel's type, so the list's
// rebuild after the answer scrolls back to it.
#include <cstdint>

#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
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
class CCPanel;
class CommonInfo;
class Equipe;

class EquipStrengthenInfo : public TipLayer,
                            public engine::CCBMemberVariableAssigner,
                            public engine::CCBSelectorResolver,
                            public engine::CCNodeLoaderListener {
public:
    static constexpr int kMemberCount = 25;
    static constexpr int kMostLevels = 10;
    static constexpr int kMenuPriority = -2049;

    static EquipStrengthenInfo* create();
    ~EquipStrengthenInfo() override;

    bool init() override;
    using TipLayer::init;
    // Enters as a pop-up, then observes "UIQianghuaUpdate"; exit stops observing.
    void onEnter() override;
    void onExit() override;
    // Its own touch at p, the frame at p - 1 (its menu at p - 2), both menus at p - 2.
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // Shows the piece and redraws everything for the mode chosen.
    void setEquipe(Equipe* piece);
    // The panel whose list offset a strengthen command remembers (retained).
    void setSourcePanel(CCPanel* panel) { m_source.set(panel); }

    void callBackIconBtn(engine::CCObject*) {}
    // One level.
    void callBackLeftBtn(engine::CCObject* sender);
    // Up to ten levels.
    void callBackRightBtn(engine::CCObject* sender);
    void callBackStrengthenBtn(engine::CCObject* sender);
    void closePanel(engine::CCObject* sender = nullptr);
    void onQianghuaUpdate(engine::CCObject* object);

    Equipe* getPiece() const { return m_pPiece; }
    bool isStrengthenAllowed() const { return m_bAllowed; }
    bool isTenMode() const { return m_bTenMode; }
    // The levels and cost of the next request; 0 levels when no level has a row.
    int getLevels() const { return m_nLevels; }
    int64_t getCost() const { return m_nCost; }
    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCLabelTTF* getNameLabel() const { return m_pName; }
    engine::CCLabelTTF* getLevelLabel() const { return m_pLevelLabel; }
    engine::CCLabelTTF* getValueNow() const { return m_pValue1; }
    engine::CCLabelTTF* getValueAfter() const { return m_pValue2; }
    engine::CCLabelTTF* getCostLabel() const { return m_pCost; }
    engine::CCLabelTTF* getCountLabel() const { return m_pStrengthCount; }
    engine::CCLabelTTF* getMagicAdd() const { return m_pMagicAdd; }
    engine::extension::CCScale9Sprite* getCostBg() const { return m_pCostBg; }
    engine::CCSprite* getSelectMark() const { return m_sSelectSprite; }
    engine::CCSprite* getIcon() const { return m_pIcon; }
    engine::CCMenuItemImage* getLeftButton() const { return m_pLeftBtn; }
    engine::CCMenuItemImage* getRightButton() const { return m_pRightBtn; }

private:
    EquipStrengthenInfo();
    void selectMode(bool tenMode);
    void updateCost(bool tenMode);
    // The levels the mode asks for, capped at the table's last row; 0 when none has a row.
    int levelsFor(bool tenMode) const;

    CommonInfo* m_pInfo = nullptr;
    engine::CCMenu* m_pMenu1 = nullptr;
    engine::CCMenuItemImage* m_pIconBtn = nullptr;
    engine::CCSprite* m_pIcon = nullptr;
    engine::CCSprite* m_pQuality = nullptr;
    engine::CCLabelTTF* m_pName = nullptr;
    engine::CCLabelTTF* m_pLevelLabel = nullptr;
    engine::CCSprite* m_pType = nullptr;
    engine::CCLabelTTF* m_pMagicAdd = nullptr;
    engine::CCSprite* m_sTalentStar = nullptr;
    engine::CCLabelTTF* m_lTalentLabel = nullptr;
    engine::CCSprite* m_pType1 = nullptr;
    engine::CCSprite* m_pType2 = nullptr;
    engine::extension::CCScale9Sprite* m_sScaleBg1 = nullptr;
    engine::extension::CCScale9Sprite* m_sScaleBg2 = nullptr;
    engine::CCLabelTTF* m_pValue1 = nullptr;
    engine::CCLabelTTF* m_pValue2 = nullptr;
    engine::extension::CCScale9Sprite* m_pCostBg = nullptr;
    engine::CCLabelTTF* m_pCost = nullptr;
    engine::CCMenu* m_pMenu2 = nullptr;
    engine::CCMenuItemImage* m_pLeftBtn = nullptr;
    engine::CCMenuItemImage* m_pRightBtn = nullptr;
    engine::CCSprite* m_sSelectSprite = nullptr;
    engine::CCLabelTTF* m_pStrengthCount = nullptr;
    engine::extension::CCScale9Sprite* m_sTalentBg = nullptr;

    Equipe* m_pPiece = nullptr;  // retained
    bool m_bAllowed = false;
    int m_nLevels = 1;
    int64_t m_nCost = 0;
    bool m_bTenMode = true;
    gear::PanelLink m_source{"EquipStrengthenInfo"};
    screenkit::PriorityChain m_chain;
};

class EquipStrengthenInfoLoader : public engine::CCNodeLoaderFor<EquipStrengthenInfoLoader, EquipStrengthenInfo> {};
