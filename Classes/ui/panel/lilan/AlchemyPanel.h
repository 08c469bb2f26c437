#pragma once
// One alchemy page of the trials hub, built in code (no scene file): the player's alchemy
// level in digits, the experience gathered towards the next level as "E/needed" over a bar,
// and the recipes of one recipe kind (AlchemyCell rows, cell kind 46).  The hub makes three,
// sets their page kinds (2, 3, 4) and their recipe kinds (0, 2, 1).  The page sends nothing:
// it redraws on "UIUpdateMakeAlchemist", which the controller posts after a recipe is made.
//
// At the last level of the level table the text reads "max" over a full bar.  A next-level
// row whose requirement is not a positive number also shows a full bar (no ratio is computed).
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCPanel.h"

namespace engine {
class CCLabelTTF;
class CCProgressTimer;
}  // namespace engine
class CCTableViewLayer;

class AlchemyPanel : public PanelCell {
public:
    static constexpr int kCellKind = 46;

    static AlchemyPanel* create();
    ~AlchemyPanel() override;

    // Touch priority -513, the page plate, the header and the recipe list.  No page kind: the
    // hub sets it.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;

    // Stores the recipe kind and redraws.
    void setAlchemyKind(int kind);
    int getAlchemyKind() const { return m_nAlchemyKind; }
    // Level, experience and list again from the alchemy manager ("UIUpdateMakeAlchemist").
    void refresh(engine::CCObject* unused = nullptr);

    // The bar's fill in percent for experience `exp` against the requirement text of the next
    // level (`nextRow` false at the last level): 100 at the last level and for a requirement
    // that is not a positive number.
    static float fillPercent(int exp, bool nextRow, const std::string& upgradeExp);

    engine::CCNode* getHeader() const { return m_topNode; }
    engine::CCNode* getLevelHolder() const { return m_pLevelHolder; }
    engine::CCLabelTTF* getExpLabel() const { return m_pExpLabel; }
    engine::CCProgressTimer* getExpBar() const { return m_pExpBar; }
    CCTableViewLayer* getTable() const { return m_pTableLayer; }

private:
    void createHeader();

    engine::CCNode* m_pLevelHolder = nullptr;     // a child of the header
    engine::CCLabelTTF* m_pExpLabel = nullptr;    // a child of the header
    engine::CCProgressTimer* m_pExpBar = nullptr; // a child of the header
    CCTableViewLayer* m_pTableLayer = nullptr;    // a child
    int m_nAlchemyKind = 0;
};
