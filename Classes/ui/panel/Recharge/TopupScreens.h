#pragma once
// The registrations of the top-up library: the award pop-ups the hub opens (kinds SingleAward
// and AwardList), the top-up screen the toolkit's openers build (RechargeInfo), the list cells of kinds 20 (goods), 21 (VIP levels) and 22 (awards) and
// this platform's top-up handler (TopUpStandIn), the root layer's notice board and the
// settings pop-up's notice board and gift-code panel.
// Called by wireGameServices(); a registration already made is left as it is, so the wiring
// may run more than once.  Answers whether every registration is in place.
bool registerTopupScreens();
