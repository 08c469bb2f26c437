#include "Classes/PlatformBridge.h"

#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

void PlatformBridge::showExitView() {
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UI_SHOW_EXITVIEW");
}

void PlatformBridge::onRootLayerExit(int removedObservers) {
    CCLog("root layer left the stage: %d observer registrations removed", removedObservers);
}
