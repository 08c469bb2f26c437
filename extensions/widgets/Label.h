#pragma once
// A system-font text widget.  The widget either takes the size of its rendered text, or lays
// the text out in a box of its custom size and scales the renderer by the ratio of that size
// to the rendered size.  With touch-scale on, a touch-enabled label grows by 0.5 on each axis
// (an addition to its normal scales) while pressed.
#include <string>

#include "extensions/widgets/Widget.h"

namespace engine {
class CCLabelTTF;

namespace ui {

class Label : public Widget {
public:
    Label();
    ~Label() override;
    static Label* create();
    static CCObject* createInstance();

    bool init() override;

    // An empty text is set like any other.
    void setText(const std::string& text);
    const char* getStringValue();
    void setFontSize(int size);
    int getFontSize() const { return m_fontSize; }
    // A file path is accepted as a font name too (the reader decides which names are paths).
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_fontName; }
    // Lasts only for the call: the size fit sets the dimensions again.
    void setTextAreaSize(const CCSize& size);
    const CCSize& getTextAreaSize() const;
    void setTextHorizontalAlignment(int alignment);
    int getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(int alignment);
    int getTextVerticalAlignment() const;
    void setTouchScaleChangeEnabled(bool enabled) { m_touchScaleChangeEnabled = enabled; }
    bool isTouchScaleChangeEnabled() const { return m_touchScaleChangeEnabled; }
    float getNormalScaleX() const { return m_normalScaleValueX; }
    float getNormalScaleY() const { return m_normalScaleValueY; }

    void setAnchorPoint(const CCPoint& point) override;
    // The renderer's size.
    const CCSize& getContentSize() const override;
    CCNode* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    void updateFlippedX() override;
    void updateFlippedY() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

private:
    void labelScaleChangedWithSize();

    bool m_touchScaleChangeEnabled = false;
    float m_normalScaleValueX = 1.0f;
    float m_normalScaleValueY = 1.0f;
    // What the setters were last given; the renderer starts from the text label's defaults.
    std::string m_fontName = "Thonburi";
    int m_fontSize = 10;
    float m_onSelectedScaleOffset = 0.5f;
    CCLabelTTF* m_labelRenderer = nullptr;
};

}  // namespace ui
}  // namespace engine
