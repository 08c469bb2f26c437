#pragma once
// The mail, friend and chat screens' registrations: their panels (screen types 8, 9 and 10),
// the mail-writing pop-up the hub opens for "MailResponse", and the list cells of kinds 7, 9
// and 31.  Called by wireGameServices(); a registration already made is left as it is, so the
// wiring may run more than once.  Answers whether every registration is in place.
bool registerSocialScreens();
