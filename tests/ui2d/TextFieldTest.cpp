// The text field: insertion, deletion, placeholder, secure entry and delegate refusals,
// through the renderer seam (no GL).
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GLRecorder.h"
#include "engine/text_input/CCIMEDispatcher.h"
#include "engine/text_input/CCTextFieldTTF.h"
#include "tests/ui2d/TextRenderSeam.h"
#include "tests/ui2d/Ui2dFixture.h"

using namespace engine;

namespace {

// Exercises a text field through the IME dispatcher and compares its stored string, the current
// holder and the text it asks to have rendered. Refuser is the delegate that vetoes steps:
// returning true from a callback refuses the action, and its flags choose which. The fixture's
// type() and backspace() send input the way a keyboard would, so it reaches the field only while
// it is attached. TextRenderSeam records each rendering request and shown() reads the latest.
// Delegates are locals of the tests, so each test clears the field's delegate before it ends.
class Refuser : public CCTextFieldDelegate {
public:
    bool refuseAttach = false, refuseDetach = false, refuseInsert = false, refuseNewline = false,
         refuseDelete = false, drawsItself = false;
    // The bytes offered for deletion, one entry per callback, recorded even when the deletion is
    // then refused.
    std::vector<std::string> deleted;
    bool onTextFieldAttachWithIME(CCTextFieldTTF*) override { return refuseAttach; }
    bool onTextFieldDetachWithIME(CCTextFieldTTF*) override { return refuseDetach; }
    bool onTextFieldInsertText(CCTextFieldTTF*, const char* text, int length) override {
        // A newline arrives as its own one-byte callback, so it has a separate flag and
        // refuseInsert does not affect it.
        if (length == 1 && text[0] == '\n') return refuseNewline;
        return refuseInsert;
    }
    bool onTextFieldDeleteBackward(CCTextFieldTTF*, const char* text, int length) override {
        // The length, not a terminator, says how many bytes are being deleted.
        deleted.emplace_back(text, static_cast<size_t>(length));
        return refuseDelete;
    }
    bool onDraw(CCTextFieldTTF*) override { return drawsItself; }
};

class TextFieldTest : public ui2dtest::Ui2dTest {
protected:
    void SetUp() override {
        ui2dtest::Ui2dTest::SetUp();
        EAGLView::createDetached(320, 480);
        director_->setOpenGLView(CCEGLView::sharedOpenGLView());
        field_ = CCTextFieldTTF::createWithPlaceHolder("name", CCSize(0, 0), kCCTextAlignmentLeft, "Helvetica", 20);
        // The field must stay alive across the whole test, so the fixture holds its own reference
        // and gives it back in TearDown.
        field_->retain();
    }
    void TearDown() override {
        field_->release();
        ui2dtest::Ui2dTest::TearDown();
        // Destroyed last, because the director was given this view in SetUp and the base TearDown
        // runs before it goes.
        EAGLView::destroySharedView();
    }
    void type(const std::string& text) {
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), static_cast<int>(text.size()));
    }
    void backspace() { CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward(); }
    std::string shown() { return seam_.count() > 0 ? seam_.last().text : std::string("<none>"); }

    gl::ScopedRecorder gl_{gl::ScopedRecorder::Mode::Count};
    // Built before SetUp runs, so it also sees the placeholder rendered when the field is created.
    // By default it refuses each rendering after recording it.
    ui2dtest::TextRenderSeam seam_;
    CCTextFieldTTF* field_ = nullptr;
};

TEST_F(TextFieldTest, NewlineInTheMiddleInsertsTheFirstPartAndDetaches) {
    ASSERT_TRUE(field_->attachWithIME());
    EXPECT_TRUE(EAGLView::sharedEGLView()->isKeyboardShown());
    // The part before the newline is stored, the newline ends input, and "cd" is dropped.
    type("ab\ncd");
    EXPECT_STREQ(field_->getString(), "ab");
    EXPECT_EQ(CCIMEDispatcher::sharedDispatcher()->getHolder(), nullptr);
    EXPECT_FALSE(EAGLView::sharedEGLView()->isKeyboardShown());
    // With the newline refused, input goes on.
    Refuser refuser;
    refuser.refuseNewline = true;
    field_->setDelegate(&refuser);
    ASSERT_TRUE(field_->attachWithIME());
    // The field kept "ab" through the detach, so the new text is appended to it.
    type("e\n");
    EXPECT_STREQ(field_->getString(), "abe");
    EXPECT_EQ(CCIMEDispatcher::sharedDispatcher()->getHolder(), field_);
    // A refused text swallows its newline too.
    refuser.refuseInsert = true;
    refuser.refuseNewline = false;
    // The newline is no longer refused, so had it been handled the field would have detached.
    // Staying the holder shows that it was skipped with the text.
    type("x\n");
    EXPECT_STREQ(field_->getString(), "abe");
    EXPECT_EQ(CCIMEDispatcher::sharedDispatcher()->getHolder(), field_);
    field_->setDelegate(nullptr);
    field_->detachWithIME();
}

TEST_F(TextFieldTest, BackspaceRemovesWholeCharactersAndShowsThePlaceholderInGrey) {
    ASSERT_TRUE(field_->attachWithIME());
    // Three bytes but two characters; the first backspace has to remove both bytes of é or leave
    // broken UTF-8 behind.
    type("a\xC3\xA9");  // a, é
    EXPECT_EQ(field_->getCharCount(), 2);
    backspace();
    EXPECT_STREQ(field_->getString(), "a");
    EXPECT_EQ(field_->getCharCount(), 1);
    // Cleared so that the count below covers the single rendering that swaps the text for the
    // placeholder.
    seam_.clear();
    backspace();
    EXPECT_STREQ(field_->getString(), "");
    EXPECT_EQ(field_->getCharCount(), 0);
    ASSERT_EQ(seam_.count(), 1u);
    EXPECT_EQ(shown(), "name");
    EXPECT_FLOAT_EQ(seam_.last().request.fillR, 127 / 255.0f);
    EXPECT_EQ(field_->getColor().r, 255);  // the fill colour is still the label's
    backspace();                           // empty: nothing happens
    EXPECT_EQ(seam_.count(), 1u);
    field_->detachWithIME();
}

TEST_F(TextFieldTest, DeleteStopsAtTheStartOfContinuationBytes) {
    // Bytes of the form 10xxxxxx do not start a character, hence the count of 0. With no lead byte
    // to find, the backward search has to end at the start of the string, and all three bytes go
    // in one deletion.
    field_->setString("\x80\x80\x80");
    EXPECT_EQ(field_->getCharCount(), 0);
    Refuser recorder;
    field_->setDelegate(&recorder);
    field_->deleteBackward();
    ASSERT_EQ(recorder.deleted.size(), 1u);
    EXPECT_EQ(recorder.deleted[0].size(), 3u);
    EXPECT_STREQ(field_->getString(), "");
    field_->setDelegate(nullptr);
}

TEST_F(TextFieldTest, SecureEntryShowsABulletPerByte) {
    field_->setSecureTextEntry(true);
    field_->setString("\xC3\xA9\xC3\xA9\xC3\xA9");  // three two-byte characters
    EXPECT_EQ(field_->getCharCount(), 3);
    std::string bullets;
    // Three characters of two bytes give six bullets. Each bullet is itself three bytes long in
    // UTF-8, and the stored string keeps the real text.
    for (int i = 0; i < 6; ++i) bullets += "\xE2\x80\xA2";
    EXPECT_EQ(shown(), bullets);
    EXPECT_STREQ(field_->getString(), "\xC3\xA9\xC3\xA9\xC3\xA9");
    field_->setSecureTextEntry(false);
    EXPECT_EQ(shown(), "\xC3\xA9\xC3\xA9\xC3\xA9");
}

TEST_F(TextFieldTest, RefusalsTable) {
    struct Case {
        const char* name;
        std::function<void(Refuser&)> configure;
        std::function<void(CCTextFieldTTF*)> act;
        std::string expectedText;
        bool expectHolder;
    };
    const std::vector<Case> cases = {
        {"refused attach", [](Refuser& r) { r.refuseAttach = true; },
         [](CCTextFieldTTF* f) { EXPECT_FALSE(f->attachWithIME()); }, "", false},
        {"refused detach", [](Refuser& r) { r.refuseDetach = true; },
         [](CCTextFieldTTF* f) {
             ASSERT_TRUE(f->attachWithIME());
             EXPECT_FALSE(f->detachWithIME());
         },
         "", true},
        {"refused insert", [](Refuser& r) { r.refuseInsert = true; },
         [this](CCTextFieldTTF* f) {
             ASSERT_TRUE(f->attachWithIME());
             type("abc");
         },
         "", true},
        {"refused delete", [](Refuser& r) { r.refuseDelete = true; },
         [this](CCTextFieldTTF* f) {
             f->setString("xy");
             ASSERT_TRUE(f->attachWithIME());
             backspace();
         },
         "xy", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Refuser refuser;
        c.configure(refuser);
        field_->setDelegate(&refuser);
        // Clears text left by the previous case; the fixture's field is shared by the whole table.
        field_->setString("");
        c.act(field_);
        EXPECT_EQ(std::string(field_->getString()), c.expectedText);
        EXPECT_EQ(CCIMEDispatcher::sharedDispatcher()->getHolder() == field_, c.expectHolder);
        // Resets the flags first, since a delegate still refusing detach would leave the field as
        // holder for the next case.
        refuser = Refuser();
        field_->detachWithIME();
        field_->setDelegate(nullptr);
    }
}

TEST_F(TextFieldTest, PlaceholderChangesOnlyWhileEmpty) {
    field_->setString("typed");
    seam_.clear();
    // Typed text is on show, so the new placeholder is stored without a rendering and appears once
    // the string becomes empty.
    field_->setPlaceHolder("other");
    EXPECT_EQ(seam_.count(), 0u);
    EXPECT_STREQ(field_->getPlaceHolder(), "other");
    field_->setString("");
    EXPECT_EQ(shown(), "other");
    // A placeholder equal to the former input still re-renders: its colour differs.
    field_->setString("other");
    // The label now shows "other" as typed text. If the field compared strings alone, it would
    // skip the change to the grey placeholder.
    seam_.clear();
    field_->setString("");
    EXPECT_EQ(seam_.count(), 1u);
    EXPECT_FLOAT_EQ(seam_.last().request.fillR, 127 / 255.0f);
}

TEST_F(TextFieldTest, IdleFieldRendersNothingOverFrames) {
    // Drops the rendering made at creation, so that any request counted below would come from
    // visit().
    seam_.clear();
    for (int i = 0; i < 10; ++i) field_->visit();
    EXPECT_EQ(seam_.count(), 0u);
    EXPECT_STREQ(field_->getContentText(), "");
    EXPECT_TRUE(field_->attachKeyboard());
    EXPECT_TRUE(field_->detachKeyboard());
}

}  // namespace
