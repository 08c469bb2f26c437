#pragma once
// The accelerometer backend on Linux.  Desktop machines have no accelerometer: the
// dispatcher accepts a delegate and an update interval and no reading ever arrives, except
// through deliverForTesting.  The interface orientation here is always portrait.
#include "engine/platform/CCAccelerometer.h"

namespace engine {

class AccelerometerDispatcher {
public:
    // The one dispatcher, made on first use and kept for the run.
    static AccelerometerDispatcher* sharedAccelerometerDispather();

    // The delegate that receives readings (replacing any previous one; null: none).  The
    // dispatcher listens to the device only while it has a delegate.
    void addDelegate(CCAccelerometerDelegate* delegate);
    // The device's update interval, in seconds.
    void setAccelerometerInterval(float interval);

    // A device reading: copied into the dispatcher's record, corrected for the interface
    // orientation and handed to the delegate.  Nothing without a delegate.
    void didAccelerate(double x, double y, double z, double timestamp);

    // Test hook: the same delivery with a chosen interface orientation.
    void deliverForTesting(double x, double y, double z, double timestamp, int orientation);

    CCAccelerometerDelegate* delegate_() const { return m_delegate; }
    void setDelegate_(CCAccelerometerDelegate* delegate) { m_delegate = delegate; }
    CCAcceleration* acceleration_() { return &m_acceleration; }
    void setAcceleration_(const CCAcceleration& acceleration) { m_acceleration = acceleration; }

    // What the device has been told: whether it reports to the dispatcher, and how often.
    bool isListening() const { return m_listening; }
    float updateInterval() const { return m_updateInterval; }

    // The interface orientation the readings are corrected for.
    static int interfaceOrientation() { return kInterfaceOrientationPortrait; }

private:
    AccelerometerDispatcher() = default;
    void deliver(double x, double y, double z, double timestamp, int orientation);

    CCAccelerometerDelegate* m_delegate = nullptr;  // not retained
    CCAcceleration m_acceleration;
    bool m_listening = false;
    float m_updateInterval = 0;
};

}  // namespace engine
