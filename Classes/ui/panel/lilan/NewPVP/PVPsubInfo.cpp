/*
 * Turns a press in another player's pop-up into a mail, a friend request or a team view. open sets
 * the owner and the card; setData wraps that card in a source for the base class, and getCard
 * unwraps it when onAction needs it. Each path through onAction ends in close.
 */
#include "Classes/ui/panel/lilan/NewPVP/PVPsubInfo.h"

#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/LundaoRecords.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/jingjichang/ArenaPlayers.h"
#include "engine/support/CCLog.h"

using engine::CCObject;

PVPsubInfo* PVPsubInfo::open(CCPanel* owner, OtherPlayerData* card) {
    return screenkit::openPopup<PVPsubInfo>("FriendSubInfo", PVPsubInfoLoader::loader(), [&](PVPsubInfo& popup) {
        popup.setPanel(owner);
        popup.setData(card);
    });
}

PVPsubInfo* PVPsubInfo::create() {
    return panelCreate<PVPsubInfo>();
}

PVPsubInfo::~PVPsubInfo() {
    CCLog("PVPsubInfo进入析构");
}

void PVPsubInfo::onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) {
    PlayerActionPopup::onNodeLoaded(node, loader);
    arena::applyPlayerPopupFrame(*this, this, menu_selector(PVPsubInfo::closeInfo));
}

void PVPsubInfo::setData(CCObject* record) {
    auto* card = dynamic_cast<OtherPlayerData*>(record);
    // A record of another class never reaches the base's setData. The flag then makes getCard
    // return null, even if a source from an earlier call is still held.
    m_bAccepted = card != nullptr && PlayerActionPopup::setData(arena::OtherPlayerSource::create(card));
    arena::captionPlayerPopup(*this);
}

OtherPlayerData* PVPsubInfo::getCard() const {
    auto* source = dynamic_cast<arena::OtherPlayerSource*>(getSource());
    return m_bAccepted && source != nullptr ? source->card() : nullptr;
}

void PVPsubInfo::onAction(int tag) {
    // Kept to the end of the press: closing lets the pop-up go.
    OtherPlayerData* card = getCard();
    if (card != nullptr) {
        // This reference is given back after the switch for every tag, the default included, so a
        // new case must break and not return.
        card->retain();
        switch (tag) {
            case 0:
                CCLog("第一个按钮的回调");
                sendMail(*card);
                break;
            case 1:
                CCLog("第二个按钮的回调");
                addFriend(*card);
                break;
            case 2:
                CCLog("第二个按钮的回调");
                viewTeam(*card);
                break;
            default:
                break;
        }
        card->release();
    }
    close();
}

void PVPsubInfo::sendMail(const OtherPlayerData& card) {
    // The new row starts with a count of one, which the release below gives back; a receiver that
    // needs it longer must retain it during the call.
    auto* row = new ArenaData();
    row->name = card.getName();
    arena::writeMailTo(row);
    row->release();
}

void PVPsubInfo::addFriend(const OtherPlayerData& card) {
    arena::addFriendByName(card.getName());
}

void PVPsubInfo::viewTeam(const OtherPlayerData& card) {
    CCLog("查看阵容");
    screenkit::Command("ViewTeam").num(card.getActorid()).send();
}

void PVPsubInfo::closeInfo(CCObject*) {
    close();
}
