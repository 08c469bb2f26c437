#pragma once
// The registration of the equipment, magic weapon and mount pieces with the hub's and the
// toolkit's registries, called once from wireGameServices():
// - list cells by kind: 1 EquipCell, 2 MagicCell, 17 HorseCell, 28 MagicTeamCell,
//   29 HorseChoiceCell, 30 EquipTeamCell, 37 MagicLevelUpCell;
// - panels by screen type (made by create()): 26 EquipChoicePanel, 27 MagicSelectPanel,
//   28 HorseChoiceList;
// - the pop-up host's info pop-ups: EquipInfoPanel, MagicInfoPanel, HorseInfo.
// Answers whether every registration was accepted (a second call is refused by the registries
// and answers false).
bool registerGearScreens();
