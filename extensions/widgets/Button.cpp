/*
 * Draws a button from three image nodes, for the normal, pressed and disabled states, with a title
 * label above them. loadState records each image's file, texture type and natural size, and
 * fitState derives the scales that fit it to the widget. The press-state handlers then switch
 * visibility and zoom relative to those stored scales. Switching between plain and nine-slice
 * images replaces the three nodes and reloads them from the recorded names, so code must not hold
 * on to an old node. initRenderer has to run before the other methods, which use the nodes without
 * testing them.
 */
#include "extensions/widgets/Button.h"

#include "engine/actions/CCIntervalActions.h"
#include "engine/labels/CCLabelTTF.h"
#include "extensions/widgets/WidgetRenderers.h"

namespace engine {
namespace ui {

namespace {
// The zoom of a pressed image, and the grey of a nine-slice normal image standing in for a
// missing pressed image.
constexpr float kZoomTime = 0.05f;
// Added to the fitted scale, not multiplied: 1.0 becomes 1.1 and 0.5 becomes 0.6, so a strongly
// shrunk image grows more in proportion.
constexpr float kZoomStep = 0.1f;
const ccColor3B kPressedGrey{166, 166, 166};

// Selectors for loadState and fitState, which treat a value other than the first two as disabled.
enum { kNormal = 0, kPressed = 1, kDisabled = 2 };
}  // namespace

Button::Button() = default;

Button::~Button() = default;

// Returns null when init fails. The new button is handed to the autorelease pool, so a caller that
// wants to keep it must retain it or add it to a parent.
Button* Button::create() {
    Button* button = new Button();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

CCObject* Button::createInstance() { return create(); }

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

std::string Button::getDescription() const { return "Button"; }

// The images share z-order -2 and the title has -1, so the title draws over whichever image is
// showing, and children added at 0 or above draw over both. The qualified calls go straight to
// CCNodeRGBA, past any override of addChild.
void Button::initRenderer() {
    m_buttonNormalRenderer = CCSprite::createEmpty();
    m_buttonClickedRenderer = CCSprite::createEmpty();
    m_buttonDisableRenderer = CCSprite::createEmpty();
    m_titleRenderer = CCLabelTTF::createEmpty();
    CCNodeRGBA::addChild(m_buttonNormalRenderer, -2, -1);
    CCNodeRGBA::addChild(m_buttonClickedRenderer, -2, -1);
    CCNodeRGBA::addChild(m_buttonDisableRenderer, -2, -1);
    CCNodeRGBA::addChild(m_titleRenderer, -1, -1);
}

void Button::loadTextures(const char* normal, const char* pressed, const char* disabled, TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(pressed, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::loadTextureNormal(const char* normal, TextureResType texType) { loadState(kNormal, normal, texType); }

void Button::loadTexturePressed(const char* pressed, TextureResType texType) { loadState(kPressed, pressed, texType); }

void Button::loadTextureDisabled(const char* disabled, TextureResType texType) {
    loadState(kDisabled, disabled, texType);
}

// Shared by the three loaders; the state picks which node and which set of fields to work on. A
// null or empty name changes nothing, so it cannot be used to clear an image.
void Button::loadState(int state, const char* name, TextureResType texType) {
    if (name == nullptr || name[0] == '\0') return;
    CCNode* renderer = state == kNormal ? m_buttonNormalRenderer
                       : state == kPressed ? m_buttonClickedRenderer
                                           : m_buttonDisableRenderer;
    std::string& fileName = state == kNormal ? m_normalFileName : state == kPressed ? m_clickedFileName : m_disabledFileName;
    TextureResType& type = state == kNormal ? m_normalTexType : state == kPressed ? m_pressedTexType : m_disabledTexType;
    const CCRect& insets = state == kNormal ? m_capInsetsNormal : state == kPressed ? m_capInsetsPressed : m_capInsetsDisabled;
    CCSize& textureSize = state == kNormal    ? m_normalTextureSize
                          : state == kPressed ? m_pressedTextureSize
                                              : m_disabledTextureSize;
    fileName = name;
    type = texType;
    renderers::loadImage(renderer, m_scale9Enabled, name, texType);
    // Set again after each load, so the stored insets hold for the new image.
    if (m_scale9Enabled) renderers::nineSlice(renderer)->setCapInsets(insets);
    // Measured before fitState, which works from this recorded size.
    textureSize = renderer->getContentSize();
    fitState(state);
    updateAnchorPoint();
    updateFlippedX();
    updateFlippedY();
    // Gives the new image the widget's current colour and opacity.
    updateRGBAToRenderer(renderer);
    if (state == kPressed) m_pressedTextureLoaded = true;
}

// The fit of one state image to the widget size.  Only the normal image decides the widget
// size when it follows the content; the disabled image keeps no scales.
void Button::fitState(int state) {
    CCNode* renderer = state == kNormal ? m_buttonNormalRenderer
                       : state == kPressed ? m_buttonClickedRenderer
                                           : m_buttonDisableRenderer;
    const CCSize& textureSize = state == kNormal    ? m_normalTextureSize
                                : state == kPressed ? m_pressedTextureSize
                                                    : m_disabledTextureSize;
    // The disabled image has no stored scales, so its pointers are null and storeScales skips
    // them.
    float* scaleX = state == kNormal ? &m_normalTextureScaleXInSize
                    : state == kPressed ? &m_pressedTextureScaleXInSize
                                        : nullptr;
    float* scaleY = state == kNormal ? &m_normalTextureScaleYInSize
                    : state == kPressed ? &m_pressedTextureScaleYInSize
                                        : nullptr;
    auto storeScales = [&](float sx, float sy) {
        if (scaleX != nullptr) *scaleX = sx;
        if (scaleY != nullptr) *scaleY = sy;
    };
    // The widget follows its content here, so plain images stay at scale 1. A normal image of 120
    // by 40 makes the widget 120 by 40; a pressed or disabled image of another size leaves the
    // widget size alone.
    if (m_ignoreSize) {
        if (m_scale9Enabled) return;
        renderer->setScale(1.0f);
        storeScales(1.0f, 1.0f);
        if (state == kNormal) m_size = m_normalTextureSize;
        return;
    }
    // A nine-slice image reaches the widget size by stretching its middle parts, so its node scale
    // stays 1 and the press zoom starts from there.
    if (m_scale9Enabled) {
        renderers::nineSlice(renderer)->setPreferredSize(m_size);
        storeScales(1.0f, 1.0f);
        return;
    }
    renderers::scaleToFit(renderer, textureSize, m_size, scaleX, scaleY);
}

// Plain and nine-slice images are different kinds of node, so changing the mode means building new
// ones. An unchanged mode returns early and keeps the current nodes.
void Button::setScale9Enabled(bool enabled) {
    if (enabled == m_scale9Enabled) return;
    // With no style set, getVirtualRenderer answers null for a bright button until a style is
    // applied again.
    m_brightStyle = kBrightStyleNone;
    // Must change before the reloads below, because loadState uses this flag to decide how to
    // treat the new nodes.
    m_scale9Enabled = enabled;
    // The old nodes have to leave the widget before their pointers are overwritten; otherwise they
    // would stay as children that nothing here could reach.
    CCNodeRGBA::removeChild(m_buttonNormalRenderer, true);
    CCNodeRGBA::removeChild(m_buttonClickedRenderer, true);
    CCNodeRGBA::removeChild(m_buttonDisableRenderer, true);
    m_buttonNormalRenderer = renderers::newImage(enabled);
    m_buttonClickedRenderer = renderers::newImage(enabled);
    m_buttonDisableRenderer = renderers::newImage(enabled);
    // A state that never had a file keeps its new node empty, as loadState returns early for an
    // empty name.
    loadTextureNormal(m_normalFileName.c_str(), m_normalTexType);
    loadTexturePressed(m_clickedFileName.c_str(), m_pressedTexType);
    loadTextureDisabled(m_disabledFileName.c_str(), m_disabledTexType);
    CCNodeRGBA::addChild(m_buttonNormalRenderer, -2, -1);
    CCNodeRGBA::addChild(m_buttonClickedRenderer, -2, -1);
    CCNodeRGBA::addChild(m_buttonDisableRenderer, -2, -1);
    renderers::switchSizeFollowing(this, enabled, m_prevIgnoreSize);
    // loadState applies insets only to states that have a file, so they are set here for the
    // others as well. In plain mode these calls just store the values again.
    setCapInsetsNormalRenderer(m_capInsetsNormal);
    setCapInsetsPressedRenderer(m_capInsetsPressed);
    setCapInsetsDisabledRenderer(m_capInsetsDisabled);
    setBright(m_bright);
}

// A nine-slice button has to keep an explicit size, so a request to follow the content is dropped
// entirely while that mode is on, and the remembered setting stays as it was.
void Button::ignoreContentAdaptWithSize(bool ignore) {
    if (m_scale9Enabled && ignore) return;
    Widget::ignoreContentAdaptWithSize(ignore);
    m_prevIgnoreSize = ignore;
}

void Button::setCapInsets(const CCRect& capInsets) {
    setCapInsetsNormalRenderer(capInsets);
    setCapInsetsPressedRenderer(capInsets);
    setCapInsetsDisabledRenderer(capInsets);
}

// The insets are stored in either mode, so values set on a plain button take effect once
// nine-slice is enabled. The node may be treated as a nine-slice only while the flag is set.
void Button::setCapInsetsNormalRenderer(const CCRect& capInsets) {
    m_capInsetsNormal = capInsets;
    if (m_scale9Enabled) renderers::nineSlice(m_buttonNormalRenderer)->setCapInsets(capInsets);
}

void Button::setCapInsetsPressedRenderer(const CCRect& capInsets) {
    m_capInsetsPressed = capInsets;
    if (m_scale9Enabled) renderers::nineSlice(m_buttonClickedRenderer)->setCapInsets(capInsets);
}

void Button::setCapInsetsDisabledRenderer(const CCRect& capInsets) {
    m_capInsetsDisabled = capInsets;
    if (m_scale9Enabled) renderers::nineSlice(m_buttonDisableRenderer)->setCapInsets(capInsets);
}

// Undoes whichever pressed look was used: the zoom between two images, the grey of a nine-slice,
// or the enlarged normal image.
void Button::onPressStateChangedToNormal() {
    m_buttonNormalRenderer->setVisible(true);
    m_buttonClickedRenderer->setVisible(false);
    m_buttonDisableRenderer->setVisible(false);
    if (m_pressedTextureLoaded) {
        if (m_pressedActionEnabled) {
            // A zoom still running from a quick press would go on changing the scale, so it is
            // stopped before a new one starts.
            m_buttonNormalRenderer->stopAllActions();
            m_buttonClickedRenderer->stopAllActions();
            // The pressed handler left this image at the zoomed scale, so it shrinks from there,
            // for example from 1.1 to 1.0.
            m_buttonNormalRenderer->runAction(
                CCScaleTo::createXY(kZoomTime, m_normalTextureScaleXInSize, m_normalTextureScaleYInSize));
            m_buttonClickedRenderer->setScaleXY(m_pressedTextureScaleXInSize, m_pressedTextureScaleYInSize);
        }
    } else if (m_scale9Enabled) {
        // Writes the widget's own colour back over the pressed grey.
        updateTextureRGBA();
    } else {
        m_buttonNormalRenderer->stopAllActions();
        m_buttonNormalRenderer->setScaleXY(m_normalTextureScaleXInSize, m_normalTextureScaleYInSize);
    }
}

void Button::onPressStateChangedToPressed() {
    m_buttonDisableRenderer->setVisible(false);
    if (m_pressedTextureLoaded) {
        m_buttonNormalRenderer->setVisible(false);
        m_buttonClickedRenderer->setVisible(true);
        if (m_pressedActionEnabled) {
            m_buttonNormalRenderer->stopAllActions();
            m_buttonClickedRenderer->stopAllActions();
            // Both targets build on the fitted scale rather than the current one, so repeated
            // presses do not add up.
            const float sx = m_pressedTextureScaleXInSize + kZoomStep;
            const float sy = m_pressedTextureScaleYInSize + kZoomStep;
            m_buttonClickedRenderer->runAction(CCScaleTo::createXY(kZoomTime, sx, sy));
            // The normal image is hidden now, but it takes the end scale so that on release it
            // appears at the size the pressed image had and shrinks back.
            m_buttonNormalRenderer->setScaleXY(sx, sy);
        }
        return;
    }
    m_buttonNormalRenderer->setVisible(true);
    m_buttonClickedRenderer->setVisible(true);
    if (m_scale9Enabled) {
        // Only the colour of the normal image changes; its scale stays as fitted.
        if (CCRGBAProtocol* rgba = m_buttonNormalRenderer->getRGBAProtocol()) rgba->setColor(kPressedGrey);
    } else {
        m_buttonNormalRenderer->stopAllActions();
        // Without a pressed image the normal one jumps to the larger scale at once, whether or not
        // the pressed action is enabled.
        m_buttonNormalRenderer->setScaleXY(m_normalTextureScaleXInSize + kZoomStep,
                                           m_normalTextureScaleYInSize + kZoomStep);
    }
}

void Button::onPressStateChangedToDisabled() {
    m_buttonNormalRenderer->setVisible(false);
    m_buttonClickedRenderer->setVisible(false);
    m_buttonDisableRenderer->setVisible(true);
    // Both hidden images return to their fitted scales, so the zoom of a press does not remain
    // when they are shown again.
    m_buttonNormalRenderer->setScaleXY(m_normalTextureScaleXInSize, m_normalTextureScaleYInSize);
    m_buttonClickedRenderer->setScaleXY(m_pressedTextureScaleXInSize, m_pressedTextureScaleYInSize);
}

void Button::setAnchorPoint(const CCPoint& point) {
    Widget::setAnchorPoint(point);
    m_buttonNormalRenderer->setAnchorPoint(point);
    m_buttonClickedRenderer->setAnchorPoint(point);
    m_buttonDisableRenderer->setAnchorPoint(point);
    // Keeps the title at the widget's centre, measured from the anchor. For a 200 by 80 button,
    // anchor (0, 0) puts it at (100, 40), anchor (0.5, 0.5) at (0, 0) and anchor (1, 1) at (-100,
    // -40).
    m_titleRenderer->setPosition(CCPoint(m_size.width * (0.5f - point.x), m_size.height * (0.5f - point.y)));
}

// Refits the hidden images too, so a later state change finds their scales right. When a plain
// button follows its content, fitting the normal image sets the size back to that of its texture.
void Button::onSizeChanged() {
    Widget::onSizeChanged();
    fitState(kNormal);
    fitState(kPressed);
    fitState(kDisabled);
}

// A button that is not bright answers the disabled image whatever its style. The result is null
// when no style is set, so callers must test it.
CCNode* Button::getVirtualRenderer() {
    if (!m_bright) return m_buttonDisableRenderer;
    switch (m_brightStyle) {
    case kBrightStyleNormal:
        return m_buttonNormalRenderer;
    case kBrightStyleHighlight:
        return m_buttonClickedRenderer;
    default:
        return nullptr;
    }
}

// The title is left out because its colour is kept apart, in m_titleColor.
void Button::updateTextureColor() {
    updateColorToRenderer(m_buttonNormalRenderer);
    updateColorToRenderer(m_buttonClickedRenderer);
    updateColorToRenderer(m_buttonDisableRenderer);
}

void Button::updateTextureOpacity() {
    updateOpacityToRenderer(m_buttonNormalRenderer);
    updateOpacityToRenderer(m_buttonClickedRenderer);
    updateOpacityToRenderer(m_buttonDisableRenderer);
}

// Also serves onPressStateChangedToNormal to take the grey off a nine-slice image.
void Button::updateTextureRGBA() {
    updateRGBAToRenderer(m_buttonNormalRenderer);
    updateRGBAToRenderer(m_buttonClickedRenderer);
    updateRGBAToRenderer(m_buttonDisableRenderer);
}

// The title is mirrored together with the images. The mode flag goes along because the two kinds
// of image node are flipped differently.
void Button::updateFlippedX() {
    m_titleRenderer->setFlipX(m_flipX);
    renderers::flipX(m_buttonNormalRenderer, m_scale9Enabled, m_flipX);
    renderers::flipX(m_buttonClickedRenderer, m_scale9Enabled, m_flipX);
    renderers::flipX(m_buttonDisableRenderer, m_scale9Enabled, m_flipX);
}

void Button::updateFlippedY() {
    m_titleRenderer->setFlipY(m_flipY);
    renderers::flipY(m_buttonNormalRenderer, m_scale9Enabled, m_flipY);
    renderers::flipY(m_buttonClickedRenderer, m_scale9Enabled, m_flipY);
    renderers::flipY(m_buttonDisableRenderer, m_scale9Enabled, m_flipY);
}

void Button::setTitleText(const std::string& text) { m_titleRenderer->setString(text.c_str()); }

const char* Button::getTitleText() { return m_titleRenderer->getString(); }

void Button::setTitleColor(const ccColor3B& color) {
    m_titleColor = color;
    m_titleRenderer->updateDisplayedColor(color);
}

void Button::setTitleFontSize(float size) { m_titleRenderer->setFontSize(size); }

float Button::getTitleFontSize() const { return m_titleRenderer->getFontSize(); }

void Button::setTitleFontName(const char* fontName) { m_titleRenderer->setFontName(fontName); }

const char* Button::getTitleFontName() const { return m_titleRenderer->getFontName(); }

// Gives a bare button; copySpecialProperties fills in the state.
Widget* Button::createCloneInstance() { return create(); }

// Copies nothing when the model is not a Button. The mode is set before the images so that they
// load into the right kind of node. A state without a file in the model leaves this button's image
// as it is.
void Button::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<Button*>(widget);
    if (model == nullptr) return;
    // Has to come first, since setScale9Enabled passes this value on when it switches how the size
    // is decided.
    m_prevIgnoreSize = model->m_prevIgnoreSize;
    setScale9Enabled(model->m_scale9Enabled);
    loadTextureNormal(model->m_normalFileName.c_str(), model->m_normalTexType);
    loadTexturePressed(model->m_clickedFileName.c_str(), model->m_pressedTexType);
    loadTextureDisabled(model->m_disabledFileName.c_str(), model->m_disabledTexType);
    setCapInsetsNormalRenderer(model->m_capInsetsNormal);
    setCapInsetsPressedRenderer(model->m_capInsetsPressed);
    setCapInsetsDisabledRenderer(model->m_capInsetsDisabled);
    setTitleText(model->getTitleText());
    setTitleFontName(model->getTitleFontName());
    setTitleFontSize(model->getTitleFontSize());
    setTitleColor(model->getTitleColor());
    setPressedActionEnabled(model->m_pressedActionEnabled);
}

}  // namespace ui
}  // namespace engine
