#pragma once
// A push button: a normal, a pressed and a disabled image (plain sprites, or nine-slice
// sprites stretched to the widget size in nine-slice mode) under a system-font title.  It
// changes its look when the widget base switches the press state: the pressed image, or,
// without one, the normal image grown by 0.1 (plain) or greyed (nine-slice); with the press
// action on, the pressed image zooms in and out over 0.05 s.  With the size following the
// content, the button takes the normal image's size only.
#include <string>

#include "extensions/widgets/Widget.h"

namespace engine {
class CCLabelTTF;

namespace ui {

class Button : public Widget {
public:
    Button();
    ~Button() override;
    static Button* create();
    static CCObject* createInstance();

    bool init() override;

    void loadTextures(const char* normal, const char* pressed, const char* disabled,
                      TextureResType texType = kTextureResLocal);
    // A null or empty name changes nothing.
    void loadTextureNormal(const char* normal, TextureResType texType = kTextureResLocal);
    void loadTexturePressed(const char* pressed, TextureResType texType = kTextureResLocal);
    void loadTextureDisabled(const char* disabled, TextureResType texType = kTextureResLocal);
    virtual void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_scale9Enabled; }
    void setCapInsets(const CCRect& capInsets);
    void setCapInsetsNormalRenderer(const CCRect& capInsets);
    void setCapInsetsPressedRenderer(const CCRect& capInsets);
    void setCapInsetsDisabledRenderer(const CCRect& capInsets);
    const CCRect& getCapInsetsNormalRenderer() const { return m_capInsetsNormal; }
    const CCRect& getCapInsetsPressedRenderer() const { return m_capInsetsPressed; }
    const CCRect& getCapInsetsDisabledRenderer() const { return m_capInsetsDisabled; }
    void setPressedActionEnabled(bool enabled) { m_pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return m_pressedActionEnabled; }

    void setTitleText(const std::string& text);
    const char* getTitleText();
    // The colour the title is drawn in (the label's own colour stays white).
    void setTitleColor(const ccColor3B& color);
    const ccColor3B& getTitleColor() const { return m_titleColor; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const char* fontName);
    const char* getTitleFontName() const;
    CCLabelTTF* getTitleRenderer() const { return m_titleRenderer; }

    const char* getNormalFile() const { return m_normalFileName.c_str(); }
    const char* getPressedFile() const { return m_clickedFileName.c_str(); }
    const char* getDisabledFile() const { return m_disabledFileName.c_str(); }
    TextureResType getNormalTexType() const { return m_normalTexType; }
    TextureResType getPressedTexType() const { return m_pressedTexType; }
    TextureResType getDisabledTexType() const { return m_disabledTexType; }
    bool isPressedTextureLoaded() const { return m_pressedTextureLoaded; }
    CCNode* getNormalRenderer() const { return m_buttonNormalRenderer; }
    CCNode* getPressedRenderer() const { return m_buttonClickedRenderer; }
    CCNode* getDisabledRenderer() const { return m_buttonDisableRenderer; }

    // Also re-centres the title for the current size.
    void setAnchorPoint(const CCPoint& point) override;
    // The normal image's size after its last load.
    const CCSize& getContentSize() const override { return m_normalTextureSize; }
    // Refuses to follow the content size while nine-slice is on.
    void ignoreContentAdaptWithSize(bool ignore) override;
    // The disabled image when not bright; else the normal or pressed image by bright style,
    // null for no style.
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
    // The three states: 0 normal, 1 pressed, 2 disabled.
    void loadState(int state, const char* name, TextureResType texType);
    void fitState(int state);

    CCNode* m_buttonNormalRenderer = nullptr;
    CCNode* m_buttonClickedRenderer = nullptr;
    CCNode* m_buttonDisableRenderer = nullptr;
    CCLabelTTF* m_titleRenderer = nullptr;
    std::string m_normalFileName;
    std::string m_clickedFileName;
    std::string m_disabledFileName;
    bool m_prevIgnoreSize = true;
    bool m_scale9Enabled = false;
    CCRect m_capInsetsNormal;
    CCRect m_capInsetsPressed;
    CCRect m_capInsetsDisabled;
    TextureResType m_normalTexType = kTextureResLocal;
    TextureResType m_pressedTexType = kTextureResLocal;
    TextureResType m_disabledTexType = kTextureResLocal;
    CCSize m_normalTextureSize;
    CCSize m_pressedTextureSize;
    CCSize m_disabledTextureSize;
    bool m_pressedActionEnabled = false;
    ccColor3B m_titleColor{255, 255, 255};
    float m_normalTextureScaleXInSize = 1;
    float m_normalTextureScaleYInSize = 1;
    float m_pressedTextureScaleXInSize = 1;
    float m_pressedTextureScaleYInSize = 1;
    bool m_pressedTextureLoaded = false;
};

}  // namespace ui
}  // namespace engine
