/*
 * Draws a check box from five sprites held in one array, where the press state and the selected
 * flag together decide which are visible. Images enter through loadImage, which remembers name and
 * type, fills the sprite and then reapplies fit, anchor, flips and colour. A release over the box
 * flips the selected flag and calls the listener, and the press-state handlers read the same flag
 * to choose a cross. Methods that touch the array expect initRenderer to have filled it.
 */
#include "extensions/widgets/CheckBox.h"

#include "engine/touch/CCTouch.h"
#include "extensions/widgets/WidgetRenderers.h"

namespace engine {
namespace ui {

CheckBox::CheckBox() = default;

CheckBox::~CheckBox() {
    m_selectedStateEventListener = nullptr;
    m_selectedStateEventSelector = nullptr;
}

CheckBox* CheckBox::create() {
    CheckBox* box = new CheckBox();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

CCObject* CheckBox::createInstance() { return create(); }

bool CheckBox::init() {
    if (!Widget::init()) return false;
    // The flag starts out true in the class, so this call passes the equality test in
    // setSelectedState and really hides the cross. With a flag that started false it would return
    // early and leave the cross visible on an unselected box. It also needs the cross sprite, so
    // it has to come after the base init.
    setSelectedState(false);
    setTouchEnabled(true);
    return true;
}

std::string CheckBox::getDescription() const { return "CheckBox"; }

void CheckBox::initRenderer() {
    // The loop variable is a reference to the array slot, so the assignment fills the member. All
    // five sprites share z-order -1 and are added in enum order, which puts each cross after the
    // backgrounds it belongs to. The qualified addChild bypasses any override in Widget.
    for (CCSprite*& renderer : m_renderers) {
        renderer = CCSprite::createEmpty();
        CCNodeRGBA::addChild(renderer, -1, -1);
    }
}

void CheckBox::loadTextures(const char* backGround, const char* backGroundSelected, const char* cross,
                            const char* backGroundDisabled, const char* frontCrossDisabled, TextureResType texType) {
    loadTextureBackGround(backGround, texType);
    loadTextureBackGroundSelected(backGroundSelected, texType);
    loadTextureFrontCross(cross, texType);
    loadTextureBackGroundDisabled(backGroundDisabled, texType);
    loadTextureFrontCrossDisabled(frontCrossDisabled, texType);
}

void CheckBox::loadTextureBackGround(const char* name, TextureResType texType) {
    loadImage(kBackGround, name, texType);
}
void CheckBox::loadTextureBackGroundSelected(const char* name, TextureResType texType) {
    loadImage(kBackGroundSelected, name, texType);
}
void CheckBox::loadTextureFrontCross(const char* name, TextureResType texType) {
    loadImage(kFrontCross, name, texType);
}
void CheckBox::loadTextureBackGroundDisabled(const char* name, TextureResType texType) {
    loadImage(kBackGroundDisabled, name, texType);
}
void CheckBox::loadTextureFrontCrossDisabled(const char* name, TextureResType texType) {
    loadImage(kFrontCrossDisabled, name, texType);
}

// Shared path of the five loaders. Name and type are stored because copySpecialProperties replays
// them on a clone. The fit comes after the load since it reads the new content size. Anchor and
// flips are reapplied to the whole set, colour and opacity only to the sprite just loaded.
void CheckBox::loadImage(Image image, const char* name, TextureResType texType) {
    if (name == nullptr || name[0] == '\0') return;
    m_names[image] = name;
    m_types[image] = texType;
    renderers::loadImage(m_renderers[image], false, name, texType);
    fitImage(image);
    updateAnchorPoint();
    updateFlippedX();
    updateFlippedY();
    updateRGBAToRenderer(m_renderers[image]);
}

// When the widget follows its content, each sprite stays at scale 1 and the background alone
// writes m_size: a 40 x 40 background with a 60 x 60 cross gives a 40 x 40 widget. With a custom
// size, each sprite is fitted to m_size from its own content size, so images of different sizes
// end up covering the same box.
void CheckBox::fitImage(Image image) {
    CCSprite* renderer = m_renderers[image];
    if (m_ignoreSize) {
        renderer->setScale(1.0f);
        if (image == kBackGround) m_size = renderer->getContentSize();
        return;
    }
    renderers::scaleToFit(renderer, renderer->getContentSize(), m_size);
}

void CheckBox::onSizeChanged() {
    Widget::onSizeChanged();
    for (int i = 0; i < kImages; ++i) fitImage(static_cast<Image>(i));
}

// This is the sprite's own size, which a custom widget size does not change; the size in use is
// m_size.
const CCSize& CheckBox::getContentSize() const { return m_renderers[kBackGround]->getContentSize(); }

CCNode* CheckBox::getVirtualRenderer() { return m_renderers[kBackGround]; }

void CheckBox::setSelectedState(bool selected) {
    // An unchanged state returns before touching the cross, so its visibility is left to the
    // press-state handlers.
    if (selected == m_isSelected) return;
    m_isSelected = selected;
    m_renderers[kFrontCross]->setVisible(selected);
}

void CheckBox::setSelectedEventListener(CCObject* target, SEL_SelectedStateEvent selector) {
    m_selectedStateEventListener = target;
    m_selectedStateEventSelector = selector;
}

void CheckBox::selectedEvent() {
    // Both halves of the callback are needed: the selector is a member pointer that can only be
    // called on a target object.
    if (m_selectedStateEventListener != nullptr && m_selectedStateEventSelector != nullptr) {
        (m_selectedStateEventListener->*m_selectedStateEventSelector)(this, kCheckBoxStateEventSelected);
    }
}

void CheckBox::unSelectedEvent() {
    if (m_selectedStateEventListener != nullptr && m_selectedStateEventSelector != nullptr) {
        (m_selectedStateEventListener->*m_selectedStateEventSelector)(this, kCheckBoxStateEventUnselected);
    }
}

// Replaces the widget's end of a touch: a release over the box reports ended, then toggles
// and reports the new state; a release elsewhere reports nothing (no canceled event).
void CheckBox::onTouchEnded(CCTouch* touch, CCEvent*) {
    if (touch != nullptr) m_touchEndPos = touch->getLocation();
    // Focus decides whether the release counts, so it is read before setFocused(false) below. For
    // a selected box the order is: touch ended reported, flag set to false and cross hidden, then
    // event 1 sent. The state changes before the event, so a listener that calls getSelectedState
    // already gets the new value.
    if (m_focus) {
        releaseUpEvent();
        if (m_isSelected) {
            setSelectedState(false);
            unSelectedEvent();
        } else {
            setSelectedState(true);
            selectedEvent();
        }
    }
    setFocused(false);
    // The parent hears of the end of the touch whether or not the box toggled.
    if (Widget* parent = getWidgetParent()) parent->checkChildInfo(kTouchEventEnded, this, m_touchEndPos);
}

void CheckBox::onPressStateChangedToNormal() {
    m_renderers[kBackGround]->setVisible(true);
    m_renderers[kBackGroundSelected]->setVisible(false);
    m_renderers[kBackGroundDisabled]->setVisible(false);
    m_renderers[kFrontCrossDisabled]->setVisible(false);
    // The cross is only ever turned on here; for an unselected box setSelectedState has already
    // hidden it.
    if (m_isSelected) m_renderers[kFrontCross]->setVisible(true);
}

// The normal cross is left as it is, so a selected box keeps its cross over the pressed
// background.
void CheckBox::onPressStateChangedToPressed() {
    m_renderers[kBackGround]->setVisible(false);
    m_renderers[kBackGroundSelected]->setVisible(true);
    m_renderers[kBackGroundDisabled]->setVisible(false);
    m_renderers[kFrontCrossDisabled]->setVisible(false);
}

void CheckBox::onPressStateChangedToDisabled() {
    m_renderers[kBackGround]->setVisible(false);
    m_renderers[kBackGroundSelected]->setVisible(false);
    // The normal cross is hidden whatever the flag says, as the disabled cross stands in for it on
    // a selected box.
    m_renderers[kFrontCross]->setVisible(false);
    m_renderers[kBackGroundDisabled]->setVisible(true);
    if (m_isSelected) m_renderers[kFrontCrossDisabled]->setVisible(true);
}

void CheckBox::setAnchorPoint(const CCPoint& point) {
    Widget::setAnchorPoint(point);
    for (Image image : {kBackGround, kBackGroundSelected, kBackGroundDisabled, kFrontCross, kFrontCrossDisabled}) {
        m_renderers[image]->setAnchorPoint(point);
    }
}

void CheckBox::updateFlippedX() {
    for (CCSprite* renderer : m_renderers) renderer->setFlipX(m_flipX);
}

void CheckBox::updateFlippedY() {
    for (CCSprite* renderer : m_renderers) renderer->setFlipY(m_flipY);
}

void CheckBox::updateTextureColor() {
    for (CCSprite* renderer : m_renderers) updateColorToRenderer(renderer);
}

void CheckBox::updateTextureOpacity() {
    for (CCSprite* renderer : m_renderers) updateOpacityToRenderer(renderer);
}

void CheckBox::updateTextureRGBA() {
    for (CCSprite* renderer : m_renderers) updateRGBAToRenderer(renderer);
}

Widget* CheckBox::createCloneInstance() { return create(); }

// Images the model never loaded have empty names, which loadImage skips, so the clone's sprite
// stays empty too. The state is copied through the silent setter, so cloning sends no selection
// event.
void CheckBox::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<CheckBox*>(widget);
    if (model == nullptr) return;
    for (int i = 0; i < kImages; ++i) {
        loadImage(static_cast<Image>(i), model->m_names[i].c_str(), model->m_types[i]);
    }
    setSelectedState(model->m_isSelected);
}

}  // namespace ui
}  // namespace engine
