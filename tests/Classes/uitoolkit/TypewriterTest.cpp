// The battle talks' speech bubble, GL-free under a running scene: typing a character a step,
// the taps, the delayed close and its notification, the placement beside a speaker, its touch
// priority and reuse; touches through the director's dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/framework/uiControl/Typewriter.h"
#include "engine/labels/CCLabelTTF.h"
#include "tests/support/RunningScene.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

namespace {

using engine::CCPoint;
using uitoolkittest::RecordingTouchDelegate;
using uitoolkittest::TouchJournal;

constexpr double kFrame = 1.0 / 30;

class TypewriterBubble : public ::testing::Test {
protected:
    void SetUp() override {
        speaker = engine::CCNode::create();
        speaker->setPosition(CCPoint(200, 300));
        running.scene()->addChild(speaker);
    }
    Typewriter* speak(const std::string& text, int side = -1) {
        return showTypewriterSpeak(running.scene(), speaker, side, text.c_str());
    }
    bool shown() { return running.scene()->getChildByTag(Typewriter::kBubbleTag) != nullptr; }
    size_t posts() const { return notes.entries().size(); }
    void tap(float x, float y) {
        touches.began(x, y);
        touches.ended(x, y);
    }

    enginetest::RunningScene running;
    controlstest::TouchDriver touches;
    modeltest::NotificationRecorder notes{{"Typewriter"}};
    engine::CCNode* speaker = nullptr;
};

// The characters a text is typed in: the lead byte decides the length, and a byte that leads
// nothing or a character cut by the end of the text never carries typing past the end.
TEST(TypewriterCharacters, LengthComesFromTheLeadByteAndStopsAtTheEnd) {
    struct Case {
        std::string text;
        std::vector<size_t> typed;  // the typed count after each step
    };
    const Case cases[] = {
        {"abcdefghij", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"一二三四五六七八九十", {3, 6, 9, 12, 15, 18, 21, 24, 27, 30}},
        {"\xC3\xA9z", {2, 3}},
        {"\xF0\x9F\x98\x80!", {4, 5}},
        {"\x80\xBF", {1, 2}},  // stray continuation bytes
        {"\xFF\xFE" "ab", {1, 2, 3, 4}},
        {"\xF8\xFC\xFD", {1, 2, 3}},
        {"ab\xE4\xB8", {1, 2, 4}},  // a three-byte character cut after two
        {"\xF0\x9F", {2}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<size_t> typed;
        for (size_t at = 0; at < c.text.size();) {
            at += Typewriter::characterLength(c.text, at);
            typed.push_back(at);
        }
        EXPECT_EQ(typed, c.typed) << testing::PrintToString(c.text);
    }
}

// One character a frame, the label always a prefix of the text; the step after the last one
// finds the text complete.
TEST_F(TypewriterBubble, TypesOneCharacterAFrameAndCompletesOnTheStepAfterTheLast) {
    struct Case {
        std::string text;
        size_t characters;
    };
    const Case cases[] = {{"abcdefghij", 10}, {"一二三四五六七八九十", 10}, {"\xFF\xFE" "ab", 4}, {"ab\xE4\xB8", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        Typewriter* bubble = speak(c.text);
        ASSERT_NE(bubble, nullptr);
        EXPECT_TRUE(bubble->isVisible());
        EXPECT_TRUE(bubble->isTyping());
        EXPECT_EQ(bubble->getTyped(), 0u);
        std::vector<size_t> counts;
        int frames = 0;
        while (bubble->isTyping() && frames < 60) {
            const size_t before = bubble->getTyped();
            running.step(kFrame);
            ++frames;
            const std::string shownText = bubble->getLabel()->getString();
            EXPECT_EQ(c.text.compare(0, shownText.size(), shownText), 0) << shownText;
            if (bubble->getTyped() != before) {
                counts.push_back(bubble->getTyped());
                EXPECT_EQ(shownText.size(), bubble->getTyped());
            } else if (bubble->isTyping()) {
                EXPECT_TRUE(counts.empty()) << "a typing frame without a character";
            }
        }
        EXPECT_FALSE(bubble->isTyping());
        EXPECT_EQ(counts.size(), c.characters);
        EXPECT_EQ(counts.back(), c.text.size());
        EXPECT_EQ(bubble->getLabel()->getString(), c.text);
        EXPECT_TRUE(shown());
        bubble->close();
        EXPECT_FALSE(shown());
    }
}

TEST_F(TypewriterBubble, EmptyTextCompletesAtOnceAndClosesThreeSecondsLater) {
    Typewriter* bubble = speak("");
    ASSERT_NE(bubble, nullptr);
    for (int i = 0; i < 3 && bubble->isTyping(); ++i) running.step(kFrame);
    EXPECT_FALSE(bubble->isTyping());
    running.run(2.9, kFrame);
    EXPECT_TRUE(shown());
    EXPECT_EQ(posts(), 0u);
    running.run(0.2, kFrame);
    EXPECT_FALSE(shown());
    EXPECT_EQ(posts(), 1u);
    running.run(4.0);
    EXPECT_EQ(posts(), 1u);
}

TEST_F(TypewriterBubble, ATapShowsTheWholeTextThenCloseFollowsInThreeSecondsOrOnTheNextTap) {
    // Tap, then wait.
    Typewriter* bubble = speak("abcdefghij");
    running.step(kFrame);
    running.step(kFrame);
    running.step(kFrame);
    ASSERT_TRUE(bubble->isTyping());
    ASSERT_LT(bubble->getTyped(), 10u);
    tap(600, 50);  // anywhere on the screen
    EXPECT_FALSE(bubble->isTyping());
    EXPECT_EQ(bubble->getLabel()->getString(), std::string("abcdefghij"));
    running.run(2.9, kFrame);
    EXPECT_TRUE(shown());
    running.run(0.2, kFrame);
    EXPECT_FALSE(shown());
    EXPECT_EQ(posts(), 1u);

    // Tap, then tap.
    bubble = speak("abcdefghij");
    running.step(kFrame);
    tap(10, 10);
    EXPECT_TRUE(shown());
    tap(10, 10);
    EXPECT_FALSE(shown());
    EXPECT_EQ(posts(), 2u);
    running.run(4.0);
    EXPECT_EQ(posts(), 2u);

    // Completion, then a tap closes at once.
    bubble = speak("ab");
    for (int i = 0; i < 6; ++i) running.step(kFrame);
    EXPECT_FALSE(bubble->isTyping());
    tap(10, 10);
    EXPECT_FALSE(shown());
    EXPECT_EQ(posts(), 3u);
    running.run(4.0);
    EXPECT_EQ(posts(), 3u);
}

// While a bubble shows, a pop-up's delegate sees no tap; a message box's menu still does.
TEST_F(TypewriterBubble, ClaimsEveryTouchBelowTheMessageBoxes) {
    TouchJournal journal;
    running.scene()->addChild(RecordingTouchDelegate::create("popup", touchprio::kPopup, true, &journal));
    Typewriter* bubble = speak("abcdefghij");
    EXPECT_EQ(bubble->getTouchPriority(), touchprio::kSpeechBubble);
    tap(320, 480);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(bubble->isTyping());

    RecordingTouchDelegate* box = RecordingTouchDelegate::create("box", touchprio::kBoxMenu, true, &journal);
    running.scene()->addChild(box);
    tap(320, 480);
    EXPECT_EQ(journal, (TouchJournal{"box"}));
    EXPECT_TRUE(shown());
    box->removeFromParentAndCleanup(true);
    tap(320, 480);  // closes the bubble
    EXPECT_FALSE(shown());
    tap(320, 480);
    EXPECT_EQ(journal, (TouchJournal{"box", "popup"}));
}

// A second line on a parent whose bubble still shows starts that bubble afresh: the new text
// from its first character, placed from the new speaker.
TEST_F(TypewriterBubble, ASecondLineRestartsTheBubbleThatStillShows) {
    Typewriter* first = speak("abcdefghij", 1);
    for (int i = 0; i < 5; ++i) running.step(kFrame);
    ASSERT_GT(first->getTyped(), 0u);
    engine::CCNode* other = engine::CCNode::create();
    other->setPosition(CCPoint(400, 500));
    running.scene()->addChild(other);
    Typewriter* second = showTypewriterSpeak(running.scene(), other, -1, "xyz");
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->getTyped(), 0u);
    EXPECT_TRUE(second->isTyping());
    EXPECT_EQ(second->getText(), "xyz");
    EXPECT_FLOAT_EQ(second->getPositionX(), 450);
    EXPECT_FLOAT_EQ(second->getPositionY(), 470);
    EXPECT_FLOAT_EQ(second->getAnchorPoint().x, 0);
    for (int i = 0; i < 6; ++i) running.step(kFrame);
    EXPECT_EQ(second->getLabel()->getString(), std::string("xyz"));
    EXPECT_EQ(posts(), 0u);
}

TEST_F(TypewriterBubble, NoParentOrSpeakerShowsNothing) {
    EXPECT_EQ(showTypewriterSpeak(nullptr, speaker, 1, "a"), nullptr);
    EXPECT_EQ(showTypewriterSpeak(running.scene(), nullptr, 1, "a"), nullptr);
    EXPECT_FALSE(shown());
}

}  // namespace
