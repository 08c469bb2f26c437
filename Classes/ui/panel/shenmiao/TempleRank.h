#pragma once
// The temple's believer ranking (read from "ccb/TempleRun_rank" in the common frame): the rows
// the server sends in "TempleRanks" (cell kind 50, "ccb/TempleRun_rankContent"), the player's
// believers added against what the daily award needs, the award itself, yesterday's rank, a
// countdown of the time left and the button that takes the award ("TakeBelieverRankAward", or
// toast 107 with too few believers).  Tapping a row (not dragging the list) sends
// "AddFriend <player id>" with the whole 64-bit id.
//
// The body goes through the bounded parser; a body that does not parse changes nothing.  An
// empty list keeps the rows shown; an award text without an award hides the award's icon,
// frame and count; a time left below 0 shows zeros without a countdown.
#include <cstdint>
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/kit/Popups.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class CCTableViewLayer;
class CommonInfo;

// One ranking row as the server sent it.
class TempleOneRankData : public engine::CCObject {
public:
    int64_t id = 0;
    std::string name;
    int believer = 0;
    int rank = 0;
    double factor = 0;
    int templelevel = 0;
};

class TempleRun_rank : public TipLayer,
                       public engine::CCBMemberVariableAssigner,
                       public engine::CCBSelectorResolver,
                       public engine::CCNodeLoaderListener {
public:
    static constexpr int kCellKind = 50;
    static constexpr float kCellWidth = 508;
    static constexpr float kCellHeight = 120;
    static constexpr int kTableZ = 10000;

    static TempleRun_rank* create();
    TempleRun_rank();
    ~TempleRun_rank() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    bool init() override;
    using TipLayer::init;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    void setLayerPriority(int priority) override;

    void onTempleRanks(engine::CCObject* msg);
    void callBackBtn(engine::CCObject* sender);
    void callBackIcon(engine::CCObject* sender);
    void close(engine::CCObject* sender = nullptr);
    void countdownTick(float dt);
    void showRemainingTime();

    // Text 638 of `seconds` read as a UTC calendar time: day of month - 1, hours, minutes,
    // seconds ("" when the text is missing or the seconds are below 0 read as 0).
    static std::string remainingText(int64_t seconds);
    // The believer line laid out: caption 0, the number holder 1 (5 points higher) and caption
    // 2 side by side, the line sized to them.
    static void layOutBelieverLine(engine::CCNode* line, engine::CCNode* number);

    engine::CCArray* getRankList() const { return m_pRankList; }
    CCTableViewLayer* getTable() const { return m_pTableLayer; }
    engine::CCLabelTTF* getBelieverLabel() const { return believerLabel; }
    engine::CCLabelTTF* getRankLabel() const { return rankLabel; }
    engine::CCLabelTTF* getTimeLabel() const { return timeLabel; }
    engine::CCLabelTTF* getCountLabel() const { return countLabel; }
    engine::CCMenuItemImage* getButton() const { return m_pBtn; }
    engine::CCMenuItemImage* getIconBg() const { return m_pIconBg; }
    engine::CCSprite* getIcon() const { return m_sIcon; }
    engine::CCSprite* getButtonLabel() const { return btnLabel; }
    engine::CCSprite* getTakenSprite() const { return hasTakenSprite; }
    engine::CCNode* getBelieverNode() const { return believerNode; }
    int getRemainingSeconds() const { return m_remainingSeconds; }
    bool isCountingDown() const { return m_countdownOn; }

private:
    void showAward(const std::string& award);
    void stopCountdown();

    CommonInfo* m_pInfo = nullptr;
    engine::CCLabelTTF* believerLabel = nullptr;
    engine::CCLabelTTF* rankLabel = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pBtn = nullptr;
    engine::CCMenuItemImage* m_pIconBg = nullptr;
    engine::CCSprite* m_sIcon = nullptr;
    engine::CCLabelTTF* countLabel = nullptr;
    engine::CCNode* believerNode = nullptr;
    engine::CCSprite* btnLabel = nullptr;
    engine::CCLabelTTF* timeLabel = nullptr;
    engine::CCSprite* hasTakenSprite = nullptr;
    bool m_countdownOn = false;
    int m_remainingSeconds = 0;
    int m_awardType = 0;
    std::string m_awardId;
    int m_addBeliever = 0;
    int m_awardBelieverNum = 0;
    CCTableViewLayer* m_pTableLayer = nullptr;  // a child
    engine::CCArray* m_pRankList = nullptr;     // retained
};

class TempleRun_rankContent : public TableCell {
public:
    static TempleRun_rankContent* create();
    ~TempleRun_rankContent() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void updateCell(engine::CCObject* record) override;
    void setCellExtra2(int priority) override;
    void onClick(engine::CCObject* sender);

    int64_t getPlayerId() const { return m_playerId; }
    engine::CCMenuItemImage* getButton() const { return m_pBtn; }
    engine::CCSprite* getMedal() const { return m_sNameSprite; }
    engine::CCLabelTTF* getRankHolder() const { return rank; }
    engine::CCLabelTTF* getNameLabel() const { return name; }
    engine::CCLabelTTF* getBelieverLabel() const { return xinTuNum; }
    engine::CCLabelTTF* getFactorLabel() const { return awardNum; }

private:
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pBtn = nullptr;
    engine::CCSprite* m_sNameSprite = nullptr;
    engine::CCLabelTTF* rank = nullptr;
    engine::CCLabelTTF* name = nullptr;
    engine::CCSprite* btnFont = nullptr;
    engine::CCLabelTTF* xinTuNum = nullptr;
    engine::CCLabelTTF* awardNum = nullptr;
    engine::CCLabelTTF* levelLabel = nullptr;
    int64_t m_playerId = 0;
};

class TempleRun_rankLoader : public PanelLoader<TempleRun_rankLoader, TempleRun_rank> {};
class TempleRun_rankContentLoader : public PanelLoader<TempleRun_rankContentLoader, TempleRun_rankContent> {};
