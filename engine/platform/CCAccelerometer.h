#pragma once
// The accelerometer: the device's acceleration, corrected for the interface orientation,
// goes to one delegate at a time (the last one set).  The platform backend delivers the
// readings; a machine without an accelerometer accepts a delegate and an interval and never
// delivers.
namespace engine {

// One reading, in units of gravity; timestamp in seconds.
struct CCAcceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

class CCAccelerometerDelegate {
public:
    virtual ~CCAccelerometerDelegate() = default;
    // The record is reused for every delivery.
    virtual void didAccelerate(CCAcceleration* pAccelerationValue) = 0;
};

// Interface orientations, as the platform numbers them.
enum InterfaceOrientation {
    kInterfaceOrientationPortrait = 1,
    kInterfaceOrientationPortraitUpsideDown = 2,
    kInterfaceOrientationLandscapeRight = 3,
    kInterfaceOrientationLandscapeLeft = 4,
};

// Turns a device reading into interface axes for `orientation`; z never changes.  Upside
// down swaps and negates both axes (x := -y, y := -x), landscape right gives (-y, x),
// landscape left (y, -x), anything else leaves the reading as it is.
void orientAcceleration(CCAcceleration& acceleration, int orientation);

// The engine's front; it keeps no state of its own.
class CCAccelerometer {
public:
    CCAccelerometer();
    ~CCAccelerometer();
    // The delegate that receives readings from now on; null stops deliveries at once.
    void setDelegate(CCAccelerometerDelegate* pDelegate);
    // Seconds between readings.
    void setAccelerometerInterval(float interval);
};

}  // namespace engine
