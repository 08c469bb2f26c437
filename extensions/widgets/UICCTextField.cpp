/*
 * Sits between the keyboard and the engine's text field. Typed text is cut to the space left,
 * handed to the base class, and then masked again in password mode, because the base works with
 * the real input. As its own delegate the object is also called back during those edits, where it
 * raises the flags that the widget polls. The typed text (getString) and the drawn text
 * (getShownString) are separate, and masking changes only the latter.
 */
#include "extensions/widgets/UICCTextField.h"

#include <cstring>

namespace engine {
namespace ui {

namespace {

// Bytes a character takes by its lead byte; a stray continuation or invalid byte counts as one.
int leadLength(unsigned char lead) {
    if (lead >= 0xC0 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    return 1;
}

}  // namespace

UICCTextField::UICCTextField() = default;
UICCTextField::~UICCTextField() = default;

UICCTextField* UICCTextField::create(const char* placeHolder, const char* fontName, float fontSize) {
    UICCTextField* field = new UICCTextField();
    if (!field->initWithPlaceHolder("", fontName, fontSize)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    if (placeHolder != nullptr) field->setPlaceHolder(placeHolder);
    return field;
}

void UICCTextField::onEnter() { setDelegate(this); }

int UICCTextField::calcCharCount(const char* text) {
    if (text == nullptr) return 0;
    int count = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        // Continuation bytes have the form 10xxxxxx: "é" is C3 A9, which mask to C0 and 80, so it
        // counts once.
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++count;
    }
    return count;
}

// For "aé€" (1 + 2 + 3 bytes) and two characters the offset goes 1, then 3, and 3 is returned. A
// zero or negative count gives 0.
int UICCTextField::bytesOfCharacters(const char* text, int length, int characters) {
    int offset = 0;
    for (int i = 0; i < characters && offset < length; ++i) {
        // The lead byte, then the continuation bytes it announces that are really there: a
        // lead cut short by another lead (invalid input) never swallows that next character.
        const int announced = leadLength(static_cast<unsigned char>(text[offset]));
        ++offset;
        for (int k = 1; k < announced && offset < length; ++k) {
            if ((static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80) break;
            ++offset;
        }
    }
    return offset;
}

void UICCTextField::insertText(const char* text, int length) {
    if (text == nullptr || length <= 0) return;
    std::string copy(text, static_cast<size_t>(length));
    // A lone newline skips the limit, so it reaches the base class even when the field is full.
    if (copy != "\n" && m_maxLengthEnabled) {
        const int held = calcCharCount(getString());
        if (held >= m_maxLength) {
            if (m_passwordEnabled) setPasswordText(getString());
            return;
        }
        // With a maximum of 5 and 3 characters held, "wxyz" would make 7, so only the first 2
        // characters, "wx", are kept.
        if (held + calcCharCount(copy.c_str()) > m_maxLength) {
            copy.resize(static_cast<size_t>(bytesOfCharacters(copy.data(), length, m_maxLength - held)));
        }
    }
    CCTextFieldTTF::insertText(copy.data(), static_cast<int>(copy.size()));
    if (m_passwordEnabled && getCharCount() > 0) setPasswordText(getString());
}

void UICCTextField::deleteBackward() {
    CCTextFieldTTF::deleteBackward();
    // With the last character gone the mask would be empty, so the guard leaves the base's
    // display, such as the place-holder, in place.
    if (getCharCount() > 0 && m_passwordEnabled) setPasswordText(getString());
}

void UICCTextField::setPasswordText(const char* text) {
    int count = calcCharCount(text);
    // The mask obeys the limit as well: five characters with a maximum of 3 show as "***".
    if (m_maxLengthEnabled && count > m_maxLength) count = m_maxLength;
    std::string shown;
    for (int i = 0; i < count; ++i) shown += m_passwordStyleText;
    showText(shown, nullptr);
}

void UICCTextField::setPasswordStyleText(const char* styleText) {
    // The length is in bytes, so a multi-byte character such as "é" is refused too. An accepted
    // style shows only at the next setPasswordText.
    if (styleText == nullptr || std::strlen(styleText) != 1) return;
    const unsigned char c = static_cast<unsigned char>(styleText[0]);
    if (c < 33 || c > 126) return;
    m_passwordStyleText = styleText;
}

bool UICCTextField::onTextFieldAttachWithIME(CCTextFieldTTF*) {
    m_attachWithIME = true;
    return false;
}

bool UICCTextField::onTextFieldDetachWithIME(CCTextFieldTTF*) {
    m_detachWithIME = true;
    return false;
}

bool UICCTextField::onTextFieldInsertText(CCTextFieldTTF*, const char* text, int length) {
    if (length == 1 && text != nullptr && text[0] == '\n') return false;
    // Raised before the limit is checked, so the flag records text that was offered even if the
    // result then turns it away.
    m_insertText = true;
    return m_maxLengthEnabled && getCharCount() >= m_maxLength;
}

bool UICCTextField::onTextFieldDeleteBackward(CCTextFieldTTF*, const char*, int) {
    m_deleteBackward = true;
    return false;
}

}  // namespace ui
}  // namespace engine
