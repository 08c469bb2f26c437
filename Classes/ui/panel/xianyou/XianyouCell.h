#pragma once
// XianyouCell, a row of the companion screen's first tab (cell kind 13, "ccb/XianyouCell"): an
// owned companion's portrait on its quality frames, name with its grade ("+3" five points right
// of the name), level in digits, battle power, line-up mark, grade state (text 499 at the top
// grade, 207 below it) and the materials of its next grade held against needed ("8/15").  The
// main button hands the companion to the panel (cellCallBack(2, npc)); the portrait button opens
// the companion's info pop-up (mode 1).  Both ignore a press that was a drag of the list.
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class NPC;

class XianyouCell : public TableCell {
public:
    static constexpr float kGradeGap = 5;

    static XianyouCell* create();
    ~XianyouCell() override;

    bool init() override { return true; }
    void onExit() override { TableCell::onExit(); }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows an NPC; anything else keeps the row and forgets the companion.
    void updateCell(engine::CCObject* record) override;
    void setTeamVisible(bool visible);

    void callBackBtn(engine::CCObject* sender);
    void callBackIconBtn(engine::CCObject* sender);

    NPC* getNpc() const { return m_npc; }
    engine::CCMenuItemImage* getMainButton() const { return m_pBtn; }
    engine::CCMenuItemImage* getIconButton() const { return m_IconBtn; }
    engine::CCLabelTTF* getNameLabel() const { return m_pNameLabel; }
    engine::CCLabelTTF* getValueLabel() const { return m_pValueLabel; }
    engine::CCLabelTTF* getGradeStateLabel() const { return m_sMaxGrade; }
    engine::CCLabelTTF* getGradeLabel() const { return m_pGradeLabel; }
    engine::CCLabelTTF* getLevelHolder() const { return m_lv; }
    engine::CCLabelTTF* getNeedCountLabel() const { return m_pNeedCount; }
    engine::CCSprite* getIcon() const { return m_pIcon; }
    engine::CCSprite* getIconBackground() const { return m_pIconBG; }
    engine::CCSprite* getQualityFrame() const { return m_sQuality; }
    engine::CCSprite* getTeamMark() const { return m_sTeamSprite; }

protected:
    XianyouCell() = default;  // a bench's row that never fills derives from it

private:
    friend XianyouCell* panelCreate<XianyouCell>();

    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pBtn = nullptr;
    engine::CCMenuItemImage* m_IconBtn = nullptr;
    engine::CCLabelTTF* m_pNameLabel = nullptr;
    engine::CCLabelTTF* m_pValueLabel = nullptr;
    engine::CCSprite* m_pIcon = nullptr;
    engine::CCSprite* m_pIconBG = nullptr;
    engine::CCLabelTTF* m_sMaxGrade = nullptr;
    engine::CCSprite* m_sQuality = nullptr;
    engine::CCLabelTTF* m_pGradeLabel = nullptr;
    engine::CCSprite* m_sTeamSprite = nullptr;
    engine::CCLabelTTF* m_lv = nullptr;
    engine::CCLabelTTF* m_pNeedCount = nullptr;

    NPC* m_npc = nullptr;  // the panel's list holds it while the row shows it
};

class XianyouCellLoader : public engine::CCNodeLoaderFor<XianyouCellLoader, XianyouCell> {};
