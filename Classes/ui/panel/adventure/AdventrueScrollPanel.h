#pragma once
// The adventure holder, the panel of screen type 4: a paged panel of the peach garden (page
// kind 18), worship (19), level awards (20) and newcomer welfare (21), built in that order
// from their scene files under "ccb/".  On every entry it asks for the newcomer days and the
// level award status (both unsequenced) and shows the page GameInfo remembers (18 unless
// another screen set it; leaving sets it back to 18).  A status that leaves nothing to take
// drops its page for the life of the holder and shows the smallest kind present; otherwise
// the page refreshes its list.  A page whose file reads as nothing adds no page and its
// remembered tag stays 0, so a reply meant for it refreshes nothing.
#include <vector>

#include "Classes/framework/uiControl/CCScrollPanel.h"

class AdventrueScrollPanel : public CCScrollPanel {
public:
    // One page: its scene file (and class name), its loader, the row file and loader it
    // lists, and the test that a read root is of its class.
    struct PageSource {
        const char* file;
        engine::CCNodeLoader* (*loader)();
        const char* rowFile;
        engine::CCNodeLoader* (*rowLoader)();
        bool (*isA)(engine::CCNode*);
    };
    // The pages in the order the holder builds them.
    static const std::vector<PageSource>& pageSources();

    static AdventrueScrollPanel* create();
    ~AdventrueScrollPanel() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // "UINewcomerAwardList" and "UILevelAchievementStatus" (no object: the model is read).
    void onNewcomerAwardList(engine::CCObject* object);
    void onLevelAchievementStatus(engine::CCObject* object);
    void showRememberedPage();

    int vipPageTag() const { return m_nVipPageTag; }
    int newcomerPageTag() const { return m_nNewcomerPageTag; }

private:
    int m_nVipPageTag = 0;
    int m_nNewcomerPageTag = 0;
};
