#pragma once
// The red-dot reminders of the main screen.  It keeps the word of reminder flags the server
// reports (bit 0 and 1 the first bottom-menu button, 2 the fifth, 3 the sixth, 4 the temple
// screen); the server gives the bits their meaning, so the word is kept whole.  The line-up
// and mail checks read the current player afresh at every call (the bottom menu runs them
// every 3 s while the red dot is marked dirty); nothing is cached.  Reached through
// Singleton<RemindManager>; main thread only, reads only the model.
#include <cstdint>

#include "Classes/Singleton.h"

class RemindManager : public Singleton<RemindManager> {
public:
    virtual ~RemindManager() = default;

    virtual int32_t getFlags() const { return m_flags; }
    // Replaces the whole word.
    virtual void setFlags(int32_t flags) { m_flags = flags; }

    // The first non-zero result of the four line-up checks below, in their order, or 0.
    int getLineupRemind() const;
    // Mails that need attention: unread (status "0") or with an attachment.  0 without a
    // player or mails.
    int getMailRemindCount() const;

    // Each returns the line-up position (1 and up) of the first companion, in line-up order,
    // that could take something, or 0.  No player or an empty line-up gives 0.
    // A companion wearing fewer than three pieces, for which a free piece of a kind it lacks
    // (1, 2, 3) exists.
    int checkLineupEquips() const;
    // A companion with fewer than three weapons, for which a free weapon exists whose template
    // it does not wear; the default weapons 20001 and 20002 never count.
    int checkLineupMagics() const;
    // A companion riding no horse while a free horse exists.
    int checkLineupHorses() const;
    // When the player's level opens more positions than the line-up fills and a companion
    // waits outside it: the number of companions in the line-up.
    int checkLineupSlots() const;

private:
    friend class Singleton<RemindManager>;
    RemindManager() = default;

    int32_t m_flags = 0;
};
