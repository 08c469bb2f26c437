/*
 * Stores a texture rectangle with its trimming data in pixels and in points, and finds its texture
 * either directly or through a file name. Each initialiser ends in setPixelValues, which takes
 * pixels and derives the points from the content scale at that moment; a later change of scale
 * does not reach existing frames. A frame made from a file name has no texture of its own until
 * setTexture gives it one.
 */
#include "engine/sprites/CCSpriteFrame.h"

#include "engine/base/CCDirector.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"

namespace engine {

namespace {

// With no director the scale is 1, so pixels and points are equal.
float contentScale() {
    CCDirector* director = CCDirector::existingDirector();
    return director != nullptr ? director->getContentScaleFactor() : 1.0f;
}

CCSpriteFrame* autoreleased(CCSpriteFrame* frame) {
    frame->autorelease();
    return frame;
}

}  // namespace

CCSpriteFrame::~CCSpriteFrame() {
    if (m_pobTexture != nullptr) m_pobTexture->release();
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect) {
    CCSpriteFrame* frame = new CCSpriteFrame();
    frame->initWithTexture(texture, rect);
    return autoreleased(frame);
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                                const CCPoint& offset, const CCSize& originalSize) {
    CCSpriteFrame* frame = new CCSpriteFrame();
    frame->initWithTexture(texture, rect, rotated, offset, originalSize);
    return autoreleased(frame);
}

CCSpriteFrame* CCSpriteFrame::createWithTextureFilename(const char* filename, const CCRect& rect, bool rotated,
                                                        const CCPoint& offset, const CCSize& originalSize) {
    CCSpriteFrame* frame = new CCSpriteFrame();
    frame->initWithTextureFilename(filename, rect, rotated, offset, originalSize);
    return autoreleased(frame);
}

// Converts to pixels only so that all frames share one path; setPixelValues divides again. At
// scale 2, a 30 x 40 point rect is stored as 60 x 80 pixels and as 30 x 40 points.
bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
    const float s = contentScale();
    const CCRect pixels(rect.origin.x * s, rect.origin.y * s, rect.size.width * s, rect.size.height * s);
    return initWithTexture(texture, pixels, false, CCPointZero, pixels.size);
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                                    const CCSize& originalSize) {
    setTexture(texture);
    setPixelValues(rect, rotated, offset, originalSize);
    return true;
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize) {
    // Any earlier texture is dropped because getTexture prefers a set texture to the file name. A
    // null name becomes empty, and getTexture then returns null.
    setTexture(nullptr);
    m_strTextureFilename = filename != nullptr ? filename : "";
    setPixelValues(rect, rotated, offset, originalSize);
    return true;
}

// The scale must not be zero. Width and height are stored as given even for a rotated frame; only
// the flag tells the user of the frame about the rotation.
void CCSpriteFrame::setPixelValues(const CCRect& rect, bool rotated, const CCPoint& offset,
                                   const CCSize& originalSize) {
    const float s = contentScale();
    m_obRectInPixels = rect;
    m_bRotated = rotated;
    m_obOffsetInPixels = offset;
    m_obOriginalSizeInPixels = originalSize;
    m_obRect = CCRect(rect.origin.x / s, rect.origin.y / s, rect.size.width / s, rect.size.height / s);
    m_obOffset = CCPoint(offset.x / s, offset.y / s);
    m_obOriginalSize = CCSize(originalSize.width / s, originalSize.height / s);
}

CCObject* CCSpriteFrame::copyWithZone(CCZone* zone) {
    (void)zone;
    CCSpriteFrame* copy = new CCSpriteFrame();
    // The file name initialiser is used because it is the one that copies the name. It also clears
    // the texture, so setTexture has to follow it.
    copy->initWithTextureFilename(m_strTextureFilename.c_str(), m_obRectInPixels, m_bRotated, m_obOffsetInPixels,
                                  m_obOriginalSizeInPixels);
    copy->setTexture(m_pobTexture);
    return copy;
}

CCTexture2D* CCSpriteFrame::getTexture() {
    if (m_pobTexture != nullptr) return m_pobTexture;
    if (!m_strTextureFilename.empty()) {
        return CCTextureCache::sharedTextureCache()->addImage(m_strTextureFilename.c_str());
    }
    return nullptr;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture) {
    if (texture == m_pobTexture) return;
    // Retaining before releasing keeps the new texture alive even if the old one held the last
    // other reference to it. Null is allowed and just drops the old texture.
    if (texture != nullptr) texture->retain();
    if (m_pobTexture != nullptr) m_pobTexture->release();
    m_pobTexture = texture;
}

}  // namespace engine
