/*
 * Shows a text through a bitmap-font renderer that is replaced whenever a font file is set.
 * setFntFile builds the renderer, marks the font as given and then sends the stored text through
 * setText, which until then only stores what it gets. After a font, text or size change,
 * labelBMFontScaleChangedWithSize either takes the widget's size from the renderer or scales the
 * renderer to the widget's size.
 */
#include "extensions/widgets/LabelBMFont.h"

#include "engine/labels/CCLabelBMFont.h"
#include "extensions/widgets/WidgetRenderers.h"

namespace engine {
namespace ui {

LabelBMFont::LabelBMFont() = default;

LabelBMFont::~LabelBMFont() = default;

LabelBMFont* LabelBMFont::create() {
    LabelBMFont* label = new LabelBMFont();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

CCObject* LabelBMFont::createInstance() { return create(); }

std::string LabelBMFont::getDescription() const { return "LabelBMFont"; }

void LabelBMFont::initRenderer() {
    m_labelBMFontRenderer = CCLabelBMFont::createEmpty();
    CCNodeRGBA::addChild(m_labelBMFontRenderer, -1, -1);
}

void LabelBMFont::setFntFile(const char* fileName) {
    if (fileName == nullptr || fileName[0] == '\0') return;
    m_fntFileName = fileName;
    // A new renderer for every font: a bitmap-font label is never initialised twice.  When
    // the font does not load, the new label stays empty and draws nothing.
    CCNodeRGBA::removeChild(m_labelBMFontRenderer, true);
    // initRenderer overwrites the pointer, so the old renderer has to be removed from the node
    // before this call.
    initRenderer();
    m_labelBMFontRenderer->initWithString("", fileName, -1, 0, CCPoint(0, 0));
    updateAnchorPoint();
    labelBMFontScaleChangedWithSize();
    // Must be set before setText, which otherwise stores the text and returns without showing it.
    // It is set whatever initWithString answers.
    m_fntFileHasInit = true;
    setText(m_stringValue.c_str());
}

void LabelBMFont::setText(const char* text) {
    if (text == nullptr) return;
    m_stringValue = text;
    if (!m_fntFileHasInit) return;
    m_labelBMFontRenderer->setString(text);
    labelBMFontScaleChangedWithSize();
}

void LabelBMFont::setAnchorPoint(const CCPoint& point) {
    Widget::setAnchorPoint(point);
    m_labelBMFontRenderer->setAnchorPoint(point);
}

const CCSize& LabelBMFont::getContentSize() const { return m_labelBMFontRenderer->getContentSize(); }

CCNode* LabelBMFont::getVirtualRenderer() { return m_labelBMFontRenderer; }

void LabelBMFont::onSizeChanged() {
    Widget::onSizeChanged();
    labelBMFontScaleChangedWithSize();
}

// With m_ignoreSize the text keeps scale 1 and m_size follows it, so a longer text makes a larger
// widget. Otherwise m_size stays as it is and the renderer is scaled to it.
void LabelBMFont::labelBMFontScaleChangedWithSize() {
    if (m_ignoreSize) {
        m_labelBMFontRenderer->setScale(1.0f);
        m_size = m_labelBMFontRenderer->getContentSize();
        return;
    }
    renderers::scaleToFit(m_labelBMFontRenderer, m_labelBMFontRenderer->getContentSize(), m_size);
}

void LabelBMFont::updateTextureColor() { updateColorToRenderer(m_labelBMFontRenderer); }

void LabelBMFont::updateTextureOpacity() { updateOpacityToRenderer(m_labelBMFontRenderer); }

void LabelBMFont::updateTextureRGBA() { updateRGBAToRenderer(m_labelBMFontRenderer); }

Widget* LabelBMFont::createCloneInstance() { return create(); }

void LabelBMFont::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<LabelBMFont*>(widget);
    if (model == nullptr) return;
    setFntFile(model->m_fntFileName.c_str());
    setText(model->m_stringValue.c_str());
}

}  // namespace ui
}  // namespace engine
