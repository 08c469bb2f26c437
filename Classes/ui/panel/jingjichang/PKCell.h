#pragma once
// One row of the arena list, read from "ccb/PKMeCell" (list-cell kind 8): the rank (a medal for
// ranks 1 to 3, the number below them), the head and quality frame of the player's leading
// companion, the name, the level in digit images, the battle power, the rank's daily award
// figure and the luck mark.  The action button ("refresh") challenges the player, views the
// player's line-up (status 2) or, on the player's own row, reloads the ranking; the second
// button ("callBackBtn") hands a real player's row to the panel (CCPanel::cellCallBack with 0),
// which opens the player pop-up.  A press that is no tap (the list moved) does nothing.
//
// Every fill writes everything from the new row, so a reused row never shows the previous
// player's name, rank or power beside the new one's buttons; only head and frame keep the
// file's images when the companion is not in the tables.  The row keeps a reference to its
// record while it shows it.
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"

namespace engine {
class CCLabelTTF;
class CCLayer;
class CCMenu;
class CCSprite;
class CCSpriteFrame;
namespace extension {
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
class ArenaData;

namespace arena {
// The daily award figure of arena rank `rank` (0 and below: 0).
int rankAward(int rank);
}  // namespace arena

class PKMeCell : public TableCell {
public:
    static PKMeCell* create();
    PKMeCell() = default;
    ~PKMeCell() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    // The level label's own text becomes one blank; luck mark and medal hidden; the file's head
    // and frame images kept for rows whose companion the tables lack.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows `record` when it is an ArenaData; anything else (or null) keeps nothing to act on.
    void updateCell(engine::CCObject* record) override;

    // A node the row keeps for its user (retained); the arena screens do not use it.
    engine::CCNode* getExtraNode() const { return m_pExtraNode; }
    void setExtraNode(engine::CCNode* node);

    // The action button and the second button.
    void refresh(engine::CCObject* sender);
    void callBackBtn(engine::CCObject* sender);

    ArenaData* getRecord() const { return m_pRecord; }
    engine::CCLabelTTF* getNameLabel() const { return m_pName; }
    engine::CCLabelTTF* getRankLabel() const { return m_pRank; }
    engine::CCLabelTTF* getLevelLabel() const { return m_pLevel; }
    engine::CCLabelTTF* getCaptionLabel() const { return m_pCaption; }
    engine::CCLabelTTF* getAwardLabel() const { return m_pAward; }
    engine::CCLabelTTF* getPowerLabel() const { return m_pPower; }
    engine::CCSprite* getIcon() const { return m_pIcon; }
    engine::CCSprite* getIconFrame() const { return m_pIconBG; }
    engine::CCSprite* getLuckSprite() const { return m_pLuck; }
    engine::CCSprite* getMedal() const { return m_pMedal; }
    engine::extension::CCScale9Sprite* getBackground() const { return m_pBg; }

private:
    void showHead(const ArenaData& row);

    engine::CCLabelTTF* m_pName = nullptr;
    engine::CCLabelTTF* m_pLevel = nullptr;
    engine::CCLabelTTF* m_pRank = nullptr;
    engine::CCLabelTTF* m_pL1 = nullptr;
    engine::CCLabelTTF* m_pCaption = nullptr;  // "l2"
    engine::CCLabelTTF* m_pAward = nullptr;    // "l4"
    engine::CCLabelTTF* m_pPower = nullptr;
    engine::CCMenu* m_pFun = nullptr;
    engine::CCSprite* m_pIcon = nullptr;
    engine::CCSprite* m_pIconBG = nullptr;
    engine::CCSprite* m_pLuck = nullptr;
    engine::CCSprite* m_pMedal = nullptr;
    engine::CCLayer* m_pBaseInfoLayer = nullptr;
    engine::extension::CCScale9Sprite* m_pBg = nullptr;
    engine::CCSpriteFrame* m_pFileIcon = nullptr;    // retained
    engine::CCSpriteFrame* m_pFileIconBG = nullptr;  // retained
    engine::CCNode* m_pExtraNode = nullptr;          // retained
    ArenaData* m_pRecord = nullptr;                  // retained
};

class PKMeCellLoader : public PanelLoader<PKMeCellLoader, PKMeCell> {};
