#pragma once
// A node that owns an off-screen framebuffer with a texture as its colour buffer: between
// begin and end everything drawn lands in that texture, which the node's sprite shows
// (flipped vertically, as GL rows run bottom up) and which can be read back into an image or
// saved in the writable folder.
//
// Sizes are in points (pixels = points × the content scale factor).  A side of 0 or less, a
// side above the maximum texture size, or a framebuffer GL ES cannot render to (an A8
// texture, say) fails the initialisation, with the GL objects deleted and the old bindings
// restored.  Main (GL) thread only.
#include <string>

#include "engine/base/CCNode.h"
#include "engine/platform/GL.h"
#include "engine/textures/CCPixelFormat.h"

namespace engine {

class CCImage;
class CCSprite;
class CCTexture2D;

class CCRenderTexture : public CCNode {
public:
    CCRenderTexture();
    ~CCRenderTexture() override;

    // RGBA8888, no depth buffer; null when initialisation fails.
    static CCRenderTexture* create(int width, int height);
    static CCRenderTexture* create(int width, int height, ccPixelFormat format);
    static CCRenderTexture* create(int width, int height, ccPixelFormat format, GLuint depthStencilFormat);

    bool initWithWidthAndHeight(int width, int height, ccPixelFormat format, GLuint depthStencilFormat = 0);

    virtual CCSprite* getSprite();
    // Releases the old sprite, retains the new.
    virtual void setSprite(CCSprite* sprite);

    // Draws into the texture until end (the projection and model-view matrices are pushed).
    void begin();
    void end();

    // A new image of the texture owned by the caller (rows bottom first, or top first with
    // `flipImage`), or null without a texture.
    CCImage* newCCImage(bool flipImage = true);
    // Saves the picture (top row first, as RGB) in the writable folder under `fileName`, a
    // relative name inside it; the file type follows the extension.  False for a refused
    // name or a failed write.
    bool saveToFile(const char* fileName);
    // The same for a name that may hold any byte (a NUL is refused).
    bool saveToFile(const std::string& fileName);

    void visit() override;
    // Nothing: auto draw is always off.
    void draw() override;

    CCTexture2D* getTexture() const { return m_pTexture; }

private:
    CCSprite* m_pSprite = nullptr;
    GLuint m_uFBO = 0;
    GLuint m_uDepthRenderBufffer = 0;
    GLint m_nOldFBO = 0;
    CCTexture2D* m_pTexture = nullptr;
    CCTexture2D* m_pTextureCopy = nullptr;
    CCImage* m_pUITextureImage = nullptr;
    ccPixelFormat m_ePixelFormat = ccPixelFormat::RGBA8888;
    bool m_bAutoDraw = false;
};

}  // namespace engine
