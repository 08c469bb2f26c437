#include "Classes/ui/panel/jingjichang/ArenaScreens.h"

#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/panel/jingjichang/PKCell.h"

namespace {

bool cell(int kind, engine::CCNodeLoader* (*loader)(), bool (*isA)(engine::CCNode*)) {
    return ToolkitRegistry::hasCellKind(kind) || ToolkitRegistry::registerCellKind(kind, loader, isA);
}

}  // namespace

bool registerArenaScreens() {
    return cell(8, toolkit::loaderOf<PKMeCellLoader>, toolkit::isA<PKMeCell>);
}
