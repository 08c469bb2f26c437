#pragma once
// The friend screen (screen type 9): the players the player follows (tab 0) and the fans
// (tab 1), one FriendsCell a player, with a caption and a count badge under the list.  The
// lists belong to the player model; the screen asks for them once ("GetFriends" on entering
// while never loaded, "GetMyFans" at the first look at the fans) and redraws on
// "UIUpdataAllFriend".  A row's buttons and the player pop-up (FriendSubInfo, opened by a
// row's sub button) lead to its actions: view a line-up, follow, write a mail (the hub opens
// the writing pop-up for "MailResponse"), remove a followed player after a question, or go to
// the arena or the trial.  After a follow or a removal the list keeps its place.
//
// Friend mode 3 freezes the refreshes and the pop-up; nothing sets it.
#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"
#include "Classes/ui/kit/QuestionMap.h"

namespace engine {
class CCArray;
class CCLabelTTF;
}  // namespace engine
class CCTableViewLayer;
class FriendArena;

class FriendPanel : public CCPanel {
public:
    static constexpr int kCellKind = 9;
    static constexpr int kCaptionTag = 9999;
    static constexpr int kBadgeTag = 9998;
    static constexpr int kBadgeLabelTag = 1;
    static constexpr int kPopupZ = 100;
    // The question code of the removal.
    static constexpr int kDeleteQuestion = 0;
    static constexpr int kFrozenMode = 3;

    static FriendPanel* create();
    static CCPanel* createPanel() { return create(); }
    FriendPanel() = default;
    ~FriendPanel() override;

    virtual int getFriendMode() { return m_nFriendMode; }
    virtual void setFriendMode(int mode) { m_nFriendMode = mode; }
    virtual int getListCount() { return m_nListCount; }
    virtual void setListCount(int count) { m_nListCount = count; }

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // A row's buttons: 0 left, 1 right, 2 sub, with the row's entry.
    void cellCallBack(int button, void* record) override;
    // The player pop-up's first three buttons, with its entry.
    void subInfoCallBack(int button, void* record) override;
    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    // The tab bar's handler.
    void tabCallBack(engine::CCObject* sender);
    // "UIUpdataAllFriend".
    void refresh(engine::CCObject* object = nullptr);

    int getCurrentTab() const { return m_nCurrentTab; }
    CCTableViewLayer* getTable() const { return m_pTable; }
    const std::string& getPendingDeleteId() const { return m_pendingDeleteId; }
    engine::CCLabelTTF* getCaption();
    engine::CCLabelTTF* getBadgeLabel();

private:
    void fetchLists();
    engine::CCArray* listOf(int tab) const;
    void showList();
    void showCount(int tab, int count);
    // The caption's and the badge's y: under the list, and clear of the bottom menu.
    static float countLineY();

    void viewLineup(FriendArena* entry);
    void follow(FriendArena* entry);
    void writeMail(FriendArena* entry);
    void switchTo(int type);
    void openPopup(FriendArena* entry);
    void askDelete(FriendArena* entry);
    void confirmDelete();

    int m_nFriendMode = 0;
    int m_nListCount = 0;
    float m_fTableWidth = 606;
    float m_fCellHeight = 116;
    int m_nCurrentTab = 0;
    // The model's own arrays, refilled in place at every fetch; not retained.
    engine::CCArray* m_pFollowed = nullptr;
    engine::CCArray* m_pFans = nullptr;
    engine::CCArray* m_pEnemies = nullptr;
    CCTableViewLayer* m_pTable = nullptr;  // a child
    std::string m_pendingDeleteId;
    screenkit::ListOffsetKeeper m_keeper{PanelType_Friend};
    screenkit::QuestionMap m_questions{this};
};
