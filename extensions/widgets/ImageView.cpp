/*
 * Shows one image through a single renderer child that is either a plain sprite or a nine-slice
 * sprite, as m_scale9Enabled says. Several methods cast the renderer on the strength of that flag,
 * so flag and renderer type must change together, which setScale9Enabled does. Every load or size
 * change ends in imageTextureScaleChangedWithSize, where the widget takes the image's size or the
 * image is fitted to the widget.
 */
#include "extensions/widgets/ImageView.h"

#include "engine/sprites/CCSprite.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/widgets/WidgetRenderers.h"

namespace engine {
namespace ui {

using extension::CCScale9Sprite;

ImageView::ImageView() = default;

ImageView::~ImageView() = default;

ImageView* ImageView::create() {
    ImageView* view = new ImageView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

CCObject* ImageView::createInstance() { return create(); }

std::string ImageView::getDescription() const { return "ImageView"; }

void ImageView::initRenderer() {
    m_imageRenderer = CCSprite::createEmpty();
    CCNodeRGBA::addChild(m_imageRenderer, -1, -1);
}

void ImageView::loadTexture(const char* fileName, TextureResType texType) {
    if (fileName == nullptr || fileName[0] == '\0') return;
    m_textureFile = fileName;
    m_imageTexType = texType;
    renderers::loadImage(m_imageRenderer, m_scale9Enabled, fileName, texType);
    // Cap insets exist only on the nine-slice renderer, and they are set again after the load from
    // the stored copy.
    if (m_scale9Enabled && (texType == kTextureResLocal || texType == kTextureResSpriteFrame)) {
        renderers::nineSlice(m_imageRenderer)->setCapInsets(m_capInsets);
    }
    // The size is recorded before the fit, which copies it into m_size when the widget follows the
    // image.
    m_imageTextureSize = m_imageRenderer->getContentSize();
    imageTextureScaleChangedWithSize();
    updateAnchorPoint();
    updateFlippedX();
    updateFlippedY();
    updateRGBAToRenderer(m_imageRenderer);
}

void ImageView::setScale9Enabled(bool enabled) {
    if (enabled == m_scale9Enabled) return;
    // The flag is changed first because loadTexture below reads it to choose how to fill the new
    // renderer. The old renderer cannot be converted, so it is removed and the stored file is
    // loaded again; with no file stored, loadTexture returns at once and the new renderer stays
    // empty.
    m_scale9Enabled = enabled;
    CCNodeRGBA::removeChild(m_imageRenderer, true);
    if (enabled) {
        m_imageRenderer = CCScale9Sprite::createEmpty();
    } else {
        m_imageRenderer = CCSprite::createEmpty();
    }
    loadTexture(m_textureFile.c_str(), m_imageTexType);
    CCNodeRGBA::addChild(m_imageRenderer, -1, -1);
    renderers::switchSizeFollowing(this, enabled, m_prevIgnoreSize);
    setCapInsets(m_capInsets);
}

void ImageView::setCapInsets(const CCRect& capInsets) {
    m_capInsets = capInsets;
    if (m_scale9Enabled) static_cast<CCScale9Sprite*>(m_imageRenderer)->setCapInsets(capInsets);
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    if (m_scale9Enabled && ignore) return;
    Widget::ignoreContentAdaptWithSize(ignore);
    // A refused request returns above, so only accepted choices reach m_prevIgnoreSize.
    m_prevIgnoreSize = ignore;
}

void ImageView::setAnchorPoint(const CCPoint& point) {
    Widget::setAnchorPoint(point);
    if (m_imageRenderer != nullptr) m_imageRenderer->setAnchorPoint(point);
}

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    imageTextureScaleChangedWithSize();
}

// Following the image applies to plain sprites: scale 1 and m_size taken from the image. With a
// custom size of 200 x 200 and a 100 x 50 image, nine-slice mode passes 200 x 200 as the preferred
// size, while a plain sprite is scaled from 100 x 50 to fill the box.
void ImageView::imageTextureScaleChangedWithSize() {
    if (m_ignoreSize) {
        if (!m_scale9Enabled) {
            m_imageRenderer->setScale(1.0f);
            m_size = m_imageTextureSize;
        }
        return;
    }
    if (m_scale9Enabled) {
        static_cast<CCScale9Sprite*>(m_imageRenderer)->setPreferredSize(m_size);
        return;
    }
    renderers::scaleToFit(m_imageRenderer, m_imageRenderer->getContentSize(), m_size);
}

void ImageView::updateTextureColor() { updateColorToRenderer(m_imageRenderer); }

void ImageView::updateTextureOpacity() { updateOpacityToRenderer(m_imageRenderer); }

void ImageView::updateTextureRGBA() { updateRGBAToRenderer(m_imageRenderer); }

void ImageView::updateFlippedX() { renderers::flipX(m_imageRenderer, m_scale9Enabled, m_flipX); }

void ImageView::updateFlippedY() { renderers::flipY(m_imageRenderer, m_scale9Enabled, m_flipY); }

Widget* ImageView::createCloneInstance() { return create(); }

void ImageView::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<ImageView*>(widget);
    if (model == nullptr) return;
    // This comes first because setScale9Enabled passes the field on to switchSizeFollowing. The
    // mode comes before the image so that the file is loaded into the right kind of renderer.
    m_prevIgnoreSize = model->m_prevIgnoreSize;
    setScale9Enabled(model->m_scale9Enabled);
    loadTexture(model->m_textureFile.c_str(), model->m_imageTexType);
    setCapInsets(model->m_capInsets);
}

}  // namespace ui
}  // namespace engine
