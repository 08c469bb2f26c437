#pragma once
// The registration of the line-up screens with the hub's and the toolkit's registries, called
// from wireGameServices():
// - list cells by kind: 11 TeamCell (the arrangement panel builds its TeamChangeCells itself);
// - panels by screen type (made by create()): 24 TeamPanel.
// A slot filled already is left as it is (a process may launch more than once).  Answers
// whether every registration made was accepted.
bool registerLineupScreens();
