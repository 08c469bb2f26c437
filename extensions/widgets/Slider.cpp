/*
 * Turns touches into a whole percent and draws that percent as a thumb position and a filled
 * length along a track. Local x runs from minus half the bar length at the left end to plus half
 * at the right, so layout and touch arithmetic share one origin. Image loads and size changes
 * first settle m_barLength, then fit the progress image, and end in setPercent, which redraws from
 * the stored value. Touches go the other way: world point, local x, float percent, clamped
 * integer, setPercent, then the listener.
 */
#include "extensions/widgets/Slider.h"

#include <cmath>

#include "engine/touch/CCTouch.h"
#include "extensions/widgets/WidgetRenderers.h"

namespace engine {
namespace ui {

Slider::Slider() = default;

// The listener is not retained, so it is only cleared here, with no release.
Slider::~Slider() {
    m_slidPercentListener = nullptr;
    m_slidPercentSelector = nullptr;
}

Slider* Slider::create() {
    Slider* slider = new Slider();
    if (!slider->init()) {
        delete slider;
        return nullptr;
    }
    // The caller gets an autoreleased slider and must retain it or add it to a parent to keep it.
    slider->autorelease();
    return slider;
}

CCObject* Slider::createInstance() { return create(); }

bool Slider::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

std::string Slider::getDescription() const { return "Slider"; }

void Slider::initRenderer() {
    m_barRenderer = CCSprite::createEmpty();
    m_progressBarRenderer = CCSprite::createEmpty();
    m_progressBarRenderer->setAnchorPoint(CCPoint(0.0f, 0.5f));
    // The renderers are added through CCNodeRGBA, past the widget's own child handling. Negative z
    // orders put track, progress and thumb, in that order, behind children with z order 0 or more.
    CCNodeRGBA::addChild(m_barRenderer, -3, -1);
    CCNodeRGBA::addChild(m_progressBarRenderer, -2, -1);
    m_slidBallNormalRenderer = CCSprite::createEmpty();
    m_slidBallPressedRenderer = CCSprite::createEmpty();
    m_slidBallPressedRenderer->setVisible(false);
    m_slidBallDisabledRenderer = CCSprite::createEmpty();
    m_slidBallDisabledRenderer->setVisible(false);
    // A bare holder node carries the three thumb images, so setPercent moves one node whichever
    // image is visible.
    m_slidBallRenderer = CCNode::create();
    m_slidBallRenderer->addChild(m_slidBallNormalRenderer);
    m_slidBallRenderer->addChild(m_slidBallPressedRenderer);
    m_slidBallRenderer->addChild(m_slidBallDisabledRenderer);
    CCNodeRGBA::addChild(m_slidBallRenderer, -1, -1);
}

void Slider::loadBarTexture(const char* fileName, TextureResType texType) {
    if (fileName == nullptr || fileName[0] == '\0') return;
    m_textureFile = fileName;
    m_barTexType = texType;
    renderers::loadImage(m_barRenderer, m_scale9Enabled, fileName, texType);
    // The freshly loaded image has to take on the widget's current colour and opacity.
    updateRGBAToRenderer(m_barRenderer);
    // The track goes first because it may change m_barLength, which the progress image's position
    // and length depend on.
    barRendererScaleChangedWithSize();
    progressBarRendererScaleChangedWithSize();
}

void Slider::loadProgressBarTexture(const char* fileName, TextureResType texType) {
    if (fileName == nullptr || fileName[0] == '\0') return;
    m_progressBarTextureFile = fileName;
    m_progressBarTexType = texType;
    renderers::loadImage(m_progressBarRenderer, m_scale9Enabled, fileName, texType);
    updateRGBAToRenderer(m_progressBarRenderer);
    // Anchored at its left middle, the image grows rightwards from the track's left end. The
    // anchor is set on each load because setScale9Enabled may just have replaced the renderer.
    m_progressBarRenderer->setAnchorPoint(CCPoint(0.0f, 0.5f));
    // The full size is recorded before setPercent cuts the image; later cuts and scaling are
    // worked out from this uncut size.
    m_progressBarTextureSize = m_progressBarRenderer->getContentSize();
    progressBarRendererScaleChangedWithSize();
}

void Slider::loadBallTextures(const char* normal, const char* pressed, const char* disabled, TextureResType texType) {
    loadBallTextureNormal(normal, texType);
    loadBallTexturePressed(pressed, texType);
    loadBallTextureDisabled(disabled, texType);
}

void Slider::loadBall(CCSprite* renderer, std::string& file, TextureResType& type, const char* name,
                      TextureResType texType) {
    if (name == nullptr || name[0] == '\0') return;
    file = name;
    type = texType;
    // The false keeps the thumb image plain even while the track is nine-slice.
    renderers::loadImage(renderer, false, name, texType);
    updateRGBAToRenderer(renderer);
}

void Slider::loadBallTextureNormal(const char* normal, TextureResType texType) {
    loadBall(m_slidBallNormalRenderer, m_slidBallNormalTextureFile, m_ballNTexType, normal, texType);
}

void Slider::loadBallTexturePressed(const char* pressed, TextureResType texType) {
    loadBall(m_slidBallPressedRenderer, m_slidBallPressedTextureFile, m_ballPTexType, pressed, texType);
}

void Slider::loadBallTextureDisabled(const char* disabled, TextureResType texType) {
    loadBall(m_slidBallDisabledRenderer, m_slidBallDisabledTextureFile, m_ballDTexType, disabled, texType);
}

void Slider::setScale9Enabled(bool enabled) {
    if (enabled == m_scale9Enabled) return;
    // The flag must change before the loads below, which read it to choose how to fill the new
    // renderers.
    m_scale9Enabled = enabled;
    CCNodeRGBA::removeChild(m_barRenderer, true);
    CCNodeRGBA::removeChild(m_progressBarRenderer, true);
    // Plain and nine-slice images are different node types, so both renderers are replaced.
    // Pointers obtained earlier from getBarRenderer or getProgressBarRenderer no longer refer to
    // the slider's renderers.
    m_barRenderer = renderers::newImage(enabled);
    m_progressBarRenderer = renderers::newImage(enabled);
    loadBarTexture(m_textureFile.c_str(), m_barTexType);
    loadProgressBarTexture(m_progressBarTextureFile.c_str(), m_progressBarTexType);
    CCNodeRGBA::addChild(m_barRenderer, -3, -1);
    CCNodeRGBA::addChild(m_progressBarRenderer, -2, -1);
    renderers::switchSizeFollowing(this, enabled, m_prevIgnoreSize);
    // The new renderers know nothing of the stored cap insets, so these are applied again; when
    // switching to plain, the calls only store them.
    setCapInsetsBarRenderer(m_capInsetsBarRenderer);
    setCapInsetsProgressBarRenderer(m_capInsetsProgressBarRenderer);
}

void Slider::ignoreContentAdaptWithSize(bool ignore) {
    if (m_scale9Enabled && ignore) return;
    Widget::ignoreContentAdaptWithSize(ignore);
    // Remembered for setScale9Enabled, which passes it on when the mode switches.
    m_prevIgnoreSize = ignore;
}

void Slider::setCapInsetsBarRenderer(const CCRect& capInsets) {
    m_capInsetsBarRenderer = capInsets;
    // While plain, the insets are only stored; the cast to nine-slice is valid only with the flag
    // on.
    if (m_scale9Enabled) renderers::nineSlice(m_barRenderer)->setCapInsets(capInsets);
}

void Slider::setCapInsetsProgressBarRenderer(const CCRect& capInsets) {
    m_capInsetsProgressBarRenderer = capInsets;
    if (m_scale9Enabled) renderers::nineSlice(m_progressBarRenderer)->setCapInsets(capInsets);
}

// Sets and redraws the percent without telling the listener; only the touch handlers do that. With
// a bar length of 200 and a percent of 25, done is 50 and the thumb sits at -100 + 50 = -50.
void Slider::setPercent(int percent) {
    if (percent > 100) percent = 100;
    if (percent < 0) percent = 0;
    m_percent = percent;
    const float fraction = static_cast<float>(percent) / 100.0f;
    const float done = m_barLength * fraction;
    m_slidBallRenderer->setPosition(CCPoint(-m_barLength / 2.0f + done, 0.0f));
    if (m_scale9Enabled) {
        // Nine-slice progress is resized to the done length, so its caps keep their shape.
        renderers::nineSlice(m_progressBarRenderer)->setPreferredSize(CCSize(done, m_progressBarTextureSize.height));
    } else {
        // Plain progress is cut in texture units, and the node's scale stretches the piece to the
        // track: 25 percent of a 100 wide image is 25, drawn 50 wide on a track of 200.
        renderers::cutWidth(m_progressBarRenderer, m_progressBarTextureSize.width, fraction);
    }
}

// Inverse of the thumb placement in setPercent: x = -50 on a length of 200 gives (-50 + 100) / 200
// * 100 = 25. A zero length yields an infinity or NaN, which percentFromFloat absorbs.
float Slider::getPercentAtPosition(float x) const { return (x + m_barLength / 2.0f) / m_barLength * 100.0f; }

int Slider::percentFromFloat(float percent) {
    // Finiteness first: a float-to-int conversion of an infinity or NaN is undefined.
    if (std::isnan(percent)) return 0;
    if (std::isinf(percent)) return percent > 0 ? 100 : 0;
    if (percent >= 100.0f) return 100;
    if (percent <= 0.0f) return 0;
    // Only values strictly between 0 and 100 get here, so the cast cannot overflow. It drops the
    // fraction: 99.9 gives 99.
    return static_cast<int>(percent);
}

void Slider::setPercentFromTouch(const CCPoint& worldPoint) {
    // Converting to local space takes the slider's position, scale and rotation out of the touch.
    const CCPoint local = convertToNodeSpace(worldPoint);
    setPercent(percentFromFloat(getPercentAtPosition(local.x)));
}

void Slider::setPercentEventListener(CCObject* target, SEL_SlidPercentChangedEvent selector) {
    m_slidPercentListener = target;
    m_slidPercentSelector = selector;
}

void Slider::notifyPercentChanged() {
    if (m_slidPercentListener != nullptr && m_slidPercentSelector != nullptr) {
        (m_slidPercentListener->*m_slidPercentSelector)(this, kSliderEventPercentChanged);
    }
}

bool Slider::onTouchBegan(CCTouch* touch, CCEvent* event) {
    const bool hit = Widget::onTouchBegan(touch, event);
    // Read after the base handler has run. The percent follows m_hit, while the caller still gets
    // the base handler's result.
    if (m_hit) {
        setPercentFromTouch(m_touchStartPos);
        notifyPercentChanged();
    }
    return hit;
}

// The drag follows the finger wherever it goes: no new hit test, no change of look and no
// moved event, only the percent.
void Slider::onTouchMoved(CCTouch* touch, CCEvent*) {
    if (touch == nullptr) return;
    m_touchMovePos = touch->getLocation();
    setPercentFromTouch(m_touchMovePos);
    // Sent after the percent is stored, so a listener calling getPercent reads the new value. It
    // is sent on each move, even if the whole percent stayed the same.
    notifyPercentChanged();
}

// Release leaves the percent as the last began or moved touch set it.
void Slider::onTouchEnded(CCTouch* touch, CCEvent* event) { Widget::onTouchEnded(touch, event); }

void Slider::onTouchCancelled(CCTouch* touch, CCEvent* event) { Widget::onTouchCancelled(touch, event); }

void Slider::onSizeChanged() {
    Widget::onSizeChanged();
    barRendererScaleChangedWithSize();
    progressBarRendererScaleChangedWithSize();
}

void Slider::barRendererScaleChangedWithSize() {
    if (m_ignoreSize) {
        m_barRenderer->setScale(1.0f);
        // When following the image, the widget takes the track image's unscaled size, and the bar
        // length comes from that.
        m_size = m_barRenderer->getContentSize();
        m_barLength = m_size.width;
    } else {
        m_barLength = m_size.width;
        if (m_scale9Enabled) {
            renderers::nineSlice(m_barRenderer)->setPreferredSize(m_size);
        } else if (!renderers::scaleToFit(m_barRenderer, m_barRenderer->getContentSize(), m_size)) {
            return;
        }
    }
    // The thumb position and progress length depend on m_barLength, so the unchanged percent is
    // applied again.
    setPercent(m_percent);
}

void Slider::progressBarRendererScaleChangedWithSize() {
    if (m_ignoreSize) {
        // Without a progress image (a side of 0) nothing of it is drawn: it stays at scale 1.
        if (!m_scale9Enabled) renderers::scaleToFit(m_progressBarRenderer, m_progressBarTextureSize, m_size);
    } else if (m_scale9Enabled) {
        // Sized to the whole track only for the moment: the size is read back for its height, and
        // setPercent below shortens the width to the done part.
        renderers::nineSlice(m_progressBarRenderer)->setPreferredSize(m_size);
        m_progressBarTextureSize = m_progressBarRenderer->getContentSize();
    } else if (!renderers::scaleToFit(m_progressBarRenderer, m_progressBarTextureSize, m_size)) {
        return;
    }
    m_progressBarRenderer->setPosition(CCPoint(-m_barLength * 0.5f, 0.0f));
    setPercent(m_percent);
}

const CCSize& Slider::getContentSize() const { return m_barRenderer->getContentSize(); }

// Compares pointers so that one of the three images shows and the other two are hidden.
void Slider::showBall(CCSprite* shown) {
    m_slidBallNormalRenderer->setVisible(shown == m_slidBallNormalRenderer);
    m_slidBallPressedRenderer->setVisible(shown == m_slidBallPressedRenderer);
    m_slidBallDisabledRenderer->setVisible(shown == m_slidBallDisabledRenderer);
}

void Slider::onPressStateChangedToNormal() { showBall(m_slidBallNormalRenderer); }

void Slider::onPressStateChangedToPressed() { showBall(m_slidBallPressedRenderer); }

void Slider::onPressStateChangedToDisabled() { showBall(m_slidBallDisabledRenderer); }

void Slider::updateTextureColor() {
    // The thumb images are listed one by one because their holder is a plain node. The casts give
    // the list a single element type, which its deduction requires.
    for (CCNode* renderer : {m_barRenderer, m_progressBarRenderer, static_cast<CCNode*>(m_slidBallNormalRenderer),
                             static_cast<CCNode*>(m_slidBallPressedRenderer),
                             static_cast<CCNode*>(m_slidBallDisabledRenderer)}) {
        updateColorToRenderer(renderer);
    }
}

void Slider::updateTextureOpacity() {
    for (CCNode* renderer : {m_barRenderer, m_progressBarRenderer, static_cast<CCNode*>(m_slidBallNormalRenderer),
                             static_cast<CCNode*>(m_slidBallPressedRenderer),
                             static_cast<CCNode*>(m_slidBallDisabledRenderer)}) {
        updateOpacityToRenderer(renderer);
    }
}

void Slider::updateTextureRGBA() {
    for (CCNode* renderer : {m_barRenderer, m_progressBarRenderer, static_cast<CCNode*>(m_slidBallNormalRenderer),
                             static_cast<CCNode*>(m_slidBallPressedRenderer),
                             static_cast<CCNode*>(m_slidBallDisabledRenderer)}) {
        updateRGBAToRenderer(renderer);
    }
}

Widget* Slider::createCloneInstance() { return create(); }

void Slider::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<Slider*>(widget);
    if (model == nullptr) return;
    // Copied before setScale9Enabled, which uses it when the mode switches.
    m_prevIgnoreSize = model->m_prevIgnoreSize;
    // The mode comes before the images so that they load straight into renderers of the right
    // type.
    setScale9Enabled(model->m_scale9Enabled);
    loadBarTexture(model->m_textureFile.c_str(), model->m_barTexType);
    loadProgressBarTexture(model->m_progressBarTextureFile.c_str(), model->m_progressBarTexType);
    loadBallTextureNormal(model->m_slidBallNormalTextureFile.c_str(), model->m_ballNTexType);
    loadBallTexturePressed(model->m_slidBallPressedTextureFile.c_str(), model->m_ballPTexType);
    loadBallTextureDisabled(model->m_slidBallDisabledTextureFile.c_str(), model->m_ballDTexType);
    // Set last, once the images have settled the bar length.
    setPercent(model->m_percent);
}

}  // namespace ui
}  // namespace engine
