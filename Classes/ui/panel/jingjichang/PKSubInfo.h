#pragma once
// The arena's player pop-up, read from "ccb/FriendSubInfo" in the common frame: another
// player's name over four buttons (write a mail, add as a friend, view the line-up, back).
// A press of the first three hands its tag and the row to the owning panel's subInfoCallBack,
// which carries the action out; every press closes the pop-up.
//
// It keeps a reference to its row for its whole life, so a new arena list arriving while it is
// open leaves it showing, and acting on, the row it was opened for.  Without a row of the right
// kind every button only closes it.
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/ui/kit/PlayerActionPopup.h"

class ArenaData;
class CCPanel;

class PKSubInfo : public screenkit::PlayerActionPopup, public TableCellInPanel {
public:
    // Reads the pop-up, makes `owner` its panel, shows `row` and hands it to the pop-up host;
    // null (logged once) without a host or when the file's root is of another class.
    static PKSubInfo* open(CCPanel* owner, ArenaData* row);

    static PKSubInfo* create();
    PKSubInfo() = default;
    ~PKSubInfo() override;

    // The frame 476 × 630 without buttons of its own, title or sub-title; its close button
    // closes the pop-up.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // Sets the four captions; `record` must be an ArenaData (anything else is logged and shows
    // no player).
    void setData(engine::CCObject* record);
    // The row shown, or null.
    ArenaData* getRow() const;

    // The frame's close button.
    void closeInfo(engine::CCObject* sender);

protected:
    void onAction(int tag) override;

private:
    bool m_bAccepted = false;
};

class PKSubInfoLoader : public PanelLoader<PKSubInfoLoader, PKSubInfo> {};
