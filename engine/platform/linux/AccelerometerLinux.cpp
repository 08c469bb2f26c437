/*
 * Passes accelerometer readings to one delegate through a single dispatcher. CCAccelerometer
 * objects only forward their settings to it, and both ways in for a reading meet in deliver,
 * differing just in where the orientation comes from.
 */
#include "engine/platform/linux/AccelerometerLinux.h"

namespace engine {

AccelerometerDispatcher* AccelerometerDispatcher::sharedAccelerometerDispather() {
    static AccelerometerDispatcher instance;
    return &instance;
}

void AccelerometerDispatcher::addDelegate(CCAccelerometerDelegate* delegate) {
    m_delegate = delegate;
    // With no device there is nothing to start or stop; the flag records what a device
    // would have been asked.
    m_listening = delegate != nullptr;
}

// The interval is only recorded; it does not throttle deliver.
void AccelerometerDispatcher::setAccelerometerInterval(float interval) { m_updateInterval = interval; }

void AccelerometerDispatcher::didAccelerate(double x, double y, double z, double timestamp) {
    deliver(x, y, z, timestamp, interfaceOrientation());
}

void AccelerometerDispatcher::deliverForTesting(double x, double y, double z, double timestamp,
                                                int orientation) {
    deliver(x, y, z, timestamp, orientation);
}

// Without a delegate the record keeps its previous reading. Otherwise the raw values are stored
// first, because the orientation correction works on the record in place. The delegate gets a
// pointer to that same record, which the next reading overwrites.
void AccelerometerDispatcher::deliver(double x, double y, double z, double timestamp, int orientation) {
    if (m_delegate == nullptr) return;
    m_acceleration.x = x;
    m_acceleration.y = y;
    m_acceleration.z = z;
    m_acceleration.timestamp = timestamp;
    orientAcceleration(m_acceleration, orientation);
    m_delegate->didAccelerate(&m_acceleration);
}

// ---------------------------------------------------------------------------------------
// The engine's front

CCAccelerometer::CCAccelerometer() = default;

CCAccelerometer::~CCAccelerometer() = default;

// The dispatcher is shared, so a delegate set through one CCAccelerometer replaces the one set
// through another.
void CCAccelerometer::setDelegate(CCAccelerometerDelegate* pDelegate) {
    AccelerometerDispatcher::sharedAccelerometerDispather()->addDelegate(pDelegate);
}

void CCAccelerometer::setAccelerometerInterval(float interval) {
    AccelerometerDispatcher::sharedAccelerometerDispather()->setAccelerometerInterval(interval);
}

}  // namespace engine
