#pragma once
// The battle talks' speech bubble: a framed text beside a speaking character that types its
// text one UTF-8 character a step, shows the rest at once on a tap, and closes itself on the
// next tap or three seconds after the text is complete, posting "Typewriter" each time it
// closes.  While it shows it claims every touch at touchprio::kSpeechBubble.
//
// The text reaches the label as plain text only.  Its characters are counted from their lead
// bytes; a byte that cannot lead a character of at most four bytes (0xF8–0xFF) counts as one,
// and a character cut at the end of the text ends with the text, so the label always shows a
// prefix of the text and typing always ends.
#include <cstddef>
#include <string>

#include "engine/layers/CCLayer.h"

namespace engine {
class CCLabelTTF;
}  // namespace engine

class Typewriter : public engine::CCLayer {
public:
    static constexpr int kBackgroundTag = 251;
    // The bubble's tag on its parent (one bubble a parent).
    static constexpr int kBubbleTag = 10086;
    static constexpr int kBubbleZOrder = 10;
    static constexpr float kCloseDelay = 3.0f;

    // Autoreleased; null when init fails.
    static Typewriter* create();
    ~Typewriter() override;

    // Label, frame node and the nine-slice background; the bubble starts invisible.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Claims every touch, wherever it lands, and runs onTap.
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;

    // Lays the bubble out for `text` and starts typing it (typed count 0).
    void setText(const char* text);
    // Places frame and label for the speaker's side (-1 left, 1 right) and answers the
    // bubble's offset from the speaker; (0, 0) and nothing changed for any other side.
    engine::CCPoint setSpeakerSide(int side);
    // While typing: the whole text now and the close in 3 s; otherwise the close now.
    void onTap();
    // Removes the bubble from its parent and posts "Typewriter".
    void close();

    // The length in bytes of the character whose lead byte is at `index` of `text` (index
    // below the length): 1 for ASCII, a stray continuation byte and the bytes 0xF8–0xFF; else
    // the count of leading one bits, never past the end of the text.
    static size_t characterLength(const std::string& text, size_t index);

    const std::string& getText() const { return m_text; }
    size_t getTyped() const { return m_typed; }
    bool isTyping() const { return m_typing; }
    float getTextHeight() const { return m_textHeight; }
    engine::CCLabelTTF* getLabel() const { return m_label; }
    engine::CCNode* getFrameNode() const { return m_frameNode; }

private:
    Typewriter() = default;
    void typeNextChar(float dt);
    void closeLater(float dt);

    size_t m_typed = 0;
    bool m_typing = false;
    float m_textHeight = 0;
    engine::CCNode* m_frameNode = nullptr;
    engine::CCLabelTTF* m_label = nullptr;
    std::string m_text;
    bool m_rightImage = false;  // the background shows the right side's image
};

// Shows one talk line of `speaker` on `parent`: the parent's bubble (tag 10086) when it has
// one, started afresh with the new text and placed afresh from this speaker, or a new bubble
// at z-order 10.  The bubble stands at the speaker's origin plus setSpeakerSide's offset.
// Null parent or speaker: nothing (logged).  Answers the bubble.
Typewriter* showTypewriterSpeak(engine::CCNode* parent, engine::CCNode* speaker, int side, const char* text);
