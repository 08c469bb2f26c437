#pragma once
// One OpenGL ES 2.0 texture object and the facts the rest of the engine needs about it: its
// size in texels, the part of it that holds the picture, its pixel format and whether its
// colours are premultiplied by alpha.  Textures are made from a decoded image (converted to
// the pixel format chosen for it), from raw pixel data, from text drawn by the platform text
// renderer, or from a PVR file.  The class also keeps two process-wide settings: the pixel
// format of new textures made from images with alpha, and whether PVR textures count as
// premultiplied.
//
// Callers construct a texture, call one initialising operation and own the result; the
// texture cache is the usual caller.  No operation logs: failures answer false.  Main (GL)
// thread only; every GL call goes through the GL call table.
#include "engine/base/CCObject.h"
#include "engine/base/ccTypes.h"
#include "engine/math/CCGeometry.h"
#include "engine/platform/GL.h"
#include "engine/textures/CCPixelFormat.h"

namespace engine {

class CCGLProgram;
class CCImage;
namespace platform {
struct TextLayout;
}

// What initWithString hands to the platform text renderer, argument for argument as
// CCImage::initWithStringShadowStroke takes them.
struct ccTextImageRequest {
    const char* text = nullptr;
    int width = 0;
    int height = 0;
    int alignment = 0;  // CCImage::ETextAlign
    const char* fontName = nullptr;
    int fontSize = 0;
    float fillR = 0, fillG = 0, fillB = 0;  // 0..1
    bool shadow = false;
    float shadowOffsetX = 0, shadowOffsetY = 0, shadowOpacity = 0, shadowBlur = 0;
    bool stroke = false;
    float strokeR = 0, strokeG = 0, strokeB = 0;  // 0..1
    float strokeSize = 0;
};

// Renders a request into `image`; true on success.  The default is
// CCImage::initWithStringShadowStroke.
using TextImageRenderer = bool (*)(CCImage* image, const ccTextImageRequest& request);

class CCTexture2D : public CCObject {
public:
    // Every number 0, both flags false, no program, no GL texture.
    CCTexture2D();
    // Releases the program and deletes the GL texture (through the state cache) when there
    // is one.
    ~CCTexture2D() override;
    CCTexture2D(const CCTexture2D&) = delete;
    CCTexture2D& operator=(const CCTexture2D&) = delete;

    virtual ccPixelFormat getPixelFormat();
    virtual unsigned int getPixelsWide();
    virtual unsigned int getPixelsHigh();
    virtual GLuint getName();
    virtual GLfloat getMaxS();
    virtual void setMaxS(GLfloat maxS);
    virtual GLfloat getMaxT();
    virtual void setMaxT(GLfloat maxT);
    // The content size in points: the pixel content size divided by the director's content
    // scale factor (1 while there is no director).
    virtual CCSize getContentSize();
    virtual CCGLProgram* getShaderProgram();
    // Retains the new program, then releases the old one.
    virtual void setShaderProgram(CCGLProgram* program);

    // Creates the GL texture (a texture made earlier by this object is deleted first) and
    // uploads `data` as level 0 for formats RGBA8888 to RGB5A1; PVRTC and unknown formats
    // upload nothing.  Linear filtering, edge clamping, the "ShaderPositionTexture" program.
    // Always true.
    bool initWithData(const void* data, ccPixelFormat pixelFormat, unsigned int pixelsWide, unsigned int pixelsHigh,
                      const CCSize& contentSize);
    // A decoded image, converted to the format chosen for it: the default alpha pixel format
    // for an image with alpha, RGB888 (8 or more bits per component) or RGB565 without.
    // False for no image, an image without pixels, or one wider or higher than the
    // configuration's maximum texture size (read at each call); nothing is created then.
    bool initWithImage(CCImage* image);
    // Text rendered by the platform text renderer, then initWithImage.  False when the
    // definition is null, its vertical alignment is not 0, 1 or 2, or the renderer fails.
    bool initWithString(const char* text, _ccFontDefinition* textDefinition);
    // Where each character of `text` lands in the picture the platform's text renderer makes
    // for initWithString with this definition (platform::layoutText); false where either
    // refuses.  A renderer set with setTextImageRenderer is not asked.
    static bool layoutString(const char* text, _ccFontDefinition* textDefinition, platform::TextLayout* out);
    // The GL texture of a PVR file with all its levels; premultiplied alpha follows the
    // process-wide PVR setting whatever the file says.  False when the file is refused.
    bool initWithPVRFile(const char* file);
    // ETC files are not supported on this platform: always false.
    bool initWithETCFile(const char* file);

    // Nearest-neighbour sampling (GL_NEAREST_MIPMAP_NEAREST minification with mipmaps).
    void setAliasTexParameters();

    bool hasPremultipliedAlpha() { return m_bHasPremultipliedAlpha; }
    bool hasMipmaps() { return m_bHasMipmaps; }
    // The picture's size in pixels.
    const CCSize& getContentSizeInPixels() { return m_tContentSize; }

    // Bits per pixel of this texture's format (see the static form).
    int bitsPerPixelForFormat();
    // 32, 32 (RGB888, whose upload uses 24), 16, 8, 8, 16, 16, 16, 4, 2 for formats 0 to 9;
    // -1 for any other value.
    static int bitsPerPixelForFormat(ccPixelFormat format);

    // The pixel format of textures made later from images with alpha (initially RGBA8888).
    static void setDefaultAlphaPixelFormat(ccPixelFormat format);
    static ccPixelFormat defaultAlphaPixelFormat();
    // Whether textures made later from PVR files count as premultiplied (initially false).
    static void PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);
    static bool PVRImagesHavePremultipliedAlpha();

    // Replaces the renderer initWithString uses (null restores the platform renderer) and
    // answers the previous one: the seam through which tests see the request.
    static TextImageRenderer setTextImageRenderer(TextImageRenderer renderer);

protected:
    void deleteGLTexture();

    ccPixelFormat m_ePixelFormat = ccPixelFormat::RGBA8888;
    unsigned int m_uPixelsWide = 0;
    unsigned int m_uPixelsHigh = 0;
    GLuint m_uName = 0;
    GLfloat m_fMaxS = 0;
    GLfloat m_fMaxT = 0;
    CCSize m_tContentSize;
    bool m_bHasPremultipliedAlpha = false;
    bool m_bHasMipmaps = false;
    CCGLProgram* m_pShaderProgram = nullptr;
};

}  // namespace engine
