#pragma once
// An editable one-line system-font label.  While it holds the keyboard it appends typed
// text, deletes the last character on backspace and ends input on a newline; it shows a grey
// placeholder while empty and can hide its input behind bullets (one per byte).
//
// The placeholder is rendered once in the placeholder colour (again only when it or that
// colour changes); input renders in the label's fill colour; drawing switches nothing.
// Typed text is never logged.
#include <string>

#include "engine/labels/CCLabelTTF.h"
#include "engine/text_input/CCIMEDelegate.h"

namespace engine {

class CCTextFieldTTF;

// May refuse each step (answer true) or draw the field itself.
class CCTextFieldDelegate {
public:
    virtual ~CCTextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(CCTextFieldTTF* sender) {
        (void)sender;
        return false;
    }
    virtual bool onTextFieldDetachWithIME(CCTextFieldTTF* sender) {
        (void)sender;
        return false;
    }
    // `text` holds `length` bytes and need not be terminated.
    virtual bool onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int length) {
        (void)sender;
        (void)text;
        (void)length;
        return false;
    }
    virtual bool onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* delText, int length) {
        (void)sender;
        (void)delText;
        (void)length;
        return false;
    }
    virtual bool onDraw(CCTextFieldTTF* sender) {
        (void)sender;
        return false;
    }
};

class CCTextFieldTTF : public CCLabelTTF, public CCIMEDelegate {
public:
    CCTextFieldTTF();
    ~CCTextFieldTTF() override;

    // Null when initialisation fails.
    static CCTextFieldTTF* createWithPlaceHolder(const char* placeholder, const CCSize& dimensions, int alignment,
                                                 const char* fontName, float fontSize);
    static CCTextFieldTTF* createWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);
    bool initWithPlaceHolder(const char* placeholder, const CCSize& dimensions, int alignment, const char* fontName,
                             float fontSize);
    bool initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);

    // Attach: the dispatcher agrees, then the view shows the keyboard.  Detach likewise.
    bool attachWithIME() override;
    bool detachWithIME() override;
    bool attachKeyboard() { return attachWithIME(); }
    bool detachKeyboard() { return detachWithIME(); }

    virtual CCTextFieldDelegate* getDelegate() { return m_pDelegate; }
    virtual void setDelegate(CCTextFieldDelegate* delegate) { m_pDelegate = delegate; }
    // UTF-8 characters of the input.
    virtual int getCharCount() { return m_nCharCount; }
    virtual const ccColor3B& getColorSpaceHolder() { return m_ColorSpaceHolder; }
    virtual void setColorSpaceHolder(const ccColor3B& color);
    virtual void setPlaceHolder(const char* text);
    virtual const char* getPlaceHolder() { return m_placeHolder.c_str(); }
    virtual void setSecureTextEntry(bool value);
    virtual bool isSecureTextEntry() { return m_bSecureTextEntry; }

    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void insertText(const char* text, int length) override;
    void deleteBackward() override;
    const char* getContentText() override { return m_inputText.c_str(); }

    void draw() override;
    // The input (any bytes); the label shows it, its bullets or the placeholder.
    void setString(const char* text) override;
    const char* getString() override { return m_inputText.c_str(); }

private:
    void updateShownText();

    CCTextFieldDelegate* m_pDelegate = nullptr;
    int m_nCharCount = 0;
    std::string m_inputText;
    std::string m_placeHolder;
    ccColor3B m_ColorSpaceHolder{127, 127, 127};
    bool m_bSecureTextEntry = false;
};

}  // namespace engine
