// The edit box in a real X window: a click starts editing, keys sent with XTest go through the
// text bridge's X input method into the box, Return ends the input and clicks reach the scene
// again.  Keys bound to non-Latin keysyms show that the input-method path carries any UTF-8.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "engine/text_input/CCIMEDispatcher.h"
#include "extensions/controls/CCControlButton.h"
#include "extensions/editbox/CCEditBox.h"
#include "tests/support/controls/ControlsTestSupport.h"
// Last: it brings Xlib, whose macros (None, Bool, Status) must not meet the headers above.
#include "tests/support/X11TextInputFixture.h"
#include <X11/keysym.h>

using namespace engine;
using namespace engine::extension;

namespace {

class EditBoxX11 : public enginetest::X11TextInputTest {
protected:
    EditBoxX11() : X11TextInputTest("controls_x11_tests") {}

    // Clicks the box at window pixel (x, y) and waits for the keyboard.
    void startEditing(int x, int y) {
        click(x, y);
        ASSERT_TRUE(pumpFramesUntil([&]() { return view_->isKeyboardShown(); }));
        focusForTyping();
    }
    // A keycode without any keysym, bound to `symbol` for the rest of the server's life.
    KeyCode bindSpareKeycode(KeySym symbol) {
        int minCode = 0;
        int maxCode = 0;
        XDisplayKeycodes(x_, &minCode, &maxCode);
        for (int code = maxCode; code >= minCode; --code) {
            int perCode = 0;
            KeySym* syms = XGetKeyboardMapping(x_, static_cast<KeyCode>(code), 1, &perCode);
            bool empty = true;
            for (int i = 0; i < perCode; ++i) empty = empty && syms[i] == NoSymbol;
            XFree(syms);
            if (!empty || code == spare_) continue;
            KeySym list[2] = {symbol, symbol};
            XChangeKeyboardMapping(x_, code, 2, list, 1);
            XSync(x_, False);
            spare_ = code;
            return static_cast<KeyCode>(code);
        }
        return 0;
    }

    int spare_ = -1;
};

TEST_F(EditBoxX11, ClickAndTypeIntoTheBoxThenClickAButton) {
    CCScene* scene = CCScene::create();
    CCEditBox* box = CCEditBox::create(CCSize(200, 40), CCScale9Sprite::createEmpty());
    ASSERT_NE(box, nullptr);
    box->setPosition(CCPoint(160, 400));  // window (160, 80)
    scene->addChild(box);
    CCControlButton* button = CCControlButton::create("go", "Helvetica", 24);
    button->setPreferredSize(CCSize(120, 50));
    button->setPosition(CCPoint(160, 90));  // window (160, 390)
    scene->addChild(button);
    auto target = RefPtr<controlstest::ControlRecorder>::adopt(new controlstest::ControlRecorder());
    button->addTargetWithActionForControlEvents(target.get(), cccontrol_selector(controlstest::ControlRecorder::onEvent),
                                                CCControlEventTouchUpInside);
    CCDirector::sharedDirector()->runWithScene(scene);
    frame();

    startEditing(160, 80);
    if (HasFatalFailure()) return;
    key(XK_a);
    key(XK_b);
    key(XK_BackSpace);
    key(XK_c);
    key(XK_Return);
    XFlush(x_);
    EXPECT_TRUE(pumpFramesUntil([&]() { return CCIMEDispatcher::sharedDispatcher()->getHolder() == nullptr; }));
    EXPECT_STREQ(box->getText(), "ac");
    EXPECT_TRUE(pumpFramesUntil([&]() { return !view_->isKeyboardShown(); }));
    click(160, 390);
    EXPECT_TRUE(pumpFramesUntil([&]() { return target->events.size() == 1; }));

    // Two spare keycodes bound to "é" and "你": the input method turns them into UTF-8.
    const KeyCode eAcute = bindSpareKeycode(XK_eacute);
    const KeyCode ni = bindSpareKeycode(0x1004F60);  // the Unicode keysym of U+4F60
    ASSERT_NE(eAcute, 0);
    ASSERT_NE(ni, 0);
    box->setText("");
    startEditing(160, 80);
    if (HasFatalFailure()) return;
    keycode(eAcute);
    keycode(ni);
    key(XK_Return);
    XFlush(x_);
    EXPECT_TRUE(pumpFramesUntil([&]() { return CCIMEDispatcher::sharedDispatcher()->getHolder() == nullptr; }));
    EXPECT_EQ(std::string(box->getText()), "\xC3\xA9\xE4\xBD\xA0");
}

}  // namespace
