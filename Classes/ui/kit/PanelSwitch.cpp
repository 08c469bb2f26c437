#include "Classes/ui/kit/PanelSwitch.h"

#include "Classes/HelpPage.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/TipManager.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/support/CCLog.h"

namespace screenkit {

namespace {

// One more owner until the current autorelease pool drains at the frame's end.
void holdToFrameEnd(engine::CCObject* object) {
    if (object == nullptr) return;
    object->retain();
    object->autorelease();
}

}  // namespace

CCPanel* changePanel(int type, engine::CCObject* caller) {
    holdToFrameEnd(caller);
    auto* hub = dynamic_cast<HelpPage*>(TipManager::getInstance()->getTipLayerParent());
    CCPanel* before = hub != nullptr ? hub->getCurrentPanel() : nullptr;
    holdToFrameEnd(hub);
    // Held too: a cell's handler may still reach its panel after the switch, and the address
    // must stay taken until it has been compared below.
    holdToFrameEnd(before);
    controllers::post("uiChangePanel", engine::CCInteger::create(type));
    if (hub == nullptr) {
        CCLog("panel switch to %d: no hub", type);
        return nullptr;
    }
    CCPanel* after = hub->getCurrentPanel();
    if (after == nullptr) return nullptr;
    if (after == before && after->getPanelType() != type) return nullptr;
    return after;
}

}  // namespace screenkit
