#include "Classes/ui/panel/shenmiao/TempleScreens.h"

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/ui/panel/shenmiao/TempleRun.h"

bool registerTempleScreens() {
    if (HubRegistry::hasPanel(PanelType_TempleRun)) return true;
    PanelMaker maker;
    maker.loader = []() -> engine::CCNodeLoader* { return TempleRunLoader::loader(); };
    return HubRegistry::registerPanel(PanelType_TempleRun, maker);
}
