#pragma once
// The arena screen (screen type 5): three tabs over one list host, the arena list (PKMeCell,
// kind 8), the point exchange (LingJiangLayer, kind 16) and the rank awards (RankAwardCell,
// kind 26).  Above the list it shows the player's rank in digit sprites with a hint (tab 0
// only) and the arena points; a red dot on tab 2 tells that an award can be taken.
//
// It asks for the ranking with "GetRanks" when built and redraws on "uiArenaData",
// "UI_UpdateArenaUI" and "UIUpdataArenna_Points".  Those observers live from construction to
// destruction, not from entering to leaving, so the arena hears the replies that arrive while
// the battle screen covers the hub.  Every arena list reloads the host, so the host never
// asks for a row the refilled list no longer has.  A row's command remembers the list's
// offset first (saveTableOffset); the next redraw puts it back once.
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"
#include "Classes/ui/panel/jingjichang/ArenaListOwner.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCNode;
}  // namespace engine
class CCTableViewLayer;
class MessageCenter;

class PKPanel : public CCPanel, public ArenaListOwner {
public:
    static constexpr int kTabCount = 3;
    static constexpr int kListTag = 100;
    static constexpr int kListZ = 100;
    static constexpr int kRankBarTag = 1004;
    static constexpr int kBarBackTag = 1;
    static constexpr int kRankLabelTag = 1001;
    static constexpr int kHintTag = 1003;
    static constexpr int kPointsIconTag = 303;
    static constexpr int kPointsLabelTag = 35;
    static constexpr int kListKind = 8;
    static constexpr int kExchangeKind = 16;
    static constexpr int kAwardKind = 26;
    static const char* const kSheet;
    static const char* const kSheetTexture;

    static PKPanel* create();
    static CCPanel* createPanel() { return create(); }
    PKPanel();
    ~PKPanel() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual int getCurrentTab() { return m_nCurTab; }
    // Shows tab 0, 1 or 2 (a tab of 3 or more is ignored; a negative one only becomes the
    // current tab).
    virtual void showTab(int tab);
    // A tab other than the shown one is shown.
    virtual void onTabClicked(int tab);
    // The list head's tab handler (the pressed item's tag).
    void tabCallBack(engine::CCObject* sender);

    // A row of tab 0 (another player's) opens the player pop-up over it.
    void cellCallBack(int index, void* record) override;
    // The player pop-up's buttons 0 (mail), 1 (friend), 2 (line-up) with its row.
    void subInfoCallBack(int button, void* record) override;

    void setRefreshOnArenaData(bool on) override { m_bRefreshOnArenaData = on; }
    void saveTableOffset() override;

    // The observers.
    void onArenaData(engine::CCObject* object);
    void onUpdateArenaUI(engine::CCObject* object);
    void onArenaPointsUpdated(engine::CCObject* object);

    CCTableViewLayer* getTable() const { return m_pTableLayer; }
    // The rank-award rows (RankAwardRow) in display order.
    engine::CCArray* getRankAwards() const { return m_pRankAwards; }
    bool getRefreshOnArenaData() const { return m_bRefreshOnArenaData; }
    MessageCenter* getMessageCenter() const { return m_messageCenter; }
    engine::CCNode* getRankBar() const;
    engine::CCLabelTTF* getRankLabel() const;
    engine::CCLabelTTF* getPointsLabel() const;
    // Whether tab 2's red dot shows.
    bool isAwardNoticeShown() const { return m_bAwardNotice; }

private:
    void refreshRankAwardStates();
    void updateAwardNotice();
    void showMyRankBar(bool visible);
    void updatePoints();
    // Puts a remembered offset back (clamped); answers whether there was one.
    bool restoreOffset();

    int m_nCurTab = -1;
    CCTableViewLayer* m_pTableLayer = nullptr;   // a child
    engine::CCArray* m_pPointAwards = nullptr;   // ArenaManager's, borrowed
    engine::CCArray* m_pRankAwards = nullptr;    // retained
    MessageCenter* m_messageCenter = nullptr;    // retained while on the scene
    bool m_bRefreshOnArenaData = false;
    bool m_bAwardNotice = false;
    screenkit::ListOffsetKeeper m_keeper{PanelType_PK};
};
