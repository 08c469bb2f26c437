#pragma once
// The trials hub (screen type 3), built in code by the screen hub: a row of pages, one per
// trial, with an icon bar.  Which pages stand depends on the player's level and on two status
// replies the hub asks for on every entry:
//
//   kind 1  the level run (LiudaoLayer)          level 25 and above, made in init
//   kind 5  the ghost lords (ZhumoHeadLayer)     level 30 and above, made in init
//   kind 6  the duel hall's worship page         on "UIUpdateLundao" while the duel is closed
//   kind 7  the duel hall's fight page           on "UIUpdateLundao" while the duel is open
//   kinds 2, 3, 4  the alchemy pages             on "UIUpdateAlchemy" (recipe kinds 0, 2, 1)
//
// From level 45 it sends "GetLundaoStatus", from level 20 "GetAlchemistStatus", both
// unsequenced and in that order.  Once every asked reply is in, it sorts its pages and shows
// the remembered page (GameInfo::getLilianPage); a reply that never comes leaves the row
// unsorted on its first page.  A duel-hall status arriving again swaps pages 6 and 7 and moves
// the remembered page with them.  Leaving by an ordinary switch sets the remembered page back
// to 1; a forced switch keeps it.  The destructor drops the sheets of the features it asked
// about.
#include "Classes/framework/uiControl/CCScrollPanel.h"

class LilianPanel : public CCScrollPanel {
public:
    static constexpr int kLevelRunLevel = 25;
    static constexpr int kGhostLordLevel = 30;
    static constexpr int kDuelHallLevel = 45;
    static constexpr int kAlchemyLevel = 20;

    static LilianPanel* create();
    ~LilianPanel() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // "UIUpdateAlchemy": adds the three alchemy pages.
    void updateAlchemy(engine::CCObject* unused);
    // "UIUpdateLundao": the worship or the fight page, as the status says.
    void updateLundao(engine::CCObject* unused);
    // Sorts the pages and shows the remembered one once every asked reply is in.
    void showStartPage();

    bool isLundaoAsked() const { return m_bLundaoAsked; }
    bool isAlchemyAsked() const { return m_bAlchemyAsked; }
    bool isStartPageShown() const { return m_nStartPagesShown > 0; }
    int startPagesShown() const { return m_nStartPagesShown; }

    // The player's level, read afresh (0 without a player).
    static int playerLevel();

private:
    void addFromFile(const char* file, engine::CCNodeLoader* loader, engine::CCObject* owner,
                     const char* secondName = "", engine::CCNodeLoader* secondLoader = nullptr);

    bool m_bLundaoAsked = false;
    bool m_bAlchemyAsked = false;
    bool m_bAlchemyReady = false;
    bool m_bLundaoReady = false;
    // The sheets to drop with the hub: set once a query was ever sent.
    bool m_bLundaoSheet = false;
    bool m_bAlchemySheet = false;
    int m_nStartPagesShown = 0;
};
