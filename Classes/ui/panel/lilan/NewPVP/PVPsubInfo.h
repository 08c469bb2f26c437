#pragma once
// The duel hall's player pop-up, read from "ccb/FriendSubInfo" in the common frame: the seat
// holder's name over four buttons, carried out by the pop-up itself: write a mail (tag 0), add
// as a friend (1), view the line-up by the actor id (2); any other tag only closes.  Every
// press closes the pop-up.
//
// It keeps a reference to its card for its whole life; without a card every button only
// closes it.
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/ui/kit/PlayerActionPopup.h"

class CCPanel;
class OtherPlayerData;

class PVPsubInfo : public screenkit::PlayerActionPopup, public TableCellInPanel {
public:
    // Reads the pop-up, makes `owner` its panel, shows `card` and hands it to the pop-up host;
    // null (logged once) without a host or when the file's root is of another class.
    static PVPsubInfo* open(CCPanel* owner, OtherPlayerData* card);

    static PVPsubInfo* create();
    PVPsubInfo() = default;
    ~PVPsubInfo() override;

    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // Sets the four captions; `record` must be an OtherPlayerData (anything else shows no
    // player).
    void setData(engine::CCObject* record);
    // The card shown, or null.
    OtherPlayerData* getCard() const;

    // The frame's close button.
    void closeInfo(engine::CCObject* sender);

protected:
    void onAction(int tag) override;

private:
    // A transient arena row carrying the name goes with "MailResponse" and is freed after it.
    void sendMail(const OtherPlayerData& card);
    void addFriend(const OtherPlayerData& card);
    void viewTeam(const OtherPlayerData& card);

    bool m_bAccepted = false;
};

class PVPsubInfoLoader : public PanelLoader<PVPsubInfoLoader, PVPsubInfo> {};
