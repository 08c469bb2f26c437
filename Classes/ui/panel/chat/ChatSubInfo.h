#pragma once
// The chat's player pop-up, read from "ccb/FriendSubInfo" (the player pop-up's file) in the
// common frame and opened in the pop-up host: the speaker's name and three buttons (the file's
// fourth is removed), write a mail, view the line-up, and follow the speaker (remove, when the
// message's friend flag is set).  A press hands its tag and the message to the chat panel's
// cellCallBack, then the pop-up closes; the frame's close button only closes.
//
// Its own touch registration stays at −512 whatever priority the host gives it, so it blocks
// the chat screen beneath; its frame and buttons take the host's priority in front of that
// (frame p − 1, the menus p − 2).  It keeps a reference to its message, so a message the chat
// list drops meanwhile stays valid.  Without an accepted message every button only closes it.
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/ui/kit/PlayerActionPopup.h"

class Speaks;

class ChatSubInfo : public screenkit::PlayerActionPopup, public TableCellInPanel {
public:
    static ChatSubInfo* create();
    ChatSubInfo() = default;
    ~ChatSubInfo() override;

    // The plain layer's enter and exit.
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    void ccTouchMoved(engine::CCTouch*, engine::CCEvent*) override {}
    void ccTouchEnded(engine::CCTouch*, engine::CCEvent*) override {}
    void setLayerPriority(int priority) override;

    // Removes the fourth button and caption; the menu at −2049; the frame 476 × 630 without its
    // own buttons, title or sub-title; the three captions; the close button closes.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // `record` must be a Speaks: its speaker's name, and the third caption by its friend flag.
    // Anything else is logged and leaves the pop-up without a message.
    void setData(engine::CCObject* record);
    Speaks* getSpeaks() const;

    // The frame's close button.
    void closeInfo(engine::CCObject* sender);

protected:
    void onAction(int tag) override;

private:
    bool m_bAccepted = false;
};

class ChatSubInfoLoader : public PanelLoader<ChatSubInfoLoader, ChatSubInfo> {};
