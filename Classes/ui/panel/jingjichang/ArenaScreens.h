#pragma once
// The arena screens' registrations: the arena list's row (cell kind 8).  Called by
// wireGameServices(); a registration already made is left as it is, so the wiring may run
// more than once.  Answers whether every registration is in place.
bool registerArenaScreens();
