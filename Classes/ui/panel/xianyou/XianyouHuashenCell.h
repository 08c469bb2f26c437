#pragma once
// XianyouHuashenCell, a row of the companion screen's transformation tab (cell kind 15,
// "ccb/XianyouHuashenCell"): an owned companion that can be transformed now, with its portrait
// on its quality frames, name, level in digits and transformation progress ("0/3").  The
// transform button hands the companion's instance id over (GameInfo::setSelectedNpcId) and asks
// the panel for the transformation screen (cellCallBack(0, null)); the icon button opens its info
// pop-up (mode 1).  Both ignore a press that was a drag of the list.
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class NPC;

class XianyouHuashenCell : public TableCell {
public:
    static XianyouHuashenCell* create();
    ~XianyouHuashenCell() override;

    bool init() override { return true; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) override {}
    // Shows an NPC; anything else keeps the row and forgets the companion.
    void updateCell(engine::CCObject* record) override;

    void callBackBtn(engine::CCObject* sender);
    void callBackIconBtn(engine::CCObject* sender);

    NPC* getNpc() const { return m_npc; }
    engine::CCLabelTTF* getNameLabel() const { return m_pNameLabel; }
    engine::CCLabelTTF* getProgressLabel() const { return m_lHuashenLv; }
    engine::CCLabelTTF* getLevelHolder() const { return m_lv; }
    engine::CCSprite* getIcon() const { return m_pIcon; }

private:
    XianyouHuashenCell() = default;
    friend XianyouHuashenCell* panelCreate<XianyouHuashenCell>();

    engine::CCLabelTTF* m_pNameLabel = nullptr;
    engine::CCLabelTTF* m_lHuashenLv = nullptr;
    engine::CCLabelTTF* m_pBtnFt = nullptr;
    engine::CCSprite* m_pIconBG = nullptr;
    engine::CCSprite* m_pIcon = nullptr;
    engine::CCLabelTTF* m_lv = nullptr;
    engine::CCSprite* m_sQuality = nullptr;

    NPC* m_npc = nullptr;  // the panel's list holds it while the row shows it
};

class XianyouHuashenCellLoader : public engine::CCNodeLoaderFor<XianyouHuashenCellLoader, XianyouHuashenCell> {};
