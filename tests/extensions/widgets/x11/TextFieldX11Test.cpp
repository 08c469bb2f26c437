// The editor's text field in a real X window: a click opens the keyboard, keys sent with XTest
// reach the field through the text input bridge (an X input method when one opens), Backspace
// deletes, Return ends input, and a password field shows one style character per character.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "engine/text_input/CCIMEDispatcher.h"
#include "extensions/widgets/TextField.h"
#include "extensions/widgets/TouchGroup.h"
#include "extensions/widgets/UICCTextField.h"
// Last: it brings Xlib, whose macros (None, Bool, Status) must not meet the headers above.
#include "tests/support/X11TextInputFixture.h"
#include <X11/keysym.h>

using namespace engine;

namespace {

class EventLog : public CCObject {
public:
    std::vector<std::pair<ui::TextField*, ui::TextFieldEventType>> events;
    void onEvent(CCObject* sender, ui::TextFieldEventType event) {
        events.emplace_back(static_cast<ui::TextField*>(sender), event);
    }
    std::vector<ui::TextFieldEventType> of(ui::TextField* field) const {
        std::vector<ui::TextFieldEventType> out;
        for (const auto& [who, event] : events) {
            if (who == field) out.push_back(event);
        }
        return out;
    }
};

class TextFieldX11 : public enginetest::X11TextInputTest {
protected:
    TextFieldX11() : X11TextInputTest("widgets_x11_tests") {}

    // A field with a placeholder (its size is what a click hits), placed by its middle at a
    // design point; the 320 x 480 window shows the design one to one.
    ui::TextField* addField(ui::TouchGroup* group, const CCPoint& at) {
        ui::TextField* field = ui::TextField::create();
        field->setPlaceHolder("name");
        field->setFontSize(20);
        field->setPosition(at);
        field->setTextFieldEventListener(&log_, reinterpret_cast<ui::SEL_TextFieldEvent>(&EventLog::onEvent));
        group->addWidget(field);
        return field;
    }

    void typeAndReturn() {
        key(XK_a);
        key(XK_b);
        key(XK_BackSpace);
        key(XK_c);
        key(XK_Return);
        XFlush(x_);
    }

    EventLog log_;
};

TEST_F(TextFieldX11, AClickOpensTheKeyboardAndTypedKeysReachTheFieldUntilReturn) {
    CCScene* scene = CCScene::create();
    ui::TouchGroup* group = ui::TouchGroup::create();
    scene->addChild(group);
    ui::TextField* plain = addField(group, CCPoint(160, 400));     // window (160, 80)
    ui::TextField* password = addField(group, CCPoint(160, 300));  // window (160, 180)
    password->setPasswordEnabled(true);
    password->setPasswordStyleText("*");
    CCDirector::sharedDirector()->runWithScene(scene);
    frame();

    click(160, 80);
    ASSERT_TRUE(pumpFramesUntil([&]() { return view_->isKeyboardShown(); }));
    EXPECT_EQ(CCIMEDispatcher::sharedDispatcher()->getHolder(), plain->getTextFieldRenderer());
    focusForTyping();
    typeAndReturn();
    EXPECT_TRUE(pumpFramesUntil([&]() { return CCIMEDispatcher::sharedDispatcher()->getHolder() == nullptr; }));
    EXPECT_STREQ(plain->getStringValue(), "ac");
    EXPECT_TRUE(pumpFramesUntil([&]() { return !view_->isKeyboardShown(); }));
    // Events reach the listener on the frames after their keys, attach first (a frame reports
    // its flags in a fixed order, so Return's detach can come before that frame's insertion).
    EXPECT_TRUE(pumpFramesUntil([&]() {
        const auto seen = log_.of(plain);
        return std::find(seen.begin(), seen.end(), ui::kTextFieldEventDetachWithIME) != seen.end();
    }));
    const auto seen = log_.of(plain);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), ui::kTextFieldEventAttachWithIME);
    EXPECT_NE(std::find(seen.begin(), seen.end(), ui::kTextFieldEventInsertText), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), ui::kTextFieldEventDeleteBackward), seen.end());

    click(160, 180);
    ASSERT_TRUE(pumpFramesUntil([&]() { return view_->isKeyboardShown(); }));
    EXPECT_EQ(CCIMEDispatcher::sharedDispatcher()->getHolder(), password->getTextFieldRenderer());
    focusForTyping();
    typeAndReturn();
    EXPECT_TRUE(pumpFramesUntil([&]() { return CCIMEDispatcher::sharedDispatcher()->getHolder() == nullptr; }));
    EXPECT_STREQ(password->getStringValue(), "ac");
    EXPECT_EQ(std::string(password->getTextFieldRenderer()->getShownString()), "**");
    EXPECT_STREQ(plain->getStringValue(), "ac");
}

}  // namespace
