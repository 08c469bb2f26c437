/*
 * Wraps a system-font label renderer and keeps its size and scale in step with the widget. Setters
 * that can alter the rendered text's size change the renderer and then call
 * labelScaleChangedWithSize. That fit also records the normal scales, which the press handlers use
 * as the base for growing and restoring the label. A new setter of this kind has to end with the
 * same call, or m_size and the recorded scales go stale.
 */
#include "extensions/widgets/Label.h"


#include "engine/labels/CCLabelTTF.h"
#include "extensions/widgets/WidgetRenderers.h"

namespace engine {
namespace ui {

Label::Label() = default;

Label::~Label() = default;

Label* Label::create() {
    Label* label = new Label();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

CCObject* Label::createInstance() { return create(); }

bool Label::init() { return Widget::init(); }

std::string Label::getDescription() const { return "Label"; }

void Label::initRenderer() {
    m_labelRenderer = CCLabelTTF::createEmpty();
    CCNodeRGBA::addChild(m_labelRenderer, -1, -1);
}

// The refit follows the renderer change, because it measures the text as now rendered.
void Label::setText(const std::string& text) {
    m_labelRenderer->setString(text.c_str());
    labelScaleChangedWithSize();
}

const char* Label::getStringValue() { return m_labelRenderer->getString(); }

void Label::setFontSize(int size) {
    m_fontSize = size;
    m_labelRenderer->setFontSize(static_cast<float>(size));
    labelScaleChangedWithSize();
}

void Label::setFontName(const std::string& name) {
    m_fontName = name;
    m_labelRenderer->setFontName(name.c_str());
    labelScaleChangedWithSize();
}

void Label::setTextAreaSize(const CCSize& size) {
    m_labelRenderer->setDimensions(size);
    labelScaleChangedWithSize();
}

// After a fit this is 0 x 0 while the widget follows its text, and the widget's own size
// otherwise.
const CCSize& Label::getTextAreaSize() const { return m_labelRenderer->getDimensions(); }

void Label::setTextHorizontalAlignment(int alignment) {
    m_labelRenderer->setHorizontalAlignment(alignment);
    labelScaleChangedWithSize();
}

int Label::getTextHorizontalAlignment() const { return m_labelRenderer->getHorizontalAlignment(); }

void Label::setTextVerticalAlignment(int alignment) {
    m_labelRenderer->setVerticalAlignment(alignment);
    labelScaleChangedWithSize();
}

int Label::getTextVerticalAlignment() const { return m_labelRenderer->getVerticalAlignment(); }

void Label::setAnchorPoint(const CCPoint& point) {
    Widget::setAnchorPoint(point);
    m_labelRenderer->setAnchorPoint(point);
}

const CCSize& Label::getContentSize() const { return m_labelRenderer->getContentSize(); }

CCNode* Label::getVirtualRenderer() { return m_labelRenderer; }

void Label::onSizeChanged() {
    Widget::onSizeChanged();
    labelScaleChangedWithSize();
}

void Label::labelScaleChangedWithSize() {
    if (m_ignoreSize) {
        // Zero dimensions remove the layout box, so the text takes its natural size, which then
        // becomes the widget's size.
        m_labelRenderer->setDimensions(CCSize(0, 0));
        m_labelRenderer->setScale(1.0f);
        m_size = m_labelRenderer->getContentSize();
        m_normalScaleValueX = m_normalScaleValueY = 1.0f;
        return;
    }
    // The box must be set before the content size is read, since it affects the layout. If the
    // text then renders at 100 x 40 for a widget of 200 x 40, the scales are 2 and 1, and both are
    // stored for the press handlers.
    m_labelRenderer->setDimensions(m_size);
    renderers::scaleToFit(m_labelRenderer, m_labelRenderer->getContentSize(), m_size, &m_normalScaleValueX,
                          &m_normalScaleValueY);
}

void Label::onPressStateChangedToNormal() {
    if (!m_touchScaleChangeEnabled) return;
    m_labelRenderer->setScaleX(m_normalScaleValueX);
    m_labelRenderer->setScaleY(m_normalScaleValueY);
}

void Label::onPressStateChangedToPressed() {
    if (!m_touchScaleChangeEnabled) return;
    // The offset is added, not multiplied: a normal scale of 1 becomes 1.5, and 2 becomes 2.5.
    // Starting from the stored normal scale keeps repeated presses from adding up.
    m_labelRenderer->setScaleX(m_normalScaleValueX + m_onSelectedScaleOffset);
    m_labelRenderer->setScaleY(m_normalScaleValueY + m_onSelectedScaleOffset);
}

void Label::onPressStateChangedToDisabled() {}

void Label::updateTextureColor() { updateColorToRenderer(m_labelRenderer); }

void Label::updateTextureOpacity() { updateOpacityToRenderer(m_labelRenderer); }

void Label::updateTextureRGBA() { updateRGBAToRenderer(m_labelRenderer); }

void Label::updateFlippedX() { m_labelRenderer->setFlipX(m_flipX); }

void Label::updateFlippedY() { m_labelRenderer->setFlipY(m_flipY); }

Widget* Label::createCloneInstance() { return create(); }

void Label::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<Label*>(widget);
    if (model == nullptr) return;
    setFontName(model->m_fontName);
    // The size is read from the model's renderer, so a model whose size was never set passes on
    // the renderer's default and not the field's initial 10. Sizes given through setFontSize are
    // whole numbers, so the cast loses nothing for them.
    setFontSize(static_cast<int>(model->m_labelRenderer->getFontSize()));
    setText(model->m_labelRenderer->getString());
    setTouchScaleChangeEnabled(model->m_touchScaleChangeEnabled);
    setTextHorizontalAlignment(model->m_labelRenderer->getHorizontalAlignment());
    setTextVerticalAlignment(model->m_labelRenderer->getVerticalAlignment());
    setTextAreaSize(model->m_labelRenderer->getDimensions());
}

}  // namespace ui
}  // namespace engine
