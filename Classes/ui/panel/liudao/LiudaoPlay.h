#pragma once
// The level run's play page ("ccb/LiudaoPlay"): the current layer's three difficulties (enemy,
// head counts, stars or an attack button, first-win award), the run's totals, the revives left
// and the two layer countdowns, the four buff percentages and the next-layer button.  An attack
// is asked of the level-run screen ("UI_LIUDAO_ATK" with the difficulty 1 to 3); the next layer
// is sent here ("NextLiudaoLevel") once the layer rules allow it.  Refilled on every showing;
// "UI_LIUDAO_REFRESH" (an attack's reply, a revive purchase) refreshes the figures and the
// attacked difficulty.
#include "Classes/ui/panel/liudao/LiudaoAutoNode.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCArray;
}  // namespace engine
class Liudao;

class LiudaoPlay : public LiudaoAutoNode,
                   public engine::CCBMemberVariableAssigner,
                   public engine::CCBSelectorResolver {
public:
    // Children of a difficulty cell.
    static constexpr int kEnemyBox = 0;
    static constexpr int kHeadCountBox = 1;
    static constexpr int kAwardBox = 2;
    static constexpr int kAttackBox = 3;
    static constexpr int kStarBox = 4;
    // The page's child holding the next-layer button (child 0) and its caption (tag 1 on a
    // boss layer, 2 otherwise); the page's child in whose space the rank position lies.
    static constexpr int kNextHolder = 2;
    static constexpr int kRankSpace = 0;
    static constexpr int kLayersPerGroup = 40;

    static LiudaoPlay* create();
    ~LiudaoPlay() override;

    void onEnter() override;
    void onExit() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                         const char* name) override;

    virtual engine::CCArray* getLevels() const { return m_levels; }
    virtual void setLevels(engine::CCArray* levels);

    // The layer rules, read from the row of the current level (no row: not a boss layer, not
    // beaten).
    bool isBossLayer() const;
    bool isLastFloorEnd() const;
    bool hasBeatenLayer() const;

    // The buttons.
    void onAtk(engine::CCObject* sender);
    void onIcon(engine::CCObject* sender);
    void onNext(engine::CCObject* sender, int event);
    // "UI_LIUDAO_REFRESH".
    void onAttackResult(engine::CCObject* object);

    // The star box shows `stars` lit stars of its three (clamped to 0 to 3, logged outside).
    static void setStars(engine::CCNode* starBox, int stars);

    engine::CCNode* getInfoNode() const { return m_infoNode; }
    engine::CCNode* getBtnNode() const { return m_btnNode; }
    engine::CCNode* getReviveNode() const { return m_reviveNode; }
    engine::CCNode* getPlusNode() const { return m_plusNode; }
    engine::CCNode* getRankPosNode() const { return m_rankPosNode; }
    int getSelectedIndex() const { return m_selectedIndex; }

private:
    Liudao* currentRow() const;
    void fillLevels();
    void fillLevelCell(engine::CCNode* cell, int difficulty, Liudao* row);
    void showFirstWinAward(engine::CCNode* box, const std::string& award);
    void showInfo();
    void showRevive();
    void refreshNextButton();
    void placeRankNode();

    engine::CCArray* m_levels = nullptr;
    engine::CCNode* m_infoNode = nullptr;
    engine::CCNode* m_btnNode = nullptr;
    engine::CCNode* m_reviveNode = nullptr;
    engine::CCNode* m_plusNode = nullptr;
    engine::CCNode* m_rankPosNode = nullptr;
    int m_selectedIndex = -1;
};

class LiudaoPlayLoader : public engine::CCNodeLoaderFor<LiudaoPlayLoader, LiudaoPlay, engine::CCNodeLoader> {};
