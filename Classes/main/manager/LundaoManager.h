#pragma once
// Holds the one debate status record of the Lundao ranking: the character controller fills it
// from the server's status replies and the Lundao screens read it.  Reached through
// Singleton<LundaoManager>; main thread only.
#include "Classes/Singleton.h"

class LundaoStatusData;

class LundaoManager : public Singleton<LundaoManager> {
public:
    // The held record, never null and the same object for the whole run.  A status reply
    // resets it in place, so a screen may keep the pointer.
    LundaoStatusData* getStatusData() const { return m_status; }

private:
    friend class Singleton<LundaoManager>;
    // Made with the manager and owned by it for the run (the manager is never destroyed).
    LundaoManager();

    LundaoStatusData* m_status;
};
