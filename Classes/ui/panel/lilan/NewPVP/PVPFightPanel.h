#pragma once
// The ranked position fights' page of the trials hub (page type 7, read from
// "ccb/PVPFightPanel" with PVPFightPanelLoader, its rows with PVPFightCellLoader): the player's
// insight today and token count, the top player (name, level digits, insight), the time left
// until the status ends, and the positions, one PVPFightCell each (cell kind 48).
//
// The page keeps no state of its own: it redraws from the shared status record
// (LundaoManager) on every entry and whenever the hub calls refreshData on "UIUpdateLundao".
// The countdown lives in that record: each second it stores one second less; the tick that
// finds 1 left stores 0, stops and sends "GetLundaoStatus".  The rules button opens
// PVPRuleInfo; a holder's head opens the player pop-up PVPsubInfo.
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCSprite;
}  // namespace engine
class CCTableViewLayer;
class LundaoStatusData;

class PVPFightPanel : public PanelCell, public engine::CCBSelectorResolver, public engine::CCNodeLoaderListener {
public:
    static constexpr int kPageType = 7;
    static constexpr int kCellKind = 48;
    static constexpr int kTimeLabelTag = 0;

    static PVPFightPanel* create();
    ~PVPFightPanel() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    // Makes the position list and shows a time left of 0.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // A holder's head: opens the player pop-up for its OtherPlayerData.
    void cellCallBack(int index, void* record) override;
    // Redraws the page from the status record; the argument is not read.
    void refreshData(void* unused = nullptr) override;

    // The rules button.
    void callBackRuleBtn(engine::CCObject* sender);

    CCTableViewLayer* getTable() const { return m_pTableLayer; }
    engine::CCLabelTTF* getTopName() const { return m_lPVPFirstName; }
    engine::CCLabelTTF* getTopLevel() const { return lvLabel; }
    engine::CCLabelTTF* getTopInsight() const { return m_lPVPFirstGanwu; }
    engine::CCLabelTTF* getInsightToday() const { return m_lPVPValue; }
    engine::CCLabelTTF* getTokenCount() const { return m_lItemValue; }
    engine::CCSprite* getLevelMark() const { return m_lv; }
    engine::CCLabelTTF* getTimeLabel() const;
    bool isCountingDown() const { return m_bCountdown; }

    // The time left as the page shows it: text 638 with the days of the UTC breakdown (day of
    // the month minus 1, so 31 days and more wrap), hours, minutes and seconds.
    static std::string timeText(int64_t seconds);

private:
    void showTime(int64_t seconds);
    void tick(float dt);

    engine::CCLabelTTF* m_lPVPFirstName = nullptr;
    engine::CCLabelTTF* lvLabel = nullptr;
    engine::CCLabelTTF* m_lPVPFirstGanwu = nullptr;
    engine::CCLabelTTF* m_lPVPValue = nullptr;
    engine::CCLabelTTF* m_lItemValue = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCNode* timeNode = nullptr;
    engine::CCSprite* m_lv = nullptr;
    bool m_bCountdown = false;
    LundaoStatusData* m_pStatusData = nullptr;  // LundaoManager's record, which lives for the run
    CCTableViewLayer* m_pTableLayer = nullptr;  // a child
};

class PVPFightPanelLoader : public PanelLoader<PVPFightPanelLoader, PVPFightPanel> {};
