#pragma once
// A widget showing one image (a file or a frame of the sprite-frame cache), either as a plain
// sprite scaled to the widget size or as a nine-slice sprite stretched to it with cap insets.
// It follows the widget's colour, opacity and flips.  While nine-slice is on the widget never
// follows the image size; switching it off restores the earlier choice.
#include <string>

#include "extensions/widgets/Widget.h"

namespace engine {
namespace ui {

class ImageView : public Widget {
public:
    ImageView();
    ~ImageView() override;
    static ImageView* create();
    static CCObject* createInstance();

    // A null or empty name changes nothing.
    void loadTexture(const char* fileName, TextureResType texType = kTextureResLocal);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_scale9Enabled; }
    void setCapInsets(const CCRect& capInsets);
    const CCRect& getCapInsets() const { return m_capInsets; }
    const char* getTextureFile() const { return m_textureFile.c_str(); }
    TextureResType getTextureResType() const { return m_imageTexType; }

    void setAnchorPoint(const CCPoint& point) override;
    // The image's size after the last load.
    const CCSize& getContentSize() const override { return m_imageTextureSize; }
    // Refuses to follow the image size while nine-slice is on.
    void ignoreContentAdaptWithSize(bool ignore) override;
    CCNode* getVirtualRenderer() override { return m_imageRenderer; }
    std::string getDescription() const override;

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    void updateFlippedX() override;
    void updateFlippedY() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

private:
    void imageTextureScaleChangedWithSize();

    bool m_scale9Enabled = false;
    bool m_prevIgnoreSize = true;
    CCRect m_capInsets;
    CCNode* m_imageRenderer = nullptr;
    std::string m_textureFile;
    TextureResType m_imageTexType = kTextureResLocal;
    CCSize m_imageTextureSize;
};

}  // namespace ui
}  // namespace engine
