/*
 * Registers the mail, friend and chat panels, the mail-writing pop-up and the three list rows with
 * the registries that build them on demand, and reports whether every registration succeeded.
 */
#include "Classes/ui/panel/mail/SocialScreens.h"

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/kit/Registrations.h"
#include "Classes/ui/panel/chat/ChatCell.h"
#include "Classes/ui/panel/chat/ChatPanel.h"
#include "Classes/ui/panel/friends/FriendPanel.h"
#include "Classes/ui/panel/friends/FriendsCell.h"
#include "Classes/ui/panel/mail/MailCell.h"
#include "Classes/ui/panel/mail/MailPanel.h"
#include "Classes/ui/panel/mail/SendMailPanel.h"

bool registerSocialScreens() {
    bool ok = screenkit::registerPanelOnce(PanelType_Mail, [] { return static_cast<CCPanel*>(panelCreate<MailPanel>()); });
    // "&& ok" stands after the call on purpose: with ok in front, one failed registration would
    // short-circuit and skip the ones below.
    ok = screenkit::registerPanelOnce(PanelType_Friend, [] { return static_cast<CCPanel*>(panelCreate<FriendPanel>()); }) && ok;
    ok = screenkit::registerPanelOnce(PanelType_Chat, [] { return static_cast<CCPanel*>(panelCreate<ChatPanel>()); }) && ok;
    PopupMaker writer;
    writer.loader = []() -> engine::CCNodeLoader* { return SendMailPanelLoader::loader(); };
    ok = screenkit::registerPopupOnce(PopupKind::MailWriter, writer) && ok;
    // The number must match MailPanel::kCellKind, which the panel hands to its table; isA lets the
    // registry check that a built row is a MailCell.
    ok = screenkit::registerCellKindOnce(7, toolkit::loaderOf<MailCellLoader>, toolkit::isA<MailCell>) && ok;
    ok = screenkit::registerCellKindOnce(9, toolkit::loaderOf<FriendsCellLoader>, toolkit::isA<FriendsCell>) && ok;
    ok = screenkit::registerCellKindOnce(31, toolkit::loaderOf<ChatCellLoader>, toolkit::isA<ChatCell>) && ok;
    // Kind 24 (FriendSearchCell) stays unregistered: no screen lists it, and it reads the
    // file "FriendsCell", whose registered loader builds FriendsCell.
    return ok;
}
