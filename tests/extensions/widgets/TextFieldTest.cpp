// The text field and its renderer without a GL context (text textures under the recorder):
// the maximum-length cuts of typed and set text by whole UTF-8 characters, the password
// display, the keyboard flags turned into events on stepped frames, the keyboard moving
// between two fields through the input-method dispatcher, and cloning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/text_input/CCIMEDispatcher.h"
#include "extensions/widgets/TextField.h"
#include "extensions/widgets/UICCTextField.h"
#include "tests/extensions/widgets/ImageWidgetFixture.h"
#include "tests/support/widgets/Utf8Check.h"

using namespace engine;
using namespace engine::ui;
using widgetstest::near;

namespace {

// Writes down (sender, event) of text-field events.
class EventLog : public CCObject {
public:
    void onEvent(CCObject* sender, TextFieldEventType event) { events.push_back({sender, event}); }
    // Keeps the order of arrival and compares senders by address. Filtering matters where several
    // fields write to the same log, as when the keyboard moves from one to the other.
    std::vector<int> of(CCObject* sender) const {
        std::vector<int> out;
        for (const auto& e : events) {
            if (e.first == sender) out.push_back(e.second);
        }
        return out;
    }
    // Events are held as plain ints so that tests can compare them with literal lists: 0 is
    // attach, 1 detach, 2 insert and 3 delete.
    std::vector<std::pair<CCObject*, int>> events;
};

class TextFieldTest : public widgetstest::ImageWidgetTest {
protected:
    void SetUp() override {
        ImageWidgetTest::SetUp();
        // Attaching shows the keyboard through the engine view, which needs a platform view.
        EAGLView::createDetached(320, 480);
    }
    // The order counts: the input-method dispatcher is shared by the whole process, and onStage_
    // holds plain pointers. The fields give up the keyboard while the fixture still has its scene,
    // and the shared views go last because showing and hiding the keyboard works through them.
    void TearDown() override {
        // No field may keep the keyboard past the test.
        for (TextField* field : onStage_) field->didNotSelectSelf();
        ImageWidgetTest::TearDown();
        CCEGLView::purgeSharedOpenGLView();
        EAGLView::destroySharedView();
    }
    // A text field in a running host layer (so its renderer is its own delegate), 200 x 40
    // centred at (x, 100), listened to by the log.
    TextField* staged(float x = 100) {
        // The host is made on first use and shared by later calls, so two staged fields sit in one
        // touch group and compete for the same touches.
        if (group_ == nullptr) group_ = host();
        TextField* field = TextField::create();
        // With content adaptation on, the size would follow the shown text. A fixed box keeps the
        // touch positions in the tests valid whatever has been typed.
        field->ignoreContentAdaptWithSize(false);
        field->setSize(CCSize(200, 40));
        field->setPosition(CCPoint(x, 100));
        field->setTextFieldEventListener(&log_, textfieldeventselector(EventLog::onEvent));
        group_->addWidget(field);
        onStage_.push_back(field);
        return field;
    }
    // The text goes to whichever field holds the keyboard at that moment, not to a given one, so a
    // test must attach or tap a field first. The length passed on is in bytes, not characters.
    static void type(const std::string& bytes) {
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(bytes.data(), static_cast<int>(bytes.size()));
    }
    static void backspace() { CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward(); }
    // What the renderer displays, which can be stars or the place holder. The stored text comes
    // from getStringValue() instead, and many tests compare the two.
    static std::string shown(TextField* field) { return field->getTextFieldRenderer()->getShownString(); }

    TouchGroup* group_ = nullptr;
    std::vector<TextField*> onStage_;
    EventLog log_;
};

TEST_F(TextFieldTest, NewFieldShowsThePlaceHolder) {
    TextField* field = TextField::create();
    EXPECT_EQ(field->getDescription(), "TextField");
    EXPECT_TRUE(field->isTouchEnabled());
    EXPECT_STREQ(field->getStringValue(), "");
    EXPECT_STREQ(field->getPlaceHolder(), "input words here");
    EXPECT_EQ(shown(field), "input words here");
    EXPECT_STREQ(field->getFontName(), "Thonburi");
    EXPECT_EQ(field->getFontSize(), 20);
    EXPECT_FALSE(field->isMaxLengthEnabled());
    EXPECT_FALSE(field->isPasswordEnabled());
    EXPECT_EQ(field->getTextFieldRenderer()->getPasswordStyleText(), "*");
    EXPECT_EQ(field->getVirtualRenderer()->getParent(), field);
    EXPECT_EQ(field->getVirtualRenderer()->getZOrder(), -1);
    // No text has been set, so the size that the field adapts to is that of the place holder.
    EXPECT_TRUE(near(field->getSize(), field->getVirtualRenderer()->getContentSize()));
}

// Typed text against the maximum: whole characters by lead byte, never a split one.
struct TypedCut {
    // Set while the limit is still off, so it goes in whole and only takes up room for what is
    // typed next.
    const char* held;
    const char* typed;
    // A count of characters, not bytes: "中中中" with a maximum of 1 keeps three bytes.
    int max;
    const char* kept;
};

TEST_F(TextFieldTest, TypedTextIsCutByWholeCharacters) {
    // Room is the maximum less the characters held: "ab" with a maximum of 4 leaves two, so "中文字"
    // gives "中文". The literals with raw bytes are split in two because a hex escape in C++ takes
    // in every hex digit that follows, and "a" or "b" would become part of the number.
    const TypedCut rows[] = {
        {"", "ééé", 1, "é"},
        {"", "ééé", 2, "éé"},
        {"", "ééé", 3, "ééé"},
        {"", "中中中", 1, "中"},
        {"", "中中中", 2, "中中"},
        {"", "中中中", 3, "中中中"},
        {"", "😀😀😀", 1, "😀"},
        {"", "😀😀😀", 2, "😀😀"},
        {"", "😀😀😀", 3, "😀😀😀"},
        {"", "a中😀é", 1, "a"},
        {"", "a中😀é", 2, "a中"},
        {"", "a中😀é", 3, "a中😀"},
        // A stray continuation byte is no character: it is kept with the next one.
        {"", "\x80" "ab", 1, "\x80"},
        {"", "\x80" "abc", 2, "\x80" "a"},
        {"", "\x80" "abcd", 3, "\x80" "ab"},
        // A lead byte without its continuation byte does not swallow the next character.
        {"", "\xCD" "aaaa", 2, "\xCD" "a"},
        {"", "\xF0" "\x9F" "ab", 2, "\xF0\x9F" "a"},
        // The worked examples of the plain cut.
        {"abc", "defg", 5, "abcde"},
        {"ab", "中文字", 4, "ab中文"},
        {"ab", "中xy", 3, "ab中"},
        // Full already: nothing goes in.
        {"abc", "d", 3, "abc"},
        {"", "abc", 0, ""},
    };
    for (const TypedCut& row : rows) {
        SCOPED_TRACE(std::string(row.held) + " + " + row.typed + " max " + std::to_string(row.max));
        TextField* field = staged();
        field->setText(row.held);
        field->setMaxLengthEnabled(true);
        field->setMaxLength(row.max);
        // Attaching through the renderer skips the touch handling, so this table depends on the
        // cut alone. Without a holder the typed bytes would reach no field.
        ASSERT_TRUE(field->getTextFieldRenderer()->attachWithIME());
        type(row.typed);
        const std::string stored = field->getStringValue();
        EXPECT_EQ(stored, row.kept);
        EXPECT_LE(UICCTextField::calcCharCount(stored.c_str()), row.max);
        // Valid input must stay valid after the cut, which fails as soon as a character is split.
        // Rows that start with broken bytes are left out, since those bytes are kept as they are.
        if (widgetstest::validUtf8(row.held) && widgetstest::validUtf8(row.typed)) {
            EXPECT_TRUE(widgetstest::validUtf8(stored));
        }
        // Lets go of the keyboard, so the next row begins with no holder and its own attach
        // decides where the text goes.
        field->didNotSelectSelf();
    }
}

TEST_F(TextFieldTest, MaximumZeroRefusesAllButReturn) {
    TextField* field = staged();
    field->setMaxLengthEnabled(true);
    field->setMaxLength(0);
    field->setPasswordEnabled(true);
    UICCTextField* renderer = field->getTextFieldRenderer();
    ASSERT_TRUE(renderer->attachWithIME());
    // The attach event is only delivered when a frame runs. Stepping first and clearing afterwards
    // removes it; clearing alone would let it turn up in the list checked at the end.
    frames(1);
    log_.events.clear();
    type("a");
    type("中");
    EXPECT_STREQ(field->getStringValue(), "");
    // Refused, yet the display is refreshed (empty: no star at all).
    EXPECT_EQ(shown(field), "");
    EXPECT_FALSE(renderer->getInsertText());
    // Return is not text to be stored, so the maximum of zero does not stop it: it ends input and
    // leaves a detach as the only event.
    type("\n");
    frames(1);
    EXPECT_EQ(log_.of(field), (std::vector<int>{kTextFieldEventDetachWithIME}));
}

TEST_F(TextFieldTest, SwitchOffInsertsAnyLength) {
    TextField* field = staged();
    // The limit is stored, but the switch is never turned on, so it must not cut anything.
    field->setMaxLength(2);
    field->setPasswordEnabled(true);
    ASSERT_TRUE(field->getTextFieldRenderer()->attachWithIME());
    type("abcdefgh中");
    EXPECT_STREQ(field->getStringValue(), "abcdefgh中");
    // Nine stars for eleven bytes: eight letters and one three-byte character. The display counts
    // characters, as the maximum does.
    EXPECT_EQ(shown(field), "*********");
}

TEST_F(TextFieldTest, PasswordBackspacesLeaveOneStarThenThePlaceHolder) {
    TextField* field = staged();
    field->setPasswordEnabled(true);
    ASSERT_TRUE(field->getTextFieldRenderer()->attachWithIME());
    type("a");
    type("b");
    EXPECT_EQ(shown(field), "**");
    backspace();
    EXPECT_STREQ(field->getStringValue(), "a");
    EXPECT_EQ(shown(field), "*");
    backspace();
    EXPECT_STREQ(field->getStringValue(), "");
    // The place holder is shown in plain letters even in password mode. Only stored text is turned
    // into stars, and there is none left.
    EXPECT_EQ(shown(field), "input words here");
}

TEST_F(TextFieldTest, PasswordStyleText) {
    struct Row {
        const char* style;
        const char* kept;
    };
    // A style is taken when it is a single printable ASCII character other than space. The rows
    // "!" and "~" are the two ends of that range, with space and 0x7f just outside it, while "é"
    // is refused as a character of two bytes. A refused style leaves the default star in place.
    const Row rows[] = {{"#", "#"}, {"!", "!"}, {"~", "~"}, {"##", "*"}, {" ", "*"}, {"", "*"}, {"\x7f", "*"},
                        {"é", "*"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.style);
        TextField* field = TextField::create();
        field->setPasswordEnabled(true);
        field->setPasswordStyleText(row.style);
        EXPECT_EQ(field->getTextFieldRenderer()->getPasswordStyleText(), row.kept);
        // The widget keeps what it was given, for cloning.
        EXPECT_EQ(field->getPasswordStyleText(), row.style);
        // Three characters in five bytes, so a display that counted bytes would show five style
        // characters.
        field->setText("ab中");
        EXPECT_EQ(shown(field), std::string(row.kept) + row.kept + row.kept);
    }
}

TEST_F(TextFieldTest, ReturnSetsNoInsertFlagAndDetaches) {
    TextField* field = staged();
    UICCTextField* renderer = field->getTextFieldRenderer();
    ASSERT_TRUE(renderer->attachWithIME());
    frames(1);
    log_.events.clear();
    type("\n");
    // The renderer only raises flags at the time of typing. The listener hears of them when the
    // next frame runs, which is why the log is read after frames(1).
    EXPECT_FALSE(renderer->getInsertText());
    EXPECT_TRUE(renderer->getDetachWithIME());
    // No longer the holder: typing reaches nobody.
    type("x");
    EXPECT_STREQ(field->getStringValue(), "");
    frames(1);
    EXPECT_EQ(log_.of(field), (std::vector<int>{kTextFieldEventDetachWithIME}));
}

TEST_F(TextFieldTest, NewlineInTheMiddleInsertsThePartBeforeAndEndsInput) {
    TextField* field = staged();
    ASSERT_TRUE(field->getTextFieldRenderer()->attachWithIME());
    frames(1);
    log_.events.clear();
    // Input is split at the newline: "ab" is stored, the newline ends input, and "cd" is dropped.
    type("ab\ncd");
    EXPECT_STREQ(field->getStringValue(), "ab");
    frames(1);
    // Events come in a fixed order, not in the order things happened: detach is reported before
    // insert, although "ab" went in first.
    EXPECT_EQ(log_.of(field), (std::vector<int>{kTextFieldEventDetachWithIME, kTextFieldEventInsertText}));
}

// setText against the maximum, held characters counted in.
struct SetCut {
    const char* held;
    const char* text;
    int max;
    const char* kept;
};

TEST_F(TextFieldTest, SetTextIsCutByWholeCharacters) {
    // The new text replaces the held one. In the row with "abcd" the sum 4 + 8 = 12 is above the
    // maximum of 10, so a cut is attempted, but the new text has only eight characters and is kept
    // whole.
    const SetCut rows[] = {
        {"", "abcdefgh", 5, "abcde"},
        {"", "中文字", 2, "中文"},
        // The walk ends at the end of the text: four held, eight new, maximum 10.
        {"abcd", "abcdefgh", 10, "abcdefgh"},
        {"", "😀😀😀", 2, "😀😀"},
        {"", "ééé", 1, "é"},
        {"", "éééé", 3, "ééé"},
        {"", "a😀é中", 3, "a😀é"},
        {"", "abc", 0, ""},
        {"", "\xCD" "aaaa", 2, "\xCD" "a"},
    };
    for (const SetCut& row : rows) {
        SCOPED_TRACE(std::string(row.held) + " / " + row.text + " max " + std::to_string(row.max));
        TextField* field = TextField::create();
        field->setText(row.held);
        field->setMaxLengthEnabled(true);
        // Goes to the renderer directly, because the widget's own setMaxLength() applies the limit
        // to the stored text at once. Here only the following setText() is meant to cut.
        field->getTextFieldRenderer()->setMaxLength(row.max);
        field->setText(row.text);
        const std::string stored = field->getStringValue();
        EXPECT_EQ(stored, row.kept);
        EXPECT_LE(UICCTextField::calcCharCount(stored.c_str()), row.max);
        if (widgetstest::validUtf8(row.text)) {
            EXPECT_TRUE(widgetstest::validUtf8(stored));
        }
    }
}

// A text longer than the maximum (kept when only the switch came on) shows no more style
// characters than the maximum once a refused key refreshes the display.
TEST_F(TextFieldTest, ThePasswordDisplayShowsAtMostTheMaximum) {
    TextField* field = staged();
    field->setPasswordEnabled(true);
    field->setText("abcdefgh");
    // The maximum has to be set before the switch. The other way round the eight characters would
    // be cut to three at once, and no overlong text would be left to display.
    field->setMaxLength(3);
    field->setMaxLengthEnabled(true);
    ASSERT_STREQ(field->getStringValue(), "abcdefgh");
    ASSERT_TRUE(field->getTextFieldRenderer()->attachWithIME());
    // Eight characters are already more than three, so the key is refused. The refresh it causes
    // draws the smaller of the two counts, three stars, and leaves the stored text alone.
    type("x");
    EXPECT_STREQ(field->getStringValue(), "abcdefgh");
    EXPECT_EQ(shown(field), "***");
    field->didNotSelectSelf();
}

TEST_F(TextFieldTest, LoweringTheMaximumCutsAtOnceTheSwitchAloneDoesNot) {
    TextField* field = TextField::create();
    field->setText("abcdefgh");
    field->setMaxLength(3);
    EXPECT_STREQ(field->getStringValue(), "abcdefgh");  // switch off
    field->setMaxLengthEnabled(true);
    EXPECT_STREQ(field->getStringValue(), "abcdefgh");  // switching does not re-apply
    EXPECT_EQ(field->getMaxLength(), 3);
    // With the switch on, a new maximum is applied to the stored text straight away: eight
    // characters become four.
    field->setMaxLength(4);
    EXPECT_STREQ(field->getStringValue(), "abcd");
}

TEST_F(TextFieldTest, PasswordSetTextGivesAnInsertEventOnlyInTheScene) {
    struct Row {
        bool inScene;
        bool password;
        const char* text;
        bool event;
    };
    const Row rows[] = {{true, true, "abc", true},   {true, true, "", false},  {true, false, "abc", false},
                        {false, true, "abc", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text) + (row.inScene ? " in scene" : " off scene") +
                     (row.password ? " password" : " plain"));
        log_.events.clear();
        TextField* field = row.inScene ? staged() : TextField::create();
        // staged() already connects the log; a field made by create() needs it done here, or the
        // missing event would prove nothing.
        if (!row.inScene) field->setTextFieldEventListener(&log_, textfieldeventselector(EventLog::onEvent));
        field->setPasswordEnabled(row.password);
        field->setText(row.text);
        EXPECT_STREQ(field->getStringValue(), row.text);
        if (row.password && row.text[0] != '\0') {
            EXPECT_EQ(shown(field), "***");
        }
        // setText() itself must not call the listener, even in the row that does give an event.
        // The call comes from the frame step.
        EXPECT_TRUE(log_.events.empty());  // never at once
        frames(1);
        // Stepping by hand shows that no insert was noted at all for a field outside the scene,
        // and not merely that nobody came to deliver it.
        if (!row.inScene) field->update(0);  // off the scene nothing steps it; by hand
        EXPECT_EQ(log_.of(field).size(), row.event ? 1u : 0u);
        if (row.event) {
            EXPECT_EQ(log_.of(field)[0], kTextFieldEventInsertText);
        }
    }
}

// Raises all four flags by hand and lets a single update() deal with them, once for each
// combination of target and callback.
TEST_F(TextFieldTest, EventsNeedTargetAndCallbackFlagsClearEitherWay) {
    struct Row {
        bool target;
        bool callback;
    };
    const Row rows[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.target) + std::to_string(row.callback));
        log_.events.clear();
        TextField* field = TextField::create();
        field->setTextFieldEventListener(row.target ? &log_ : nullptr,
                                         row.callback ? textfieldeventselector(EventLog::onEvent) : nullptr);
        field->setAttachWithIME(true);
        field->setDetachWithIME(true);
        field->setInsertText(true);
        field->setDeleteBackward(true);
        field->update(0);
        // Flags are dropped even when nobody is there to be told. If they stayed up, a listener
        // set later would receive events from long before.
        EXPECT_FALSE(field->getAttachWithIME() || field->getDetachWithIME() || field->getInsertText() ||
                     field->getDeleteBackward());
        if (row.target && row.callback) {
            // All four flags were up at the same time, so this list is the delivery order: attach,
            // detach, insert, delete.
            EXPECT_EQ(log_.of(field), (std::vector<int>{0, 1, 2, 3}));
        } else {
            EXPECT_TRUE(log_.events.empty());
        }
    }
}

TEST_F(TextFieldTest, SeveralActionsInOneFrameGiveEachEventOnce) {
    TextField* field = staged();
    ASSERT_TRUE(field->getTextFieldRenderer()->attachWithIME());
    type("a");
    type("b");
    backspace();
    backspace();
    frames(1);
    // The two inserts share one flag and so do the two deletes, so five actions give three events.
    // A listener can learn that text changed in a frame, but not how often.
    EXPECT_EQ(log_.of(field), (std::vector<int>{0, 2, 3}));
    frames(1);
    // The count stays at three: the first frame lowered the flags, so the second has nothing to
    // report.
    EXPECT_EQ(log_.of(field).size(), 3u);
}

TEST_F(TextFieldTest, TouchMovesTheKeyboardBetweenFields) {
    // The boxes are 200 wide and meet at x 200: the left one covers 0 to 200, the right one 200 to
    // 400, and both cover y 80 to 120.
    TextField* left = staged(100);
    TextField* right = staged(300);
    touches_.tap(100, 100);
    frames(1);
    EXPECT_EQ(log_.of(left), (std::vector<int>{kTextFieldEventAttachWithIME}));
    type("x");
    // The second tap comes before any frame has run, so the left field's insert and detach and the
    // right field's attach and insert all wait for the same step.
    touches_.tap(300, 100);
    type("y");
    frames(1);
    EXPECT_STREQ(left->getStringValue(), "x");
    EXPECT_STREQ(right->getStringValue(), "y");
    // The 0 dates from the first frame. The 1 and 2 came together in the second, detach ahead of
    // insert although "x" was typed before the keyboard moved.
    EXPECT_EQ(log_.of(left), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(log_.of(right), (std::vector<int>{0, 2}));
    // The holder touched again: let go and taken back, so attach then detach next frame.
    log_.events.clear();
    touches_.tap(300, 100);
    EXPECT_TRUE(right->getAttachWithIME());
    EXPECT_TRUE(right->getDetachWithIME());
    frames(1);
    EXPECT_EQ(log_.of(right), (std::vector<int>{0, 1}));
    // The letter still arrives, so after being let go and taken back the keyboard really is with
    // this field again.
    type("z");
    EXPECT_STREQ(right->getStringValue(), "yz");
    // A touch beside both fields changes nothing.
    frames(1);
    // The frame before this has delivered the insert event of "z", so whatever is logged from here
    // on comes from the touch beside the fields.
    log_.events.clear();
    touches_.tap(200, 250);
    frames(1);
    EXPECT_TRUE(log_.events.empty());
    // Released by hand (no caller in the system does it).
    right->didNotSelectSelf();
    frames(1);
    EXPECT_EQ(log_.of(right), (std::vector<int>{1}));
}

TEST_F(TextFieldTest, TouchAreaSwitchUsesTheTouchSize) {
    struct Row {
        bool area;
        float x, y;
        bool hit;
    };
    // Field 200 x 40 centred at (100, 100); touch size 20 x 10 at the anchor (0.5, 0.5).
    const Row rows[] = {
        {false, 10, 100, true},  {false, 100, 118, true}, {true, 10, 100, false}, {true, 100, 118, false},
        {true, 100, 100, true},  {true, 90, 95, true},    {true, 110, 105, true}, {true, 110.5f, 100, false},
    };
    TextField* field = staged();
    // Setting a touch size has no effect by itself: the rows with the area switched off still use
    // the whole 200 x 40 box. Switched on, the area runs from (90, 95) to (110, 105) with its
    // edges included, so x 110 hits and 110.5 misses.
    field->setTouchSize(CCSize(20, 10));
    EXPECT_TRUE(near(field->getTouchSize(), CCSize(20, 10)));
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.area) + " " + std::to_string(row.x) + "," + std::to_string(row.y));
        field->setTouchAreaEnabled(row.area);
        EXPECT_EQ(field->hitTest(CCPoint(row.x, row.y)), row.hit);
    }
}

TEST_F(TextFieldTest, CloneCarriesTheSettings) {
    TextField* model = TextField::create();
    model->setText("abcdef");
    model->setPlaceHolder("name");
    model->setFontSize(31);
    model->setFontName("Sans");
    model->setMaxLengthEnabled(true);
    // The switch is already on, so this cuts the model's own text to "abcd". The clone therefore
    // copies four characters and shows four style characters.
    model->setMaxLength(4);
    model->setPasswordEnabled(true);
    model->setPasswordStyleText("#");
    // A flag still waiting for its event is copied as well. The attach flag was never raised on
    // the model and so stays down in the copy.
    model->setDeleteBackward(true);
    auto* copy = dynamic_cast<TextField*>(model->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->getStringValue(), "abcd");
    EXPECT_STREQ(copy->getPlaceHolder(), "name");
    EXPECT_EQ(copy->getFontSize(), 31);
    EXPECT_STREQ(copy->getFontName(), "Sans");
    EXPECT_TRUE(copy->isMaxLengthEnabled());
    EXPECT_EQ(copy->getMaxLength(), 4);
    EXPECT_TRUE(copy->isPasswordEnabled());
    EXPECT_EQ(copy->getPasswordStyleText(), "#");
    EXPECT_EQ(shown(copy), "####");
    EXPECT_TRUE(copy->getDeleteBackward());
    EXPECT_FALSE(copy->getAttachWithIME());
}

TEST_F(TextFieldTest, SizeFitFollowsTheText) {
    TextField* field = TextField::create();
    field->setText("some text");
    const CCSize content = field->getVirtualRenderer()->getContentSize();
    EXPECT_TRUE(near(field->getSize(), content));
    field->ignoreContentAdaptWithSize(false);
    // Once adaptation is off the field keeps the size it was given, here deliberately different
    // from the text's own. For the renderer the test asks only that its horizontal scale stays
    // positive.
    field->setSize(CCSize(content.width * 2, content.height * 4));
    EXPECT_TRUE(near(field->getSize(), CCSize(content.width * 2, content.height * 4)));
    EXPECT_GT(field->getVirtualRenderer()->getScaleX(), 0.0f);
}

}  // namespace
