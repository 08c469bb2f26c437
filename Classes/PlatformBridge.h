#pragma once
// The root layer's platform seams.  The back and menu keys ask for the exit box through
// showExitView; onRootLayerExit is told how many observer registrations the root layer
// dropped when it left the stage.
class PlatformBridge {
public:
    // Posts "UI_SHOW_EXITVIEW" with no object.
    static void showExitView();
    // Logs the count (nothing else to release on this platform).
    static void onRootLayerExit(int removedObservers);
};
