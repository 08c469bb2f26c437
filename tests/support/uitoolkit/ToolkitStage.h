#pragma once
// The GL fixture of the toolkit's suites and of the screens built on it: the build's game
// bundle, a 640-point-wide frame and design of 960 (or 1136) points, the screen metrics and the
// common sheet loaded as start-up does, the text input bridge installed as in the client, and
// frames stepped by 1/30 s.  Taps, drags and typing go in as an input script's do: through the
// platform view's touch entry in frame pixels and through the text input bridge.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/linux/TextInputLinux.h"
#include "proj.linux/InputScript.h"
#include "proj.linux/ScriptPlayer.h"
#include "tests/support/BundleSceneGLTest.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GameBundle.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"
#include "tools/gen_game_assets/Art.h"

namespace uitoolkittest {

class ToolkitStage : public enginetest::BundleSceneGLTest {
protected:
    void SetUp() override { setUpStage(960); }
    void setUpStage(int height) {
        setUpBundleScene(enginetest::gameBundleDir(), 640, height, 640, static_cast<float>(height));
        if (IsSkipped() || HasFatalFailure()) return;
        screen_ = std::make_unique<ScopedScreen>(static_cast<float>(height));
        loadCommonSheet();
        engine::platform::TextInputBridge::install();
    }
    void TearDown() override {
        engine::platform::TextInputBridge::uninstall();
        screen_.reset();
        BundleSceneGLTest::TearDown();
    }
    // Runs `frames` frames; only the last is read back (frame() shows it), so a long run pays
    // for one read-back, not one a frame.  With cullUnreadFrames(), the frames before it are
    // not rasterised either (FrameHarness::setRasteriseUnread).
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            harness_.setReadBack(i == frames - 1);
            harness_.step(1.0 / 30);
        }
        harness_.setReadBack(true);
    }
    // For a suite whose scenes redraw their whole picture every frame.
    void cullUnreadFrames() { harness_.setRasteriseUnread(false); }
    // A tap at the design point (x, y), origin lower left: one begin and one end, no frame
    // between them.
    void tap(float x, float y) {
        inputscript::Command tap;
        tap.kind = inputscript::CommandKind::Tap;
        tap.x1 = x;
        tap.y1 = y;
        play(std::move(tap));
    }
    // A drag: a begin at `from`, one move a frame for `steps` frames (the last at `to`), then
    // the end one frame later.
    void drag(engine::CCPoint from, engine::CCPoint to, int steps) {
        inputscript::Command drag;
        drag.kind = inputscript::CommandKind::Drag;
        drag.x1 = from.x;
        drag.y1 = from.y;
        drag.x2 = to.x;
        drag.y2 = to.y;
        drag.steps = steps;
        play(std::move(drag));
    }
    // Typed text; a line feed is Return.
    void type(const std::string& text) {
        inputscript::Command type;
        type.kind = inputscript::CommandKind::Type;
        type.text = text;
        play(std::move(type));
    }
    // One accelerometer sample in g, delivered as a script's "accel X Y Z" line is (to the
    // layer that switched the accelerometer on, or to nobody).
    void accel(float x, float y, float z) {
        inputscript::Command sample;
        sample.kind = inputscript::CommandKind::Accel;
        sample.ax = x;
        sample.ay = y;
        sample.az = z;
        play(std::move(sample));
    }
    const enginetest::Image& frame() { return harness_.frame(); }
    // The pixel at the design point (x, y), origin lower left.
    enginetest::Rgba pixel(int x, int y) { return frame().at(x, frame().height - 1 - y); }

private:
    // Plays one command as a script would from frame 1, stepping a frame between its frames.
    void play(inputscript::Command command) {
        command.frame = 1;
        inputscript::Script script;
        script.commands.push_back(std::move(command));
        inputscript::Timeline timeline(script);
        std::vector<inputscript::Event> events;
        for (int64_t f = 1;; ++f) {
            events.clear();
            timeline.take(f, &events);
            deliverInputEvents(events);
            if (timeline.finished()) break;
            step();
        }
    }

    std::unique_ptr<ScopedScreen> screen_;
};

// Expects the colour the asset generator gives `name` at the design point (x, y).
inline void expectAssetColorAt(const enginetest::Image& image, int x, int y, const char* name,
                               int tolerance = 8) {
    const assetgen::Rgba c = assetgen::assetColor(name);
    enginetest::expectPixelNear(image, x, image.height - 1 - y, enginetest::Rgba{c.r, c.g, c.b, 255},
                                tolerance);
}

}  // namespace uitoolkittest
