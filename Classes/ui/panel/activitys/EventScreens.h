#pragma once
// The event screens' registration: the event hub's panel (screen type 18) and the adventure
// holder's (screen type 4) with the hub registry, the list rows of the event and adventure
// pages with the toolkit's cell kinds (35 spending ranking, 39 VIP shop, 40 treasure rules,
// 41 top-up milestones, 42 consumption milestones, 43 collection, 44 newcomer days, 45 level
// awards, 46 the trials hub's alchemy recipes), and the fate collection's loader with the home screens' pop-up loaders
// ("TianyuanLayer").  Called by wireGameServices(); a registration made already (a second
// wiring in one process) counts as made.  Answers whether every registration holds.
bool registerEventScreens();
