#pragma once
// The registration of the equipment, magic weapon and mount pieces with the hub's and the
// toolkit's registries, called from wireGameServices():
// - list cells by kind: 1 EquipCell, 2 MagicCell, 17 HorseCell, 28 MagicTeamCell,
//   29 HorseChoiceCell, 30 EquipTeamCell, 37 MagicLevelUpCell;
// - panels by screen type (made by create()): 13 EquipPanels, 14 MagicPanel, 15 HorsePanel,
//   26 EquipChoicePanel, 27 MagicSelectPanel, 28 HorseChoiceList; read from its scene file
//   ("MagicLevelUpPanel"): 19 MagicNewLvUpPanel;
// - the pop-up host's info pop-ups: EquipInfoPanel, MagicInfoPanel, HorseInfo.
// A slot filled already is left as it is: wireGameServices runs at each launch, and a process
// may launch more than once.  Answers whether every registration made was accepted.
bool registerGearScreens();
