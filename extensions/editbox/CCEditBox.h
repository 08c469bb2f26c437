#pragma once
// A single-line text input placed in the scene like any control.  The box draws its
// nine-slice background through the button it derives from; the text, the placeholder and
// the keyboard belong to its platform editor (CCEditBoxImpl), to which it forwards.  A tap
// that starts and ends inside the box starts editing; leaving the scene ends it.
//
// As an input-method delegate the box refuses the keyboard itself (its editor's field takes
// the typing) and listens to the keyboard's show and hide notifications, so that the view
// can be raised while the keyboard would cover the box being edited.
#include <string>

#include "engine/text_input/CCIMEDelegate.h"
#include "extensions/controls/CCControlButton.h"
#include "extensions/editbox/CCEditBoxImpl.h"

namespace engine {
namespace extension {

class CCEditBox : public CCControlButton, public engine::CCIMEDelegate {
public:
    CCEditBox();
    ~CCEditBox() override;

    // An autoreleased box, or null when initialisation fails (a null normal background).
    // Null pressed and disabled backgrounds install nothing for their states.
    static CCEditBox* create(const engine::CCSize& size, CCScale9Sprite* normalBackground,
                             CCScale9Sprite* pressedBackground = nullptr,
                             CCScale9Sprite* disabledBackground = nullptr);
    bool initWithBackground(const engine::CCSize& size, CCScale9Sprite* normalBackground);

    // Null is ignored.
    void setText(const char* text);
    // Never null: "" without an editor or when it answers null.
    const char* getText();
    void setFontName(const char* fontName);
    void setFontSize(int fontSize);
    void setFontColor(const engine::ccColor3B& color);
    void setPlaceholderFontName(const char* fontName);
    void setPlaceholderFontSize(int fontSize);
    void setPlaceholderFontColor(const engine::ccColor3B& color);
    // Null is ignored.
    void setPlaceHolder(const char* text);
    void setMaxLength(int maxLength);
    int getMaxLength();
    void setInputFlag(int inputFlag);
    void setReturnType(int returnType);
    int getScriptEditBoxHandler() const { return m_nScriptEditBoxHandler; }
    // Forwards to the editor's listener (not retained).
    void setDelegate(CCEditBoxListener* delegate);
    CCEditBoxListener* getDelegate();

    void setPosition(const engine::CCPoint& position) override;
    void setAnchorPoint(const engine::CCPoint& anchorPoint) override;
    void setContentSize(const engine::CCSize& size) override;
    void setVisible(bool visible) override;
    void onEnter() override;
    void onExit() override;
    void visit() override;

    void keyboardWillShow(engine::CCIMEKeyboardNotificationInfo& info) override;
    void keyboardDidShow(engine::CCIMEKeyboardNotificationInfo& info) override;
    void keyboardWillHide(engine::CCIMEKeyboardNotificationInfo& info) override;
    void keyboardDidHide(engine::CCIMEKeyboardNotificationInfo& info) override;

    CCEditBoxImpl* getEditBoxImpl() { return m_pEditBoxImpl; }
    // The distance the box last asked the view to move up.
    float getKeyboardAdjustment() const { return m_fAdjustHeight; }

private:
    // The box's own action for a tap that ends inside it.
    void openKeyboardOnTouch(engine::CCObject* sender, int controlEvent);

    CCEditBoxImpl* m_pEditBoxImpl = nullptr;
    std::string m_strFontName;
    int m_nFontSize = -1;
    std::string m_strPlaceholderFontName;
    int m_nPlaceholderFontSize = -1;
    float m_fAdjustHeight = 0.0f;
    int m_nScriptEditBoxHandler = 0;
};

}  // namespace extension
}  // namespace engine
