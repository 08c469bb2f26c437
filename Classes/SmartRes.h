#pragma once
// Screen metrics after the resolution set-up: the design size (640 points on the short side,
// the long side in proportion but at least 960 points), its centre and edges, and the scale
// from design points to device pixels.  initResolution fixes them once at start-up; every
// screen then asks the one instance.
//
// Main thread only.
#include "engine/math/CCGeometry.h"

class SmartRes {
public:
    // Made on first use (all zero, scale 1), never freed.
    static SmartRes* getInstance();

    // The metrics of a window of `pixels` device pixels (pure: nothing is set up).
    static SmartRes designSizeFor(const engine::CCSize& pixels);

    // Reads the window size from the director, sets the view's design resolution (show all),
    // hands the director the letterbox border tiled from "edge.png" and stores the metrics.
    // Logs the window and the design size.  True.
    bool initResolution();

    // The design size in points.
    const engine::CCSize& getScreenSize() const { return m_screenSize; }
    // Half the design size.
    const engine::CCPoint& getCenter() const { return m_center; }
    // Design pixels per point.
    float getScale() const { return m_scale; }
    float getTop() const { return m_top; }
    float getRight() const { return m_right; }
    float getBottom() const { return m_bottom; }
    float getLeft() const { return m_left; }
    // How much taller the design area is than the 960-point layouts of the screens.
    float positionOffsetY() const { return m_screenSize.height - 960.0f; }

    SmartRes() = default;

private:
    engine::CCSize m_screenSize;
    engine::CCPoint m_center;
    float m_scale = 1.0f;
    float m_top = 0.0f;     // design height - 1
    float m_right = 0.0f;   // design width - 1
    float m_bottom = 0.0f;
    float m_left = 0.0f;
};
