#pragma once
// A bar that shows a whole percent as the visible part of one image, growing from the left
// (direction 0) or from the right (direction 1).  A plain image is cut to the percent through
// its texture rectangle; a nine-slice image is stretched to the percent of the bar length.
// It takes no touches of its own.  Percents outside 0..100, and any percent while the bar has
// no length, are ignored (unlike the slider, which clamps).
#include <string>

#include "extensions/widgets/Widget.h"

namespace engine {
namespace ui {

enum LoadingBarType : int {
    kLoadingBarTypeLeft = 0,
    kLoadingBarTypeRight = 1,
};

class LoadingBar : public Widget {
public:
    LoadingBar();
    ~LoadingBar() override;
    static LoadingBar* create();
    static CCObject* createInstance();

    // Values other than 0 and 1 are stored and change nothing.
    void setDirection(int direction);
    int getDirection() const { return m_barType; }
    // A null or empty name changes nothing.  A freshly loaded plain image shows whole until the
    // percent is set again.
    void loadTexture(const char* fileName, TextureResType texType = kTextureResLocal);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_scale9Enabled; }
    void setCapInsets(const CCRect& capInsets);
    const CCRect& getCapInsets() const { return m_capInsets; }
    void setPercent(int percent);
    int getPercent() const { return m_percent; }
    float getBarLength() const { return m_totalLength; }
    const char* getTextureFile() const { return m_textureFile.c_str(); }
    TextureResType getTextureResType() const { return m_renderBarTexType; }

    // The image's size after its last load, not the cut size.
    const CCSize& getContentSize() const override { return m_barRendererTextureSize; }
    void ignoreContentAdaptWithSize(bool ignore) override;
    CCNode* getVirtualRenderer() override { return m_barRenderer; }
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
    void updateBarRendererScale();
    void updateScale9Width();
    // Anchor and flip of the direction (0 or 1; other values change nothing).
    void applyDirectionLook();
    void placeByDirection();

    int m_barType = kLoadingBarTypeLeft;
    int m_percent = 100;
    float m_totalLength = 0;
    CCNode* m_barRenderer = nullptr;
    TextureResType m_renderBarTexType = kTextureResLocal;
    CCSize m_barRendererTextureSize;
    bool m_scale9Enabled = false;
    bool m_prevIgnoreSize = true;
    CCRect m_capInsets;
    std::string m_textureFile;
};

}  // namespace ui
}  // namespace engine
