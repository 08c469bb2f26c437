#pragma once
// The companion screens' registrations: the companion panel (screen type 12), the advancement,
// salvation and combination panels (20, 22, 23) and the rows of their lists (cell kinds 13, 14,
// 15, 19 and 38).  Called by wireGameServices(); a registration already made is left as it is,
// so the wiring may run more than once.  Answers whether every registration is in place.
bool registerCompanionScreens();
