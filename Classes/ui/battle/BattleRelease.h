#pragma once
// What a battle leaves in the caches goes when the player leaves the battle: the frames of the
// fight and settlement sheets, the effect files read for it, and every texture the texture
// cache took in since the first battle screen opened that nothing but the cache holds any
// more.  A texture another live screen shows is held by that screen's sprites (or by the
// frames of a sheet it loaded) and stays; so does everything the caches held before the
// battle began.
//
// The battle's screens (the fight, the settlement, a replay's fight) count themselves open
// while they exist.  When the last one goes, the release runs at the start of the next frame,
// once the closing screen's nodes have been freed and no longer hold their pictures; a battle
// screen opened before then keeps the first battle's starting point and the release waits for
// that screen to go too.
#include <cstddef>
#include <set>
#include <string>

namespace battle {

// One per battle screen, as a member: open from its construction to its destruction.
class OpenScreen {
public:
    OpenScreen();
    ~OpenScreen();
    OpenScreen(const OpenScreen&) = delete;
    OpenScreen& operator=(const OpenScreen&) = delete;
};

// How many battle screens exist now.
int openScreens();
// Whether a battle's starting point is kept (a battle screen is open, or the release has not
// run yet).
bool releasePending();

// The release itself: when no battle screen is open and a starting point is kept, removes what
// the battle left and forgets the starting point; else nothing.  The next frame calls it; a
// caller that cannot wait for a frame (a test, a purge) may call it directly.
void releaseLeftovers();

// The sheets only the battle's screens read.
extern const char* const kFightSheet;
extern const char* const kSettlementSheet;
// The folder of the battle's effect files (FightResManager::getEffectPath).
extern const char* const kEffectFolder;

}  // namespace battle
