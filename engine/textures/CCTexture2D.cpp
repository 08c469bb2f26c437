/*
 * Turns pixels from a decoded image, rendered text or raw memory into an OpenGL ES texture, or
 * takes over the one a PVR loader has made. Text goes through a replaceable renderer into an
 * image, the image through size checks and a pixel conversion, and the result reaches
 * initWithData, which creates the GL object, uploads level 0 and resets the fields describing it.
 * PVR textures skip that path and fill the fields themselves. Three file-level settings are shared
 * by all textures: the format for images with alpha, the PVR premultiplied flag and the text
 * renderer.
 */
#include "engine/textures/CCTexture2D.h"

#include <cstdint>
#include <memory>

#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/platform/CCImage.h"
#include "engine/platform/ImageCodecs.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/textures/CCTexturePVR.h"
#include "engine/textures/TexturePixelConversion.h"

namespace engine {
namespace {

// Read by initWithImage at the moment of each call, so a change leaves existing textures as they
// are.
ccPixelFormat g_defaultAlphaPixelFormat = ccPixelFormat::RGBA8888;
bool g_PVRHaveAlphaPremultiplied = false;

// Unpacks the request into positional arguments. Many neighbours are floats, so two swapped ones
// would still compile and show up only as a wrong colour or offset.
bool renderWithPlatform(CCImage* image, const ccTextImageRequest& r) {
    return image->initWithStringShadowStroke(r.text, r.width, r.height, r.alignment, r.fontName, r.fontSize, r.fillR,
                                             r.fillG, r.fillB, r.shadow, r.shadowOffsetX, r.shadowOffsetY,
                                             r.shadowOpacity, r.shadowBlur, r.stroke, r.strokeR, r.strokeG, r.strokeB,
                                             r.strokeSize);
}

// Never null: setTextImageRenderer puts the platform function back when given null, which lets
// initWithString call through it unchecked.
TextImageRenderer g_textRenderer = &renderWithPlatform;

struct UploadFormat {
    GLenum format;
    GLenum type;
};

// The upload of formats 0 to 7, in format order.
constexpr UploadFormat kUploads[] = {
    {GL_RGBA, GL_UNSIGNED_BYTE},                // RGBA8888
    {GL_RGB, GL_UNSIGNED_BYTE},                 // RGB888
    {GL_RGB, GL_UNSIGNED_SHORT_5_6_5},          // RGB565
    {GL_ALPHA, GL_UNSIGNED_BYTE},               // A8
    {GL_LUMINANCE, GL_UNSIGNED_BYTE},           // I8
    {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},     // AI88
    {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},       // RGBA4444
    {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},       // RGB5A1
};

// Indexed by format number. It has ten entries against eight in kUploads: formats 8 and 9 have a
// size here but no upload entry.
constexpr int kBitsPerPixel[] = {32, 32, 16, 8, 8, 16, 16, 16, 4, 2};

// The row alignment GL may assume: the largest of 8, 4, 2 that divides the row's bytes.
GLint unpackAlignment(uint64_t bitsPerRow) {
    // The count is in bits, so bits 3 to 5 of it are the low three bits of the byte count. RGB565
    // at width 6 gives 96 bits, or 12 bytes: 96 & 0x38 is 32, 96 & 0x18 is 0, so the answer is 4.
    // RGB888 at width 5 gives 15 bytes and falls through to 1.
    if ((bitsPerRow & 0x38) == 0) return 8;
    if ((bitsPerRow & 0x18) == 0) return 4;
    if ((bitsPerRow & 0x08) == 0) return 2;
    return 1;
}

// A box side given as a float: truncated; negative, NaN and absurd values become "unlimited"
// (0) or a bound far beyond any bitmap the renderer accepts, never an out-of-range cast.
int boxSide(float value) {
    // Written as a negated comparison because NaN compares false with everything; value <= 0.0f
    // would let it through to the cast.
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0e9f) return 1000000000;
    return static_cast<int>(value);
}

}  // namespace

CCTexture2D::CCTexture2D() = default;

// Deletes a GL object, so the last release has to happen while the GL context is still usable.
CCTexture2D::~CCTexture2D() {
    if (m_pShaderProgram != nullptr) m_pShaderProgram->release();
    deleteGLTexture();
}

// Name 0 means no texture. Clearing the name after deletion makes a second call harmless, which
// matters because both the initialisers and the destructor call this.
void CCTexture2D::deleteGLTexture() {
    if (m_uName != 0) {
        ccGLDeleteTexture(m_uName);
        m_uName = 0;
    }
}

ccPixelFormat CCTexture2D::getPixelFormat() {
    return m_ePixelFormat;
}

unsigned int CCTexture2D::getPixelsWide() {
    return m_uPixelsWide;
}

unsigned int CCTexture2D::getPixelsHigh() {
    return m_uPixelsHigh;
}

GLuint CCTexture2D::getName() {
    return m_uName;
}

GLfloat CCTexture2D::getMaxS() {
    return m_fMaxS;
}

// Replaces the fraction the initialiser computed, without touching the content size; the next
// initialisation overwrites it.
void CCTexture2D::setMaxS(GLfloat maxS) {
    m_fMaxS = maxS;
}

GLfloat CCTexture2D::getMaxT() {
    return m_fMaxT;
}

void CCTexture2D::setMaxT(GLfloat maxT) {
    m_fMaxT = maxT;
}

CCSize CCTexture2D::getContentSize() {
    // A texture getter never creates the director: without one the scale is the default 1.
    CCDirector* director = CCDirector::existingDirector();
    const float scale = director != nullptr ? director->getContentScaleFactor() : 1.0f;
    // A picture 200 pixels wide at scale factor 2 answers 100 points.
    return CCSize(m_tContentSize.width / scale, m_tContentSize.height / scale);
}

CCGLProgram* CCTexture2D::getShaderProgram() {
    return m_pShaderProgram;
}

void CCTexture2D::setShaderProgram(CCGLProgram* program) {
    // Retaining first keeps the program alive when the same one is set again and this texture
    // holds its last reference. initWithData does exactly that when a texture is initialised
    // twice.
    if (program != nullptr) program->retain();
    if (m_pShaderProgram != nullptr) m_pShaderProgram->release();
    m_pShaderProgram = program;
}

bool CCTexture2D::initWithData(const void* data, ccPixelFormat pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const CCSize& contentSize) {
    const int format = static_cast<int>(pixelFormat);
    // RGB888 rows are 3 bytes a pixel although the table says 32; unknown formats count 255.
    int bitsPerPixel = 255;
    if (pixelFormat == ccPixelFormat::RGB888) {
        bitsPerPixel = 24;
    } else if (format >= 0 && format < static_cast<int>(sizeof kBitsPerPixel / sizeof kBitsPerPixel[0])) {
        bitsPerPixel = kBitsPerPixel[format];
    }
    const uint64_t bitsPerRow = static_cast<uint64_t>(bitsPerPixel) * pixelsWide;

    const gl::Api& api = gl::api();
    // GL assumes rows padded to 4 bytes by default. The rows here are tightly packed, so a narrow
    // RGB888 or A8 picture would come out skewed without this.
    api.glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment(bitsPerRow));

    // Must come before glGenTextures, which overwrites m_uName; the old GL texture could no longer
    // be deleted afterwards.
    deleteGLTexture();
    api.glGenTextures(1, &m_uName);
    // The parameter calls and the upload below act on whichever texture is bound, so the bind has
    // to precede them.
    ccGLBindTexture2D(m_uName);
    // Only level 0 is uploaded. GL's initial minification filter expects mipmaps and would leave
    // such a texture incomplete, so a filter without mipmaps is needed.
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // OpenGL ES 2.0 requires edge clamping for textures whose sides are not powers of two, and
    // image sizes are not rounded up here.
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    if (format >= 0 && format < static_cast<int>(sizeof kUploads / sizeof kUploads[0])) {
        const UploadFormat& upload = kUploads[format];
        // OpenGL ES 2.0 wants the internal format equal to the pixel format, hence the same value
        // twice. With null data GL reserves the storage and leaves its contents undefined.
        api.glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(upload.format), static_cast<GLsizei>(pixelsWide),
                         static_cast<GLsizei>(pixelsHigh), 0, upload.format, upload.type, data);
    }

    m_tContentSize = contentSize;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    m_ePixelFormat = pixelFormat;
    // The share of the texture the picture covers: content 100 wide in a texture 128 wide gives
    // 0.78125. A zero side answers 0 instead of dividing by zero.
    m_fMaxS = pixelsWide != 0 ? contentSize.width / static_cast<float>(pixelsWide) : 0.0f;
    m_fMaxT = pixelsHigh != 0 ? contentSize.height / static_cast<float>(pixelsHigh) : 0.0f;
    // Reset for raw data; initWithImage therefore sets the flag after this method returns, not
    // before.
    m_bHasPremultipliedAlpha = false;
    m_bHasMipmaps = false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
    return true;
}

// All refusals come before initWithData, so a refused image leaves a texture made earlier by this
// object intact.
bool CCTexture2D::initWithImage(CCImage* image) {
    if (image == nullptr || image->getData() == nullptr) return false;
    const unsigned int width = image->getWidth();
    const unsigned int height = image->getHeight();
    if (width == 0 || height == 0) return false;
    const int maxTextureSize = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    // The test for zero or less comes first because a negative limit cast to unsigned would become
    // huge and let any size pass.
    if (maxTextureSize <= 0 || width > static_cast<unsigned int>(maxTextureSize) ||
        height > static_cast<unsigned int>(maxTextureSize)) {
        return false;
    }

    const bool hasAlpha = image->hasAlpha();
    ccPixelFormat format;
    if (hasAlpha) {
        format = g_defaultAlphaPixelFormat;
    } else {
        format = image->getBitsPerComponent() >= 8 ? ccPixelFormat::RGB888 : ccPixelFormat::RGB565;
    }

    const unsigned char* pixels = image->getData();
    // Declared outside the branch so the buffer outlives the upload, which reads it through the
    // pixels pointer.
    std::unique_ptr<unsigned char[]> converted;
    const size_t outBytesPerPixel = convertedBytesPerPixel(format, hasAlpha);
    // Zero means no conversion is done and the image's own pixels are uploaded as they are.
    if (outBytesPerPixel != 0) {
        // Widened before multiplying so the product is computed in size_t rather than unsigned
        // int.
        const size_t pixelCount = static_cast<size_t>(width) * height;
        converted.reset(new unsigned char[pixelCount * outBytesPerPixel]);
        convertImagePixels(pixels, pixelCount, hasAlpha, format, converted.get());
        pixels = converted.get();
    }

    initWithData(pixels, format, width, height, CCSize(static_cast<float>(width), static_cast<float>(height)));
    m_bHasPremultipliedAlpha = image->isPremultipliedAlpha();
    return true;
}

namespace {

// The request initWithString hands to the renderer; false for a vertical alignment other than
// 0, 1 or 2.
bool textImageRequestOf(const char* text, const _ccFontDefinition& definition, ccTextImageRequest* request) {
    // The image's code: high digit vertical (1 top, 3 centre, 2 bottom), low digit
    // horizontal (1 left, 3 centre, 2 right; any value past centre counts as right).
    int vertical;
    // Vertical alignment is strict while horizontal is lenient: 3 fails here, but a horizontal 3
    // is taken as right. Centre in both directions (1 and 1) gives 0x30 | 0x3 = 0x33.
    switch (definition.m_vertAlignment) {
        case 0: vertical = 0x10; break;
        case 1: vertical = 0x30; break;
        case 2: vertical = 0x20; break;
        default: return false;
    }
    int horizontal;
    switch (definition.m_alignment) {
        case 0: horizontal = 0x1; break;
        case 1: horizontal = 0x3; break;
        default: horizontal = 0x2; break;
    }

    request->text = text;
    request->width = boxSide(definition.m_dimensions.width);
    request->height = boxSide(definition.m_dimensions.height);
    request->alignment = vertical | horizontal;
    // Borrowed, like the text pointer: the request must not outlive the definition or see its font
    // name change.
    request->fontName = definition.m_fontName.c_str();
    request->fontSize = definition.m_fontSize;
    request->fillR = definition.m_fontFillColor.r / 255.0f;
    request->fillG = definition.m_fontFillColor.g / 255.0f;
    request->fillB = definition.m_fontFillColor.b / 255.0f;
    // When shadow or stroke is off, its fields keep the request's zero defaults, whatever the
    // definition contains.
    if (definition.m_shadowEnabled) {
        request->shadow = true;
        request->shadowOffsetX = definition.m_shadowOffset.width;
        request->shadowOffsetY = definition.m_shadowOffset.height;
        request->shadowOpacity = definition.m_shadowOpacity;
        request->shadowBlur = definition.m_shadowBlur;
    }
    if (definition.m_strokeEnabled) {
        request->stroke = true;
        request->strokeR = definition.m_strokeColor.r / 255.0f;
        request->strokeG = definition.m_strokeColor.g / 255.0f;
        request->strokeB = definition.m_strokeColor.b / 255.0f;
        request->strokeSize = definition.m_strokeSize;
    }
    return true;
}

}  // namespace

bool CCTexture2D::initWithString(const char* text, _ccFontDefinition* textDefinition) {
    if (textDefinition == nullptr) return false;
    ccTextImageRequest request;
    if (!textImageRequestOf(text, *textDefinition, &request)) return false;
    CCImage* image = new CCImage();
    // A failed render skips the texture step and leaves this object unchanged. The image can go
    // right afterwards because GL has copied the pixels by then.
    const bool ok = g_textRenderer(image, request) && initWithImage(image);
    image->release();
    return ok;
}

bool CCTexture2D::layoutString(const char* text, _ccFontDefinition* textDefinition, platform::TextLayout* out) {
    if (textDefinition == nullptr || out == nullptr) return false;
    ccTextImageRequest r;
    // Built by the same helper as initWithString's request, so box, alignment and font match the
    // picture being described.
    if (!textImageRequestOf(text, *textDefinition, &r)) return false;
    // The platform renderer's request, as CCImage::initWithStringShadowStroke makes it.
    platform::TextRequest request;
    request.text = r.text;
    request.boxWidth = r.width;
    request.boxHeight = r.height;
    request.alignment = r.alignment;
    request.fontName = r.fontName;
    request.fontSize = static_cast<float>(r.fontSize);
    request.fill[0] = r.fillR;
    request.fill[1] = r.fillG;
    request.fill[2] = r.fillB;
    request.shadow = r.shadow;
    request.shadowOffsetX = r.shadowOffsetX;
    request.shadowOffsetY = r.shadowOffsetY;
    request.shadowBlur = r.shadowBlur;
    request.stroke = r.stroke;
    request.strokeColor[0] = r.strokeR;
    request.strokeColor[1] = r.strokeG;
    request.strokeColor[2] = r.strokeB;
    request.strokeSize = r.strokeSize;
    return platform::layoutText(request, out);
}

bool CCTexture2D::initWithPVRFile(const char* file) {
    CCTexturePVR* pvr = new CCTexturePVR();
    // Returning here keeps the earlier GL texture, since nothing of this object has changed yet.
    if (!pvr->initWithContentsOfFile(file)) return false;  // the loader has released itself

    // The loader keeps its GL texture alive for us when it goes.
    pvr->setRetainName(true);
    // The old texture goes before its name is replaced. The shader program is not set on this
    // path: it stays as it was, null for a new object.
    deleteGLTexture();
    m_uName = pvr->getName();
    // The picture fills the whole PVR texture, so both fractions are 1.
    m_fMaxS = 1.0f;
    m_fMaxT = 1.0f;
    m_uPixelsWide = pvr->getWidth();
    m_uPixelsHigh = pvr->getHeight();
    m_tContentSize = CCSize(static_cast<float>(m_uPixelsWide), static_cast<float>(m_uPixelsHigh));
    m_bHasPremultipliedAlpha = g_PVRHaveAlphaPremultiplied;
    m_ePixelFormat = pvr->getFormat();
    m_bHasMipmaps = pvr->getNumberOfMipmaps() > 1;
    pvr->release();
    return true;
}

bool CCTexture2D::initWithETCFile(const char*) {
    return false;
}

// Alters the current GL texture, so call it after initialising: initWithData creates a new one
// with linear filtering again. The texture is left bound.
void CCTexture2D::setAliasTexParameters() {
    ccGLBindTexture2D(m_uName);
    const gl::Api& api = gl::api();
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_bHasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

int CCTexture2D::bitsPerPixelForFormat() {
    return bitsPerPixelForFormat(m_ePixelFormat);
}

int CCTexture2D::bitsPerPixelForFormat(ccPixelFormat format) {
    const int value = static_cast<int>(format);
    // The -1 tells callers there is no size; CCTextureCache::entries then leaves the byte count at
    // 0. For RGB888 the table's 32 makes a 100 by 100 texture count as 40000 bytes, although 30000
    // are uploaded.
    if (value < 0 || value >= static_cast<int>(sizeof kBitsPerPixel / sizeof kBitsPerPixel[0])) return -1;
    return kBitsPerPixel[value];
}

void CCTexture2D::setDefaultAlphaPixelFormat(ccPixelFormat format) {
    g_defaultAlphaPixelFormat = format;
}

ccPixelFormat CCTexture2D::defaultAlphaPixelFormat() {
    return g_defaultAlphaPixelFormat;
}

void CCTexture2D::PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied) {
    g_PVRHaveAlphaPremultiplied = haveAlphaPremultiplied;
}

bool CCTexture2D::PVRImagesHavePremultipliedAlpha() {
    return g_PVRHaveAlphaPremultiplied;
}

// The answer is never null, even on the first call, so passing it back later restores the earlier
// renderer.
TextImageRenderer CCTexture2D::setTextImageRenderer(TextImageRenderer renderer) {
    TextImageRenderer previous = g_textRenderer;
    g_textRenderer = renderer != nullptr ? renderer : &renderWithPlatform;
    return previous;
}

}  // namespace engine
