#pragma once
// The registration of the line-up screens with the hub's and the toolkit's registries, called
// from wireGameServices():
// - list cells by kind: 11 TeamCell (the arrangement panel builds its TeamChangeCells itself);
// - panels by screen type: 24 TeamPanel (made by create()), 1 RenwuPanel (read from
//   "diziListLayer" by RenwusPanelLoader, the hub as owner), 21 HuashenPanel (read from
//   "HuashenPanel" by HuashenPanelLoader);
// - the hub's companion detail pop-up (NpcInfo): NPCInfo, read from "NPCInfo" in the common frame;
// - the hub's viewed line-up pop-up (PlayerInfo): PlayerInfo, read from "PlayerInfo" in the
//   common frame.
// A slot filled already is left as it is (a process may launch more than once).  Answers
// whether every registration made was accepted.
bool registerLineupScreens();
