/*
 * Draws text from an image of fixed-size character cells, using a renderer that tolerates having
 * no atlas and a widget that owns the settings. The widget's setProperty stores the raw arguments,
 * cleans them for the renderer, and then refits the widget to the resulting size. If the renderer
 * refuses the arguments it ends up with no atlas and a zero size, and draws nothing until a later
 * call succeeds.
 */
#include "extensions/widgets/LabelAtlas.h"

#include "extensions/widgets/WidgetRenderers.h"

namespace engine {
namespace ui {

// ---- renderer ----

UICCLabelAtlas::UICCLabelAtlas() = default;

UICCLabelAtlas::~UICCLabelAtlas() = default;

// The renderer is handed out without an atlas; the first successful setProperty supplies it.
UICCLabelAtlas* UICCLabelAtlas::create() {
    UICCLabelAtlas* renderer = new UICCLabelAtlas();
    renderer->autorelease();
    return renderer;
}

// Returns whether the atlas was built. The tests run left to right, so initWithString is never
// reached with an empty file name or a zero cell size.
bool UICCLabelAtlas::setProperty(const std::string& string, const std::string& charMapFile, unsigned int itemWidth,
                                 unsigned int itemHeight, unsigned int startCharMap) {
    // A refused image or cell size must not leave the previous atlas (or a stale size)
    // behind: the atlas arithmetic needs both, and a draw needs the texture.
    const bool ok = !charMapFile.empty() && itemWidth > 0 && itemHeight > 0 &&
                    initWithString(string.c_str(), charMapFile.c_str(), itemWidth, itemHeight, startCharMap);
    if (!ok) {
        setTextureAtlas(nullptr);
        m_uQuadsToDraw = 0;
        setContentSize(CCSize(0, 0));
    }
    return ok;
}

void UICCLabelAtlas::draw() {
    // The atlas is null before the first setProperty and after a refused one, and the base draw
    // needs it.
    if (getTextureAtlas() == nullptr) return;
    CCLabelAtlas::draw();
}

// The atlas's opacity setter without its cascade, which would call back here.
void UICCLabelAtlas::updateDisplayedOpacity(uint8_t opacity) {
    _displayedOpacity = _realOpacity = opacity;
    // Colours premultiplied by opacity have to be computed again from the unmodified colour. A
    // channel of 200 at opacity 128 is drawn as about 100; starting from that 100 at the next
    // change would darken it further, and full opacity could not bring 200 back.
    if (m_bIsOpacityModifyRGB) setColor(m_tColorUnmodified);
}

// ---- widget ----

LabelAtlas::LabelAtlas() = default;

LabelAtlas::~LabelAtlas() = default;

LabelAtlas* LabelAtlas::create() {
    LabelAtlas* label = new LabelAtlas();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

CCObject* LabelAtlas::createInstance() { return create(); }

std::string LabelAtlas::getDescription() const { return "LabelAtlas"; }

void LabelAtlas::initRenderer() {
    m_laberAtlasRenderer = UICCLabelAtlas::create();
    CCNodeRGBA::addChild(m_laberAtlasRenderer, -1, -1);
}

void LabelAtlas::setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    // The arguments are kept as given, not as corrected below, so that a clone replays the same
    // call. A width of -5 is stored as -5 but reaches the renderer as 0, which it refuses.
    m_stringValue = stringValue;
    m_charMapFileName = charMapFile;
    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    m_startCharMap = startCharMap;
    // The first byte as a signed character, as the editor's files mean it.
    const char start = startCharMap.empty() ? '\0' : startCharMap[0];
    // A negative cell size is no size at all.
    const unsigned int width = itemWidth > 0 ? static_cast<unsigned int>(itemWidth) : 0u;
    const unsigned int height = itemHeight > 0 ? static_cast<unsigned int>(itemHeight) : 0u;
    // The start character goes through int before it becomes unsigned: "0" gives 48 and an empty
    // string gives 0. Where char is signed, byte 0x80 is -128 and wraps to 4294967168 with a
    // 32-bit unsigned int.
    m_laberAtlasRenderer->setProperty(stringValue, charMapFile, width, height,
                                      static_cast<unsigned int>(static_cast<int>(start)));
    // The renderer's result is not needed here: anchor and fit are redone either way, since a
    // refusal changes the content size as well.
    updateAnchorPoint();
    labelAtlasScaleChangedWithSize();
}

void LabelAtlas::setAnchorPoint(const CCPoint& point) {
    Widget::setAnchorPoint(point);
    m_laberAtlasRenderer->setAnchorPoint(point);
}

const CCSize& LabelAtlas::getContentSize() const { return m_laberAtlasRenderer->getContentSize(); }

CCNode* LabelAtlas::getVirtualRenderer() { return m_laberAtlasRenderer; }

void LabelAtlas::onSizeChanged() {
    Widget::onSizeChanged();
    labelAtlasScaleChangedWithSize();
}

// Three characters in 10 x 20 cells measure 30 x 20, and a widget that follows its content takes
// that size at scale 1. With a custom size, m_size stays and the renderer is scaled to it instead.
void LabelAtlas::labelAtlasScaleChangedWithSize() {
    if (m_ignoreSize) {
        m_laberAtlasRenderer->setScale(1.0f);
        m_size = m_laberAtlasRenderer->getContentSize();
        return;
    }
    renderers::scaleToFit(m_laberAtlasRenderer, m_laberAtlasRenderer->getContentSize(), m_size);
}

void LabelAtlas::updateTextureColor() { updateColorToRenderer(m_laberAtlasRenderer); }

void LabelAtlas::updateTextureOpacity() { updateOpacityToRenderer(m_laberAtlasRenderer); }

void LabelAtlas::updateTextureRGBA() { updateRGBAToRenderer(m_laberAtlasRenderer); }

Widget* LabelAtlas::createCloneInstance() { return create(); }

void LabelAtlas::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<LabelAtlas*>(widget);
    if (model == nullptr) return;
    // One call carries the whole content over, because text, image, cell size and start character
    // are only set together.
    setProperty(model->m_stringValue, model->m_charMapFileName, model->m_itemWidth, model->m_itemHeight,
                model->m_startCharMap);
}

}  // namespace ui
}  // namespace engine
