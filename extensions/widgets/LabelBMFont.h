#pragma once
// A text in a bitmap font, drawn by one bitmap-font label.  The widget keeps the font file
// name and the text itself, so the text can come before the font; every font change makes a
// new renderer and shows the stored text in it.
//
// A font file that cannot be loaded leaves the new, empty renderer in place: nothing is
// drawn, the text and the file name stay stored, and a later good font shows the text.
#include <string>

#include "extensions/widgets/Widget.h"

namespace engine {
class CCLabelBMFont;

namespace ui {

class LabelBMFont : public Widget {
public:
    LabelBMFont();
    ~LabelBMFont() override;
    static LabelBMFont* create();
    static CCObject* createInstance();

    // A null or empty name changes nothing.
    void setFntFile(const char* fileName);
    const char* getFntFile() const { return m_fntFileName.c_str(); }
    // A null text changes nothing; an empty one is passed on.
    void setText(const char* text);
    const char* getStringValue() const { return m_stringValue.c_str(); }
    bool isFntFileLoaded() const { return m_fntFileHasInit; }

    void setAnchorPoint(const CCPoint& point) override;
    // The renderer's size.
    const CCSize& getContentSize() const override;
    CCNode* getVirtualRenderer() override;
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
    void labelBMFontScaleChangedWithSize();

    CCLabelBMFont* m_labelBMFontRenderer = nullptr;
    bool m_fntFileHasInit = false;
    std::string m_fntFileName;
    std::string m_stringValue;
};

}  // namespace ui
}  // namespace engine
