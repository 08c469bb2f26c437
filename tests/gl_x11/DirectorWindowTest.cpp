// The director in an X11 window under Xvfb: presenting, mouse clicks as touches, unmapping
// as the background callback, and the window manager's close request ending the run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/boot/BootScene.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GLSurface.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "tests/support/GLPixels.h"
// Last: it brings Xlib, whose macros (None, Bool, Status) must not meet the headers above.
#include "tests/support/X11WindowFixture.h"

using namespace engine;
using enginetest::Rgba;

namespace {

class WindowApp : public CCApplication {
public:
    std::function<bool()> onLaunch;
    int background = 0;
    int foreground = 0;
    bool applicationDidFinishLaunching() override { return onLaunch ? onLaunch() : true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

class RecordingDelegate : public CCObject, public CCTargetedTouchDelegate {
public:
    bool ccTouchBegan(CCTouch* touch, CCEvent*) override {
        began.push_back(touch->getLocation());
        return true;
    }
    void ccTouchEnded(CCTouch* touch, CCEvent*) override { ended.push_back(touch->getLocation()); }
    std::vector<CCPoint> began;
    std::vector<CCPoint> ended;
};

class DirectorWindow : public enginetest::X11WindowTest {
protected:
    void SetUp() override {
        openWindow(768, 1024, "gl_x11_tests director", [this](platform::GLSurface& surface) {
            surface.setBeforePresentHook(
                [this]() { frame_ = enginetest::readPixels(*EAGLView::sharedEGLView()->surface()); });
        });
    }

    // The director on the window with the 640x960 show-all design and the boot scene.
    void startDirector() {
        CCDirector* director = CCDirector::sharedDirector();
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        director->setOpenGLView(view);
        view->setDesignResolutionSize(640, 960, kResolutionShowAll);
        director->setAnimationInterval(1.0 / 30);
        director->runWithScene(BootScene::scene());
    }

    // Frames wait on the window's events; at frame 2 the close request is sent, and a run still
    // going at frame 300 fails with `failure` and ends.
    void closeAtTheSecondFrame(const char* failure) {
        CCDirectorCaller::setWaitHook([](int64_t deadline) {
            if (EAGLView* shared = EAGLView::sharedEGLView()) shared->waitForEvents(deadline);
        });
        CCDirectorCaller::setAfterFrameHook([this, failure]() {
            CCDirector* director = CCDirector::sharedDirector();
            if (director->getTotalFrames() == 2) sendCloseRequest();
            if (director->getTotalFrames() > 300) {
                ADD_FAILURE() << failure;
                director->end();
            }
        });
    }

    enginetest::Image frame_;
    WindowApp app_;
};

TEST_F(DirectorWindow, AWindowFramePresentsAndReadsBack) {
    startDirector();
    CCDirector::sharedDirector()->mainLoop();
    ASSERT_EQ(frame_.width, 768);
    ASSERT_EQ(frame_.height, 1024);
    EXPECT_EQ(frame_.at(10, 500), (Rgba{0, 0, 0, 255}));     // the left bar
    EXPECT_EQ(frame_.at(384, 1000), (Rgba{24, 40, 72, 255}));  // the background
}

TEST_F(DirectorWindow, AClickReachesTargetedDelegatesAtItsDesignPoint) {
    startDirector();
    CCDirector::sharedDirector()->mainLoop();
    RecordingDelegate* delegate = new RecordingDelegate();
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(delegate, -200, true);

    // Design (320, 480) is window pixel (320 s + 42.67, 480 s) with s = 1024 / 960.
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    const int wx = static_cast<int>(320 * view->getScaleX() + view->getViewPortRect().origin.x + 0.5f);
    const int wy = static_cast<int>(480 * view->getScaleY() + 0.5f);
    click(wx, wy);
    EXPECT_TRUE(pumpUntil([&]() { return !delegate->ended.empty(); }));

    ASSERT_EQ(delegate->began.size(), 1u);
    ASSERT_EQ(delegate->ended.size(), 1u);
    EXPECT_NEAR(delegate->began[0].x, 320.0f, 1.0f);
    EXPECT_NEAR(delegate->began[0].y, 480.0f, 1.0f);
    EXPECT_NEAR(delegate->ended[0].x, 320.0f, 1.0f);
    EXPECT_NEAR(delegate->ended[0].y, 480.0f, 1.0f);
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(delegate);
    delegate->release();
}

TEST_F(DirectorWindow, UnmappingIsTheBackgroundAndMappingTheForeground) {
    startDirector();
    XUnmapWindow(x_, window_);
    EXPECT_TRUE(pumpUntil([&]() { return app_.background == 1; }));
    XMapWindow(x_, window_);
    EXPECT_TRUE(pumpUntil([&]() { return app_.foreground == 1; }));
    EXPECT_EQ(app_.background, 1);
}

TEST_F(DirectorWindow, TheCloseRequestEndsTheRunThroughThePurge) {
    app_.onLaunch = [this]() {
        startDirector();
        return true;
    };
    closeAtTheSecondFrame("the close request did not end the run");
    EXPECT_EQ(app_.run(), 0);
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
}

// With an end-request hook set, the window's close request calls it instead of ending the
// director; the hook ends it here, once.
TEST_F(DirectorWindow, TheCloseRequestCallsTheEndRequestHook) {
    app_.onLaunch = [this]() {
        startDirector();
        return true;
    };
    int hookCalls = 0;
    CCDirectorCaller::setEndRequestHook([&]() {
        ++hookCalls;
        CCDirector::sharedDirector()->end();
    });
    closeAtTheSecondFrame("the close request did not reach the hook");
    EXPECT_EQ(app_.run(), 0);
    CCDirectorCaller::setEndRequestHook(nullptr);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
}

}  // namespace
