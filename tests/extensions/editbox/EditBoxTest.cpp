// The edit box without a GL context: what it forwards to its editor (through the recording
// editor), the keyboard adjustment, its refusals, and the Linux editor's labels, length rule
// and editing cycle driven through the input-method dispatcher.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/GLRecorder.h"
#include "engine/text_input/CCIMEDispatcher.h"
#include "extensions/editbox/CCEditBox.h"
#include "extensions/editbox/linux/CCEditBoxImplLinux.h"
#include "tests/scene/SceneFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tests/support/controls/EditBoxTestSupport.h"

using namespace engine;
using namespace engine::extension;
using controlstest::RecordingEditBoxImpl;
using enginetest::LogCapture;

namespace {

// One dot is three bytes in UTF-8. The password labels show one dot for each byte of the text, not
// for each character.
const std::string kDot = "\xE2\x97\x8F";

// The two fixtures below share this base. One swaps in a recording editor and checks the calls the
// box forwards to it; the other uses the real Linux editor and checks labels, text and listener
// events.
class EditBoxTest : public scenetest::SceneTest {
protected:
    // The box is autoreleased, so a test that wants to decide when it is destroyed must retain it
    // and then drain the pool. The empty background needs no image, which lets the tests run
    // without a GL context.
    CCEditBox* makeBox(float w = 200, float h = 40) {
        CCEditBox* box = CCEditBox::create(CCSize(w, h), CCScale9Sprite::createEmpty());
        EXPECT_NE(box, nullptr);
        return box;
    }
    // The journal lines from `from` on.
    std::vector<std::string> since(size_t from) const {
        // `from` is a journal size noted earlier and the journal only grows during a test, so the
        // range is valid and is empty when nothing was added.
        return std::vector<std::string>(journal_.begin() + static_cast<long>(from), journal_.end());
    }
    std::vector<std::string> journal_;
};

// With this fixture a box's editor writes each call it receives to journal_ as one line of text,
// for example "setContentSize 50x20".
class RecordedEditBoxTest : public EditBoxTest {
protected:
    // The cast is unchecked. It holds because recording_ is in place before the test body creates
    // a box.
    RecordingEditBoxImpl* impl(CCEditBox* box) { return static_cast<RecordingEditBoxImpl*>(box->getEditBoxImpl()); }
    // journal_ belongs to the base class, so it is built before this member and destroyed after
    // it; the pointer stays valid for as long as recording is on.
    controlstest::ScopedRecordingEditBoxes recording_{&journal_};
};

TEST_F(RecordedEditBoxTest, CreationInitialisesTheEditorAndTurnsZoomOff) {
    // The recorder is in place before the box is created, so GL calls made during construction
    // would be counted.
    gl::ScopedRecorder recorder;
    CCEditBox* box = makeBox(200, 40);
    ASSERT_NE(box, nullptr);
    // front() and back() are undefined on an empty vector, so an empty journal has to stop the
    // test here.
    ASSERT_FALSE(journal_.empty());
    // The size must reach the editor before any other call, since the box already lays itself out
    // and forwards its position while it is being created.
    EXPECT_EQ(journal_.front(), "initWithSize 200x40");
    EXPECT_FALSE(box->getZoomOnTouchDown());
    EXPECT_EQ(box->getPreferredSize().width, 200);
    EXPECT_EQ(box->getPreferredSize().height, 40);
    EXPECT_EQ(journal_.back(), "setPosition 0,0");
    EXPECT_EQ(box->getScriptEditBoxHandler(), 0);
    EXPECT_EQ(recorder.count(), 0u) << "no GL call without a context";
}

TEST_F(RecordedEditBoxTest, ANullNormalBackgroundGivesNoBox) {
    LogCapture log;
    // Both forms of create() are tried. Valid pressed and disabled sprites do not make up for a
    // missing normal one.
    EXPECT_EQ(CCEditBox::create(CCSize(100, 30), nullptr), nullptr);
    EXPECT_EQ(CCEditBox::create(CCSize(100, 30), nullptr, CCScale9Sprite::createEmpty(), CCScale9Sprite::createEmpty()),
              nullptr);
    EXPECT_TRUE(journal_.empty()) << "no editor made";
}

TEST_F(RecordedEditBoxTest, NullPressedAndDisabledBackgroundsInstallOnlyTheNormalOne) {
    CCScale9Sprite* normal = CCScale9Sprite::createEmpty();
    CCEditBox* box = CCEditBox::create(CCSize(100, 30), normal, nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getBackgroundSpriteForState(CCControlStateNormal), normal);
    // No sprite was installed for this state, so the lookup returns the normal one and the caller
    // does not get null.
    EXPECT_EQ(box->getBackgroundSpriteForState(CCControlStateHighlighted), normal) << "falls back to normal";
    EXPECT_EQ(box->getBackgroundSpriteForState(CCControlStateDisabled), normal);

    CCScale9Sprite* pressed = CCScale9Sprite::createEmpty();
    CCScale9Sprite* disabled = CCScale9Sprite::createEmpty();
    CCEditBox* full = CCEditBox::create(CCSize(100, 30), CCScale9Sprite::createEmpty(), pressed, disabled);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getBackgroundSpriteForState(CCControlStateHighlighted), pressed);
    EXPECT_EQ(full->getBackgroundSpriteForState(CCControlStateDisabled), disabled);
}

TEST_F(RecordedEditBoxTest, ForwardsEachSetterAndIgnoresNullTexts) {
    struct Row {
        const char* name;
        std::function<void(CCEditBox*)> act;
        std::vector<std::string> forwarded;
    };
    // The font rows show that the name and the size are held back until both are known. Either
    // order then gives a single "setFont Helvetica-Bold 24", and an empty name counts as not set.
    // The text font and the placeholder font are paired separately.
    const std::vector<Row> rows = {
        {"null text", [](CCEditBox* b) { b->setText(nullptr); }, {}},
        {"text", [](CCEditBox* b) { b->setText("abc"); }, {"setText abc"}},
        {"null placeholder", [](CCEditBox* b) { b->setPlaceHolder(nullptr); }, {}},
        {"placeholder", [](CCEditBox* b) { b->setPlaceHolder("name"); }, {"setPlaceHolder name"}},
        {"max length", [](CCEditBox* b) { b->setMaxLength(20); }, {"setMaxLength 20"}},
        {"input flag", [](CCEditBox* b) { b->setInputFlag(0); }, {"setInputFlag 0"}},
        {"return type", [](CCEditBox* b) { b->setReturnType(1); }, {"setReturnType 1"}},
        {"font colour", [](CCEditBox* b) { b->setFontColor(ccc3(1, 2, 3)); }, {"setFontColor 1,2,3"}},
        {"placeholder colour", [](CCEditBox* b) { b->setPlaceholderFontColor(ccc3(4, 5, 6)); },
         {"setPlaceholderFontColor 4,5,6"}},
        {"font name alone", [](CCEditBox* b) { b->setFontName("Helvetica-Bold"); }, {}},
        {"font size alone", [](CCEditBox* b) { b->setFontSize(24); }, {}},
        {"font name then size", [](CCEditBox* b) { b->setFontName("Helvetica-Bold"), b->setFontSize(24); },
         {"setFont Helvetica-Bold 24"}},
        {"font size then name", [](CCEditBox* b) { b->setFontSize(24), b->setFontName("Helvetica-Bold"); },
         {"setFont Helvetica-Bold 24"}},
        {"empty font name then size", [](CCEditBox* b) { b->setFontName(""), b->setFontSize(24); }, {}},
        {"placeholder size then name",
         [](CCEditBox* b) { b->setPlaceholderFontSize(18), b->setPlaceholderFontName("Arial"); },
         {"setPlaceholderFont Arial 18"}},
        {"placeholder name then size",
         [](CCEditBox* b) { b->setPlaceholderFontName("Arial"), b->setPlaceholderFontSize(18); },
         {"setPlaceholderFont Arial 18"}},
        {"placeholder name alone", [](CCEditBox* b) { b->setPlaceholderFontName("Arial"); }, {}},
        {"text font does not reach the placeholder", [](CCEditBox* b) { b->setFontName("A"), b->setFontSize(9); },
         {"setFont A 9"}},
        {"position", [](CCEditBox* b) { b->setPosition(CCPoint(3, 4)); }, {"setPosition 3,4"}},
        {"anchor", [](CCEditBox* b) { b->setAnchorPoint(CCPoint(0, 0)); }, {"setAnchorPoint 0,0"}},
        {"content size", [](CCEditBox* b) { b->setContentSize(CCSize(50, 20)); }, {"setContentSize 50x20"}},
        {"visible", [](CCEditBox* b) { b->setVisible(false); }, {"setVisible 0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own box, because a font name remembered from one row would complete
        // the pair in the next.
        CCEditBox* box = makeBox();
        // Creation writes journal lines of its own, so the mark is taken after it.
        const size_t from = journal_.size();
        row.act(box);
        EXPECT_EQ(since(from), row.forwarded);
    }
}

TEST_F(RecordedEditBoxTest, GetTextIsEmptyForANullAnswer) {
    CCEditBox* box = makeBox();
    // getText() has to turn a null answer into an empty string, so that callers can use the result
    // as a C string without a check.
    impl(box)->textAnswer = nullptr;
    ASSERT_NE(box->getText(), nullptr);
    EXPECT_STREQ(box->getText(), "");
    impl(box)->textAnswer = "typed";
    EXPECT_STREQ(box->getText(), "typed");
}

TEST_F(RecordedEditBoxTest, TheKeyboardAdjustmentRaisesOnlyWhenTheKeyboardCoversTheBox) {
    // A 200 x 40 box at (100, 100), anchor (0, 0): its bottom is at 100, moved down to 96.
    CCEditBox* box = makeBox();
    // With this anchor the position is the lower left corner, so the box covers x 100 to 300 and y
    // 100 to 140.
    box->setAnchorPoint(CCPoint(0, 0));
    box->setPosition(CCPoint(100, 100));
    struct Row {
        const char* name;
        CCRect end;
        std::vector<std::string> forwarded;
        float adjustment;
    };
    // The rows share one box and depend on their order: the two misses at the end expect the 104
    // left by the second row. The box is compared as if 4 lower, at y = 96. A keyboard top at 95
    // misses it, and a top at 200 gives 200 - 96 = 104. The last rectangle is tall enough but
    // starts at x = 400, to the right of the box.
    const std::vector<Row> rows = {
        {"end rectangle wholly below the moved box", CCRect(0, 0, 480, 95), {}, 0},
        {"top 100 above the bottom", CCRect(0, 0, 480, 200), {"move 0.25 104"}, 104},
        {"a miss keeps the previous value", CCRect(0, 0, 480, 50), {}, 104},
        {"beside the box", CCRect(400, 0, 80, 300), {}, 104},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CCIMEKeyboardNotificationInfo info;
        info.end = row.end;
        info.duration = 0.25f;
        const size_t from = journal_.size();
        box->keyboardWillShow(info);
        // A miss forwards nothing at all; it does not send a move of 0.
        EXPECT_EQ(since(from), row.forwarded);
        EXPECT_FLOAT_EQ(box->getKeyboardAdjustment(), row.adjustment);
    }
    // Every will-hide passes the same negative distance; did-show and did-hide do nothing.
    CCIMEKeyboardNotificationInfo info;
    info.duration = 0.25f;
    const size_t from = journal_.size();
    box->keyboardDidShow(info);
    box->keyboardWillHide(info);
    box->keyboardWillHide(info);
    box->keyboardDidHide(info);
    // Hiding does not reset the stored adjustment, so the second will-hide sends -104 again.
    EXPECT_EQ(since(from), (std::vector<std::string>{"move 0.25 -104", "move 0.25 -104"}));
}

TEST_F(RecordedEditBoxTest, ATapOpensTheKeyboardAndLeavingTheSceneClosesIt) {
    // The keyboard calls only (the button lays itself out again on every state change).
    auto keyboardCalls = [this](size_t from) {
        std::vector<std::string> out;
        // The other lines are left out because state changes also forward position and size, which
        // would make an exact comparison depend on the button's layout.
        for (const std::string& line : since(from)) {
            if (line == "openKeyboard" || line == "closeKeyboard") out.push_back(line);
        }
        return out;
    };
    controlstest::TouchDriver touches;
    auto root = scenetest::newNode();
    CCEditBox* box = makeBox(200, 40);
    box->setPosition(CCPoint(150, 100));
    root->addChild(box);
    // The box takes touches only once it is in a running scene, so onEnter() has to come before
    // the first one.
    root->onEnter();
    EXPECT_EQ(journal_.back(), "onEnter");
    size_t from = journal_.size();
    // The box is centred at (150, 100) and covers x 50 to 250 and y 80 to 120. A release at (400,
    // 100) is outside it, while (160, 105) further down is inside.
    touches.began(150, 100);
    touches.ended(400, 100);  // ends outside: no edit
    EXPECT_TRUE(keyboardCalls(from).empty());
    touches.began(150, 100);
    EXPECT_FLOAT_EQ(box->getScale(), 1.0f) << "no zoom while pressed";
    touches.ended(160, 105);
    EXPECT_EQ(keyboardCalls(from), std::vector<std::string>{"openKeyboard"});
    // The mark is moved on so that the earlier "openKeyboard" is not counted with what leaving the
    // scene causes.
    from = journal_.size();
    // The box is not being edited as far as the recording editor knows, yet the close is still
    // forwarded when the scene is left.
    root->onExit();
    EXPECT_EQ(keyboardCalls(from), std::vector<std::string>{"closeKeyboard"});
}

TEST_F(RecordedEditBoxTest, TheBoxItselfRefusesTheKeyboard) {
    CCEditBox* box = makeBox();
    CCIMEDispatcher* dispatcher = CCIMEDispatcher::sharedDispatcher();
    // The box is registered so that it hears the keyboard notifications. Holding the keyboard is
    // left to the editor's own field, which is why attaching must fail.
    EXPECT_TRUE(dispatcher->isRegistered(box));
    EXPECT_FALSE(box->attachWithIME());
    EXPECT_NE(dispatcher->getHolder(), box);
    EXPECT_STREQ(box->getContentText(), "");
    // Unregistered when destroyed.
    box->retain();
    // Draining drops the pool's reference, so the one taken just above is the last and release()
    // destroys the box.
    enginetest::drainPool();
    // The conversion to the delegate type is done while the box exists, because it must not be
    // done on a pointer to a destroyed object.
    CCIMEDelegate* asDelegate = box;
    box->release();
    EXPECT_FALSE(dispatcher->isRegistered(asDelegate));
}

// ---- the Linux editor, GL-free ----

class LinuxEditBoxTest : public EditBoxTest {
protected:
    // The result is null when the box has another kind of editor. The first test below checks for
    // that; the others use it directly.
    static CCEditBoxImplLinux* linux(CCEditBox* box) { return dynamic_cast<CCEditBoxImplLinux*>(box->getEditBoxImpl()); }
    // The text goes straight to the shared dispatcher, without the platform bridge, and reaches
    // whichever delegate holds the keyboard. With no holder the call has no effect.
    static void type(const std::string& text) {
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), static_cast<int>(text.size()));
    }
    static void backspace() { CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward(); }
};

// The editor keeps three labels in the same place: the text, the placeholder and the one shown
// while editing. These checks fix how each starts and which setters reach which label.
TEST_F(LinuxEditBoxTest, LabelsStartAsThePlaceholderInGreyAtZ9999) {
    gl::ScopedRecorder recorder;
    CCEditBox* box = makeBox(200, 40);
    CCEditBoxImplLinux* editor = linux(box);
    ASSERT_NE(editor, nullptr);
    for (CCLabelTTF* label : {editor->textLabel(), editor->placeholderLabel(), editor->editingLabel()}) {
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getParent(), box);
        EXPECT_EQ(label->getZOrder(), 9999);
        EXPECT_TRUE(label->getAnchorPoint().equals(CCPoint(0, 0.5f)));
        // The left edge is inset by 5 and the height is half of 40. Together with the (0, 0.5)
        // anchor this centres the text vertically.
        EXPECT_TRUE(label->getPosition().equals(CCPoint(5, 20)));
        EXPECT_EQ(label->getFontSize(), 26) << "the integer part of 40 x 2 / 3";
        EXPECT_STREQ(label->getFontName(), "");
    }
    EXPECT_FALSE(editor->textLabel()->isVisible());
    EXPECT_TRUE(editor->placeholderLabel()->isVisible());
    EXPECT_FALSE(editor->editingLabel()->isVisible());
    EXPECT_TRUE(ccc3BEqual(editor->placeholderLabel()->getColor(), ccc3(166, 166, 166)));
    EXPECT_TRUE(ccc3BEqual(editor->textLabel()->getColor(), ccc3(255, 255, 255)));
    EXPECT_EQ(recorder.count(), 0u);

    // The placeholder font setter does nothing; the text font reaches all three labels.
    box->setPlaceholderFontName("Arial");
    box->setPlaceholderFontSize(12);
    // The box does forward a complete placeholder font, as the recorded test shows, so it is the
    // Linux editor that leaves the label as it was.
    EXPECT_STREQ(editor->placeholderLabel()->getFontName(), "");
    EXPECT_EQ(editor->placeholderLabel()->getFontSize(), 26);
    box->setFontName("Helvetica-Bold");
    box->setFontSize(24);
    EXPECT_STREQ(editor->placeholderLabel()->getFontName(), "Helvetica-Bold");
    EXPECT_EQ(editor->placeholderLabel()->getFontSize(), 24);
    EXPECT_EQ(editor->editingLabel()->getFontSize(), 24);
    box->setFontColor(ccc3(10, 20, 30));
    EXPECT_TRUE(ccc3BEqual(editor->textLabel()->getColor(), ccc3(10, 20, 30)));
    EXPECT_TRUE(ccc3BEqual(editor->editingLabel()->getColor(), ccc3(10, 20, 30)));
    // The text colour reaches the text and editing labels but not the placeholder, which has a
    // colour setter of its own.
    EXPECT_TRUE(ccc3BEqual(editor->placeholderLabel()->getColor(), ccc3(166, 166, 166)));
    box->setPlaceholderFontColor(ccc3(1, 1, 1));
    EXPECT_TRUE(ccc3BEqual(editor->placeholderLabel()->getColor(), ccc3(1, 1, 1)));
}

TEST_F(LinuxEditBoxTest, SetTextSwapsTheLabelsWhileNotEditing) {
    CCEditBox* box = makeBox();
    CCEditBoxImplLinux* editor = linux(box);
    box->setPlaceHolder("name");
    EXPECT_STREQ(editor->placeholderLabel()->getString(), "name");
    box->setText("abc");
    EXPECT_STREQ(box->getText(), "abc");
    EXPECT_STREQ(editor->textLabel()->getString(), "abc");
    EXPECT_TRUE(editor->textLabel()->isVisible());
    EXPECT_FALSE(editor->placeholderLabel()->isVisible());
    // Which label shows depends only on whether the text is empty, so clearing it brings the
    // placeholder back.
    box->setText("");
    EXPECT_FALSE(editor->textLabel()->isVisible());
    EXPECT_TRUE(editor->placeholderLabel()->isVisible());
    // Broken UTF-8 is refused with a line that does not carry it.
    LogCapture log;
    // 0xC3 starts a two-byte sequence that never ends. The whole string is refused, including the
    // valid "ok", and the text keeps its earlier empty value.
    box->setText("ok\xC3");
    EXPECT_STREQ(box->getText(), "");
    EXPECT_TRUE(log.contains("edit box: a text that is not valid UTF-8"));
    // A password shows one dot per byte.
    box->setInputFlag(0);
    box->setText("a\xC3\xA9");
    // The text is two characters but three bytes, so three dots appear.
    EXPECT_EQ(std::string(editor->textLabel()->getString()), kDot + kDot + kDot);
    EXPECT_STREQ(box->getText(), "a\xC3\xA9");
}

TEST_F(LinuxEditBoxTest, TypingThroughTheDispatcherRunsTheEditingCycle) {
    CCEditBox* box = makeBox();
    CCEditBoxImplLinux* editor = linux(box);
    controlstest::RecordingEditBoxListener listener;
    box->setDelegate(&listener);
    EXPECT_EQ(box->getDelegate(), &listener);
    box->setMaxLength(3);
    // The text is set before the edit opens, to show that editing starts from the existing text:
    // the editing label then reads "x|".
    box->setText("x");

    editor->openKeyboard();
    EXPECT_TRUE(editor->isEditing());
    EXPECT_EQ(CCIMEDispatcher::sharedDispatcher()->getHolder(), editor->textField());
    EXPECT_FALSE(editor->textLabel()->isVisible());
    EXPECT_FALSE(editor->placeholderLabel()->isVisible());
    EXPECT_TRUE(editor->editingLabel()->isVisible());
    EXPECT_STREQ(editor->editingLabel()->getString(), "x|");
    // Opening again changes nothing (no second began).
    editor->openKeyboard();

    // "x" plus "ab" is exactly the limit of 3 and is accepted. After the backspace leaves "xa",
    // one more character fits but two do not, and no part of "cd" is kept.
    type("ab");
    backspace();
    type("cd");  // "xac" + "d" would be 4: refused whole
    type("c");
    EXPECT_STREQ(box->getText(), "xac");
    EXPECT_STREQ(editor->editingLabel()->getString(), "xac|");
    EXPECT_STREQ(editor->textLabel()->getString(), "x") << "the text label waits for the end";
    // setText while editing changes only the field.
    box->setText("xyz");
    EXPECT_FALSE(editor->textLabel()->isVisible());
    // The text label is brought up to date when the edit ends, so it still shows the value from
    // before the edit.
    EXPECT_STREQ(editor->textLabel()->getString(), "x");
    EXPECT_STREQ(editor->editingLabel()->getString(), "xyz|");
    // Ending the edit copies the field to the text label, swaps the labels back and leaves the
    // keyboard without a holder.
    type("\n");
    EXPECT_FALSE(editor->isEditing());
    EXPECT_EQ(CCIMEDispatcher::sharedDispatcher()->getHolder(), nullptr);
    EXPECT_TRUE(editor->textLabel()->isVisible());
    EXPECT_FALSE(editor->editingLabel()->isVisible());
    EXPECT_STREQ(editor->textLabel()->getString(), "xyz");
    // Neither the refused "cd" nor the setText() call appears here. Only accepted typing and
    // deleting are reported as changes.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"began", "changed xab", "changed xa", "changed xac",
                                                           "ended", "return"}));
    // Typing after the end reaches nobody.
    type("q");
    EXPECT_STREQ(box->getText(), "xyz");

    // Emptied while editing: the placeholder comes back.
    box->setMaxLength(-1);
    editor->openKeyboard();
    // Three backspaces remove "xyz". The field is then empty, and closing chooses the placeholder
    // label over the text label.
    for (int i = 0; i < 3; ++i) backspace();
    editor->closeKeyboard();
    EXPECT_TRUE(editor->placeholderLabel()->isVisible());
    EXPECT_FALSE(editor->textLabel()->isVisible());
    // The box is autoreleased and may outlive this function, while the listener does not, so the
    // pointer is cleared.
    box->setDelegate(nullptr);
}

TEST_F(LinuxEditBoxTest, AnotherDelegateTakingTheKeyboardEndsTheEdit) {
    CCEditBox* first = makeBox();
    CCEditBox* second = makeBox();
    controlstest::RecordingEditBoxListener one;
    controlstest::RecordingEditBoxListener two;
    first->setDelegate(&one);
    second->setDelegate(&two);
    linux(first)->openKeyboard();
    type("a");
    // Only one delegate can hold the keyboard. When the second field takes it, the first edit ends
    // in full, with its label updated and both closing events sent, although no newline was typed.
    linux(second)->openKeyboard();
    EXPECT_FALSE(linux(first)->isEditing());
    EXPECT_TRUE(linux(second)->isEditing());
    EXPECT_TRUE(linux(first)->textLabel()->isVisible());
    EXPECT_STREQ(linux(first)->textLabel()->getString(), "a");
    type("b");
    EXPECT_STREQ(first->getText(), "a");
    EXPECT_STREQ(second->getText(), "b");
    EXPECT_EQ(one.events, (std::vector<std::string>{"began", "changed a", "ended", "return"}));
    // The second box is still being edited at this point, so it has no closing events yet.
    EXPECT_EQ(two.events, (std::vector<std::string>{"began", "changed b"}));
    // The dispatcher is shared by the tests in this program, so the keyboard is given back here.
    // The delegates are cleared afterwards because closing still reports to them.
    linux(second)->closeKeyboard();
    first->setDelegate(nullptr);
    second->setDelegate(nullptr);
}

TEST_F(LinuxEditBoxTest, ABoxDestroyedWhileEditingGivesTheKeyboardBackSilently) {
    CCEditBox* box = makeBox();
    controlstest::RecordingEditBoxListener listener;
    box->setDelegate(&listener);
    box->retain();
    // After this the test holds the only reference, and release() below destroys the box in the
    // middle of its edit.
    enginetest::drainPool();
    linux(box)->openKeyboard();
    EXPECT_NE(CCIMEDispatcher::sharedDispatcher()->getHolder(), nullptr);
    box->release();
    EXPECT_EQ(CCIMEDispatcher::sharedDispatcher()->getHolder(), nullptr);
    // No "ended" or "return" follows: a listener called at that point would be given a box that is
    // already being destroyed.
    EXPECT_EQ(listener.events, std::vector<std::string>{"began"});
    type("a");  // nobody holds the keyboard: nothing happens
}

// A screen may close itself from the listener: the box goes while its field is still ending.
class ReleasingListener : public controlstest::RecordingEditBoxListener {
public:
    // The base class records the event first, while the box is certain to exist. After release()
    // the pointer must not be used.
    void onEditingBegan(CCEditBox* box) override {
        RecordingEditBoxListener::onEditingBegan(box);
        if (box == owned && releaseOnBegan) {
            // In these three handlers `owned` is cleared before release(), so a further callback
            // caused by the release cannot drop the same reference twice.
            owned = nullptr;
            box->release();
        }
    }
    bool releaseOnBegan = false;
    void onReturn(CCEditBox* box) override {
        RecordingEditBoxListener::onReturn(box);
        if (box == owned) {
            owned = nullptr;
            box->release();
        }
    }
    void onTextChanged(CCEditBox* box, const std::string& text) override {
        RecordingEditBoxListener::onTextChanged(box, text);
        if (box == owned && text == "stop") {
            owned = nullptr;
            box->release();
        }
    }
    // This stands for one reference that the listener has taken over from the test. It is null
    // once that reference has been given up.
    CCEditBox* owned = nullptr;
};

TEST_F(LinuxEditBoxTest, AListenerMayReleaseTheBoxWhileItsFieldIsEnding) {
    // Each script releases the box at a different moment. "ab\n" does it from onReturn, "stop"
    // from onTextChanged while the insertion is still being handled, and "began" from
    // onEditingBegan inside openKeyboard().
    for (const char* script : {"ab\n", "stop", "began"}) {
        SCOPED_TRACE(script);
        ReleasingListener listener;
        listener.releaseOnBegan = std::string(script) == "began";
        CCEditBox* box = makeBox();
        // This reference passes to the listener. With the pool drained it is the last one, so the
        // listener's release() destroys the box.
        box->retain();
        enginetest::drainPool();
        listener.owned = box;
        box->setDelegate(&listener);
        linux(box)->openKeyboard();
        // In the "began" run the box no longer exists here, so the text finds no holder. In all
        // three runs `box` must not be used from this point on.
        type(script);
        EXPECT_EQ(listener.owned, nullptr) << "released from the listener";
        EXPECT_EQ(CCIMEDispatcher::sharedDispatcher()->getHolder(), nullptr);
        type("x");  // nobody holds the keyboard any more
    }
}

TEST_F(LinuxEditBoxTest, TheWidthLimitIsTheContentWidthLessTenAndNeverNegative) {
    struct Row {
        float width;
        float limit;
    };
    // A width of 200 gives 190. A width of 4 would give -6 and is held at 0, as is 0 itself, while
    // 10 meets the limit exactly.
    for (const Row& row : std::vector<Row>{{200, 190}, {10, 0}, {4, 0}, {0, 0}}) {
        SCOPED_TRACE(row.width);
        CCEditBox* box = makeBox(row.width, 30);
        EXPECT_FLOAT_EQ(linux(box)->textWidthLimit(), row.limit);
        box->setText("some text that is long");  // clipping a narrow box never goes negative
        EXPECT_GE(linux(box)->textLabel()->getTextureRect().size.width, 0);
    }
}

TEST_F(LinuxEditBoxTest, NoLogLineCarriesTypedText) {
    LogCapture log;
    CCEditBox* box = makeBox();
    box->setInputFlag(0);
    // The password set next is exactly 8 characters, so the field is full when the edit opens and
    // the 9 characters typed after that are refused.
    box->setMaxLength(8);
    box->setText("s3cr3tPw");
    linux(box)->openKeyboard();
    type("zz9Secret");  // refused: too long
    backspace();
    type("Q");
    type("\xC3");  // refused: broken
    type("\n");
    box->setText("an0therPw\xC3");
    // The backspace turns "s3cr3tPw" into "s3cr3tP" and "Q" completes it. The refused insertions
    // and the broken setText() leave no trace in the text.
    EXPECT_STREQ(box->getText(), "s3cr3tPQ");
    // Refusals write log lines, so the search covers refused texts as well as the accepted ones.
    for (const std::string& line : log.lines()) {
        for (const char* secret : {"s3cr3t", "zz9Secret", "s3cr3tPQ", "an0therPw"}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

}  // namespace
