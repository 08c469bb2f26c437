#pragma once
// The event screens' registration: the event hub's panel (screen type 18) with the hub
// registry, and the list rows of the event pages with the toolkit's cell kinds (35 spending
// ranking, 39 VIP shop, 40 treasure rules, 41 top-up milestones, 42 consumption milestones,
// 43 collection).  Called by wireGameServices(); a registration made already (a second wiring
// in one process) counts as made.  Answers whether every registration holds.
bool registerEventScreens();
