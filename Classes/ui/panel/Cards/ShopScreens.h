#pragma once
// The shop, recruiting and bag screens enter the hub and the toolkit here: screen types 6
// (the shop) and 7 (the bag), the hub's card and ten-draw pop-ups, the list cells of kinds 3,
// 5, 6, 23 and 27 and the toolkit's item details pop-up.  Called by wireGameServices(); each
// registration is made once (a second call finds them and leaves them).  Answers whether every
// class is registered.
bool registerShopScreens();
