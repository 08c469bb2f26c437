#pragma once
// The mail screen (screen type 8): the player's mails under four tabs by kind, one MailCell a
// mail.  Tab 0 lists every mail, tab 1 the arena mails (kinds 1 and 2), tab 2 the mails of
// players (kinds 0, 3, 4 and 5), tab 3 the mails with gifts (kind 6); kinds 7 to 9 show only
// under tab 0.  The server pushes the mails; the screen asks only that they count as read
// ("ReadMail" on entering) and carries out a row's button by the mail's kind: answer (the hub
// opens the writing pop-up for "MailResponse"), go to the arena, follow the sender or take the
// attachment.  It redraws on "MailUpdateUI".
//
// The four tab arrays hold the model's own records; the list borrows them.
#include "Classes/framework/uiControl/CCPanel.h"

namespace engine {
class CCArray;
}  // namespace engine
class CCTableViewLayer;
class MailInfo;

class MailPanel : public CCPanel {
public:
    static constexpr int kTabCount = 4;
    static constexpr int kCellKind = 7;
    // A tab of at least this many mails keeps its place when the mails change.
    static constexpr unsigned int kKeepPlaceCount = 5;

    static MailPanel* create();
    static CCPanel* createPanel() { return create(); }
    MailPanel() = default;
    ~MailPanel() override;

    // The shown tab, -1 before the first.
    virtual int getCurrentTab() { return m_nCurrentTab; }
    // Reloads the list with tab `tab` (kept offset); an index of 4 or more changes nothing.
    virtual void showTab(int tab);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // A row's button: 0 and the row's mail.
    void cellCallBack(int code, void* record) override;

    // Selects the tab (as a press would), scrolls to the first mail, redraws the dots.
    void selectTab(int tab);
    // The tab bar's handler.
    void tabCallBack(engine::CCObject* sender);
    // "MailUpdateUI".
    void updateMailUI(engine::CCObject* object = nullptr);

    // The array of a tab, or null (logged) outside 0 to 3.
    engine::CCArray* getMailByType(int tab);
    CCTableViewLayer* getTable() const { return m_pTable; }

private:
    void refreshMailArrays();
    void refreshNoticeIcon();
    void addFriend(MailInfo* mail);
    void changeToPKPanel(int type);

    int m_nCurrentTab = -1;
    CCTableViewLayer* m_pTable = nullptr;  // a child
    engine::CCArray* m_pTabs[kTabCount] = {};  // retained
};
