// Typed text through a real X server: a window whose text field is attached receives keys
// sent with XTest through the text input bridge (X input method when one opens), Return ends
// input, and clicks reach the menu again afterwards.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GLSurface.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "engine/text_input/CCIMEDispatcher.h"
#include "engine/text_input/CCTextFieldTTF.h"

// Last: Xlib's macros (None, Bool, Status) must not meet the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace engine;

namespace {

class Receiver : public CCObject {
public:
    int taps = 0;
    void onTap(CCObject*) { ++taps; }
};

class WindowApp : public CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class TextInputX11 : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        x_ = XOpenDisplay(nullptr);
        dlopen("swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    }
    static void TearDownTestSuite() {
        if (x_ != nullptr) XCloseDisplay(x_);
        x_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(x_, nullptr) << "no X display (run under xvfb-run)";
        std::string error;
        std::unique_ptr<platform::GLSurface> surface = platform::createWindowSurface(320, 480, "ui2d_x11_tests", &error);
        ASSERT_NE(surface, nullptr) << error;
        window_ = surface->nativeWindow();
        view_ = EAGLView::createWithSurface(std::move(surface));
        platform::TextInputBridge::install();
        CCDirector* director = CCDirector::sharedDirector();
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
        director->setAnimationInterval(1.0 / 30);
    }
    void TearDown() override {
        if (CCDirector* director = CCDirector::existingDirector()) {
            director->end();
            director->mainLoop();
        }
        platform::TextInputBridge::uninstall();
        CCDirectorCaller::clearDeferredCallbacks();
        CCDirectorCaller::destroy();
        CCEGLView::purgeSharedOpenGLView();
        EAGLView::destroySharedView();
    }
    // One frame through the frame driver (the queued keyboard notifications run first).
    void frame() { CCDirectorCaller::sharedDirectorCaller()->doCaller(); }
    bool pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            XSync(x_, False);
            view_->handlePendingEvents();
            frame();
            if (!done()) usleep(10000);
        }
        return done();
    }
    void key(KeySym symbol) {
        const KeyCode code = XKeysymToKeycode(x_, symbol);
        XTestFakeKeyEvent(x_, code, True, 0);
        XTestFakeKeyEvent(x_, code, False, 0);
    }
    void click(int x, int y) {
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates(x_, window_, DefaultRootWindow(x_), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(x_, DefaultScreen(x_), rootX, rootY, 0);
        XTestFakeButtonEvent(x_, 1, True, 0);
        XTestFakeButtonEvent(x_, 1, False, 0);
        XFlush(x_);
    }

    static Display* x_;
    Window window_ = 0;
    EAGLView* view_ = nullptr;
    WindowApp app_;
};

Display* TextInputX11::x_ = nullptr;

TEST_F(TextInputX11, TypedKeysReachTheFieldAndReturnEndsInput) {
    Receiver receiver;
    CCScene* scene = CCScene::create();
    CCNode* image = CCNode::create();
    image->setContentSize(CCSize(200, 100));
    CCMenuItemSprite* item = CCMenuItemSprite::createWithTarget(image, nullptr, nullptr, &receiver,
                                                                menu_selector(Receiver::onTap));
    item->setPosition(CCPoint(0, -150));  // window (160, 390) from the top left
    scene->addChild(CCMenu::createWithItem(item));
    CCTextFieldTTF* field = CCTextFieldTTF::createWithPlaceHolder("name", "Helvetica", 20);
    field->setPosition(CCPoint(160, 400));
    scene->addChild(field);
    CCDirector::sharedDirector()->runWithScene(scene);
    frame();

    ASSERT_TRUE(field->attachWithIME());
    ASSERT_TRUE(pumpUntil([&]() { return view_->isKeyboardShown(); }));
    XSetInputFocus(x_, window_, RevertToParent, CurrentTime);
    XSync(x_, False);
    view_->handlePendingEvents();  // the bridge opens its input method at the first event

    key(XK_a);
    key(XK_b);
    key(XK_BackSpace);
    key(XK_c);
    key(XK_Return);
    XFlush(x_);
    EXPECT_TRUE(pumpUntil([&]() { return CCIMEDispatcher::sharedDispatcher()->getHolder() == nullptr; }));
    EXPECT_STREQ(field->getString(), "ac");
    EXPECT_TRUE(pumpUntil([&]() { return !view_->isKeyboardShown(); }));

    click(160, 390);
    EXPECT_TRUE(pumpUntil([&]() { return receiver.taps == 1; }));
}

}  // namespace
