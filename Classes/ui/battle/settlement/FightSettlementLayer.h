#pragma once
// The settlement screen that ends every replayed battle, read from
// "ccb/FightSettlement/FightSettlementLayer": the victory or defeat panel, one row per
// attacking fighter (at most the scene file's eight), and after a victory the awards of the
// battle type and the stars.  Its buttons leave through the finish callback (close: minus the
// battle type; the advice buttons first 1, 6 or 2, then as close) or replay the battle in a
// new battle screen that takes the screen's place (z-order and tag 15).
//
// Leaving happens once: after close, an advice button or replay the callback is gone, and
// every later press or "UINEW_PlayerColseFightResult" does nothing.
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/battle/BattleRelease.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/layers/CCMenu.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

class DT_BattleResult;

class FightSettlementLayer : public TipLayer,
                             public engine::CCBMemberVariableAssigner,
                             public engine::CCBSelectorResolver,
                             public engine::CCNodeLoaderListener {
public:
    // The tag the battle's screens carry under the root layer, which removes it on quit.
    static constexpr int kBattleScreenTag = 15;
    static constexpr int kRowCount = 8;

    // Autoreleased; null when init fails.
    static FightSettlementLayer* create();
    ~FightSettlementLayer() override;
    bool init() override;
    using TipLayer::init;
    void onEnter() override;
    void onExit() override;

    virtual engine::CCCallFuncO* getFinishCallback() { return m_finishCallback; }
    virtual void setFinishCallback(engine::CCCallFuncO* callback);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    // Checks that the file gave every member, and hides both panels.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // Fills the screen from the record (before it enters the scene); the result sound starts.
    void setData(DT_BattleResult* record);

    void onClose(engine::CCObject* sender);
    void onReplay(engine::CCObject* sender);
    void onAdjustTeam(engine::CCObject* sender);
    void onRecruitNpc(engine::CCObject* sender);
    void onUpgrade(engine::CCObject* sender);

    engine::CCNode* getWinNode() const { return m_winNode; }
    engine::CCNode* getFailNode() const { return m_failNode; }
    engine::CCNode* getCellNode() const { return m_cellNode; }
    engine::CCNode* getBasicNode() const { return m_basicNode; }
    engine::CCMenu* getMenu() const { return m_menu; }
    engine::CCMenu* getFailMenu() const { return m_failMenu; }
    DT_BattleResult* getBattleResult() const { return m_battleResult; }
    // What setData showed: the filled rows and the lit stars.
    int getShownRows() const { return m_shownRows; }
    int getLitStars() const { return m_litStars; }

private:
    FightSettlementLayer() = default;
    void showArenaAwards();
    void showStageAwards();
    void showLiudao();
    void showStars();
    // Executes the finish callback with `value` as its object; false when it is gone.
    bool finish(int value);
    void advise(int screen);

    battle::OpenScreen m_open;
    engine::CCCallFuncO* m_finishCallback = nullptr;
    engine::CCNode* m_basicNode = nullptr;
    engine::CCNode* m_winNode = nullptr;
    engine::CCNode* m_failNode = nullptr;
    engine::CCNode* m_cellNode = nullptr;
    engine::CCMenu* m_menu = nullptr;
    engine::CCMenu* m_failMenu = nullptr;
    DT_BattleResult* m_battleResult = nullptr;
    int m_shownRows = 0;
    int m_litStars = 0;
};

class FightSettlementLayerLoader : public engine::CCNodeLoaderFor<FightSettlementLayerLoader, FightSettlementLayer> {};
