#pragma once
// A whole percent 0..100 picked by touch: a horizontal track, a progress image from the
// track's left end up to the percent (cut, not squeezed, when plain), and a thumb with
// normal, pressed and disabled images at the percent.  Track and progress are plain or
// nine-slice sprites; the thumb images are always plain.  A drag follows the finger even
// outside the slider (clamped) and reports the percent on every touch-began hit and move.
#include <string>

#include "extensions/widgets/Widget.h"

namespace engine {
class CCSprite;

namespace ui {

enum SliderEventType : int {
    kSliderEventPercentChanged = 0,
};

typedef void (CCObject::*SEL_SlidPercentChangedEvent)(CCObject* sender, SliderEventType event);

}  // namespace ui
}  // namespace engine

#define sliderpercentchangedselector(_SELECTOR) static_cast<::engine::ui::SEL_SlidPercentChangedEvent>(&_SELECTOR)

namespace engine {
namespace ui {

class Slider : public Widget {
public:
    Slider();
    ~Slider() override;
    static Slider* create();
    static CCObject* createInstance();

    bool init() override;

    // A null or empty name changes nothing.
    void loadBarTexture(const char* fileName, TextureResType texType = kTextureResLocal);
    void loadProgressBarTexture(const char* fileName, TextureResType texType = kTextureResLocal);
    void loadBallTextures(const char* normal, const char* pressed, const char* disabled,
                          TextureResType texType = kTextureResLocal);
    void loadBallTextureNormal(const char* normal, TextureResType texType = kTextureResLocal);
    void loadBallTexturePressed(const char* pressed, TextureResType texType = kTextureResLocal);
    void loadBallTextureDisabled(const char* disabled, TextureResType texType = kTextureResLocal);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_scale9Enabled; }
    void setCapInsetsBarRenderer(const CCRect& capInsets);
    void setCapInsetsProgressBarRenderer(const CCRect& capInsets);
    const CCRect& getCapInsetsBarRenderer() const { return m_capInsetsBarRenderer; }
    const CCRect& getCapInsetsProgressBarRenderer() const { return m_capInsetsProgressBarRenderer; }

    // Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return m_percent; }
    // The percent an x in the slider's own space stands for (not clamped; not finite while
    // the track has no length).
    float getPercentAtPosition(float x) const;
    // The whole percent of a touch at that x: truncated toward zero, then clamped; positive
    // infinity gives 100, negative infinity and NaN give 0.
    static int percentFromFloat(float percent);
    // Events go to (target->*selector)(this, 0) while both are set; the target is not
    // retained.  Clones do not copy it.
    void setPercentEventListener(CCObject* target, SEL_SlidPercentChangedEvent selector);

    float getBarLength() const { return m_barLength; }
    const char* getBarFile() const { return m_textureFile.c_str(); }
    const char* getProgressBarFile() const { return m_progressBarTextureFile.c_str(); }
    const char* getBallNormalFile() const { return m_slidBallNormalTextureFile.c_str(); }
    const char* getBallPressedFile() const { return m_slidBallPressedTextureFile.c_str(); }
    const char* getBallDisabledFile() const { return m_slidBallDisabledTextureFile.c_str(); }
    TextureResType getBarTexType() const { return m_barTexType; }
    CCNode* getBarRenderer() const { return m_barRenderer; }
    CCNode* getProgressBarRenderer() const { return m_progressBarRenderer; }
    CCNode* getBallRenderer() const { return m_slidBallRenderer; }
    CCSprite* getBallNormalRenderer() const { return m_slidBallNormalRenderer; }
    CCSprite* getBallPressedRenderer() const { return m_slidBallPressedRenderer; }
    CCSprite* getBallDisabledRenderer() const { return m_slidBallDisabledRenderer; }

    bool onTouchBegan(CCTouch* touch, CCEvent* event) override;
    void onTouchMoved(CCTouch* touch, CCEvent* event) override;
    void onTouchEnded(CCTouch* touch, CCEvent* event) override;
    void onTouchCancelled(CCTouch* touch, CCEvent* event) override;
    // The track's size.
    const CCSize& getContentSize() const override;
    // Refuses to follow the content size while nine-slice is on.
    void ignoreContentAdaptWithSize(bool ignore) override;
    CCNode* getVirtualRenderer() override { return m_barRenderer; }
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
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    void notifyPercentChanged();

private:
    void barRendererScaleChangedWithSize();
    void progressBarRendererScaleChangedWithSize();
    void loadBall(CCSprite* renderer, std::string& file, TextureResType& type, const char* name,
                  TextureResType texType);
    void showBall(CCSprite* shown);
    void setPercentFromTouch(const CCPoint& worldPoint);

    CCNode* m_barRenderer = nullptr;
    CCNode* m_progressBarRenderer = nullptr;
    CCSize m_progressBarTextureSize;
    CCSprite* m_slidBallNormalRenderer = nullptr;
    CCSprite* m_slidBallPressedRenderer = nullptr;
    CCSprite* m_slidBallDisabledRenderer = nullptr;
    CCNode* m_slidBallRenderer = nullptr;
    float m_barLength = 0;
    int m_percent = 0;
    bool m_scale9Enabled = false;
    bool m_prevIgnoreSize = true;
    std::string m_textureFile;
    std::string m_progressBarTextureFile;
    std::string m_slidBallNormalTextureFile;
    std::string m_slidBallPressedTextureFile;
    std::string m_slidBallDisabledTextureFile;
    CCRect m_capInsetsBarRenderer;
    CCRect m_capInsetsProgressBarRenderer;
    CCObject* m_slidPercentListener = nullptr;
    SEL_SlidPercentChangedEvent m_slidPercentSelector = nullptr;
    TextureResType m_barTexType = kTextureResLocal;
    TextureResType m_progressBarTexType = kTextureResLocal;
    TextureResType m_ballNTexType = kTextureResLocal;
    TextureResType m_ballPTexType = kTextureResLocal;
    TextureResType m_ballDTexType = kTextureResLocal;
};

}  // namespace ui
}  // namespace engine
