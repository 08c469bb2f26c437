/*
 * Lets nodes be drawn into a texture, shows that texture through a sprite, and reads it back as an
 * image or file. Initialisation creates the texture, a framebuffer around it and, if asked, a
 * depth buffer. Drawing goes between begin and end: begin saves the matrices and the bound
 * framebuffer and redirects GL, and end puts them back. Reading pixels uses the same pair. There
 * is one saved framebuffer per object, so the two calls must alternate on it, while pairs of
 * different objects may nest.
 */
#include "engine/sprites/CCRenderTexture.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/effects/CCGrid.h"
#include "engine/math/CCPointExtension.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/math/kmMath.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCImage.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/GridVisit.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/ResourceName.h"
#include "engine/textures/CCTexture2D.h"

namespace engine {

namespace {

bool hasQCOM() { return CCConfiguration::sharedConfiguration()->checkForGLExtension("GL_QCOM"); }

}  // namespace

CCRenderTexture::CCRenderTexture() = default;

CCRenderTexture::~CCRenderTexture() {
    if (m_pSprite != nullptr) m_pSprite->release();
    if (m_pTextureCopy != nullptr) m_pTextureCopy->release();
    const gl::Api& g = gl::api();
    // A name of 0 stands for an object that was not created, as after a failed initialisation, and
    // is skipped.
    if (m_uFBO != 0) g.glDeleteFramebuffers(1, &m_uFBO);
    if (m_uDepthRenderBufffer != 0) g.glDeleteRenderbuffers(1, &m_uDepthRenderBufffer);
    if (m_pUITextureImage != nullptr) m_pUITextureImage->release();
}

CCRenderTexture* CCRenderTexture::create(int width, int height) {
    return create(width, height, ccPixelFormat::RGBA8888, 0);
}

CCRenderTexture* CCRenderTexture::create(int width, int height, ccPixelFormat format) {
    return create(width, height, format, 0);
}

CCRenderTexture* CCRenderTexture::create(int width, int height, ccPixelFormat format, GLuint depthStencilFormat) {
    CCRenderTexture* node = new CCRenderTexture();
    if (node->initWithWidthAndHeight(width, height, format, depthStencilFormat)) {
        node->autorelease();
        return node;
    }
    // Releasing runs the destructor on a half-built node, which is why a failed initialisation
    // leaves its fields null, 0 or still owned.
    node->release();
    return nullptr;
}

bool CCRenderTexture::initWithWidthAndHeight(int width, int height, ccPixelFormat format, GLuint depthStencilFormat) {
    const float s = CCDirector::sharedDirector()->getContentScaleFactor();
    const int maxSide = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    const float pixelsWide = static_cast<float>(width) * s;
    const float pixelsHigh = static_cast<float>(height) * s;
    // Written as a negated range so that a NaN, for which every comparison is false, is refused
    // too. It also keeps the float to integer casts below in range.
    CC_REFUSE_IF_RET(!(pixelsWide >= 1 && pixelsHigh >= 1 && pixelsWide <= static_cast<float>(maxSide) &&
                       pixelsHigh <= static_cast<float>(maxSide)),
                     "CCRenderTexture: size outside 1 .. the maximum texture size", false);
    unsigned int w = static_cast<unsigned int>(pixelsWide);
    unsigned int h = static_cast<unsigned int>(pixelsHigh);
    const gl::Api& g = gl::api();
    g.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);
    // Without support for other sizes the sides are rounded up to powers of two: 200 by 100
    // becomes 256 by 128. The content size below keeps 200 by 100, so the padding does not count
    // as picture.
    if (!CCConfiguration::sharedConfiguration()->supportsNPOT()) {
        w = ccNextPowerOfTwo(w);
        h = ccNextPowerOfTwo(h);
    }
    size_t bytes = 0;
    // Reserves four bytes a pixel whatever the format. The overflow check matters where size_t has
    // 32 bits, since a wrapped product would give a buffer smaller than the texture reads.
    if (__builtin_mul_overflow(static_cast<size_t>(w), static_cast<size_t>(h), &bytes) ||
        __builtin_mul_overflow(bytes, static_cast<size_t>(4), &bytes)) {
        return false;
    }
    std::vector<unsigned char> zeros(bytes, 0);
    m_ePixelFormat = format;

    CCTexture2D* texture = new CCTexture2D();
    const CCSize contentSize(static_cast<float>(static_cast<int>(pixelsWide)), static_cast<float>(static_cast<int>(pixelsHigh)));
    if (!texture->initWithData(zeros.data(), format, w, h, contentSize)) {
        texture->release();
        return false;
    }
    GLint oldRenderBuffer = 0;
    g.glGetIntegerv(GL_RENDERBUFFER_BINDING, &oldRenderBuffer);
    // A second texture of the same size, which begin attaches for a moment before the real one.
    if (hasQCOM()) {
        m_pTextureCopy = new CCTexture2D();
        m_pTextureCopy->initWithData(zeros.data(), format, w, h, contentSize);
    }

    g.glGenFramebuffers(1, &m_uFBO);
    g.glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    g.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    // A format of 0 means no depth buffer. Otherwise it gets the texture's padded size, because GL
    // ES 2 wants the attachments of a framebuffer to match in size.
    if (depthStencilFormat != 0) {
        g.glGenRenderbuffers(1, &m_uDepthRenderBufffer);
        g.glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthRenderBufffer);
        g.glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, static_cast<GLsizei>(w), static_cast<GLsizei>(h));
        g.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderBufffer);
        // This packed format holds depth and stencil together, so the same buffer is attached at
        // both points.
        if (depthStencilFormat == GL_DEPTH24_STENCIL8_OES) {
            g.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderBufffer);
        }
    }
    // The status has to be read while the new framebuffer is still bound. Both earlier bindings
    // are then restored before the result is looked at, so success and failure alike leave them as
    // they were.
    const GLenum status = g.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    g.glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRenderBuffer));
    g.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // A format GL ES cannot render to would draw nothing and save blank pictures.
        CCLog("CCRenderTexture: the framebuffer is incomplete (status 0x%x)", status);
        g.glDeleteFramebuffers(1, &m_uFBO);
        // The names and the copy's pointer are cleared after deletion, so the destructor does not
        // free them a second time.
        m_uFBO = 0;
        if (m_uDepthRenderBufffer != 0) g.glDeleteRenderbuffers(1, &m_uDepthRenderBufffer);
        m_uDepthRenderBufffer = 0;
        texture->release();
        if (m_pTextureCopy != nullptr) m_pTextureCopy->release();
        m_pTextureCopy = nullptr;
        return false;
    }
    texture->setAliasTexParameters();

    setSprite(CCSprite::createWithTexture(texture));
    // This pointer holds no reference of its own and is good only while something else, here the
    // sprite, keeps the texture.
    m_pTexture = texture;
    texture->release();  // the sprite holds it
    // GL stores the bottom row of a framebuffer first, while a sprite takes the first row of its
    // texture as the top, so the sprite is flipped to show the picture upright.
    m_pSprite->setScaleY(-1);
    m_pSprite->setBlendFunc(kCCBlendFuncPremultiplied);

    m_bAutoDraw = false;
    addChild(m_pSprite);
    return true;
}

CCSprite* CCRenderTexture::getSprite() { return m_pSprite; }

void CCRenderTexture::setSprite(CCSprite* sprite) {
    // Retained before the old one is released, so passing the current sprite again is harmless to
    // it.
    if (sprite != nullptr) sprite->retain();
    if (m_pSprite != nullptr) m_pSprite->release();
    m_pSprite = sprite;
}

// Redirects drawing into the texture until end. The picture is not cleared, so new drawing adds to
// what is there, and newCCImage relies on that to read the existing contents.
void CCRenderTexture::begin() {
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();

    CCDirector* director = CCDirector::sharedDirector();
    director->setProjection(director->getProjection());

    const CCSize texSize = m_pTexture->getContentSizeInPixels();
    const CCSize win = director->getWinSizeInPixels();
    // The bounds below turn these ratios into a scale that keeps the drawn size. A window 960 wide
    // and a texture 480 wide give a ratio of 2 and bounds of -0.5 to 0.5, which scale x by 2, so
    // half the window's width fills the texture.
    const float widthRatio = win.width / texSize.width;
    const float heightRatio = win.height / texSize.height;

    const gl::Api& g = gl::api();
    g.glViewport(0, 0, static_cast<GLsizei>(texSize.width), static_cast<GLsizei>(texSize.height));
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, -1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio,
                                 1.0f / heightRatio, -1, 1);
    kmGLMultMatrix(&ortho);

    // Read afresh on each begin, because another render texture's framebuffer may be bound at this
    // point.
    g.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);
    g.glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);

    // The colour clear lands in the copy, so the picture in the real texture survives it. The
    // depth buffer, if there is one, stays attached throughout and is cleared.
    if (m_pTextureCopy != nullptr && hasQCOM()) {
        g.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTextureCopy->getName(), 0);
        g.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        g.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(), 0);
    }
}

void CCRenderTexture::end() {
    // Asking for the table again sends any queued quads while the texture's framebuffer is still
    // bound. Through a reference taken before the drawing they would land in the restored
    // framebuffer instead.
    gl::api().glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));
    CCDirector::sharedDirector()->setViewport();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    // The model-view stack comes last, so that it is the selected one on return.
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
}

// Visits the sprite directly and not the child list, so other children added to this node are not
// drawn by it. The result of beginGridVisit has to reach endGridVisit unchanged.
void CCRenderTexture::visit() {
    if (!m_bVisible) return;
    const bool gridActive = beginGridVisit(this);
    transform();
    if (m_pSprite != nullptr) m_pSprite->visit();
    draw();
    endGridVisit(this, gridActive);
}

// Empty because the sprite shows the picture.
void CCRenderTexture::draw() {}

// The caller owns the returned image and has to release it. Null comes back without a texture, for
// an empty size or when the image refuses the data.
CCImage* CCRenderTexture::newCCImage(bool flipImage) {
    if (m_pTexture == nullptr) return nullptr;
    const CCSize size = m_pTexture->getContentSizeInPixels();
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    if (w <= 0 || h <= 0) return nullptr;
    // The read below asks for RGBA bytes, so a row takes four bytes a pixel whatever the texture's
    // own format.
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    std::vector<unsigned char> read(rowBytes * static_cast<size_t>(h));
    begin();
    // An alignment of 1 packs the rows without padding, which matches the row size the buffer was
    // made with.
    gl::api().glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::api().glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    end();
    std::vector<unsigned char> flipped;
    const std::vector<unsigned char>* chosen = &read;
    if (flipImage) {
        flipped.resize(read.size());
        for (int row = 0; row < h; ++row) {
            // Row 0 of the read is the bottom of the picture and goes last: with three rows, 0, 1
            // and 2 move to 2, 1 and 0.
            std::memcpy(&flipped[static_cast<size_t>(h - 1 - row) * rowBytes], &read[static_cast<size_t>(row) * rowBytes],
                        rowBytes);
        }
        chosen = &flipped;
    }
    CCImage* image = new CCImage();
    if (!image->initWithImageData(chosen->data(), static_cast<long>(chosen->size()), CCImage::kFmtRawData, w, h, 8)) {
        image->release();
        return nullptr;
    }
    return image;
}

bool CCRenderTexture::saveToFile(const char* fileName) {
    // Checked before the conversion, since building a std::string from a null pointer is
    // undefined.
    CC_REFUSE_IF_RET(fileName == nullptr, "CCRenderTexture: no file name", false);
    return saveToFile(std::string(fileName));
}

bool CCRenderTexture::saveToFile(const std::string& fileName) {
    CC_REFUSE_IF_RET(!isSafeResourceName(fileName), "CCRenderTexture: refused file name", false);
    // Flipped because GL hands over the bottom row first and the saved picture should start at the
    // top. The image is owned here and released whether or not the save works.
    CCImage* image = newCCImage(true);
    if (image == nullptr) return false;
    const std::string path = CCFileUtils::sharedFileUtils()->getWritablePath() + fileName;
    // The writable folder exists on first use; the name may hold sub-folders of it only if
    // they exist.
    const bool saved = image->saveToFile(path.c_str(), true);
    image->release();
    return saved;
}

}  // namespace engine
