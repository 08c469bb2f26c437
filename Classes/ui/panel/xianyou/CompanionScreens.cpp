#include "Classes/ui/panel/xianyou/CompanionScreens.h"

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/kit/Registrations.h"
#include "Classes/ui/panel/xianyou/SalvationScreens.h"

bool registerCompanionScreens() {
    bool ok = registerSalvationScreens();
    return ok;
}
