/*
 * Draws a progress bar by showing part of one image, which is either plain or nine-slice. Loading
 * a texture and changing the size both run through updateBarRendererScale, which settles the bar's
 * length and the image's scale; setPercent then turns a percent into a visible share of that
 * length. Switching the mode replaces the image node, so the texture name, its type and the cap
 * insets are kept in fields and applied again to the new node.
 */
#include "extensions/widgets/LoadingBar.h"

#include "extensions/widgets/WidgetRenderers.h"

namespace engine {
namespace ui {

LoadingBar::LoadingBar() = default;

LoadingBar::~LoadingBar() = default;

LoadingBar* LoadingBar::create() {
    LoadingBar* bar = new LoadingBar();
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

CCObject* LoadingBar::createInstance() { return create(); }

std::string LoadingBar::getDescription() const { return "LoadingBar"; }

void LoadingBar::initRenderer() {
    m_barRenderer = CCSprite::createEmpty();
    CCNodeRGBA::addChild(m_barRenderer, -1, -1);
    m_barRenderer->setAnchorPoint(CCPoint(0.0f, 0.5f));
}

void LoadingBar::applyDirectionLook() {
    if (m_barType != kLoadingBarTypeLeft && m_barType != kLoadingBarTypeRight) return;
    const bool right = m_barType == kLoadingBarTypeRight;
    // The anchor sits on the edge the bar grows from, so that edge stays put while the visible
    // width changes.
    m_barRenderer->setAnchorPoint(CCPoint(right ? 1.0f : 0.0f, 0.5f));
    if (!m_scale9Enabled) static_cast<CCSprite*>(m_barRenderer)->setFlipX(right);
}

void LoadingBar::placeByDirection() {
    // Positions count from the middle of the bar: with a length of 200 the anchored edge goes to x
    // -100 for left and 100 for right.
    if (m_barType == kLoadingBarTypeLeft) {
        m_barRenderer->setPosition(CCPoint(-m_totalLength * 0.5f, 0.0f));
    } else if (m_barType == kLoadingBarTypeRight) {
        m_barRenderer->setPosition(CCPoint(m_totalLength * 0.5f, 0.0f));
    }
}

void LoadingBar::setDirection(int direction) {
    if (direction == m_barType) return;
    m_barType = direction;
    applyDirectionLook();
    placeByDirection();
}

void LoadingBar::loadTexture(const char* fileName, TextureResType texType) {
    if (fileName == nullptr || fileName[0] == '\0') return;
    m_renderBarTexType = texType;
    m_textureFile = fileName;
    renderers::loadImage(m_barRenderer, m_scale9Enabled, fileName, texType);
    if (m_scale9Enabled && (texType == kTextureResLocal || texType == kTextureResSpriteFrame)) {
        renderers::nineSlice(m_barRenderer)->setCapInsets(m_capInsets);
    }
    updateRGBAToRenderer(m_barRenderer);
    // Read after the load, because the percent cut and the scaling both start from the full image
    // size.
    m_barRendererTextureSize = m_barRenderer->getContentSize();
    applyDirectionLook();
    updateBarRendererScale();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    if (enabled == m_scale9Enabled) return;
    // The flag changes before anything else because loadTexture and setCapInsets pick their
    // branch, and the node type they cast to, by it.
    m_scale9Enabled = enabled;
    CCNodeRGBA::removeChild(m_barRenderer, true);
    m_barRenderer = renderers::newImage(enabled);
    loadTexture(m_textureFile.c_str(), m_renderBarTexType);
    CCNodeRGBA::addChild(m_barRenderer, -1, -1);
    renderers::switchSizeFollowing(this, enabled, m_prevIgnoreSize);
    setCapInsets(m_capInsets);
    setPercent(m_percent);
}

void LoadingBar::setCapInsets(const CCRect& capInsets) {
    m_capInsets = capInsets;
    if (m_scale9Enabled) renderers::nineSlice(m_barRenderer)->setCapInsets(capInsets);
}

void LoadingBar::setPercent(int percent) {
    if (percent < 0 || percent > 100) return;
    if (m_totalLength <= 0) return;
    m_percent = percent;
    const float fraction = static_cast<float>(percent) / 100.0f;
    if (m_scale9Enabled) {
        updateScale9Width();
    } else {
        renderers::cutWidth(m_barRenderer, m_barRendererTextureSize.width, fraction);
    }
}

void LoadingBar::ignoreContentAdaptWithSize(bool ignore) {
    // A nine-slice bar refuses to follow its image's size. Returning here also leaves
    // m_prevIgnoreSize with the earlier choice, which setScale9Enabled hands to
    // switchSizeFollowing.
    if (m_scale9Enabled && ignore) return;
    Widget::ignoreContentAdaptWithSize(ignore);
    m_prevIgnoreSize = ignore;
}

void LoadingBar::onSizeChanged() {
    Widget::onSizeChanged();
    updateBarRendererScale();
}

void LoadingBar::updateBarRendererScale() {
    if (!m_ignoreSize) {
        m_totalLength = m_size.width;
        if (m_scale9Enabled) {
            updateScale9Width();
        } else if (!renderers::scaleToFit(m_barRenderer, m_barRendererTextureSize, m_size)) {
            return;
        }
    } else if (!m_scale9Enabled) {
        // When the bar follows a plain image, the texture width is the length. m_size is assigned
        // directly, so this step does not itself trigger onSizeChanged and come back here.
        m_totalLength = m_barRendererTextureSize.width;
        m_barRenderer->setScale(1.0f);
        m_size = m_barRendererTextureSize;
    }
    placeByDirection();
}

void LoadingBar::updateScale9Width() {
    // For example, 25 percent of a length of 200 gives a width of 50; the height is always the
    // full height of the bar.
    const float width = static_cast<float>(m_percent) / 100.0f * m_totalLength;
    renderers::nineSlice(m_barRenderer)->setPreferredSize(CCSize(width, m_size.height));
}

void LoadingBar::updateTextureColor() { updateColorToRenderer(m_barRenderer); }

void LoadingBar::updateTextureOpacity() { updateOpacityToRenderer(m_barRenderer); }

void LoadingBar::updateTextureRGBA() { updateRGBAToRenderer(m_barRenderer); }

Widget* LoadingBar::createCloneInstance() { return create(); }

void LoadingBar::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<LoadingBar*>(widget);
    if (model == nullptr) return;
    // The order matters: setScale9Enabled reads m_prevIgnoreSize, loadTexture depends on the mode,
    // and setPercent drops its value while the length is still zero, so it follows the load.
    m_prevIgnoreSize = model->m_prevIgnoreSize;
    setScale9Enabled(model->m_scale9Enabled);
    loadTexture(model->m_textureFile.c_str(), model->m_renderBarTexType);
    setCapInsets(model->m_capInsets);
    setPercent(model->m_percent);
    setDirection(model->m_barType);
}

}  // namespace ui
}  // namespace engine
