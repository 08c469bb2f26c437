/*
 * Maps a device acceleration reading, in place, onto the axes of the interface.
 */
#include "engine/platform/CCAccelerometer.h"

namespace engine {

void orientAcceleration(CCAcceleration& acceleration, int orientation) {
    // Both axes are copied first because each case overwrites x before it computes y: landscape
    // right turns (1, 2) into (-2, 1).
    const double x = acceleration.x;
    const double y = acceleration.y;
    switch (orientation) {
        case kInterfaceOrientationPortraitUpsideDown:
            acceleration.x = -y;
            acceleration.y = -x;
            break;
        case kInterfaceOrientationLandscapeRight:
            acceleration.x = -y;
            acceleration.y = x;
            break;
        case kInterfaceOrientationLandscapeLeft:
            acceleration.x = y;
            acceleration.y = -x;
            break;
        default:
            break;
    }
}

}  // namespace engine
