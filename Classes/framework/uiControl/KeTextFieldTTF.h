#pragma once
// A framed, multi-line text area drawn by the engine: a text-field label (z 1) over a
// nine-slice background (z 0), both centred on the layer's origin.  It takes the keyboard
// the moment it is built, claims only touches inside its rectangle (a tap asks for the
// keyboard again) and holds at most 200 bytes of text: an insertion that would take the
// field past 200 bytes is refused whole, while Return (a newline alone) is always accepted,
// so it always gives the keyboard up.  The typed text is never logged by the field's
// insertion answers.
#include <string>

#include "engine/layers/CCLayer.h"
#include "engine/text_input/CCTextFieldTTF.h"

namespace engine {
namespace extension {
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine

class KeTextFieldTTF : public engine::CCLayer, public engine::CCTextFieldDelegate {
public:
    static constexpr int kMaxBytes = 200;
    static constexpr int kPlaceholderText = 582;

    // The autoreleased field of `size` over the image `background` (whole image, no insets),
    // or null when the layer's initialisation fails.
    static KeTextFieldTTF* create(const engine::CCSize& size, const char* background);
    bool initWithSize(const engine::CCSize& size, const char* background);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch*, engine::CCEvent*) override {}
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

    bool onTextFieldAttachWithIME(engine::CCTextFieldTTF*) override { return false; }
    bool onTextFieldDetachWithIME(engine::CCTextFieldTTF*) override { return false; }
    bool onTextFieldInsertText(engine::CCTextFieldTTF* sender, const char* text, int length) override;
    bool onTextFieldDeleteBackward(engine::CCTextFieldTTF*, const char*, int) override { return false; }

    void setText(const std::string& text);
    // Reads the field's text, logs its length in its line (never the text) and answers it.
    std::string getText();
    // (position - size x anchor, size): the rectangle a touch in the field's own space is
    // tested against.
    engine::CCRect getRect();

    engine::CCTextFieldTTF* getInnerField() const { return m_pField; }
    engine::extension::CCScale9Sprite* getBackground() const { return m_pBackground; }

private:
    engine::CCTextFieldTTF* m_pField = nullptr;
    engine::extension::CCScale9Sprite* m_pBackground = nullptr;
    std::string m_text;
    engine::CCSize m_size;
};
