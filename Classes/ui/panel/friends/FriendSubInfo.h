#pragma once
// The friend list's player pop-up, read from "ccb/FriendSubInfo" in the common frame: the
// player's name and four buttons.  The first three carry actions whose captions follow the
// player's relation kind (write a mail; view the line-up or follow; remove, the arena or the
// trial); a press hands its number and the entry to the host panel's subInfoCallBack.  The
// fourth button only closes; every button closes the pop-up.
//
// The friend panel adds it as its own child at its origin: it swallows every touch at −2048
// (plain layer enter and exit, no pop-up host) with its buttons served first at −2049.  It
// keeps a reference to its entry, so a reply that removes the entry from the list cannot free
// it under the open pop-up.  Without an accepted entry every button only closes it.
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/ui/kit/PlayerActionPopup.h"

class FriendArena;

class FriendSubInfo : public screenkit::PlayerActionPopup, public TableCellInPanel {
public:
    static FriendSubInfo* create();
    FriendSubInfo() = default;
    ~FriendSubInfo() override;

    // The plain layer's enter and exit: registered at −2048 however it was added.
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    void ccTouchMoved(engine::CCTouch*, engine::CCEvent*) override {}
    void ccTouchEnded(engine::CCTouch*, engine::CCEvent*) override {}

    // The menu at −2049; the frame 476 × 630 without its own buttons, title or sub-title; the
    // fourth caption "back"; the frame's close button closes.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // `record` must be a FriendArena: its name and the captions of its kind (0; 1; 2 and 3;
    // other kinds keep the file's).  Anything else is logged and accepted as no entry.
    void setData(engine::CCObject* record);
    // The entry shown, or null.
    FriendArena* getEntry() const;

    // The frame's close button.
    void closeInfo(engine::CCObject* sender);

protected:
    void onAction(int tag) override;

private:
    bool m_bAccepted = false;
};

class FriendSubInfoLoader : public PanelLoader<FriendSubInfoLoader, FriendSubInfo> {};
