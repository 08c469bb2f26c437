#pragma once
// XianyouFitCell, a row of the companion screen's combination tab (cell kind 19,
// "ccb/XianyouFitCell"): a recipe's target companion with its portrait ("friend010_d.png" when
// neither its frame nor the common stand-in is in the cache) on its quality frames, its name,
// and either text 354 (every required companion owned) or text 23 with "owned/needed".  Owned
// counts the player's companions matching a requirement, each once: it may read complete though
// a requirement is missing (the combination screen still refuses then).  The fit button hands
// the target over (GameInfo::setSelectedNpcId) and asks the panel for the combination screen
// (cellCallBack(1, null)); the icon button previews the target (mode 2).  Both ignore a press
// that was a drag of the list.
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCSprite;
}  // namespace engine
class CombineBuddaData;

class XianyouFitCell : public TableCell {
public:
    static constexpr const char* kIconStandIn = "friend010_d.png";

    static XianyouFitCell* create();
    ~XianyouFitCell() override;

    bool init() override { return true; }
    void onEnter() override { TableCell::onEnter(); }
    void onExit() override { TableCell::onExit(); }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) override {}
    // Shows a CombineBuddaData; anything else keeps the row and forgets the recipe.
    void updateCell(engine::CCObject* record) override;

    int getCombineCount() const { return m_nCombineCount; }
    void setCombineCount(int count) { m_nCombineCount = count; }
    int getOwnedCount() const { return m_nOwnedCount; }
    void setOwnedCount(int count) { m_nOwnedCount = count; }

    void callBackBtnFit(engine::CCObject* sender);
    void callBackIconBtn(engine::CCObject* sender);

    CombineBuddaData* getRecipe() const { return m_pRecipe; }
    const std::string& getTargetId() const { return m_targetId; }
    engine::CCLabelTTF* getNameLabel() const { return m_pNameLabel; }
    engine::CCLabelTTF* getExplainLabel() const { return m_pFitExplainLabel; }
    engine::CCLabelTTF* getCountLabel() const { return m_pFitCount; }
    engine::CCSprite* getIcon() const { return m_pIcon; }

private:
    XianyouFitCell() = default;
    friend XianyouFitCell* panelCreate<XianyouFitCell>();

    engine::CCMenu* m_pMenu = nullptr;
    engine::CCLabelTTF* m_pNameLabel = nullptr;
    engine::CCLabelTTF* m_pFitExplainLabel = nullptr;
    engine::CCLabelTTF* m_pFitCount = nullptr;
    engine::CCSprite* m_pIcon = nullptr;
    engine::CCSprite* m_pIconBG = nullptr;
    engine::CCLabelTTF* btnFont = nullptr;
    engine::CCSprite* m_sQuality = nullptr;

    int m_nCombineCount = 0;
    int m_nOwnedCount = 0;
    std::string m_targetId;
    CombineBuddaData* m_pRecipe = nullptr;  // the panel's list holds it while the row shows it
};

class XianyouFitCellLoader : public engine::CCNodeLoaderFor<XianyouFitCellLoader, XianyouFitCell> {};
