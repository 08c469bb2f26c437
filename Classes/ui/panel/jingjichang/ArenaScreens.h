#pragma once
// The arena screens' registrations: the arena screen (screen type 5), the trials hub (screen
// type 3, built in code), the arena's list rows (cell kinds 8, 16 and 26), the rows of the
// ranked fights' and ghost lords' pages (48 and 47), the level run (screen type 16, read from
// "ccb/LiudaoLayer") and its ranking rows (18).  Called
// by wireGameServices(); a registration already made is left as it is, so the wiring may run
// more than once.  Answers whether every registration is in place.
bool registerArenaScreens();
