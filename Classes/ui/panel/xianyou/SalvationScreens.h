#pragma once
// The salvation screens' registrations, part of registerCompanionScreens(): the salvation panel
// (screen type 22, read from "XianyouSalvationPanel" by its loader) and its rows (cell kind 38).
// A registration made already is left as it is.  Answers whether both are in place.
bool registerSalvationScreens();
