#pragma once
// The editable text node of the text field widget.  On top of the engine's editable label it
// keeps a maximum length counted in UTF-8 characters, a password display of one style
// character per character (the input keeps the typed text), and four flags that record what
// the keyboard did; the widget turns the flags into events once per frame.  It is its own
// text-field delegate from the moment it enters the scene.
#include <string>

#include "engine/text_input/CCTextFieldTTF.h"

namespace engine {
namespace ui {

class UICCTextField : public CCTextFieldTTF, public CCTextFieldDelegate {
public:
    UICCTextField();
    ~UICCTextField() override;
    // Null when the label cannot be initialised; a null place-holder leaves it empty.
    static UICCTextField* create(const char* placeHolder, const char* fontName, float fontSize);

    void onEnter() override;
    void insertText(const char* text, int length) override;
    void deleteBackward() override;

    // Characters of a zero-terminated UTF-8 text: bytes that are not continuation bytes.
    static int calcCharCount(const char* text);
    // Bytes of the first `characters` characters of text[0, length), stepping by what each lead
    // byte announces (only over continuation bytes) and never past the end, so a cut never
    // splits a character and keeps at most `characters` of them.
    static int bytesOfCharacters(const char* text, int length, int characters);

    // Shows the style text once per character of `text` (at most the maximum while the switch
    // is on); the input is untouched.
    void setPasswordText(const char* text);
    void setMaxLengthEnabled(bool enable) { m_maxLengthEnabled = enable; }
    bool isMaxLengthEnabled() const { return m_maxLengthEnabled; }
    void setMaxLength(int length) { m_maxLength = length; }
    int getMaxLength() const { return m_maxLength; }
    void setPasswordEnabled(bool enable) { m_passwordEnabled = enable; }
    bool isPasswordEnabled() const { return m_passwordEnabled; }
    // Only one printable character other than a space is taken; anything else is ignored.
    void setPasswordStyleText(const char* styleText);
    const std::string& getPasswordStyleText() const { return m_passwordStyleText; }

    void setAttachWithIME(bool attach) { m_attachWithIME = attach; }
    bool getAttachWithIME() const { return m_attachWithIME; }
    void setDetachWithIME(bool detach) { m_detachWithIME = detach; }
    bool getDetachWithIME() const { return m_detachWithIME; }
    void setInsertText(bool insert) { m_insertText = insert; }
    bool getInsertText() const { return m_insertText; }
    void setDeleteBackward(bool deleted) { m_deleteBackward = deleted; }
    bool getDeleteBackward() const { return m_deleteBackward; }

    // What is drawn: the input, its password display or the place-holder.
    const char* getShownString() { return CCLabelTTF::getString(); }

    bool onTextFieldAttachWithIME(CCTextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(CCTextFieldTTF* sender) override;
    bool onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int length) override;
    bool onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* delText, int length) override;

private:
    bool m_maxLengthEnabled = false;
    int m_maxLength = 0;
    bool m_passwordEnabled = false;
    std::string m_passwordStyleText = "*";
    bool m_attachWithIME = false;
    bool m_detachWithIME = false;
    bool m_insertText = false;
    bool m_deleteBackward = false;
};

}  // namespace ui
}  // namespace engine
