#pragma once
// The game's application delegate for now: attaches the view, fixes the design resolution,
// the frame interval and the search paths, and runs the boot scene.
#include "engine/math/CCGeometry.h"
#include "engine/platform/CCApplication.h"

class AppDelegate : public engine::CCApplication {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    bool applicationDidFinishLaunching() override;
    // Pause the director and stop its animation.
    void applicationDidEnterBackground() override;
    // Resume, restart the animation, depth test off.
    void applicationWillEnterForeground() override;

    // The design size for a frame of `pixels`: 640 points on the short side, the long side
    // in proportion but at least 960 points.
    static engine::CCSize designSizeFor(const engine::CCSize& pixels);
};
