#pragma once
// The temple's registrations: the temple screen (screen type 17, from its scene file with
// TempleRunLoader), which the hub also shows for every "CurrentTempleTask".  Called by
// wireGameServices(); a registration already made is left as it is, so the wiring may run
// more than once.  Answers whether every registration is in place.
//
// The temple's list cells (kinds 25, 36 and 50) belong to the ranking, guardians and robbery
// screens, which are not part of this build: their kinds stay unregistered.
bool registerTempleScreens();
