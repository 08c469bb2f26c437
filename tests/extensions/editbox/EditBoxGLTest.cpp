// The edit box on the test surface with the Linux text bridge: a tap starts editing, scripted
// keys type through the input-method dispatcher, frames deliver the keyboard notifications,
// and the labels are read back as pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "engine/text_input/CCIMEDispatcher.h"
#include "extensions/editbox/CCEditBox.h"
#include "extensions/editbox/linux/CCEditBoxImplLinux.h"
#include "tests/extensions/controls/ControlsGLFixture.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tests/support/controls/EditBoxTestSupport.h"
#include "tests/support/writers/ImageWriters.h"
#include "tests/ui2d/TextRenderSeam.h"

using namespace engine;
using namespace engine::extension;
using engine::platform::TextInputBridge;
using enginetest::Image;
using enginetest::Rgba;

namespace {

// This is the UTF-8 form of one dot character. It takes three bytes, so a byte count on a password
// label must be divided by three to get the number of dots.
const std::string kDot = "\xE2\x97\x8F";

// Writes the keyboard notifications it receives.
class KeyboardWatcher : public CCIMEDelegate {
public:
    void keyboardWillShow(CCIMEKeyboardNotificationInfo&) override { events.push_back("willShow"); }
    void keyboardWillHide(CCIMEKeyboardNotificationInfo&) override { events.push_back("willHide"); }
    std::vector<std::string> events;
};

// Keys go in through TextInputBridge, and the resulting keyboard notifications wait for the next
// frame(). Tests therefore check editing state right after a tap or key, but call frame() before
// they check keyboardShown() or read pixels.
class EditBoxGL : public controlstest::ControlsGLTest {
protected:
    void SetUp() override {
        ControlsGLTest::SetUp();
        // A skip or fatal failure in the base SetUp() only leaves that function, so it has to be
        // tested here before the bridge is installed. GoogleTest still runs TearDown() in that
        // case, so uninstall() is also reached when install() was not.
        if (IsSkipped() || HasFatalFailure()) return;
        TextInputBridge::install();
    }
    void TearDown() override {
        TextInputBridge::uninstall();
        // The deferred callbacks belong to no single test object, so they are dropped here to keep
        // one test's pending work from running in the next.
        CCDirectorCaller::clearDeferredCallbacks();
        ControlsGLTest::TearDown();
    }
    // A 160 x 40 box on a dark blue background, centred at (100, y).
    CCEditBox* addBox(float y = 150) {
        // The vector starts as all zeros, and the loop sets just blue and alpha. That gives an
        // opaque (0, 0, 80) field, far enough from white and from the placeholder grey for the
        // pixel checks to tell text from background.
        std::vector<uint8_t> pixels(30 * 30 * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i + 2] = 80;
            pixels[i + 3] = 255;
        }
        const std::string path = dir_.file("field.png");
        EXPECT_TRUE(enginetest::writePngPixels(path, 30, 30, 4, pixels));
        // ASSERT_NE needs a function returning void, so the null case is an EXPECT followed by an
        // explicit return.
        CCEditBox* box = CCEditBox::create(CCSize(160, 40), CCScale9Sprite::create(path.c_str()));
        EXPECT_NE(box, nullptr);
        if (box == nullptr) return nullptr;
        box->setPosition(CCPoint(100, y));
        // The box passes a font on only once it has both a name and a size, so these two calls
        // work as a pair.
        box->setFontName("Helvetica");
        box->setFontSize(26);
        scene_->addChild(box);
        return box;
    }
    // The result is null if the box holds some other kind of editor. Callers use it unchecked, so
    // these tests depend on the Linux editor being the one that is built.
    static CCEditBoxImplLinux* editor(CCEditBox* box) {
        return dynamic_cast<CCEditBoxImplLinux*>(box->getEditBoxImpl());
    }
    // A tap through the platform view (origin top left), as a mouse click gives it.
    static void tap(float x, float y) {
        const int id = 1;
        // Scene y grows upwards and view y grows downwards, so scene y = 150 is sent as kSize -
        // 150.
        const float fx = x, fy = static_cast<float>(kSize) - y;
        // Both calls use the same id and point, so the touch ends where it began and counts as a
        // tap on whatever lies there.
        EAGLView::sharedEGLView()->touchesBegan(1, &id, &fx, &fy);
        EAGLView::sharedEGLView()->touchesEnded(1, &id, &fx, &fy);
    }
    static void type(const std::string& text) { TextInputBridge::typeText(text.data(), text.size()); }
    static bool keyboardShown() { return EAGLView::sharedEGLView()->isKeyboardShown(); }
    // Whether some pixel of the scene rectangle is within 2 of `colour`.
    static bool anyPixelNear(const Image& image, int x0, int y0, int x1, int y1, Rgba colour) {
        // The bounds are half open in scene coordinates: x1 and y1 are not sampled. Alpha is not
        // compared.
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Image rows count from the top, so scene row 0 is read from image row kSize - 1.
                const Rgba p = image.at(x, kSize - 1 - y);
                if (std::abs(p.r - colour.r) <= 2 && std::abs(p.g - colour.g) <= 2 && std::abs(p.b - colour.b) <= 2) {
                    return true;
                }
            }
        }
        return false;
    }
};

// One box goes through two whole edits here, first as plain text and then as a password. The log
// capture is opened before anything else so that it covers both.
TEST_F(EditBoxGL, ATapEditsScriptedKeysTypeAndReturnGivesTheTouchesBack) {
    enginetest::LogCapture log;
    CCEditBox* box = addBox(150);
    CCControlButton* button = CCControlButton::create("go", "Helvetica", 20);
    ASSERT_NE(button, nullptr);
    button->setPosition(CCPoint(100, 50));
    scene_->addChild(button);
    auto target = RefPtr<controlstest::ControlRecorder>::adopt(new controlstest::ControlRecorder());
    button->addTargetWithActionForControlEvents(target.get(), cccontrol_selector(controlstest::ControlRecorder::onEvent),
                                                CCControlEventTouchDown);
    controlstest::RecordingEditBoxListener listener;
    box->setDelegate(&listener);
    box->setMaxLength(20);
    frame();

    tap(100, 150);
    CCEditBoxImplLinux* ed = editor(box);
    // The state of the labels and the holder of the input method change during the tap itself; the
    // keyboard flag alone waits for a frame.
    EXPECT_TRUE(ed->isEditing());
    EXPECT_FALSE(ed->textLabel()->isVisible());
    EXPECT_FALSE(ed->placeholderLabel()->isVisible());
    EXPECT_TRUE(ed->editingLabel()->isVisible());
    // The holder is the editor's inner text field, not the box, which is a delegate too but
    // refuses to attach.
    EXPECT_EQ(CCIMEDispatcher::sharedDispatcher()->getHolder(), ed->textField());
    EXPECT_FALSE(keyboardShown()) << "the notifications come with the next frame";
    frame();
    EXPECT_TRUE(keyboardShown());

    type("ab");
    TextInputBridge::backspace();
    type("c");
    EXPECT_STREQ(box->getText(), "ac");
    // The editing label shows the text with its caret, in white on the dark field.
    EXPECT_TRUE(anyPixelNear(frame(), 25, 135, 175, 165, Rgba{255, 255, 255, 255}));
    // The newline ends the edit and is not stored: the text stays "ac" and no "changed" event is
    // recorded for it.
    type("\n");
    EXPECT_FALSE(ed->isEditing());
    EXPECT_STREQ(box->getText(), "ac");
    EXPECT_STREQ(ed->textLabel()->getString(), "ac");
    EXPECT_TRUE(ed->textLabel()->isVisible());
    EXPECT_TRUE(keyboardShown()) << "until the next frame";
    frame();
    EXPECT_FALSE(keyboardShown());
    // Each typeText() call gives one change however many characters it carries, so "ab" appears as
    // a single "changed ab" and never as "changed a" first.
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"began", "changed ab", "changed a", "changed ac", "ended", "return"}));

    // Touches reach the scene again.
    tap(100, 50);
    EXPECT_EQ(target->events, std::vector<int>{CCControlEventTouchDown});

    // A 21st character is refused; a password never reaches the log.
    box->setText("");
    // Flag 0 is the password mode, in which the labels show dots while getText() still returns the
    // real text.
    box->setInputFlag(0);
    tap(100, 150);
    frame();
    type("pa55W0rd-abcdefghijkl");  // 21 characters: refused whole
    EXPECT_STREQ(box->getText(), "");
    type("pa55W0rd-abcdefghijk");  // 20
    // The field already holds 20 characters, so this one is refused and the text checked below
    // ends in "k".
    type("m");
    type("\n");
    frame();
    EXPECT_STREQ(box->getText(), "pa55W0rd-abcdefghijk");
    // Six bytes are two dots. The prefix is enough to show that the label holds no typed
    // characters.
    EXPECT_EQ(std::string(ed->textLabel()->getString()).substr(0, 6), kDot + kDot);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("pa55W0rd"), std::string::npos) << line;
    // The scene keeps the box after this function returns, while the listener is a local, so the
    // pointer must be cleared first.
    box->setDelegate(nullptr);
}

TEST_F(EditBoxGL, NonLatinTextIsKeptByteForByte) {
    CCEditBox* box = addBox();
    frame();
    tap(100, 150);
    frame();
    const std::string text = "na\xC3\xAFve \xE4\xBD\xA0\xE5\xA5\xBD";  // "naïve 你好"
    // The text is 13 bytes for 8 characters. It is sent in one call together with the newline, so
    // the insertion and the end of the edit are handled in the same pass.
    type(text + "\n");
    frame();
    EXPECT_EQ(std::string(box->getText()), text);
    EXPECT_EQ(std::string(editor(box)->textLabel()->getString()), text);
    EXPECT_GT(editor(box)->textLabel()->getContentSize().width, 40);
}

TEST_F(EditBoxGL, LabelsStayInsideTheBoxAndThePlaceholderIsGrey) {
    CCEditBox* box = addBox();
    box->setPlaceHolder("name here");
    // The empty box shows the grey placeholder.
    EXPECT_TRUE(anyPixelNear(frame(), 25, 135, 175, 165, Rgba{166, 166, 166, 255}));
    // White is the colour of the text label, so finding none shows that the text label is not
    // drawn along with the placeholder.
    EXPECT_FALSE(anyPixelNear(frame(), 25, 135, 175, 165, Rgba{255, 255, 255, 255}));

    // A password: one dot per byte, within the width limit.
    box->setInputFlag(0);
    // The text is set without an edit, so the text label changes at once and there is no need to
    // open the keyboard.
    box->setText("abc");
    CCEditBoxImplLinux* ed = editor(box);
    EXPECT_EQ(std::string(ed->textLabel()->getString()), kDot + kDot + kDot);
    EXPECT_GT(ed->textLabel()->getTextureRect().size.width, 0);
    EXPECT_LE(ed->textLabel()->getTextureRect().size.width, 150);
    EXPECT_TRUE(anyPixelNear(frame(), 25, 135, 175, 165, Rgba{255, 255, 255, 255}));

    // A long text is clipped to content width - 10, not shrunk; nothing shows past the box.
    CCEditBox* wide = addBox(60);
    wide->setText("a long line of text that goes on well past the edge of the box");
    // Clipping narrows the part of the texture that is drawn and leaves the scale at 1. The
    // content width of 160 less 10 gives 150.
    const CCRect rect = editor(wide)->textLabel()->getTextureRect();
    EXPECT_FLOAT_EQ(rect.size.width, 150);
    EXPECT_FLOAT_EQ(editor(wide)->textLabel()->getScaleX(), 1.0f);
    const Image& image = frame();
    EXPECT_TRUE(anyPixelNear(image, 25, 45, 175, 75, Rgba{255, 255, 255, 255}));
    // The box's left edge is at 100 - 80 = 20 and the label starts 5 further in, so 150 units of
    // text end at 175. White from column 176 on would mean that the clip failed.
    EXPECT_FALSE(anyPixelNear(image, 176, 45, 200, 75, Rgba{255, 255, 255, 255})) << "clipped at 5 + 150";
}

TEST_F(EditBoxGL, ATouchWhileEditingResignsTheFieldAndReachesNobody) {
    CCEditBox* box = addBox(150);
    CCControlButton* button = CCControlButton::create("go", "Helvetica", 20);
    button->setPosition(CCPoint(100, 50));
    scene_->addChild(button);
    auto target = RefPtr<controlstest::ControlRecorder>::adopt(new controlstest::ControlRecorder());
    // This mask has nine bits set, where the first test asked for touch-down alone, so an empty
    // event list rules out much more than a missing press.
    button->addTargetWithActionForControlEvents(target.get(), cccontrol_selector(controlstest::ControlRecorder::onEvent),
                                                0x1FF);
    frame();
    tap(100, 150);
    frame();
    type("x");
    tap(100, 50);
    // The touch is used up by ending the edit: "x" moves to the text label, yet the button under
    // the finger records nothing.
    EXPECT_FALSE(editor(box)->isEditing());
    EXPECT_STREQ(editor(box)->textLabel()->getString(), "x");
    EXPECT_TRUE(target->events.empty());
    frame();
    EXPECT_FALSE(keyboardShown());
    // The same tap reaches the button now that the edit is over and the hide has been delivered.
    tap(100, 50);
    EXPECT_FALSE(target->events.empty());
}

TEST_F(EditBoxGL, OpeningASecondBoxEndsTheFirstAndReplaysTheKeyboard) {
    KeyboardWatcher watcher;
    CCEditBox* first = addBox(150);
    CCEditBox* second = addBox(60);
    frame();
    tap(100, 150);
    frame();
    type("one");
    // Opening the first box has already produced a show notification. It is dropped so that the
    // list holds just what the switch to the second box causes.
    watcher.events.clear();
    // The editor is opened directly because a tap on the second box would be spent on ending the
    // first edit.
    editor(second)->openKeyboard();
    EXPECT_FALSE(editor(first)->isEditing());
    EXPECT_TRUE(editor(first)->textLabel()->isVisible());
    EXPECT_STREQ(editor(first)->textLabel()->getString(), "one");
    EXPECT_TRUE(editor(second)->isEditing());
    EXPECT_TRUE(keyboardShown()) << "the keyboard stays up";
    EXPECT_TRUE(watcher.events.empty());
    // The one-shot timer starts counting at the next scheduler pass, fires at the one after
    // (asking the view to replay the show), and the replay is delivered a frame later.
    int frames = 0;
    // The limit of 5 keeps the test from hanging if the replay never comes.
    while (watcher.events.empty() && frames < 5) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    // Three more frames are as long as the first replay took, so a timer that repeated would show
    // up as a second "willShow".
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(watcher.events, std::vector<std::string>{"willShow"}) << "replayed once";
    type("two\n");
    frame();
    EXPECT_STREQ(first->getText(), "one");
    EXPECT_STREQ(second->getText(), "two");
    EXPECT_FALSE(keyboardShown());
}

TEST_F(EditBoxGL, TheViewMovesOnlyForTheBoxBeingEdited) {
    CCEditBox* box = addBox(150);
    frame();
    EAGLView* view = EAGLView::sharedEGLView();
    CCIMEKeyboardNotificationInfo info;
    info.end = CCRect(0, 0, 200, 200);  // covers the box
    info.duration = 0.3f;
    // The notification is handed to the box directly, so the result can be read without waiting
    // for a frame.
    box->keyboardWillShow(info);
    EXPECT_FLOAT_EQ(view->lastKeyboardMoveDistance(), 0) << "not editing: the view stays";
    tap(100, 150);
    box->keyboardWillShow(info);
    // The box is 40 high and centred at y = 150, so its bottom is at 130. The adjustment lowers
    // that by 4 to 126, and a keyboard top at 200 gives a move of 74.
    EXPECT_FLOAT_EQ(view->lastKeyboardMoveDistance(), 200 - (130 - 4));
    EXPECT_FLOAT_EQ(view->lastKeyboardMoveDuration(), 0.3f);
    // The edit is closed before the hide is sent, to show that the way back (-74) is let through
    // even when the box is no longer being edited.
    editor(box)->closeKeyboard();
    box->keyboardWillHide(info);
    EXPECT_FLOAT_EQ(view->lastKeyboardMoveDistance(), -(200 - (130 - 4))) << "a negative distance always passes";
}

TEST_F(EditBoxGL, ABoxDestroyedWhileEditingLeavesTheViewAndHidesTheKeyboard) {
    CCEditBox* doomed = addBox(150);
    CCEditBox* other = addBox(60);
    controlstest::RecordingEditBoxListener listener;
    doomed->setDelegate(&listener);
    frame();
    tap(100, 150);
    frame();
    EXPECT_TRUE(keyboardShown());
    doomed->removeFromParentAndCleanup(true);  // leaves the scene: editing ends normally
    // Nothing was typed, so there is no "changed" between the start and the end.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"began", "ended", "return"}));
    frame();
    EXPECT_FALSE(keyboardShown());

    // Released while editing without leaving a scene first.
    CCEditBox* loose = CCEditBox::create(CCSize(100, 30), CCScale9Sprite::createEmpty());
    // create() returns an autoreleased box. This reference keeps it alive across frame(), so that
    // the release() below is the one that destroys it.
    loose->retain();
    controlstest::RecordingEditBoxListener quiet;
    loose->setDelegate(&quiet);
    editor(loose)->openKeyboard();
    frame();
    EXPECT_TRUE(keyboardShown());
    loose->release();
    EXPECT_EQ(quiet.events, std::vector<std::string>{"began"}) << "no listener calls while destroyed";
    frame();
    EXPECT_FALSE(keyboardShown());
    // The view's field list no longer holds it: a touch while another box edits walks the list.
    editor(other)->openKeyboard();
    frame();
    // The point lies outside both box positions, so the touch can only end the edit. Doing so goes
    // through the view's list of fields, where a stale entry for the destroyed box would be used.
    tap(10, 10);
    EXPECT_FALSE(editor(other)->isEditing());
}

TEST_F(EditBoxGL, TheEditingLabelRendersOncePerAcceptedChange) {
    CCEditBox* box = addBox();
    box->setMaxLength(3);
    frame();
    tap(100, 150);
    frame();
    // The seam is set up after the edit has opened, so the renders for the labels' first display
    // are not counted.
    ui2dtest::TextRenderSeam seam(true);
    type("a");
    EXPECT_EQ(seam.count(), 1u);
    // The caret is part of the rendered string, which is why an emptied field still renders "|".
    EXPECT_EQ(seam.last().text, "a|");
    // "a" plus "bcd" would be 4 characters against a limit of 3. The whole insertion is refused,
    // the label keeps its string and no render is spent.
    type("bcd");  // refused
    TextInputBridge::backspace();
    type("\xC3");  // broken
    // The two renders are the accepted "a" and the backspace. The two refused insertions add none.
    EXPECT_EQ(seam.count(), 2u);
    EXPECT_EQ(seam.last().text, "|");
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(seam.count(), 2u) << "no renders while idle";
    editor(box)->closeKeyboard();
}

}  // namespace
