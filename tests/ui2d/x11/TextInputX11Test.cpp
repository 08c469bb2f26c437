// Typed text through a real X server: a window whose text field is attached receives keys
// sent with XTest through the text input bridge (X input method when one opens), Return ends
// input, and clicks reach the menu again afterwards.
#include <gtest/gtest.h>

#include <functional>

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
// Last: it brings Xlib, whose macros (None, Bool, Status) must not meet the headers above.
#include "tests/support/X11TextInputFixture.h"
#include <X11/keysym.h>

using namespace engine;

namespace {

class Receiver : public CCObject {
public:
    int taps = 0;
    void onTap(CCObject*) { ++taps; }
};

class TextInputX11 : public enginetest::X11TextInputTest {
protected:
    TextInputX11() : X11TextInputTest("ui2d_x11_tests") {}
};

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
    ASSERT_TRUE(pumpFramesUntil([&]() { return view_->isKeyboardShown(); }));
    focusForTyping();

    key(XK_a);
    key(XK_b);
    key(XK_BackSpace);
    key(XK_c);
    key(XK_Return);
    XFlush(x_);
    EXPECT_TRUE(pumpFramesUntil([&]() { return CCIMEDispatcher::sharedDispatcher()->getHolder() == nullptr; }));
    EXPECT_STREQ(field->getString(), "ac");
    EXPECT_TRUE(pumpFramesUntil([&]() { return !view_->isKeyboardShown(); }));

    click(160, 390);
    EXPECT_TRUE(pumpFramesUntil([&]() { return receiver.taps == 1; }));
}

}  // namespace
