#pragma once
// The other players of the arena and the duel hall as the player pop-ups show them, and what
// the pop-ups' buttons do with them.
//
// A source holds a reference to its record, so a list the server replaces while a pop-up is
// open cannot free the record under it.  Names come from the server: they reach a label only
// as text and a command only through screenkit::Command.
#include <cstddef>
#include <string>

#include "Classes/ui/kit/PlayerActionPopup.h"
#include "engine/base/CCObject.h"
#include "engine/base/CCSelectors.h"

class ArenaData;
class OtherPlayerData;

namespace arena {

// The friend request goes out in a 100-byte line: "AddFriendByName ", the name, the end byte.
constexpr size_t kFriendNameBytes = 100 - sizeof("AddFriendByName ");

class ArenaDataSource : public engine::CCObject, public screenkit::PlayerActionSource {
public:
    // Autoreleased; null for a null row.
    static ArenaDataSource* create(ArenaData* row);
    ~ArenaDataSource() override;

    std::string playerId() const override;
    std::string playerName() const override;
    ArenaData* row() const { return m_pRow; }

private:
    explicit ArenaDataSource(ArenaData* row);
    ArenaData* m_pRow;  // retained
};

class OtherPlayerSource : public engine::CCObject, public screenkit::PlayerActionSource {
public:
    // Autoreleased; null for a null card.
    static OtherPlayerSource* create(OtherPlayerData* card);
    ~OtherPlayerSource() override;

    // The actor id, in decimal.
    std::string playerId() const override;
    std::string playerName() const override;
    OtherPlayerData* card() const { return m_pCard; }

private:
    explicit OtherPlayerSource(OtherPlayerData* card);
    OtherPlayerData* m_pCard;  // retained
};

// The player pop-ups' frame: 476 × 630, no buttons of its own, no title or sub-title; its
// close button calls `closeSelector` on `target`.
void applyPlayerPopupFrame(screenkit::PlayerActionPopup& popup, engine::CCObject* target,
                           engine::SEL_MenuHandler closeSelector);
// The four captions (write, add as a friend, view the line-up, back), set at every fill
// whatever the file shows.
void captionPlayerPopup(screenkit::PlayerActionPopup& popup);
extern const char* const kPlayerPopupCaptions[screenkit::PlayerActionPopup::kButtonCount];

// "MailResponse" with `row`: the hub opens the mail writer addressed to its name.
void writeMailTo(ArenaData* row);
// "AddFriendByName <name>", blanks as "|"; a name that is empty, too long for the line, not
// valid UTF-8 or holding a control byte sends nothing (logged).  Answers whether it went out.
bool addFriendByName(const std::string& name);
// "ViewTeam <id>" for a real player's row; a computer-made opponent's line-up cannot be viewed:
// one log line, nothing sent.  Answers whether it went out.
bool viewArenaTeam(const ArenaData& row);

}  // namespace arena
