/*
 * Guards each registration with a lookup in its registry, so a second call for the same kind
 * answers true and leaves the first entry in place; otherwise the registry's own answer is passed
 * back.
 */
#include "Classes/ui/kit/Registrations.h"

#include "Classes/framework/uiControl/ToolkitRegistry.h"

namespace screenkit {

bool registerPanelOnce(int type, CCPanel* (*create)()) {
    if (HubRegistry::hasPanel(type)) return true;
    PanelMaker maker;
    maker.create = create;
    return HubRegistry::registerPanel(type, maker);
}

bool registerPopupOnce(PopupKind kind, const PopupMaker& maker) {
    return HubRegistry::hasPopup(kind) || HubRegistry::registerPopup(kind, maker);
}

bool registerCellKindOnce(int kind, engine::CCNodeLoader* (*loader)(), bool (*isA)(engine::CCNode*)) {
    return ToolkitRegistry::hasCellKind(kind) || ToolkitRegistry::registerCellKind(kind, loader, isA);
}

}  // namespace screenkit
