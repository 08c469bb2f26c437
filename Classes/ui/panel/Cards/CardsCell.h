#pragma once
// A row of the shop's recruiting tab, one per tier: 0 low (50 gold, token "40021", five free
// draws a day), 1 middle (100 gold, token "40022", a free draw when its countdown is over),
// 2 high (300 gold, token "40023", drawn on the ten-draw pop-up).  It shows the tier's price,
// the countdown to its next free draw (the low row also its free draws left) and the tokens
// held.  The button sends "RecruitNpc <tier> true|false" for the low and middle rows (free,
// a token, or gold) and opens the ten-draw pop-up for the high row; too little gold goes to the
// shop's gold prompt.  A held token only decides whether the command goes: it still says
// "false".
//
// Read from "ccb/CardsCell" by the list host as cell kind 5 with a CCString "0", "1" or "2".
// The countdowns tick once a second while the row is in the running scene.
#include "Classes/framework/uiControl/TableCell.h"
#include "engine/math/CCGeometry.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine

class CardsCell : public TableCell {
public:
    static constexpr int kTiers = 3;
    // The draw effect played on the button node before a draw is sent.
    static constexpr int kDrawEffect = 7;

    static CardsCell* create();
    ~CardsCell() override;

    // 640 wide, 236 + the extra screen height / 3 high.
    static engine::CCSize getCellSize();

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // The tier as a CCString.
    void updateCell(engine::CCObject* record) override;

    void callBackBtn(engine::CCObject* sender);
    void tickLow(float dt);
    void tickMiddle(float dt);
    void tickHigh(float dt);

    int getTier() const { return m_nTier; }
    float getLowTime() const { return m_fLowTime; }
    float getMiddleTime() const { return m_fMiddleTime; }
    float getHighTime() const { return m_fHighTime; }
    int getFreeLowCount() const { return m_nFreeLowCount; }
    int tokenCount(int tier) const;
    engine::CCSprite* getBackground() const { return m_pSpriteBg; }
    engine::CCLabelTTF* getCountLabel() const { return m_pCountLabel; }
    engine::CCLabelTTF* getPriceLabel() const { return m_pGoldNeed; }
    engine::CCSprite* getGoldIcon() const { return m_sGoalSprite; }
    engine::CCLabelTTF* getTokenLabel() const { return m_lItemLabel; }
    engine::CCNode* getButtonNode() const { return btnNode; }
    bool isTicking(int tier) const;

private:
    CardsCell() = default;
    void refreshTimer(int tier);
    void showPrice(bool shown);
    void showTime(int tier, float seconds);
    void tick(int tier, float dt);
    void startTick(int tier);
    void stopTick(int tier);

    engine::CCSprite* m_pSpriteBg = nullptr;
    engine::CCLabelTTF* m_pCountLabel = nullptr;
    engine::CCLabelTTF* m_pGoldNeed = nullptr;
    engine::CCSprite* m_sGoalSprite = nullptr;
    engine::CCLabelTTF* m_lItemLabel = nullptr;
    engine::CCNode* btnNode = nullptr;
    int m_nTier = -1;
    float m_fLowTime = 0;
    float m_fMiddleTime = 0;
    float m_fHighTime = 0;
    int m_nFreeLowCount = 0;
    int m_nLowPrice = 50;
    int m_nMiddlePrice = 100;
    int m_nHighPrice = 300;
    int m_nLowItemCount = 0;
    int m_nMiddleItemCount = 0;
    int m_nHighItemCount = 0;
    bool m_bTicking[kTiers] = {false, false, false};
};

class CardsCellLoader : public engine::CCNodeLoaderFor<CardsCellLoader, CardsCell> {};
