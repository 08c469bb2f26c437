#pragma once
// The players the player pop-ups show, over the model's records: a friend-list entry and the
// speaker of a chat message.  Each holds a reference to its record, so the record stays valid
// while a pop-up shows it, whatever the model does with its lists meanwhile.
#include <string>

#include "Classes/ui/kit/PlayerActionPopup.h"
#include "engine/base/CCObject.h"

class FriendArena;
class Speaks;

class FriendArenaSource : public engine::CCObject, public screenkit::PlayerActionSource {
public:
    // Autoreleased; null for a null entry.
    static FriendArenaSource* create(FriendArena* entry);
    ~FriendArenaSource() override;

    std::string playerId() const override;
    std::string playerName() const override;
    FriendArena* entry() const { return m_pEntry; }

private:
    explicit FriendArenaSource(FriendArena* entry);
    FriendArena* m_pEntry;  // retained
};

class SpeaksSource : public engine::CCObject, public screenkit::PlayerActionSource {
public:
    // Autoreleased; null for a null message.
    static SpeaksSource* create(Speaks* line);
    ~SpeaksSource() override;

    std::string playerId() const override;
    std::string playerName() const override;
    Speaks* line() const { return m_pLine; }

private:
    explicit SpeaksSource(Speaks* line);
    Speaks* m_pLine;  // retained
};
