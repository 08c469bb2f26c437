/*
 * Wraps arena rows and player cards as sources for the player pop-ups, dresses those pop-ups and
 * carries out their button actions. Each source retains its record for its whole life and reads
 * the id and name from it on every call, so later changes to the record show through. Mail is
 * posted to the hub with the row itself, while friend requests and line-up views go out as
 * commands.
 */
#include "Classes/ui/panel/jingjichang/ArenaPlayers.h"

#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/LundaoRecords.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/kit/Views.h"
#include "engine/support/CCLog.h"

namespace arena {

ArenaDataSource* ArenaDataSource::create(ArenaData* row) {
    if (row == nullptr) return nullptr;
    auto* source = new ArenaDataSource(row);
    source->autorelease();
    return source;
}

ArenaDataSource::ArenaDataSource(ArenaData* row) : m_pRow(row) {
    // Needs no null check because the constructor is private and create has already turned a null
    // row away; the destructor's release balances this retain.
    m_pRow->retain();
}

ArenaDataSource::~ArenaDataSource() {
    m_pRow->release();
}

std::string ArenaDataSource::playerId() const {
    return m_pRow->id;
}

std::string ArenaDataSource::playerName() const {
    return m_pRow->name;
}

OtherPlayerSource* OtherPlayerSource::create(OtherPlayerData* card) {
    if (card == nullptr) return nullptr;
    auto* source = new OtherPlayerSource(card);
    source->autorelease();
    return source;
}

OtherPlayerSource::OtherPlayerSource(OtherPlayerData* card) : m_pCard(card) {
    m_pCard->retain();
}

OtherPlayerSource::~OtherPlayerSource() {
    m_pCard->release();
}

std::string OtherPlayerSource::playerId() const {
    // The card's id is a number, unlike the arena row's, so it is converted to fit the shared text
    // interface.
    return std::to_string(m_pCard->getActorid());
}

std::string OtherPlayerSource::playerName() const {
    return m_pCard->getName();
}

// The captions of the four buttons: write, add as a friend, view the line-up, back.
const char* const kPlayerPopupCaptions[screenkit::PlayerActionPopup::kButtonCount] = {
    "ft_normal_043.png", "ft_normal_116.png", "ft_normal_044.png", "ft_normal_012.png"};

void applyPlayerPopupFrame(screenkit::PlayerActionPopup& popup, engine::CCObject* target,
                           engine::SEL_MenuHandler closeSelector) {
    screenkit::FrameSpec frame;
    frame.size = engine::CCSize(476, 630);
    frame.buttonMode = 0;
    frame.close = {target, closeSelector};
    screenkit::applyFrame(popup.getInfo(), frame);
}

void captionPlayerPopup(screenkit::PlayerActionPopup& popup) {
    // The button number indexes the caption table directly, so the table's order must match the
    // pop-up's button order.
    for (int button = 0; button < screenkit::PlayerActionPopup::kButtonCount; ++button) {
        screenkit::setFrameFirstOf(popup.getCaption(button), {kPlayerPopupCaptions[button]});
    }
}

void writeMailTo(ArenaData* row) {
    if (row == nullptr) return;
    controllers::post("MailResponse", row);
}

bool addFriendByName(const std::string& name) {
    // The limit works out at 83 bytes: 100 less the 16 characters of the command word and its
    // blank, and the end byte.
    return screenkit::Command("AddFriendByName").freeText(name, kFriendNameBytes).send();
}

bool viewArenaTeam(const ArenaData& row) {
    if (!row.real) {
        CCLog("假人，不能查看阵容");
        return false;
    }
    return screenkit::Command("ViewTeam").id(row.id).send();
}

}  // namespace arena
