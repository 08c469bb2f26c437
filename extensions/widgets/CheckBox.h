#pragma once
// A two-state box toggled by a tap released over it: a background with a pressed and a
// disabled look, and a cross (with its own disabled look) shown while selected.  All five
// images are plain sprites.  A touch that leaves the box toggles nothing and, unlike the
// widget base, reports nothing at its end.  The selection listener hears 0 selected and
// 1 unselected; setSelectedState changes the state silently.
#include <string>

#include "extensions/widgets/Widget.h"

namespace engine {
class CCSprite;

namespace ui {

enum CheckBoxEventType : int {
    kCheckBoxStateEventSelected = 0,
    kCheckBoxStateEventUnselected = 1,
};

class CheckBox;
typedef void (CCObject::*SEL_SelectedStateEvent)(CCObject* sender, CheckBoxEventType event);

}  // namespace ui
}  // namespace engine

#define checkboxselectedeventselector(_SELECTOR) static_cast<::engine::ui::SEL_SelectedStateEvent>(&_SELECTOR)

namespace engine {
namespace ui {

class CheckBox : public Widget {
public:
    CheckBox();
    ~CheckBox() override;
    static CheckBox* create();
    static CCObject* createInstance();

    bool init() override;

    void loadTextures(const char* backGround, const char* backGroundSelected, const char* cross,
                      const char* backGroundDisabled, const char* frontCrossDisabled,
                      TextureResType texType = kTextureResLocal);
    // A null or empty name changes nothing.
    void loadTextureBackGround(const char* name, TextureResType texType = kTextureResLocal);
    void loadTextureBackGroundSelected(const char* name, TextureResType texType = kTextureResLocal);
    void loadTextureFrontCross(const char* name, TextureResType texType = kTextureResLocal);
    void loadTextureBackGroundDisabled(const char* name, TextureResType texType = kTextureResLocal);
    void loadTextureFrontCrossDisabled(const char* name, TextureResType texType = kTextureResLocal);

    // No event.
    void setSelectedState(bool selected);
    bool getSelectedState() const { return m_isSelected; }
    // Events go to (target->*selector)(this, event) while both are set; the target is not
    // retained.  Clones do not copy it.
    void setSelectedEventListener(CCObject* target, SEL_SelectedStateEvent selector);

    // The image names and types, in the order background, background selected, cross,
    // background disabled, cross disabled.
    enum Image { kBackGround = 0, kBackGroundSelected, kFrontCross, kBackGroundDisabled, kFrontCrossDisabled };
    const char* getImageFile(Image image) const { return m_names[image].c_str(); }
    TextureResType getImageTexType(Image image) const { return m_types[image]; }
    CCSprite* getImageRenderer(Image image) const { return m_renderers[image]; }

    void setAnchorPoint(const CCPoint& point) override;
    // The background's size.
    const CCSize& getContentSize() const override;
    void onTouchEnded(CCTouch* touch, CCEvent* event) override;
    // The background in every state.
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

    void selectedEvent();
    void unSelectedEvent();

private:
    void loadImage(Image image, const char* name, TextureResType texType);
    // The fit of one image; only the background decides the widget size.
    void fitImage(Image image);

    static constexpr int kImages = 5;
    CCSprite* m_renderers[kImages] = {};
    bool m_isSelected = true;
    CCObject* m_selectedStateEventListener = nullptr;
    SEL_SelectedStateEvent m_selectedStateEventSelector = nullptr;
    TextureResType m_types[kImages] = {kTextureResLocal, kTextureResLocal, kTextureResLocal, kTextureResLocal,
                                       kTextureResLocal};
    std::string m_names[kImages];
};

}  // namespace ui
}  // namespace engine
