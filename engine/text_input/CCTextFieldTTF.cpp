/*
 * Edits a UTF-8 string from keyboard input and has the label render what stands for it. The
 * dispatcher calls insertText and deleteBackward while the field holds the keyboard; both first
 * ask the optional delegate, whose true answer vetoes the step. Accepted edits update the input
 * and its character count together, then end in updateShownText, which picks the placeholder, the
 * input or bullets. For attach and detach the dispatcher decides first, and the view's keyboard
 * follows only on success.
 */
#include "engine/text_input/CCTextFieldTTF.h"

#include <cstring>

#include "engine/platform/CCEGLView.h"
#include "engine/text_input/CCIMEDispatcher.h"

namespace engine {

namespace {

// Continuation bytes have the form 10xxxxxx: 0x82 & 0xC0 is 0x80 and matches, while the lead byte
// 0xE2 gives 0xC0 and does not.
inline bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Counts the bytes that start a character: C3 A9 is one character, since only C3 counts. Nothing
// is validated, so input made of continuation bytes alone counts as 0.
int utf8Count(const char* text, size_t length) {
    int count = 0;
    for (size_t i = 0; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i]))) ++count;
    }
    return count;
}

}  // namespace

CCTextFieldTTF::CCTextFieldTTF() = default;
CCTextFieldTTF::~CCTextFieldTTF() = default;

CCTextFieldTTF* CCTextFieldTTF::createWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                                      int alignment, const char* fontName, float fontSize) {
    CCTextFieldTTF* field = new CCTextFieldTTF();
    if (!field->initWithPlaceHolder("", dimensions, alignment, fontName, fontSize)) {
        // The field joins the autorelease pool only after a successful init, so a failed one is
        // deleted directly.
        delete field;
        return nullptr;
    }
    field->autorelease();
    if (placeholder != nullptr) field->setPlaceHolder(placeholder);
    return field;
}

CCTextFieldTTF* CCTextFieldTTF::createWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize) {
    return createWithPlaceHolder(placeholder, CCSize(0, 0), kCCTextAlignmentLeft, fontName, fontSize);
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const CCSize& dimensions, int alignment,
                                         const char* fontName, float fontSize) {
    // Null keeps the current placeholder here, whereas setPlaceHolder turns null into an empty
    // one.
    if (placeholder != nullptr) m_placeHolder = placeholder;
    // The label's string is the field's input (empty): the label then shows the placeholder.
    if (!initWithStringAndDimensions("", fontName, fontSize, dimensions, alignment)) return false;
    updateShownText();
    return true;
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize) {
    return initWithPlaceHolder(placeholder, CCSize(0, 0), kCCTextAlignmentLeft, fontName, fontSize);
}

bool CCTextFieldTTF::attachWithIME() {
    const bool attached = CCIMEDelegate::attachWithIME();
    if (attached) {
        if (CCEGLView* view = CCEGLView::sharedOpenGLView()) view->setIMEKeyboardState(true);
    }
    return attached;
}

// When another delegate takes the keyboard over, the dispatcher calls didDetachWithIME on the old
// holder and not this method, so the view is not told to hide the keyboard in between.
bool CCTextFieldTTF::detachWithIME() {
    const bool detached = CCIMEDelegate::detachWithIME();
    if (detached) {
        if (CCEGLView* view = CCEGLView::sharedOpenGLView()) view->setIMEKeyboardState(false);
    }
    return detached;
}

bool CCTextFieldTTF::canAttachWithIME() {
    // The delegate answers true to refuse, hence the negation; without a delegate the field
    // agrees.
    return m_pDelegate == nullptr || !m_pDelegate->onTextFieldAttachWithIME(this);
}

bool CCTextFieldTTF::canDetachWithIME() {
    return m_pDelegate == nullptr || !m_pDelegate->onTextFieldDetachWithIME(this);
}

void CCTextFieldTTF::insertText(const char* text, int length) {
    if (text == nullptr || length <= 0) return;
    // The search is bounded by length because the text need not be terminated. For "ab\ncd" kept
    // is 2: "ab" is appended, the newline is handled below, and "cd" is dropped.
    const char* newline = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(length)));
    const int kept = newline != nullptr ? static_cast<int>(newline - text) : length;
    if (kept > 0) {
        // A refusal swallows the whole text, a newline in it included.
        if (m_pDelegate != nullptr && m_pDelegate->onTextFieldInsertText(this, text, kept)) return;
        std::string next = m_inputText;
        next.append(text, static_cast<size_t>(kept));
        setString(next.c_str());
    }
    if (newline == nullptr) return;
    // The newline is offered to the delegate separately and never stored; a true answer keeps the
    // keyboard attached.
    if (m_pDelegate != nullptr && m_pDelegate->onTextFieldInsertText(this, "\n", 1)) return;
    detachWithIME();
}

void CCTextFieldTTF::deleteBackward() {
    const size_t length = m_inputText.size();
    if (length == 0) return;
    // The last character: its lead byte and the continuation bytes after it, never reaching
    // before the start (the input may hold continuation bytes only).
    size_t charLength = 1;
    // With the bytes 61 E2 82 AC, AC and 82 are continuations and E2 stops the loop at charLength
    // 3, leaving 61.
    while (charLength < length && isContinuation(static_cast<unsigned char>(m_inputText[length - charLength]))) {
        ++charLength;
    }
    // Points into the field's own buffer, so the delegate may use it only until the input changes.
    const char* last = m_inputText.data() + (length - charLength);
    if (m_pDelegate != nullptr && m_pDelegate->onTextFieldDeleteBackward(this, last, static_cast<int>(charLength))) {
        return;
    }
    if (length > charLength) {
        setString(m_inputText.substr(0, length - charLength).c_str());
    } else {
        // This path does not go through setString, so the count is reset and the label refreshed
        // by hand.
        m_inputText.clear();
        m_nCharCount = 0;
        updateShownText();
    }
}

void CCTextFieldTTF::setString(const char* text) {
    m_inputText = text != nullptr ? text : "";
    m_nCharCount = utf8Count(m_inputText.data(), m_inputText.size());
    updateShownText();
}

void CCTextFieldTTF::setPlaceHolder(const char* text) {
    m_placeHolder = text != nullptr ? text : "";
    // With input present the placeholder is not on show, so storing it is enough; updateShownText
    // picks it up once the input is empty.
    if (m_inputText.empty()) updateShownText();
}

void CCTextFieldTTF::setColorSpaceHolder(const ccColor3B& color) {
    m_ColorSpaceHolder = color;
    if (m_inputText.empty()) updateShownText();
}

void CCTextFieldTTF::setSecureTextEntry(bool value) {
    if (value == m_bSecureTextEntry) return;
    m_bSecureTextEntry = value;
    // The input stays the same; passing it through setString renders it again in the new mode.
    setString(m_inputText.c_str());
}

void CCTextFieldTTF::updateShownText() {
    if (m_inputText.empty()) {
        showText(m_placeHolder, &m_ColorSpaceHolder);
        return;
    }
    if (!m_bSecureTextEntry) {
        showText(m_inputText, nullptr);
        return;
    }
    std::string bullets;
    // Each bullet takes three bytes in UTF-8, so 4 input bytes need 12.
    bullets.reserve(m_inputText.size() * 3);
    for (size_t i = 0; i < m_inputText.size(); ++i) bullets += "\xE2\x80\xA2";  // U+2022
    showText(bullets, nullptr);
}

void CCTextFieldTTF::draw() {
    // A true answer means the delegate has drawn the field, and the label's own drawing is
    // skipped.
    if (m_pDelegate != nullptr && m_pDelegate->onDraw(this)) return;
    CCLabelTTF::draw();
}

}  // namespace engine
