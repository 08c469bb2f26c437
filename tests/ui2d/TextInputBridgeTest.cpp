// The Linux text input bridge without a window: keyboard requests become queued
// notifications delivered at the next frame, keys become dispatcher calls.
#include <X11/keysym.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/layers/CCLayer.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "engine/text_input/CCIMEDispatcher.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "tests/director/DirectorFixture.h"

using namespace engine;
using engine::platform::TextInputBridge;

namespace {

using Journal = std::vector<std::string>;

// A delegate that always agrees and shows or hides the keyboard as a text field does.
class Field : public CCIMEDelegate {
public:
    explicit Field(Journal* journal) : journal_(journal) {}
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, int length) override {
        journal_->push_back("insert:" + std::string(text, static_cast<size_t>(length)));
    }
    void deleteBackward() override { journal_->push_back("delete"); }
    void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) override { note("willShow", info); }
    void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) override { note("didShow", info); }
    void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) override { note("willHide", info); }
    void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) override { note("didHide", info); }

    // Attaches first and asks for the keyboard only on success; close() mirrors this order. The
    // keyboard request is what leads to the show and hide notifications.
    bool open() {
        if (!attachWithIME()) return false;
        CCEGLView::sharedOpenGLView()->setIMEKeyboardState(true);
        return true;
    }
    void close() {
        if (detachWithIME()) CCEGLView::sharedOpenGLView()->setIMEKeyboardState(false);
    }

private:
    void note(const char* event, const CCIMEKeyboardNotificationInfo& info) {
        // Samples one value from each of begin, end and duration. A non-zero one adds a suffix to
        // the entry, so every journal comparison that expects a plain name also checks these
        // values.
        const bool zero = info.begin.size.width == 0 && info.end.size.height == 0 && info.duration == 0;
        journal_->push_back(std::string(event) + (zero ? "" : "(non-zero)"));
    }
    // Not owned; the journal has to outlive the field.
    Journal* journal_;
};

// A layer that counts the touches it is given.
class TouchCounter : public CCLayer {
public:
    int began = 0;
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        ++began;
        return true;
    }
};

class TextInputBridgeTest : public directortest::DirectorTest {
protected:
    void SetUp() override {
        attachView(320, 480);
        TextInputBridge::install();
    }
    // Uninstalls the bridge, then empties the deferred queue. That queue is static, so a callback
    // left in it could run in a later test, after the objects it refers to are gone.
    void TearDown() override {
        TextInputBridge::uninstall();
        CCDirectorCaller::clearDeferredCallbacks();
        directortest::DirectorTest::TearDown();
    }
    // Advances the test clock by slightly more than 1/30 s before running one pass of the main
    // loop, which delivers the queued notifications.
    void frame() {
        clock_.advanceMicros(33334);
        CCDirectorCaller::sharedDirectorCaller()->doCaller();
    }
    Journal journal_;
};

TEST_F(TextInputBridgeTest, NotificationsArriveAtTheNextFrame) {
    EAGLView* view = EAGLView::sharedEGLView();
    Field field(&journal_);
    ASSERT_TRUE(field.open());
    // The bridge becomes active at once, while the notifications and the view's shown flag wait
    // for the frame. Closing splits the same way: inactive immediately, but still shown until the
    // next frame.
    EXPECT_TRUE(TextInputBridge::isActive());
    EXPECT_TRUE(journal_.empty());
    EXPECT_FALSE(view->isKeyboardShown());
    frame();
    EXPECT_EQ(journal_, (Journal{"willShow", "didShow"}));
    EXPECT_TRUE(view->isKeyboardShown());

    journal_.clear();
    field.close();
    EXPECT_FALSE(TextInputBridge::isActive());
    EXPECT_TRUE(view->isKeyboardShown());
    frame();
    EXPECT_EQ(journal_, (Journal{"willHide", "didHide"}));
    EXPECT_FALSE(view->isKeyboardShown());

    // Another edit clicked while shown: the kept will-show again.
    ASSERT_TRUE(field.open());
    frame();
    // Discards the entries of this second opening, so the journal holds just what the click on
    // another edit causes.
    journal_.clear();
    view->doAnimationWhenAnotherEditBeClicked();
    frame();
    EXPECT_EQ(journal_, (Journal{"willShow"}));
    field.close();
    // Delivers the pending hide while the local field still exists.
    frame();
}

TEST_F(TextInputBridgeTest, TouchesAreDroppedWhileTheKeyboardIsShown) {
    CCScene* scene = CCScene::create();
    TouchCounter* layer = new TouchCounter();
    layer->init();
    // One-by-one mode calls ccTouchBegan() for a single touch, so each click adds one to the
    // counter.
    layer->setTouchMode(kCCTouchesOneByOne);
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    // The scene holds its own reference after addChild(), so the one from new is given back.
    layer->release();
    director()->runWithScene(scene);
    // Lets the scene start running, so that the layer takes part in touch handling before the
    // first click.
    frame();

    EAGLView* view = EAGLView::sharedEGLView();
    int id = 1;
    float x = 10, y = 10;
    // Sends a complete touch, began and ended with the same id, so that no touch stays open
    // between clicks.
    auto click = [&]() {
        view->touchesBegan(1, &id, &x, &y);
        view->touchesEnded(1, &id, &x, &y);
    };
    click();
    EXPECT_EQ(layer->began, 1);
    Field field(&journal_);
    ASSERT_TRUE(field.open());
    // The shown flag changes during a frame, not in open(); without this pass the next click would
    // still be counted.
    frame();
    click();
    EXPECT_EQ(layer->began, 1);
    TextInputBridge::returnKey();  // the field does not end input itself here
    field.close();
    frame();
    click();
    EXPECT_EQ(layer->began, 2);
}

TEST_F(TextInputBridgeTest, KeysBecomeDispatcherCalls) {
    struct Case {
        const char* name;
        unsigned long keysym;
        std::string text;
        Journal expected;
        bool used;
    };
    // A keysym of 0 stands for text that comes without a key, so the text alone decides. Return
    // and keypad Enter carry "\r" but insert "\n", and backspace deletes instead of inserting its
    // "\b". Tab and Shift give nothing to insert, so handleKey() returns false for them.
    const std::vector<Case> cases = {
        {"letter", XK_a, "a", {"insert:a"}, true},
        {"backspace", XK_BackSpace, "\b", {"delete"}, true},
        {"return", XK_Return, "\r", {"insert:\n"}, true},
        {"keypad enter", XK_KP_Enter, "\r", {"insert:\n"}, true},
        {"committed composition is one insertion", 0, "你好", {"insert:你好"}, true},
        {"tab carries no text", XK_Tab, "\t", {}, false},
        {"shift alone", XK_Shift_L, "", {}, false},
    };
    Field field(&journal_);
    // No frame runs in this test, so the show and hide notifications stay queued and cannot mix
    // with the key entries.
    ASSERT_TRUE(field.open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal_.clear();
        EXPECT_EQ(TextInputBridge::handleKey(c.keysym, c.text.data(), c.text.size()), c.used);
        EXPECT_EQ(journal_, c.expected);
    }
    field.close();
    journal_.clear();
    // Inactive: keys go on to the view as before.
    EXPECT_FALSE(TextInputBridge::handleKey(XK_a, "a", 1));
    // Text passed in directly is dropped as well when no field is active.
    TextInputBridge::insertText("b", 1);
    EXPECT_TRUE(journal_.empty());
}

TEST_F(TextInputBridgeTest, ScriptedTypingSplitsAtLineFeeds) {
    Field field(&journal_);
    ASSERT_TRUE(field.open());
    journal_.clear();
    // Every line feed becomes an insertion of its own, so a field can treat it as Return. The two
    // at the end give two entries with no empty insertion between or after them.
    const std::string typed = "ab\nc\n\n";
    TextInputBridge::typeText(typed.data(), typed.size());
    EXPECT_EQ(journal_, (Journal{"insert:ab", "insert:\n", "insert:c", "insert:\n", "insert:\n"}));
    field.close();
}

TEST(TextInputBridgeLatin1, ConvertsToUtf8WithinTheCapacity) {
    char out[8];
    // 0xE9 becomes C3 A9 and 0xFF becomes C3 BF, so three input bytes give 1 + 2 + 2 = 5. With a
    // capacity of 2, "a" leaves one byte free, too few for é, and the result is 1.
    const char latin1[] = {'a', static_cast<char>(0xE9), static_cast<char>(0xFF)};
    ASSERT_EQ(TextInputBridge::latin1ToUtf8(latin1, 3, out, sizeof out), 5u);
    EXPECT_EQ(std::string(out, 5), "a\xC3\xA9\xC3\xBF");
    // A two-byte character that does not fit is left out whole.
    EXPECT_EQ(TextInputBridge::latin1ToUtf8(latin1, 3, out, 2), 1u);
}

// A drain runs the callbacks that were queued when it began. One posted meanwhile waits for the
// next drain, so a callback that posts itself again cannot keep a frame from ending.
TEST(DeferredCallbacks, RunOnceInOrderAndLaterPostsWait) {
    std::vector<int> ran;
    CCDirectorCaller::postToNextFrame([&]() {
        ran.push_back(1);
        // Posted while the first drain is running, so 3 is missing from that drain's result and
        // appears in the second.
        CCDirectorCaller::postToNextFrame([&]() { ran.push_back(3); });
    });
    CCDirectorCaller::postToNextFrame([&]() { ran.push_back(2); });
    CCDirectorCaller::drainDeferredCallbacks();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    CCDirectorCaller::drainDeferredCallbacks();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    // The queue is empty by now, which shows that callbacks are removed once they have run.
    CCDirectorCaller::drainDeferredCallbacks();
    EXPECT_EQ(ran.size(), 3u);
}

}  // namespace
