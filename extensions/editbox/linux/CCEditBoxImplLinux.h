#pragma once
// The Linux editor of an edit box.  While not editing the box shows two labels: the text (one
// "●" per byte for a password) or, when the text is empty, the grey placeholder.  While
// editing both hide and an editing label shows the text, or its mask, with a caret "|",
// clipped to the box's width less 10 with the end kept visible; it renders once per accepted
// change and not at all while idle.  The text lives in the box's EditBoxTextField.
//
// Fonts follow the labels' font rule: an empty name, or a name the system does not know,
// renders with the system font.
#include "engine/labels/CCLabelTTF.h"
#include "extensions/editbox/CCEditBoxImpl.h"
#include "extensions/editbox/linux/EditBoxTextField.h"

namespace engine {
namespace extension {

class CCEditBoxImplLinux : public CCEditBoxImpl {
public:
    // The labels' z order in the box.
    static constexpr int kLabelZOrder = 9999;
    static const engine::ccColor3B kPlaceholderColor;

    explicit CCEditBoxImplLinux(CCEditBox* editBox);
    ~CCEditBoxImplLinux() override;

    bool initWithSize(const engine::CCSize& size) override;
    void setFont(const char* fontName, int fontSize) override;
    void setFontColor(const engine::ccColor3B& color) override;
    // Does nothing: the placeholder takes its font from setFont.
    void setPlaceholderFont(const char* fontName, int fontSize) override;
    void setPlaceholderFontColor(const engine::ccColor3B& color) override;
    void setInputMode(int inputMode) override;
    void setInputFlag(int inputFlag) override;
    void setMaxLength(int maxLength) override;
    int getMaxLength() override;
    void setReturnType(int returnType) override;
    bool isEditing() override;
    // Refused (one log line, no text) when not valid UTF-8 or longer than 4 KiB.
    void setText(const char* text) override;
    const char* getText() override;
    void setPlaceHolder(const char* text) override;
    void doAnimationWhenKeyboardMove(float duration, float distance) override;
    void openKeyboard() override;
    void closeKeyboard() override;
    void setPosition(const engine::CCPoint& position) override;
    void setVisible(bool) override {}
    void setContentSize(const engine::CCSize& size) override;
    void setAnchorPoint(const engine::CCPoint& anchorPoint) override;
    void visit() override {}
    void onEnter() override;

    // The end of an editing period: the field hides and the labels take over.
    virtual void onEndEditing();

    // Called by the field.
    void fieldTextChanged();
    void fieldBeganEditing();
    void fieldEndedEditing();

    engine::CCLabelTTF* textLabel() { return m_pLabel; }
    engine::CCLabelTTF* placeholderLabel() { return m_pLabelPlaceHolder; }
    engine::CCLabelTTF* editingLabel() { return m_pEditingLabel; }
    EditBoxTextField* textField() { return m_pField; }
    // The width text may take in a label: content width - 10, never below 0.
    float textWidthLimit() const;

private:
    void createLabels(const engine::CCSize& size);
    void placeLabels();
    void placeTextField();
    void showInactiveText();
    void refreshEditingLabel();
    void clipLabel(engine::CCLabelTTF* label, bool keepEnd);

    engine::CCLabelTTF* m_pLabel = nullptr;
    engine::CCLabelTTF* m_pLabelPlaceHolder = nullptr;
    engine::CCLabelTTF* m_pEditingLabel = nullptr;
    engine::CCSize m_tContentSize;
    engine::CCPoint m_obPosition;
    engine::CCPoint m_obAnchorPoint{0.5f, 0.5f};
    EditBoxTextField* m_pField = nullptr;
};

}  // namespace extension
}  // namespace engine
