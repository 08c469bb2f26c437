#pragma once
// The red-dot reminders of the main screen.  It keeps the word of reminder flags the server
// reports (bit 0 and 1 the first bottom-menu button, 2 the fifth, 3 the sixth, 4 the temple
// screen); the server gives the bits their meaning, so the word is kept whole.  Reached
// through Singleton<RemindManager>; main thread only, reads only the model.
#include <cstdint>

#include "Classes/Singleton.h"

class RemindManager : public Singleton<RemindManager> {
public:
    virtual ~RemindManager() = default;

    virtual int32_t getFlags() const { return m_flags; }
    // Replaces the whole word.
    virtual void setFlags(int32_t flags) { m_flags = flags; }

private:
    friend class Singleton<RemindManager>;
    RemindManager() = default;

    int32_t m_flags = 0;
};
