#include "Classes/ui/panel/mail/SocialScreens.h"

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/panel/chat/ChatCell.h"
#include "Classes/ui/panel/chat/ChatPanel.h"
#include "Classes/ui/panel/friends/FriendPanel.h"
#include "Classes/ui/panel/friends/FriendsCell.h"
#include "Classes/ui/panel/mail/MailCell.h"
#include "Classes/ui/panel/mail/MailPanel.h"
#include "Classes/ui/panel/mail/SendMailPanel.h"

namespace {

bool panel(int type, CCPanel* (*create)()) {
    if (HubRegistry::hasPanel(type)) return true;
    PanelMaker maker;
    maker.create = create;
    return HubRegistry::registerPanel(type, maker);
}

bool cell(int kind, engine::CCNodeLoader* (*loader)(), bool (*isA)(engine::CCNode*)) {
    return ToolkitRegistry::hasCellKind(kind) || ToolkitRegistry::registerCellKind(kind, loader, isA);
}

}  // namespace

bool registerSocialScreens() {
    bool ok = panel(PanelType_Mail, [] { return static_cast<CCPanel*>(panelCreate<MailPanel>()); });
    ok = panel(PanelType_Friend, [] { return static_cast<CCPanel*>(panelCreate<FriendPanel>()); }) && ok;
    ok = panel(PanelType_Chat, [] { return static_cast<CCPanel*>(panelCreate<ChatPanel>()); }) && ok;
    if (!HubRegistry::hasPopup(PopupKind::MailWriter)) {
        PopupMaker writer;
        writer.loader = []() -> engine::CCNodeLoader* { return SendMailPanelLoader::loader(); };
        ok = HubRegistry::registerPopup(PopupKind::MailWriter, writer) && ok;
    }
    ok = cell(7, toolkit::loaderOf<MailCellLoader>, toolkit::isA<MailCell>) && ok;
    ok = cell(9, toolkit::loaderOf<FriendsCellLoader>, toolkit::isA<FriendsCell>) && ok;
    ok = cell(31, toolkit::loaderOf<ChatCellLoader>, toolkit::isA<ChatCell>) && ok;
    // Kind 24 (FriendSearchCell) stays unregistered: no screen lists it, and it reads the
    // file "FriendsCell", whose registered loader builds FriendsCell.
    return ok;
}
