#include "Classes/ui/panel/xianyou/CompanionScreens.h"

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/kit/Registrations.h"

bool registerCompanionScreens() {
    bool ok = true;
    return ok;
}
