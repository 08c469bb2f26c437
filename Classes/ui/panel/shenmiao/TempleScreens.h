#pragma once
// The temple's registrations: the temple screen (screen type 17, from its scene file with
// TempleRunLoader), which the hub also shows for every "CurrentTempleTask", and the ranking's
// row cells.  Called by
// wireGameServices(); a registration already made is left as it is, so the wiring may run
// more than once.  Answers whether every registration is in place.
//
// The ranking's rows are cell kind 50, the robbery list's kind 25 and the guardians' inactive
// relations kind 36; the guardian choice builds its rows itself (no cell kind).
bool registerTempleScreens();
