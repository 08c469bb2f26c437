#pragma once
// Redirects drawing into a texture: a framebuffer with the texture as its colour buffer,
// bound between beforeRender and afterRender, which put back the framebuffer binding and the
// clear colour they found.
#include "engine/base/CCObject.h"
#include "engine/platform/GL.h"

namespace engine {

class CCTexture2D;

class CCGrabber : public CCObject {
public:
    CCGrabber();
    ~CCGrabber() override;

    // Makes the framebuffer over the texture (the old binding is restored).  False when the
    // framebuffer is incomplete (nothing is kept).
    bool grab(CCTexture2D* texture);
    // Binds the framebuffer and clears it to transparent black.
    void beforeRender(CCTexture2D* texture);
    // Binds the framebuffer found before and restores the clear colour.
    void afterRender(CCTexture2D* texture);

private:
    GLuint m_FBO = 0;
    GLint m_oldFBO = 0;
    GLfloat m_oldClearColor[4] = {0, 0, 0, 0};
};

}  // namespace engine
