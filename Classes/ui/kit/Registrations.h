#pragma once
// A feature library's registrations, each made once: the wiring is called more than once (tests
// wire again), so a kind already registered counts as registered and is left as it is.
//
//   bool ok = screenkit::registerPanelOnce(PanelType_Mail, [] { return ...; });
//   ok = screenkit::registerCellKindOnce(7, toolkit::loaderOf<MailCellLoader>, toolkit::isA<MailCell>) && ok;
//
// Each answers whether the kind is registered afterwards.  Main thread only.
#include "Classes/HubRegistry.h"

namespace engine {
class CCNode;
class CCNodeLoader;
}  // namespace engine
class CCPanel;

namespace screenkit {

bool registerPanelOnce(int type, CCPanel* (*create)());
bool registerPopupOnce(PopupKind kind, const PopupMaker& maker);
bool registerCellKindOnce(int kind, engine::CCNodeLoader* (*loader)(), bool (*isA)(engine::CCNode*));

}  // namespace screenkit
