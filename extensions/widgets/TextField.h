#pragma once
// The text input widget: an editable text renderer with an optional maximum length (in UTF-8
// characters) and password display, a place-holder, font and text area, the keyboard opened
// by a touch, and four events reporting once per frame what the keyboard did since the last
// frame (attached, detached, text offered, backspace offered).
#include <string>

#include "extensions/widgets/UICCTextField.h"
#include "extensions/widgets/Widget.h"

namespace engine {
namespace ui {

enum TextFieldEventType : int {
    kTextFieldEventAttachWithIME = 0,
    kTextFieldEventDetachWithIME = 1,
    kTextFieldEventInsertText = 2,
    kTextFieldEventDeleteBackward = 3,
};

typedef void (CCObject::*SEL_TextFieldEvent)(CCObject* sender, TextFieldEventType event);

}  // namespace ui
}  // namespace engine

#define textfieldeventselector(_SELECTOR) static_cast<::engine::ui::SEL_TextFieldEvent>(&_SELECTOR)

namespace engine {
namespace ui {

class TextField : public Widget {
public:
    TextField();
    ~TextField() override;
    static TextField* create();
    static CCObject* createInstance();

    bool init() override;
    void onEnter() override;
    // Turns the renderer's flags into events, in the order attach, detach, insert, delete.
    void update(float dt) override;

    // Cut to the maximum length (in characters) while that is switched on; in password mode
    // the text is typed into the renderer again, which raises the insert flag once it is in
    // the scene.
    void setText(const std::string& text);
    const char* getStringValue();
    void setPlaceHolder(const std::string& text);
    const char* getPlaceHolder();
    void setFontSize(int size);
    int getFontSize();
    void setFontName(const std::string& name);
    const char* getFontName();
    // Lasts until the next size fit.
    void setTextAreaSize(const CCSize& size);
    void setTextHorizontalAlignment(int alignment);
    void setTextVerticalAlignment(int alignment);

    void setMaxLengthEnabled(bool enable);
    bool isMaxLengthEnabled();
    // Cuts the current text at once when the switch is on.
    void setMaxLength(int length);
    int getMaxLength();
    void setPasswordEnabled(bool enable);
    bool isPasswordEnabled();
    // Stored as given for cloning, whether or not the renderer takes it.
    void setPasswordStyleText(const char* styleText);
    const std::string& getPasswordStyleText() const { return m_passwordStyleText; }

    void setTouchSize(const CCSize& size);
    CCSize getTouchSize() const;
    // While on, a touch hits the touch-size rectangle placed by the anchor instead of the
    // widget size (bounds included).  Off after construction.
    void setTouchAreaEnabled(bool enable) { m_useTouchArea = enable; }
    bool isTouchAreaEnabled() const { return m_useTouchArea; }
    bool hitTest(const CCPoint& point) override;

    void setAttachWithIME(bool attach);
    bool getAttachWithIME();
    void setDetachWithIME(bool detach);
    bool getDetachWithIME();
    void setInsertText(bool insert);
    bool getInsertText();
    void setDeleteBackward(bool deleted);
    bool getDeleteBackward();

    // The events go to (target->*selector)(this, event) while both are set; the target is
    // not retained.
    void setTextFieldEventListener(CCObject* target, SEL_TextFieldEvent selector);

    // Attaches the keyboard when the base found the widget hit.
    bool onTouchBegan(CCTouch* touch, CCEvent* event) override;
    // Releases the keyboard.
    virtual void didNotSelectSelf();

    void setAnchorPoint(const CCPoint& point) override;
    const CCSize& getContentSize() const override;
    CCNode* getVirtualRenderer() override;
    UICCTextField* getTextFieldRenderer() { return m_textFieldRenderer; }
    std::string getDescription() const override;

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

private:
    void textfieldRendererScaleChangedWithSize();
    void deliver(TextFieldEventType event);

    UICCTextField* m_textFieldRenderer = nullptr;
    float m_touchWidth = 0;
    float m_touchHeight = 0;
    bool m_useTouchArea = false;
    CCObject* m_textFieldEventListener = nullptr;
    SEL_TextFieldEvent m_textFieldEventSelector = nullptr;
    std::string m_passwordStyleText;
};

}  // namespace ui
}  // namespace engine
