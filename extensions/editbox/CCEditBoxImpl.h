#pragma once
// The platform editor behind an edit box: it holds the text, the placeholder and the
// keyboard, and the box forwards nearly every operation to it.  On Linux the editor is
// CCEditBoxImplLinux (extensions/editbox/linux/); tests install a recording editor through
// setEditBoxImplFactory.
#include <functional>
#include <string>

#include "engine/base/ccTypes.h"
#include "engine/math/CCGeometry.h"

namespace engine {
namespace extension {

class CCEditBox;

// Keyboard kinds (stored; a desktop keyboard has one kind).
enum EditBoxKeyboardMode {
    kEditBoxInputModeAny = 0,
    kEditBoxInputModeEmailAddr = 1,
    kEditBoxInputModeNumeric = 2,
    kEditBoxInputModePhoneNumber = 3,
    kEditBoxInputModeUrl = 4,
    kEditBoxInputModeDecimal = 5,
};

// Text flags: 0 turns secure (password) entry on; the others are stored.
enum EditBoxTextFlag {
    kEditBoxInputFlagPassword = 0,
    kEditBoxInputFlagSensitive = 1,
    kEditBoxInputFlagInitialCapsWord = 2,
    kEditBoxInputFlagInitialCapsSentence = 3,
    kEditBoxInputFlagInitialCapsAllCharacters = 4,
};

// Return key kinds (stored).
enum EditBoxReturnKey {
    kKeyboardReturnTypeDefault = 0,
    kKeyboardReturnTypeDone = 1,
    kKeyboardReturnTypeSend = 2,
    kKeyboardReturnTypeSearch = 3,
    kKeyboardReturnTypeGo = 4,
};

// Receives the editing notifications of a box.  Nothing in the system installs one; screens
// and tests may, with CCEditBox::setDelegate.
class CCEditBoxListener {
public:
    virtual ~CCEditBoxListener() = default;
    virtual void onEditingBegan(CCEditBox* editBox) { (void)editBox; }
    virtual void onEditingEnded(CCEditBox* editBox) { (void)editBox; }
    virtual void onTextChanged(CCEditBox* editBox, const std::string& text) = 0;
    virtual void onReturn(CCEditBox* editBox) = 0;
};

class CCEditBoxImpl {
public:
    explicit CCEditBoxImpl(CCEditBox* editBox) : m_pEditBox(editBox) {}
    virtual ~CCEditBoxImpl() = default;
    CCEditBoxImpl(const CCEditBoxImpl&) = delete;
    CCEditBoxImpl& operator=(const CCEditBoxImpl&) = delete;

    virtual bool initWithSize(const engine::CCSize& size) = 0;
    virtual void setFont(const char* fontName, int fontSize) = 0;
    virtual void setFontColor(const engine::ccColor3B& color) = 0;
    virtual void setPlaceholderFont(const char* fontName, int fontSize) = 0;
    virtual void setPlaceholderFontColor(const engine::ccColor3B& color) = 0;
    virtual void setInputMode(int inputMode) = 0;
    virtual void setInputFlag(int inputFlag) = 0;
    virtual void setMaxLength(int maxLength) = 0;
    virtual int getMaxLength() = 0;
    virtual void setReturnType(int returnType) = 0;
    virtual bool isEditing() = 0;
    virtual void setText(const char* text) = 0;
    // May answer null.
    virtual const char* getText() = 0;
    virtual void setPlaceHolder(const char* text) = 0;
    virtual void doAnimationWhenKeyboardMove(float duration, float distance) = 0;
    virtual void openKeyboard() = 0;
    virtual void closeKeyboard() = 0;
    virtual void setPosition(const engine::CCPoint& position) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setContentSize(const engine::CCSize& size) = 0;
    virtual void setAnchorPoint(const engine::CCPoint& anchorPoint) = 0;
    virtual void visit() = 0;
    virtual void onEnter() = 0;

    CCEditBoxListener* getDelegate() { return m_pDelegate; }
    void setDelegate(CCEditBoxListener* delegate) { m_pDelegate = delegate; }
    CCEditBox* getCCEditBox() { return m_pEditBox; }

protected:
    CCEditBoxListener* m_pDelegate = nullptr;
    CCEditBox* m_pEditBox = nullptr;
};

// The platform's editor for a box (the Linux editor unless a test installed a factory).
// Owned by the caller.
CCEditBoxImpl* newEditBoxImpl(CCEditBox* editBox);

// Tests: makes newEditBoxImpl use `factory` (an empty function restores the platform's).
// Answers the factory it replaces.
using EditBoxImplFactory = std::function<CCEditBoxImpl*(CCEditBox*)>;
EditBoxImplFactory setEditBoxImplFactory(EditBoxImplFactory factory);

}  // namespace extension
}  // namespace engine
